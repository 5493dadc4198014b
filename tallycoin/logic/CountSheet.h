// The count sheet: the page template's placeholders filled with the counts, values and today's date
// (the template is read and written in its own encoding, common/LightStringList.h).
#pragma once

#include "common/Currency.h"
#include "common/LightStringList.h"
#include "tallycoin/logic/Calculation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <utility>
#include <vector>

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
