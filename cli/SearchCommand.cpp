// zenicho5-cli search: the detailed search over the whole year, one line per entry and the totals, or
// its CSV as the dialog exports it.
#include "cli/ReportCommands.h"

#include "cli/CliSupport.h"
#include "common/Dates.h"
#include "ledger/Books.h"
#include "views/logic/EntrySearch.h"

// Settles every option before the year is opened, so a typing slip goes back through usage without
// the file being read. A failed load or a book the year does not hold returns 1; a finished search
// returns 0 even when no entry matched.
int SearchCommand(const QStringList& args, const QDate& today, CliStreams io,
                  const std::function<int(const QString&)>& usage)
{
    if (args.size() < 2 || args[1].startsWith(u"--"))
        return usage(QStringLiteral("search には IN が要ります。"));
    // Parsing starts at index 2 because args[0] is the command word and args[1] the year file. The
    // first list names options that carry a value, the second those that stand alone.
    const CliOptions o = ParseOptions(args, 2,
                                      {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--min"),
                                       QStringLiteral("--max"), QStringLiteral("--text"), QStringLiteral("--kamoku"),
                                       QStringLiteral("--book"), QStringLiteral("--side"), QStringLiteral("--csv"),
                                       QStringLiteral("--columns")},
                                      {QStringLiteral("--all-books"), QStringLiteral("--no-title"), QStringLiteral("--codes")});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    const bool csv = o.values.contains(QStringLiteral("--csv"));
    CsvOptions csvOptions;
    QString csvProblem;
    if (!ReadCsvChoices(o, csvOptions, csvProblem))
        return usage(csvProblem);
    // These three shape only the CSV, so without --csv they are refused instead of being silently
    // ignored.
    if (!csv && (o.has(QStringLiteral("--columns")) || o.has(QStringLiteral("--no-title")) || o.has(QStringLiteral("--codes"))))
        return usage(QStringLiteral("--columns, --no-title と --codes は --csv と一緒に使います。"));
    SearchCriteria c;
    // Each option is paired with the address of the criterion it fills, so the parser writes
    // straight into c. An option that is not given leaves its criterion at the default.
    for (const auto& [option, date] : {std::pair{QStringLiteral("--from"), &c.from}, std::pair{QStringLiteral("--to"), &c.to}}) {
        if (o.values.contains(option) && !TryParseShortDate(o.values.value(option), *date))
            return usage(QStringLiteral("日付は yyyy/mm/dd で指定してください: %1").arg(o.values.value(option)));
    }
    for (const auto& [option, bound] : {std::pair{QStringLiteral("--min"), &c.least}, std::pair{QStringLiteral("--max"), &c.most}}) {
        if (o.values.contains(option) && !ParseAmountBound(o.values.value(option), *bound))
            return usage(QStringLiteral("金額は 0 以上の数で指定してください: %1").arg(o.values.value(option)));
    }
    c.text = o.values.value(QStringLiteral("--text"));
    c.category = o.values.value(QStringLiteral("--kamoku"));
    // A missing --side reads as "both", which matches neither branch and leaves c.side at its
    // default. Any other word is refused.
    const QString side = o.values.value(QStringLiteral("--side"), QStringLiteral("both"));
    if (side == u"income")
        c.side = SearchSide::Income;
    else if (side == u"expense")
        c.side = SearchSide::Expense;
    else if (side != u"both")
        return usage(QStringLiteral("--side は income, expense または both で指定してください: %1").arg(side));
    const bool allBooks = o.flags.contains(QStringLiteral("--all-books"));
    const QString book = o.values.value(QStringLiteral("--book"));
    if (allBooks && o.values.contains(QStringLiteral("--book")))
        return usage(QStringLiteral("--book と --all-books は一緒に使えません。"));
    if (o.values.contains(QStringLiteral("--book")) && !ParseBook(book, c.bookKind, c.bookName))
        return usage(BookFormProblem(book));
    // Judges the criteria together, so it has to come after each of them has been read.
    const QString problem = SearchCriteriaProblem(c);
    if (!problem.isEmpty())
        return usage(problem);

    LedgerData ld;
    if (!load(ld, args[1], today, io))
        return 1;
    // The books are known only once the year is loaded, so this check cannot join the option
    // checks above. Without --book the kind is still empty and the check is skipped.
    if (!c.bookKind.isEmpty() && !HasBook(ld, c.bookKind, c.bookName)) {
        io.err << NoSuchBookMessage(book) << '\n';
        return 1;
    }
    // With neither --book nor --all-books the search covers the main book, whose name comes from
    // the loaded year. With --all-books the kind stays empty.
    if (!allBooks && c.bookKind.isEmpty()) {
        c.bookKind = BookKind::Main;
        c.bookName = ld.bookTitle;
    }
    const SearchResult result = SearchEntries(ld, c);
    if (csv) {
        // The bytes the dialog's "CSV出力" writes with the same choices.
        WriteCsvFile(o.values.value(QStringLiteral("--csv")), CsvSearchLines(ld, result, csvOptions, CsvCodes(csvOptions)));
        return 0;
    }
    for (const SearchRow& row : result.rows) {
        io.out << SearchRowDate(row) << ';' << row.bookKind << ';'
               << row.bookName << ';' << row.category << ';' << row.description << ';' << AmountToText(row.income)
               << ';' << AmountToText(row.expense) << ";\n";
    }
    // The totals line has three fields where an entry has seven, and it is printed even when there
    // are no entries.
    io.out << QStringLiteral("合計;") << AmountToText(result.income) << ';' << AmountToText(result.expense) << ";\n";
    return 0;
}
