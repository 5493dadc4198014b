// The count sheet: the page template read and written in its own encoding, and its placeholders
// filled with the counts, values and today's date.
#pragma once

#include "common/Currency.h"
#include "tallycoin/logic/Calculation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <utility>
#include <vector>

// A template without byte-order mark is code page 932; one with a mark keeps it when written back.
enum class TextEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Cp932;
};

// Lines end at CR LF, LF or a lone CR; a final line break adds no empty line. Throws IoError naming
// the file when it cannot be opened or read.
TextLines ReadTextLines(const QString& path);
// The lines in their encoding (with its mark), CR LF after every line. Throws IoError naming the
// file and line of a character the encoding cannot hold.
QByteArray TextLinesBytes(const TextLines& text, const QString& pathForMessages);
// The whole file or nothing. Throws IoError.
void WriteTextLines(const QString& path, const TextLines& text);

// What the sheet shows, already rounded to 1/10000.
struct SheetFigures {
    std::array<Currency, DenominationCount> counts{};
    std::array<Currency, DenominationCount> values{};
    Currency total;
};

// The figures of a calculation; false when some count, value or the total is too large for an amount.
bool SheetFiguresOf(const CountValues& counts, const CountResult& result, SheetFigures& out);

using Placeholders = std::vector<std::pair<QString, QString>>;
// "#ta", "#ty", "#tb", "#tm", "#td", "#te", "#m_01" … "#m_10", "#z_01" … "#z_10", "#total" with their
// values, in the order a line is tested.
Placeholders SheetPlaceholders(const SheetFigures& figures, const QDate& today);
// The first placeholder of the table that occurs in the line has its first occurrence replaced; the
// rest of the line stays as written. A line left empty becomes four blanks.
QString FillSheetLine(QStringView line, const Placeholders& table);
QStringList FillCountSheet(const QStringList& lines, const SheetFigures& figures, const QDate& today);
