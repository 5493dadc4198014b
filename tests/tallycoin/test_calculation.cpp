// The count calculation and its refusals, typing into a count, the money text of the sheet and the
// Japanese date texts.
#include "tallycoin/logic/Calculation.h"
#include "tallycoin/logic/CountEntry.h"
#include "tallycoin/logic/EraDate.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

// Checks the arithmetic behind the sheet with tables of inputs and expected results: counts become
// values and a sum, values become fixed-point amounts, and amounts become money text. A count
// array runs from the 10000 yen note at index 0 down to the 1 yen coin at index 9. Calculate
// multiplies without a limit, while CalculateWithinAmounts also refuses what an amount cannot
// hold. The typing rule and the era and weekday texts are checked on their own, without a window.
TEST(CalculationTest, ValuesAndTotalOfTheCounts)
{
    // 3 × 10000, 1 × 5000, 7 × 100, 12 × 1.
    const CountValues counts{3, 1, 0, 0, 0, 7, 0, 0, 0, 12};
    const CountResult r = Calculate(counts);
    const long double expected[] = {30000, 5000, 0, 0, 0, 700, 0, 0, 0, 12};
    for (int k = 0; k < DenominationCount; ++k)
        EXPECT_EQ(r.values[k], expected[k]) << k;
    EXPECT_EQ(r.sum, 35712);
}

TEST(CalculationTest, EveryDenominationOnceAndSignedOrPartCounts)
{
    const CountResult all = Calculate({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(all.sum, 18666); // 10000+5000+2000+1000+500+100+50+10+5+1
    const CountResult odd = Calculate({0, 0, 0, -2, 0, 0, 0, 0, 0.5L, 0});
    // Index 3 is the 1000 yen note and index 8 the 5 yen coin, so the sum is -2 × 1000 + 0.5 × 5 =
    // -1997.5. The part that is no whole yen survives in the result and is rounded later, when the
    // money text is made.
    EXPECT_EQ(odd.values[3], -2000);
    EXPECT_EQ(odd.values[8], 2.5L);
    EXPECT_EQ(odd.sum, -1997.5L);
}

// The limit falls between two whole counts: 92,233,720,368 × 10000 = 922,337,203,680,000 fits, and
// one note more gives 922,337,203,690,000, which is above the limit. Values are checked first and
// the total afterwards.
TEST(CalculationTest, CountsWhoseValuesOrTotalAnAmountCannotHoldAreRefused)
{
    // An amount holds up to 922,337,203,685,477 yen: 92,233,720,368 notes of 10000 yen, not one more.
    const long double huge = std::numeric_limits<long double>::max() / 2; // its value is no finite number
    const struct {
        const char* name;
        CountValues typed;
        // The counts of the last calculation that was taken; a total that is too large refuses the
        // counts that differ from these. With 9e10 notes of 10000 accepted, adding 1e10 notes of
        // 5000 makes 9e14 + 5e13 = 9.5e14 yen, so index 1 alone is refused.
        CountValues accepted;
        // Indexes in ascending order, as the loop below collects them. In the case of a value and
        // then the total, index 0 is refused for its own 1e15 yen; the rest still make 4.5e14 +
        // 6e14 = 1.05e15, so 1 and 2 follow.
        std::vector<int> refused;
        const char* reason; // empty: taken
    } cases[] = {
        {"the largest count that fits", {92233720368.0L, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}, ""},
        {"one more note", {92233720369.0L, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0}, "10000円札の金額が大きすぎる"},
        {"negative", {0, 0, 0, 0, 0, 0, 0, 0, 0, -1e15L}, {}, {9}, "1円硬貨の金額が大きすぎる"},
        {"past the floating range", {0, 0, 0, 0, 0, 0, 0, 0, huge, 0}, {}, {8}, "5円硬貨の金額"},
        {"two values", {1e11L, 1e12L, 0, 0, 0, 0, 0, 0, 0, 3}, {}, {0, 1}, "10000円札、5000円札の金額"},
        // Each value fits; the total does not: only the count changed since the last calculation goes.
        {"the total after one change", {9e10L, 1e10L, 0, 0, 0, 0, 0, 0, 0, 0}, {9e10L, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1}, "合計金額が大きすぎるため、5000円札の枚数"},
        {"the total after two changes", {9e10L, 1e10L, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0, 1}, "合計金額"},
        // Without the refused count the total still does not fit: the others go with it at once.
        {"a value and then the total", {1e11L, 9e10L, 3e11L, 0, 0, 0, 0, 0, 0, 0}, {}, {0, 1, 2}, "合計金額"},
        {"an unchanged count is kept", {1e11L, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0}, "10000円札"},
    };
    for (const auto& c : cases) {
        const CheckedCalculation r = CalculateWithinAmounts(c.typed, c.accepted);
        std::vector<int> refused;
        for (int k = 0; k < DenominationCount; ++k)
            if (r.refused[k])
                refused.push_back(k);
        EXPECT_EQ(refused, c.refused) << c.name;
        if (!*c.reason) {
            EXPECT_FALSE(r.refusal) << c.name;
            // A calculation that is taken must give the same figures as the unchecked one.
            EXPECT_EQ(r.result.values, Calculate(c.typed).values) << c.name;
            EXPECT_EQ(r.result.sum, Calculate(c.typed).sum) << c.name;
            continue;
        }
        // Has to be an ASSERT, since the lines below read through the optional refusal.
        ASSERT_TRUE(r.refusal) << c.name;
        EXPECT_EQ(r.refusal->heading, QStringLiteral("確認してください。"));
        EXPECT_TRUE(r.refusal->text.contains(QString::fromUtf8(c.reason))) << r.refusal->text.toStdString();
        EXPECT_TRUE(r.refusal->text.endsWith(QStringLiteral("枚数を元に戻しました。"))) << c.name;
    }
}

// The result is the index of the zero to overwrite, or -1 when the key is inserted as usual. For
// "-0" and "3" it is 1, past the sign, so the field becomes "-3".
TEST(CountEntryTest, ADigitTypedIntoAZeroCountTakesThePlaceOfTheZero)
{
    const struct {
        const char* text;
        const char* typed;
        qsizetype replaced;
    } cases[] = {
        {"0", "3", 0},   {"0", "0", 0},   {"-0", "3", 1},  {"+0", "9", 1},
        {"12", "3", -1}, {"10", "3", -1}, {"0.", "5", -1}, {"0.0", "5", -1}, // a zero being typed stays
        {"0", ".", -1},  {"0", "-", -1},  {"0", "\b", -1}, {"0", "３", -1},  // only a digit the field takes
        {"", "3", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroReplacedByTyping(QString::fromUtf8(c.text), QString::fromUtf8(c.typed)), c.replaced)
            << c.text << " " << c.typed;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a negative amount that rounds
// to zero shows no minus sign. 999.49994 is first held as 999.4999, which is still below the half
// and gives 999.
TEST(CalculationTest, MoneyTextIsTheCurrencyFormWithoutTheYenSign)
{
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {12, "12"},          {1234, "1,234"},   {-1234, "-1,234"}, {35712, "35,712"},
        {1234567, "1,234,567"}, {2.5L, "3"},     {-2.5L, "-3"},     {-0.4L, "0"},      {999.49994L, "999"},
        {999999999999.0L, "999,999,999,999"},
    };
    for (const auto& c : cases) {
        Currency amount;
        ASSERT_TRUE(ToAmount(c.value, amount)) << c.text;
        EXPECT_EQ(MoneyText(amount), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(CalculationTest, AmountsRoundToTenThousandthsAndRefuseWhatCannotBeHeld)
{
    Currency a;
    ASSERT_TRUE(ToAmount(12.34567L, a));
    // The raw number counts ten-thousandths of a yen: 12.34567 is 123456.7 of them and rounds to
    // 123457. Below, -0.00005 is half of one and rounds away from zero to -1.
    EXPECT_EQ(a.raw(), 123457);
    ASSERT_TRUE(ToAmount(-0.00005L, a));
    EXPECT_EQ(a.raw(), -1);
    ASSERT_TRUE(ToAmount(900000000000000.0L, a)); // 9 × 10^14 yen still fits
    EXPECT_EQ(a, Currency::fromYen(900000000000000));

    // A refused value must leave the caller's amount as it was. Not-a-number is among the cases
    // because it compares false with both ends of a range, so a check that merely looks for values
    // beyond them would let it through.
    Currency untouched = Currency::fromYen(7);
    for (long double bad : {1e15L, -1e15L, 1e300L, std::numeric_limits<long double>::infinity(),
                            std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_FALSE(ToAmount(bad, untouched));
        EXPECT_EQ(untouched, Currency::fromYen(7));
    }
}

// The first day of an era already counts as its year 1 and the day before still belongs to the old
// era, hence the pairs of neighbouring dates. The year is padded to two digits but not cut: 2118 -
// 2018 = 100 prints three. Dates before the first era in the table give an empty text.
TEST(EraDateTest, EraNameAndTwoDigitYearAcrossTheEraChanges)
{
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2026, 3, 10), "令和08"},  {QDate(2019, 5, 1), "令和01"},  {QDate(2019, 4, 30), "平成31"},
        {QDate(1989, 1, 8), "平成01"},   {QDate(1989, 1, 7), "昭和64"},  {QDate(1926, 12, 25), "昭和01"},
        {QDate(1926, 12, 24), "大正15"}, {QDate(1912, 7, 30), "大正01"}, {QDate(1912, 7, 29), "明治45"},
        {QDate(1868, 9, 8), "明治01"},   {QDate(1868, 9, 7), ""},        {QDate(2118, 1, 1), "令和100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EraYearText(c.date), QString::fromUtf8(c.text)) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(EraDateTest, ShortWeekdayNames)
{
    // 2026-03-09 is a Monday.
    const char* names[] = {"月", "火", "水", "木", "金", "土", "日"};
    // Seven days in a row meet each weekday once, so a shifted name table fails here.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ShortWeekdayName(QDate(2026, 3, 9).addDays(i)), QString::fromUtf8(names[i]));
}
