// zenicho5-cli history and undo: the change history beside a year file, read, checked and taken back.
#include "cli/ReportCommands.h"

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/Sha256.h"
#include "ledger/BookBalances.h"
#include "ledger/History.h"
#include "ledger/YearFile.h"

#include <QFileInfo>

namespace {

QString Joined(const QStringList& lines)
{
    return lines.join(QStringLiteral(" | "));
}

QString TimeText(const QDateTime& t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

// The index of the change an undo takes back: the last change not yet taken back. The record the
// history starts with, changes made outside and saves that changed only balances are no changes of
// the user's to take back. -1 for none.
int LastUndoable(const std::vector<HistoryRecord>& records)
{
    std::vector<int> done;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const HistoryRecord& r = records[static_cast<size_t>(i)];
        if (r.operation == HistoryOp::Undo) {
            if (!done.empty())
                done.pop_back();
        } else if (!HistoryOp::FoundInFile(r.operation) && !r.change.isEmpty()) {
            done.push_back(i);
        }
    }
    return done.empty() ? -1 : done.back();
}

} // namespace

int HistoryCommand(const QStringList& args, const QDate& today, CliStreams io, const std::function<int(const QString&)>& usage)
{
    if (args.size() < 2 || args[1].startsWith(u"--"))
        return usage(QStringLiteral("history には FILE が要ります (--verify、--seal は任意)。"));
    const CliOptions o = ParseOptions(args, 2, {QStringLiteral("--seal")}, {QStringLiteral("--verify")});
    // "--seal" alone prints the seal; after --verify it takes the seal to check against.
    const bool verify = o.flags.contains(QStringLiteral("--verify"));
    const bool printSeal = !verify && args.size() == 3 && args[2] == u"--seal";
    if (!printSeal && !o.problem.isEmpty())
        return usage(o.problem);
    const QString& year = args[1];
    if (!QFileInfo::exists(year)) {
        io.err << QStringLiteral("ファイルが見つかりません: ") << year << '\n';
        return 1;
    }
    if (verify) {
        QStringList lines;
        QString hash, problem;
        try {
            // Only the lines are checked: the year's parse is let go before the history is read.
            LedgerData ld;
            LoadContext ctx;
            ctx.today = today;
            if (!LoadYearFile(ld, year, ctx).loaded)
                problem = QStringLiteral("年度ファイルを読めません: %1").arg(year);
            lines = YearLines(ld);
            hash = Sha256Hex(ReadWholeFile(year));
        } catch (const AppError& e) {
            problem = e.message();
        }
        if (problem.isEmpty())
            problem = VerifyHistoryFile(HistoryPath(year), hash, lines, o.values.value(QStringLiteral("--seal")));
        io.out << (problem.isEmpty() ? QStringLiteral("ok") : problem) << '\n';
        return problem.isEmpty() ? 0 : 1;
    }
    const HistoryFile history = ReadHistory(HistoryPath(year));
    if (printSeal) {
        const QString seal = HistorySeal(history);
        if (seal.isEmpty()) {
            io.err << QStringLiteral("変更履歴に記録がありません。") << '\n';
            return 1;
        }
        io.out << seal << '\n';
        return 0;
    }
    if (o.has(QStringLiteral("--seal")))
        return usage(QStringLiteral("--seal HASH は --verify と使います。"));
    for (const HistoryRecord& r : history.records)
        io.out << r.sequence << '\t' << TimeText(r.time) << '\t' << r.operation << '\t' << Joined(r.change.before)
               << '\t' << Joined(r.change.after) << '\n';
    if (!history.chainHolds())
        io.err << history.problem << '\n';
    return 0;
}

int UndoCommand(const QStringList& args, const QDate& today, CliStreams io, const std::function<int(const QString&)>& usage)
{
    if (args.size() != 3 || args[1].startsWith(u"--") || args[2].startsWith(u"--"))
        return usage(QStringLiteral("undo には IN と OUT が要ります。"));
    const QString& out = args[2];
    YearForWriting year;
    if (!OpenForWriting(args[1], out, today, io, year))
        return 1;
    LedgerData& ld = year.ld;
    const OpenedYear& opened = year.opened;
    HistoryFile history = ReadHistory(HistoryPath(opened.path));
    // Only what the file holds can be taken back: records a killed save never applied do not count.
    const HistoryCheck check = CheckHistoryByHash(history, opened.hash);
    if (check.applied >= 0)
        history.records.resize(static_cast<size_t>(check.applied + 1));
    const int target = check.externalChange ? -1 : LastUndoable(history.records);
    if (target < 0) {
        io.err << QStringLiteral("取り消せる変更がありません。") << '\n';
        return 1;
    }
    QStringList lines = opened.lines;
    if (!RevertChange(lines, history.records[static_cast<size_t>(target)].change)) {
        io.err << QStringLiteral("年度ファイルが変更履歴の記録 %1 番と合わないため、取り消せません。")
                      .arg(history.records[static_cast<size_t>(target)].sequence)
               << '\n';
        return 1;
    }
    LedgerData undone;
    LoadContext ctx;
    ctx.today = today;
    const LoadResult read = LoadYearLines(undone, lines, ld.currentFile, ctx);
    PrintNotices(io, read.notices);
    if (!read.loaded)
        return 1;
    RecalculateBooks(undone, BookKind::Main, undone.bookTitle);
    WriteWithHistory(undone, opened, out, HistoryOp::Undo, io);
    return 0;
}
