/*
 * Sets the window up, runs the start of the program once, redraws after changes and writes the
 * work files at closing. The constructor builds the widgets and wires them before anything is
 * read; the first show event then queues startUp, which reads the settings and opens a file or
 * starts a new year. Later changes go through rebuildListing: it takes a fresh listing from the
 * view controller, hands it to the grids and ends in showViewState, which copies the view state to
 * the controls with most of their signals blocked. Commands are run inside RunCommand, so that
 * their errors end in a message.
 */
#include "app/MainWindow.h"

#include "app/WorkFolder.h"
#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/Messages.h"
#include "common/WorkPaths.h"
#include "components/GradientPanel.h"
#include "ledger/History.h"
#include "views/logic/Masters.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/BookDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int MinWidth = 1279;
constexpr int MinHeight = 749;

// Zero or less gives an empty text, so an unset field shows blank instead of "0". The year panel
// uses it as well: 2024 gives "2024".
QString MonthText(int month) { return month > 0 ? QString::number(month) : QString(); }

} // namespace

MainWindow::MainWindow(AppEnvironment env, QWidget* parent) : QMainWindow(parent), m_env(std::move(env))
{
    SetProgramFormats();
    setWindowTitle(ZenichoTitle);
    ld.workFolder = m_env.workFolder;
    PrepareWorkFolder(m_env.workFolder, m_env.programFolder);

    BuildCommands();
    BuildWindow();
    BuildMenus();
    BuildStatusBar();

    m_bookListDialog = new BookListDialog(ld, this);
    // Of the three callbacks only this one records history itself; a rename just refreshes the
    // view state, and deleted lines bring a relist.
    m_bookListDialog->onBooksChanged = [this] {
        rebuildListing();
        recordChange(HistoryOp::Books);
    };
    m_bookListDialog->onBookRenamed = [this](const QString& kind, const QString& oldName, const QString& newName) {
        view.bookRenamed(kind, oldName, newName);
        showViewState();
    };
    m_bookListDialog->onBookLinesDeleted = [this](const QString& kind, const QString& name) {
        view.bookDeleted(kind, name);
        rebuildListing();
    };
    ConnectViews();
    ConnectEntries();
    ConnectSummary();

    setMinimumSize(MinWidth, MinHeight);
    const WindowPos pos = LoadWindowPos(m_env.workFolder, QStringLiteral("zenicho5"));
    // A height of zero or less counts as no stored position. Qt holds resize to the minimum size
    // set above, so 938 by 708 comes out as 1279 by 749.
    if (pos.height <= 0) {
        move(10, 10);
        resize(938, 708);
    } else {
        move(pos.left, pos.top);
        resize(pos.width, pos.height);
    }
    // The first keys go to the listing (arrows, Enter to edit), not to the command pages' tab bar.
    m_grid->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() = default;

// An unknown name gives nullptr, the default of QHash::value.
QAction* MainWindow::action(const QString& name) const { return m_actions.value(name); }

QString MainWindow::panel(StatusPanel p) const { return m_panels[static_cast<size_t>(p)]->text(); }

QString MainWindow::titleText() const { return m_titleLabel->text(); }
QString MainWindow::rangeText() const { return m_rangeLabel->text(); }

// An AppError brings its own message, while the text of a std::exception is narrow bytes and is
// decoded in the local encoding. Anything thrown that is neither of the two still passes through.
void MainWindow::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const AppError& e) {
        ShowError(e);
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromLocal8Bit(e.what()));
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so the flag lets only the
    // first one queue the start.
    if (!m_shown) {
        m_shown = true;
        // After the window is on screen, so that the notices of the start stand in front of it.
        QTimer::singleShot(0, this, [this] { RunCommand([this] { startUp(); }); });
    }
}

void MainWindow::startUp()
{
    if (m_formShown)
        return;
    // Setting m_shown here too means that a direct call of startUp before the first show is not
    // followed by a timed one.
    m_shown = m_formShown = true;
    setWindowTitle(ZenichoTitle);
    ld.bookTitle = CashBookTitle;
    view.switchBook(BookSwitch::Main);
    ld.currentFile.clear();
    ld.bookOpening = ld.bookBalance = ld.openingBalance = Currency();
    ld.startMonth = 1;
    ld.modified = 0;
    ld.bookMode = static_cast<int>(BookMode::Cash);
    // Year 0 means none is set yet. The periods and the month order are made from today's year, so
    // the steps below have a valid calendar even when no file is opened.
    if (ld.fiscalYear == 0) {
        ld.fiscalYear = m_env.today().year();
        ld.ResetPeriods(ld.fiscalYear);
        ld.RebuildMonthOrder();
    }

    readStartupFiles(true);

    // Layout and holidays are conveniences: an unreadable file leaves the defaults.
    try {
        ReadDisplayLayout(WorkPaths::DisplayLayout(m_env.workFolder), display);
    } catch (const AppError& e) {
        ShowError(e);
    }
    // Runs after a failed read as well and then applies what `display` holds. The holidays have
    // their own try block, so a bad layout file does not keep them from loading.
    ApplyDisplayLayout();
    try {
        sdayLIST.Load(WorkPaths::Holidays(m_env.workFolder));
    } catch (const AppError& e) {
        ShowError(e);
    }
    // The date is taken once for both the calendar's mark and the jump at the end, so that a
    // midnight in between cannot make them differ.
    const QDate today = m_env.today();
    m_calendar->setToday(today);

    // No start file was opened.
    if (saveTarget.isEmpty())
        StartNewYear(ld.mode());

    try {
        ReadMonthlyLayout(WorkPaths::MonthlyLayout(m_env.workFolder), monthlyLayout);
    } catch (const AppError& e) {
        ShowError(e);
    }
    // The first showing ends with the calendar on today, whatever month is listed.
    view.showCalendarDate(today);
    // The controller works on the view state; this call carries the result to the calendar widget
    // without another relist.
    showViewState();
}

// Each file is read in its own try block, so one unreadable file is reported and the rest of the
// start goes on.
void MainWindow::readStartupFiles(bool first)
{
    try {
        ReadStartupSettings(WorkPaths::SettingsFile(m_env.workFolder), settings);
    } catch (const AppError& e) {
        ShowError(e);
    }
    m_grid->setNegativeRed(settings.negativeRed);

    // A missing backup list is passed over without a message. When it is there, its last file name
    // becomes currentFile, which start option 1 below depends on.
    if (QFileInfo::exists(WorkPaths::BackupList(m_env.workFolder))) {
        try {
            backups = backUpListLoad(m_env.workFolder);
            ld.currentFile = backups.lastFilename;
        } catch (const AppError& e) {
            ShowError(e);
        }
    }
    UpdateBackupMenu();

    // A start file from the environment shuts out the one in the settings even when it does not
    // exist. Then only the message appears, and startUp goes on to a new year because saveTarget
    // is still empty.
    if (first && !m_env.startFile.isEmpty()) {
        if (QFileInfo::exists(m_env.startFile))
            LoadFile(m_env.startFile);
        else
            InfoMessage(QStringLiteral("確認"), QStringLiteral("ファイルが見つかりません。\r\n") + m_env.startFile);
    } else if (first) {
        // Option 2 opens the fixed file and option 1 the last one used. Any other value, an empty
        // name or a file that is gone opens nothing and says nothing.
        if (settings.startOption == 2 && !settings.fixedFile.isEmpty() && QFileInfo::exists(settings.fixedFile))
            LoadFile(settings.fixedFile);
        else if (settings.startOption == 1 && !ld.currentFile.isEmpty() && QFileInfo::exists(ld.currentFile))
            LoadFile(ld.currentFile);
    }
    RebuildMonthTabs();
}

void MainWindow::saveScreenLayout()
{
    CollectDisplayLayout();
    try {
        WriteDisplayLayout(WorkPaths::DisplayLayout(m_env.workFolder), display);
    } catch (const AppError& e) {
        ShowError(e);
        // Leaving here keeps the confirmation from following an error.
        return;
    }
    InfoMessage(QStringLiteral("確認"), QStringLiteral("ディスプレイのレイアウトを保存しました。"));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool close = true;
    RunCommand([&] {
        if (ld.modified == 1) {
            const int answer = AskThreeWay(QStringLiteral("データが変更されています。現在の状態を保存しますか？"));
            if (answer == mrYes) {
                // A save that failed must not end the program with the year unsaved.
                close = SaveCurrent() != SaveOutcome::Failed;
            } else if (answer != mrNo) {
                // Any answer but yes or no keeps the window open.
                close = false;
            }
        }
        // Reached after each of the answers, so these files are also written when the window then
        // stays open; the next close writes them again.
        WriteOnClose();
    });
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::WriteOnClose()
{
    const QRect frame = frameGeometry();
    try {
        // Position comes from the frame but size from the inner area, because move() places the
        // frame while resize() sets the size without it. Storing the frame's size would make the
        // window grow at every start. Top goes before left in this call.
        SaveWindowPos(m_env.workFolder, QStringLiteral("zenicho5"), frame.top(), frame.left(), width(), height());
    } catch (const AppError&) {
        // The position is a convenience; closing goes on.
    }
    try {
        backUpListSave(m_env.workFolder, backups, ld.currentFile);
    } catch (const AppError& e) {
        ShowError(e);
    }
    // Has no try block of its own: an error goes up to RunCommand in closeEvent. As the last step
    // it cannot hold back the two writes above.
    WriteMonthlyLayout(WorkPaths::MonthlyLayout(m_env.workFolder), monthlyLayout);
}

void MainWindow::ShowError(const AppError& error)
{
    ErrorMessage(error.message());
}

void MainWindow::rebuildListing()
{
    try {
        // When relist throws, the assignment does not happen: m_listing and the grids keep the
        // previous rows, and only the view state is refreshed.
        m_listing = view.relist();
    } catch (const AppError& e) {
        ShowError(e);
        showViewState();
        return;
    }
    m_bookBalanceGrid->setRows(m_listing.books);
    // Must come before setListing. While the print pages are open, a reset of the grid's model
    // makes their handler disable this menu again, and enabling it afterwards would undo that.
    m_editMenu->setEnabled(true);
    m_titleLabel->setText(m_listing.title + m_listing.searchKeys);
    m_rangeLabel->setText(m_listing.range);
    m_grid->setListing(m_listing);
    showViewState();
}

void MainWindow::showViewState()
{
    const auto set = [this](StatusPanel p, const QString& text) { m_panels[static_cast<size_t>(p)]->setText(text); };
    set(StatusPanel::BookKind, vs.bookKind);
    set(StatusPanel::BookName, vs.bookName);
    set(StatusPanel::Month, MonthText(vs.statusMonth));
    set(StatusPanel::SaveTarget, readOnly() ? saveTarget + QStringLiteral("（読み取り専用）") : saveTarget);
    set(StatusPanel::Progress, QString());
    set(StatusPanel::Company, settings.companyName);
    set(StatusPanel::Year, MonthText(vs.statusYear));
    set(StatusPanel::SelectedMonth, MonthText(vs.selectedMonth));

    if (vs.calendarShown.isValid() && m_calendar->shownDate() != vs.calendarShown)
        m_calendar->showDate(vs.calendarShown);
    {
        // Without the blockers, setting the boxes from code would emit the same signals as a
        // user's change.
        const QSignalBlocker b3(m_dateFilterCheck);
        const QSignalBlocker b4(m_allBooksCheck);
        m_dateFilterCheck->setChecked(vs.dateFilter);
        m_allBooksCheck->setChecked(vs.allBooks);
    }
    {
        // The tab names the month listed.
        const int tab = ld.currentMonth == AllMonths ? 0 : view.tabOfMonth(ld.currentMonth);
        const QSignalBlocker block(m_monthTabs);
        // A month without a tab, or a call before the tabs exist, leaves the current tab alone.
        if (tab >= 0 && tab < m_monthTabs->count())
            m_monthTabs->setCurrentIndex(tab);
    }
    {
        // The category searched for stays marked in the list, whichever command searched.
        const QSignalBlocker block(m_categories);
        const QList<QListWidgetItem*> found =
            vs.categoryKey.isEmpty() ? QList<QListWidgetItem*>() : m_categories->findItems(vs.categoryKey, Qt::MatchExactly);
        if (found.isEmpty()) {
            // Both calls are needed: clearing the selection alone would leave the old category as
            // the current item.
            m_categories->clearSelection();
            m_categories->setCurrentRow(-1);
        } else if (m_categories->currentItem() != found.first()) {
            m_categories->setCurrentItem(found.first());
        }
    }
    ShowTitleBarPicture(vs.titlePicture());
}

void MainWindow::ShowStep(const ViewStep& step)
{
    if (step.beep)
        Beep();
    InfoMessages(step.notices);
    rebuildListing();
}

// Pictures count from 1 and the array from 0, so n = 2 loads bar2.bmp into slot 1. A picture that
// fails to load stays null; it is tried again only after another one was shown, since
// m_titlePicture already holds n.
void MainWindow::ShowTitleBarPicture(int n)
{
    if (n == m_titlePicture)
        return;
    m_titlePicture = n;
    QPixmap& picture = m_barPictures[static_cast<size_t>(n - 1)];
    if (picture.isNull())
        picture.load(m_env.programFolder + QStringLiteral("/images/bar%1.bmp").arg(n));
    if (picture.isNull()) {
        m_titleBar->SetBackGroundEffect(bdRight);
        return;
    }
    m_titleBar->SetBitmap(picture);
    m_titleBar->SetBackGroundEffect(bdStretchImage);
}

void MainWindow::ShowLedgerPages()
{
    // The left pane's own tab (categories or book balances) stays as the user left it.
    m_menuPages->setCurrentIndex(1);
    // Another page may have hidden the left pane, so it is made visible before its page is chosen.
    m_leftPages->setVisible(true);
    m_leftPages->setCurrentIndex(0);
    m_mainPages->setCurrentIndex(0);
    m_editMenu->setEnabled(true);
}

void MainWindow::RebuildMonthTabs()
{
    // The captions below read monthOrder, so it is rebuilt first. Its months start at index 1,
    // which makes tab k the month monthOrder[k] and leaves tab 0 for "ALL".
    ld.RebuildMonthOrder();
    const QSignalBlocker block(m_monthTabs);
    while (m_monthTabs->count() > 0)
        m_monthTabs->removeTab(0);
    m_monthTabs->addTab(QStringLiteral("ALL"));
    for (int k = 1; k <= 12; ++k)
        m_monthTabs->addTab(QStringLiteral("%1月").arg(ld.monthOrder[static_cast<size_t>(k)]));
    const int todayTab = view.tabOfMonth(m_env.today().month());
    // When today's month has no tab of its own, the first month is selected and not "ALL".
    m_monthTabs->setCurrentIndex(todayTab > 0 ? todayTab : 1);
}

void MainWindow::LoadCategoryLists()
{
    // Stays empty when the file cannot be read; the list and the entry dialog are then both
    // emptied, so the two always offer the same categories.
    QStringList items;
    try {
        items = LoadCategoryItems(WorkPaths::CategoryMaster(m_env.workFolder, ld.mode() == BookMode::Cash));
    } catch (const AppError& e) {
        ShowError(e);
    }
    {
        const QSignalBlocker block(m_categories);
        m_categories->clear();
        m_categories->addItems(items);
    }
    m_entryDialog->setCategories(items);
}
