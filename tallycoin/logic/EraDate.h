// The Japanese calendar texts of the printed sheet's date.
#pragma once

#include <QDate>
#include <QString>

// Era name and two-digit era year: "令和08" for 2026, "平成31" for 2019-04-30, "令和01" for 2019-05-01.
// Empty before the Meiji era, which the calendar does not reach back past.
QString EraYearText(const QDate& date);
// The abbreviated Japanese weekday: "月" … "日".
QString ShortWeekdayName(const QDate& date);
