// zenicho5-cli csv: the CSV export as the window writes it for a book, the searches and the dialog's choices.
#include "cli/ReportCommands.h"

#include "cli/CliSupport.h"
#include "common/Formats.h"
#include "ledger/Books.h"
#include "summary/logic/CodeTable.h"
#include "summary/logic/CsvExport.h"
#include "views/logic/ViewController.h"

namespace {

// "1,2,…,10": the ticked columns; false for anything else.
bool ParseColumns(const QString& text, CsvOptions& options)
{
    // The list replaces the default choice instead of adding to it, so an empty text means no
    // column at all.
    options.columns.fill(false);
    if (text.isEmpty())
        return true;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 1 || n > CsvColumnCount)
            return false;
        // Columns count from 1 on the command line and from 0 in the array: "1,3" sets elements 0
        // and 2. A repeated number sets the same element again, while an empty part, as in "1,,3",
        // fails toInt and refuses the whole list.
        options.columns[static_cast<size_t>(n - 1)] = true;
    }
    return true;
}

} // namespace

// Without --columns the defaults of CsvOptions stay. After false the columns may already be
// altered, so the caller must not go on with these options.
bool ReadCsvChoices(const CliOptions& o, CsvOptions& options, QString& problem)
{
    if (o.values.contains(QStringLiteral("--columns"))
        && !ParseColumns(o.values.value(QStringLiteral("--columns")), options)) {
        problem = QStringLiteral("列は 1 から 10 の番号をコンマで区切って指定してください: %1")
                      .arg(o.values.value(QStringLiteral("--columns")));
        return false;
    }
    options.titleRow = !o.flags.contains(QStringLiteral("--no-title"));
    options.codes = o.flags.contains(QStringLiteral("--codes"));
    return true;
}

QHash<QString, QString> CsvCodes(const CsvOptions& options)
{
    CodeTable codes;
    // The code file is read only when codes were asked for; otherwise the lookup comes from a
    // table nothing was read into.
    if (options.codes)
        codes.Read(CodeTable::FilePath(DefaultWorkFolder()));
    return codes.Lookup();
}

int CsvCommand(const QStringList& args, const QDate& today, CliStreams io,
               const std::function<int(const QString&)>& usage)
{
    // args[0] is the command itself. The size test must come first, since the others index into
    // the list; an option standing where a file name belongs is refused.
    if (args.size() < 3 || args[1].startsWith(u"--") || args[2].startsWith(u"--"))
        return usage(QStringLiteral("csv には IN と OUT が要ります。"));
    const CliOptions o = ParseOptions(
        args, 3, {QStringLiteral("--book"), QStringLiteral("--kamoku"), QStringLiteral("--columns")},
        {QStringLiteral("--all-books"), QStringLiteral("--no-title"), QStringLiteral("--codes")});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    QString bookKind, bookName;
    const QString book = o.values.value(QStringLiteral("--book"));
    if (o.values.contains(QStringLiteral("--book")) && !ParseBook(book, bookKind, bookName))
        return usage(BookFormProblem(book));
    CsvOptions options;
    QString problem;
    // The last of the command line checks: they all come before the load, so a usage error is
    // answered without opening IN.
    if (!ReadCsvChoices(o, options, problem))
        return usage(problem);

    LedgerData ld;
    if (!load(ld, args[1], today, io))
        return 1;
    // ParseBook accepts only three kinds, so an empty kind here means that --book was not given
    // and the main book is used.
    if (!bookKind.isEmpty() && !HasBook(ld, bookKind, bookName)) {
        io.err << NoSuchBookMessage(book) << '\n';
        return 1;
    }
    // The steps in the window: the book switch, the search box and "検索実行", the category search.
    ViewState vs;
    ViewController view(ld, vs);
    // The main book needs no name, the others do: "小口:A" switches to Petty with the name A.
    if (bookKind.isEmpty() || bookKind == BookKind::Main)
        view.switchBook(BookSwitch::Main);
    else
        view.switchBook(bookKind == BookKind::Petty ? BookSwitch::Petty : BookSwitch::Bank, bookName);
    if (o.flags.contains(QStringLiteral("--all-books"))) {
        view.setAllBooks(true);
        view.applyAllBooks();
    }
    if (o.values.contains(QStringLiteral("--kamoku")))
        view.setSearchKey(SearchKey::Category, o.values.value(QStringLiteral("--kamoku")));
    // Has to follow the last choice, so that the listing reflects the book, the all-books setting
    // and the category together before vs is exported.
    view.relist();

    WriteCsvFile(args[2], CsvExportLines(ld, vs, options, CsvCodes(options)));
    return 0;
}
