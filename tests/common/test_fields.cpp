/*
 * Pins down the text helpers that cut records into fields and tidy the text that goes into them.
 * GetField and GetSemiField look a piece up by number and leave the line alone, while PopCsvField
 * takes the first field off the line it is given, so repeated calls walk through a record. The
 * others normalise amounts, outer blanks and characters that would break a record.
 */
#include "common/Fields.h"

#include <gtest/gtest.h>

TEST(GetField, CountsOnlyTerminatedPieces)
{
    struct Case { const char16_t* line; QChar sep; int n; const char16_t* want; };
    // A piece counts only when a separator closes it: the third field of "a,b,c," is c, but that
    // of "a,b,c" is empty. Numbers start at 1, and 0 gives empty text.
    const Case cases[] = {
        {u"a,b,c,", u',', 3, u"c"},
        {u"a,b,c", u',', 3, u""},
        {u"a,,c,", u',', 2, u""},
        {u"", u',', 1, u""},
        {u"", u',', 4, u""},
        {u"a,b,", u',', 0, u""},
        {u"x;y;", u';', 2, u"y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(QString::fromUtf16(c.line), c.sep, c.n), QString::fromUtf16(c.want))
            << QString::fromUtf16(c.line).toStdString() << " n=" << c.n;
}

TEST(GetSemiField, PastTheEndGivesLastTerminatedPiece)
{
    // Only two pieces are closed, so the fifth falls back to the second, where GetField would give
    // empty text.
    EXPECT_EQ(GetSemiField(u"x;y;", 5), u"y");
    EXPECT_EQ(GetSemiField(u"x;y;", 1), u"x");
    EXPECT_EQ(GetSemiField(u"xy", 1), u"");
    // No semicolon follows z, so it does not count and y is the last piece.
    EXPECT_EQ(GetSemiField(u"x;y;z", 3), u"y");
}

TEST(PopCsvField, QuotedAndPlainFields)
{
    struct Case { const char16_t* line; const char16_t* field; const char16_t* rest; };
    // rest is what stays in the line after the call. Enclosing quotes go and commas inside them
    // stay, but doubled quotes inside are left doubled. A quote never closed takes the remainder
    // of the line.
    const Case cases[] = {
        {u"\"a,b\",c", u"a,b", u"c"},
        {u"a,b", u"a", u"b"},
        {u"\"abc\"", u"abc", u""},
        {u"\"a", u"a", u""},
        {u"\"a,,b\",c", u"a,,b", u"c"},
        {u"\"say \"\"hi\"\"\",x", u"say \"\"hi\"\"", u"x"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        QString line = QString::fromUtf16(c.line);
        QString field;
        PopCsvField(line, field);
        EXPECT_EQ(field, QString::fromUtf16(c.field)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(line, QString::fromUtf16(c.rest)) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST(RemoveCommas, EmptyBecomesZero)
{
    EXPECT_EQ(RemoveCommas(u""), u"0");
    EXPECT_EQ(RemoveCommas(u","), u"0");
    EXPECT_EQ(RemoveCommas(u"1,234,567"), u"1234567");
}

TEST(TrimWide, RemovesBlanksIdeographicSpacesAndControls)
{
    EXPECT_EQ(TrimWide(u"\u3000\u3000"), u"");
    EXPECT_EQ(TrimWide(u"\u3000食費 "), u"食費");
    // Only the ends are trimmed; the ideographic space between the characters stays.
    EXPECT_EQ(TrimWide(u"\t 食\u3000費 \r\n"), u"食\u3000費");
    EXPECT_EQ(TrimWide(u" \u3000 \u3000x"), u"x");
    EXPECT_EQ(TrimWide(u""), u"");
}

TEST(CleanRecordText, NothingLeftThatCouldSplitOrQuoteARecord)
{
    struct Case {
        QString in, out;
    };
    // Commas and quotes vanish without a trace, while a run of control characters becomes one
    // blank: "a", comma, newline, quote, "b" gives "a b". Ordinary blanks survive even at the
    // ends, unlike in TrimWide.
    const Case cases[] = {
        {"メモ1\nメモ2", "メモ1 メモ2"},
        {"a\r\nb", "a b"},               // one blank for a run
        {"\ta\tb\t", "a b"},             // none at the ends
        {"店頭,9", "店頭9"},
        {"\"見積\"", "見積"},
        {"a,\n\"b", "a b"},
        {QString("x") + QChar(0x7F) + QChar(0x85) + "y", "x y"},
        {"　全角　ｶﾅ ", "　全角　ｶﾅ "}, // blanks are text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanRecordText(c.in), c.out) << c.in.toStdString();
}
