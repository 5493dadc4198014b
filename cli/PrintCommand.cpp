/*
 * Prints one report of a year file to a printer queue, a PDF or a text file. PrintCommand checks
 * the options, lays them over the saved print settings, then loads the year and moves a
 * ViewController to the wanted book, search and month. The resulting ViewState is shared with the
 * LedgerReportSource that supplies the report, so the view has to be set up before pages are
 * planned. ReportPages then plans the run and composes its pages: queue and PDF take the same
 * prepared run, while text output writes the composed lines itself.
 */
#include "cli/PrintCommand.h"

#include "app/StartupSettings.h"
#include "cli/CliSupport.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/ProgramFolder.h"
#include "common/WorkPaths.h"
#include "ledger/Books.h"
#include "print/logic/LedgerReportSource.h"
#include "print/logic/PrintRun.h"
#include "print/logic/PrintSession.h"
#include "print/render/PrintJob.h"
#include "views/logic/ViewController.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char* const PrintUsage =
    "使い方: zenicho5-cli print IN --report KIND (--out FILE.pdf|FILE.txt | --printer [NAME]) [--month M|all]\n"
    "          [--book 種別:帳簿名]\n"
    "          [--kamoku K] [--paper N] [--font N] [--column N] [--colour N] [--pages all|odd|even]\n"
    "          [--even-first] [--kokuyo 0|1] [--styles DIR]\n";

// Reports a failure that is no usage mistake and hands back exit code 1 for the caller to return.
int fail(CliStreams io, const QString& message)
{
    io.err << forTerminal(message) << '\n';
    return 1;
}

// Reads an optional whole number with both bounds included. An absent option counts as success and
// leaves `out` as it was, which is how a saved setting survives. A bad value also leaves `out`
// alone but returns false: "--font 2" with bounds 0 and 1 is refused.
bool intOption(const CliOptions& o, const char* name, int low, int high, int& out)
{
    const QString key = QString::fromLatin1(name);
    if (!o.values.contains(key))
        return true;
    bool ok = false;
    const int v = o.values.value(key).toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    out = v;
    return true;
}

} // namespace

// Usage mistakes found in the options are answered before the year is loaded. Later failures, such
// as an unknown book, a missing style file or an empty run, print one message and return 1.
int PrintCommand(const QStringList& given, const QDate& today, CliStreams io)
{
    // "--printer" alone names the system's default queue.
    QStringList args = given;
    // --printer is declared below as an option with a value, so a bare one gets an empty name
    // inserted: "--printer --month 4" becomes "--printer", "", "--month", "4". The scan starts
    // after the command and IN, and the inserted item is simply passed over on the next turn.
    for (qsizetype i = 2; i < args.size(); ++i)
        if (args[i] == u"--printer" && (i + 1 == args.size() || args[i + 1].startsWith(u"--")))
            args.insert(i + 1, QString(""));
    const QString usageText = QString::fromUtf8(PrintUsage);
    auto usage = [&](const QString& problem) { return Usage(io, usageText, problem); };
    if (args.size() < 2 || args[1].startsWith(u"--"))
        return usage(QStringLiteral("print には IN が要ります。"));
    const CliOptions o = ParseOptions(
        args, 2,
        {QStringLiteral("--report"), QStringLiteral("--out"), QStringLiteral("--month"), QStringLiteral("--book"),
         QStringLiteral("--kamoku"), QStringLiteral("--paper"), QStringLiteral("--font"), QStringLiteral("--column"),
         QStringLiteral("--colour"), QStringLiteral("--pages"), QStringLiteral("--kokuyo"), QStringLiteral("--styles"),
         QStringLiteral("--printer")},
        {QStringLiteral("--even-first")});
    if (!o.problem.isEmpty())
        return usage(o.problem);
    // A missing --report fails the conversion just as a non-number does, so the option is in
    // effect required.
    bool kindOk = false;
    const int kind = o.values.value(QStringLiteral("--report")).toInt(&kindOk);
    if (!kindOk || !IsKnownReport(kind))
        return usage(QStringLiteral("--report は 2, 3, 5, 6, 7, 8, 9, 10, 20, 30, 40 のどれかです。"));
    const bool toQueue = o.values.contains(QStringLiteral("--printer"));
    const QString out = o.values.value(QStringLiteral("--out"));
    // Equal answers mean both options or neither were given, and both cases are refused.
    if (toQueue == o.values.contains(QStringLiteral("--out")))
        return usage(QStringLiteral("--out か --printer のどちらか一方を指定してください。"));
    // With --printer there is no --out, so `pdf` is false and the extension is not checked.
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!toQueue && !pdf && !out.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return usage(QStringLiteral("--out には .pdf か .txt のファイル名を指定してください。"));

    const QString workFolder = DefaultWorkFolder();
    PrintSettings settings;
    ReadPrintSettings(WorkPaths::PrintConfig(workFolder, SettingsFileName(kind)), settings);
    // Each option overrides the value just read from the saved settings, so the settings must be
    // read first. The upper bound for --paper depends on the report, being the last index of its
    // own paper choices. The chain stops at the first value out of range.
    if (!intOption(o, "--paper", 0, PaperChoices(kind).size() - 1, settings.paper) || !intOption(o, "--font", 0, 1, settings.font)
        || !intOption(o, "--column", 0, 1, settings.column) || !intOption(o, "--colour", 0, 3, settings.colour)
        || !intOption(o, "--kokuyo", 0, 1, settings.kokuyoOpt))
        return usage(QStringLiteral("--paper, --font, --column, --colour, --kokuyo の値が範囲外です。"));
    const QString pages = o.values.value(QStringLiteral("--pages"), QStringLiteral("all"));
    if (pages != u"all" && pages != u"odd" && pages != u"even")
        return usage(QStringLiteral("--pages は all, odd, even のどれかです。"));
    // Unlike the numbers above, the page choice and the order are set on each run from the command
    // line: without options they become all pages and even-first off, whatever the saved settings
    // hold.
    settings.pages = pages == u"odd" ? PagesChoice::Odd : pages == u"even" ? PagesChoice::Even : PagesChoice::All;
    settings.evenFirst = o.flags.contains(QStringLiteral("--even-first"));

    const QString monthText = o.values.value(QStringLiteral("--month"));
    const bool allMonths = monthText == u"all";
    // 0 stands for "all" and -1 for no --month. A 0 from monthArgument marks text that is no
    // month, so the next check tells it from "all" by `allMonths`.
    const int month = allMonths ? 0 : monthText.isEmpty() ? -1 : monthArgument(monthText);
    if (month == 0 && !allMonths)
        return usage(QStringLiteral("月は 1 から 12 か all で指定してください: %1").arg(monthText));
    const QString category = o.values.value(QStringLiteral("--kamoku"));
    QString bookKind = BookKind::Main, bookName;
    const QString book = o.values.value(QStringLiteral("--book"));
    if (!book.isEmpty() && !ParseBook(book, bookKind, bookName))
        return usage(BookFormProblem(book));
    // For reports printed by month, the book's kind and the presence of a search settle the report
    // number. Another number is refused with the fitting one in the message.
    if (PrintsByMonth(kind) && PrintSession::BookReportKind(bookKind, !category.isEmpty()) != kind)
        return usage(QStringLiteral("この帳簿と検索の印刷は --report %1 です。").arg(PrintSession::BookReportKind(bookKind, !category.isEmpty())));
    if (kind == MonthlyDetailReport && category.isEmpty())
        return usage(QStringLiteral("--report 6 (摘要別の月別一覧表) には --kamoku が要ります。"));

    LedgerData ld;
    if (!load(ld, args[1], today, io))
        return 1;
    if (!book.isEmpty() && !HasBook(ld, bookKind, bookName))
        return fail(io, NoSuchBookMessage(book));

    // The window's steps: the book, the search, the month.
    ViewState vs;
    ViewController view(ld, vs);
    const bool summaryKind = IsMonthlyList(kind) || kind == SummaryReport || kind == GraphReport;
    // The other reports do not switch the view; for the summary kinds the chosen book goes into
    // SummaryOptions further down.
    if (PrintsByMonth(kind) || kind == BalanceReport) {
        if (book.isEmpty())
            view.switchBook(BookSwitch::Main);
        else
            view.switchBook(bookKind == BookKind::Main ? BookSwitch::Main
                            : bookKind == BookKind::Petty ? BookSwitch::Petty : BookSwitch::Bank,
                            bookName);
        if (!category.isEmpty())
            view.setSearchKey(SearchKey::Category, category);
    }
    // "all" with a search in a by-month report lists the whole year at once. A plain month such as
    // 4 is listed as itself. No month (-1), or "all" (0) outside that case, lists the first month
    // of the business year.
    const int listed = allMonths && !category.isEmpty() && PrintsByMonth(kind) ? AllMonths : month > 0 ? month : ld.startMonth;
    // Notices are printed even when the step succeeds; only a refusal ends the command.
    const ViewStep step = view.selectMonth(listed);
    for (const Notice& notice : step.notices)
        io.err << notice.heading << ": " << forTerminal(notice.text) << '\n';
    if (step.refused)
        return 1;
    // The whole-year listing has no single month to take a date from, so it uses the start of the
    // first month's period.
    view.showCalendarDate(listed == AllMonths ? ld.periodStart[static_cast<size_t>(ld.startMonth)] : view.monthSelectionDate(listed));

    StartupSettings startup;
    ReadStartupSettings(WorkPaths::SettingsFile(workFolder), startup);
    SummaryOptions summary;
    // Summary reports cover all books unless --book narrows them to one.
    QString summaryName = BookKind::All;
    if (summaryKind && !book.isEmpty()) {
        summary.kindSel = bookKind;
        summary.nameSel = bookName;
        summaryName = bookName;
    }
    if (kind == MonthlyDetailReport) {
        summary.level = 1;
        summary.detailCategory = category;
    }
    LedgerReportSource source(ld, vs, {today, startup.companyName, startup.negativeRed}, summary, summaryName);

    // Without the window's work folder the shipped templates of the program folder serve.
    const QString styleFolder = o.values.value(QStringLiteral("--styles"), WorkPaths::StyleFolder(workFolder));
    // The fallback applies only while --styles is absent. A folder named by the user that lacks
    // the template leads to the error below, not to a print with another template.
    QString stylePath = FindStyleFile(styleFolder, StyleFileName(kind, settings));
    if (!o.values.contains(QStringLiteral("--styles")) && !QFileInfo(stylePath).isFile())
        stylePath = FindStyleFile(ProgramFolder() + QStringLiteral("/style"), StyleFileName(kind, settings));
    if (!QFileInfo(stylePath).isFile())
        return fail(io, QStringLiteral("スタイルファイル「%1」がありません。").arg(stylePath));

    // The months the run prints: the listed one, all twelve for "all" without a search.
    std::vector<int> months;
    // The whole-year listing is one report of its own. Otherwise "all" runs from the first
    // business month and wraps at December: with startMonth 4, k = 0 gives 4, k = 8 gives 12, k =
    // 9 gives 1 and k = 11 gives 3.
    if (listed == AllMonths)
        months = {AllMonthsReport};
    else if (allMonths)
        for (int k = 0; k < 12; ++k)
            months.push_back((ld.startMonth - 1 + k) % 12 + 1);
    else
        months = {listed};

    try {
        ReportPages report(kind, stylePath, settings, source);
        const RunPlan plan = report.plan(months, listed);
        // Tested before the general empty check so that the user gets the more exact message about
        // even pages.
        if (plan.evenPagesMissing)
            return fail(io, QStringLiteral("偶数ページには印刷ページはありません。\r\n印　刷(現金出納帳)設定で全てのページにチェックを入れてください。"));
        if (plan.pages.empty())
            return fail(io, QStringLiteral("印刷するページがありません。"));
        PageSetup setup;
        setup.reportKind = kind;
        setup.paperChoice = settings.paper;
        if (toQueue || pdf) {
            const QString title = PrintJobTitle(ReportName(kind, view.relist().title), kind, plan, ld.fiscalYear, ld.startMonth);
            RunToSend run;
            run.target = RenderTarget::printer(600, 96, settings.zoom);
            run.plan = plan;
            run.setup = setup;
            run.styleFile = stylePath;
            // The lambda holds `report` by reference, so the run must be sent inside this block,
            // while `report` still exists.
            run.compose = [&](const RunPage& p) { return report.page(p.month, p.page); };
            PrintJobResult result;
            if (toQueue) {
                QueueJob job;
                job.queue = o.values.value(QStringLiteral("--printer"));
                job.title = title;
                result = PrintToQueue(job, run);
            } else {
                result = PrintToPdfFile(out, title, run);
            }
            if (!result.ok())
                return fail(io, result.problem);
            return 0;
        }
        // QSaveFile replaces the target at commit, so an earlier file of that name stays whole if
        // a page fails to compose.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            return fail(io, QStringLiteral("「%1」に書き込めません。%2").arg(out, file.errorString()));
        QByteArray text;
        // The text is gathered in memory first; one page with a problem cancels the whole file, so
        // no partial run is left behind.
        for (const RunPage& p : plan.pages) {
            const ReportPage page = report.page(p.month, p.page);
            if (!page.problem.isEmpty()) {
                file.cancelWriting();
                return fail(io, page.problem);
            }
            text += QStringLiteral("=== %1月 %2ページ %3 ===\n").arg(p.month).arg(p.page).arg(p.side == 0 ? QStringLiteral("奇") : QStringLiteral("偶")).toUtf8();
            for (const QString& line : page.lines)
                text += line.toUtf8() + '\n';
        }
        // The result of the write is not tested here because QSaveFile remembers a write error and
        // makes commit fail.
        file.write(text);
        if (!file.commit())
            return fail(io, QStringLiteral("「%1」に書き込めません。%2").arg(out, file.errorString()));
    } catch (const AppError& e) {
        return fail(io, e.message());
    }
    return 0;
}
