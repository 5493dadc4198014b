// The count calculation, typing into a count, the money text of the sheet and the Japanese date texts.
#include "tallycoin/logic/Calculation.h"
#include "tallycoin/logic/CountEntry.h"
#include "tallycoin/logic/EraDate.h"

#include <gtest/gtest.h>
#include <limits>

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
    EXPECT_EQ(odd.values[3], -2000);
    EXPECT_EQ(odd.values[8], 2.5L);
    EXPECT_EQ(odd.sum, -1997.5L);
}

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
    EXPECT_EQ(a.raw(), 123457);
    ASSERT_TRUE(ToAmount(-0.00005L, a));
    EXPECT_EQ(a.raw(), -1);
    ASSERT_TRUE(ToAmount(900000000000000.0L, a)); // 9 × 10^14 yen still fits
    EXPECT_EQ(a, Currency::fromYen(900000000000000));

    Currency untouched = Currency::fromYen(7);
    for (long double bad : {1e15L, -1e15L, 1e300L, std::numeric_limits<long double>::infinity(),
                            std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_FALSE(ToAmount(bad, untouched));
        EXPECT_EQ(untouched, Currency::fromYen(7));
    }
}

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
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ShortWeekdayName(QDate(2026, 3, 9).addDays(i)), QString::fromUtf8(names[i]));
}
