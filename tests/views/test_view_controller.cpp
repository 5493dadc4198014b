// The view transitions of the main window, without a window: months, books, searches, calendar days.
#include "views/logic/ViewController.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

// Fiscal year from April 2024 with closing day 20: month m runs from the 21st of m - 1 to the 20th of m.
struct ViewControllerTest : ::testing::Test {
    LedgerData ld;
    ViewState vs;
    ViewController view{ld, vs};

    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        for (int m = 1; m <= 12; ++m) {
            const int y = m >= 4 ? 2024 : 2025;
            ld.periodStart[m] = QDate(y, m, 21).addMonths(-1);
            ld.periodEnd[m] = QDate(y, m, 20);
        }
        ld.pettyBooks.Add("z,小口,A,0,");
        ld.bankBooks.Add("z,預金,B1,0,");
        view.switchBook(BookSwitch::Main);
    }
};

TEST_F(ViewControllerTest, MonthSelectionPutsTheCalendarInsideTheMonthsPeriod)
{
    struct Case {
        int month;
        QDate calendar;
        int year;
    };
    const Case cases[] = {
        {4, QDate(2024, 4, 1), 2024},  // period 21 March to 20 April
        {5, QDate(2024, 5, 1), 2024},  // not 1 April, which lies in April's period
        {12, QDate(2024, 12, 1), 2024},
        {3, QDate(2025, 3, 1), 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const ViewStep step = view.selectMonth(c.month);
        EXPECT_FALSE(step.refused);
        EXPECT_TRUE(step.notices.empty());
        EXPECT_EQ(ld.currentMonth, c.month);
        EXPECT_EQ(vs.calendarDate, c.calendar);
        EXPECT_EQ(vs.calendarShown, c.calendar);
        EXPECT_EQ(vs.statusMonth, c.month);
        EXPECT_EQ(vs.statusYear, c.year);
        EXPECT_EQ(vs.selectedMonth, c.month);
    }

    // A period that does not hold the 1st of its month: the calendar goes to the period's first day.
    ld.periodStart[6] = QDate(2024, 6, 5);
    EXPECT_EQ(view.monthSelectionDate(6), QDate(2024, 6, 5));

    // With the date filter on, the calendar keeps the chosen day.
    view.showCalendarDate(QDate(2024, 7, 9));
    view.setDateFilter(true);
    view.selectMonth(8);
    EXPECT_EQ(vs.calendarDate, QDate(2024, 7, 9));
    EXPECT_EQ(ld.currentMonth, 8);
}

TEST_F(ViewControllerTest, AllMonthsOnlyWithACategorySearch)
{
    view.selectMonth(6);
    view.relist(); // remembers June as the month listed
    view.selectMonth(9);
    for (int month : {AllMonths, 0}) {
        const ViewStep step = view.selectMonth(month);
        EXPECT_TRUE(step.refused);
        ASSERT_EQ(step.notices.size(), 1u);
        EXPECT_EQ(step.notices[0].heading, u"確認");
        EXPECT_EQ(step.notices[0].text, AllMonthsRefused);
        EXPECT_EQ(ld.currentMonth, 6) << "the month listed before stays";
    }
    view.setSearchKey(SearchKey::Category, QStringLiteral("交通費"));
    EXPECT_FALSE(view.selectMonth(AllMonths).refused);
    EXPECT_EQ(ld.currentMonth, AllMonths);
    EXPECT_EQ(view.relist().range, u"全期間検索");
    EXPECT_EQ(vs.lastMonth, 6);
}

TEST_F(ViewControllerTest, ResetClearsItsKeyAndAlwaysTheCategorySearch)
{
    struct Case {
        SearchReset kind;
        bool descriptionLeft, incomeLeft, expenseLeft;
    };
    const Case cases[] = {
        {SearchReset::Everything, false, false, false}, {SearchReset::Description, false, true, true},
        {SearchReset::Category, true, true, true},         {SearchReset::Income, true, false, true},
        {SearchReset::Expense, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        view.switchBook(BookSwitch::Petty, QStringLiteral("A"));
        view.selectMonth(7);
        view.relist();
        for (SearchKey key : {SearchKey::Category, SearchKey::Description, SearchKey::Income, SearchKey::Expense})
            view.setSearchKey(key, QStringLiteral("x"));
        view.setDateFilter(true);
        view.setAllBooks(true);
        view.applyAllBooks();
        view.selectMonth(AllMonths);
        ASSERT_EQ(vs.bookKind, BookKind::All);

        view.resetSearch(c.kind);
        EXPECT_TRUE(vs.categoryKey.isEmpty());
        EXPECT_EQ(!vs.descriptionKey.isEmpty(), c.descriptionLeft);
        EXPECT_EQ(!vs.incomeKey.isEmpty(), c.incomeLeft);
        EXPECT_EQ(!vs.expenseKey.isEmpty(), c.expenseLeft);
        EXPECT_FALSE(vs.dateFilter);
        EXPECT_FALSE(vs.allBooks);
        EXPECT_EQ(vs.bookKind, BookKind::Petty);
        EXPECT_EQ(vs.bookName, u"A");
        EXPECT_EQ(ld.currentMonth, 7);
    }
}

TEST_F(ViewControllerTest, BookSwitchRemembersRealBooksAndFollowsTheBookList)
{
    view.switchBook(BookSwitch::Bank, QStringLiteral("B1"));
    view.switchBook(BookSwitch::AllBooks);
    EXPECT_EQ(vs.bookKind, BookKind::All);
    EXPECT_EQ(vs.bookName, BookKind::All);
    EXPECT_TRUE(vs.allBooks);
    EXPECT_EQ(vs.titlePicture(), 1);

    // "検索実行" without the box goes back to the book last chosen.
    view.setAllBooks(false);
    view.applyAllBooks();
    EXPECT_EQ(vs.bookKind, BookKind::Bank);
    EXPECT_EQ(vs.bookName, u"B1");
    EXPECT_EQ(vs.titlePicture(), 3);

    view.bookRenamed(BookKind::Bank, QStringLiteral("B1"), QStringLiteral("普通"));
    EXPECT_EQ(vs.bookName, u"普通");
    EXPECT_EQ(vs.savedBookName, u"普通");
    view.bookRenamed(BookKind::Petty, QStringLiteral("普通"), QStringLiteral("X")); // another kind: no change
    EXPECT_EQ(vs.bookName, u"普通");

    view.bookDeleted(BookKind::Bank, QStringLiteral("普通"));
    EXPECT_EQ(vs.bookKind, BookKind::Main);
    EXPECT_EQ(vs.bookName, CashBookTitle);
    EXPECT_EQ(vs.savedBookKind, BookKind::Main);

    // A remembered book deleted while all books are listed is not the one a reset returns to.
    view.switchBook(BookSwitch::Petty, QStringLiteral("A"));
    view.switchBook(BookSwitch::AllBooks);
    view.bookDeleted(BookKind::Petty, QStringLiteral("A"));
    EXPECT_EQ(vs.bookKind, BookKind::All);
    view.resetSearch(SearchReset::Everything);
    EXPECT_EQ(vs.bookKind, BookKind::Main);
}

TEST_F(ViewControllerTest, DayClicksListTheDaysMonthAndRefuseDaysOutsideTheYear)
{
    // 25 April lies in May's period; the calendar month is listed.
    ViewStep step = view.clickDay(QDate(2024, 4, 25));
    EXPECT_FALSE(step.beep);
    EXPECT_TRUE(step.notices.empty());
    EXPECT_EQ(ld.currentMonth, 4);
    EXPECT_EQ(vs.calendarDate, QDate(2024, 4, 25));

    // 10 March 2024 is in the year before: pulled to the year's first day, the first month listed.
    step = view.clickDay(QDate(2024, 3, 10));
    EXPECT_TRUE(step.beep);
    ASSERT_EQ(step.notices.size(), 1u);
    EXPECT_TRUE(step.notices[0].text.startsWith(u"年度の開始月より以前の日付は指定できません。"));
    EXPECT_EQ(vs.calendarDate, QDate(2024, 3, 21));
    EXPECT_EQ(vs.calendarShown, QDate(2024, 3, 10)) << "the drawing is not redone";
    EXPECT_EQ(ld.currentMonth, 4);

    view.clickToday(QDate(2024, 11, 3));
    EXPECT_EQ(ld.currentMonth, 11);
    EXPECT_EQ(vs.calendarDate, QDate(2024, 11, 3));
    EXPECT_EQ(vs.statusMonth, 11);
}

TEST_F(ViewControllerTest, OpeningAYearListsTodaysMonthOfTheMainBook)
{
    view.switchBook(BookSwitch::Petty, QStringLiteral("A"));
    view.setSearchKey(SearchKey::Category, QStringLiteral("交通費"));
    view.setSearchKey(SearchKey::Description, QStringLiteral("タクシー"));
    view.openYear(QDate(2025, 2, 14));
    EXPECT_EQ(vs.bookKind, BookKind::Main);
    EXPECT_TRUE(vs.categoryKey.isEmpty());
    EXPECT_EQ(vs.descriptionKey, u"タクシー") << "only the category search ends";
    EXPECT_EQ(ld.currentMonth, 2);
    EXPECT_EQ(view.tabOfMonth(2), 11);
    EXPECT_EQ(vs.statusYear, 2025);
}

} // namespace
