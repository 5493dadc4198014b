/*
 * Compares a line's four book fields with the viewing book to settle its side, derives the shown
 * parts from that side, and builds strings only at the end. SeeFromBook runs the whole chain. The
 * parts taken alone are views into the line's fields, so the text behind those must outlive them.
 */
#include "ledger/SeenFromBook.h"

#include <utility>

LineSide SideOfBook(const LineFields& s, QStringView kind, QStringView name)
{
    // The posting book is tested first, so a line with the same book on both sides is Own and its
    // amounts are not swapped.
    if (s[F_BookKind] == kind && s[F_BookName] == name)
        return LineSide::Own;
    if (s[F_PartnerKind] == kind && s[F_PartnerName] == name)
        return LineSide::Partner;
    return LineSide::None;
}

bool IsTransfer(const LineFields& s)
{
    return s[F_BookKind] != s[F_PartnerKind] || s[F_BookName] != s[F_PartnerName];
}

bool IsTransferBetweenKinds(const LineFields& s)
{
    return s[F_BookKind] != s[F_PartnerKind];
}

SeenParts SeeFromBookParts(const LineFields& s, QStringView kind, QStringView name)
{
    SeenParts p;
    p.side = SideOfBook(s, kind, name);
    p.category = s[F_Category];
    p.description = s[F_Description];
    const bool partner = p.side == LineSide::Partner;
    p.otherKind = partner ? s[F_BookKind] : s[F_PartnerKind];
    p.otherName = partner ? s[F_BookName] : s[F_PartnerName];
    // A book on neither side leaves here, so even a transfer keeps its stored category and gets no
    // mark.
    if (p.side == LineSide::None)
        return p;
    p.swapped = partner;
    p.marked = IsTransfer(s);
    // The category of a transfer to a book of another kind is that kind ("現金", "小口", "預金").
    if (p.otherKind != kind)
        p.category = p.otherKind;
    return p;
}

QString ShownDescription(const SeenParts& parts)
{
    if (!parts.marked)
        return parts.description.toString();
    // An ideographic space and the other book's name in 《》.
    QString r;
    r.reserve(parts.description.size() + parts.otherName.size() + 3);
    r += parts.description;
    r += QStringLiteral("\u3000《");
    r += parts.otherName;
    r += u'》';
    return r;
}

SeenLine SeeFromBook(const LineFields& s, QStringView kind, QStringView name, Currency income, Currency expense)
{
    const SeenParts parts = SeeFromBookParts(s, kind, name);
    SeenLine seen{parts.category.toString(), ShownDescription(parts), income, expense};
    // An expense of 500 in the posting book becomes an income of 500 for its partner.
    if (parts.swapped)
        std::swap(seen.income, seen.expense);
    return seen;
}
