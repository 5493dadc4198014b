// The one door through which the program talks to the user: notices, questions, input boxes, file
// choices and the beep. The program installs the Qt implementation; tests install a scripted one.
#pragma once

#include <QString>
#include <vector>

// Modal results as the message helpers report them.
enum MsgResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrYes = 6, mrNo = 7 };
// Icons by the standard system identifiers; 0 is no icon.
enum MsgIcon { IconNone = 0, IconStop = 32513, IconQuestion = 32514, IconWarning = 32515, IconInformation = 32516 };
// Sums of these give the buttons of a task message.
enum MsgButtons { BtnOk = 1, BtnYes = 2, BtnNo = 4, BtnCancel = 8, BtnRetry = 16, BtnClose = 32 };

inline const QString ZenichoTitle = QStringLiteral("Morivel5-Zenicho Version5");

// An open or save dialog. `filter` uses Qt's form: "名前 (*.exv);;名前 (*.clv)".
struct FileChoice {
    QString title; // the dialog's caption; empty for the toolkit's own
    QString filter;
    QString defaultSuffix;
    QString directory;
    bool confirmOverwrite = true; // save dialogs only
};

// A notice a command hands back for the user (InfoMessage): a heading and a text.
struct Notice {
    QString heading, text;
};

class MessageLayer {
public:
    virtual ~MessageLayer() = default;
    virtual int taskMessage(const QString& title, const QString& main, int icon, int buttons,
                            const QString& detail) = 0;
    // The three-button save question: 6, 7 or 2.
    virtual int askThreeWay(const QString& question, const QString& yes, const QString& no,
                            const QString& cancel) = 0;
    // False on cancel; `text` holds the initial text and, on OK, the answer.
    virtual bool inputBox(const QString& title, const QString& prompt, QString& text) = 0;
    // The chosen path, empty when cancelled.
    virtual QString chooseOpenFile(const FileChoice& choice) = 0;
    virtual QString chooseSaveFile(const FileChoice& choice) = 0;
    // A plain message without heading (used before any window exists).
    virtual void plainMessage(const QString& text) = 0;
    virtual void beep() = 0;
};

// Installs `layer` for the whole process (not owned); nullptr restores a silent default.
void InstallMessageLayer(MessageLayer* layer);
MessageLayer& Messages();

// The title every message window carries; the calculator sets its own.
void SetApplicationTitle(const QString& title);
const QString& ApplicationTitle();

int TaskMessage(const QString& title, const QString& main, int icon, int buttons, const QString& detail);
// A notice: the application title, the heading as main text, the text below it, one OK button.
void InfoMessage(const QString& heading, const QString& text);
void InfoMessages(const std::vector<Notice>& notices);
// A yes/no question with the question icon; true on Yes.
bool AskYesNo(const QString& title, const QString& main, const QString& detail);
int AskThreeWay(const QString& question, const QString& yes = QStringLiteral("はい"),
                const QString& no = QStringLiteral("いいえ"), const QString& cancel = QStringLiteral("キャンセル"));
bool InputBox(const QString& title, const QString& prompt, QString& text);
QString ChooseOpenFile(const FileChoice& choice);
QString ChooseSaveFile(const FileChoice& choice);
void PlainMessage(const QString& text);
// The general error display: a file or conversion error that ends a command.
void ErrorMessage(const QString& text);
void Beep();
