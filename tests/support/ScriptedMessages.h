// A message layer for tests: records what was shown and gives queued answers.
#pragma once

#include "common/Messages.h"

#include <QStringList>
#include <deque>
#include <vector>

// Records are filled by position, so a new or moved field affects each push_back below. For
// "input" the detail is the text the box opened with; for "open" and "save" main is the file
// filter.
struct ShownMessage {
    QString kind; // "task", "three", "input", "open", "save", "plain", "beep"
    QString title, main, detail;
    int icon = 0;
    int buttons = 0;
    QString captions; // a three-way question's buttons, "yes|no|cancel"
};

// Installs itself for its lifetime. The destructor installs null rather than an earlier layer, so
// instances must not be nested.
class ScriptedMessages final : public MessageLayer {
public:
    ScriptedMessages() { InstallMessageLayer(this); }
    ~ScriptedMessages() override { InstallMessageLayer(nullptr); }

    std::vector<ShownMessage> shown;
    // Both kinds of question draw from this one queue, so answers must be queued in the order the
    // questions come.
    std::deque<int> answers;       // task messages and three-way questions; default: No / Cancel
    std::deque<QString> texts;     // input boxes (a null QString cancels), file dialogs (empty cancels)
    std::vector<FileChoice> fileChoices;

    int taskMessage(const QString& title, const QString& main, int icon, int buttons,
                    const QString& detail) override
    {
        shown.push_back({QStringLiteral("task"), title, main, detail, icon, buttons, {}});
        // Without a queued answer, a message that offers No gets No, and one that does not gets
        // OK. A queued answer is not checked against the buttons.
        return next(buttons & BtnNo ? mrNo : mrOk);
    }
    int askThreeWay(const QString& question, const QString& yes, const QString& no, const QString& cancel) override
    {
        shown.push_back({QStringLiteral("three"), {}, question, {}, 0, 0, yes + u'|' + no + u'|' + cancel});
        return next(mrCancel);
    }
    bool inputBox(const QString& title, const QString& prompt, QString& text) override
    {
        shown.push_back({QStringLiteral("input"), title, prompt, text, 0, 0, {}});
        const QString answer = take();
        // Null means cancel and leaves the caller's text alone, and an exhausted queue also gives
        // null. An empty but non-null string counts as an answer.
        if (answer.isNull())
            return false;
        text = answer;
        return true;
    }
    QString chooseOpenFile(const FileChoice& choice) override
    {
        shown.push_back({QStringLiteral("open"), {}, choice.filter, {}, 0, 0, {}});
        fileChoices.push_back(choice);
        return take();
    }
    QString chooseSaveFile(const FileChoice& choice) override
    {
        shown.push_back({QStringLiteral("save"), {}, choice.filter, {}, 0, 0, {}});
        fileChoices.push_back(choice);
        return take();
    }
    void plainMessage(const QString& text) override { shown.push_back({QStringLiteral("plain"), {}, text, {}, 0, 0, {}}); }
    void beep() override { shown.push_back({QStringLiteral("beep"), {}, {}, {}, 0, 0, {}}); }

    // "main|detail" of every task message, in order; handy for whole-sequence checks.
    QStringList texts_shown() const
    {
        QStringList out;
        // Takes in every kind, each with its prefix: a task message reads "task:main|detail" and a
        // beep just "beep:".
        for (const auto& m : shown)
            out << m.kind + u':' + m.main + (m.detail.isEmpty() ? QString() : u'|' + m.detail);
        return out;
    }

private:
    int next(int fallback)
    {
        if (answers.empty())
            return fallback;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // The null string for an empty queue makes an unscripted input box or file dialog count as
    // cancelled.
    QString take()
    {
        if (texts.empty())
            return {};
        QString t = texts.front();
        texts.pop_front();
        return t;
    }
};
