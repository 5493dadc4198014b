/*
 * Runs the monthly page and the graph page as real widgets and checks what they display. The
 * monthly page builds no table itself: it calls the rebuild function, which reads page.options(),
 * builds the summary from the ledger and hands it back through showTable(). Drilling down, going
 * back and choosing another book all take this path, so a test changes the ledger and then calls
 * refresh() to see the effect. ScriptedMessages records message boxes and beeps, which lets
 * refused actions be checked without a user. The graph test needs no callback and passes computed
 * figures straight to its page.
 */
#include "summary/logic/GraphFigures.h"
#include "summary/widgets/GraphPage.h"
#include "summary/widgets/MonthlyPage.h"

#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Line(const QString& date, const QString& category, const QString& income, const QString& expense,
             const QString& kind = BookKind::Main, const QString& name = CashBookTitle)
{
    // The partner fields stay empty, so none of these lines is a transfer and each counts under
    // its own category.
    return Entry(date, income, expense, kind, name, {}, {}, category);
}

struct MonthlyPageTest : ::testing::Test {
    // Declared ahead of the page, so it is constructed before the page and destroyed after it.
    ScriptedMessages messages;
    LedgerData ld;
    MonthlyPage page;
    int runs = 0;
    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        ld.bankBooks.Add(QStringLiteral("z,預金,普通,0,"));
        ld.dataLines.Add(Line("2024/04/01", "売上", "5000", "0"));
        ld.dataLines.Add(Line("2024/04/02", "消耗品費", "0", "8000"));
        ld.dataLines.Add(Line("2024/04/03", "利息", "3", "0", BookKind::Bank, "普通"));
        // The function captures the fixture and counts its calls in runs, which tells an ignored
        // double-click from one that rebuilt the same table.
        page.setRebuild([this] {
            ++runs;
            page.showTable(BuildMonthlySummary(ld, page.options()));
        });
        // The page is sized and shown before use because the clicks are aimed by the cells'
        // geometry. The book choice is filled before the first refresh, whose options name the
        // book to sum.
        page.resize(1000, 600);
        page.show();
        page.fillBookChoice(ld);
        page.refresh();
    }
    // Aims at the middle of the label cell in column 1. The grid is scrolled to the top first
    // because visualRect() depends on the scroll position; the row has to be in view there for the
    // click to reach it.
    void doubleClick(int row)
    {
        MonthlyGrid* g = page.grid();
        g->scrollToTop();
        const QPoint at = g->visualRect(g->model()->index(row, 1)).center();
        // The view takes a double-click only on the cell the press went to, as a real double-click does.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // cell() takes the column first and then the row, the reverse of the model's index(row,
    // column).
    QString row(int r) const { return page.grid()->cell(1, r); }
};

TEST_F(MonthlyPageTest, DoubleClickDrillsDownAndBackReturns)
{
    EXPECT_EQ(page.title(), "月別科目一覧表");
    EXPECT_EQ(page.findChild<QLabel*>("Label2")->text(), "月別科目一覧表");
    ASSERT_EQ(row(2), "売上");
    // The entries carry the fixture's fixed description, so the single row below 売上 is labelled
    // 摘要.
    doubleClick(2);
    EXPECT_EQ(page.summaryLevel(), 1);
    EXPECT_EQ(page.title(), "売上明細表");
    EXPECT_EQ(row(2), "摘要");
    const int before = runs;
    doubleClick(2); // nothing at the description level
    EXPECT_EQ(runs, before);
    EXPECT_EQ(page.summaryLevel(), 1);

    page.back(false);
    EXPECT_EQ(page.summaryLevel(), 0);
    EXPECT_EQ(page.title(), "月別科目一覧表");
    EXPECT_EQ(row(2), "売上");
    // Both calls are refused at the category level, each with its own message. With true the
    // preview message comes alone, so that check goes before the one on the level.
    page.back(false);
    page.back(true);
    EXPECT_EQ(messages.texts_shown(), QStringList({"task:確認|現在は科目一覧表示中です、これ以上は戻れません",
                                                   "task:確認|現在印刷プレビュー中です"}));
}

TEST_F(MonthlyPageTest, RefusedRowsBeep)
{
    // headings, totals, blanks and the net row, and a row below the table
    for (int r : {1, 4, 5, 6, 8, 9, 10, 20}) {
        // Cleared on each round, so the comparison demands exactly one beep for each refused row.
        // Rows 2, 3 and 7 are left out because they hold the categories 売上, 利息 and 消耗品費.
        messages.shown.clear();
        doubleClick(r);
        EXPECT_EQ(messages.texts_shown(), QStringList({"beep:"})) << r;
        EXPECT_EQ(page.summaryLevel(), 0);
    }
}

TEST_F(MonthlyPageTest, BookChoiceRebuildsForThatBookAtTheCategoryLevel)
{
    QComboBox* select = page.findChild<QComboBox*>("notes_select");
    ASSERT_EQ(select->count(), 3);
    EXPECT_EQ(page.bookKinds(), QStringList({"全帳簿", "現金", "預金"}));
    doubleClick(2);
    ASSERT_EQ(page.summaryLevel(), 1);
    // Setting the index from code does not send activated(), which Qt reserves for a user's
    // choice, so the signal is emitted by hand.
    select->setCurrentIndex(2);
    emit select->activated(2);
    EXPECT_EQ(page.summaryLevel(), 0);
    EXPECT_EQ(row(2), "利息");
    EXPECT_EQ(page.grid()->cell(14, 2), "3");
    // Filling the list again falls back to the first entry, all books, even though the bank book
    // was chosen.
    page.fillBookChoice(ld);
    EXPECT_EQ(select->currentIndex(), 0);
}

// What the monthly sum does at the description level: back to categories with the same book, and a
// double-click drills down again.
TEST_F(MonthlyPageTest, SumAtDescriptionLevelKeepsTheBook)
{
    QComboBox* select = page.bookChoice();
    select->setCurrentIndex(1);
    emit select->activated(1);
    ASSERT_EQ(row(2), "売上");
    doubleClick(2);
    ASSERT_EQ(page.title(), "売上明細表");
    // The level is reset before the refresh because the rebuild reads it from the options; the
    // book choice is left alone.
    page.resetLevel();
    page.refresh();
    EXPECT_EQ(select->currentIndex(), 1);
    EXPECT_EQ(page.title(), "月別科目一覧表");
    // For the main book alone 利息 drops out, so 消耗品費 stands in row 6 rather than row 7 as with all
    // books.
    EXPECT_EQ(row(6), "消耗品費");
    doubleClick(6);
    EXPECT_EQ(page.title(), "消耗品費明細表");
    EXPECT_EQ(page.options().kindSel, "現金");
}

TEST_F(MonthlyPageTest, GridGrowsAndNeverShrinks)
{
    EXPECT_EQ(page.grid()->rowCount(), MonthlyGrid::InitialRows);
    // The names run from 科目00 to 科目59. With 売上 and 利息 that makes 62 income labels, plus one
    // expense label and ten spare rows: 73.
    for (int i = 0; i < 60; ++i)
        ld.dataLines.Add(Line("2024/05/01", QStringLiteral("科目%1").arg(i, 2, 10, QChar('0')), "1", "0"));
    page.refresh();
    const int grown = page.grid()->rowCount();
    EXPECT_EQ(grown, 62 + 1 + 10); // income and expense labels and ten
    // The new table has six rows, the net in row 5. Rows 6 and 40 held labels of the larger table,
    // so they must be blanked even though the grid keeps its height.
    ld.dataLines.Clear();
    ld.dataLines.Add(Line("2024/04/01", "売上", "5", "0"));
    page.refresh();
    EXPECT_EQ(page.grid()->rowCount(), grown);
    EXPECT_EQ(row(5), "【収　支　計】");
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(40), "");
}

// Scrolled down and right, the grid keeps the month row on top and the label columns on the left, each
// in step with the body beside it; a double-click on a frozen label drills down as on the body.
TEST_F(MonthlyPageTest, TheMonthRowAndTheLabelsStayWhenTheGridScrolls)
{
    MonthlyGrid* g = page.grid();
    // Small enough that both scroll bars get a range. The events are processed so that the new
    // layout is in place before the maximums are read.
    page.resize(500, 300);
    QApplication::processEvents();
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum() / 2);
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    // Makes sure the body has really left row 0 and the label columns; otherwise the frozen parts
    // would match it without having held still.
    ASSERT_GT(g->rowAt(5), 0);
    ASSERT_GT(g->columnAt(5), 1);

    // The frozen parts are table views of their own, placed over the grid's viewport, so their
    // position and scrolling have to be compared with the body's.
    QTableView* top = g->frozenRow();
    QTableView* left = g->frozenColumns();
    EXPECT_EQ(top->geometry().topLeft(), g->viewport()->geometry().topLeft());
    EXPECT_EQ(top->rowAt(5), 0);
    EXPECT_EQ(left->columnAt(5), 0);
    EXPECT_EQ(left->width(), g->columnWidth(0) + g->columnWidth(1));
    for (int y : {40, 100, 200}) {
        EXPECT_EQ(left->rowAt(y), g->rowAt(y)) << y;
        EXPECT_EQ(top->columnAt(300), g->columnAt(300));
    }
    EXPECT_TRUE(top->isVisible() && left->isVisible());

    // A double-click on the frozen label 売上 goes down to its descriptions.
    g->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_EQ(row(2), "売上");
    // The press goes to the frozen view's own viewport, which the doubleClick() helper does not
    // reach, as it clicks on the body.
    const QPoint at = left->visualRect(left->model()->index(2, 1)).center();
    QTest::mousePress(left->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(left->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(page.summaryLevel(), 1);
}

// With negative balances in red, the net cell "-2,997" is drawn red and a positive figure is not.
TEST_F(MonthlyPageTest, NegativeFiguresDrawnRed)
{
    MonthlyGrid* g = page.grid();
    // The April net over all books: 5,000 + 3 - 8,000 = -2,997.
    ASSERT_EQ(g->cell(2, 10), "-2,997");
    // Grabs the cell as an image and looks for one clearly red pixel. The limits leave room for
    // the blended edges of the letters while ruling out black text and a white background.
    const auto hasRed = [g](int col, int r) {
        const QImage img = g->viewport()->grab(g->visualRect(g->model()->index(r, col))).toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(hasRed(2, 10));
    g->setNegativeRed(true);
    EXPECT_TRUE(hasRed(2, 10));
    EXPECT_FALSE(hasRed(2, 2));
}

TEST(GraphPage, NamedFieldsHoldTextsHintsBarsAndFittedFonts)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    ld.dataLines.Add(Entry("2024/04/01", "123456789", "0"));
    ld.dataLines.Add(Entry("2024/05/01", "0", "1"));
    GraphPage page;
    page.setRange(GraphRange(ld));
    page.showFigures(ComputeGraphFigures(BuildMonthlySummary(ld, {}), ld.fiscalYear, ld.startMonth));
    EXPECT_EQ(page.range(), "2024年04月01日～2025年03月31日");
    EXPECT_EQ(page.field("month1")->text, "4月度");
    EXPECT_EQ(page.field("month1")->hint, "2024/4/01");
    EXPECT_EQ(page.field("tincome1")->text, "123,456,789");
    EXPECT_EQ(page.field("tincome1")->font.pointSize(), 8);
    EXPECT_EQ(page.field("texpenses2")->text, "1");
    // Bars stand on the line y = 335 and the largest figure gets the full 300: 35 + 300 = 335. The
    // expense of 1 yen would scale to nothing, yet its bar is 5 high, from 330 to 335. Months are
    // 96 apart and the expense bar sits 41 to the right of its month's start.
    EXPECT_EQ(page.field("income1")->rect, QRect(93, 35, 35, 300));
    EXPECT_EQ(page.field("expenses2")->rect, QRect(93 + 96 + 41, 330, 35, 5));
    EXPECT_EQ(page.field("rsagaku12")->rect, QRect(93 + 96 * 11, 527, 78, 20));
    EXPECT_EQ(page.field("maxlevel")->text, "123,456,789");

    // Reduced stays reduced after a reset to short figures.
    page.resetGraph(2026);
    EXPECT_EQ(page.field("tincome1")->text, "0");
    EXPECT_EQ(page.field("tincome1")->font.pointSize(), 8);
    EXPECT_EQ(page.field("month3")->text, "3月");
    EXPECT_EQ(page.field("month3")->hint, "2026/03/01");
    EXPECT_EQ(page.field("income1")->rect.height(), 0);
    EXPECT_EQ(page.field("maxlevel")->text, "");
}

} // namespace
