// Number edit driven as a user drives it: keys, paste, focus changes.
#include "components/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the number edit with key, clipboard and focus events and compares the text, the caret and
// the value that follow from them. Typed and pasted characters are filtered and grouped as they
// arrive, and the value is readable at once; rounding typed input to the set figures and bringing
// its text within the limits wait until the focus leaves. The fixture therefore starts with the
// focus in the field and has a line edit to move it to. Settings last for the whole test, so in
// the tables each case starts from what the one before left behind.
class NumberEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(240, 80);
        edit = new NumberEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Enter();
    }
    // The Tab reason matters: QLineEdit selects its whole text when focus comes by Tab, as it does
    // for a user.
    void Enter() { edit->setFocus(Qt::TabFocusReason); }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
    // Puts a text in the field as a program does and places the caret.
    void Start(const QString& text, int caret)
    {
        edit->setText(text);
        edit->setCursorPosition(caret);
    }
    void Type(const QString& keys) { QTest::keyClicks(edit, keys); }

    QWidget window;
    NumberEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumberEditTest, CommaSeparatorsAppearWhileTypingAndTheCaretStaysAtTheEnd)
{
    edit->SetComma(true);
    Start("", 0);
    Type("1234");
    EXPECT_EQ(edit->text(), "1,234");
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_EQ(edit->Value(), 1234);
    // Typing in the middle keeps the caret after the typed digit.
    edit->setCursorPosition(1);
    Type("9");
    // The caret counts separators: after the 9 the text is regrouped, and position 2 lies between
    // 19 and the comma.
    EXPECT_EQ(edit->text(), "19,234");
    EXPECT_EQ(edit->cursorPosition(), 2);
    Type(".5");
    EXPECT_EQ(edit->text(), "19.5234"); // the separator typed in the middle ends the integer part
    EXPECT_EQ(edit->Value(), 19.5234L);
}

TEST_F(NumberEditTest, SignKeysToggleTheLeadingSignWhereverTheCaretIs)
{
    Start("500", 2);
    // The sign goes to the front, not to the caret, and the caret moves along with its digit: 2
    // becomes 3, and 2 again once the sign is gone.
    Type("-");
    EXPECT_EQ(edit->text(), "-500");
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(edit->Value(), -500);
    Type("-");
    EXPECT_EQ(edit->text(), "500");
    EXPECT_EQ(edit->cursorPosition(), 2);
    Start("-500", 4);
    Type("+");
    EXPECT_EQ(edit->text(), "+500");
    EXPECT_EQ(edit->Value(), 500);
    Type("+");
    EXPECT_EQ(edit->text(), "500");
    // A selection from the start is replaced by the sign alone.
    Start("500", 0);
    edit->setSelection(0, 3);
    Type("-");
    EXPECT_EQ(edit->text(), "-");
    EXPECT_EQ(edit->Value(), 0);
}

TEST_F(NumberEditTest, OnlyNumberCharactersGetThrough)
{
    Start("", 0);
    Type("1a2 b.3.4x");
    EXPECT_EQ(edit->text(), "12.34");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); // select all still works
    EXPECT_EQ(edit->selectedText(), "12.34");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->Value(), 0);
}

TEST_F(NumberEditTest, ChangeEventIsNotFiredForALoneSign)
{
    QSignalSpy changes(edit, &NumberEdit::OnChange);
    Start("", 0);
    Type("-");
    EXPECT_EQ(changes.count(), 0);
    Type("7");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit->Value(), -7);
}

TEST_F(NumberEditTest, MaxIntLengthRefusesFurtherIntegerDigits)
{
    edit->SetMaxIntLength(3);
    Start("123", 3);
    Type("4");
    EXPECT_EQ(edit->text(), "123");
    Type(".4");
    EXPECT_EQ(edit->text(), "123.4");
    // Digits about to be replaced do not count: 3 - 2 + 1 = 2 is within the limit.
    edit->setSelection(0, 2);
    Type("9");
    EXPECT_EQ(edit->text(), "93.4");
    Start("1,234", 5);
    // Start() can put in more digits than the limit. Replacing the separator would free no digit
    // and make five, so the key is refused.
    edit->setSelection(1, 1); // only the group separator selected
    Type("5");
    EXPECT_EQ(edit->text(), "1,234");
}

TEST_F(NumberEditTest, ExitFormatsByFigureFixedAndRoundMode)
{
    struct Case {
        int figure;
        bool fixed;
        RoundingMode mode;
        const char* typed;
        const char* shown;
    };
    // Figure is the number of decimals, -1 leaves them as typed, and fixed pads: 1.5 becomes 1.50.
    // 1.005 has no exact binary form and still must round to 1.01, so rounding has to go by the
    // decimal digits. rmUp takes 2.01 to 3, and 9.91 to 10.0 with its zero kept although fixed is
    // off.
    const Case cases[] = {
        {2, true, rmRound, "1.005", "1.01"},  {2, true, rmDown, "1.005", "1.00"},
        {2, true, rmDown, "1.5", "1.50"},     {2, false, rmDown, "1.5", "1.5"},
        {0, false, rmUp, "2.01", "3"},        {0, false, rmDown, "2.99", "2"},
        {1, true, rmRound, "-0.96", "-1.0"},  {1, false, rmUp, "9.91", "10.0"},
        {2, true, rmDown, "7", "7.00"},       {-1, true, rmDown, "3.14159", "3.14159"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->SetFigure(c.figure);
        edit->SetFixed(c.fixed);
        edit->SetRoundMode(c.mode);
        // Leave() of the previous case took the focus away, and without a new entry this case
        // would have no exit to format the text.
        Enter();
        Start("", 0);
        Type(c.typed);
        Leave();
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(edit->Value(), std::stold(c.shown));
    }
}

TEST_F(NumberEditTest, AsInt64TruncatesByDefaultAndRoundsByRoundMode)
{
    edit->SetValue(2.99L);
    EXPECT_EQ(edit->AsInt64(), 2);
    edit->SetValue(-2.99L);
    EXPECT_EQ(edit->AsInt64(), -2);
    edit->SetRoundMode(rmRound);
    edit->SetValue(2.5L);
    EXPECT_EQ(edit->AsInt64(), 3);
    edit->SetValue(1e12L * 5000);
    // 5e15 is beyond 32 bits, so AsInteger stops at the largest int instead of wrapping, while 64
    // bits hold it exactly.
    EXPECT_EQ(edit->AsInteger(), 2147483647);
    EXPECT_EQ(edit->AsInt64(), 5000000000000000LL);
    edit->SetValue(-1e30L);
    EXPECT_EQ(edit->IntValue(), -2147483647 - 1);
}

TEST_F(NumberEditTest, WholeYenAndCountsSurviveTextConversionsExactly)
{
    edit->SetComma(true);
    Start("", 0);
    Type("999999999999");
    EXPECT_EQ(edit->text(), "999,999,999,999");
    EXPECT_EQ(edit->AsInt64(), 999999999999LL);
    Leave();
    EXPECT_EQ(edit->text(), "999,999,999,999");
    for (qint64 v : {999999999999LL, -999999999999LL, 123456789012LL, 1LL, 100000000001LL}) {
        edit->SetAsInt64(v);
        EXPECT_EQ(edit->AsInt64(), v);
        EXPECT_EQ(edit->Value(), static_cast<Extended>(v));
    }
    edit->SetComma(false);
    edit->SetAsInt64(999999999999LL);
    EXPECT_EQ(edit->AsText(), "999999999999");
}

TEST_F(NumberEditTest, ZeroInvisibleShowsAnEmptyField)
{
    edit->SetZeroVisible(false);
    edit->SetValue(0);
    EXPECT_EQ(edit->text(), "");
    Enter();
    Type("0");
    Leave();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->Value(), 0);
    edit->SetZeroVisible(true);
    EXPECT_EQ(edit->text(), "0");
}

TEST_F(NumberEditTest, PasteTakesOnlyNumberCharactersAndNeverGoesBeforeTheSign)
{
    struct Case {
        const char* text;
        int caret;
        const char* clip;
        const char* result;
        int caretAfter;
    };
    // Traced for the less plain ones: -12.3.4 loses its second point; 5 at caret 0 of -100 would
    // stand before the sign, so nothing is pasted; 2.7 into 1.5 loses its point because the field
    // already has one, giving 1.527.
    const Case cases[] = {
        {"", 0, "ab-12.3.4", "-12.34", 6},
        {"100", 0, "-5", "-5100", 2},
        {"-100", 1, "5", "-5100", 2},
        {"-100", 0, "5", "-100", 0},
        {"1.5", 3, "2.7", "1.527", 5},
        {"100", 3, "1-2", "10012", 5}, // a sign is only taken at the very start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Start(c.text, c.caret);
        QApplication::clipboard()->setText(c.clip);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.result);
        EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
    }
    // The pasted text goes through the comma formatting as well.
    edit->SetComma(true);
    Start("", 0);
    QApplication::clipboard()->setText("￥1,234,567円");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1,234,567");
    EXPECT_EQ(edit->Value(), 1234567);
    EXPECT_EQ(edit->cursorPosition(), 9);
}

TEST_F(NumberEditTest, PasteFromTheContextMenuIsFilteredToo)
{
    Start("1", 1);
    QApplication::clipboard()->setText("x2y");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    // The menu is a top-level window of its own, so it is looked for among those and recognised by
    // being visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // The action's text may carry the shortcut after a tab, so only its beginning is compared.
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    menu->close();
    paste->trigger();
    EXPECT_EQ(edit->text(), "12");
}

TEST_F(NumberEditTest, LimitClampsTheValueWhileTypingAndTheTextOnExit)
{
    edit->SetLimit(true);
    edit->SetMax(2100);
    edit->SetMin(1900);
    EXPECT_EQ(edit->Value(), 1900);
    Start("", 0);
    Type("2200");
    // While typing, the text is left alone: 2 and 22 are below 1900 and must be passed through to
    // reach a valid number. Value() reports the clamped 2100 meanwhile.
    EXPECT_EQ(edit->text(), "2200");
    EXPECT_EQ(edit->Value(), 2100);
    Leave();
    EXPECT_EQ(edit->text(), "2100");
    edit->SetValue(5);
    EXPECT_EQ(edit->text(), "1900");
    // loMax checks the upper bound alone, so 5 gets past the minimum of 1900.
    edit->SetLimitOptions(loMax);
    edit->SetValue(5);
    EXPECT_EQ(edit->text(), "5");
}

TEST_F(NumberEditTest, ArrowKeysStepWrapAndLetTheHandlerChangeTheValue)
{
    edit->SetAllowKeys(true);
    edit->SetLimit(true);
    edit->SetMax(12);
    edit->SetMin(1);
    struct Case {
        bool wrap;
        int start;
        Qt::Key key;
        int result;
    };
    const Case cases[] = {{true, 12, Qt::Key_Up, 1}, {true, 1, Qt::Key_Down, 12},
                          {false, 12, Qt::Key_Up, 12}, {false, 5, Qt::Key_Down, 4}};
    for (const Case& c : cases) {
        edit->SetWrap(c.wrap);
        edit->SetValue(c.start);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::number(c.result)) << c.start;
    }
    ArrowKeyDirection seen = adNone;
    edit->OnArrowKeyChange = [&](NumberEdit*, ArrowKeyDirection d, Extended& v) {
        seen = d;
        v += 5;
    };
    edit->SetValue(3);
    // The step of 1 and the 5 of the handler add up: 3 + 1 + 5 = 9. Wrap is still off from the
    // last case, so the next press ends at 12.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(seen, adUp);
    EXPECT_EQ(edit->Value(), 9);
    QTest::keyClick(edit, Qt::Key_Up); // 15 is clamped again by the value setter
    EXPECT_EQ(edit->Value(), 12);
}

TEST_F(NumberEditTest, HexadecimalModeShowsDigitsAndSigns)
{
    edit->SetNumberType(ntHex);
    edit->SetValidMinus(true);
    edit->SetValue(-10);
    EXPECT_EQ(edit->text(), "-A");
    EXPECT_EQ(edit->AsText(), "-A");
    edit->SetFigure(4);
    EXPECT_EQ(edit->text(), "-000A");
    // Without a sign the number is shown as 32-bit two's complement: 4294967296 - 10 = 4294967286,
    // which is FFFFFFF6. It already has eight digits, so figure 4 adds no zeros.
    edit->SetValidMinus(false);
    EXPECT_EQ(edit->text(), "FFFFFFF6");
    EXPECT_EQ(edit->Value(), -10);
    Start("", 0);
    Type("1fG-z");
    EXPECT_EQ(edit->text(), "1f");
    EXPECT_EQ(edit->Value(), 31);
    edit->SetValidMinus(true);
    Start("ff", 2);
    Type("-");
    EXPECT_EQ(edit->text(), "-ff");
    // In hexadecimal, plus only takes the minus away; a decimal field would show a leading plus.
    Type("+");
    EXPECT_EQ(edit->text(), "ff");
    EXPECT_EQ(edit->Value(), 255);
}

TEST_F(NumberEditTest, SwitchingNumberTypeKeepsTheValue)
{
    struct Case {
        bool validMinus;
        int value;
        const char* hex;
    };
    const Case cases[] = {{true, -10, "-A"}, {false, -10, "FFFFFFF6"}, {true, 255, "FF"}, {false, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        edit->SetValidMinus(c.validMinus);
        edit->SetValue(c.value);
        edit->SetNumberType(ntHex);
        EXPECT_EQ(edit->text(), c.hex);
        EXPECT_EQ(edit->Value(), c.value);
        // FFFFFFF6 has to be read back as -10, not as 4294967286, when the field returns to
        // decimal.
        edit->SetNumberType(ntDecimal);
        EXPECT_EQ(edit->text(), QString::number(c.value));
        EXPECT_EQ(edit->Value(), c.value);
    }
}

TEST_F(NumberEditTest, HexadecimalExtremesReadWithoutOverflow)
{
    edit->SetNumberType(ntHex);
    edit->SetValidMinus(true);
    Start("", 0);
    // The digits alone are 2^63, one more than the largest qint64; the sign typed last brings them
    // to the smallest one. The magnitude must therefore be kept unsigned or wider until the sign
    // is applied.
    Type("8000000000000000-");
    EXPECT_EQ(edit->text(), "-8000000000000000");
    EXPECT_EQ(edit->Value(), -9223372036854775807.0L - 1);
    Leave();
    EXPECT_EQ(edit->text(), "-8000000000000000");
    EXPECT_EQ(edit->AsText(), "-8000000000000000");
    Enter();
    Start("", 0);
    Type("7fffffffffffffff");
    EXPECT_EQ(edit->AsInt64(), std::numeric_limits<qint64>::max());
}

TEST_F(NumberEditTest, InputMethodStaysOffThroughReadOnlyChanges)
{
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    edit->setReadOnly(true);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    // QLineEdit::setReadOnly() is not virtual, so this call goes past any version in NumberEdit,
    // and Qt's own code sets the input method attribute again there.
    static_cast<QLineEdit*>(edit)->setReadOnly(false);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(edit, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
}

TEST_F(NumberEditTest, ReadOnlyFieldIgnoresSignsPasteAndArrows)
{
    edit->SetAllowKeys(true);
    Start("500", 3);
    edit->SetReadOnly(true);
    Type("-7");
    QApplication::clipboard()->setText("9");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "500");
}

TEST_F(NumberEditTest, EnterSelectsAllAndExitReportsWhetherSomethingWasTyped)
{
    edit->SetValue(42);
    Leave();
    Enter();
    EXPECT_EQ(edit->selectedText(), "42");
    QSignalSpy exits(edit, &NumberEdit::OnExit);
    Leave();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(edit->isModified());
    Enter();
    Type("43");
    Leave();
    // QLineEdit::setText() clears the modified flag, so formatting on exit must not lose it.
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(edit->Value(), 43);
}

TEST_F(NumberEditTest, FirstFieldOfANewWindowIsEnteredButAReturnToTheWindowIsNot)
{
    QWidget dialog;
    auto* first = new NumberEdit(&dialog);
    first->SetValue(42);
    QSignalSpy exits(first, &NumberEdit::OnExit);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), "42");
    QTest::keyClicks(first, "7");
    // Another window in between is neither an exit nor a new entry: the typing goes on where it was.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(exits.count(), 0);
    // Had the return counted as an entry, the text would be selected and the 3 would replace the 7
    // instead of following it.
    EXPECT_EQ(first->selectedText(), "");
    QTest::keyClicks(first, "3");
    EXPECT_EQ(first->text(), "73");
}

TEST_F(NumberEditTest, MaxLengthLimitsTypingButNeverCutsFormattedText)
{
    edit->SetComma(true);
    edit->SetMaxLength(6);
    Start("", 0);
    Type("1234567");
    EXPECT_EQ(edit->text(), "12,345"); // the sixth character typed fills the field
    // Nine digits and two separators make 11 characters, over the limit of 6. QLineEdit's own
    // maxLength would cut such a text.
    edit->SetValue(123456789);
    EXPECT_EQ(edit->text(), "123,456,789");
}

} // namespace
