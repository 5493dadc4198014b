/*
 * Moves the view state and the ledger's current month from one consistent position to the next,
 * and rebuilds the listing on request. The transitions only change state: nothing is recalculated
 * or listed until relist() is called. Real books are remembered beside the current one, and the
 * last single month listed is kept too, so that leaving a search or the all-books view has
 * somewhere to return to.
 */
#include "views/logic/ViewController.h"

#include "ledger/BookBalances.h"
#include "ledger/Recalc.h"
#include "views/logic/CalendarModel.h"

namespace {

bool isMonth(int m) { return m >= 1 && m <= 12; }

} // namespace

void ViewController::openYear(const QDate& today)
{
    m_vs.categoryKey.clear();
    m_vs.calendarDate = today;
    switchBook(BookSwitch::Main);
    const int tab = tabOfMonth(today.month());
    // Without a tab for today's month, the first month of the fiscal year is selected.
    selectTab(tab > 0 ? tab : 1);
}

ViewStep ViewController::selectMonth(int month)
{
    ViewStep step;
    if (month == 0 || !isMonth(month))
        month = AllMonths;
    // The key must be set before the all-months view is asked for. A refusal does not return
    // early: the last single month replaces the request and the rest runs as usual, so ledger,
    // status bar and calendar still agree.
    if (month == AllMonths && m_vs.categoryKey.isEmpty()) {
        step.notices.push_back({QStringLiteral("確認"), AllMonthsRefused});
        step.refused = true;
        month = isMonth(m_vs.lastMonth) ? m_vs.lastMonth : 1;
    }
    m_ld.currentMonth = month;
    m_vs.statusMonth = month;
    // With the date filter on, calendarDate is the day being searched for, so a change of month
    // must not move it.
    if (month != AllMonths && !m_vs.dateFilter) {
        m_vs.calendarDate = m_vs.calendarShown = monthSelectionDate(month);
    }
    // AllMonths is 13 and never below the start month, so it shows the fiscal year itself.
    m_vs.statusYear = yearOfMonth(month);
    m_vs.selectedMonth = month;
    return step;
}

ViewStep ViewController::selectTab(int tab)
{
    if (tab <= 0 || tab > 12)
        return selectMonth(AllMonths);
    return selectMonth(m_ld.monthOrder[static_cast<size_t>(tab)]);
}

void ViewController::switchBook(BookSwitch which, const QString& name)
{
    switch (which) {
    case BookSwitch::AllBooks:
        // The remembered book stays: "検索実行" without the box and every reset return to it.
        m_vs.allBooks = true;
        m_vs.bookKind = m_vs.bookName = BookKind::All;
        // Returning here skips the two assignments at the end, which would overwrite the
        // remembered book with the pseudo book.
        return;
    case BookSwitch::Main:
        m_vs.bookKind = BookKind::Main;
        m_vs.bookName = m_ld.bookTitle;
        break;
    case BookSwitch::Petty:
    case BookSwitch::Bank:
        m_vs.bookKind = which == BookSwitch::Petty ? BookKind::Petty : BookKind::Bank;
        m_vs.bookName = name;
        break;
    }
    m_vs.savedBookKind = m_vs.bookKind;
    m_vs.savedBookName = m_vs.bookName;
}

void ViewController::applyAllBooks()
{
    if (m_vs.allBooks) {
        switchBook(BookSwitch::AllBooks);
        return;
    }
    m_vs.bookKind = m_vs.savedBookKind;
    m_vs.bookName = m_vs.savedBookName;
}

void ViewController::setSearchKey(SearchKey key, const QString& text)
{
    switch (key) {
    case SearchKey::Category: m_vs.categoryKey = text; break;
    case SearchKey::Description: m_vs.descriptionKey = text; break;
    case SearchKey::Income: m_vs.incomeKey = text; break;
    case SearchKey::Expense: m_vs.expenseKey = text; break;
    }
}

void ViewController::resetSearch(SearchReset kind)
{
    switch (kind) {
    case SearchReset::Description: m_vs.descriptionKey.clear(); break;
    case SearchReset::Income: m_vs.incomeKey.clear(); break;
    case SearchReset::Expense: m_vs.expenseKey.clear(); break;
    // Nothing to do in this case, because the category key is cleared below for every kind of
    // reset.
    case SearchReset::Category: break;
    case SearchReset::Everything:
        m_vs.descriptionKey.clear();
        m_vs.incomeKey.clear();
        m_vs.expenseKey.clear();
        break;
    }
    // Every cancel also ends the category search.
    m_vs.categoryKey.clear();
    m_vs.dateFilter = false;
    m_vs.allBooks = false;
    m_vs.bookKind = m_vs.savedBookKind;
    m_vs.bookName = m_vs.savedBookName;
    // A category search may have left the month at AllMonths, which is not allowed once its key is
    // gone, so the last single month takes over.
    m_ld.currentMonth = isMonth(m_vs.lastMonth) ? m_vs.lastMonth : 1;
}

void ViewController::bookRenamed(const QString& kind, const QString& oldName, const QString& newName)
{
    // The current book follows its new name; otherwise it would list a book that no longer exists.
    if (m_vs.bookKind == kind && m_vs.bookName == oldName)
        m_vs.bookName = newName;
    // Tested separately because the two can differ: in the all-books view the current book is the
    // pseudo book while the remembered one is real.
    if (m_vs.savedBookKind == kind && m_vs.savedBookName == oldName)
        m_vs.savedBookName = newName;
}

void ViewController::bookDeleted(const QString& kind, const QString& name)
{
    // A search reset must not come back to a book that is gone.
    if (m_vs.savedBookKind == kind && m_vs.savedBookName == name) {
        m_vs.savedBookKind = BookKind::Main;
        m_vs.savedBookName = m_ld.bookTitle;
    }
    if (m_vs.bookKind == kind && m_vs.bookName == name)
        switchBook(BookSwitch::Main);
}

void ViewController::showCalendarDate(const QDate& date)
{
    m_vs.calendarShown = m_vs.calendarDate = date;
    m_vs.statusMonth = date.month();
}

void ViewController::calendarPaged(const QDate& shown)
{
    // The caption's hint is the selected day: paging the calendar moves it along.
    showCalendarDate(shown);
}

ViewStep ViewController::clickDay(const QDate& date)
{
    ViewStep step;
    showCalendarDate(date);
    const DayClick check = CheckFiscalDay(m_ld, date);
    // The check may put the selection on another day than the one clicked; calendarShown and
    // statusMonth keep the clicked date.
    m_vs.calendarDate = check.calendarDate;
    if (check.refused) {
        step.beep = true;
        step.notices.push_back({QStringLiteral("確認"), check.notice});
    }
    // Runs after a refusal as well, with the month the check returned.
    m_ld.currentMonth = check.month;
    return step;
}

void ViewController::clickToday(const QDate& today)
{
    showCalendarDate(today);
    m_ld.currentMonth = today.month();
}

void ViewController::entryStored(int month, const QDate& date)
{
    m_ld.currentMonth = month;
    showCalendarDate(date);
}

Listing ViewController::relist()
{
    // The all-books view's pseudo book owns no line: it only sets the figures of the view.
    RecalculateBooks(m_ld, m_vs.bookKind, m_vs.bookName);
    // Must follow the recalculation, since the listing reads the carries and balances it leaves in
    // the ledger.
    Listing listing = BuildListing(m_ld, m_vs);
    // AllMonths is not remembered, so lastMonth stays a month that a reset or a refusal can go
    // back to.
    if (listing.month != AllMonths)
        m_vs.lastMonth = listing.month;
    m_ld.monthIncome[static_cast<size_t>(listing.month)] = listing.income;
    m_ld.monthExpense[static_cast<size_t>(listing.month)] = listing.expense;
    return listing;
}

int ViewController::tabOfMonth(int calendarMonth) const
{
    for (int k = 1; k <= 12; ++k)
        if (m_ld.monthOrder[static_cast<size_t>(k)] == calendarMonth)
            return k;
    return -1;
}

int ViewController::yearOfMonth(int month) const
{
    // With a start month of 4 and fiscal year 2024, month 4 is in 2024 and month 3 in 2025.
    return month < m_ld.startMonth ? m_ld.fiscalYear + 1 : m_ld.fiscalYear;
}

QDate ViewController::monthSelectionDate(int month) const
{
    const QDate first(yearOfMonth(month), month, 1);
    const QDate start = m_ld.periodStart[static_cast<size_t>(month)];
    const QDate end = m_ld.periodEnd[static_cast<size_t>(month)];
    // A March period of 21 February to 20 March holds 1 March, so that day is chosen; one starting
    // on 21 March gives 21 March. Without a valid start the 1st is used, and a missing end counts
    // as open. The month must be 1..12.
    if (!start.isValid() || (start <= first && (!end.isValid() || first <= end)))
        return first;
    return start;
}
