/*
 * Works out how an entry line reads from one book's side. It compares the line's own book and its
 * partner with the viewing book, picks the category and the name to append, and swaps the amounts
 * for a viewer other than the line's own book.
 */
#include "views/logic/SeenFromBook.h"

#include <utility>

namespace {

// An ideographic space and the other book's name in 《》.
QString withBookMark(QStringView description, QStringView book)
{
    QString r;
    // The 3 covers the ideographic space and the two brackets.
    r.reserve(description.size() + book.size() + 3);
    r += description;
    r += QStringLiteral("\u3000《");
    r += book;
    r += u'》';
    return r;
}

} // namespace

SeenLine SeeFromBook(const LineFields& s, QStringView kind, QStringView name, Currency income, Currency expense)
{
    SeenLine seen;
    const QStringView bookKind = s[F_BookKind], bookName = s[F_BookName];
    const QStringView partnerKind = s[F_PartnerKind], partnerName = s[F_PartnerName];
    const QStringView description = s[F_Description];
    QStringView category = s[F_Category];
    QStringView markedBook;
    bool marked = true;
    if (bookKind != partnerKind) {
        if (bookKind == kind) {
            markedBook = partnerName;
            category = partnerKind;
        } else if (partnerKind == kind) {
            markedBook = bookName;
            category = bookKind;
        } else {
            marked = false;
        }
    } else if (bookName != name) {
        // Between books of one kind the category stays as stored; only the name of the book at the
        // other end is added.
        markedBook = bookName;
    } else if (partnerName != name) {
        markedBook = partnerName;
    } else {
        marked = false;
    }
    seen.category = category.toString();
    seen.description = marked ? withBookMark(description, markedBook) : description.toString();
    seen.income = income;
    seen.expense = expense;
    // An expense of 5,000 posted in the main book against a bank book therefore shows as an income
    // of 5,000 in the bank book.
    if (!(bookKind == kind && bookName == name))
        std::swap(seen.income, seen.expense);
    return seen;
}
