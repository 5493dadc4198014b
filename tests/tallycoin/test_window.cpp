// The calculator's window: its fields, typing into a count, the calculation by button and by Enter and
// its refusals, the Alt key, Clear and the print hand-off with and without a template.
#include "TallyFixture.h"
#include "components/IconButton.h"
#include "components/NumberEdit.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Selecting the old text first lets the keys take its place: 7 typed over 12 gives 7, not 127.
// Nothing here ends the entry, so a caller that wants figures must press the button or Enter
// afterwards.
void TypeCount(NumberEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Works out the middle from the button's current rect, so the tests hold no pixel positions.
void Click(IconButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// Index k of the counts belongs to index k of the values. The products checked in the tests fix
// these places: 0 is 10000 yen, 1 is 5000, 3 is 1000, 4 is 500, 5 is 100, 8 is 5 and 9 is 1.
class TallyWindowTest : public TallyFixture {
protected:
    // The base set-up comes first, as Environment() is the fixture's. The window must then become
    // active, because QApplication::focusWidget() is null without an active window and the focus
    // checks compare it. If activation fails, the ASSERT makes googletest skip the test body.
    void SetUp() override
    {
        TallyFixture::SetUp();
        window = std::make_unique<CalculatorWindow>(Environment());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Counts 3 (10000), 1 (5000), 7 (100), 12 (1).
    void TypeExampleCounts()
    {
        TypeCount(window->m_countEdits[0], QStringLiteral("3"));
        TypeCount(window->m_countEdits[1], QStringLiteral("1"));
        TypeCount(window->m_countEdits[5], QStringLiteral("7"));
        TypeCount(window->m_countEdits[9], QStringLiteral("12"));
    }
    // The ten values in field order with the total last, eleven strings, so one comparison covers
    // all computed figures.
    QStringList ValueTexts() const
    {
        QStringList texts;
        for (NumberEdit* v : window->m_valueEdits)
            texts << v->text();
        return texts << window->m_totalEdit->text();
    }
    std::unique_ptr<CalculatorWindow> window;
};

TEST_F(TallyWindowTest, TheWindowAsItOpens)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("金種計算電卓"));
    EXPECT_EQ(window->size(), QSize(655, 448));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(window->m_countEdits[k]->text(), QStringLiteral("0"));
        EXPECT_FALSE(window->m_countEdits[k]->isReadOnly());
        EXPECT_TRUE(window->m_valueEdits[k]->isReadOnly());
    }
    EXPECT_TRUE(window->m_totalEdit->isReadOnly());
    EXPECT_EQ(ValueTexts(), QStringList(11, QStringLiteral("0")));
    EXPECT_EQ(window->m_calculateButton->text(), QStringLiteral("計　算"));
    EXPECT_EQ(window->focusWidget(), window->m_countEdits[0]);
    // The data folder was made and seeded with the template on this first start.
    EXPECT_EQ(window->calcDataFolder(), temp.path(QStringLiteral("home/Velor/Morivel5")));
    EXPECT_TRUE(QFileInfo::exists(CalcPaths::Template(window->calcDataFolder())));
}

TEST_F(TallyWindowTest, ComputeShowsEachValueAndTheTotalWithoutSeparators)
{
    TypeExampleCounts();
    EXPECT_EQ(window->m_valueEdits[0]->text(), QStringLiteral("0")); // nothing computed while typing
    window->m_calculateButton->click();
    // 3 x 10000 + 1 x 5000 + 7 x 100 + 12 x 1 = 35712. A count left at 0 gives the text 0, not an
    // empty one.
    EXPECT_EQ(ValueTexts(), (QStringList{"30000", "5000", "0", "0", "0", "700", "0", "0", "0", "12", "35712"}));

    // A sign and decimals are counts too.
    TypeCount(window->m_countEdits[3], QStringLiteral("-2"));
    TypeCount(window->m_countEdits[8], QStringLiteral("0.5"));
    window->m_calculateButton->click();
    EXPECT_EQ(window->m_valueEdits[3]->text(), QStringLiteral("-2000"));
    EXPECT_EQ(window->m_valueEdits[8]->text(), QStringLiteral("2.5"));
    // The earlier counts still stand: 35712 - 2 x 1000 + 0.5 x 5 = 33714.5.
    EXPECT_EQ(window->m_totalEdit->text(), QStringLiteral("33714.5"));
}

TEST_F(TallyWindowTest, EnterComputesAndGoesToTheNextCountRoundToTheFirst)
{
    TypeCount(window->m_countEdits[0], QStringLiteral("3"));
    QTest::keyClick(window->m_countEdits[0], Qt::Key_Return);
    EXPECT_EQ(window->m_valueEdits[0]->text(), QStringLiteral("30000"));
    EXPECT_EQ(window->m_totalEdit->text(), QStringLiteral("30000"));
    EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[1]);
    // The key is consumed: the count keeps its text.
    EXPECT_EQ(window->m_countEdits[0]->text(), QStringLiteral("3"));
    // Odd fields get the keypad's Enter and even ones the main Return, so both keys are covered,
    // here on counts that stay 0.
    for (int k = 1; k < 9; ++k) {
        QTest::keyClick(window->m_countEdits[k], k % 2 ? Qt::Key_Enter : Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[k + 1]) << k;
    }
    // No selectAll here: the field was reached by Enter and still holds 0, yet its text must
    // become 12, not 012 or 120.
    QTest::keyClicks(window->m_countEdits[9], QStringLiteral("12"));
    QTest::keyClick(window->m_countEdits[9], Qt::Key_Return);
    EXPECT_EQ(window->m_valueEdits[9]->text(), QStringLiteral("12"));
    EXPECT_EQ(window->m_totalEdit->text(), QStringLiteral("30012"));
    EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[0]);
}

// The first Alt moves the focus from a count to the compute button, where Space then presses it.
// For the second, the focus is put back on a count by hand, so that staying there can be told
// apart.
TEST_F(TallyWindowTest, OnlyTheFirstAltGoesToTheComputeButton)
{
    TypeCount(window->m_countEdits[4], QStringLiteral("2"));
    QTest::keyClick(window->m_countEdits[4], Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), window->m_calculateButton);
    // Pressing the focused button computes.
    QTest::keyClick(window->m_calculateButton, Qt::Key_Space);
    EXPECT_EQ(window->m_valueEdits[4]->text(), QStringLiteral("1000"));

    window->m_countEdits[2]->setFocus();
    QTest::keyClick(window->m_countEdits[2], Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[2]);
}

TEST_F(TallyWindowTest, ClearSetsEveryFieldToZeroAndTypingGoesOnInTheFirstCount)
{
    TypeExampleCounts();
    window->m_calculateButton->click();
    Click(window->m_clearButton);
    EXPECT_EQ(ValueTexts(), QStringList(11, QStringLiteral("0")));
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(window->m_countEdits[k]->text(), QStringLiteral("0")) << k;
        // Text and number are checked apart, because a field that shows 0 could still carry its
        // old amount into the next total.
        EXPECT_EQ(window->m_countEdits[k]->Value(), 0) << k;
        EXPECT_EQ(window->m_valueEdits[k]->Value(), 0) << k;
    }
    EXPECT_EQ(window->m_totalEdit->Value(), 0);

    ASSERT_EQ(QApplication::focusWidget(), window->m_countEdits[0]);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->m_countEdits[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(window->m_totalEdit->text(), QStringLiteral("50000"));
}

// In a field holding 0 a digit replaces the zero whether the caret landed before or after it,
// while .5 gives 0.5. With 12 in the field the caret's place counts: a 3 gives 312 at the left and
// 123 at the right.
TEST_F(TallyWindowTest, ADigitTypedIntoAZeroCountTakesThePlaceOfTheZero)
{
    const struct {
        long double count;
        bool clickAtTheLeft; // the caret before the text, or after it
        const char* keys;
        const char* text;
    } cases[] = {
        {0, true, "3", "3"},     {0, false, "3", "3"},     {0, false, "37", "37"}, {0, false, "-3", "-3"},
        {0, false, ".5", "0.5"}, {12, false, "3", "123"},  {12, true, "3", "312"}, // other counts edit as usual
    };
    NumberEdit* field = window->m_countEdits[2];
    for (const auto& c : cases) {
        window->m_calculateButton->setFocus(); // the click below is a new entry into the field
        field->SetValue(c.count);
        field->repaint(); // a click finds its caret place in the text as last painted
        const QPoint at(c.clickAtTheLeft ? 2 : field->width() - 2, field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, {}, at);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text)) << c.keys << (c.clickAtTheLeft ? " at the left" : "");
    }
}

// A refusal names the field, puts its count back to the one last computed and gives it the focus,
// while the values and the total stay. Three overflows follow: a value past the amount range, one
// past the floating range, and a total.
TEST_F(TallyWindowTest, ACountTooLargeForAnAmountIsRefusedAndTheFiguresStay)
{
    TypeCount(window->m_countEdits[0], QStringLiteral("9"));
    QTest::keyClick(window->m_countEdits[0], Qt::Key_Return);
    const QStringList before = ValueTexts();
    ASSERT_EQ(window->m_totalEdit->text(), QStringLiteral("90000"));

    // 10^11 notes of 10000 yen are past what an amount holds.
    TypeCount(window->m_countEdits[0], QStringLiteral("100000000000"));
    QTest::keyClick(window->m_countEdits[0], Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].main, QStringLiteral("確認してください。"));
    EXPECT_EQ(messages.shown[0].detail,
              QStringLiteral("10000円札の金額が大きすぎるため、この枚数では計算できません。枚数を元に戻しました。"));
    EXPECT_EQ(window->m_countEdits[0]->text(), QStringLiteral("9"));
    EXPECT_EQ(ValueTexts(), before);
    EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[0]);
    EXPECT_EQ(window->m_countEdits[0]->selectedText(), QStringLiteral("9")); // ready to be typed over

    // A count whose value is past even the floating range (its field used to show 0).
    window->m_countEdits[1]->setText(QStringLiteral("1") + QString(4931, u'0'));
    // With an 80-bit long double the count 10^4931 is still finite, as the largest is about 1.19 x
    // 10^4932, but times 5000 it overflows. The refusal has to catch that too, not just large
    // finite amounts.
    window->m_calculateButton->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].detail.startsWith(QStringLiteral("5000円札の金額が大きすぎる")));
    EXPECT_EQ(window->m_countEdits[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(ValueTexts(), before);
    EXPECT_EQ(QApplication::focusWidget(), window->m_countEdits[1]);

    // Each value fits, their total does not: the count just typed goes back.
    TypeCount(window->m_countEdits[3], QStringLiteral("400000000000"));
    QTest::keyClick(window->m_countEdits[3], Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 2u) << messages.texts_shown().join(u'\n').toStdString();
    TypeCount(window->m_countEdits[4], QStringLiteral("1100000000000"));
    // 1100000000000 x 500 = 550000000000000 yen fits by itself, but with the 400000000000000
    // accepted above and the 90000 from the first count the total would be 950000000090000, which
    // is refused.
    QTest::keyClick(window->m_countEdits[4], Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_TRUE(messages.shown[2].detail.startsWith(QStringLiteral("合計金額が大きすぎるため、500円硬貨の枚数")))
        << messages.shown[2].detail.toStdString();
    EXPECT_EQ(window->m_countEdits[3]->text(), QStringLiteral("400000000000"));
    EXPECT_EQ(window->m_countEdits[4]->text(), QStringLiteral("0"));
    EXPECT_EQ(window->m_totalEdit->text(), QStringLiteral("400000000090000"));
}

TEST_F(TallyWindowTest, PrintHandsTheFilledSheetToTheRunner)
{
    TypeExampleCounts();
    window->m_calculateButton->click();
    Click(window->m_printButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts_shown().join(u'\n').toStdString();
    EXPECT_EQ(started, QStringList{temp.path(QStringLiteral("bin/sheetrun"))});

    const QString data = window->calcDataFolder();
    LightStringList conf;
    conf.LoadFromFile(CalcPaths::PrintConf(data));
    ASSERT_EQ(conf.Count(), 6);
    EXPECT_EQ(conf[3], QStringLiteral("[STYLE_FILE]=") + CalcPaths::Template(data));
    const QStringList sheet = ReadTextLines(CalcPaths::FilledSheet(data)).lines;
    // Sections count from 0, so this is the twentieth field of a line parted by semicolons: a #
    // placeholder in the template, the figure in the filled sheet.
    const auto textOf = [&](int line) { return sheet[line].section(u';', 19, 19); };
    const QStringList shipped = ReadTextLines(CalcPaths::Template(data)).lines;
    // The loop below pairs template and sheet by line index, so a sheet of another length must end
    // the test here.
    ASSERT_EQ(sheet.size(), shipped.size());
    QStringList figures;
    for (int i = 0; i < shipped.size(); ++i)
        if (shipped[i].contains(u'#'))
            figures << shipped[i].section(u';', 19, 19) + u'=' + textOf(i);
    // Count 7 in field 5 appears as #m_06=7 and its value as #z_06=700. The sheet groups
    // thousands, 35,712, where the window shows 35712. The date expected is Tuesday, 10 March
    // 2026, and the Japanese year is 2026 - 2018 = 8, padded to two digits.
    EXPECT_EQ(figures, (QStringList{"#tb=令和08", "#tm=03", "#td=10", "#te=火", "#ty=2026", "#m_01=3", "#z_01=30,000",
                                    "#m_02=1", "#z_02=5,000", "#m_03=0", "#z_03=0", "#m_04=0", "#z_04=0", "#m_05=0",
                                    "#z_05=0", "#m_06=7", "#z_06=700", "#m_07=0", "#z_07=0", "#m_08=0", "#z_08=0",
                                    "#m_09=0", "#z_09=0", "#m_10=12", "#z_10=12", "#total=35,712"}));
}

// The compute button is not pressed, so print must compute by itself or the sheet would carry the
// old zeros: 4 x 5000 = 20000.
TEST_F(TallyWindowTest, PrintComputesTheCountsAsTyped)
{
    TypeCount(window->m_countEdits[1], QStringLiteral("4"));
    Click(window->m_printButton);
    EXPECT_EQ(window->m_valueEdits[1]->text(), QStringLiteral("20000"));
    const QStringList sheet = ReadTextLines(CalcPaths::FilledSheet(window->calcDataFolder())).lines;
    EXPECT_TRUE(sheet.filter(QStringLiteral(";20,000;")).size() == 2) << sheet.join(u'\n').toStdString(); // value and total
}

// The first print copies the template back from the program folder and goes on. The second finds
// no copy there either, so the number of starts stays at one.
TEST_F(TallyWindowTest, AMissingTemplateIsPutBackOrNamedInJapaneseAndNothingIsPrinted)
{
    const QString data = window->calcDataFolder();
    QFile::remove(CalcPaths::Template(data));
    TypeExampleCounts();
    Click(window->m_printButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts_shown().join(u'\n').toStdString();
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(ReadWholeFile(CalcPaths::Template(data)), ReadWholeFile(CalcPaths::ShippedTemplate(programFolder)));

    // Without the program folder's copy there is nothing to put back.
    QFile::remove(CalcPaths::Template(data));
    QFile::remove(CalcPaths::ShippedTemplate(programFolder));
    // The sheet of the first print has to go, or the empty folder checked at the end could not
    // show that the second print wrote none.
    QFile::remove(CalcPaths::FilledSheet(data));
    Click(window->m_printButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].main, QStringLiteral("エラー"));
    QString detail = messages.shown[0].detail;
    EXPECT_TRUE(detail.contains(CalcPaths::Template(data))) << detail.toStdString();
    // The paths may hold Latin letters, so they are cut out first. What is left must have none,
    // which an English system error text would break.
    detail.remove(CalcPaths::Template(data)).remove(CalcPaths::ShippedTemplate(programFolder));
    EXPECT_FALSE(detail.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << detail.toStdString();
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(CalcPaths::PrintConf(data)));
    EXPECT_TRUE(QDir(CalcPaths::PrintDataFolder(data)).entryList(QDir::Files).isEmpty());
}

// Print makes the same refusal as the compute button. Nothing was computed before, so the count
// goes back to 0. Even the temp folder must be absent, which means the check has to come before
// the first file step.
TEST_F(TallyWindowTest, FiguresTooLargeToPrintAreRefusedBeforeAnyFile)
{
    TypeCount(window->m_countEdits[0], QStringLiteral("100000000000"));
    Click(window->m_printButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].detail.startsWith(QStringLiteral("10000円札の金額が大きすぎる")))
        << messages.shown[0].detail.toStdString();
    EXPECT_EQ(window->m_countEdits[0]->text(), QStringLiteral("0"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(CalcPaths::TempFolder(window->calcDataFolder())));
}

// Closing may hide the window but must not delete it: the fixture's unique_ptr owns it, and
// isVisible() is still called afterwards.
TEST_F(TallyWindowTest, ExitClosesTheWindow)
{
    Click(window->m_exitButton);
    EXPECT_FALSE(window->isVisible());
}
