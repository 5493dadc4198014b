/*
 * Adds, changes and deletes the petty-cash and bank books of a year. A book is a text line
 * "z,kind,name,yen," in the list of its kind, and entry lines refer to it by kind and name, not by
 * number, so a rename has to go through ld.dataLines as well. AddBook and ChangeBook clean the
 * name, check it and only then write, so a refusal leaves the ledger as it was. Deleting takes two
 * separate calls, DeleteBookLines for the entries and DeleteBookLine for the book itself.
 */
#include "ledger/Books.h"

#include "common/Cp932.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "ledger/LineFields.h"

#include <algorithm>
#include <limits>

namespace {

// The main book has no list, so BookKind::Main throws here like an unknown kind.
LightStringList& BooksOf(LedgerData& ld, const QString& kind)
{
    if (kind == BookKind::Petty)
        return ld.pettyBooks;
    if (kind == BookKind::Bank)
        return ld.bankBooks;
    throw AppError(QStringLiteral("帳簿の種別が正しくありません: ") + kind);
}

const LightStringList& BooksOf(const LedgerData& ld, const QString& kind)
{
    // The cast only reuses the choice made above: nothing is written, and the list is handed back
    // const.
    return BooksOf(const_cast<LedgerData&>(ld), kind);
}


// Names are compared exactly and within one kind, so a petty-cash book and a bank book may share a
// name.
bool NameTakenIn(const LedgerData& ld, const QString& kind, const QString& name)
{
    for (const BookEntry& b : BooksOfKind(ld, kind))
        if (b.name == name)
            return true;
    return false;
}

// The entry dialog offers the main book by its title beside the other books of a kind, and an older
// file's main book is renamed by its title: a petty-cash or bank book of that name would be taken for it.
bool IsMainBookTitle(const QString& name) { return name == CashBookTitle || name == AllowanceBookTitle; }

int Cp932Length(QStringView ch)
{
    QByteArray bytes;
    // A character the code page cannot hold is counted as a double-byte one.
    return TryEncodeCp932(ch, bytes) ? static_cast<int>(bytes.size()) : 2;
}

} // namespace

// The opening is cut toward zero: 12.5 is written as 12 and -12.5 as -12. The name goes in as it
// stands, so it must be cleaned before; a comma in it would shift the opening into another field.
QString BookLine(const QString& kind, const QString& name, Currency opening)
{
    // The book line is read back as whole yen, so decimals would silently turn the balance into 0.
    const Currency wholeYen = Currency::fromRaw(opening.raw() / Currency::Scale * Currency::Scale);
    return QStringLiteral("z,") + kind + u',' + name + u',' + AmountToText(wholeYen) + u',';
}

// Gives one entry per line in the order of the list, so a position here is also the position in
// the list; ChangeBook relies on that.
std::vector<BookEntry> BooksOfKind(const LedgerData& ld, const QString& kind)
{
    const LightStringList& list = BooksOf(ld, kind);
    std::vector<BookEntry> books;
    books.reserve(static_cast<size_t>(list.Count()));
    LineFields s;
    for (int i = 0; i < list.Count(); ++i) {
        SplitLine(list[i], s);
        bool ok = false;
        const qlonglong yen = s[3].toLongLong(&ok);
        // The most yen whose scaled value still fits a qint64. A larger figure, or a text that is
        // no whole number, gives a default Currency instead of an overflow.
        constexpr qlonglong limit = std::numeric_limits<qint64>::max() / Currency::Scale;
        books.push_back({s[2].toString(), ok && yen >= -limit && yen <= limit ? Currency::fromYen(yen) : Currency()});
    }
    return books;
}

bool HasBook(const LedgerData& ld, const QString& kind, const QString& name)
{
    if (kind == BookKind::Main)
        return name == ld.bookTitle;
    // BooksOf would throw for an unknown kind; asked here, it only means there is no such book.
    if (kind != BookKind::Petty && kind != BookKind::Bank)
        return false;
    const std::vector<BookEntry> books = BooksOfKind(ld, kind);
    return std::any_of(books.begin(), books.end(), [&](const BookEntry& b) { return b.name == name; });
}

// Measures character by character and stops before the one that would pass the limit, so no
// double-byte character is split: of "家計簿" with 5 bytes allowed, two characters (4 bytes) stay, as
// the third would make 6.
QString CutToCp932Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and passed as one character, so the cut cannot fall between
        // its halves.
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const int n = Cp932Length(QStringView(text).sliced(i, len));
        if (bytes + n > maxBytes)
            break;
        bytes += n;
        i += len;
    }
    return text.left(i);
}

// Unfit characters go first, then outer blanks, then the excess length, so the limits are spent
// only on what stays. The result can be empty, which AddBook and ChangeBook refuse as a missing
// name.
QString CleanBookName(const QString& name)
{
    const QString record = CleanRecordText(name);
    QString s;
    s.reserve(record.size());
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        // ";" would split the book grids' records; a character the code page cannot hold would make
        // the year unsavable.
        if (c == u';')
            continue;
        // Characters beyond U+FFFF are not in code page 932, so a pair is dropped with both
        // halves, and a lone half as well.
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < record.size() && record[i + 1].isLowSurrogate())
                ++i;
            continue;
        }
        if (FirstUnencodable(QStringView(&c, 1)) >= 0)
            continue;
        s += c;
    }
    s = TrimWide(s);
    // Both limits hold: 16 double-byte characters would take 32 bytes, so such a name ends up with
    // 10, while 16 single-byte ones fit.
    s = CutToCp932Bytes(s.left(16), 20);
    // The cut may fall just behind a blank inside the name, which would then stand at its end.
    return TrimWide(s);
}

QString BookEditRefusal(BookEdit result)
{
    switch (result) {
    case BookEdit::Done:
        return {};
    case BookEdit::NameMissing:
        return BookNameMissing;
    case BookEdit::NameTaken:
        return BookNameTaken;
    case BookEdit::NameOfMainBook:
        return BookNameOfMainBook;
    }
    return {};
}

// The checks use the cleaned name, because different inputs can be cut to the same one.
BookEdit AddBook(LedgerData& ld, const QString& kind, const QString& name, Currency opening)
{
    LightStringList& list = BooksOf(ld, kind);
    const QString clean = CleanBookName(name);
    if (clean.isEmpty())
        return BookEdit::NameMissing;
    if (NameTakenIn(ld, kind, clean))
        return BookEdit::NameTaken;
    if (IsMainBookTitle(clean))
        return BookEdit::NameOfMainBook;
    list.Add(BookLine(kind, clean, opening));
    ld.modified = 1;
    return BookEdit::Done;
}

BookEdit ChangeBook(LedgerData& ld, const QString& kind, int index, const QString& newName, Currency opening)
{
    LightStringList& list = BooksOf(ld, kind);
    const std::vector<BookEntry> books = BooksOfKind(ld, kind);
    // A wrong index is an error of the caller, not of the user's input, so it is thrown and not
    // returned as a refusal.
    if (index < 0 || index >= static_cast<int>(books.size()))
        throw EListError(QStringLiteral("帳簿の番号が範囲を超えました: %1").arg(index));
    const QString clean = CleanBookName(newName);
    if (clean.isEmpty())
        return BookEdit::NameMissing;
    const QString oldName = books[static_cast<size_t>(index)].name;
    // An unchanged name skips this check and the next; otherwise the book would find its own name
    // taken and its opening could not be changed alone.
    if (clean != oldName && NameTakenIn(ld, kind, clean))
        return BookEdit::NameTaken;
    if (clean != oldName && IsMainBookTitle(clean))
        return BookEdit::NameOfMainBook;
    list.Put(index, BookLine(kind, clean, opening));
    // Without this the entries would still name a book that is no longer in the list.
    if (clean != oldName)
        RenameBookInLines(ld, kind, oldName, clean);
    ld.modified = 1;
    return BookEdit::Done;
}

// A transfer names a book on each side, so both are checked, and one line may change in both. The
// kind has to match too, since a book of another kind can bear the same name. ld.modified is left
// to the caller.
void RenameBookInLines(LedgerData& ld, const QString& kind, const QString& oldName, const QString& newName)
{
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        const QString line = ld.dataLines[i];
        SplitLine(line, s);
        bool changed = false;
        if (s[F_BookKind] == kind && s[F_BookName] == oldName) {
            s.f[F_BookName] = newName;
            changed = true;
        }
        if (s[F_PartnerKind] == kind && s[F_PartnerName] == oldName) {
            s.f[F_PartnerName] = newName;
            changed = true;
        }
        // Lines that do not name the book are not written back and keep their text exactly.
        if (changed)
            ld.dataLines.Put(i, JoinEntryFields(s));
    }
}

// A transfer goes as a whole line even when the book is only its partner, so it disappears from
// the other book too. ld.modified is not set here.
void DeleteBookLines(LedgerData& ld, const QString& kind, const QString& name)
{
    LineFields s;
    int i = 0;
    while (i < ld.dataLines.Count()) {
        SplitLine(ld.dataLines[i], s);
        const bool own = s[F_BookKind] == kind && s[F_BookName] == name;
        const bool partner = s[F_PartnerKind] == kind && s[F_PartnerName] == name;
        if (own || partner)
            ld.dataLines.Delete(i); // the next line has moved into place i
        else
            ++i;
    }
}

// Removes only the book's own line. The entries are found by name, so the name must be read before
// this call if DeleteBookLines is to follow.
void DeleteBookLine(LedgerData& ld, const QString& kind, int index)
{
    LightStringList& list = BooksOf(ld, kind);
    if (index < 0 || index >= list.Count())
        throw EListError(QStringLiteral("帳簿の番号が範囲を超えました: %1").arg(index));
    list.Delete(index);
    ld.modified = 1;
}
