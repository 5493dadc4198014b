/*
 * Composes report pages from a style and the ledger's data, and works out which pages a print run
 * sends and on which side each falls. ReportPages reads the style file and the source's data on
 * first use and keeps both until refresh(), while ComposeReportPage fills a new copy of the style
 * for each page. The number of pages is not known beforehand: count() composes page after page
 * until one reports itself the last, and plan() hands that count to the planning functions.
 */
#include "print/logic/PrintRun.h"

#include "common/Errors.h"
#include "print/logic/FieldCursor.h"

#include <QFileInfo>

// When the data pointer for the kind is null no branch runs: composed stays as constructed, and
// the header is still read.
ReportPage ComposeReportPage(int kind, const StyleLines& style, const QString& stylePath, int pageNumber,
                             const BookPageData* book, const MonthlyListData* monthly, const FiguresPageData* figures,
                             const BalancePageData* balance, const TablePageData* table)
{
    ReportPage page;
    page.pageNumber = pageNumber;
    page.lines = style;
    // An old "Ver1.0" body is converted before its placeholders are filled, as they sit where Ver1.1 has them.
    ConvertStyleVersion(page.lines);
    if (PrintsByMonth(kind) && book)
        page.composed = ComposeBookPage(page.lines, *book, pageNumber);
    else if (IsMonthlyList(kind) && monthly)
        page.composed = ComposeMonthlyListPage(page.lines, *monthly, pageNumber);
    else if (kind == SummaryReport && figures)
        page.composed = ComposeSummaryPage(page.lines, *figures, pageNumber);
    else if (kind == BalanceReport && balance)
        page.composed = ComposeBalancePage(page.lines, *balance, pageNumber);
    else if (kind == GraphReport && figures)
        page.composed = ComposeGraphPage(page.lines, *figures, pageNumber);
    else if (IsTableReport(kind) && table)
        page.composed = ComposeTablePage(page.lines, *table, pageNumber);
    // An unreadable header becomes the page's problem text, and the page goes back with a default
    // header. Exceptions of other types pass to the caller.
    try {
        page.header = ReadStyleHeader(page.lines);
    } catch (const StyleFieldError& e) {
        page.problem = StyleLineProblem(stylePath, 0, e.message());
        return page;
    }
    // A list without rows per page would print its placeholders raw: nothing is printed.
    if (IsMonthlyList(kind) && page.composed.missingMaxline) {
        page.problem = NoMaxlineMessage;
        page.problemHeading = QStringLiteral("確認");
    }
    return page;
}

int NextPageSide(int pageNumber, int previousSide, bool evenFirst)
{
    if (pageNumber == 1)
        return evenFirst ? 1 : 0;
    return 1 - previousSide;
}

// The side starts afresh with each month's page 1, but the odd/even choice goes by `counted`,
// which runs on through all months. Pages left out still turn the side. With months of 3 and 2
// pages, odd pages only and evenFirst off, counts 1, 3 and 5 are sent: pages 1 and 3 of the first
// month, both on side 0, and page 2 of the second on side 1.
RunPlan PlanByMonthRun(const std::vector<int>& months, PagesChoice choice, bool evenFirst,
                       const std::function<int(int month)>& pagesOf)
{
    RunPlan plan;
    const bool allMonths = months.size() == 1 && months.front() == AllMonthsReport;
    int side = 0;
    int counted = 1;
    int monthsCounted = 0;
    int onlyMonthPages = 0;
    for (int month : months) {
        const int pages = std::clamp(pagesOf(month), 0, MaxReportPages);
        ++monthsCounted;
        onlyMonthPages = pages;
        for (int p = 1; p <= pages; ++p, ++counted) {
            side = NextPageSide(p, side, evenFirst);
            ++plan.composed;
            const bool wanted = choice == PagesChoice::All || (choice == PagesChoice::Odd && counted % 2 == 1)
                || (choice == PagesChoice::Even && counted % 2 == 0);
            if (!wanted)
                continue;
            // The all-months run turns the side once more for every page it sends.
            if (allMonths)
                side = 1 - side;
            plan.pages.push_back({month, p, side});
        }
    }
    // A single page has count 1, so an even-only run has nothing to send, and the flag lets the
    // caller say so. Two months of one page each are not flagged: the second month's page has
    // count 2 and is sent.
    if (monthsCounted == 1 && onlyMonthPages == 1 && choice == PagesChoice::Even) {
        plan.evenPagesMissing = true;
        plan.pages.clear();
    }
    return plan;
}

QString ReportName(int kind, const QString& listingTitle)
{
    const QString listed = listingTitle.simplified();
    return PrintsByMonth(kind) && !listed.isEmpty() ? listed : ReportTitle(kind);
}

QString PrintJobTitle(const QString& reportName, int kind, const RunPlan& plan, int fiscalYear, int startMonth)
{
    const QString head = QStringLiteral("zenicho5 ") + reportName.simplified() + u' ';
    const QString wholeYear = head + QStringLiteral("%1年度").arg(fiscalYear);
    if (!PrintsByMonth(kind) || plan.pages.empty())
        return wholeYear;
    auto monthText = [&](int month) {
        // Months before startMonth belong to the next calendar year: with fiscalYear 2026 and
        // startMonth 4, month 2 reads 2027年2月.
        return QStringLiteral("%1年%2月").arg(fiscalYear + (month < startMonth ? 1 : 0)).arg(month);
    };
    const int first = plan.pages.front().month, last = plan.pages.back().month;
    // AllMonthsReport (13) and the month 0 of other plans are no calendar months, so the title
    // names the fiscal year.
    if (first < 1 || first > 12 || last < 1 || last > 12)
        return wholeYear;
    return head + monthText(first) + (first == last ? QString() : QStringLiteral("～") + monthText(last));
}

RunPlan PlanAllPagesRun(int count, bool evenFirst, int month)
{
    RunPlan plan;
    int side = 0;
    for (int p = 1; p <= std::clamp(count, 0, MaxReportPages); ++p) {
        side = NextPageSide(p, side, evenFirst);
        plan.pages.push_back({month, p, side});
        ++plan.composed;
    }
    return plan;
}

// Nothing is read here; the source is kept by reference and must outlive this object.
ReportPages::ReportPages(int kind, QString stylePath, PrintSettings settings, ReportSource& source)
    : m_kind(kind), m_stylePath(std::move(stylePath)), m_settings(settings), m_source(source)
{
}

ReportPage ReportPages::page(int month, int pageNumber)
{
    // Every page starts from the style as the file holds it; the file is read once per report.
    if (!m_styleLoaded) {
        m_styleExists = QFileInfo(m_stylePath).isFile();
        m_style = m_styleExists ? LoadStyle(m_stylePath) : StyleLines();
        // Refused before any page is composed: a million rows a page would take the memory, one row
        // a page would never end.
        m_styleProblem = m_styleExists ? MaxlineProblem(m_style, m_stylePath) : QString();
        // Set last, so that an exception while loading leaves the flag off and the next call reads
        // the file again.
        m_styleLoaded = true;
    }
    if (!m_styleProblem.isEmpty()) {
        ReportPage refused;
        refused.pageNumber = pageNumber;
        refused.problem = m_styleProblem;
        return refused;
    }
    if (!m_styleExists) {
        ReportPage missing;
        missing.pageNumber = pageNumber;
        missing.missingStyle = true;
        return missing;
    }
    if (PrintsByMonth(m_kind)) {
        // Keeping the listing by month spares the source a second request when the pages counted
        // are composed again for printing.
        auto it = m_books.find(month);
        if (it == m_books.end())
            it = m_books.emplace(month, m_source.bookPages(month, m_settings)).first;
        return ComposeReportPage(m_kind, m_style, m_stylePath, pageNumber, &it->second, nullptr, nullptr, nullptr);
    }
    // Reports not printed by month have one set of data whatever `month` says, so a single flag
    // covers the four members.
    if (!m_haveOther) {
        if (IsMonthlyList(m_kind))
            m_monthly = m_source.monthlyPages(m_settings);
        else if (m_kind == BalanceReport)
            m_balance = m_source.balancePages();
        else if (IsTableReport(m_kind))
            m_table = m_source.tablePages(m_kind);
        else
            m_figures = m_source.figuresPages();
        m_haveOther = true;
    }
    return ComposeReportPage(m_kind, m_style, m_stylePath, pageNumber, nullptr, &m_monthly, &m_figures, &m_balance,
                             &m_table);
}

// Each page is composed in full just to learn whether it is the last. A page that fails ends the
// count and is included in it: a missing style gives 1, so the run still holds a page whose
// composing reports the trouble, instead of going on to MaxReportPages.
int ReportPages::count(int month)
{
    for (int p = 1; p <= MaxReportPages; ++p) {
        const ReportPage composed = page(month, p);
        if (composed.missingStyle || !composed.problem.isEmpty())
            return p;
        if (composed.composed.last)
            return p;
    }
    return MaxReportPages;
}

RunPlan ReportPages::plan(const std::vector<int>& months, int listedMonth)
{
    switch (m_kind) {
    case 2: case 3: case 7: case 8: case 9:
        return PlanByMonthRun(months, m_settings.pages, m_settings.evenFirst, [this](int month) { return count(month); });
    // These kinds are one page by definition, so nothing is composed to count them and `composed`
    // is set by hand.
    case 20: case 40: {
        RunPlan one;
        one.pages.push_back({listedMonth, 1, m_settings.evenFirst ? 1 : 0});
        one.composed = 1;
        return one;
    }
    default:
        return PlanAllPagesRun(count(listedMonth), m_settings.evenFirst, listedMonth);
    }
}
