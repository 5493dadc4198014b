// The ledger listing: the rows of one book and month, of a search, or of all books, built
// from dataLines and the view state. Pure logic: the grid widget and the cli only show its result.
#pragma once

#include "ledger/BookBalances.h"
#include "ledger/LedgerData.h"
#include "views/logic/ViewState.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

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
    QString searchKeys;           // "検索中: 科目=売上 摘要=タクシー", beside the title; empty without a search
    QString range;                // searchrange
    bool hasTotal = false;
    QString totalIncome, totalExpense, totalNet; // "#,##0"; the hidden labels read by printing
    Currency income, expense;     // the totals as amounts (monthIncome, monthExpense of `month`)
    int month = AllMonths;        // the month listed, 1..12 or AllMonths
    std::vector<BookBalanceRow> books; // the book balance grid (BookBalanceRows)
};

// The listing of ld.currentMonth and the view state, with the book balance rows. Reads the figures the
// last RecalculateBooks left in `ld` (the current book's balances and carries); walks only the
// month's own lines.
Listing BuildListing(const LedgerData& ld, const ViewState& vs);

// "検索中: 科目=売上 摘要=タクシー": every search key in force, in the order of the search commands;
// empty when none is.
QString ActiveSearchText(const ViewState& vs);

// "03月05日(火)": the date field of a listing row.
QString ListingDate(const QDate& date);
// "2024年03月05日(火)": the period label form.
QString RangeDate(const QDate& date);
