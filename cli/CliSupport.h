// What the commands of zenicho5-cli share: loading as the program does, options and messages.
#pragma once

#include "cli/CliCommands.h"
#include "common/Messages.h"
#include "common/WriterGuard.h"
#include "ledger/History.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Messages carry CR LF line breaks for the dialogs; a terminal wants plain LF.
QString forTerminal(QString text);
// Prints `problem` and the usage text; returns the usage exit code 2.
int Usage(CliStreams io, const QString& usageText, const QString& problem);
// Loads as the program does when it opens a file; notices go to standard error.
bool load(LedgerData& ld, const QString& path, const QDate& today, CliStreams io);
// The lock of `out` for a command that writes it, held until the command ends. False, with who holds
// it printed, when another writer (the window or another command) has the file. A lock that cannot be
// made at all (a folder without write access) leaves the write to report.
// Who and when for the records a command writes (with --today, that day at midnight UTC).
HistoryAuthor CliHistoryAuthor();

bool LockForWriting(const QString& out, std::unique_ptr<WriterLock>& lock, CliStreams io);
// 1..12, or 0 for anything else.
int monthArgument(const QString& text);
// "KIND:NAME" with KIND 現金, 小口 or 預金; false for any other form.
bool ParseBook(const QString& text, QString& kind, QString& name);
// The refusal of a --book value ParseBook cannot read, and of a book the year does not have.
QString BookFormProblem(const QString& text);
QString NoSuchBookMessage(const QString& text);
void PrintNotices(CliStreams io, const std::vector<Notice>& notices);

// The date --today stood in for, which the history's records then carry.
void SetStandInToday(const QDate& today);

// The year a writing command opened: its lines and its file's bytes, which its history is checked against.
struct OpenedYear {
    QString path;
    QStringList lines;
    QString hash; // SHA-256 (hex) of the file's bytes
};
// Loads as `load` does and keeps what the history needs.
bool loadForWriting(LedgerData& ld, const QString& path, const QDate& today, CliStreams io, OpenedYear& opened);
// A year opened by a command that writes OUT: the lock of OUT, held while the command runs, and the
// year as loadForWriting opened it.
struct YearForWriting {
    std::unique_ptr<WriterLock> lock;
    LedgerData ld;
    OpenedYear opened;
};
// Locks `out`, then loads `in`; false, with the cause printed, when either fails.
bool OpenForWriting(const QString& in, const QString& out, const QDate& today, CliStreams io, YearForWriting& year);
// Writes `ld` to `out` and, before it, OUT's history: IN's history (copied when OUT is another file),
// then one record of `operation` for what changed since the year was opened. The history's notes (a
// broken chain, records never applied, a change made outside) go to standard error.
void WriteWithHistory(LedgerData& ld, const OpenedYear& opened, const QString& out, const QString& operation,
                      CliStreams io);

// Options after the fixed arguments: "--name value" pairs and bare flags, each allowed name once.
struct CliOptions {
    QHash<QString, QString> values;
    QSet<QString> flags;
    QString problem; // empty when the options were understood
    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};
CliOptions ParseOptions(const QStringList& args, qsizetype from, const QStringList& valued, const QStringList& flags);
