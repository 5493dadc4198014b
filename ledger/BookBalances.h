// The book balance figures: every book recalculated in list order, with its carry of the current month.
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

// Main book first, then petty-cash books, then bank books. Leaves the last book's figures in `ld`.
std::vector<BookBalanceRow> noteListup(LedgerData& ld);

// What the main window does after a load or a change: the book balance figures of every book,
// then the recalculation of the current book, whose figures stay in `ld`.
std::vector<BookBalanceRow> RecalculateForDisplay(LedgerData& ld, const QString& noteKind, const QString& noteName);
