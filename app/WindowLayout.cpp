// The main window's layout: its areas, pages, widgets and status bar, and the screen layout applied
// to them. What the widgets do when used is wired in the command files.
#include "app/MainWindow.h"

#include "components/GradientPanel.h"
#include "print/widgets/PrintPages.h"
#include "views/widgets/BookGrids.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/ListingGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int MinWidth = 1279;
constexpr std::array<int, 8> PanelWidths{100, 200, 50, 450, 30, 320, 40, 40};

} // namespace

void MainWindow::BuildWindow()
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
    m_calendar->setHolidays(&sdayLIST);
    m_calendar->setYearLimits(true);
    pickLayout->addWidget(m_calendar, 0, Qt::AlignHCenter);
    m_leftTabs = new QTabWidget(pick);
    m_categories = new QListWidget(m_leftTabs);
    m_categories->setObjectName(QStringLiteral("ListBox1"));
    m_bookBalanceGrid = new BookBalanceGrid(m_leftTabs);
    m_bookBalanceGrid->setObjectName(QStringLiteral("NOTESGRID"));
    m_leftTabs->addTab(m_categories, QStringLiteral("科目別集計"));
    m_leftTabs->addTab(m_bookBalanceGrid, QStringLiteral("各帳簿別残高"));
    pickLayout->addWidget(m_leftTabs, 1);
    m_leftPages->addWidget(pick);
    m_printSettings = new PrintSettingsPage(m_leftPages);
    m_leftPages->addWidget(m_printSettings);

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
    m_titleBar = new GradientPanel(ledgerPage);
    m_titleBar->setFixedHeight(28);
    auto* titleLayout = new QHBoxLayout(m_titleBar);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setObjectName(QStringLiteral("Panel8"));
    m_rangeLabel = new QLabel(m_titleBar);
    m_rangeLabel->setObjectName(QStringLiteral("searchrange"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_rangeLabel->setFont(titleFont);
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_rangeLabel);
    ledgerLayout->addWidget(m_titleBar);
    m_grid = new ListingGrid(ledgerPage);
    m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    ledgerLayout->addWidget(m_grid, 1);
    m_mainPages->addWidget(ledgerPage);
    for (const char* name : {"月別一覧表", "印刷プレビュー", "入出金グラフ"}) {
        if (QByteArrayView(name) == "印刷プレビュー") {
            m_printPreview = new PrintPreviewPage(m_mainPages);
            m_mainPages->addWidget(m_printPreview);
            continue;
        }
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
    ConnectPrint();
}

void MainWindow::BuildStatusBar()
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

void MainWindow::ApplyDisplayLayout()
{
    QList<int> sizes = m_splitter->sizes();
    const int total = std::max(1, sizes.value(0) + sizes.value(1));
    const int left = std::max(1, display.leftPagesWidth);
    m_splitter->setSizes({left, std::max(1, total - left)});
    for (int c = 0; c < 8; ++c)
        m_grid->setColumnWidthAt(c, display.listColWidths[static_cast<size_t>(c)]);
    m_bookBalanceGrid->setColumnWidthAt(1, display.bookGridColumn1);
    m_bookBalanceGrid->setColumnWidthAt(2, display.bookGridColumn2);
}

void MainWindow::CollectDisplayLayout()
{
    // "[left_panel_width]" belongs to a panel this window does not have: its value goes back as read.
    display.leftPagesWidth = m_splitter->sizes().value(0);
    for (int c = 0; c < 8; ++c)
        display.listColWidths[static_cast<size_t>(c)] = m_grid->columnWidthAt(c);
    display.bookGridColumn1 = m_bookBalanceGrid->columnWidthAt(1);
    display.bookGridColumn2 = m_bookBalanceGrid->columnWidthAt(2);
}
