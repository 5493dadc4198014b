// Code page 932 (Windows Shift-JIS) conversion of the program's data files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What reading met that the code page does not define.
struct Cp932ReadNotes {
    qsizetype firstUndecodable = -1; // offset of the first such byte, or -1
    bool substituted = false;        // a lead byte without its trail was read as "〓"
};
// An unassigned byte pair reads as a private-use character that is written back as the same two bytes.
// A lead byte without its trail reads as the code page's substitution mark "〓": kept as a byte of its
// own it would join whatever byte came to follow it once the text was cleaned or edited.
QString DecodeCp932(QByteArrayView bytes, Cp932ReadNotes* notes = nullptr);
// The same into `out`, which has room for two units per byte: the units written.
qsizetype DecodeCp932(QByteArrayView bytes, char16_t* out, Cp932ReadNotes* notes = nullptr);
// False when some character has no code page 932 form; `out` is then unusable.
bool TryEncodeCp932(QStringView text, QByteArray& out);
// The same into `out`, which has room for two bytes per unit of `text`: the bytes written, or -1.
qsizetype EncodeCp932(QStringView text, char* out);
// The first character of `text` that code page 932 cannot hold, or -1.
qsizetype FirstUnencodable(QStringView text);
// The refusal of a text typed by the user that code page 932 cannot hold, naming the first such
// character (a whole surrogate pair); empty when every character can be stored.
QString UnencodableNotice(QStringView text);

// The most characters one text of a record may hold (a category, a description, a master or rule
// line): far beyond any real one, and short enough that no line written reaches the length the
// readers refuse.
inline constexpr qsizetype MaxRecordTextChars = 1000;
// The refusal of a text to be stored in a record: a character code page 932 cannot hold, or more
// than MaxRecordTextChars characters. Empty when it can be stored.
QString StorableTextNotice(QStringView text);
