// The view state of the main window: what is listed (book, month, searches, day) and what the
// calendar and the status bar show of it. It changes only through the ViewController.
#pragma once

#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>

// ld.currentMonth of the all-months listing (the "ALL" tab, a category search only).
inline constexpr int AllMonths = 13;

// The book switch (chooseBook): the value is the switch's argument.
enum class BookSwitch { AllBooks = 0, Main = 1, Petty = 2, Bank = 3 };

// What a search reset clears besides the category search, which every reset ends.
enum class SearchReset { Everything = 0, Description = 1, Category = 2, Income = 3, Expense = 4 };

enum class SearchKey { Category, Description, Income, Expense };

// The status-bar fields of the main window, by panel number.
enum class StatusPanel { BookKind = 0, BookName = 1, Month = 2, SaveTarget = 3, Progress = 4, Company = 5, Year = 6,
                         SelectedMonth = 7 };

struct ViewState {
    QString bookKind = BookKind::Main;      // status panel BookKind; "全帳簿" in the all-books view
    QString bookName = CashBookTitle;      // status panel BookName
    QString savedBookKind = BookKind::Main; // the book last chosen with the book switch
    QString savedBookName = CashBookTitle;
    QString categoryKey, descriptionKey, incomeKey, expenseKey;
    bool dateFilter = false; // CheckBox3 "日付指定": only entries dated calendarDate
    bool allBooks = false;   // CheckBox4 "全帳簿から検索"
    QDate calendarDate;      // the selected day (the calendar's hint)
    QDate calendarShown;     // the date the calendar draws
    int lastMonth = 1;       // the last single month listed; a search reset returns to it
    int statusMonth = 0;     // status panel Month: the month listed (0: empty, after a save or a new year)
    int statusYear = 0;      // status panel Year: the calendar year of the selected month (0: not yet)
    int selectedMonth = 0;   // status panel SelectedMonth (0: not yet)

    bool anySearchKey() const
    {
        return !categoryKey.isEmpty() || !descriptionKey.isEmpty() || !incomeKey.isEmpty() || !expenseKey.isEmpty();
    }
    // The title-bar picture of the book shown: 1 main book and all books, 2 petty cash, 3 bank.
    int titlePicture() const
    {
        return bookKind == BookKind::Petty ? 2 : bookKind == BookKind::Bank ? 3 : 1;
    }
};
