/*
 * Computes the texts and bar geometry of a twelve-month graph from a finished SummaryTable.
 * ComputeGraphFigures first walks the months, collecting monthly and running figures and the
 * largest total, and only then sizes the bars, since each height depends on that maximum. Figures
 * travel as formatted text and are read back with the separators removed; running sums use
 * CheckedTotal, so an overflow stays visible as out of range.
 */
#include "summary/logic/GraphFigures.h"

#include "common/Dates.h"
#include "common/Fields.h"

#include <algorithm>

namespace {

// 300 × v ÷ max, truncated; a product beyond 64 bits goes through the wider type.
int64_t ScaledHeight(int64_t v, int64_t max)
{
    // `max` must not be 0. Multiplying before dividing keeps small ratios from becoming 0 too
    // early.
    int64_t product = 0;
    if (!__builtin_mul_overflow(v, int64_t{BarScale}, &product))
        return product / max;
    return static_cast<int64_t>(static_cast<long double>(v) * BarScale / static_cast<long double>(max));
}

// y grows downwards, so the top is the base less the height: "50,000" on a scale of 200,000 is 75
// high with its top at 260.
void SetBar(const QString& text, Currency graphMax, int& height, int& top)
{
    height = BarHeight(text, graphMax);
    top = BarBase - height;
}

} // namespace

Currency GraphValue(const QString& text)
{
    Currency c;
    return TryTextToAmount(RemoveCommas(text), c) ? c : Currency();
}

int BarHeight(const QString& text, Currency graphMax)
{
    const int64_t h = ScaledHeight(GraphValue(text).raw(), graphMax.raw());
    // An amount too small for one unit, such as "1" on a scale of 1,000,000, still gets a bar of
    // 5. Only the exact text "0" stays without one.
    if (h == 0 && text != u"0")
        return SmallBarHeight;
    // Only a negative month or a figure above the scale can leave the range; keep it drawable.
    return static_cast<int>(std::clamp<int64_t>(h, -1000000, 1000000));
}

// The length includes separators and sign: "100,000,000" has 11 characters and takes 8,
// "1,000,000,000" has 13 and takes 7.
int FigureFontSize(const QString& text)
{
    const qsizetype n = text.size();
    return n == 11 || n == 12 ? 8 : n == 13 ? 7 : 0;
}

int ScaleFontSize(const QString& text)
{
    const qsizetype n = text.size();
    return n >= 11 && n <= 14 ? 8 : 0;
}

// graphMax stays zero here, so it must not be passed to BarHeight, which divides by it.
GraphFigures ResetGraphFigures(int currentYear)
{
    GraphFigures g;
    for (int k = 1; k <= 12; ++k) {
        GraphMonth& m = g.months[static_cast<size_t>(k - 1)];
        m.month = QStringLiteral("%1月").arg(k);
        m.monthHint = DateToShort(QDate(currentYear, k, 1));
        m.tincome = m.rincome = m.texpenses = m.rexpenses = m.sagaku = m.rsagaku = QStringLiteral("0");
    }
    return g;
}

GraphFigures ComputeGraphFigures(const SummaryTable& t, int fiscalYear, int startMonth)
{
    GraphFigures g;
    // A negative row index means the table has no such section; its months then count as "0".
    const auto cell = [&t](int row, int col) {
        return row < 0 ? QStringLiteral("0") : t.rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
    };
    int y = fiscalYear;
    int c = startMonth;
    // A month total shown as out of range carries into every running figure after it.
    const auto total = [](const QString& figure) {
        Currency c;
        return TryTextToAmount(RemoveCommas(figure), c) ? CheckedTotal(c) : CheckedTotal::outOfRange();
    };
    CheckedTotal rin, rex, rsa;
    for (int k = 1; k <= 12; ++k) {
        GraphMonth& m = g.months[static_cast<size_t>(k - 1)];
        m.month = t.rows[0][static_cast<size_t>(k + 1)];
        m.monthHint = QStringLiteral("%1/%2/01").arg(y).arg(c);
        // The year moves on with the calendar: from April 2013 the ninth hint is "2013/12/01" and
        // the tenth "2014/1/01".
        if (++c > 12) {
            c = 1;
            ++y;
        }
        m.tincome = cell(t.incomeTotalRow, k + 1);
        m.texpenses = cell(t.expenseTotalRow, k + 1);
        const CheckedTotal in = total(m.tincome);
        const CheckedTotal ex = total(m.texpenses);
        // A total out of range has no usable value and is left out of the scale.
        for (const CheckedTotal& t : {in, ex})
            if (!t.isOutOfRange())
                g.graphMax = std::max(g.graphMax, t.value());
        CheckedTotal net = in;
        net -= ex;
        rin += in;
        rex += ex;
        rsa += net;
        // The first running figure is the month's own text, taken over unchanged.
        m.rincome = k == 1 ? m.tincome : FormatYen(rin);
        m.rexpenses = k == 1 ? m.texpenses : FormatYen(rex);
        m.sagaku = FormatYen(net);
        m.rsagaku = FormatYen(rsa);
    }
    // With no positive total the scale becomes 1 yen, which keeps the division in BarHeight valid.
    if (g.graphMax == Currency())
        g.graphMax = Currency::fromYen(1);
    for (GraphMonth& m : g.months) {
        SetBar(m.tincome, g.graphMax, m.incomeHeight, m.incomeTop);
        SetBar(m.texpenses, g.graphMax, m.expenseHeight, m.expenseTop);
    }
    g.maxlevel = FormatYen(g.graphMax);
    // Half the scale in whole yen, cut off: 75,001 gives 37,500.
    g.divlevel = FormatYen(Currency::fromYen(g.graphMax.raw() / Currency::Scale / 2));
    return g;
}

QString GraphRange(const LedgerData& ld)
{
    const QString form = QStringLiteral("yyyy年MM月dd日");
    // Both arrays are indexed by calendar month, not by position in the fiscal year.
    return ld.periodStart[static_cast<size_t>(ld.startMonth)].toString(form) + QStringLiteral("～")
         + ld.periodEnd[static_cast<size_t>(ld.endMonth())].toString(form);
}
