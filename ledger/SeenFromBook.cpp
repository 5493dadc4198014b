#include "views/logic/SeenFromBook.h"

#include <utility>

SeenParts SeeFromBookParts(const LineFields& s, QStringView kind, QStringView name)
{
    SeenParts p;
    const QStringView bookKind = s[F_BookKind], bookName = s[F_BookName];
    const QStringView partnerKind = s[F_PartnerKind], partnerName = s[F_PartnerName];
    p.description = s[F_Description];
    p.category = s[F_Category];
    p.marked = true;
    if (bookKind != partnerKind) {
        if (bookKind == kind) {
            p.markedBook = partnerName;
            p.category = partnerKind;
        } else if (partnerKind == kind) {
            p.markedBook = bookName;
            p.category = bookKind;
        } else {
            p.marked = false;
        }
    } else if (bookName != name) {
        p.markedBook = bookName;
    } else if (partnerName != name) {
        p.markedBook = partnerName;
    } else {
        p.marked = false;
    }
    p.swapped = !(bookKind == kind && bookName == name);
    return p;
}

QString ShownDescription(const SeenParts& parts)
{
    if (!parts.marked)
        return parts.description.toString();
    // An ideographic space and the other book's name in 《》.
    QString r;
    r.reserve(parts.description.size() + parts.markedBook.size() + 3);
    r += parts.description;
    r += QStringLiteral("\u3000《");
    r += parts.markedBook;
    r += u'》';
    return r;
}

SeenLine SeeFromBook(const LineFields& s, QStringView kind, QStringView name, Currency income, Currency expense)
{
    const SeenParts parts = SeeFromBookParts(s, kind, name);
    SeenLine seen{parts.category.toString(), ShownDescription(parts), income, expense};
    if (parts.swapped)
        std::swap(seen.income, seen.expense);
    return seen;
}
