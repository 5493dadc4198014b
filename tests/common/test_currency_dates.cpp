/*
 * Checks the conversions between text and two kinds of value: amounts, held as 64-bit counts of
 * ten-thousandths, and dates. Amounts are parsed, compared by raw value and printed again, so an
 * error in either direction shows. Sums are tried at the lower limit of the range, and dates in
 * their short and long forms and by their place in a fiscal year.
 */
#include "common/Currency.h"
#include "common/Dates.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

TEST(Currency, TextRoundTrip)
{
    struct Case { const char16_t* text; int64_t raw; const char16_t* back; };
    // raw is the amount times 10000, so 12.5 is 125000. A fifth decimal rounds half away from
    // zero: -0.00005 becomes -1 and 2.34565 becomes 23457. Printing drops a plus sign, outer
    // blanks and trailing zeros, so back may differ from text.
    const Case cases[] = {
        {u"", 0, u"0"},
        {u"0", 0, u"0"},
        {u"1500", 15000000, u"1500"},
        {u"-300", -3000000, u"-300"},
        {u"0.5", 5000, u"0.5"},
        {u"12.5", 125000, u"12.5"},
        {u"1200.50", 12005000, u"1200.5"},
        {u"0.0001", 1, u"0.0001"},
        {u"-0.00005", -1, u"-0.0001"},
        {u"2.34565", 23457, u"2.3457"},
        {u"999999999999", 9999999999990000, u"999999999999"},
        {u"+7", 70000, u"7"},
        {u" 42 ", 420000, u"42"},
    };
    for (const Case& c : cases) {
        const Currency v = TextToAmount(QString::fromUtf16(c.text));
        EXPECT_EQ(v.raw(), c.raw) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(AmountToText(v), QString::fromUtf16(c.back));
    }
}

TEST(Currency, NotANumberIsAnError)
{
    // Separators are refused too, so what FormatYen prints, such as 1,500, does not parse until
    // its commas are removed. The full-width digit is no digit here, and the long run of nines
    // exceeds the range.
    for (const char16_t* bad : {u"abc", u"1,000", u"-", u".", u"1.2.3", u"1e5", u"９", u"99999999999999999999"})
        EXPECT_THROW(TextToAmount(QString::fromUtf16(bad)), ConvertError) << QString::fromUtf16(bad).toStdString();
}

TEST(Currency, FormatsWholeYenWithSeparators)
{
    EXPECT_EQ(FormatYen(Currency::fromYen(0)), u"0");
    EXPECT_EQ(FormatYen(Currency::fromYen(1500)), u"1,500");
    EXPECT_EQ(FormatYen(Currency::fromYen(-2000)), u"-2,000");
    EXPECT_EQ(FormatYen(Currency::fromYen(999999999999)), u"999,999,999,999");
    EXPECT_EQ(FormatYen(Currency::fromRaw(125000)), u"13");   // 12.5 rounds away from zero
    EXPECT_EQ(FormatYen(Currency::fromRaw(-4000)), u"0");     // -0.4 shows as 0, not -0
    EXPECT_EQ(FormatCurrencySymbol(Currency::fromYen(15000)), u"\\15,000");
    // Symbol, minus sign, amount; screens and paper draw the symbol as the yen sign.
    EXPECT_EQ(FormatCurrencySymbol(Currency::fromYen(-300)), u"\\-300");
    EXPECT_EQ(FormatCurrencySymbol(Currency::fromYen(-300), ShownCurrencySymbol), u"\u00A5-300");
}

// A sum is in range only where its text reads back: the lowest 64-bit value is not.
TEST(Currency, CheckedSumsStopWhereTheTextStopsReadingBack)
{
    // Raw -9223372036854775807, one above the 64-bit minimum. One step lower would still fit the
    // integer, but its text is refused, so the sums must stop here.
    const Currency lowest = TextToAmount(u"-922337203685477.5807");
    const Currency tiny = TextToAmount(u"0.0001");
    Currency out;
    EXPECT_FALSE(Currency::checkedSubtract(lowest, tiny, out));
    // Adding raw -1 is the same step down as the subtraction above, and must fail alike.
    EXPECT_FALSE(Currency::checkedAdd(lowest, Currency() - tiny, out));
    EXPECT_TRUE(Currency::checkedAdd(lowest, tiny, out));
    EXPECT_EQ(Currency::clampedSubtract(lowest, tiny), lowest);
    Currency back;
    EXPECT_FALSE(TryTextToAmount(u"-922337203685477.5808", back));
}

TEST(Dates, ShortFormParsesAndPrints)
{
    QDate d;
    ASSERT_TRUE(TryParseShortDate(u"2013/04/01", d));
    EXPECT_EQ(d, QDate(2013, 4, 1));
    // Month and day may be written with one digit; printing pads them to two.
    ASSERT_TRUE(TryParseShortDate(u"2013/4/1", d));
    EXPECT_EQ(DateToShort(d), u"2013/04/01");
    EXPECT_EQ(DateToLong(d), u"2013年4月1日");
    // The whole text must match, so even one trailing blank fails, as does a day the month does
    // not have.
    for (const char16_t* bad : {u"", u"2013-04-01", u"2013/02/30", u"2013/4", u"2013/04/01 ", u"x"})
        EXPECT_FALSE(TryParseShortDate(QString::fromUtf16(bad), d)) << QString::fromUtf16(bad).toStdString();
    EXPECT_THROW(ParseShortDate(u"2013/13/01"), ConvertError);
}

TEST(Dates, PeriodOrdinalFollowsFiscalYear)
{
    // Both tables are indexed by calendar month, 1 to 12, not by place in the fiscal year: entries
    // 4 to 12 fall in 2013 and 1 to 3 in 2014.
    MonthDates start{}, end{};
    for (int m = 1; m <= 12; ++m) {
        const int y = m >= 4 ? 2013 : 2014;
        start[m] = QDate(y, m, 1);
        end[m] = QDate(y, m, start[m].daysInMonth());
    }
    EXPECT_EQ(PeriodOrdinal(QDate(2013, 4, 10), start, end, 4), 1);
    EXPECT_EQ(PeriodOrdinal(QDate(2014, 3, 31), start, end, 4), 12);
    EXPECT_EQ(PeriodOrdinal(QDate(2014, 1, 1), start, end, 4), 10);
    // The day before the year starts lies in none of the twelve periods and gives 13, one past the
    // last.
    EXPECT_EQ(PeriodOrdinal(QDate(2013, 3, 31), start, end, 4), 13);
}
