/*
 * Routes every user interaction through one replaceable MessageLayer: the free functions pass
 * their arguments to whatever Messages() returns, which is the installed layer or else the silent
 * one. InfoMessage and ErrorMessage take their window title from the shared g_title, while
 * TaskMessage and AskYesNo use the caller's.
 */
#include "common/Messages.h"

namespace {

// Without an installed layer nothing is shown and every question is declined.
class SilentLayer final : public MessageLayer {
public:
    // mrNone is not mrYes, so AskYesNo reads it as a refusal.
    int taskMessage(const QString&, const QString&, int, int, const QString&) override { return mrNone; }
    int askThreeWay(const QString&, const QString&, const QString&, const QString&) override { return mrCancel; }
    // The caller's text stays as it was.
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    QString chooseOpenFile(const FileChoice&) override { return {}; }
    QString chooseSaveFile(const FileChoice&) override { return {}; }
    void plainMessage(const QString&) override {}
    void beep() override {}
};

SilentLayer g_silent;
MessageLayer* g_layer = nullptr;
QString g_title = ZenichoTitle;

} // namespace

void InstallMessageLayer(MessageLayer* layer) { g_layer = layer; }
// The pointer is read afresh on each call, so a newly installed layer serves the next message; it
// must outlive its installation.
MessageLayer& Messages() { return g_layer ? *g_layer : g_silent; }

void SetApplicationTitle(const QString& title) { g_title = title; }
// The reference is to g_title itself, so a later SetApplicationTitle shows through it.
const QString& ApplicationTitle() { return g_title; }

int TaskMessage(const QString& title, const QString& main, int icon, int buttons, const QString& detail)
{
    return Messages().taskMessage(title, main, icon, buttons, detail);
}

void InfoMessage(const QString& heading, const QString& text)
{
    Messages().taskMessage(g_title, heading, IconNone, BtnOk, text);
}

void InfoMessages(const std::vector<Notice>& notices)
{
    for (const Notice& n : notices)
        InfoMessage(n.heading, n.text);
}

bool AskYesNo(const QString& title, const QString& main, const QString& detail)
{
    // The buttons combine to 2 | 4 = 6; any result but mrYes, including mrCancel or mrNone, counts
    // as no.
    return Messages().taskMessage(title, main, IconQuestion, BtnYes | BtnNo, detail) == mrYes;
}

int AskThreeWay(const QString& question, const QString& yes, const QString& no, const QString& cancel)
{
    return Messages().askThreeWay(question, yes, no, cancel);
}

bool InputBox(const QString& title, const QString& prompt, QString& text)
{
    return Messages().inputBox(title, prompt, text);
}

QString ChooseOpenFile(const FileChoice& choice) { return Messages().chooseOpenFile(choice); }
QString ChooseSaveFile(const FileChoice& choice) { return Messages().chooseSaveFile(choice); }
void PlainMessage(const QString& text) { Messages().plainMessage(text); }

void ErrorMessage(const QString& text)
{
    Messages().taskMessage(g_title, QStringLiteral("エラー"), IconStop, BtnOk, text);
}
void Beep() { Messages().beep(); }
