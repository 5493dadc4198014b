// LedgerData: the one in-memory fiscal year (entry lines, book lines, periods, header values).
#pragma once

#include "common/Currency.h"
#include "common/Dates.h"
#include "common/LightStringList.h"
#include "ledger/ParsedLines.h"

#include <QString>
#include <array>
#include <vector>

namespace BookKind {
inline const QString Main = QStringLiteral("現金");
inline const QString Petty = QStringLiteral("小口");
inline const QString Bank = QStringLiteral("預金");
inline const QString All = QStringLiteral("全帳簿");
}

inline const QString CashBookTitle = QStringLiteral("現金出納帳");
inline const QString AllowanceBookTitle = QStringLiteral("おこづかい帳");

// The main book of a year: the cash book or the allowance book.
enum class BookMode { Cash = 1, Allowance = 2 };

// "現金出納帳" for mode 1, otherwise "おこづかい帳".
QString BookTitleForMode(int bookMode);

using MonthInts = std::array<int, 13>;        // index 1..12
using MonthAmounts = std::array<Currency, 14>; // index 1..13 (13 = all months)

// The running balance of each entry line's two books just after it, as one walk over every book found
// them (RecalculateBooks): a cache of what the lines give, valid while dataLines.Version() is `version`.
// RunningBalances reads it, and works a book out itself for whatever it does not hold.
struct LineRunningBalances {
    quint64 version = 0;
    bool valid = false;
    std::vector<Currency> own, partner; // by line
    std::vector<bool> walked;           // by book id of the parse: the walk held that book's balances
};

// One book's month carries as the last recalculation of all books left them.
struct BookCarries {
    QString kind;
    QString name;
    MonthAmounts monthCarry{};
};

struct LedgerData {
    LightStringList dataLines;
    LightStringList pettyBooks;
    LightStringList bankBooks;
    MonthDates periodStart{};
    MonthDates periodEnd{};
    MonthInts monthLock{};
    MonthInts monthOrder{};
    MonthAmounts monthCarry{};
    MonthAmounts monthIncome{};
    MonthAmounts monthExpense{};
    Currency openingBalance;
    int startMonth = 1;
    int bookMode = static_cast<int>(BookMode::Cash); // as the file holds it: 1 the cash book, else allowance
    BookMode mode() const { return bookMode == static_cast<int>(BookMode::Cash) ? BookMode::Cash : BookMode::Allowance; }
    int fiscalYear = 0;
    QString bookTitle = CashBookTitle;
    int currentMonth = 1;
    Currency bookOpening;
    Currency bookBalance;
    Currency currentCarry;
    QString currentFile;
    int modified = 0;
    QString workFolder;
    // Every book's carries, for the book balance grid (RecalculateBooks).
    std::vector<BookCarries> bookCarries;
    // Parse of the entry lines for the recalculation and the running balances; follows dataLines by
    // itself. A cache of what the lines hold, so a reader of a const year may bring it up to date.
    mutable ParsedLines parsed;
    LineRunningBalances running;

    // Whole calendar months of `year`, all open, fiscal order 1..12.
    void ResetPeriods(int year);
    // The last calendar month of the fiscal year.
    int endMonth() const { return startMonth == 1 ? 12 : startMonth - 1; }
    // monthOrder[k] = calendar month of fiscal month k.
    void RebuildMonthOrder();
    void ClearMonthFigures();
};
