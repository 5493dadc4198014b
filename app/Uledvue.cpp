/*
 * Runs the main window: it builds the panes, menus and status bar, brings up the start state, and
 * saves position and lists on the way out. The constructor prepares the work folder and creates
 * the widgets; the first show event queues FormShow, which resets the ledger, reads settings,
 * backup list and start file through StartupReading, then restores layouts and lists before the
 * first listing. The ledger data ld, the view state vs and the settings are shared by the
 * handlers, which change them and then redraw through calls such as datadisp3 or notes_change.
 */
#include "app/Uledvue.h"

#include "app/WorkFolder.h"
#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/Formats.h"
#include "common/Messages.h"
#include "components/Gradpan.h"
#include "ledger/YearFile.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/NotesDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int MinWidth = 1279;
constexpr int MinHeight = 749;
// One width for each status panel, by index. BuildStatusBar reads this with the index of m_panels,
// so the two arrays must stay equally long.
constexpr std::array<int, 8> PanelWidths{100, 200, 50, 450, 30, 320, 40, 40};

} // namespace

Tfledvue::Tfledvue(AppEnvironment env, QWidget* parent) : QMainWindow(parent), m_env(std::move(env))
{
    SetProgramFormats();
    setWindowTitle(ZenichoTitle);
    ld.workFolder = m_env.workFolder;
    // The work folder must be ready before LoadWindowPos below and the later reads and writes look
    // into it.
    PrepareWorkFolder(m_env.workFolder, m_env.programFolder);

    BuildCommands();
    BuildWindow();
    BuildMenus();
    BuildStatusBar();

    m_notesSelect = new Tfnotes_select(ld, this);
    m_notesSelect->onBooksChanged = [this] { datadisp3(); };
    m_notesSelect->onBookRenamed = [this](const QString& kind, const QString& oldName, const QString& newName) {
        // The current book follows its new name; otherwise it would list a book that no longer exists.
        if (vs.noteKind == kind && vs.noteName == oldName)
            SetBookPanels(kind, newName);
        // The book a search reset returns to is renamed as well, for the same reason.
        if (vs.savedNoteKind == kind && vs.savedNoteName == oldName)
            vs.savedNoteName = newName;
    };
    m_notesSelect->onBookLinesDeleted = [this](const QString& kind, const QString& name) {
        // A search reset must not come back to a book that is gone.
        if (vs.savedNoteKind == kind && vs.savedNoteName == name) {
            vs.savedNoteKind = BookKind::Main;
            vs.savedNoteName = ld.bookTitle;
        }
        datadisp3();
        if (vs.noteKind == kind && vs.noteName == name)
            notes_change(1);
    };

    setMinimumSize(MinWidth, MinHeight);
    const WindowPos pos = LoadWindowPos(m_env.workFolder, QStringLiteral("zenicho5"));
    // A height of 0 or less means no stored position. The default 938 by 708 is below the minimum
    // set above, so Qt raises it to 1279 by 749.
    if (pos.height <= 0) {
        move(10, 10);
        resize(938, 708);
    } else {
        move(pos.left, pos.top);
        resize(pos.width, pos.height);
    }
}

Tfledvue::~Tfledvue() = default;

QString Tfledvue::settingsFile() const { return m_env.workFolder + QStringLiteral("/zenicho.conf"); }
QString Tfledvue::holidayFile() const { return m_env.workFolder + QStringLiteral("/config/SDAYLIST.DAT"); }

QAction* Tfledvue::action(const QString& name) const { return m_actions.value(name); }

// The index must name a panel made by BuildStatusBar, so neither accessor works before the status
// bar exists.
QString Tfledvue::panel(int index) const { return m_panels[static_cast<size_t>(index)]->text(); }
void Tfledvue::setPanel(int index, const QString& text) { m_panels[static_cast<size_t>(index)]->setText(text); }

QString Tfledvue::titleText() const { return m_panel8->text(); }
QString Tfledvue::rangeText() const { return m_searchrange->text(); }

// Page indexes follow the order of the addWidget and addTab calls, and ShowLedgerPages selects
// pages by number, so a new page belongs after the existing ones.
void Tfledvue::BuildWindow()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_menuPages = new QTabWidget(central);
    m_menuPages->setObjectName(QStringLiteral("MenuPageControl"));
    m_menuPages->setFixedHeight(122);
    column->addWidget(m_menuPages);
    BuildCommandPages();

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    column->addWidget(m_splitter, 1);

    // Left: the calendar above the category list and the book balances; the print page comes later.
    m_leftPages = new QStackedWidget(m_splitter);
    m_leftPages->setObjectName(QStringLiteral("PageControl2"));
    auto* pick = new QWidget(m_leftPages);
    pick->setObjectName(QStringLiteral("科目指定"));
    auto* pickLayout = new QVBoxLayout(pick);
    pickLayout->setContentsMargins(2, 2, 2, 2);
    m_calendar = new CalendarWidget(pick);
    // The calendar gets a pointer to sdayLIST, which FormShow fills later, so the list must live
    // as long as the calendar uses it.
    m_calendar->setHolidays(&sdayLIST);
    m_calendar->setYearLimits(true);
    pickLayout->addWidget(m_calendar, 0, Qt::AlignHCenter);
    m_leftTabs = new QTabWidget(pick);
    m_categories = new QListWidget(m_leftTabs);
    m_categories->setObjectName(QStringLiteral("ListBox1"));
    m_notesGrid = new BookBalanceGrid(m_leftTabs);
    m_notesGrid->setObjectName(QStringLiteral("NOTESGRID"));
    m_leftTabs->addTab(m_categories, QStringLiteral("科目別集計"));
    m_leftTabs->addTab(m_notesGrid, QStringLiteral("各帳簿別残高"));
    pickLayout->addWidget(m_leftTabs, 1);
    m_leftPages->addWidget(pick);
    auto* printPage = new QWidget(m_leftPages);
    printPage->setObjectName(QStringLiteral("印刷"));
    m_leftPages->addWidget(printPage);

    // Right: the listing page; the summary, preview and graph pages come with their own work.
    m_mainPages = new QStackedWidget(m_splitter);
    m_mainPages->setObjectName(QStringLiteral("PageControl1"));
    auto* ledgerPage = new QWidget(m_mainPages);
    ledgerPage->setObjectName(QStringLiteral("現金出納帳"));
    auto* ledgerLayout = new QVBoxLayout(ledgerPage);
    ledgerLayout->setContentsMargins(0, 0, 0, 0);
    ledgerLayout->setSpacing(0);
    m_monthTabs = new QTabBar(ledgerPage);
    m_monthTabs->setObjectName(QStringLiteral("TabControl1"));
    m_monthTabs->setExpanding(false);
    m_monthTabs->setDrawBase(true);
    ledgerLayout->addWidget(m_monthTabs);
    m_titleBar = new TGradPan(ledgerPage);
    m_titleBar->setFixedHeight(28);
    auto* titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    m_panel8 = new QLabel(m_titleBar);
    m_panel8->setObjectName(QStringLiteral("Panel8"));
    m_searchrange = new QLabel(m_titleBar);
    m_searchrange->setObjectName(QStringLiteral("searchrange"));
    QFont titleFont = m_panel8->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_panel8->setFont(titleFont);
    m_searchrange->setFont(titleFont);
    titleLayout->addWidget(m_panel8);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_searchrange);
    ledgerLayout->addWidget(m_titleBar);
    m_grid = new ListingGrid(ledgerPage);
    m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    ledgerLayout->addWidget(m_grid, 1);
    m_mainPages->addWidget(ledgerPage);
    // These empty pages take indexes 1 to 3 after the listing page at 0. Their names are narrow
    // literals, hence fromUtf8.
    for (const char* name : {"月別一覧表", "印刷プレビュー", "入出金グラフ"}) {
        auto* page = new QWidget(m_mainPages);
        page->setObjectName(QString::fromUtf8(name));
        m_mainPages->addWidget(page);
    }

    m_splitter->addWidget(m_leftPages);
    m_splitter->addWidget(m_mainPages);
    // The left pane clips its calendar and lists rather than holding the divider at their width; it
    // never collapses to nothing, so that it can always be dragged back.
    m_leftPages->setMinimumWidth(1);
    m_splitter->setCollapsible(0, false);
    // Only the right pane is given a stretch factor, so extra window width goes to the listing.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({255, MinWidth - 255});
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // A left pane dragged away entirely keeps one pixel so that it can be dragged back.
        QList<int> sizes = m_splitter->sizes();
        if (!sizes.isEmpty() && sizes[0] == 0) {
            sizes[0] = 1;
            m_splitter->setSizes(sizes);
        }
    });

    setCentralWidget(central);

    connect(m_monthTabs, &QTabBar::currentChanged, this, &Tfledvue::OnMonthTab);
    connect(m_categories, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        vs.kamokuKey = item->text();
        datadisp3();
    });
    connect(m_calendar, &CalendarWidget::dayClicked, this, &Tfledvue::OnDayClicked);
    connect(m_calendar, &CalendarWidget::todayClicked, this, &Tfledvue::OnTodayClicked);
    connect(m_calendar, &CalendarWidget::monthChanged, this, [this](const QDate& shown) {
        // The caption's hint is the selected day: paging the calendar moves it along.
        vs.calendarDate = shown;
        setPanel(2, QString::number(shown.month()));
    });
}

void Tfledvue::BuildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar2"));
    bar->setSizeGripEnabled(false);
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto* label = new QLabel(bar);
        label->setFixedWidth(PanelWidths[i]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        bar->addWidget(label);
        m_panels[i] = label;
    }
    setStatusBar(bar);
}

void Tfledvue::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it reappears, for instance after being hidden; m_shown
    // lets FormShow be queued once.
    if (!m_shown) {
        m_shown = true;
        // After the window is on screen, so that the notices of the start stand in front of it.
        QTimer::singleShot(0, this, &Tfledvue::FormShow);
    }
}

void Tfledvue::FormShow()
{
    if (m_formShown)
        return;
    // The start runs once. Setting m_shown as well covers a direct call made before the window
    // appears, as the show event then queues nothing.
    m_shown = m_formShown = true;
    setWindowTitle(ZenichoTitle);
    // The ledger and view state are set to an empty main book first, because StartupReading may
    // load a year over them.
    ld.bookTitle = CashBookTitle;
    SetBookPanels(BookKind::Main, ld.bookTitle);
    vs.savedNoteKind = BookKind::Main;
    vs.savedNoteName = ld.bookTitle;
    ld.currentFile.clear();
    ld.noteOpening = ld.noteBalance = ld.openingBalance = Currency();
    ld.startMonth = 1;
    ld.modified = 0;
    ld.bookMode = 1;
    // A fiscal year of 0 means none is set yet, so the current year supplies one; with today in
    // 2024, periods for 2024 are made.
    if (ld.fiscalYear == 0) {
        ld.fiscalYear = m_env.today().year();
        ld.ResetPeriods(ld.fiscalYear);
        ld.RebuildMonthOrder();
    }

    // With true the start file is opened too; a call with false reads the settings and the backup
    // list again without opening a file.
    StartupReading(true);

    // Layout and holidays are conveniences: an unreadable file leaves the defaults.
    try {
        ReadDisplayLayout(m_env.workFolder + QStringLiteral("/config/display.dat"), display);
    } catch (const AppError& e) {
        ShowError(e);
    }
    ApplyDisplayLayout();

    const QDate today = m_env.today();
    try {
        sdayLIST.Load(holidayFile());
    } catch (const AppError& e) {
        ShowError(e);
    }
    m_calendar->setToday(today);
    clview(today);

    vs.calendarDate = today;
    ld.currentMonth = today.month();
    vs.kamokuKey.clear();
    // ld.bookMode picks the file read here, so this comes after StartupReading, which may have
    // opened a year.
    LoadCategoryLists();

    if (panel(3).isEmpty())
        StartNewYear(ld.bookMode);

    try {
        ReadMonthlyLayout(m_env.workFolder + QStringLiteral("/ini/display2.dat"), monthlyLayout);
    } catch (const AppError& e) {
        ShowError(e);
    }
    ShowLedgerPages();
    notes_change(1);
    // The tab bar emits currentChanged on a change alone, so the handler is called directly to
    // list the tab already selected.
    OnMonthTab(m_monthTabs->currentIndex());
    clview(today);
}

void Tfledvue::StartupReading(bool first)
{
    try {
        ReadStartupSettings(settingsFile(), settings);
    } catch (const AppError& e) {
        ShowError(e);
    }
    vs.negativeRed = settings.negativeRed;
    m_grid->setNegativeRed(settings.negativeRed);
    setPanel(5, settings.companyName);

    if (QFileInfo::exists(BackupListPath(m_env.workFolder))) {
        try {
            backups = backUpListLoad(m_env.workFolder);
            // The list's last file becomes the current file before the start option is looked at,
            // because option 1 opens exactly that path.
            ld.currentFile = backups.lastFilename;
        } catch (const AppError& e) {
            ShowError(e);
        }
    }
    UpdateBackupMenu();

    if (first) {
        // Option 2 without an existing fixed file opens nothing; it does not fall back to the last
        // file, which needs option 1.
        if (settings.startOption == 2 && !settings.fixedFile.isEmpty() && QFileInfo::exists(settings.fixedFile))
            LoadFile(settings.fixedFile);
        else if (settings.startOption == 1 && !ld.currentFile.isEmpty() && QFileInfo::exists(ld.currentFile))
            LoadFile(ld.currentFile);
    }
    // Comes last, so that the tabs follow the months of a year loaded just above.
    RebuildMonthTabs();
}

void Tfledvue::ApplyDisplayLayout()
{
    QList<int> sizes = m_splitter->sizes();
    // Keeps the total width and gives the left pane its stored share: 300 of 1279 leaves 979 for
    // the right. The lower limits of 1 keep both requested widths above zero, even for a stored 0
    // or a total not known yet.
    const int total = std::max(1, sizes.value(0) + sizes.value(1));
    const int left = std::max(1, display.pageControl2);
    m_splitter->setSizes({left, std::max(1, total - left)});
    for (int c = 0; c < 8; ++c)
        m_grid->setColumnWidthAt(c, display.listColWidths[static_cast<size_t>(c)]);
    m_notesGrid->setColumnWidthAt(1, display.notesGrid1);
    m_notesGrid->setColumnWidthAt(2, display.notesGrid2);
}

void Tfledvue::CollectDisplayLayout()
{
    display.pageControl2 = m_splitter->sizes().value(0);
    display.leftPanelWidth = display.pageControl2;
    for (int c = 0; c < 8; ++c)
        display.listColWidths[static_cast<size_t>(c)] = m_grid->columnWidthAt(c);
    display.notesGrid1 = m_notesGrid->columnWidthAt(1);
    display.notesGrid2 = m_notesGrid->columnWidthAt(2);
}

void Tfledvue::mdisplay_writeExecute()
{
    // display is refreshed from the widgets first; otherwise the file would receive the layout of
    // the last read or save.
    CollectDisplayLayout();
    try {
        WriteDisplayLayout(m_env.workFolder + QStringLiteral("/config/display.dat"), display);
    } catch (const AppError& e) {
        ShowError(e);
        // Leaves before the confirmation, which would otherwise claim a save that failed.
        return;
    }
    InfoMessage(QStringLiteral("確認"), QStringLiteral("ディスプレイのレイアウトを保存しました。"));
}

void Tfledvue::closeEvent(QCloseEvent* event)
{
    bool close = true;
    // A changed year, marked by modified being 1, gets a three-way question: Yes saves first, No
    // closes without saving, and any other answer keeps the window open.
    if (ld.modified == 1) {
        const int answer = AskThreeWay(QStringLiteral("データが変更されています。現在の状態を保存しますか？"));
        if (answer == mrYes) {
            // A save that failed must not end the program with the year unsaved.
            close = SaveCurrent() != SaveOutcome::Failed;
        } else if (answer != mrNo) {
            close = false;
        }
    }
    WriteOnClose();
    if (close)
        event->accept();
    else
        event->ignore();
}

void Tfledvue::WriteOnClose()
{
    // Position comes from the frame but size from the inner area, matching move() and resize() in
    // the constructor, so the window does not creep from one start to the next. SaveWindowPos
    // takes top before left.
    const QRect frame = frameGeometry();
    try {
        SaveWindowPos(m_env.workFolder, QStringLiteral("zenicho5"), frame.top(), frame.left(), width(), height());
    } catch (const AppError&) {
        // The position is a convenience; closing goes on.
    }
    try {
        backUpListSave(m_env.workFolder, backups, ld.currentFile);
    } catch (const AppError& e) {
        ShowError(e);
    }
    WriteMonthlyLayout(m_env.workFolder + QStringLiteral("/ini/display2.dat"), monthlyLayout);
}

void Tfledvue::ShowError(const AppError& error)
{
    ErrorMessage(error.message());
}

void Tfledvue::ShowNotices(const std::vector<Notice>& notices)
{
    for (const Notice& n : notices)
        InfoMessage(n.heading, n.text);
}

void Tfledvue::ShowLedgerPages()
{
    m_menuPages->setCurrentIndex(1);
    m_leftPages->setVisible(true);
    // Index 0 is the calendar page on the left, the category list in its tabs and the listing on
    // the right.
    m_leftPages->setCurrentIndex(0);
    m_leftTabs->setCurrentIndex(0);
    m_mainPages->setCurrentIndex(0);
    m_editMenu->setEnabled(true);
}

void Tfledvue::LoadCategoryLists()
{
    // Repainting is held back during the refill and resumes at the end, also after a read error,
    // which is caught in between.
    m_categories->setUpdatesEnabled(false);
    m_categories->clear();
    const QString file = m_env.workFolder
                       + (ld.bookMode == 1 ? QStringLiteral("/cldata/kamoku1.dat") : QStringLiteral("/cldata/kamoku2.dat"));
    // A missing file leaves the list empty without a message; mode 1 reads kamoku1.dat and other
    // modes kamoku2.dat.
    if (QFileInfo::exists(file)) {
        try {
            TLightStrings lines;
            lines.LoadFromFile(file);
            // Blank lines stay: an item's position is the category's number.
            for (int i = 0; i < lines.Count(); ++i)
                m_categories->addItem(lines[i]);
        } catch (const AppError& e) {
            ShowError(e);
        }
    }
    m_categories->setUpdatesEnabled(true);
}
