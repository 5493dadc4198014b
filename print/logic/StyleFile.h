// Style files (page templates): loading, saving, the header line, the old-version conversion and the
// small line edits the page compositions make.
#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The loaded template, index 0 being the header line.
using StyleLines = QStringList;

inline constexpr char16_t BlankStyleHeader[] = u"header;Ver1.1;0;0;0;0;401;100;";

// The file's lines in order; a path that names no file gives an empty list. Throws IoError when an
// existing file cannot be read.
StyleLines LoadStyle(const QString& path);
// The whole file or nothing: code page 932, CR LF after every line. Throws IoError.
void SaveStyle(const StyleLines& lines, const QString& path);
StyleLines NewBlankStyle();

// The print settings a header line carries.
struct StyleHeader {
    Currency oddX, oddY;   // odd pages, or the whole job on plain paper
    Currency evenX, evenY; // even pages on ledger paper
    int paperSize = 0;     // Windows paper-size code, 0 = not set
    int orientation = 0;   // 0 portrait, 1 landscape
    int paperSource = 0;
};

// What WriteStyleHeader puts back: the offsets as their edit boxes show them.
struct StyleHeaderValues {
    QString oddX = QStringLiteral("0"), oddY = QStringLiteral("0");
    QString evenX = QStringLiteral("0"), evenY = QStringLiteral("0");
    int paperSize = 0;
    int orientation = 0;
    int zoom = 100;
    int paperSource = 0;
    int printerIndex = -1;
};

// Gives "char" and "data" lines of a "Ver1.0" file their second corner and marks the header "Ver1.1"
// (in memory only). Stops at the first empty line.
void ConvertStyleVersion(StyleLines& lines);
// Reads line 0. Throws StyleFieldError for a malformed strict field.
StyleHeader ReadStyleHeader(const StyleLines& lines);
// The conversion, then the header.
StyleHeader ConvertAndReadHeader(StyleLines& lines);
// Rebuilds line 0 from the settings (adds it to an empty list).
void WriteStyleHeader(StyleLines& lines, const StyleHeaderValues& values);

// The first occurrence of `placeholder` replaced by `value`; with `zeroBlank` a value of exactly "0"
// counts as empty. An empty result becomes four blanks, so that it cannot end the page.
QString ReplaceFirst(QStringView line, QStringView placeholder, QStringView value, bool zeroBlank = false);
// The line with field n (1-based) set to `value`, every field followed by ";". Fields past 22 are kept.
QString SetSemiField(QStringView line, QStringView value, int n);

// The message for a style line that cannot be read: names the file and the 1-based line.
QString StyleLineProblem(const QString& styleFile, int lineIndex, const QString& detail);
