// What a year should hold, kept beside the ledger by the invariant test: the books, the entries as they
// were stored, the period table, and the figures worked out from them without the code under test.
#pragma once

#include "common/Currency.h"
#include "common/Dates.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <vector>

// Sums of any number of amounts, without wrapping.
using Wide = __int128;

struct BookId {
    QString kind, name;
    bool operator==(const BookId&) const = default;
    QString text() const { return kind + u':' + name; }
};

struct ModelEntry {
    QDate date;
    BookId own, partner;
    QString category, description;
    Currency income, expense;

    bool touches(const BookId& b) const { return own == b || partner == b; }
    bool transfer() const { return !(own == partner); }
    // What the entry adds to book b: income less expense on its own side, the reverse on its partner's.
    Wide deltaFor(const BookId& b) const;
    // Every field, for comparing entries as a multiset and for messages.
    QString key() const;
};

struct YearModel {
    int fiscalYear = 0;
    int startMonth = 1;
    int bookMode = 1;
    Currency opening;
    MonthDates start{}, end{};
    MonthInts lock{};
    std::vector<BookId> books;          // petty-cash and bank books, each kind in its list order
    std::vector<Currency> bookOpenings; // beside `books`
    std::vector<ModelEntry> entries;    // a multiset: the ledger decides the order

    QString title() const { return BookTitleForMode(bookMode); }
    BookId mainBook() const { return {BookKind::Main, title()}; }
    // The main book, the petty-cash books, then the bank books: the order of the balance grid.
    std::vector<BookId> allBooks() const;
    Wide openingOf(const BookId& b) const;
    // Fiscal month 1..12 of a calendar month.
    int ordinalOf(int calendarMonth) const;
    int calendarOf(int ordinal) const { return FiscalToCalendarMonth(ordinal, startMonth); }
    // The calendar month whose period holds `date`; before the year its first month, after it its last.
    // 0 when the table puts the date in no period or in two.
    int monthOf(const QDate& date) const;
    bool lockedDate(const QDate& date) const;
    // Book b at the end of fiscal month k; k = 0 is its opening, 12 its closing balance.
    Wide carry(const BookId& b, int k) const;
    Wide closing(const BookId& b) const { return carry(b, 12); }
    // Fiscal month k's entries of book b: their net, and the sum of their amounts' sizes.
    Wide monthNet(const BookId& b, int k, Wide* magnitude = nullptr) const;

    void renameBook(const BookId& from, const BookId& to);
    void removeBook(const BookId& b);
};

// Within what an amount's text can hold: the 64-bit limit, on either side.
bool FitsAmount(Wide raw);
// "#,##0" of an amount in 1/10000 units, halves away from zero: the form of every figure on the screen.
QString FormatWide(Wide raw);
// Control characters shown as \r, \n, \t or \xNN, so that a text prints on one line.
QString Visible(const QString& text);
