/*
 * Keeps the state of the print screen: the report kind, its settings, the style in use, the page
 * shown with its side, and the header values. open() reads the settings but composes nothing;
 * chooseStyle() or useStyle() must then supply a style before the paging calls have something to
 * show. Changes of page, month or setting lead through loadAndCompose() to compose(), which gets
 * the page from a ReportPages object and updates the state. Printing takes its pages from the same
 * object through runPlan() and composeRunPage(), without moving the page shown.
 */
#include "print/logic/PrintSession.h"

#include "common/WorkPaths.h"
#include "ledger/LedgerData.h"

#include <QFileInfo>

namespace {

QString OffsetText(Currency mm) { return AmountToText(mm); }

} // namespace

PrintSession::PrintSession(QString workFolder, ReportSource* source) : m_work(std::move(workFolder)), m_source(source) {}

// A book kind that is neither petty nor bank counts as the cash book.
int PrintSession::BookReportKind(const QString& bookKind, bool categorySearch)
{
    if (bookKind == BookKind::Petty)
        return categorySearch ? PettyBookSearchReport : PettyBookReport;
    if (bookKind == BookKind::Bank)
        return categorySearch ? BankBookSearchReport : BankBookReport;
    return categorySearch ? CashBookSearchReport : CashBookReport;
}

void PrintSession::open(int kind, int reportMonth, const std::array<int, 12>& fiscalMonths)
{
    // The kind is set first because settingsFilePath() is built from it; an unknown kind opens as
    // the cash book.
    m_kind = IsKnownReport(kind) ? kind : CashBookReport;
    m_everOpened = true;
    m_reportMonth = reportMonth;
    m_month = reportMonth;
    m_fiscalMonths = fiscalMonths;
    // The opened month is added to the ticks already there. The all-months value 13 is no calendar
    // month and ticks nothing.
    if (reportMonth >= 1 && reportMonth <= 12)
        m_ticked[static_cast<size_t>(reportMonth)] = true;
    // The printer goes back to the default before the kind's files are read.
    m_values = StyleHeaderValues{};
    m_values.zoom = m_settings.zoom;
    ReadPrintSettings(settingsFilePath(), m_settings);
    // The file may hold a zoom outside the range, so it is clamped before it is copied to the
    // header values.
    m_settings.zoom = std::clamp(m_settings.zoom, 5, 200);
    m_values.zoom = m_settings.zoom;
    // Has to follow ReadPrintSettings: the printer file's name depends on the paper choice just
    // read.
    m_values.printerIndex = ReadPrinterIndex(printerFilePath());
    // With no style path, nextPage(), firstPage() and recompose() answer NoReport until a style
    // has been composed.
    m_stylePath.clear();
    m_pageNumber = m_shownPage = 1;
    m_pageSide = 0;
    m_lines = NewBlankStyle();
    m_header = StyleHeader{};
    m_problem.clear();
    m_problemHeading.clear();
    m_drawable = false;
    m_running = false;
    forgetData();
}

void PrintSession::close()
{
    m_kind = 0;
    m_drawable = false;
    m_stylePath.clear();
    m_lines = NewBlankStyle();
}

QString PrintSession::settingsFilePath() const
{
    return WorkPaths::PrintConfig(m_work, SettingsFileName(m_kind));
}

QString PrintSession::printerFilePath() const
{
    return WorkPaths::PrintConfig(m_work, PrinterFileName(m_kind, m_settings.paper));
}

PrintSession::Outcome PrintSession::chooseStyle()
{
    if (!isOpen())
        return Outcome::NoReport;
    // The paper choice may have moved: its printer file names the printer.
    m_values.printerIndex = ReadPrinterIndex(printerFilePath());
    // The side needs no reset here, as NextPageSide takes the side of page 1 from evenFirst alone.
    m_pageNumber = 1;
    forgetData();
    return loadAndCompose(FindStyleFile(WorkPaths::StyleFolder(m_work), StyleFileName(m_kind, m_settings)));
}

PrintSession::Outcome PrintSession::loadAndCompose(const QString& path)
{
    if (!isOpen())
        return Outcome::NoReport;
    // Checked before compose() changes anything, so a missing file leaves the style path and the
    // drawn lines as they were.
    if (!QFileInfo(path).isFile())
        return Outcome::MissingStyle;
    return compose(path);
}

PrintSession::Outcome PrintSession::useStyle(const QString& path)
{
    // Stands for the previous side: page 1 ignores it, and page 2 comes out on side 1.
    m_pageSide = 0;
    return loadAndCompose(path);
}

PrintSession::Outcome PrintSession::compose(const QString& path)
{
    m_pageSide = NextPageSide(m_pageNumber, m_pageSide, m_settings.evenFirst);
    // m_pageNumber is 0 once the last page has been shown, but pages are numbered from 1.
    const int page = std::max(1, m_pageNumber);
    // Must be set before composePage(), since pages() compares this path with the one its
    // ReportPages was built for.
    m_stylePath = path;
    ReportPage composed = composePage(m_month, page);
    m_lines = std::move(composed.lines);
    m_shownPage = page;
    // After the last page "→" starts again at page 1.
    m_pageNumber = composed.composed.last ? 0 : page;
    m_problem = composed.problem;
    m_problemHeading = composed.problemHeading;
    if (composed.missingStyle) {
        m_drawable = false;
        return Outcome::MissingStyle;
    }
    // On a problem the header and its values stay those of the last good page, and m_drawable off
    // keeps runPlan() and applyOffsets() from using them.
    if (!m_problem.isEmpty()) {
        m_drawable = false;
        return Outcome::Problem;
    }
    m_header = composed.header;
    readHeaderValues();
    m_drawable = true;
    return Outcome::Shown;
}

// Only what the style header holds is copied; the zoom and the printer index come from the
// settings and the printer file.
void PrintSession::readHeaderValues()
{
    m_values.oddX = OffsetText(m_header.oddX);
    m_values.oddY = OffsetText(m_header.oddY);
    m_values.evenX = OffsetText(m_header.evenX);
    m_values.evenY = OffsetText(m_header.evenY);
    m_values.paperSize = m_header.paperSize;
    m_values.orientation = m_header.orientation;
    m_values.paperSource = m_header.paperSource;
}

StyleQuestion PrintSession::styleQuestion() const
{
    StyleQuestion q;
    q.folder = WorkPaths::StyleFolder(m_work);
    if (IsMonthlyList(m_kind)) {
        q.title = QStringLiteral("一覧表スタイルを指定して下さい");
        q.defaultSuffix = QStringLiteral("slf");
        q.filter = QStringLiteral("一覧表スタイル (*.slf);;すべてのファイル (*)");
    } else {
        // Every other report draws on a ".sle" style; asking for that beats a dialog left as it was.
        q.title = QStringLiteral("出納帳スタイルを指定して下さい");
        q.defaultSuffix = QStringLiteral("sle");
        q.filter = QStringLiteral("出納帳スタイル (*.sle);;すべてのファイル (*)");
    }
    return q;
}

PrintSession::Outcome PrintSession::nextPage()
{
    if (!isOpen() || m_stylePath.isEmpty())
        return Outcome::NoReport;
    ++m_pageNumber;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::firstPage()
{
    if (!isOpen() || m_stylePath.isEmpty())
        return Outcome::NoReport;
    m_pageNumber = 1;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::selectPrintMonth(int month)
{
    if (!isOpen())
        return Outcome::NoReport;
    // Kept even when no style is chosen yet, so that a later chooseStyle() composes this month.
    m_month = month;
    m_pageNumber = 1;
    m_pageSide = 0;
    forgetData();
    if (m_stylePath.isEmpty())
        return Outcome::NoReport;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::recompose()
{
    if (!isOpen() || m_stylePath.isEmpty())
        return Outcome::NoReport;
    forgetData();
    // m_pageNumber may be 0 after the last page, so the number comes from m_shownPage. For page 2
    // on side 1, the side is turned to 0 here and compose() turns it back to 1.
    m_pageNumber = m_shownPage;
    // Composing turns the side of every page after the first; the page keeps the side it had.
    if (m_pageNumber != 1)
        m_pageSide = 1 - m_pageSide;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::rechoose()
{
    if (!isOpen())
        return Outcome::NoReport;
    // The style's file name is made from the settings, so a changed setting may lead to another
    // style file, and the report starts again at page 1.
    return chooseStyle();
}

PrintSession::Outcome PrintSession::setPaper(int paper)
{
    // The highest choice depends on the kind; a closed session (kind 0) uses the cash book's list.
    // The list must have at least one entry for the clamp to be valid. The choice is kept even
    // when rechoose() answers NoReport.
    m_settings.paper = std::clamp(paper, 0, int(PaperChoices(m_kind ? m_kind : CashBookReport).size()) - 1);
    return rechoose();
}

PrintSession::Outcome PrintSession::setFont(int font)
{
    m_settings.font = font == 1 ? 1 : 0;
    return rechoose();
}

PrintSession::Outcome PrintSession::setColumn(int column)
{
    m_settings.column = column == 1 ? 1 : 0;
    return rechoose();
}

PrintSession::Outcome PrintSession::setColour(int colour)
{
    m_settings.colour = std::clamp(colour, 0, 3);
    return rechoose();
}

PrintSession::Outcome PrintSession::setPagesChoice(PagesChoice pages)
{
    m_settings.pages = pages;
    if (!isOpen() || m_stylePath.isEmpty())
        return Outcome::NoReport;
    // The style stays the same, so it is only composed again from page 1; pages() notices the
    // changed settings and builds a new ReportPages.
    m_pageNumber = 1;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::setKokuyoOpt(int opt)
{
    m_settings.kokuyoOpt = opt == 0 ? 0 : 1;
    forgetData();
    if (!isOpen() || m_stylePath.isEmpty())
        return Outcome::NoReport;
    m_pageNumber = 1;
    return loadAndCompose(m_stylePath);
}

void PrintSession::setZoom(int zoom)
{
    // Zoom does not alter the composed lines, so nothing is composed again; the copy in m_values
    // is kept in step.
    m_settings.zoom = std::clamp(zoom, 5, 200);
    m_values.zoom = m_settings.zoom;
}

void PrintSession::setMonthTicked(int month, bool on)
{
    if (month >= 1 && month <= 12)
        m_ticked[static_cast<size_t>(month)] = on;
}

std::vector<int> PrintSession::tickedMonths() const
{
    std::vector<int> months;
    // The order is that of the fiscal year, not of the calendar: for a year from April, ticks on 1
    // and 5 give 5, 1. The run prints in this order and the job title takes its first and last
    // month from it.
    for (int m : m_fiscalMonths)
        if (monthTicked(m))
            months.push_back(m);
    return months;
}

StyleHeaderValues PrintSession::WithOffsets(const StyleHeaderValues& offsets) const
{
    // Paper size, orientation and paper source stay as the template has them: the page changes offsets only.
    StyleHeaderValues values = m_values;
    values.oddX = offsets.oddX;
    values.oddY = offsets.oddY;
    values.evenX = offsets.evenX;
    values.evenY = offsets.evenY;
    values.zoom = m_settings.zoom;
    return values;
}

void PrintSession::applyOffsets(const StyleHeaderValues& offsets)
{
    if (!m_drawable)
        return;
    const StyleHeaderValues values = WithOffsets(offsets);
    // The new header is tried on a copy, so a failure leaves lines, header and values agreeing
    // with each other. The change stays in memory; saveOffsets() is what writes the file.
    StyleLines lines = m_lines;
    WriteStyleHeader(lines, values);
    // A box text the header cannot read keeps the header as it was.
    try {
        m_header = ReadStyleHeader(lines);
    } catch (...) {
        return;
    }
    m_lines = std::move(lines);
    m_values = values;
}

PrintSession::Outcome PrintSession::saveOffsets(const StyleHeaderValues& offsets)
{
    if (!isOpen() || m_stylePath.isEmpty() || !QFileInfo(m_stylePath).isFile())
        return Outcome::NoReport;
    const StyleHeaderValues values = WithOffsets(offsets);
    // The body as the file has it (placeholders intact); only line 0 is new. An old "Ver1.0" body is
    // converted first: a "Ver1.1" header over it would make the file unreadable.
    StyleLines lines = LoadStyle(m_stylePath);
    ConvertStyleVersion(lines);
    WriteStyleHeader(lines, values);
    // The exception goes to the caller, unlike in applyOffsets(), and leaves both the file and
    // m_values untouched.
    ReadStyleHeader(lines); // a header that could not be read back is not saved
    SaveStyle(lines, m_stylePath);
    forgetData();
    m_values = values;
    m_pageNumber = 1;
    m_pageSide = 0;
    return loadAndCompose(m_stylePath);
}

PrintSession::Outcome PrintSession::printerChosen(int printerIndex, int paperSize, int orientation, int paperSource)
{
    if (!isOpen())
        return Outcome::NoReport;
    m_values.printerIndex = printerIndex;
    // The printer is remembered even when there is no style to write to. It goes into the file of
    // the current paper choice, so each choice can have its own printer.
    WritePrinterIndex(printerFilePath(), printerIndex);
    m_values.paperSize = paperSize;
    m_values.orientation = orientation == 0 ? 0 : 1;
    m_values.paperSource = paperSource;
    if (m_stylePath.isEmpty() || !QFileInfo(m_stylePath).isFile())
        return Outcome::NoReport;
    StyleLines lines = LoadStyle(m_stylePath);
    ConvertStyleVersion(lines);
    // All of m_values is written, so offsets set by applyOffsets() go into the file along with the
    // paper values.
    WriteStyleHeader(lines, m_values);
    SaveStyle(lines, m_stylePath);
    forgetData();
    m_pageNumber = 1;
    m_pageSide = 0;
    return loadAndCompose(m_stylePath);
}

void PrintSession::writeSettingsFile() const
{
    // The file name comes from the kind, which close() sets to 0.
    if (isOpen())
        WritePrintSettings(settingsFilePath(), m_settings);
}

ReportPages& PrintSession::pages()
{
    // The object is kept while path, kind and settings match, so that counting and printing share
    // the data taken once. A change in one of them replaces it, which ends the life of references
    // returned earlier. m_source must not be null by then.
    if (!m_pages || m_pages->stylePath() != m_stylePath || m_pages->kind() != m_kind || m_pages->settings() != m_settings)
        m_pages = std::make_unique<ReportPages>(m_kind, m_stylePath, m_settings, *m_source);
    return *m_pages;
}

ReportPage PrintSession::composePage(int month, int pageNumber)
{
    return pages().page(month, pageNumber);
}

RunPlan PrintSession::runPlan()
{
    RunPlan plan;
    if (!isOpen() || !m_drawable)
        return plan;
    // The run shows the ledger as it is when "印刷実行" is pressed.
    forgetData();
    switch (m_kind) {
    case SummaryReport:
    case GraphReport:
        // Just the page on screen is sent, on the side it has there; no counting is needed.
        plan.pages.push_back({0, m_shownPage, m_pageSide});
        plan.composed = 1;
        return plan;
    case CashBookReport: case CashBookSearchReport: case PettyBookReport: case PettyBookSearchReport: case BankBookReport: {
        // The all-months report ignores the ticks. Otherwise, with no month ticked, the list and
        // so the plan are empty.
        const std::vector<int> months = m_reportMonth == AllMonthsReport ? std::vector<int>{AllMonthsReport} : tickedMonths();
        return pages().plan(months, m_month);
    }
    default:
        // The monthly lists, the bank book with a category search and the balance list: every page of
        // the month shown, whatever the months and the pages choice say.
        return pages().plan({}, m_month);
    }
}

ReportPage PrintSession::composeRunPage(const RunPage& page)
{
    // Plans of the summary and graph reports carry month 0, so the month shown is used for kinds
    // not printed by month. The session's page number and lines are not touched.
    return composePage(PrintsByMonth(m_kind) ? page.month : m_month, page.page);
}

PrintControls PrintSession::controls() const
{
    PrintControls c;
    // A closed session shows the controls of the cash book.
    const int kind = m_kind ? m_kind : CashBookReport;
    c.paperChoices = PaperChoices(kind);
    c.monthCaptions = m_fiscalMonths;
    c.oddOffsetsCaption = QStringLiteral("全体位置調整");
    if (PrintsByMonth(kind)) {
        // Paper choices 1 and 2 swap the column, font and colour controls for the ledger-paper
        // option and a second pair of offsets for even pages.
        const bool ledgerPaper = m_settings.paper == 1 || m_settings.paper == 2;
        c.kokuyoOpt = ledgerPaper;
        c.column = c.font = c.colour = !ledgerPaper;
        c.evenOffsets = ledgerPaper;
        if (ledgerPaper)
            c.oddOffsetsCaption = QStringLiteral("奇数ページ");
        // Month ticks have no effect on the all-months report, see runPlan(), so they are not
        // offered.
        c.months = m_reportMonth != AllMonthsReport;
        return c;
    }
    c.title = ReportTitle(kind);
    c.kokuyoOpt = c.column = false;
    // runPlan() sends every page of these lists whatever the ticks and the pages choice say.
    if (IsMonthlyList(kind))
        c.months = c.pagesChoice = false;
    if (kind == SummaryReport) {
        c.font = c.pagesChoice = c.pageButtons = c.colour = c.months = false;
    } else if (kind == BalanceReport || kind == GraphReport || IsTableReport(kind)) {
        c.pagesChoice = c.colour = c.months = c.font = false;
        // The graph is a single page, while the balance and table reports can run over several and
        // keep their page buttons.
        c.pageButtons = kind != GraphReport;
    }
    return c;
}
