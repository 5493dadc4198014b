// The month calendar of the main window and the entry dialog: its 42 day cells with week numbers and
// colours, the holiday list "SDAYLIST.DAT", and the fiscal-year limits of a day click.
#pragma once

#include "common/LightStringList.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <array>

// Colour values of the calendar as the toolkit stores them: 0x00BBGGRR.
namespace CalendarColor {
constexpr int White = 16777215;
constexpr int Black = 0;
constexpr int Sunday = 128;             // RGB 128,0,0
constexpr int Saturday = 8421376;       // RGB 0,128,128
constexpr int Holiday = 255;            // RGB 255,0,0
constexpr int Neighbour = 12632256;     // RGB 192,192,192
constexpr int Selected = 11228758;      // RGB 86,86,171
constexpr int WeekNumber = 14935011;    // RGB 227,227,227
constexpr int Calendar = 10652814;      // RGB 142,140,162
}

struct CalendarCell {
    int caption = 0; // the day number shown
    int tag = 0;     // the day of the shown month; 0 for a day of the neighbouring months
    // Colour values as the toolkit stores them: 0x00BBGGRR (16777215 white, 255 red).
    int background = 16777215;
    int text = 0;
};

struct CalendarPage {
    QDate shown;             // the date drawn as the shown date
    QString caption;         // "2024年03月05日" (monthpl)
    QString hint;            // "2024/03/05" (monthpl's hint: calendarDate)
    std::array<int, 6> weekNumbers{};
    std::array<CalendarCell, 42> cells{};
};

// The holidays of the calendar: items "MM,DD," (older items may carry more fields).
class HolidayList {
public:
    // Loads the file; a missing file means no holidays.
    void Load(const QString& path);
    // Creates the folder of `path` when missing.
    void Save(const QString& path) const;
    bool IsHoliday(int month, int day) const;
    // Month and day of item `index`; false for an item whose first two fields are not numbers.
    bool ItemDay(int index, int& month, int& day) const;
    const LightStringList& items() const { return m_items; }
    LightStringList& items() { return m_items; }

private:
    LightStringList m_items;
};

// The drawing of date x: cells, colours, week numbers, holidays of x's month marked red.
CalendarPage BuildCalendarPage(const QDate& x, const HolidayList& holidays);

// sdateset: asks to turn month/day into a holiday or back into a working day (messages through the
// message layer), then writes the whole list to `path`. Month and day are the texts of the calendar.
void sdateset(HolidayList& holidays, const QString& month, const QString& day, const QString& path);

// A day click on the main calendar, checked against the fiscal year.
struct DayClick {
    QDate calendarDate; // the date to list (pulled back into the year when outside)
    int month = 1;      // the month to list: the calendar month of the day, the first month before the year
    bool refused = false; // a beep and `notice` were given
    QString notice;
};
DayClick CheckFiscalDay(const LedgerData& ld, const QDate& clicked);
