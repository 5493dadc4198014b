#include "cli/CliSupport.h"

#include "common/Errors.h"
#include "common/LargeHeap.h"
#include "common/LightStringList.h"
#include "common/ProgramFolder.h"
#include "common/Sha256.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <future>

// Messages carry CR LF line breaks for the dialogs; a terminal wants plain LF.
QString forTerminal(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int Usage(CliStreams io, const QString& usageText, const QString& problem)
{
    if (!problem.isEmpty())
        io.err << problem << '\n';
    io.err << usageText;
    return 2;
}

// Loads as the program does when it opens a file; notices go to standard error.
bool load(LedgerData& ld, const QString& path, const QDate& today, CliStreams io)
{
    LoadContext ctx;
    ctx.today = today;
    ctx.programFolder = QDir::toNativeSeparators(ProgramFolder());
    const QFileInfo info(path);
    if (!info.exists()) {
        io.err << QStringLiteral("ファイルが見つかりません: ") << path << '\n';
        return false;
    }
    // A folder passes the exists test above, so it needs this second test to get a message of its
    // own.
    if (!info.isFile()) {
        io.err << QStringLiteral("通常のファイルではありません: ") << path << '\n';
        return false;
    }
    // A year in memory takes about four times its file: its lines as UTF-16 and a parse of each.
    PrepareHeapForLargeData(static_cast<std::size_t>(QFileInfo(path).size()) * 4);
    const LoadResult r = LoadYearFile(ld, path, ctx);
    // Printed before the result is returned, so a load that fails still shows its notices.
    PrintNotices(io, r.notices);
    return r.loaded;
}

namespace {

// Null until SetStandInToday is called; a null QDate is not valid, so the records then keep the
// real time.
QDate StandInToday;

} // namespace

// With --today the records carry that day at midnight UTC, so that a run can be repeated exactly.
HistoryAuthor CliHistoryAuthor()
{
    HistoryAuthor author = HistoryAuthor::now();
    if (StandInToday.isValid())
        author.time = QDateTime(StandInToday, QTime(0, 0), Qt::UTC);
    return author;
}

void SetStandInToday(const QDate& today) { StandInToday = today; }

bool loadForWriting(LedgerData& ld, const QString& path, const QDate& today, CliStreams io, OpenedYear& opened)
{
    // The history names the year by its hash: taken while the year is parsed, it costs a save nothing.
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const AppError&) {
        return load(ld, path, today, io); // which says why
    }
    // The task reads bytes by reference while load parses, so bytes must stay unchanged until
    // get() returns. The future is declared after bytes and is therefore destroyed first; its
    // destructor waits for the task, so an exception from load cannot leave the thread reading a
    // destroyed array.
    std::future<QString> hash = std::async(std::launch::async, [&bytes] { return Sha256Hex(bytes); });
    const bool loaded = load(ld, path, today, io);
    opened.hash = hash.get();
    if (!loaded)
        return false;
    opened.path = path;
    // Taken before the command changes ld: these lines are the state the history later compares
    // the year with.
    opened.lines = YearLines(ld);
    return true;
}

bool OpenForWriting(const QString& in, const QString& out, const QDate& today, CliStreams io, YearForWriting& year)
{
    // The lock comes first: when IN and OUT are the same file, a year read before locking could
    // already be outdated by another writer's save. If the load fails, year still owns the lock
    // until it is destroyed.
    return LockForWriting(out, year.lock, io) && loadForWriting(year.ld, in, today, io, year.opened);
}

void WriteWithHistory(LedgerData& ld, const OpenedYear& opened, const QString& out, const QString& operation,
                      CliStreams io)
{
    // Uses the lines and hash kept at opening, because ld already holds the command's changes by
    // now.
    HistoryWriter history = HistoryWriter::ForAppendHashed(HistoryPath(opened.path), opened.lines, opened.hash);
    for (const QString& note : history.notes())
        io.err << forTerminal(note) << '\n';
    // One author serves both the record and the write, so both carry the same time.
    const HistoryAuthor author = CliHistoryAuthor();
    history.record(operation, YearLines(ld), author);
    WriteYearWithHistory(ld, out, history, author);
}

bool LockForWriting(const QString& out, std::unique_ptr<WriterLock>& lock, CliStreams io)
{
    WriterLock::Attempt attempt = WriterLock::tryTake(out);
    if (attempt.outcome == WriterLock::Outcome::Held) {
        io.err << forTerminal(LockHeldMessage(out, attempt.holder)) << '\n';
        return false;
    }
    if (attempt.outcome == WriterLock::Outcome::Failed) {
        io.err << forTerminal(LockFailedMessage(out, attempt.problem)) << '\n';
        return false;
    }
    lock = std::move(attempt.lock);
    return true;
}

int monthArgument(const QString& text)
{
    bool ok = false;
    const int m = text.toInt(&ok);
    // No month is 0, so 0 can mean refusal: "12" gives 12, while "0", "13" and "x" all give 0.
    return ok && m >= 1 && m <= 12 ? m : 0;
}

void PrintNotices(CliStreams io, const std::vector<Notice>& notices)
{
    for (const Notice& notice : notices)
        io.err << notice.heading << ": " << forTerminal(notice.text) << '\n';
}

bool ParseBook(const QString& text, QString& kind, QString& name)
{
    // Only the first colon separates, so a name may contain colons: "預金:A:B" gives the kind 預金 and
    // the name "A:B". An empty name is accepted here, which is why callers go on to ask HasBook.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    kind = text.left(colon);
    name = text.mid(colon + 1);
    return kind == BookKind::Main || kind == BookKind::Petty || kind == BookKind::Bank;
}

QString BookFormProblem(const QString& text)
{
    return QStringLiteral("帳簿は 現金:帳簿名, 小口:帳簿名 または 預金:帳簿名 で指定してください: %1").arg(text);
}

QString NoSuchBookMessage(const QString& text)
{
    return QStringLiteral("帳簿が見つかりません: %1").arg(text);
}

CliOptions ParseOptions(const QStringList& args, qsizetype from, const QStringList& valued, const QStringList& flags)
{
    CliOptions o;
    // Stops at the first problem, so that is the one reported.
    for (qsizetype i = from; i < args.size() && o.problem.isEmpty(); ++i) {
        const QString& name = args[i];
        if (o.has(name)) {
            o.problem = QStringLiteral("%1 が二度指定されています。").arg(name);
        } else if (flags.contains(name)) {
            o.flags.insert(name);
        } else if (!valued.contains(name)) {
            o.problem = QStringLiteral("不明なオプションです: %1").arg(name);
        } else if (i + 1 >= args.size()) {
            o.problem = QStringLiteral("%1 には値が要ります。").arg(name);
        } else {
            // Steps over the value, so it is not read as an option name. It is taken as it stands,
            // even when it begins with a dash.
            o.values.insert(name, args[++i]);
        }
    }
    return o;
}
