// The message layer on Qt's message boxes, input dialogs and file dialogs.
#pragma once

#include "common/Messages.h"

class QtMessages final : public MessageLayer {
public:
    // `programFolder` holds "dialog.ico", the picture of the save question.
    explicit QtMessages(QString programFolder);

    int taskMessage(const QString& title, const QString& main, int icon, int buttons,
                    const QString& detail) override;
    int askThreeWay(const QString& question, const QString& yes, const QString& no,
                    const QString& cancel) override;
    bool inputBox(const QString& title, const QString& prompt, QString& text) override;
    QString chooseOpenFile(const FileChoice& choice) override;
    QString chooseSaveFile(const FileChoice& choice) override;
    void plainMessage(const QString& text) override;
    void beep() override;

private:
    QString m_programFolder;
};
