/*
 * Holds a style as a plain list of text lines, the header at index 0, and changes it by editing
 * the text of single lines. Loading and saving both go through LightStringList, while header
 * reading and the version conversion walk a line's fields with FieldCursor. The conversion shifts
 * fields of old element lines, so it has to run before those lines are interpreted;
 * ConvertAndReadHeader keeps that order. The header reader and writer must agree on field
 * positions. No state is kept between calls beyond the list passed in.
 */
#include "print/logic/StyleFile.h"

#include "common/LightStringList.h"
#include "print/logic/FieldCursor.h"

#include <QFileInfo>
#include <algorithm>

StyleLines LoadStyle(const QString& path)
{
    // A folder fails the isFile test too, so it gives the same empty list as a missing file.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    LightStringList file;
    file.LoadFromFile(path);
    StyleLines lines;
    file.CopyTo(lines);
    return lines;
}

void SaveStyle(const StyleLines& lines, const QString& path)
{
    LightStringList file;
    file.Assign(lines);
    file.SaveToFile(path);
}

StyleLines NewBlankStyle()
{
    return {QString::fromUtf16(BlankStyleHeader)};
}

void ConvertStyleVersion(StyleLines& lines)
{
    // Nearly every file is Ver1.1 already: a glance at the headers saves parsing every line.
    if (std::none_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"header") && l.contains(u"Ver1.0"); }))
        return;
    // Stays empty until the header line has been passed, so the header itself never enters the
    // rebuilding branch.
    QString version;
    for (QString& line : lines) {
        if (line.isEmpty())
            break;
        FieldCursor cursor(line);
        const QStringView first = cursor.TakeField();
        if (version == u"Ver1.0" && (first == u"header" || first == u"data")) {
            // Field 1 is taken already; skipping 2 to 4 leaves the cursor at field 5, the element
            // kind.
            cursor.Skip(3);
            const QStringView kind = cursor.TakeField();
            if (kind == u"char" || kind == u"data") {
                FieldCursor again(line);
                QString rebuilt;
                QStringView f6, f7;
                for (int n = 1; n <= 7; ++n) {
                    const QStringView f = again.TakeField();
                    if (n == 6)
                        f6 = f;
                    if (n == 7)
                        f7 = f;
                    rebuilt += f;
                    rebuilt += u';';
                }
                // Fields 6 and 7 are written a second time as 8 and 9, so the second corner equals
                // the first: "data;a;b;c;char;10;20;X;" becomes "data;a;b;c;char;10;20;10;20;X;".
                rebuilt += f6;
                rebuilt += u';';
                rebuilt += f7;
                rebuilt += u';';
                // The rest after field 7, as it stands.
                qsizetype pos = 0;
                for (int n = 0; n < 7 && pos >= 0; ++n) {
                    pos = line.indexOf(u';', pos);
                    if (pos >= 0)
                        ++pos;
                }
                // With fewer than seven semicolons the search ends at -1 and there is no rest to
                // append.
                if (pos > 0)
                    rebuilt += QStringView(line).sliced(pos);
                line = rebuilt;
            }
        } else if (first == u"header") {
            version = cursor.TakeField().toString();
        }
    }
    // Done last, because the loop needs the old mark to recognise the file. Only the first two
    // fields change: "header;Ver1.0;5;3;" becomes "header;Ver1.1;5;3;". The new mark also keeps a
    // second call from doubling the corners again.
    if (version == u"Ver1.0" && !lines.isEmpty()) {
        QString& header = lines[0];
        qsizetype pos = header.indexOf(u';');
        pos = pos < 0 ? -1 : header.indexOf(u';', pos + 1);
        header = QStringLiteral("header;Ver1.1;") + (pos < 0 ? QString() : header.sliced(pos + 1));
    }
}

StyleHeader ReadStyleHeader(const StyleLines& lines)
{
    StyleHeader h;
    FieldCursor cursor(lines.isEmpty() ? QStringView() : QStringView(lines.first()));
    // Offsets are fields 3 and 4, paper 5, orientation 6; after three skipped fields come the even
    // offsets at 10 and 11 and the paper source at 12. An empty list is read as an empty line.
    cursor.Skip(2);
    h.oddX = cursor.TakeDecimal();
    h.oddY = cursor.TakeDecimal();
    h.paperSize = cursor.TakeStrictInt();
    h.orientation = cursor.TakeLenientInt();
    cursor.Skip(3);
    h.evenX = cursor.TakeDecimalOrZero();
    h.evenY = cursor.TakeDecimalOrZero();
    h.paperSource = cursor.TakeLenientInt();
    return h;
}

StyleHeader ConvertAndReadHeader(StyleLines& lines)
{
    ConvertStyleVersion(lines);
    return ReadStyleHeader(lines);
}

void WriteStyleHeader(StyleLines& lines, const StyleHeaderValues& v)
{
    // Field positions must match ReadStyleHeader. Each arg call fills the lowest placeholders
    // still open, so the calls have to stay in number order. Any orientation other than 0 is
    // stored as 1.
    const QString header = QStringLiteral("header;Ver1.1;%1;%2;%3;%4;0;%5;0;%6;%7;%8;%9;;")
                               .arg(v.oddX, v.oddY)
                               .arg(v.paperSize)
                               .arg(v.orientation == 0 ? 0 : 1)
                               .arg(v.zoom)
                               .arg(v.evenX, v.evenY)
                               .arg(v.paperSource)
                               .arg(v.printerIndex);
    if (lines.isEmpty())
        lines.append(header);
    else
        lines[0] = header;
}

QString ReplaceFirst(QStringView line, QStringView placeholder, QStringView value, bool zeroBlank)
{
    QString result = line.toString();
    // Searching for an empty placeholder would match at position 0 and insert the value there, so
    // it counts as not found.
    const qsizetype at = placeholder.isEmpty() ? -1 : line.indexOf(placeholder);
    if (at >= 0)
        result.replace(at, placeholder.size(), zeroBlank && value == u"0" ? QString() : value.toString());
    if (result.isEmpty())
        result = QStringLiteral("    ");
    return result;
}

QString SetSemiField(QStringView line, QStringView value, int n)
{
    // At least the 22 fields the format knows; a text line's digit-box switch and shadow fields follow.
    int count = 0;
    for (qsizetype p = line.indexOf(u';'); p >= 0; p = line.indexOf(u';', p + 1))
        ++count;
    count = std::max({count, 22, n});
    QString result;
    result.reserve(line.size() + value.size() + 24);
    qsizetype start = 0;
    // Once no further semicolon is found, start stays -1 and the remaining fields are empty.
    // Setting field 2 of "a;b;c;" to X gives "a;X;c;" and 19 empty fields; n = 25 extends the line
    // to 25 fields.
    for (int i = 1; i <= count; ++i) {
        QStringView field;
        const qsizetype end = start >= 0 ? line.indexOf(u';', start) : -1;
        if (end >= 0) {
            field = line.sliced(start, end - start);
            start = end + 1;
        } else {
            start = -1;
        }
        result += i == n ? value : field;
        result += u';';
    }
    return result;
}

QString StyleLineProblem(const QString& styleFile, int lineIndex, const QString& detail)
{
    const QString name = styleFile.isEmpty() ? QStringLiteral("（名前なし）") : QFileInfo(styleFile).fileName();
    return QStringLiteral("スタイルファイル「%1」の %2 行目が読めません。%3\r\nこの行から後は描かれません。")
        .arg(name)
        .arg(lineIndex + 1)
        .arg(detail);
}
