// The print commands of the main window: opening a report on the print pages, the preview's page,
// month and zoom controls, the settings, the printer setup and the print run.
#include "app/MainWindow.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "print/logic/LedgerReportSource.h"
#include "print/logic/PrintSession.h"
#include "print/render/PaperSizes.h"
#include "print/render/PrintJob.h"
#include "print/render/PrinterMetrics.h"
#include "print/widgets/PreviewPane.h"
#include "print/widgets/PrintPages.h"
#include "print/widgets/PrinterSetup.h"
#include "summary/logic/MonthlySummary.h"
#include "summary/widgets/MonthlyPage.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/SearchDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QCoreApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>

namespace {

// Index of the settings page in m_leftPages; ShowLedgerPages goes back to index 0.
constexpr int PrintLeftPage = 1;

// Runs longer than this show a progress dialog with "キャンセル".
constexpr size_t LongRunPages = 2000;

const QString EvenPagesMissing = QStringLiteral(
    "偶数ページには印刷ページはありません。\n印　刷(現金出納帳)設定で全てのページにチェックを入れてください。");

// Gives a fresh printer each time. OpenReport replaces m_printer with one, so a choice made in the
// setup dialog lasts into the next report only as far as the session keeps it and
// ApplyPrinterSetup puts it back.
std::shared_ptr<QPrinter> DefaultPrinter()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Without a printer the pages go to a PDF file the user names.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

// The Windows paper-size code of the printer's paper; codes above 41 are not taken.
int PaperCodeOf(const QPageSize& size)
{
    // Tries the codes in ascending order and compares the size ids, so the first match wins. A4,
    // for one, is 9 in the Windows numbering. Codes without a valid page size are skipped, and 0
    // tells that nothing matched.
    for (int code = 1; code <= 41; ++code) {
        const QPageSize candidate = PaperSizeOfCode(code);
        if (candidate.isValid() && candidate.id() == size.id())
            return code;
    }
    return 0;
}

} // namespace

// Looks at the main area only. The handlers below use it to ignore signals that arrive while
// another page is in front.
bool MainWindow::printPagesShown() const
{
    return m_mainPages->currentWidget() == m_printPreview;
}

void MainWindow::ConnectPrint()
{
    // The session starts without a source; OpenReport sets one before it opens a report.
    m_print = std::make_shared<PrintSession>(m_env.workFolder, nullptr);
    m_printer = DefaultPrinter();

    connect(m_printPreview, &PrintPreviewPage::backRequested, this, [this] { leavePrintPreview(); });
    connect(m_printPreview, &PrintPreviewPage::nextPage, this, [this] {
        // Outcomes travel as int because the header only forward-declares PrintSession, and an
        // enum nested in an incomplete class cannot be named there. ShowPrintOutcome casts them
        // back.
        RunCommand([this] { ShowPrintOutcome(static_cast<int>(m_print->nextPage())); });
    });
    connect(m_printPreview, &PrintPreviewPage::firstPage, this, [this] {
        RunCommand([this] { ShowPrintOutcome(static_cast<int>(m_print->firstPage())); });
    });
    connect(m_printPreview, &PrintPreviewPage::tabChosen, this, [this](int index) {
        // Tabs count from 0 and monthOrder from 1, so tab 3 prints monthOrder[4]. A report that is
        // not by month has a single "印刷" tab, which must not be taken for a month.
        if (!printPagesShown() || !m_print->isOpen() || !PrintsByMonth(m_print->kind()) || index < 0 || index >= 12)
            return;
        RunCommand([this, index] { SelectPrintMonth(ld.monthOrder[static_cast<size_t>(index + 1)]); });
    });
    // Only moves the slider of the settings page; the session and the pane get their zoom in the
    // zoomChanged handler below.
    connect(m_printPreview, &PrintPreviewPage::zoomChosen, this,
            [this](int percent) { m_printSettings->trackBar()->setValue(percent); });
    connect(m_printPreview->pane(), &PreviewPane::drawProblem, this, [](const QString& message) { ErrorMessage(message); });

    // The settings handlers wait for the first report.
    auto setting = [this](auto change) {
        // Wraps a session setter as a slot: the returned lambda keeps its own copy of `change`, so
        // it stays valid after ConnectPrint has ended, and each setter's outcome is shown in the
        // same way.
        return [this, change](int value) {
            if (!m_print->everOpened() || !m_print->isOpen())
                return;
            RunCommand([this, change, value] { ShowPrintOutcome(static_cast<int>(change(*m_print, value))); });
        };
    };
    connect(m_printSettings, &PrintSettingsPage::paperChanged, this,
            setting([](PrintSession& s, int v) { return s.setPaper(v); }));
    connect(m_printSettings, &PrintSettingsPage::fontChanged, this,
            setting([](PrintSession& s, int v) { return s.setFont(v); }));
    connect(m_printSettings, &PrintSettingsPage::columnChanged, this,
            setting([](PrintSession& s, int v) { return s.setColumn(v); }));
    connect(m_printSettings, &PrintSettingsPage::colourChanged, this,
            setting([](PrintSession& s, int v) { return s.setColour(v); }));
    connect(m_printSettings, &PrintSettingsPage::pagesChanged, this,
            setting([](PrintSession& s, int v) { return s.setPagesChoice(static_cast<PagesChoice>(v)); }));
    connect(m_printSettings, &PrintSettingsPage::kokuyoChanged, this,
            setting([](PrintSession& s, int v) { return s.setKokuyoOpt(v); }));
    connect(m_printSettings, &PrintSettingsPage::zoomChanged, this, [this](int percent) {
        m_print->setZoom(percent);
        // Takes the zoom back from the session instead of using `percent`, so the pane shows the
        // value the session holds.
        m_printPreview->pane()->setZoom(m_print->settings().zoom);
    });
    // Ticked months and the even-first choice are only stored; the page on screen is not drawn
    // again.
    connect(m_printSettings, &PrintSettingsPage::monthToggled, this,
            [this](int month, bool on) { m_print->setMonthTicked(month, on); });
    connect(m_printSettings, &PrintSettingsPage::evenFirstToggled, this, [this](bool on) { m_print->setEvenFirst(on); });
    connect(m_printSettings, &PrintSettingsPage::offsetsEdited, this, [this] {
        // Edited offsets are applied and drawn at once, without passing through ShowPrintOutcome.
        // Saving them waits for confirmOffsets below.
        if (!m_print->drawable())
            return;
        m_print->applyOffsets(m_printSettings->offsets());
        ShowPrintPage();
    });
    connect(m_printSettings, &PrintSettingsPage::confirmOffsets, this, [this] {
        RunCommand([this] { ShowPrintOutcome(static_cast<int>(m_print->saveOffsets(m_printSettings->offsets()))); });
    });
    connect(m_printSettings, &PrintSettingsPage::printerSetup, this, [this] { RunCommand([this] { SavePrintSettings(); }); });
    connect(m_printSettings, &PrintSettingsPage::runPrint, this, [this] { RunCommand([this] { RunPrint(); }); });

    // A change of the ledger while the print pages are open shows the page as the ledger is now.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        // m_printComposing is set while the print code relists by itself. Without that test a
        // month change would compose the page twice, the first time for the month being left;
        // during a run it would disturb the pages being sent.
        if (m_printComposing || !printPagesShown() || !m_print->drawable() || m_print->running())
            return;
        m_printComposing = true;
        RunCommand([this] { ShowPrintOutcome(static_cast<int>(m_print->recompose())); });
        m_printComposing = false;
        // The relist that reset the model had enabled the menu; on the print pages it stays off.
        m_editMenu->setEnabled(false);
    });
}

// Refused during a run, because the run still uses the session and the pane. Otherwise the pages,
// the left pane's visibility and the edit menu go back to what OpenReport noted.
void MainWindow::leavePrintPreview()
{
    if (!printPagesShown() || m_print->running())
        return;
    m_mainPages->setCurrentIndex(m_beforePreview.main);
    m_leftPages->setCurrentIndex(m_beforePreview.left);
    m_leftPages->setVisible(m_beforePreview.leftVisible);
    m_editMenu->setEnabled(m_beforePreview.editMenu);
}

void MainWindow::printBook()
{
    // The report kind depends on the kind of book shown and on whether a category search is
    // active.
    OpenReport(PrintSession::BookReportKind(vs.bookKind, !vs.categoryKey.isEmpty()));
}

void MainWindow::printMonthlyList()
{
    // Summary level 0 is the list itself; any other level prints the detail.
    OpenReport(m_monthly->summaryLevel() == 0 ? MonthlyListReport : MonthlyDetailReport);
}

void MainWindow::printIncomeSummary() { OpenReport(SummaryReport); }
void MainWindow::printBookBalances() { OpenReport(BalanceReport); }
void MainWindow::printGraph() { OpenReport(GraphReport); }

// Prepares everything a report reads before the session opens it: the export file, the source and
// the month order. Then it brings the print pages to the front and chooses the style last, since
// that step can stop at a question to the user.
void MainWindow::OpenReport(int kind)
{
    const bool book = PrintsByMonth(kind);
    // The table exports beside the styles, for styles and tools that read them.
    const SummaryOptions summaryOptions = m_monthly->options();
    // A report by month exports the listing as last built, a monthly list exports a summary built
    // now, and the other kinds write no file.
    if (book)
        WriteExport(BookExport(m_listing), WorkPaths::ListExport(m_env.workFolder));
    else if (IsMonthlyList(kind))
        WriteExport(MonthlyExport(BuildMonthlySummary(ld, summaryOptions)), WorkPaths::ListExport(m_env.workFolder));

    // Entry 0, and -1 for no choice, stand for all books; only a later entry names a single one.
    const int selected = m_monthly->bookChoice()->currentIndex();
    const QString summaryBook = selected > 0 ? m_monthly->bookChoice()->currentText() : BookKind::All;
    m_printSource = std::make_shared<LedgerReportSource>(
        ld, vs, PrintEnvironment{m_env.today(), settings.companyName, settings.negativeRed}, summaryOptions, summaryBook);
    if (kind == SearchReport && m_searchDialog)
        m_printSource->setSearch(m_searchDialog->criteria());
    if (kind == HistoryReport && m_historyToPrint)
        m_printSource->setHistory(*m_historyToPrint);
    if (kind == TaxReport && m_taxStatementToPrint)
        m_printSource->setTaxStatement(*m_taxStatementToPrint);
    // The session gets a bare pointer, and m_printSource keeps the object alive. The assignment
    // above has let go of the previous source, so the session must not be used between that line
    // and this one.
    m_print->setSource(m_printSource.get());
    // Shifts the order to start at 0: months[0] is monthOrder[1], the month of the first tab.
    std::array<int, 12> months{};
    for (int k = 1; k <= 12; ++k)
        months[static_cast<size_t>(k - 1)] = ld.monthOrder[static_cast<size_t>(k)];
    // Three cases: the number of the listed month, AllMonthsReport when all months are listed, and
    // 0 for a report that is not by month.
    const int reportMonth = book ? (ld.currentMonth == AllMonths ? AllMonthsReport : ld.currentMonth) : 0;
    m_print->open(kind, reportMonth, months);

    // Noted only when coming from another page. Opening a second report from the preview would
    // otherwise store the print pages themselves, and going back would lead nowhere.
    if (!printPagesShown())
        m_beforePreview = {m_mainPages->currentIndex(), m_leftPages->currentIndex(), m_leftPages->isVisible(),
                           m_editMenu->isEnabled()};
    m_leftPages->setVisible(true);
    m_leftPages->setCurrentIndex(PrintLeftPage);
    m_mainPages->setCurrentWidget(m_printPreview);
    m_editMenu->setEnabled(false);

    if (book) {
        QStringList captions;
        // Stays -1 for the all-months report, which matches none of the twelve tabs.
        int current = -1;
        for (int k = 0; k < 12; ++k) {
            captions << QStringLiteral("%1月").arg(months[static_cast<size_t>(k)]);
            if (months[static_cast<size_t>(k)] == reportMonth)
                current = k;
        }
        m_printPreview->setTabs(captions, current);
    } else {
        m_printPreview->setTabs({QStringLiteral("印刷")}, 0);
    }
    const PrintControls controls = m_print->controls();
    m_printPreview->setTitle(book ? m_listing.title : controls.title);
    m_printPreview->setPageButtonsVisible(controls.pageButtons);
    m_printPreview->setPrinting(false);

    // The default printer, the blank page, then the kind's style.
    m_printer = DefaultPrinter();
    // Removes the previous report's page first, so that it does not remain under the new title
    // when the style question is cancelled.
    m_printPreview->pane()->clearPage();
    m_printPreview->pane()->setZoom(m_print->settings().zoom);
    // The printer is new, so it needs its name, layout and metrics before the first page is drawn.
    // ShowPrintOutcome repeats this once the style is known.
    ApplyPrinterSetup();
    m_printSettings->showSession(*m_print);
    ShowPrintOutcome(static_cast<int>(m_print->chooseStyle()));
}

// The print steps end here: a missing style is asked for, a problem is reported and a shown page
// is drawn. The settings page is refreshed from the session first, so its controls show what the
// session holds also after a change that failed.
void MainWindow::ShowPrintOutcome(int outcomeValue)
{
    auto outcome = static_cast<PrintSession::Outcome>(outcomeValue);
    if (outcome == PrintSession::Outcome::MissingStyle) {
        const StyleQuestion q = m_print->styleQuestion();
        FileChoice choice;
        choice.title = q.title;
        choice.filter = q.filter;
        choice.defaultSuffix = q.defaultSuffix;
        choice.directory = q.folder;
        const QString path = ChooseOpenFile(choice);
        // Cancelled: the preview stays as it was.
        if (path.isEmpty()) {
            // Puts the controls back to the session's values, as the change that led to the
            // question has not taken place.
            m_printSettings->showSession(*m_print);
            return;
        }
        // The chosen file can lead to any outcome, so the result runs on through the cases below.
        // A second missing style ends with a message instead of asking again.
        outcome = m_print->useStyle(path);
        if (outcome == PrintSession::Outcome::MissingStyle) {
            InfoMessage(QStringLiteral("確認"), QStringLiteral("スタイルファイル「%1」がありません。").arg(path));
            return;
        }
    }
    m_printSettings->showSession(*m_print);
    if (outcome == PrintSession::Outcome::Problem) {
        // A problem with a heading appears as information under that heading, one without as an
        // error.
        if (m_print->problemHeading().isEmpty())
            ErrorMessage(m_print->problem());
        else
            InfoMessage(m_print->problemHeading(), m_print->problem());
        return;
    }
    // Other outcomes leave the page as it is.
    if (outcome != PrintSession::Outcome::Shown)
        return;
    // The printer is left alone during a run, so that its name and layout do not change under the
    // job.
    if (!m_print->running())
        ApplyPrinterSetup();
    ShowPrintPage();
}

// Draws the session's current page without composing it again. Callers must make sure that there
// is one, as the offsets handler does with drawable().
void MainWindow::ShowPrintPage()
{
    PageSetup setup;
    setup.header = m_print->header();
    setup.reportKind = m_print->kind();
    setup.paperChoice = m_print->settings().paper;
    setup.pageSide = m_print->pageSide();
    m_printPreview->pane()->showPage(m_print->styleLines(), setup, m_print->stylePath());
    m_printPreview->setPageShown(m_print->shownPage());
}

// The printer's name is set before the layout and the metrics, because both are worked out for the
// printer then selected.
void MainWindow::ApplyPrinterSetup()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const int index = m_print->printerIndex();
    // An index beyond the list (a printer since removed) keeps the printer selected.
    if (index >= 0 && index < printers.size())
        m_printer->setPrinterName(printers[index].printerName());
    m_printer->setPageLayout(StylePageLayout(m_print->header(), m_printer->pageLayout()));
    QWidget* screen = m_printPreview->pane();
    m_printPreview->pane()->setMetrics(MeasurePrinter(*m_printer, screen->logicalDpiX(), screen->logicalDpiY()));
}

void MainWindow::SelectPrintMonth(int month)
{
    // Keeps the modelReset handler quiet while the listing moves to the new month; the session is
    // told of the month only at the end.
    m_printComposing = true;
    // The listing shows the month printed, with the calendar on its first day.
    ShowStep(view.selectMonth(month));
    // Follows the relist, so that the export holds the rows of the month to be printed.
    WriteExport(BookExport(m_listing), WorkPaths::ListExport(m_env.workFolder));
    m_editMenu->setEnabled(false);
    m_printComposing = false;
    ShowPrintOutcome(static_cast<int>(m_print->selectPrintMonth(month)));
}

void MainWindow::SavePrintSettings()
{
    if (!m_print->isOpen())
        return;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const int index = m_print->printerIndex();
    // The dialog opens on the session's printer; an index outside the list leaves the current one.
    if (index >= 0 && index < printers.size())
        m_printer->setPrinterName(printers[index].printerName());
    if (RunPrinterSetup(*m_printer, this)) {
        // The session stores a position in the list of printer names, which is -1 when the chosen
        // printer is not in it.
        const int chosen = static_cast<int>(QPrinterInfo::availablePrinterNames().indexOf(m_printer->printerName()));
        const QPageLayout layout = m_printer->pageLayout();
        // Paper goes over as a code, 0 when it has none, and orientation as 1 for landscape and 0
        // otherwise. The paper source is handed back unchanged.
        const PrintSession::Outcome outcome =
            m_print->printerChosen(chosen, PaperCodeOf(layout.pageSize()),
                                   layout.orientation() == QPageLayout::Landscape ? 1 : 0, m_print->headerValues().paperSource);
        ShowPrintOutcome(static_cast<int>(outcome));
    }
    // Written after a cancelled dialog as well.
    m_print->writeSettingsFile();
}

// Sends the planned pages to the printer's queue or into a PDF file. The early returns below need
// no clean-up of their own, since the guard object restores the window.
void MainWindow::RunPrint()
{
    if (!m_print->isOpen() || !m_print->drawable())
        return;
    // Read before the run starts, because composing the pages moves the session on from the month
    // it shows.
    const int kind = m_print->kind();
    const int reportMonth = m_print->reportMonth();
    const int shownMonth = m_print->month();
    m_printPreview->setPrinting(true);
    m_print->setRunning(true);
    m_printComposing = true;
    // Whatever happens below, the preview and the listed month come back.
    struct Restore {
        MainWindow* w;
        int reportMonth, shownMonth;
        // Runs at each return below and when an exception leaves the function. RestoreAfterRun
        // does its session and listing work inside RunCommand, so an AppError or std::exception
        // there does not escape from this destructor.
        ~Restore() { w->RestoreAfterRun(reportMonth, shownMonth); }
    } restore{this, reportMonth, shownMonth};

    // The all-months report pages the all-months listing, whatever month the preview went to.
    if (reportMonth == AllMonthsReport && ld.currentMonth != AllMonths)
        view.selectMonth(AllMonths);
    // Made after the switch to all months above, so that the plan counts the pages of the right
    // listing.
    const RunPlan plan = m_print->runPlan();
    if (plan.evenPagesMissing) {
        // Ends the printing state before the message, so that the preview behind the box no longer
        // shows it.
        m_printPreview->setPrinting(false);
        InfoMessage(QStringLiteral("確認"), EvenPagesMissing);
        return;
    }
    if (plan.pages.empty())
        return;

    const QString reportName = ReportName(kind, m_listing.title);
    const QString title = PrintJobTitle(reportName, kind, plan, ld.fiscalYear, ld.startMonth);

    // Without a print queue the pages go into a PDF file the user names.
    const bool toQueue = m_printer->outputFormat() == QPrinter::NativeFormat && !m_printer->printerName().isEmpty();
    QString pdfPath;
    if (!toQueue) {
        // The file dialog starts beside the open year's file, or in the home folder while the year
        // has none.
        const QString folder = ld.currentFile.isEmpty() ? QDir::homePath() : QFileInfo(ld.currentFile).absolutePath();
        QString name = reportName;
        // Only a single month gets a suffix, such as "_4月" for month 4; an all-months report keeps
        // the bare name.
        if (PrintsByMonth(kind) && reportMonth >= 1 && reportMonth <= 12)
            name += QStringLiteral("_%1月").arg(reportMonth);
        // A run of characters that Windows forbids in file names, or of blanks, becomes one
        // underscore: "A / B" gives "A_B".
        name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\s]+")), QStringLiteral("_"));
        FileChoice choice;
        choice.filter = QStringLiteral("PDFファイル (*.pdf)");
        choice.defaultSuffix = QStringLiteral("pdf");
        choice.directory = QDir(folder).filePath(name + QStringLiteral(".pdf"));
        pdfPath = ChooseSaveFile(choice);
        if (pdfPath.isEmpty())
            return;
    }

    PageSetup setup;
    setup.reportKind = kind;
    setup.paperChoice = m_print->settings().paper;
    QWidget* screen = m_printPreview->pane();
    const RenderTarget target = RenderTarget::printer(m_printer->resolution(), screen->logicalDpiX(), m_print->settings().zoom);
    // A long run shows how far it has come and can be stopped; the window stays usable meanwhile.
    std::unique_ptr<QProgressDialog> progress;
    PrintProgress keepGoing;
    // Exactly 2000 pages still go without a dialog, 2001 bring one. In a shorter run keepGoing
    // stays as constructed.
    if (plan.pages.size() > LongRunPages) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("印刷しています…"), QStringLiteral("キャンセル"), 0,
                                                     static_cast<int>(plan.pages.size()), this);
        progress->setWindowTitle(ApplicationTitle());
        progress->setWindowModality(Qt::WindowModal);
        // Shows the dialog at once; by default Qt waits some seconds first.
        progress->setMinimumDuration(0);
        // Holds `progress` by reference, so the dialog must live until the run has returned; it is
        // reset only after that.
        keepGoing = [&progress](int sent, int) {
            progress->setValue(sent);
            // The run occupies the GUI thread. Without this call the dialog would not repaint and
            // a click on the cancel button would not be noticed.
            QCoreApplication::processEvents();
            return !progress->wasCanceled();
        };
    }
    RunToSend run;
    run.target = target;
    run.plan = plan;
    run.setup = setup;
    run.styleFile = m_print->stylePath();
    // Pages are composed as the run asks for them, so a long report need not be held in memory as
    // a whole.
    run.compose = [this](const RunPage& page) { return m_print->composeRunPage(page); };
    run.pictures = &m_printPreview->pane()->pictures();
    run.progress = keepGoing;
    const PrintJobResult result = toQueue ? PrintToQueue(QueueJobOf(*m_printer, title), run)
                                          : PrintToPdfFile(pdfPath, title, run);
    // Closes the progress dialog before a message box opens.
    progress.reset();
    // The cases exclude each other in this order: a cancelled run is information, a refused one
    // shows its problem alone, and another failure adds that printing was stopped. Success shows
    // no message.
    if (result.cancelled)
        InfoMessage(QStringLiteral("確認"), PrintCancelled);
    else if (result.refused)
        ErrorMessage(result.problem);
    else if (!result.ok())
        ErrorMessage(result.problem + QStringLiteral("\n印刷を中止しました。"));
}

void MainWindow::RestoreAfterRun(int reportMonth, int shownMonth)
{
    // Must come first: while the session counts as running, ShowPrintOutcome skips the printer
    // setup and leavePrintPreview refuses to go back.
    m_print->setRunning(false);
    m_printPreview->setPrinting(false);
    m_printComposing = false;
    if (PrintsByMonth(m_print->kind())) {
        // Back to the listed month, and the preview to its first page.
        RunCommand([&] {
            m_printComposing = true;
            // The session and the view mark "all months" differently, so AllMonthsReport is turned
            // into AllMonths; a month number passes as it is.
            ShowStep(view.selectMonth(reportMonth == AllMonthsReport ? AllMonths : reportMonth));
            m_printComposing = false;
            m_editMenu->setEnabled(false);
            ShowPrintOutcome(static_cast<int>(m_print->selectPrintMonth(reportMonth)));
            // The tab follows the month the preview went back to.
            for (int k = 0; k < 12; ++k)
                if (ld.monthOrder[static_cast<size_t>(k + 1)] == reportMonth)
                    m_printPreview->selectTab(k);
        });
        // Repeated for the case that the step above threw: RunCommand has then caught the error
        // before the flag was cleared, and the preview would no longer follow changes of the
        // ledger.
        m_printComposing = false;
        return;
    }
    // Reports that are not by month leave the listing alone; only the session returns to the month
    // it had before the run.
    RunCommand([&] { ShowPrintOutcome(static_cast<int>(m_print->selectPrintMonth(shownMonth))); });
}
