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
    // The balance field of a transfer can hold only one of its books: it is written as opening the year
    // leaves it (every book in list order, the main book again last), whichever book is shown, so that
    // a save writes the same bytes from any view.
    std::vector<std::pair<QString, QString>> walk;
    walk.reserve(books.size() + 1);
    for (const BookCarries& book : books)
        walk.emplace_back(book.kind, book.name);
    walk.emplace_back(BookKind::Main, ld.bookTitle);
    HeldBalances held(ld);
    std::vector<MonthAmounts> carries;
    ld.running.valid = false;
    bool walkedOnce = false;
    try {
        if (RecalculateInOneWalk(ld, walk, held, carries, &ld.running)) {
            walkedOnce = true;
            for (size_t k = 0; k < books.size(); ++k)
                books[k].monthCarry = carries[k];
            ld.bookCarries = std::move(books);
        } else {
            for (BookCarries& book : books) {
                RecalculateBook(ld, 0, book.kind, book.name, &held);
                book.monthCarry = ld.monthCarry;
            }
            ld.bookCarries = std::move(books);
            RecalculateBook(ld, 0, BookKind::Main, ld.bookTitle, &held);
        }
    } catch (...) {
        held.write();
        throw;
    }
    held.write();
    // The balances the walk found hold for the lines as they now stand (the fields just written change
    // no income or expense).
    ld.running.valid = walkedOnce;
    ld.running.version = ld.dataLines.Version();
    // The figures of the book shown (its opening, carries and balance) stay in `ld`; its lines hold
    // what they were written with above.
    if (bookKind != BookKind::Main || bookName != ld.bookTitle) {
        HeldBalances figuresOnly(ld, false);
        RecalculateBook(ld, 0, bookKind, bookName, &figuresOnly);
    }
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
