// The calculator's message layer on Qt's message boxes and file dialogs (the same idea as the cash-book
// program's, without its save question and task dialog).
#pragma once

#include "common/Messages.h"

class TallyMessages final : public MessageLayer {
public:
    int taskMessage(const QString& title, const QString& main, int icon, int buttons,
                    const QString& detail) override;
    int askThreeWay(const QString& question, const QString& yes, const QString& no,
                    const QString& cancel) override;
    bool inputBox(const QString& title, const QString& prompt, QString& text) override;
    QString chooseOpenFile(const FileChoice& choice) override;
    QString chooseSaveFile(const FileChoice& choice) override;
    void plainMessage(const QString& text) override;
    void beep() override;
};
