/*
 * Works out what the calendar shows and what a click on a day means, without any widget. Holidays
 * are kept as text lines such as "05,03," and are parsed again at each lookup, so the page
 * builder, the holiday test and the holiday switch all read an item through ItemDay. A page is a
 * snapshot: after sdateset has changed the list, it has to be built again to show the new colours.
 * The fiscal year check only reads the ledger and returns the date and month for the caller to
 * apply.
 */
#include "views/logic/CalendarModel.h"

#include "common/Errors.h"
#include "common/Fields.h"
#include "common/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Sunday = 1 … Saturday = 7, the toolkit's weekday numbering.
int WeekdaySundayFirst(const QDate& d)
{
    // Qt counts Monday = 1 to Sunday = 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}

// The first two comma fields of a holiday item, read the way every record line is read.
void FirstTwoFields(QStringView item, QStringView& first, QStringView& second)
{
    // Further fields are skipped; with fewer than two, the views stay as the caller passed them.
    int n = 0;
    ScanCommaText(item, [&](QStringView field) {
        if (n == 0)
            first = field;
        else if (n == 1)
            second = field;
        ++n;
    });
}

bool ReadNumber(QStringView text, int& value)
{
    // Blanks around the number are allowed; empty or other text returns false and sets value to 0.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString TwoDigits(const QString& text)
{
    return text.size() == 1 ? u'0' + text : text;
}

} // namespace

void HolidayList::Load(const QString& path)
{
    // A missing file means no holidays and is not an error.
    if (!QFileInfo::exists(path)) {
        m_items.Clear();
        return;
    }
    // Loaded into a local list first, so that a load that throws leaves the present items alone.
    LightStringList loaded;
    loaded.LoadFromFile(path);
    m_items = std::move(loaded);
}

void HolidayList::Save(const QString& path) const
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw IoError(QStringLiteral("フォルダを作成できません: %1").arg(folder));
    m_items.SaveToFile(path);
}

bool HolidayList::ItemDay(int index, int& month, int& day) const
{
    QStringView first, second;
    FirstTwoFields(m_items.Get(index), first, second);
    // True means only that both fields are numbers; their range is not checked, so callers compare
    // or limit them. On false, month may already have been overwritten.
    return ReadNumber(first, month) && ReadNumber(second, day);
}

bool HolidayList::IsHoliday(int month, int day) const
{
    for (int i = 0; i < m_items.Count(); ++i) {
        int m = 0, d = 0;
        if (ItemDay(i, m, d) && m == month && d == day)
            return true;
    }
    return false;
}

CalendarPage BuildCalendarPage(const QDate& x, const HolidayList& holidays)
{
    CalendarPage page;
    if (!x.isValid())
        return page;
    const int y = x.year();
    const int m = x.month();
    page.shown = x;
    page.caption = QStringLiteral("%1年%2月%3日")
                       .arg(y, 4, 10, QChar(u'0'))
                       .arg(m, 2, 10, QChar(u'0'))
                       .arg(x.day(), 2, 10, QChar(u'0'));
    page.hint = DateToShort(x);

    // Sundays from 1 January up to the day before the 1st; January counts 1 January alone.
    const QDate jan1(y, 1, 1);
    const QDate first(y, m, 1);
    const QDate lastCounted = m == 1 ? jan1 : first.addDays(-1);
    // Example: 1 January 2013 is a Tuesday, so the first Sunday is 5 days on. For May the count
    // ends on 30 April, 119 days after 1 January: (119 - 5) / 7 + 1 = 17 Sundays, and the first
    // row is week 18.
    const int daysToSunday = (7 - jan1.dayOfWeek()) % 7; // dayOfWeek: Sunday = 7
    const qint64 span = jan1.daysTo(lastCounted) - daysToSunday;
    // A negative span means no Sunday yet; without the test, -5 / 7 would round to 0 and count
    // one.
    const int sundays = span < 0 ? 0 : int(span / 7) + 1;
    for (int r = 0; r < 6; ++r)
        page.weekNumbers[size_t(r)] = 1 + sundays + r;

    // w is also the panel of the 1st, so day d lies in panel w + d - 1, which is cells[w + d - 2].
    // At most that is 7 + 31 - 1 = 37, within the 42 panels.
    const int w = WeekdaySundayFirst(first);
    const int lastDay = first.daysInMonth();

    // Panels are 1-based: panel p is cells[p - 1].
    const int previousLast = first.addDays(-1).day();
    // Filled backwards from the last day of the month before; nothing is filled when the 1st is a
    // Sunday.
    for (int p = w - 1, caption = previousLast; p >= 1; --p, --caption)
        page.cells[size_t(p - 1)] = {caption, 0, CalendarColor::White, CalendarColor::Neighbour};

    for (int d = 1; d <= lastDay; ++d) {
        const int wd = (w - 1 + d - 1) % 7 + 1;
        CalendarCell cell{d, d, CalendarColor::White, CalendarColor::Black};
        if (wd == 1)
            cell.text = CalendarColor::Sunday;
        else if (wd == 7)
            cell.text = CalendarColor::Saturday;
        // Comes after the weekend colours, so the selected day is white on its own background even
        // on a Sunday.
        if (d == x.day()) {
            cell.background = CalendarColor::Selected;
            cell.text = CalendarColor::White;
        }
        page.cells[size_t(w + d - 2)] = cell;
    }

    for (int p = w + lastDay, caption = 1; p <= 42; ++p, ++caption)
        page.cells[size_t(p - 1)] = {caption, 0, CalendarColor::White, CalendarColor::Neighbour};

    // A day the month does not have (a "02,30" item) must not colour a panel of the next month.
    const LightStringList& items = holidays.items();
    // Runs last, so the holiday colour replaces the weekend colour and the white of the selected
    // day, whose background stays.
    for (int i = 0; i < items.Count(); ++i) {
        int hm = 0, hd = 0;
        if (holidays.ItemDay(i, hm, hd) && hm == m && hd >= 1 && hd <= lastDay)
            page.cells[size_t(w + hd - 2)].text = CalendarColor::Holiday;
    }
    return page;
}

void sdateset(HolidayList& holidays, const QString& month, const QString& day, const QString& path)
{
    const QString M = TwoDigits(month);
    const QString D = TwoDigits(day);
    int wantMonth = 0, wantDay = 0;
    // When month or day is not a number, items are compared with the key as text instead.
    const bool numeric = ReadNumber(M, wantMonth) && ReadNumber(D, wantDay);
    const QString key = M + u',' + D;
    const QString what = M + QStringLiteral("月") + D + QStringLiteral("日");

    LightStringList& items = holidays.items();
    const LightStringList before = items;
    bool matched = false;
    for (int i = 0; i < items.Count(); ++i) {
        // An item written by hand as "5,3," is the same day as the key "05,03".
        int im = 0, id = 0;
        bool same;
        if (numeric && holidays.ItemDay(i, im, id)) {
            same = im == wantMonth && id == wantDay;
        } else {
            QStringView first, second;
            FirstTwoFields(items.Get(i), first, second);
            same = first.toString() + u',' + second.toString() == key;
        }
        if (!same)
            continue;
        // Set before the question, so that answering no does not lead on to the question below
        // about making the day a holiday.
        matched = true;
        if (AskYesNo(ApplicationTitle(), ApplicationTitle(), what + QStringLiteral("を平日として再設定しますか？"))) {
            items.Delete(i);
            break;
        }
    }
    if (!matched && AskYesNo(ApplicationTitle(), ApplicationTitle(), what + QStringLiteral("を休日として再設定しますか？")))
        items.Add(key + u',');

    // The list in memory never differs from the file: a failed write takes the change back.
    try {
        // Also reached when the answer was no; the unchanged list is then written again.
        holidays.Save(path);
    } catch (...) {
        items = before;
        throw;
    }
}

DayClick CheckFiscalDay(const LedgerData& ld, const QDate& clicked)
{
    DayClick result;
    result.calendarDate = clicked;
    result.month = clicked.isValid() ? clicked.month() : ld.currentMonth;
    // The last month of the fiscal year: 3 for a start in April, 12 for a start in January.
    const int L = ld.startMonth == 1 ? 12 : ld.startMonth - 1;
    if (ld.startMonth < 1 || ld.startMonth > 12)
        return result;
    const QDate start = ld.periodStart[size_t(ld.startMonth)];
    const QDate end = ld.periodEnd[size_t(L)];
    // Without a usable start month, period or date there is nothing to compare with, and the click
    // passes unrefused.
    if (!start.isValid() || !end.isValid() || !clicked.isValid())
        return result;
    const QString current = QStringLiteral("\r\n1ファイルで1年分となります。\r\n現在の設定値:") + DateToShort(start)
                            + QStringLiteral("～") + DateToShort(end);

    // Compared with the year's first day itself: with a closing day, the days of that calendar month
    // before it belong to the year before.
    if (start > clicked) {
        result.calendarDate = start;
        // The start month is named directly because, with a closing day, the first day can lie in
        // the calendar month before: 21 March for a year from April.
        result.month = ld.startMonth;
        result.refused = true;
        result.notice = QStringLiteral("年度の開始月より以前の日付は指定できません。") + current;
    } else if (QDate(end.year(), end.month(), end.daysInMonth()) < clicked) {
        // The limit is the end of the calendar month, not of the period: with a period ending 20
        // March, 25 March still passes, while 1 April is pulled back to 20 March.
        result.calendarDate = end;
        result.month = end.month();
        result.refused = true;
        result.notice = QStringLiteral("年度の終了月以降の日付は指定できません。") + current;
    }
    return result;
}
