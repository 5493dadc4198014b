/*
 * Gives the era year and the weekday of a date in Japanese, both empty for an invalid date. The
 * era comes from a table of start dates searched from the newest back.
 */
#include "tallycoin/logic/EraDate.h"

namespace {

struct Era {
    QDate start;
    const char16_t* name;
};

// Newest first, so the first era that has begun is the date's own.
const Era* Eras()
{
    // The null name ends the loop in EraYearText, so it must stay last.
    static const Era eras[] = {
        {QDate(2019, 5, 1), u"令和"},
        {QDate(1989, 1, 8), u"平成"},
        {QDate(1926, 12, 25), u"昭和"},
        {QDate(1912, 7, 30), u"大正"},
        {QDate(1868, 9, 8), u"明治"},
        {QDate(), nullptr},
    };
    return eras;
}

} // namespace

QString EraYearText(const QDate& date)
{
    if (!date.isValid())
        return {};
    for (const Era* e = Eras(); e->name; ++e) {
        if (date >= e->start) {
            // The era's first calendar year counts as 1, however late it began: 2026 - 2019 + 1 =
            // 8, written "08".
            const int year = date.year() - e->start.year() + 1;
            return QString::fromUtf16(e->name) + QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0'));
        }
    }
    return {};
}

QString ShortWeekdayName(const QDate& date)
{
    static const char16_t names[] = u"月火水木金土日";
    if (!date.isValid())
        return {};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, matching the string from index 0.
    return QString(QChar(names[date.dayOfWeek() - 1]));
}
