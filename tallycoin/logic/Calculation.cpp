/*
 * Multiplies counts by their denominations and refuses results that an amount cannot hold.
 * CalculateWithinAmounts runs Calculate on the typed counts, tests each value and then the total
 * with ToAmount, and builds one notice naming the counts to be put back. The order of the
 * Denominations table fixes what index k means in all the arrays.
 */
#include "tallycoin/logic/Calculation.h"

#include <QStringList>
#include <cmath>

const std::array<Denomination, DenominationCount> Denominations{{
    {10000, u"10000円札", true},
    {5000, u"5000円札", true},
    {2000, u"2000円札", true},
    {1000, u"1000円札", true},
    {500, u"500円硬貨", false},
    {100, u"100円硬貨", false},
    {50, u"50円硬貨", false},
    {10, u"10円硬貨", false},
    {5, u"5円硬貨", false},
    {1, u"1円硬貨", false},
}};

CountResult Calculate(const CountValues& counts)
{
    CountResult r;
    for (int k = 0; k < DenominationCount; ++k) {
        r.values[k] = counts[k] * Denominations[k].yen;
        r.sum += r.values[k];
    }
    return r;
}

// With 922,337,203,685,477 yen as the largest whole amount, 100,000,000,000 notes of 10000 make
// 10^15 and are refused alone. 60,000,000,000 of them (6 × 10^14) and 100,000,000,000 of 5000 (5 ×
// 10^14) fit singly but not together, so both are refused if both were changed.
CheckedCalculation CalculateWithinAmounts(const CountValues& typed, const CountValues& accepted)
{
    CheckedCalculation c;
    c.result = Calculate(typed);
    Currency unused;
    CountValues kept = typed;
    bool valueTooLarge = false;
    for (int k = 0; k < DenominationCount; ++k)
        if (!ToAmount(c.result.values[k], unused)) {
            valueTooLarge = c.refused[k] = true;
            kept[k] = accepted[k];
        }
    // The total of what is left is checked too, so that one refusal is never followed by another.
    const bool totalTooLarge = !ToAmount(Calculate(kept).sum, unused);
    if (!valueTooLarge && !totalTooLarge)
        return c;
    // Counts equal to their accepted ones stay unnamed, since putting them back would change
    // nothing.
    if (totalTooLarge)
        for (int k = 0; k < DenominationCount; ++k)
            c.refused[k] = c.refused[k] || typed[k] != accepted[k];

    QStringList names;
    for (int k = 0; k < DenominationCount; ++k)
        if (c.refused[k])
            names << QString::fromUtf16(Denominations[k].caption);
    const QString reason = totalTooLarge ? QStringLiteral("合計金額が大きすぎるため、%1の枚数では計算できません。")
                                         : QStringLiteral("%1の金額が大きすぎるため、この枚数では計算できません。");
    c.refusal = Notice{QStringLiteral("確認してください。"),
                       reason.arg(names.join(u'、')) + QStringLiteral("枚数を元に戻しました。")};
    return c;
}

bool ToAmount(long double value, Currency& out)
{
    const long double raw = value * Currency::Scale;
    // 2^63 is exact in long double; anything at or past it cannot be held.
    constexpr long double limit = 9223372036854775808.0L;
    if (!std::isfinite(raw) || raw >= limit || raw <= -limit)
        return false;
    // llroundl takes halves away from zero: 0.00005 becomes raw 1, -0.00005 becomes raw -1.
    out = Currency::fromRaw(std::llroundl(raw));
    return true;
}

QString MoneyText(Currency amount)
{
    return FormatYen(amount);
}
