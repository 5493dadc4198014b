// Code page 932 (Windows Shift-JIS) conversion of the program's data files.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString DecodeCp932(QByteArrayView bytes);
// The same into `out`, which has room for two units per byte: the units written.
qsizetype DecodeCp932(QByteArrayView bytes, char16_t* out);
// False when some character has no code page 932 form; `out` is then unusable.
bool TryEncodeCp932(QStringView text, QByteArray& out);
// The same into `out`, which has room for two bytes per unit of `text`: the bytes written, or -1.
qsizetype EncodeCp932(QStringView text, char* out);
// The first character of `text` that code page 932 cannot hold, or -1.
qsizetype FirstUnencodable(QStringView text);
// The refusal of a text typed by the user that code page 932 cannot hold, naming the first such
// character (a whole surrogate pair); empty when every character can be stored.
QString UnencodableNotice(QStringView text);
