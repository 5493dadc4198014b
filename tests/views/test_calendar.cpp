#include "common/Errors.h"
#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "views/logic/CalendarModel.h"

#include <gtest/gtest.h>

namespace {

HolidayList Holidays(const QStringList& items)
{
    HolidayList h;
    h.items().Assign(items);
    return h;
}

const CalendarCell& Panel(const CalendarPage& page, int k)
{
    return page.cells[size_t(k - 1)];
}

// The panel that shows day d of the shown month.
int PanelOf(const CalendarPage& page, int d)
{
    for (int k = 1; k <= 42; ++k)
        if (Panel(page, k).tag == d)
            return k;
    return 0;
}

} // namespace

TEST(CalendarPage, CaptionAndHintOfTheShownDate)
{
    const CalendarPage page = BuildCalendarPage(QDate(2024, 3, 5), {});
    EXPECT_EQ(page.caption, QStringLiteral("2024年03月05日"));
    EXPECT_EQ(page.hint, QStringLiteral("2024/03/05"));
    EXPECT_EQ(page.shown, QDate(2024, 3, 5));
}

// Where the month sits in the 42 panels: leading days count down, trailing days count up.
TEST(CalendarPage, LayoutOfTheMonth)
{
    struct Case {
        QDate first;
        int firstPanel;   // panel of day 1
        int lastPanel;    // panel of the last day
        int leadingFirst; // caption of panel 1 when there are leading days
    };
    const Case cases[] = {
        {QDate(2024, 9, 1), 1, 30, 0},   // starts on a Sunday: no leading days
        {QDate(2024, 3, 1), 6, 36, 25},  // 31 days from a Friday: sixth row
        {QDate(2020, 8, 1), 7, 37, 26},  // 31 days from a Saturday
        {QDate(2015, 2, 1), 1, 28, 0},   // four full rows
        {QDate(2024, 1, 1), 2, 32, 31},  // leading days of December of the previous year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString("yyyy/MM/dd").toStdString());
        const CalendarPage page = BuildCalendarPage(c.first, {});
        EXPECT_EQ(PanelOf(page, 1), c.firstPanel);
        EXPECT_EQ(PanelOf(page, c.first.daysInMonth()), c.lastPanel);
        for (int k = 1; k < c.firstPanel; ++k) {
            EXPECT_EQ(Panel(page, k).tag, 0);
            EXPECT_EQ(Panel(page, k).caption, c.leadingFirst + k - 1);
            EXPECT_EQ(Panel(page, k).text, CalendarColor::Neighbour);
        }
        if (c.firstPanel > 1) {
            EXPECT_EQ(Panel(page, c.firstPanel - 1).caption, c.first.addDays(-1).day());
        }
        for (int k = c.lastPanel + 1; k <= 42; ++k) {
            EXPECT_EQ(Panel(page, k).tag, 0);
            EXPECT_EQ(Panel(page, k).caption, k - c.lastPanel);
            EXPECT_EQ(Panel(page, k).background, CalendarColor::White);
            EXPECT_EQ(Panel(page, k).text, CalendarColor::Neighbour);
        }
        for (int d = 1; d <= c.first.daysInMonth(); ++d)
            EXPECT_EQ(Panel(page, c.firstPanel + d - 1).caption, d);
    }
}

TEST(CalendarPage, WeekNumbers)
{
    struct Case {
        QDate date;
        int first;
    };
    const Case cases[] = {
        {QDate(2023, 1, 15), 2}, // 1 January 2023 is a Sunday: January alone counts it
        {QDate(2024, 1, 15), 1},
        {QDate(2023, 2, 1), 6},  // Sundays 1, 8, 15, 22, 29 January
        {QDate(2024, 3, 5), 9},  // eight Sundays in January and February 2024
        {QDate(2024, 12, 31), 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString("yyyy/MM/dd").toStdString());
        const CalendarPage page = BuildCalendarPage(c.date, {});
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(page.weekNumbers[size_t(r)], c.first + r);
    }
}

TEST(CalendarPage, ColoursOfTheDays)
{
    // March 2024: Friday the 1st; shown date Tuesday the 5th.
    const HolidayList holidays = Holidays({"03,20,", "03,03,", "03,05,", "04,01,", "3,10,春分,", "xx,yy,"});
    const CalendarPage page = BuildCalendarPage(QDate(2024, 3, 5), holidays);
    struct Case {
        int day;
        int background;
        int text;
    };
    const Case cases[] = {
        {4, CalendarColor::White, CalendarColor::Black},
        {2, CalendarColor::White, CalendarColor::Saturday},
        {17, CalendarColor::White, CalendarColor::Sunday},
        {20, CalendarColor::White, CalendarColor::Holiday},
        {3, CalendarColor::White, CalendarColor::Holiday},     // a holiday on a Sunday is red
        {5, CalendarColor::Selected, CalendarColor::Holiday},  // the shown date keeps its background
        {10, CalendarColor::White, CalendarColor::Holiday},    // an old item with more fields still marks
        {6, CalendarColor::White, CalendarColor::Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const CalendarCell& cell = Panel(page, PanelOf(page, c.day));
        EXPECT_EQ(cell.background, c.background);
        EXPECT_EQ(cell.text, c.text);
    }
    // April's holiday does not mark the trailing 1 April.
    EXPECT_EQ(Panel(page, 37).caption, 1);
    EXPECT_EQ(Panel(page, 37).text, CalendarColor::Neighbour);

    const CalendarPage plain = BuildCalendarPage(QDate(2024, 3, 6), {});
    EXPECT_EQ(Panel(plain, PanelOf(plain, 6)).background, CalendarColor::Selected);
    EXPECT_EQ(Panel(plain, PanelOf(plain, 6)).text, CalendarColor::White);
    EXPECT_EQ(Panel(plain, PanelOf(plain, 5)).background, CalendarColor::White);
}

TEST(CalendarPage, HolidayOfADayTheMonthLacksMarksNothing)
{
    // February 2024 has 29 days: "02,30" must not colour the trailing 1 March.
    const CalendarPage page = BuildCalendarPage(QDate(2024, 2, 1), Holidays({"02,30,", "02,31,", "02,00,"}));
    for (int k = 1; k <= 42; ++k)
        EXPECT_NE(Panel(page, k).text, CalendarColor::Holiday) << k;
}

TEST(HolidayList, LoadKeepsEveryLineAndReadsOnlyNumbers)
{
    TempDir t;
    const QByteArray bytes = "01,01,\x8c\xb3\x93\xfa,\r\nab,cd,\r\n\r\n5,3,\r\n";
    const QString path = t.write("SDAYLIST.DAT", bytes);
    HolidayList h;
    h.Load(path);
    EXPECT_EQ(h.items().Count(), 4);
    EXPECT_TRUE(h.IsHoliday(1, 1));
    EXPECT_TRUE(h.IsHoliday(5, 3));
    EXPECT_FALSE(h.IsHoliday(1, 2));
    h.Save(t.path("again.dat"));
    EXPECT_EQ(t.read("again.dat"), bytes);

    h.Load(t.path("missing.dat"));
    EXPECT_EQ(h.items().Count(), 0);
}

struct SdatesetTest : ::testing::Test {
    TempDir t;
    ScriptedMessages msgs;
    HolidayList h;
    QString path() const { return t.path("config/SDAYLIST.DAT"); }
    QStringList questions() const
    {
        QStringList out;
        for (const ShownMessage& m : msgs.shown) {
            EXPECT_EQ(m.title, ApplicationTitle());
            EXPECT_EQ(m.main, ApplicationTitle());
            EXPECT_EQ(m.icon, 32514);
            EXPECT_EQ(m.buttons, BtnYes | BtnNo);
            out << m.detail;
        }
        return out;
    }
};

TEST_F(SdatesetTest, YesMarksTheDayAndASecondYesTakesItBack)
{
    h.items().Add(QStringLiteral("01,01,元日,"));
    msgs.answers = {mrYes};
    sdateset(h, "5", "3", path()); // the folder "config" does not exist yet
    EXPECT_EQ(questions(), QStringList{QStringLiteral("05月03日を休日として再設定しますか？")});
    EXPECT_TRUE(h.IsHoliday(5, 3));
    EXPECT_EQ(t.read(path()), QByteArray("01,01,\x8c\xb3\x93\xfa,\r\n05,03,\r\n"));

    msgs.shown.clear();
    msgs.answers = {mrYes};
    sdateset(h, "05", "03", path());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("05月03日を平日として再設定しますか？")});
    EXPECT_FALSE(h.IsHoliday(5, 3));
    EXPECT_EQ(t.read(path()), QByteArray("01,01,\x8c\xb3\x93\xfa,\r\n"));
}

TEST_F(SdatesetTest, NoChangesNothingButTheFileIsStillWritten)
{
    h.items().Assign({"12,25,", "12,25,"});
    msgs.answers = {mrNo, mrNo};
    sdateset(h, "12", "25", path());
    // Every matching item is asked about; the holiday question does not follow.
    EXPECT_EQ(questions(), QStringList(2, QStringLiteral("12月25日を平日として再設定しますか？")));
    EXPECT_EQ(h.items().Count(), 2);
    EXPECT_EQ(t.read(path()), QByteArray("12,25,\r\n12,25,\r\n"));

    msgs.shown.clear();
    msgs.answers = {mrNo};
    sdateset(h, "1", "9", path());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("01月09日を休日として再設定しますか？")});
    EXPECT_EQ(h.items().Count(), 2);
}

TEST_F(SdatesetTest, NoThenYesDeletesTheSecondMatch)
{
    h.items().Assign({"07,01,a,", "07,01,b,"});
    msgs.answers = {mrNo, mrYes};
    sdateset(h, "7", "1", path());
    EXPECT_EQ(questions().size(), 2);
    EXPECT_EQ(Lines(h.items()), QStringList{"07,01,a,"});
}

TEST_F(SdatesetTest, AnItemWithoutLeadingZerosIsTheSameDay)
{
    // Written by hand as "5,3,": it marks 3 May, so the toggle must be able to take it back.
    h.items().Add("5,3,");
    msgs.answers = {mrYes};
    sdateset(h, "5", "3", path());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("05月03日を平日として再設定しますか？")});
    EXPECT_EQ(h.items().Count(), 0);
}

TEST_F(SdatesetTest, AFailedWriteLeavesTheListAsItWas)
{
    t.write("config", "a file where the folder should be");
    h.items().Add("01,01,");
    msgs.answers = {mrYes};
    EXPECT_THROW(sdateset(h, "5", "3", path()), IoError);
    EXPECT_EQ(Lines(h.items()), QStringList{"01,01,"});
}

TEST(CheckFiscalDay, RefusesDaysOutsideTheYear)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    // Closing day 20: month 4's period runs from 21 March, month 3's ends on 20 March.
    for (int m = 1; m <= 12; ++m) {
        const int y = m >= 4 ? 2024 : 2025;
        ld.periodStart[m] = QDate(y, m, 21).addMonths(-1);
        ld.periodEnd[m] = QDate(y, m, 20);
    }
    const QString tail = QStringLiteral("\r\n1ファイルで1年分となります。\r\n現在の設定値:2024/03/21～2025/03/20");
    struct Case {
        QDate clicked;
        QDate expected;
        int month; // the month listed
        QString notice;
    };
    const QString before = QStringLiteral("年度の開始月より以前の日付は指定できません。") + tail;
    const Case cases[] = {
        {QDate(2024, 2, 29), QDate(2024, 3, 21), 4, before},
        // Days of March before the 21st belong to the year before: compared with the first day itself.
        {QDate(2024, 3, 1), QDate(2024, 3, 21), 4, before},
        {QDate(2024, 3, 20), QDate(2024, 3, 21), 4, before},
        {QDate(2024, 3, 21), QDate(2024, 3, 21), 3, {}},
        {QDate(2024, 4, 25), QDate(2024, 4, 25), 4, {}},
        {QDate(2025, 3, 31), QDate(2025, 3, 31), 3, {}},
        {QDate(2025, 4, 1), QDate(2025, 3, 20), 3, QStringLiteral("年度の終了月以降の日付は指定できません。") + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked.toString("yyyy/MM/dd").toStdString());
        const DayClick r = CheckFiscalDay(ld, c.clicked);
        EXPECT_EQ(r.calendarDate, c.expected);
        EXPECT_EQ(r.month, c.month);
        EXPECT_EQ(r.refused, !c.notice.isEmpty());
        EXPECT_EQ(r.notice, c.notice);
    }
}

TEST(CheckFiscalDay, CalendarYearAndAShortAprilPeriod)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 1);
    // Month 4 ends on 20 April and month 5 starts on 21 April: 25 April stays 25 April (calendar month 4).
    ld.periodEnd[4] = QDate(2024, 4, 20);
    ld.periodStart[5] = QDate(2024, 4, 21);
    const DayClick inYear = CheckFiscalDay(ld, QDate(2024, 4, 25));
    EXPECT_FALSE(inYear.refused);
    EXPECT_EQ(inYear.calendarDate, QDate(2024, 4, 25));

    const DayClick before = CheckFiscalDay(ld, QDate(2023, 12, 31));
    EXPECT_TRUE(before.refused);
    EXPECT_EQ(before.calendarDate, QDate(2024, 1, 1));
    EXPECT_TRUE(before.notice.endsWith(QStringLiteral("現在の設定値:2024/01/01～2024/12/31")));
    EXPECT_EQ(CheckFiscalDay(ld, QDate(2025, 1, 1)).calendarDate, QDate(2024, 12, 31));
}
