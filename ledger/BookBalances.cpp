#include "ledger/BookBalances.h"

#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

namespace {

// The books in the order of the balance grid.
std::vector<BookCarries> BookOrder(const LedgerData& ld)
{
    std::vector<BookCarries> books;
    books.reserve(static_cast<size_t>(1 + ld.pettyBooks.Count() + ld.bankBooks.Count()));
    books.push_back({BookKind::Main, ld.bookTitle, {}});
    LineFields s;
    for (const LightStringList* list : {&ld.pettyBooks, &ld.bankBooks}) {
        const QString& kind = list == &ld.pettyBooks ? BookKind::Petty : BookKind::Bank;
        for (int i = 0; i < list->Count(); ++i) {
            SplitLine((*list)[i], s);
            books.push_back({kind, s[2].toString(), {}});
        }
    }
    return books;
}

} // namespace

void RecalculateBooks(LedgerData& ld, const QString& bookKind, const QString& bookName)
{
    std::vector<BookCarries> books = BookOrder(ld);
    std::vector<std::pair<QString, QString>> walk;
    walk.reserve(books.size() + 1);
    for (const BookCarries& book : books)
        walk.emplace_back(book.kind, book.name);
    walk.emplace_back(bookKind, bookName);
    // All books in one walk through the lines where it can be; either way a transfer is written once,
    // by its book recalculated last, instead of once by each book.
    HeldBalances held(ld);
    std::vector<MonthAmounts> carries;
    try {
        if (RecalculateInOneWalk(ld, walk, held, carries)) {
            for (size_t k = 0; k < books.size(); ++k)
                books[k].monthCarry = carries[k];
            ld.bookCarries = std::move(books);
        } else {
            for (BookCarries& book : books) {
                RecalculateBook(ld, 0, book.kind, book.name, &held);
                book.monthCarry = ld.monthCarry;
            }
            ld.bookCarries = std::move(books);
            RecalculateBook(ld, 0, bookKind, bookName, &held);
        }
    } catch (...) {
        held.write();
        throw;
    }
    held.write();
}

int FirstLineOutOfRange(LedgerData& ld)
{
    std::vector<std::pair<QString, QString>> books;
    for (const BookCarries& book : BookOrder(ld))
        books.emplace_back(book.kind, book.name);
    return FirstLineOutOfRange(ld, books);
}

std::vector<BookBalanceRow> BookBalanceRows(const LedgerData& ld)
{
    const int month = ld.currentMonth;
    std::vector<BookBalanceRow> rows;
    rows.reserve(ld.bookCarries.size());
    for (const BookCarries& book : ld.bookCarries) {
        const Currency carry = month >= 1 && month <= 12 ? book.monthCarry[static_cast<size_t>(month)] : Currency();
        rows.push_back({book.kind, book.name, FormatYen(carry)});
    }
    return rows;
}
