/*
 * Checks the figures behind a year graph: texts for monthly and running amounts, bar heights and
 * positions, scale captions and font sizes. Most tests post entries to a LedgerData, condense them
 * with BuildMonthlySummary and hand the result to ComputeGraphFigures together with the same
 * fiscal year and start month. The months array is indexed from 0, so fiscal month 1 is months[0].
 * The reset and font size tests call their functions directly, without a ledger.
 */
#include "summary/logic/GraphFigures.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

// A year of fiscal month figures: income and expense per fiscal month 1..12 (whole yen).
GraphFigures Figures(const std::map<int, qint64>& income, const std::map<int, qint64>& expense, int startMonth = 4)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, startMonth);
    const auto add = [&](int k, qint64 in, qint64 ex) {
        const int m = FiscalToCalendarMonth(k, startMonth);
        // Months before the start month belong to the next calendar year: with an April start,
        // fiscal month 10 is January 2025.
        const int y = m >= startMonth ? 2024 : 2025;
        ld.dataLines.Add(Entry(QDate(y, m, 1).toString("yyyy/MM/dd"), QString::number(in), QString::number(ex)));
    };
    // Income and expense become separate entries, so a month present in both maps gets two lines
    // that the summary has to add up.
    for (const auto& [k, v] : income)
        add(k, v, 0);
    for (const auto& [k, v] : expense)
        add(k, 0, v);
    return ComputeGraphFigures(BuildMonthlySummary(ld, {}), ld.fiscalYear, ld.startMonth);
}

TEST(Graph, RunningTotalsScaleAndBars)
{
    const GraphFigures g = Figures({{1, 100000}, {3, 50000}}, {{2, 30000}});
    EXPECT_EQ(g.months[0].rincome, "100,000");
    EXPECT_EQ(g.months[1].rincome, "100,000");
    EXPECT_EQ(g.months[2].rincome, "150,000");
    EXPECT_EQ(g.months[11].rincome, "150,000");
    EXPECT_EQ(g.months[1].sagaku, "-30,000");
    EXPECT_EQ(g.months[1].rsagaku, "70,000");
    EXPECT_EQ(g.months[2].rsagaku, "120,000");
    EXPECT_EQ(g.months[2].rexpenses, "30,000");
    // The scale follows the largest single monthly amount, not the running total of 150,000. The
    // tallest bar is 300 high, so 30,000 gives 300 * 30,000 / 100,000 = 90, and bars stand on a
    // base at 335, so top plus height is 335.
    EXPECT_EQ(g.graphMax, Currency::fromYen(100000));
    EXPECT_EQ(g.months[0].incomeHeight, 300);
    EXPECT_EQ(g.months[0].incomeTop, 35);
    EXPECT_EQ(g.months[1].incomeHeight, 0);
    EXPECT_EQ(g.months[1].incomeTop, 335);
    EXPECT_EQ(g.months[1].expenseHeight, 90);
    EXPECT_EQ(g.months[2].incomeHeight, 150);
    EXPECT_EQ(g.maxlevel, "100,000");
    EXPECT_EQ(g.divlevel, "50,000");
}

TEST(Graph, SmallAmountStillShowsAndNothingGivesScaleOne)
{
    const GraphFigures g = Figures({{1, 1000000}}, {{2, 1}});
    // In proportion, 1 yen of 1,000,000 would be far below one unit, so it is raised to 5. A zero
    // amount stays at 0.
    EXPECT_EQ(g.months[1].expenseHeight, 5);
    EXPECT_EQ(g.months[1].expenseTop, 330);
    EXPECT_EQ(g.months[2].expenseHeight, 0);

    // With no entries the maximum becomes 1, which keeps the scale from being zero; half of it
    // shows as 0 in whole yen.
    const GraphFigures none = Figures({}, {});
    EXPECT_EQ(none.graphMax, Currency::fromYen(1));
    EXPECT_EQ(none.maxlevel, "1");
    EXPECT_EQ(none.divlevel, "0");
    for (const GraphMonth& m : none.months) {
        EXPECT_EQ(m.incomeHeight, 0);
        EXPECT_EQ(m.tincome, "0");
        EXPECT_EQ(m.rsagaku, "0");
    }
}

TEST(Graph, NoIncomeGivesNegatedDifferences)
{
    const GraphFigures g = Figures({}, {{1, 700}, {2, 300}});
    EXPECT_EQ(g.months[0].tincome, "0");
    EXPECT_EQ(g.months[0].rincome, "0");
    EXPECT_EQ(g.months[0].sagaku, "-700");
    // The running difference adds up the negative months: -700 - 300 = -1,000.
    EXPECT_EQ(g.months[1].rsagaku, "-1,000");
}

// Monthly figures near the 32-bit limit: the running totals and the scale go past it unharmed.
TEST(Graph, YearAboveTwoToTheThirtyFirst)
{
    const GraphFigures g = Figures({{1, 2000000000}, {2, 2000000000}, {3, 1000000000}}, {{1, 3000000000}});
    EXPECT_EQ(g.months[1].rincome, "4,000,000,000");
    EXPECT_EQ(g.months[2].rincome, "5,000,000,000");
    EXPECT_EQ(g.months[0].sagaku, "-1,000,000,000");
    EXPECT_EQ(g.months[11].rsagaku, "2,000,000,000");
    EXPECT_EQ(g.maxlevel, "3,000,000,000");
    EXPECT_EQ(g.divlevel, "1,500,000,000");
    // The expense of 3,000,000,000 sets the scale, so an income of 2,000,000,000 is 200 high and
    // 1,000,000,000 is 100.
    EXPECT_EQ(g.months[0].expenseHeight, 300);
    EXPECT_EQ(g.months[0].incomeHeight, 200);
    EXPECT_EQ(g.months[2].incomeHeight, 100);
}

TEST(Graph, OctoberYearCaptionsHintsAndRange)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 10);
    ld.dataLines.Add(Entry("2013/10/05", "1", "0"));
    const GraphFigures g = ComputeGraphFigures(BuildMonthlySummary(ld, {}), ld.fiscalYear, ld.startMonth);
    EXPECT_EQ(g.months[0].month, "10月度");
    EXPECT_EQ(g.months[0].monthHint, "2013/10/01");
    EXPECT_EQ(g.months[3].month, "1月度");
    // Index 3 is the fourth month from October, so the year has moved on to 2014. The hint leaves
    // the month unpadded, whereas GraphRange pads it.
    EXPECT_EQ(g.months[3].monthHint, "2014/1/01");
    EXPECT_EQ(GraphRange(ld), "2013年10月01日～2014年09月30日");
}

TEST(Graph, ResetShowsCalendarMonthsAndZeros)
{
    const GraphFigures g = ResetGraphFigures(2026);
    EXPECT_EQ(g.months[0].month, "1月");
    EXPECT_EQ(g.months[11].month, "12月");
    EXPECT_EQ(g.months[11].monthHint, "2026/12/01");
    EXPECT_EQ(g.months[5].rexpenses, "0");
    EXPECT_EQ(g.months[5].incomeHeight, 0);
    // A reset puts the top at 0, unlike the 335 of a computed month without income, and leaves the
    // scale captions empty.
    EXPECT_EQ(g.months[5].incomeTop, 0);
    EXPECT_EQ(g.maxlevel, "");
    EXPECT_EQ(g.divlevel, "");
}

TEST(Graph, TextFittingSizes)
{
    EXPECT_EQ(FigureFontSize("1,234,567"), 0);
    EXPECT_EQ(FigureFontSize("123,456,789"), 8);
    EXPECT_EQ(FigureFontSize("-123,456,789"), 8);
    EXPECT_EQ(FigureFontSize("1,234,567,890"), 7);
    // The size does not simply shrink with length: 13 characters give 7, but 14 give 0 again,
    // while ScaleFontSize returns 8 for the same text.
    EXPECT_EQ(FigureFontSize("12,345,678,901"), 0);
    EXPECT_EQ(ScaleFontSize("12,345,678,901"), 8);
    EXPECT_EQ(ScaleFontSize("1,234,567"), 0);
}

} // namespace
