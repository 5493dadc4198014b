// The holiday list: any file loads, every month's calendar draws, and a save reads back the same items.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "views/logic/CalendarModel.h"

// A load or save refused with AppError ends the run without complaint; once both succeed, the
// saved file has to load with the same item text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("SDAYLIST.DAT"), data, size);
    HolidayList holidays;
    try {
        holidays.Load(path);
    } catch (const AppError&) {
        return 0;
    }
    for (int month = 1; month <= 12; ++month)
        BuildCalendarPage(QDate(2024, month, 1), holidays);
    for (int i = 0; i < holidays.items().Count(); ++i) {
        // IsHoliday has to cope with whatever ItemDay leaves here, the initial 0 and 0 included.
        int month = 0, day = 0;
        holidays.ItemDay(i, month, day);
        holidays.IsHoliday(month, day);
    }
    try {
        holidays.Save(path);
    } catch (const AppError&) {
        return 0;
    }
    HolidayList again;
    // Outside any try: an AppError on a file just saved escapes as a failure.
    again.Load(path);
    if (again.items().GetText() != holidays.items().GetText())
        fuzz::Broken("holidays change when saved and loaded");
    return 0;
}
