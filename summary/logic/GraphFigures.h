// The figures of the income/expense graph, taken from the two total rows of the monthly table.
#pragma once

#include "common/Currency.h"
#include "summary/logic/MonthlySummary.h"

#include <QDate>
#include <QString>
#include <array>

struct GraphMonth {
    QString month;     // caption
    QString monthHint; // first day of the month, "2013/4/01"
    QString tincome, rincome, texpenses, rexpenses, sagaku, rsagaku;
    int incomeHeight = 0, incomeTop = 0;
    int expenseHeight = 0, expenseTop = 0;
};

struct GraphFigures {
    std::array<GraphMonth, 12> months; // fiscal month K at index K - 1
    Currency graphMax;
    QString maxlevel, divlevel;
};

// The bars stand on y = BarBase; a bar of graphMax is BarScale high.
inline constexpr int BarBase = 335;
inline constexpr int BarScale = 300;
inline constexpr int SmallBarHeight = 5;

// The state before any summary of the open year: zero figures, calendar month captions, no scale.
GraphFigures ResetGraphFigures(int currentYear);
// Fills from the table's total rows; the month hints follow the fiscal year.
GraphFigures ComputeGraphFigures(const SummaryTable& table, int fiscalYear, int startMonth);
// A figure text read as the graph reads it: separators removed, unreadable counting as 0.
Currency GraphValue(const QString& text);
// Bar height of `text` on the scale `graphMax` (> 0), with the small-amount minimum.
int BarHeight(const QString& text, Currency graphMax);
// The point size a figure field takes for `text` (8 or 7), or 0 when it keeps its size.
int FigureFontSize(const QString& text);
// Same for the scale fields maxlevel and divlevel.
int ScaleFontSize(const QString& text);
// "2013年04月01日～2014年03月31日".
QString GraphRange(const LedgerData& ld);
