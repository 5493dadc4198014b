// The monthly summary and graph commands of the main window.
#include "app/MainWindow.h"

#include "summary/logic/GraphFigures.h"
#include "summary/logic/MonthlySummary.h"
#include "summary/widgets/GraphPage.h"
#include "summary/widgets/MonthlyPage.h"

#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

constexpr int MonthlyPageIndex = 1;
constexpr int GraphPageIndex = 3;
constexpr int MonthlyCommandPage = 2;
constexpr int PrintLeftPage = 1;

void ReplacePage(QStackedWidget* pages, int index, QWidget* page)
{
    QWidget* placeholder = pages->widget(index);
    pages->removeWidget(placeholder);
    placeholder->deleteLater();
    pages->insertWidget(index, page);
}

} // namespace

void MainWindow::ConnectSummary()
{
    m_monthly = new MonthlyPage(m_mainPages);
    // The graph is a fixed drawing 1,260 pixels wide: it scrolls rather than holding the window's
    // divider and the listing at its width.
    auto* graphScroll = new QScrollArea(m_mainPages);
    graphScroll->setObjectName(QStringLiteral("graphScroll"));
    m_graph = new GraphPage(graphScroll);
    graphScroll->setWidget(m_graph);
    ReplacePage(m_mainPages, MonthlyPageIndex, m_monthly);
    ReplacePage(m_mainPages, GraphPageIndex, graphScroll);

    // monthlydisp: the table for the page's book and level, then the graph from its total rows.
    m_monthly->setRebuild([this] {
        m_graph->setRange(GraphRange(ld));
        m_mainPages->setCurrentWidget(m_monthly);
        m_monthly->grid()->setNegativeRed(settings.negativeRed);
        const SummaryTable table = BuildMonthlySummary(ld, m_monthly->options());
        m_monthly->showTable(table);
        if (table.hasLines)
            m_graph->showFigures(ComputeGraphFigures(table, ld.fiscalYear, ld.startMonth));
        m_leftPages->setCurrentIndex(0);
    });
    connect(m_menuPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == MonthlyCommandPage)
            RunCommand([this] { showMonthlyList(); });
    });
}

void MainWindow::showMonthlySum()
{
    m_leftPages->setVisible(false);
    m_monthly->resetLevel();
    m_monthly->refresh();
}

void MainWindow::backOneSummaryLevel()
{
    m_monthly->back(m_leftPages->currentIndex() == PrintLeftPage);
}

void MainWindow::showGraph()
{
    m_mainPages->setCurrentIndex(GraphPageIndex);
    m_leftPages->setCurrentIndex(0);
    m_leftPages->setVisible(false);
}

// Entering the monthly view, from the menu item or the command page: the book choice starts again at
// "全帳簿" and the edit menu rests until the ledger's command page is chosen.
void MainWindow::showMonthlyList()
{
    if (m_menuPages->currentIndex() != MonthlyCommandPage) {
        const QSignalBlocker block(m_menuPages);
        m_menuPages->setCurrentIndex(MonthlyCommandPage);
    }
    m_mainPages->setCurrentWidget(m_monthly);
    m_leftPages->setVisible(false);
    m_monthly->fillBookChoice(ld);
    m_monthly->resetLevel();
    m_monthly->refresh();
    m_editMenu->setEnabled(false);
}
