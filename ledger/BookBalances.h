// The book balance figures: every book recalculated once, then read as rows by the book balance grid.
#pragma once

#include "ledger/LedgerData.h"

#include <vector>

struct BookBalanceRow {
    QString kind;
    QString name;
    QString balance; // "#,##0" of the book's carry for the current month
    // The grid's hidden cell: kind;name;balance;
    QString cell() const { return kind + u';' + name + u';' + balance + u';'; }
};

// The one recalculation before anything is listed: every book in list order (main book, petty-cash
// books, bank books), each leaving its month carries in ld.bookCarries, and the main book again, so that
// a transfer's balance field holds what opening the year leaves there whichever book is current. The
// figures of the current book (kind, name) stay in `ld`.
void RecalculateBooks(LedgerData& ld, const QString& bookKind, const QString& bookName);

// The first entry line at which a book of the year would leave the range of an amount, or -1.
int FirstLineOutOfRange(LedgerData& ld);

// BookBalanceRows: main book first, then petty-cash books, then bank books, each with its carry of
// ld.currentMonth as the last RecalculateBooks left it.
std::vector<BookBalanceRow> BookBalanceRows(const LedgerData& ld);
