// import IN OUT: a bank or card statement CSV stored into a book as the window's "明細の取込" stores it.
#include "cli/CliSupport.h"
#include "cli/ReportCommands.h"

#include "common/Errors.h"
#include "common/Formats.h"
#include "common/LightStringList.h"
#include "import/ImportPlan.h"
#include "import/StatementCsv.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/History.h"

#include <QFileInfo>

namespace {

// Returns the exit code 1 along with printing, so a failing step can end the command in one return
// statement. Mistakes in the arguments go through `usage` instead.
int Failed(CliStreams io, const QString& text)
{
    io.err << forTerminal(text) << '\n';
    return 1;
}

} // namespace

// The arguments are checked before the year is opened, and the statement is read and planned
// before anything is stored. The rows go into the year in memory, and WriteWithHistory comes last,
// so a refusal on the way returns before that call.
int ImportCommand(const QStringList& args, const QDate& today, CliStreams io,
                  const std::function<int(const QString& problem)>& usage)
{
    if (args.size() < 3)
        return usage(QStringLiteral("import には IN と OUT が要ります。"));
    // Parsing starts at index 3 because args[0] to args[2] are the command, IN and OUT.
    const CliOptions o = ParseOptions(args, 3,
                                      {QStringLiteral("--book"), QStringLiteral("--csv"), QStringLiteral("--profile"),
                                       QStringLiteral("--rules"), QStringLiteral("--columns"),
                                       QStringLiteral("--category-default")},
                                      {QStringLiteral("--force")});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    if (!o.has(QStringLiteral("--book")) || !o.has(QStringLiteral("--csv")))
        return usage(QStringLiteral("import には --book 種別:帳簿名 と --csv FILE が要ります。"));
    // Both options fill the same `columns`, so one would silently replace the other.
    if (o.has(QStringLiteral("--profile")) && o.has(QStringLiteral("--columns")))
        return usage(QStringLiteral("--profile と --columns は一緒に使えません。"));
    QString kind, name;
    const QString book = o.values.value(QStringLiteral("--book"));
    if (!ParseBook(book, kind, name))
        return usage(BookFormProblem(book));
    ColumnProfile columns = BuiltInColumns();
    if (o.has(QStringLiteral("--columns"))) {
        QString problem;
        if (!ParseColumnNumbers(o.values.value(QStringLiteral("--columns")), columns, problem))
            return usage(problem);
    }
    // The default stands in when the option is absent. A value of nothing but spaces was given on
    // purpose and is refused below.
    const QString category = o.values.value(QStringLiteral("--category-default"), DefaultImportCategory);
    if (category.trimmed().isEmpty())
        return usage(QStringLiteral("--category-default には科目が要ります。"));

    const QString& out = args[2];
    YearForWriting year;
    if (!OpenForWriting(args[1], out, today, io, year))
        return 1;
    LedgerData& ld = year.ld;
    const OpenedYear& opened = year.opened;
    // The book has to exist in the year already; a mistyped name ends here instead of starting a
    // new book.
    if (!HasBook(ld, kind, name))
        return Failed(io, NoSuchBookMessage(book));

    const QString workFolder = DefaultWorkFolder();
    if (o.has(QStringLiteral("--profile")))
        columns = ReadProfile(workFolder, o.values.value(QStringLiteral("--profile")));
    // A rules file named by the user must exist. The work folder's own one is passed on unchecked,
    // so its absence is not refused here.
    const QString rulesPath = o.values.value(QStringLiteral("--rules"), ImportRulesPath(workFolder));
    if (o.has(QStringLiteral("--rules")) && !QFileInfo(rulesPath).isFile())
        return Failed(io, QStringLiteral("取込ルールのファイルがありません: %1").arg(rulesPath));
    const std::vector<ImportRule> rules = ReadImportRules(rulesPath);

    const QString csv = o.values.value(QStringLiteral("--csv"));
    StatementTable table;
    StatementProblem problem;
    QByteArray bytes;
    try {
        bytes = ReadStatementFile(csv);
    } catch (const AppError& e) {
        return Failed(io, e.message());
    }
    if (!ReadStatementCsv(bytes, table, problem))
        return Failed(io, csv + QStringLiteral(": ") + problem.message());
    // An empty result means that no date column was found, and without one no row can be placed.
    const std::optional<ColumnMap> map = FindColumns(table, columns);
    if (!map)
        return Failed(io, csv + QStringLiteral(": 日付の列が見つかりません。"));
    std::vector<StatementRow> rows;
    if (!ReadStatementRows(table, *map, rows, problem))
        return Failed(io, csv + QStringLiteral(": ") + problem.message());

    ImportOptions options;
    options.bookKind = kind;
    options.bookName = name;
    options.defaultCategory = category;
    // A refusal ends the command whatever the options say, while a mismatch of balances further
    // down can be overridden with --force.
    const ImportPlan plan = PlanImport(ld, rows, rules, options);
    if (plan.refusal)
        return Failed(io, csv + QStringLiteral(": ") + plan.refusal->message());
    io.out << plan.summary() << '\n';
    // The detail is printed even with --force, which lifts the exit code 1 and lets the rows be
    // stored.
    if (plan.mismatch) {
        io.err << MismatchDetail(plan, BookWhoseBalancesAgree(ld, rows, rules, options)) << '\n';
        if (!o.flags.contains(QStringLiteral("--force")))
            return 1;
    }
    // Nothing stored, nothing written: not even the year's bytes as a save would put them.
    if (plan.count(RowMark::Store) == 0)
        return 0;
    // A returned notice means the plan was refused. Leaving here drops `ld` before it is written.
    if (const std::optional<Notice> refused = StoreImportPlan(ld, plan))
        return Failed(io, csv + QStringLiteral(": ") + refused->text);
    // The stored rows change the balances that follow them, so the recalculation has to come
    // before the write.
    RecalculateBooks(ld, kind, name);
    WriteWithHistory(ld, opened, out, HistoryOp::Import, io);
    return 0;
}
