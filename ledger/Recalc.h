// Balance recalculation of one book and the re-tagging of entry lines by closing-day period.
#pragma once

#include "ledger/LedgerData.h"

// Opening balance of a book: the header value for the main book, the book line's whole number otherwise.
Currency BookOpening(const LedgerData& ld, const QString& notes, const QString& items);

// Period month of a date as the recalculation counts it: the first matching period; dates before the
// year count for its first month, after it for its last, between two periods for the earlier one.
int RecalcPeriodMonth(const LedgerData& ld, const QDate& date);
// Period month of a date as the month tags count it (last matching period).
int TagPeriodMonth(const LedgerData& ld, const QDate& date);
// "d04=" for April.
QString MonthTag(int month);

// Recomputes the running balance of book (notes, items) from line `stl` on, its month carries,
// noteOpening, noteBalance and currentCarry. Throws ConvertError on a date or amount it cannot read.
void TOTALCHECK(LedgerData& ld, int stl, const QString& notes, const QString& items);
// Re-derives field 0 of every line from its date and the period table.
void RetagLines(LedgerData& ld);
