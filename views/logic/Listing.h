// The ledger listing (datadisp3): the rows of one book and month, of a search, or of all books, built
// from dataLines and the view state. Pure logic: the grid widget and the cli only show its result.
#pragma once

#include "ledger/BookBalances.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

// What the main window holds to decide what is listed (besides ld.currentMonth, 13 = all months).
struct ViewState {
    QString noteKind = BookKind::Main;   // status-bar panel 0; "全帳簿" in the all-books view
    QString noteName = CashBookTitle;    // status-bar panel 1
    QString savedNoteKind = BookKind::Main; // the book last chosen with the book switch
    QString savedNoteName = CashBookTitle;
    QString kamokuKey, tekiyouKey, incomeKey, expenseKey;
    bool dateFilter = false; // CheckBox3 "日付指定": only entries dated calendarDate
    bool allBooks = false;   // CheckBox4 "全帳簿から検索"
    QDate calendarDate;
    int lastMonth = 1;       // the last single month listed
    bool negativeRed = false; // "[OPTION2]=TRUE": negative balances in red

    bool anySearchKey() const
    {
        return !kamokuKey.isEmpty() || !tekiyouKey.isEmpty() || !incomeKey.isEmpty() || !expenseKey.isEmpty();
    }
};

// One grid row: the marker of column 0 and the seven fields of its rowRecord.
struct ListingRow {
    QChar marker;
    // date, category, description, income, expense, balance (columns 1..6)
    std::array<QString, 6> cells;
    int lineIndex = -1; // index in dataLines; -1 for the carry, total and next-month rows

    // The hidden record: the seven fields, each followed by ";".
    QString rowRecord() const;
};

struct Listing {
    std::vector<ListingRow> rows; // grid rows 1..n (the header row is not included)
    bool endMarker = false;       // "=" in the marker column of the row below the last one
    QString title;                // Panel8
    QString range;                // searchrange
    bool hasTotal = false;
    QString totalIncome, totalExpense, totalNet; // "#,##0"; the hidden labels read by printing
    int selectTab = -1;           // month tab to select (PeriodOrdinal of calendarDate); -1: leave it
    std::vector<BookBalanceRow> books; // the book balance grid (noteListup)
};

// Rebuilds the listing: refreshes the book balances, recalculates the current book, walks the month
// (only its own lines) and fills monthIncome/monthExpense of ld.currentMonth. Sets vs.lastMonth.
Listing datadisp3(LedgerData& ld, ViewState& vs);

// "03月05日(火)": the date field of a listing row.
QString ListingDate(const QDate& date);
// "2024年03月05日(火)": the period label form.
QString RangeDate(const QDate& date);
