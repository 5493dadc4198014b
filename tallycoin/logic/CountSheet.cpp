#include "tallycoin/logic/CountSheet.h"

#include "common/Cp932.h"
#include "common/Errors.h"
#include "common/LightStr.h"
#include "print/logic/StyleFile.h"
#include "tallycoin/logic/EraDate.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.sliced(start, i - start).toString();
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.sliced(start).toString();
    return lines;
}

QString Decode(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

TextLines ReadTextLines(const QString& path)
{
    const QByteArray bytes = ReadWholeFile(path);
    TextLines out;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        out.encoding = TextEncoding::Utf8;
        out.lines = SplitLines(Decode(QByteArrayView(bytes).sliced(3), QStringConverter::Utf8));
    } else if (bytes.startsWith("\xFF\xFE")) {
        out.encoding = TextEncoding::Utf16LE;
        out.lines = SplitLines(Decode(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE));
    } else if (bytes.startsWith("\xFE\xFF")) {
        out.encoding = TextEncoding::Utf16BE;
        out.lines = SplitLines(Decode(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE));
    } else {
        out.lines = SplitLines(DecodeCp932(bytes));
    }
    return out;
}

QByteArray TextLinesBytes(const TextLines& text, const QString& pathForMessages)
{
    if (text.encoding == TextEncoding::Cp932) {
        TLightStrings list;
        list.Assign(text.lines);
        return list.ToFileBytes(pathForMessages);
    }
    QString all;
    for (const QString& line : text.lines)
        all += line + QStringLiteral("\r\n");
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    QByteArray bytes;
    switch (text.encoding) {
    case TextEncoding::Utf8: bytes = "\xEF\xBB\xBF"; break;
    case TextEncoding::Utf16LE: bytes = "\xFF\xFE"; encoding = QStringConverter::Utf16LE; break;
    case TextEncoding::Utf16BE: bytes = "\xFE\xFF"; encoding = QStringConverter::Utf16BE; break;
    case TextEncoding::Cp932: break;
    }
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    bytes += encoder.encode(all);
    return bytes;
}

void WriteTextLines(const QString& path, const TextLines& text)
{
    WriteFileAtomically(path, TextLinesBytes(text, path));
}

bool SheetFiguresOf(const CountValues& counts, const CountResult& result, SheetFigures& out)
{
    SheetFigures f;
    for (int k = 0; k < DenominationCount; ++k)
        if (!ToAmount(counts[k], f.counts[k]) || !ToAmount(result.values[k], f.values[k]))
            return false;
    if (!ToAmount(result.sum, f.total))
        return false;
    out = f;
    return true;
}

Placeholders SheetPlaceholders(const SheetFigures& figures, const QDate& today)
{
    Placeholders table{
        {QStringLiteral("#ta"), QString()},
        {QStringLiteral("#ty"), today.toString(QStringLiteral("yyyy"))},
        {QStringLiteral("#tb"), EraYearText(today)},
        {QStringLiteral("#tm"), today.toString(QStringLiteral("MM"))},
        {QStringLiteral("#td"), today.toString(QStringLiteral("dd"))},
        {QStringLiteral("#te"), ShortWeekdayName(today)},
    };
    for (int k = 0; k < DenominationCount; ++k)
        table.emplace_back(QStringLiteral("#m_%1").arg(k + 1, 2, 10, QLatin1Char('0')), MoneyText(figures.counts[k]));
    for (int k = 0; k < DenominationCount; ++k)
        table.emplace_back(QStringLiteral("#z_%1").arg(k + 1, 2, 10, QLatin1Char('0')), MoneyText(figures.values[k]));
    table.emplace_back(QStringLiteral("#total"), MoneyText(figures.total));
    return table;
}

QString FillSheetLine(QStringView line, const Placeholders& table)
{
    for (const auto& [placeholder, value] : table)
        if (line.contains(placeholder))
            return ReplaceFirst(line, placeholder, value);
    return line.toString();
}

QStringList FillCountSheet(const QStringList& lines, const SheetFigures& figures, const QDate& today)
{
    const Placeholders table = SheetPlaceholders(figures, today);
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out << FillSheetLine(line, table);
    return out;
}
