// Balance recalculation of one book and the re-tagging of entry lines by closing-day period.
#pragma once

#include "ledger/LedgerData.h"

#include <utility>
#include <vector>

// Opening balance of a book: the header value for the main book, the book line's whole number otherwise.
Currency BookOpening(const LedgerData& ld, const QString& bookKind, const QString& bookName);

// Period month of a date as the recalculation counts it: the first matching period; dates before the
// year count for its first month, after it for its last, between two periods for the earlier one.
int RecalcPeriodMonth(const LedgerData& ld, const QDate& date);
// Period month of a date as the month tags count it (last matching period).
int TagPeriodMonth(const LedgerData& ld, const QDate& date);
// "d04=" for April.
QString MonthTag(int month);

// The balances that recalculations of several books from line 0 leave in the lines, held back and
// written once: a line two books share is written with the balance of the book recalculated last,
// as if every book had written its lines in turn, and a line whose balance ends as it was is not
// rewritten at all.
class HeldBalances {
public:
    // `keep` false forgets every balance at once: a recalculation for a book's figures alone.
    explicit HeldBalances(LedgerData& ld, bool keep = true) : m_ld(ld), m_keep(keep) {}
    void hold(int line, Currency balance);
    // Forgets every balance held.
    void discard();
    // Writes every balance held into its line; call it also when a recalculation throws, so that the
    // lines hold what writing at once would have left in them.
    void write();

private:
    LedgerData& m_ld;
    bool m_keep;
    std::vector<Currency> m_balance; // by line
    std::vector<bool> m_held;
    bool m_any = false;
};

// Recomputes the running balance of book (bookKind, bookName) from line `stl` on, its month carries,
// bookOpening, bookBalance and currentCarry. Throws ConvertError on a date or amount it cannot read.
// With `held` (only from line 0) the balances go there instead of into the lines.
void RecalculateBook(LedgerData& ld, int stl, const QString& bookKind, const QString& bookName, HeldBalances* held = nullptr);

// The books (kind, name) recalculated from line 0 as RecalculateBook(ld, 0, kind, name, &held) one after the
// other would, in one walk through the lines instead of one per book, so that a big year is read once
// and in order. `carries` gets each book's month carries; `ld` keeps the figures of the last book.
// `held` must hold nothing yet. False, with nothing held or changed, when a line is too short to name
// its books, a line of these books cannot be read or a balance leaves the range: RecalculateBook book by
// book then completes the lines and stops where a problem is, as it always has.
// `running`, when given, gets each line's own and partner book's balance after it (for the books walked).
bool RecalculateInOneWalk(LedgerData& ld, const std::vector<std::pair<QString, QString>>& books, HeldBalances& held,
                          std::vector<MonthAmounts>& carries, LineRunningBalances* running = nullptr);

// "N 行目で差引残高が扱える金額の範囲を超えました。" for entry line `index`.
QString BalanceOutOfRangeText(int index);
// The first entry line at which one of `books` would leave the range of an amount, or -1; nothing is
// written. A change checks this before it is kept, so that no year is left that would not load again.
int FirstLineOutOfRange(LedgerData& ld, const std::vector<std::pair<QString, QString>>& books);

// Re-derives field 0 of every line from its date and the period table.
void RetagLines(LedgerData& ld);
