/*
 * Drives a calendar widget through synthetic mouse events and checks its signals, labels and
 * painted pixels. A shared fixture gives each test the same page, March 2024 with one holiday, so
 * panel numbers can be worked out by hand. Clicks are counted with signal spies, while colours are
 * read from a fresh grab of the widget. Refused month changes show up as beeps recorded by the
 * scripted messages object.
 */
#include "support/ScriptedMessages.h"
#include "views/widgets/CalendarWidget.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct CalendarWidgetTest : ::testing::Test {
    ScriptedMessages msgs;
    HolidayList holidays;
    // Declared after the holiday list because it is given a pointer to that list: members are
    // destroyed in reverse order, so the list outlives the widget.
    CalendarWidget cal;
    void SetUp() override
    {
        // The entry holds month and day but no year, and it still marks 20 March on the 2024 page.
        holidays.items().Assign({"03,20,"});
        cal.setHolidays(&holidays);
        // With the 1st on panel 6, day d sits on panel 5 + d. The tests write this as 6 + (d - 1),
        // so 6 + 19 = 25 is the 20th.
        cal.showDate(QDate(2024, 3, 5)); // Friday the 1st is panel 6
        cal.show();
    }
    // Each call renders the widget again, so a colour check sees the current state and not an
    // earlier picture.
    QImage image() { return cal.grab().toImage(); }
    // The colour at the left edge of a panel, clear of its caption.
    QColor backgroundOf(QWidget* w) { return image().pixelColor(w->geometry().topLeft() + QPoint(2, 2)); }
};

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

TEST_F(CalendarWidgetTest, DayClickEmitsTheDateAndShiftAndDoesNotRedraw)
{
    QSignalSpy spy(&cal, &CalendarWidget::dayClicked);
    QTest::mouseClick(cal.dayPanel(6 + 19), Qt::LeftButton); // 20 March
    QTest::mouseClick(cal.dayPanel(6 + 2), Qt::LeftButton, Qt::ShiftModifier);
    // Stops the test here if a signal is missing, since the lines below index both recorded
    // emissions. Argument 0 is the date and argument 1 the Shift state.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toDate(), QDate(2024, 3, 20));
    EXPECT_FALSE(spy[0][1].toBool());
    EXPECT_EQ(spy[1][0].toDate(), QDate(2024, 3, 3));
    EXPECT_TRUE(spy[1][1].toBool());
    // Clicking the 20th and the 3rd only reports them; the shown date stays where showDate put it.
    EXPECT_EQ(cal.shownDate(), QDate(2024, 3, 5));

    // Leading 29 February and trailing 1 April belong to the neighbouring months.
    QTest::mouseClick(cal.dayPanel(5), Qt::LeftButton);
    // Panel 37 is 37 - 5 = 32, one day past 31 March. Neither outside panel may emit, so the count
    // stays at 2.
    QTest::mouseClick(cal.dayPanel(37), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);

    QSignalSpy today(&cal, &CalendarWidget::todayClicked);
    QTest::mouseClick(cal.todayPanel(), Qt::LeftButton);
    EXPECT_EQ(today.count(), 1);
}

// A double-click is one click: a second Shift+click would ask to take the new holiday back at once.
TEST_F(CalendarWidgetTest, DoubleClickOnADayIsOneClick)
{
    // What a window receives for a double-click: press, release, press, double-click, release.
    auto doubleClick = [](QWidget* w, Qt::KeyboardModifiers mods) {
        const QPoint at = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, mods, at);
        QTest::mouseRelease(w, Qt::LeftButton, mods, at);
        QTest::mousePress(w, Qt::LeftButton, mods, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::LeftButton, mods);
        // sendEvent delivers before it returns, so the double-click arrives between the second
        // press and the last release.
        QApplication::sendEvent(w, &dbl);
        QTest::mouseRelease(w, Qt::LeftButton, mods, at);
    };
    QSignalSpy spy(&cal, &CalendarWidget::dayClicked);
    QSignalSpy today(&cal, &CalendarWidget::todayClicked);
    doubleClick(cal.dayPanel(6 + 19), Qt::ShiftModifier);
    doubleClick(cal.todayPanel(), Qt::NoModifier);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(today.count(), 1);
    // A later separate click must still count, which would fail if the double-click left the panel
    // ignoring input.
    QTest::mouseClick(cal.dayPanel(6 + 19), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(CalendarWidgetTest, PanelsShowThePage)
{
    EXPECT_EQ(cal.size(), QSize(245, 192));
    EXPECT_EQ(cal.dayPanel(1)->size(), QSize(30, 20));
    auto* caption = cal.findChild<QLabel*>("monthpl");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("2024年03月05日"));
    EXPECT_EQ(caption->toolTip(), QStringLiteral("2024/03/05"));
    // Panel 1 is Sunday 25 February, eight weeks after Sunday 31 December, whose row holds 1
    // January. That makes this row week 9 and the sixth row week 14.
    EXPECT_EQ(cal.findChild<QLabel*>("wk1")->text(), "9");
    EXPECT_EQ(cal.findChild<QLabel*>("wk6")->text(), "14");
    EXPECT_EQ(cal.findChild<QLabel*>("day6")->text(), "1");
    EXPECT_EQ(cal.findChild<QLabel*>("day1")->text(), "25");
    EXPECT_EQ(cal.findChild<QLabel*>("Panel1")->text(), QStringLiteral("今日:"));
    EXPECT_EQ(cal.findChild<QPushButton*>("bfmonth")->text(), "<<");
    EXPECT_EQ(cal.findChild<QPushButton*>("nxmonth")->text(), ">>");
    // A fixed date keeps the label check independent of the system clock.
    cal.setToday(QDate(2026, 1, 2));
    EXPECT_EQ(cal.findChild<QLabel*>("MonthCalendar2")->text(), "2026/01/02");

    struct Case {
        int panel;
        QColor background, text;
    };
    const QColor white = Rgb(255, 255, 255);
    const Case cases[] = {
        {6 + 3, white, Rgb(0, 0, 0)},          // Monday 4 March
        {6 + 1, white, Rgb(0, 128, 128)},      // Saturday 2 March
        {6 + 2, white, Rgb(128, 0, 0)},        // Sunday 3 March
        {6 + 4, Rgb(86, 86, 171), white},      // the shown 5 March
        {6 + 19, white, Rgb(255, 0, 0)},       // holiday 20 March
        {5, white, Rgb(192, 192, 192)},        // 29 February
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        QLabel* day = cal.dayPanel(c.panel);
        EXPECT_EQ(backgroundOf(day), c.background);
        // The text colour comes from the palette because the edges of drawn glyphs may blend with
        // the background.
        EXPECT_EQ(day->palette().color(QPalette::WindowText), c.text);
    }
    EXPECT_EQ(backgroundOf(cal.findChild<QLabel*>("wk1")), Rgb(227, 227, 227));
    EXPECT_EQ(image().pixelColor(0, 0), Rgb(142, 140, 162));
}

TEST_F(CalendarWidgetTest, MonthButtonsAndYearLimits)
{
    QSignalSpy changed(&cal, &CalendarWidget::monthChanged);
    cal.showDate(QDate(2024, 1, 17));
    QTest::mouseClick(cal.previousButton(), Qt::LeftButton);
    EXPECT_EQ(cal.shownDate(), QDate(2023, 12, 1));
    QTest::mouseClick(cal.nextButton(), Qt::LeftButton);
    QTest::mouseClick(cal.nextButton(), Qt::LeftButton);
    EXPECT_EQ(cal.shownDate(), QDate(2024, 2, 1));
    // Three clicks give three signals, although showDate also ran after the spy was attached: only
    // the buttons emit monthChanged here.
    EXPECT_EQ(changed.count(), 3);

    // Without limits the entry dialog's calendar passes 1900.
    cal.showDate(QDate(1900, 1, 1));
    QTest::mouseClick(cal.previousButton(), Qt::LeftButton);
    EXPECT_EQ(cal.shownDate(), QDate(1899, 12, 1));
    EXPECT_TRUE(msgs.shown.empty());

    cal.setYearLimits(true);
    cal.showDate(QDate(1900, 6, 10));
    // May 1900 lies in the same year, yet the step is refused: with limits on, going back is
    // blocked from any month tried in 1900, here June.
    QTest::mouseClick(cal.previousButton(), Qt::LeftButton);
    cal.showDate(QDate(2100, 12, 10));
    QTest::mouseClick(cal.nextButton(), Qt::LeftButton);
    EXPECT_EQ(cal.shownDate(), QDate(2100, 12, 10));
    EXPECT_EQ(msgs.texts_shown(), QStringList({"beep:", "beep:"}));
    // The unlimited step to December 1899 was the fourth signal; the two refused clicks beeped and
    // added none.
    EXPECT_EQ(changed.count(), 4);
    QTest::mouseClick(cal.previousButton(), Qt::LeftButton); // 2100 going back is allowed
    EXPECT_EQ(cal.shownDate(), QDate(2100, 11, 1));
}
