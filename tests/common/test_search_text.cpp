// Folding for searches: width and case go, everything else stays.
#include "common/SearchText.h"

#include <gtest/gtest.h>

TEST(SearchText, FoldsWidthAndCaseOnly)
{
    const struct {
        const char16_t* text;
        const char16_t* folded;
    } cases[] = {
        {u"ｶﾞｽ", u"ガス"},                 // half-width kana with a voiced mark
        {u"ﾊﾟﾝ ﾃﾞﾝｷ", u"パン デンキ"},      // semi-voiced mark, blank, voiced mark
        {u"ﾞｱ", u"\u3099ア"},             // a mark with no kana before it stays a (combining) mark
        {u"ｱﾞ", u"ア\u3099"},             // a kana with no voiced form keeps its mark beside it
        {u"ＡＢＣ１２３", u"abc123"},       // full-width letters and digits
        {u"Taxi　ＴＡＸＩ", u"taxi taxi"}, // the ideographic space is a blank
        {u"ガス①㈱", u"ガス①㈱"},           // outside the width forms nothing changes
        {u"がす", u"がす"},                 // hiragana stay hiragana
        {u"ｳﾞｨ", u"ヴィ"},                 // the voiced u
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldForSearch(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded)) << QString::fromUtf16(c.text).toStdString();
}

TEST(SearchText, NeedleMatchesAcrossWidthAndCase)
{
    const FoldedNeedle gas(QStringLiteral("ｶﾞｽ"));
    EXPECT_TRUE(gas.foundIn(QStringLiteral("東京ガス 1月分")));
    EXPECT_TRUE(gas.foundIn(QStringLiteral("ﾄｳｷｮｳｶﾞｽ")));
    EXPECT_FALSE(gas.foundIn(QStringLiteral("東京カス")));
    EXPECT_FALSE(gas.foundIn(QStringLiteral("がす")));
    EXPECT_TRUE(FoldedNeedle(QStringLiteral("amazon")).foundIn(QStringLiteral("ＡＭＡＺＯＮ　ＣＯ")));
    EXPECT_TRUE(FoldedNeedle(QString()).foundIn(QStringLiteral("何でも")));
}
