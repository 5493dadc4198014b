/*
 * Turns a calculation into the printed page's text. SheetFiguresOf rounds the figures to amounts,
 * SheetPlaceholders pairs each placeholder with its text, and FillCountSheet builds that table
 * once and runs each template line through it, giving as many lines as it got.
 */
#include "tallycoin/logic/CountSheet.h"

#include "print/logic/StyleFile.h"
#include "tallycoin/logic/EraDate.h"

bool SheetFiguresOf(const CountValues& counts, const CountResult& result, SheetFigures& out)
{
    // Filled aside and copied at the end, so `out` stays untouched when a figure does not fit.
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
    // Index 0 gives "#m_01". The fixed two digits keep one name from being the start of another,
    // as "#m_1" would be of "#m_10".
    for (int k = 0; k < DenominationCount; ++k)
        table.emplace_back(QStringLiteral("#m_%1").arg(k + 1, 2, 10, QLatin1Char('0')), MoneyText(figures.counts[k]));
    for (int k = 0; k < DenominationCount; ++k)
        table.emplace_back(QStringLiteral("#z_%1").arg(k + 1, 2, 10, QLatin1Char('0')), MoneyText(figures.values[k]));
    table.emplace_back(QStringLiteral("#total"), MoneyText(figures.total));
    return table;
}

QString FillSheetLine(QStringView line, const Placeholders& table)
{
    // Table order decides, not position in the line, and one replacement ends the search: a line
    // with "#tm" before "#ty" gets only its year filled.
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
