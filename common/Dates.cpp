/*
 * Parses and writes calendar dates and maps a date to its fiscal month. The parser moves one
 * position through the text: readNumber advances it over digits, and the caller steps over the
 * separators between, so year, month and day must be read in that order. PeriodOrdinal finds the
 * calendar month whose period holds the date and turns it into a fiscal ordinal through
 * FiscalToCalendarMonth.
 */
#include "common/Dates.h"

#include "common/Errors.h"

static bool readNumber(QStringView text, qsizetype& pos, int maxDigits, int& value)
{
    const qsizetype start = pos;
    value = 0;
    // A digit beyond maxDigits stays unread, so "20134/1/1" fails at the caller's test for the
    // slash.
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return pos > start;
}

bool TryParseShortDate(QStringView text, QDate& out)
{
    qsizetype pos = 0;
    int y = 0, m = 0, d = 0;
    if (!readNumber(text, pos, 4, y) || pos >= text.size() || text[pos++] != u'/')
        return false;
    if (!readNumber(text, pos, 2, m) || pos >= text.size() || text[pos++] != u'/')
        return false;
    if (!readNumber(text, pos, 2, d) || pos != text.size())
        return false;
    // The digits alone do not make a date: 2013/2/29 is refused here, before `out` is written.
    if (y < 1 || !QDate::isValid(y, m, d))
        return false;
    out = QDate(y, m, d);
    return true;
}

QDate ParseShortDate(QStringView text)
{
    QDate d;
    if (!TryParseShortDate(text, d))
        throw ConvertError(QStringLiteral("「%1」は有効な日付ではありません。").arg(text.toString()));
    return d;
}

QString DateToShort(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString DateToLong(const QDate& date)
{
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

int FiscalToCalendarMonth(int k, int startMonth)
{
    // With startMonth 4, k = 10 gives (3 + 9) % 12 + 1 = 1, January.
    return (startMonth - 1 + k - 1) % 12 + 1;
}

int PeriodOrdinal(const QDate& date, const MonthDates& periodStart, const MonthDates& periodEnd,
                  int startMonth)
{
    for (int m = 1; m <= 12; ++m) {
        // Both ends belong to the period; if periods overlap, the lowest calendar month wins.
        if (periodStart[m] <= date && date <= periodEnd[m]) {
            // Inverts FiscalToCalendarMonth by trying each k: for a year from April, calendar
            // month 1 is found at k = 10.
            for (int k = 1; k <= 12; ++k)
                if (FiscalToCalendarMonth(k, startMonth) == m)
                    return k;
        }
    }
    return 13;
}
