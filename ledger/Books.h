// Books: the petty-cash and bank book lists, adding, renaming and deleting books, and a book's lines.
#pragma once

#include "ledger/LedgerData.h"

#include <QString>
#include <vector>

inline const QString BookNameMissing = QStringLiteral("帳簿名を入力してください。");
inline const QString BookNameTaken = QStringLiteral("同じ名前の帳簿が存在します。");
inline const QString BookNameOfMainBook =
    QStringLiteral("「現金出納帳」と「おこづかい帳」は出納帳の名前です。小口現金・預金の帳簿には別の名前を付けて下さい。");

struct BookEntry {
    QString name;
    Currency opening; // as the book line holds it
};

// The books of kind "小口" (pettyBooks) or "預金" (bankBooks), in list order.
std::vector<BookEntry> BooksOfKind(const LedgerData& ld, const QString& kind);

// True when (kind, name) is the main book or a petty-cash or bank book of the year.
bool HasBook(const LedgerData& ld, const QString& kind, const QString& name);

// A book name that cannot break a year file: commas, double quotes, control characters and characters
// code page 932 cannot hold removed, blanks at the ends trimmed, cut to 16 characters and to 20 bytes
// of code page 932 (a double-byte character that would straddle the limit is dropped whole).
QString CleanBookName(const QString& name);
// `text` cut to at most `maxBytes` bytes of code page 932, never inside a character.
QString CutToCp932Bytes(const QString& text, int maxBytes);

// "z,kind,name,opening,": the opening cut to whole yen, the only form a book line is read back in.
QString BookLine(const QString& kind, const QString& name, Currency opening);

enum class BookEdit { Done, NameMissing, NameTaken, NameOfMainBook };
// What the book dialogs say to a refused edit; empty for Done.
QString BookEditRefusal(BookEdit result);

// Appends "z,kind,name,opening," to the book list of `kind`; sets modified. The name is cleaned
// (CleanBookName) and the opening cut to whole yen, the only form a book line is read back in.
BookEdit AddBook(LedgerData& ld, const QString& kind, const QString& name, Currency opening);
// Replaces book `index` (0-based in its list) and renames it in every entry line; sets modified.
// Throws EListError for an index outside the list.
BookEdit ChangeBook(LedgerData& ld, const QString& kind, int index, const QString& newName, Currency opening);
// Every entry line of (kind, oldName), as own book or as partner, gets the new name.
void RenameBookInLines(LedgerData& ld, const QString& kind, const QString& oldName, const QString& newName);
// Removes every line whose own or partner book is (kind, name); the caller rebuilds.
void DeleteBookLines(LedgerData& ld, const QString& kind, const QString& name);
// Removes book line `index` of `kind`; sets modified. The caller removes its lines first.
void DeleteBookLine(LedgerData& ld, const QString& kind, int index);
