// zenicho5-cli tax-summary: the year's figures on the lines of the tax return's income statement.
#include "cli/ReportCommands.h"

#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/WorkPaths.h"
#include "ledger/Books.h"
#include "summary/logic/TaxStatement.h"

#include <QFileInfo>

namespace {

// The range is asked before the value is taken, so a total that left the range prints
// OutOfRangeFigure in place of a number.
QString Figure(const CheckedTotal& total)
{
    return total.isOutOfRange() ? OutOfRangeFigure : AmountToText(total.value());
}

} // namespace

// Checks the options, loads the year, gathers the mapping and the inputs, and only then builds and
// prints the statement. Option problems go to usage; a missing named mapping, a failed load or an
// absent book returns 1; unreadable inputs throw IoError.
int TaxCommand(const QStringList& args, const QDate& today, CliStreams io,
               const std::function<int(const QString&)>& usage)
{
    if (args.size() < 2 || args[1].startsWith(u"--"))
        return usage(QStringLiteral("tax-summary には IN が要ります。"));
    const CliOptions o = ParseOptions(args, 2,
                                      {QStringLiteral("--book"), QStringLiteral("--mapping"),
                                       QStringLiteral("--stock-start"), QStringLiteral("--stock-end")},
                                      {});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    TaxOptions options;
    const QString book = o.values.value(QStringLiteral("--book"));
    if (o.has(QStringLiteral("--book")) && !ParseBook(book, options.kindSel, options.nameSel))
        return usage(BookFormProblem(book));
    struct StockOption {
        QString name;
        Currency TaxInputs::*field;
    };
    // This pass only checks the texts, so that a bad amount is refused before the year is loaded.
    // The parsed amount is dropped; the inputs are set further down. Zero is accepted, a negative
    // amount is not.
    for (const StockOption& stock : {StockOption{QStringLiteral("--stock-start"), &TaxInputs::stockStart},
                                     StockOption{QStringLiteral("--stock-end"), &TaxInputs::stockEnd}}) {
        if (!o.has(stock.name))
            continue;
        Currency amount;
        const QString text = o.values.value(stock.name);
        if (!TryTextToAmount(text, amount) || amount < Currency())
            return usage(QStringLiteral("%1 は 0 以上の金額で指定してください: %2").arg(stock.name, text));
    }

    // Only the work folder's own table may be missing (it then is the shipped one): a named file that is
    // not there is a typing slip, and figures from the shipped table would pass for the user's.
    const QString namedMapping = o.values.value(QStringLiteral("--mapping"));
    if (o.has(QStringLiteral("--mapping")) && !QFileInfo::exists(namedMapping)) {
        io.err << QStringLiteral("科目対応のファイルが見つかりません: ") << namedMapping << '\n';
        return 1;
    }

    LedgerData ld;
    if (!load(ld, args[1], today, io))
        return 1;
    if (!options.allBooks() && !HasBook(ld, options.kindSel, options.nameSel)) {
        io.err << NoSuchBookMessage(book) << '\n';
        return 1;
    }
    // What the window would use: the work folder's table and the year's typed-in figures, unless named.
    const QString workFolder = DefaultWorkFolder();
    const TaxMapping mapping = ReadTaxMapping(o.has(QStringLiteral("--mapping")) ? namedMapping : WorkPaths::TaxMappingFile(workFolder));
    QStringList problems;
    // The inputs file is chosen by fiscal year, so it can be read only after the load. Any problem
    // in it stops the command before a figure is printed.
    options.inputs = ReadTaxInputs(WorkPaths::TaxInputsFile(workFolder, ld.fiscalYear), problems);
    if (!problems.isEmpty())
        throw IoError(problems.join(QStringLiteral("\r\n")));
    // The stock options must be applied after ReadTaxInputs, whose result replaces the whole of
    // options.inputs and would overwrite them. An option that is not given keeps the amount from
    // the file. Both texts already passed the check above.
    if (o.has(QStringLiteral("--stock-start")))
        options.inputs.stockStart = TextToAmount(o.values.value(QStringLiteral("--stock-start")));
    if (o.has(QStringLiteral("--stock-end")))
        options.inputs.stockEnd = TextToAmount(o.values.value(QStringLiteral("--stock-end")));

    const TaxStatement st = BuildTaxStatement(ld, mapping, options);
    for (const TaxStatementLine& line : st.lines)
        io.out << line.name << '\t' << Figure(line.amount) << '\n';
    // k is a position in the statement's year, not a month number: the label printed is
    // calendarMonths[k], and the sales and purchases of the same position follow it.
    for (int k = 0; k < 12; ++k)
        io.out << "month\t" << st.calendarMonths[static_cast<size_t>(k)] << '\t'
               << Figure(st.monthSales[static_cast<size_t>(k)]) << ';'
               << Figure(st.monthPurchases[static_cast<size_t>(k)]) << ";\n";
    io.out << TaxLineName::HomeUse << '\t' << Figure(st.homeUse) << '\n';
    io.out << TaxLineName::OtherIncome << '\t' << Figure(st.otherIncome) << '\n';
    // Unmapped categories share one label, so the category's name stands in a second field before
    // the figure. The net total is taken on the category's own side.
    for (const TaxCategory* c : st.unmapped())
        io.out << TaxLineName::Unmapped << '\t' << c->name << '\t' << Figure(c->netTotal(c->side())) << '\n';
    // Warnings go to the error stream, which keeps the standard output to figures alone, and they
    // do not change the exit code.
    for (const TaxWarning& w : st.warnings)
        io.err << w.text() << '\n';
    return 0;
}
