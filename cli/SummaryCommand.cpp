/*
 * Prints a year's monthly table and the graph figures drawn from it as semicolon-separated text.
 * The options are checked first and choose the book and the level of detail; then the year is
 * loaded and BuildMonthlySummary turns it into the table. The graph figures are computed from that
 * finished table, so the table must come first. Bad options end in usage, while a failed load or
 * an absent book returns 1.
 */
#include "cli/ReportCommands.h"

#include "cli/CliSupport.h"
#include "ledger/Books.h"
#include "summary/logic/GraphFigures.h"
#include "summary/logic/MonthlySummary.h"

// The grid as the print export holds it, then the graph figures the same run fills.
int SummaryCommand(const QStringList& args, const QDate& today, CliStreams io,
                   const std::function<int(const QString&)>& usage)
{
    if (args.size() < 2 || args[1].startsWith(u"--"))
        return usage(QStringLiteral("summary には IN が要ります。"));
    const CliOptions o = ParseOptions(args, 2, {QStringLiteral("--book"), QStringLiteral("--detail")},
                                      {QStringLiteral("--all-books")});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    // Apart from this conflict --all-books changes nothing: without --book the selection stays as
    // SummaryOptions starts it.
    if (o.has(QStringLiteral("--book")) && o.has(QStringLiteral("--all-books")))
        return usage(QStringLiteral("--book と --all-books は一緒に指定できません。"));
    SummaryOptions options;
    const QString book = o.values.value(QStringLiteral("--book"));
    if (o.has(QStringLiteral("--book")) && !ParseBook(book, options.kindSel, options.nameSel))
        return usage(BookFormProblem(book));
    if (o.has(QStringLiteral("--detail"))) {
        options.level = 1;
        options.detailCategory = o.values.value(QStringLiteral("--detail"));
    }

    LedgerData ld;
    if (!load(ld, args[1], today, io))
        return 1;
    if (!options.allBooks() && !HasBook(ld, options.kindSel, options.nameSel)) {
        io.err << NoSuchBookMessage(book) << '\n';
        return 1;
    }
    const SummaryTable table = BuildMonthlySummary(ld, options);
    for (const SummaryTable::Row& row : table.rows) {
        // Column 0 is left out of the output. Each printed cell is followed by a semicolon, the
        // last one included.
        for (int col = 1; col < SummaryTable::Columns; ++col)
            io.out << row[static_cast<size_t>(col)] << ';';
        io.out << '\n';
    }
    // An empty year leaves the graph as the open left it.
    const GraphFigures g = table.hasLines ? ComputeGraphFigures(table, ld.fiscalYear, ld.startMonth)
                                          : ResetGraphFigures(today.year());
    // Months are printed as 1 to 12 but stored from 0, so k = 1 reads months[0] and k = 12 reads
    // months[11].
    for (int k = 1; k <= 12; ++k) {
        const GraphMonth& m = g.months[static_cast<size_t>(k - 1)];
        io.out << "graph\t" << k << '\t';
        for (const QString* text : {&m.tincome, &m.rincome, &m.texpenses, &m.rexpenses, &m.sagaku, &m.rsagaku})
            io.out << *text << ';';
        io.out << '\n';
    }
    io.out << "graphMax\t" << g.maxlevel << '\n';
    return 0;
}
