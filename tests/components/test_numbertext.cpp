// Number rules of the number edit without a control: reading, rounding, grouping, display text, limits.
#include "components/NumberText.h"

#include <gtest/gtest.h>
#include <limits>

using namespace NumberText;

namespace {

// Runs the number functions of NumberText on plain strings and values and compares the results
// exactly. The tests go from the text helpers for rounding, digits and grouping to reading and
// formatting by Settings, then to whole numbers, hex and arrow steps. Larger tests keep their
// cases in a table walked by one loop, whose failure message names the row. No state passes
// between tests, so a row can be added without touching the others.
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// The digits are rounded as text, so the dropped 5 of 1.005 counts as a true half and gives 1.01;
// a binary value near 1.005 could lie on either side. The sign is set aside, which takes -2.5 to
// -3 under rmRound.
TEST(NumberTextTest, RoundDecimalTextWorksOnTheDigitsOfTheMagnitude)
{
    struct Case {
        const char* text;
        int figure;
        RoundingMode mode;
        const char* rounded;
    };
    // With figure 0 the separator stays, as in "2.", and whoever wants a whole number must cut it.
    // rmUp looks at what is dropped: 2.01 goes to 3 but 2.00 stays 2. A carry may lengthen the
    // number, 9.91 to 10.0. Text with fewer decimals than asked for is not padded, and figure -1
    // leaves the text alone.
    const Case cases[] = {
        {"1.005", 2, rmRound, "1.01"},   {"1.005", 2, rmDown, "1.00"},  {"1.004", 2, rmRound, "1.00"},
        {"2.01", 0, rmUp, "3."},         {"2.00", 0, rmUp, "2."},       {"2.99", 0, rmDown, "2."},
        {"-0.96", 1, rmRound, "-1.0"},   {"-2.5", 0, rmRound, "-3."},   {"9.91", 1, rmUp, "10.0"},
        {"-.96", 1, rmRound, "-1.0"},    {".96", 1, rmRound, "1.0"},    {"1,234.5", 0, rmRound, "1235."},
        {"12", 2, rmUp, "12"},           {"12.", 0, rmUp, "12."},       {"3.14159", -1, rmUp, "3.14159"},
        {"0.5", 3, rmUp, "0.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundDecimalText(c.text, c.figure, c.mode), c.rounded) << c.text << " " << c.figure;
}

// Fifteen significant digits are the limit: 999999999999999 still fits, while 1e15 needs a
// sixteenth and turns to the exponent form.
TEST(NumberTextTest, FloatTextsHaveFifteenDigitsAndThePlainOneNoExponent)
{
    EXPECT_EQ(FloatToStr(0.1L), "0.1");
    EXPECT_EQ(FloatToStr(1.0L / 3), "0.333333333333333");
    EXPECT_EQ(FloatToStr(999999999999999.0L), "999999999999999");
    EXPECT_EQ(FloatToStr(1e15L), "1E+15");
    const std::pair<Extended, const char*> plain[] = {
        {1e15L, "1000000000000000"},
        {1e20L, "100000000000000000000"},
        {-1.25e17L, "-125000000000000000"},
        {1.5e-7L, "0.00000015"},
        {-2e-5L, "-0.00002"},
        {12.5L, "12.5"},
    };
    for (const auto& [value, text] : plain)
        EXPECT_EQ(FloatToPlainText(value), text) << text;
}

TEST(NumberTextTest, ThousandsGroupTheIntegerPartOnly)
{
    // Old commas and leading zeros go before the new groups are set, so 12,34 becomes 1,234 and
    // 0012 becomes 12. A missing integer digit is filled in, -.5 to -0.5.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "1,234"},          {"-1234.5678", "-1,234.5678"}, {"-.5", "-0.5"},
        {"0012", "12"},             {"12,34", "1,234"},            {"999999999999", "999,999,999,999"},
        {"123", "123"},
    };
    for (const auto& [text, grouped] : cases)
        EXPECT_EQ(WithThousands(text), grouped) << text;
    // The caret stays behind the same digit when separators come and go.
    EXPECT_EQ(MapCaret("1234", 4, "1,234"), 5);
    EXPECT_EQ(MapCaret("19234", 2, "19,234"), 2);
    // Caret 3 counts the old comma. The digits before it are 1 and 2, and in 12,345 these end at
    // position 2.
    EXPECT_EQ(MapCaret("1,2345", 3, "12,345"), 2);
}

TEST(NumberTextTest, TextToValueByNumberType)
{
    const Settings decimal;
    // Without ValidMinus hex text is a 32-bit pattern: FFFFFFF6 is 4294967286, less 2^32 gives
    // -10, and 100000000 no longer fits. With ValidMinus it is a sign and a magnitude in the range
    // of qint64.
    const Settings hex{.NumberType = ntHex};
    const Settings signedHex{.NumberType = ntHex, .ValidMinus = true};
    struct Case {
        const char* text;
        const Settings* settings;
        std::optional<Extended> value;
    };
    const Case cases[] = {
        {"1,234", &decimal, 1234},           {"12\t3", &decimal, 123},
        {"-", &decimal, 0},                  {"", &decimal, 0},
        {".5", &decimal, 0.5L},              {"-12.25", &decimal, -12.25L},
        {"99999999999999999999", &decimal, 1e20L},
        {"1.2.3", &decimal, std::nullopt},   {"1e5", &decimal, std::nullopt},
        {"FFFFFFF6", &hex, -10},             {"ff", &hex, 255},
        {"100000000", &hex, std::nullopt},   {"-A", &hex, std::nullopt},
        {"-A", &signedHex, -10},             {"-8000000000000000", &signedHex, Extended(kInt64Min)},
        {"7FFFFFFFFFFFFFFF", &signedHex, Extended(kInt64Max)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToValue(c.text, *c.settings), c.value) << c.text;
}

TEST(NumberTextTest, TypedValueIsRoundedAndClampedButTheTextIsNotTouched)
{
    const Settings year{.Limit = true, .Max = 2100, .Min = 1900};
    EXPECT_EQ(TypedValue("2200", year), 2100);
    EXPECT_EQ(TypedValue("5", year), 1900);
    EXPECT_EQ(TypedValue("1.005", Settings{.Figure = 2, .RoundMode = rmRound}), 1.01L);
    // The default round mode cuts: 1,234.567 at one decimal is 1234.5, where rmRound would give
    // 1234.6.
    EXPECT_EQ(TypedValue("1,234.567", Settings{.Figure = 1}), 1234.5L);
    EXPECT_EQ(TypedValue("ff", Settings{.NumberType = ntHex}), 255);
    EXPECT_EQ(TypedValue("abc", Settings{}), std::nullopt);
}

TEST(NumberTextTest, FormatValueTextGivesTheDisplayTextAndTheValueItStandsFor)
{
    struct Case {
        const char* name;
        Extended value;
        bool keepPlus;
        Settings settings;
        const char* text;
        Extended shown;
    };
    // Rounding comes before the test for zero, so 0.004 at two decimals is hidden like a real 0.
    // Limits need Limit to be set, and loMax leaves Min out, so 5 stays although it is below 1900.
    // For hex, Figure is the least number of digits, -10 giving -000A, and 1e12 stops at 2^31 - 1.
    const Case cases[] = {
        {"comma and rounding", 1234567.891L, false, {.Figure = 2, .Comma = true, .RoundMode = rmRound},
         "1,234,567.89", 1234567.89L},
        {"comma keeps the sign of -0.5", -0.5L, false, {.Comma = true}, "-0.5", -0.5L},
        {"comma on 15 digits", 999999999999999.0L, false, {.Comma = true}, "999,999,999,999,999", 999999999999999.0L},
        {"comma without exponent", 1e20L, false, {.Comma = true}, "100,000,000,000,000,000,000", 1e20L},
        {"fixed pads", 1.5L, false, {.Figure = 2, .Fixed = true}, "1.50", 1.5L},
        {"fixed on a whole number", 7, false, {.Figure = 2, .Fixed = true}, "7.00", 7},
        {"figure 0 cuts the separator", 2.99L, false, {.Figure = 0, .Fixed = true}, "2", 2},
        {"not fixed", 1.5L, false, {.Figure = 2}, "1.5", 1.5L},
        {"typed plus stays", 5, true, {}, "+5", 5},
        {"no plus before a minus", -5, true, {}, "-5", -5},
        {"zero hidden", 0, false, {.ZeroVisible = false}, "", 0},
        {"rounded to zero hidden", 0.004L, false, {.Figure = 2, .ZeroVisible = false}, "", 0},
        {"clamped to Max", 2200, false, {.Limit = true, .Max = 2100, .Min = 1900}, "2100", 2100},
        {"only Max limits", 5, false, {.Limit = true, .LimitOptions = loMax, .Max = 2100, .Min = 1900}, "5", 5},
        {"limits off", 2200, false, {.Max = 2100, .Min = 1900}, "2200", 2200},
        {"hex with sign", -10, false, {.NumberType = ntHex, .Figure = 4, .ValidMinus = true}, "-000A", -10},
        {"hex pattern", -10, false, {.NumberType = ntHex}, "FFFFFFF6", -10},
        {"hex clamped to 32 bits", 1e12L, false, {.NumberType = ntHex}, "7FFFFFFF", 2147483647},
        {"hex whole by round mode", 2.9L, false, {.NumberType = ntHex}, "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, value] = FormatValueText(c.value, c.keepPlus, c.settings);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(value, c.shown);
    }
}

TEST(NumberTextTest, WholeNumbersAndHexTexts)
{
    struct Case {
        Extended value;
        RoundingMode mode;
        qint64 whole;
    };
    // rmUp moves away from zero, -2.01 to -3, and rmDown towards it. A value beyond qint64 must
    // end at the nearer bound, since converting it directly is undefined in C++.
    const Case cases[] = {
        {2.99L, rmDown, 2},   {-2.99L, rmDown, -2},  {2.5L, rmRound, 3},         {-2.5L, rmRound, -3},
        {2.01L, rmUp, 3},     {-2.01L, rmUp, -3},    {-0.4L, rmDown, 0},         {5e15L, rmDown, 5000000000000000},
        {1e30L, rmDown, kInt64Max},                  {-1e30L, rmDown, kInt64Min},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumber(c.value, c.mode), c.whole) << double(c.value);

    EXPECT_EQ(HexText(-10, true, 1), "-A");
    // The magnitude 2^63 does not fit a qint64, so negating the value in that type would overflow.
    EXPECT_EQ(HexText(kInt64Min, true, 1), "-8000000000000000");
    EXPECT_EQ(HexText(-10, false, 1), "FFFFFFF6");
    // The value is clamped; keeping the low 32 bits instead would show 2A05F200.
    EXPECT_EQ(HexText(5000000000LL, false, 1), "7FFFFFFF");
    EXPECT_EQ(HexText(0, false, 0), "0");
    EXPECT_EQ(AsText(-10, Settings{.NumberType = ntHex, .Figure = 4, .ValidMinus = true}), "-A"); // no Figure here
    EXPECT_EQ(AsText(999999999999.0L, Settings{}), "999999999999");
}

TEST(NumberTextTest, ArrowStepsStopAtABoundOrWrapToTheOther)
{
    const Settings months{.Limit = true, .Max = 12, .Min = 1};
    Settings wrapping = months;
    wrapping.Wrap = true;
    // Copied from wrapping, so Wrap stays on while Min is out of use. A step up from 12 then has
    // no other end to go to and stays at 12.
    Settings onlyMax = wrapping;
    onlyMax.LimitOptions = loMax;
    struct Case {
        const char* name;
        const Settings* settings;
        Extended from;
        ArrowKeyDirection direction;
        Extended to;
    };
    const Case cases[] = {
        {"wrap up", &wrapping, 12, adUp, 1},          {"wrap down", &wrapping, 1, adDown, 12},
        {"stop", &months, 12, adUp, 12},              {"inside", &months, 5, adDown, 4},
        {"wrap needs both bounds", &onlyMax, 12, adUp, 12},
        {"no lower bound", &onlyMax, 1, adDown, 0},   {"no direction", &months, 5, adNone, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedValue(c.from, 1, c.direction, *c.settings), c.to) << c.name;
    EXPECT_EQ(SteppedValue(12, 0.5L, adUp, Settings{}), 12.5L);
}

} // namespace
