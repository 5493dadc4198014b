// Dates in the program's short form "yyyy/MM/dd", closing-day periods and fiscal month ordinals.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <array>

// Index 1..12 is the calendar month; index 0 is unused.
using MonthDates = std::array<QDate, 13>;

// "2013/04/01"; a one-digit month or day ("2013/4/1") parses too.
bool TryParseShortDate(QStringView text, QDate& out);
// Throws ConvertError on a text that is no date.
QDate ParseShortDate(QStringView text);
QString DateToShort(const QDate& date);
// The long form of the program: "2013年4月1日".
QString DateToLong(const QDate& date);

// Fiscal ordinal (1..12) of the month whose period holds `date`; 13 when none does.
int PeriodOrdinal(const QDate& date, const MonthDates& periodStart, const MonthDates& periodEnd,
                  int startMonth);
// The calendar month of fiscal month k (1..12) for a year that begins in `startMonth`.
int FiscalToCalendarMonth(int k, int startMonth);
