// The transitions of the main window's view state: month, book, searches, calendar day. Each changes
// the state and hands back what to tell the user; relist() then builds what to show. The window and
// zenicho5-cli both go through here, so each rule of the view is written once.
#pragma once

#include "common/Messages.h"
#include "ledger/LedgerData.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewState.h"

#include <QDate>
#include <vector>

inline const QString AllMonthsRefused = QStringLiteral("全月表示は科目検索時のみ使用できます。");

// What a transition tells the user, in this order: a beep, then the notices.
struct ViewStep {
    bool beep = false;
    std::vector<Notice> notices;
    bool refused = false; // the request was turned down (the all-months view without a category search)
};

class ViewController {
public:
    ViewController(LedgerData& ld, ViewState& vs) : m_ld(ld), m_vs(vs) {}

    const ViewState& state() const { return m_vs; }

    // A year just opened or started: the main book, no category search, the month of `today` listed.
    void openYear(const QDate& today);

    // monthread: month 1..12, or AllMonths (0 counts as AllMonths), which only a category search may
    // list; refused, the month listed before stays.
    ViewStep selectMonth(int month);
    // A month tab: 0 "ALL", k = 1..12 the k-th month of the fiscal year.
    ViewStep selectTab(int tab);

    // chooseBook once the book is known: `name` names the petty-cash or bank book chosen.
    void switchBook(BookSwitch which, const QString& name = {});
    // "検索実行": the all-books view when its box is ticked, else back to the book last chosen.
    void applyAllBooks();
    void setAllBooks(bool on) { m_vs.allBooks = on; }
    void setDateFilter(bool on) { m_vs.dateFilter = on; }
    void setSearchKey(SearchKey key, const QString& text);
    void resetSearch(SearchReset kind);

    // The book list changed under the view: the current and the remembered book follow a new name;
    // a deleted book is left for the main book.
    void bookRenamed(const QString& kind, const QString& oldName, const QString& newName);
    void bookDeleted(const QString& kind, const QString& name);

    // clview: the calendar draws `date` and selects it.
    void showCalendarDate(const QDate& date);
    // "<<" or ">>" drew another month; nothing is listed anew.
    void calendarPaged(const QDate& shown);
    // A day of the main calendar, checked against the fiscal year (Shift's holiday toggle is the
    // caller's, before this).
    ViewStep clickDay(const QDate& date);
    // "今日:"
    void clickToday(const QDate& today);
    // An entry was stored for `date` in period month `month`: that month is listed, the calendar on the day.
    void entryStored(int month, const QDate& date);
    // A save or a new year empties the month field of the status bar.
    void clearStatusMonth() { m_vs.statusMonth = 0; }

    // The one rebuild: every book recalculated (RecalculateBooks), then the listing of the state.
    // Remembers the single month listed (lastMonth) and its totals (monthIncome, monthExpense).
    Listing relist();

    // The tab (1..12) of a calendar month; -1 when the year has none.
    int tabOfMonth(int calendarMonth) const;
    // The calendar year of a month of the fiscal year.
    int yearOfMonth(int month) const;
    // Where a month selection puts the calendar: the 1st of the calendar month when its period holds
    // that day, else the period's first day.
    QDate monthSelectionDate(int month) const;

private:
    LedgerData& m_ld;
    ViewState& m_vs;
};
