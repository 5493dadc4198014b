#include "ledger/NewYear.h"

#include "common/Dates.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

void NewYear(LedgerData& ld, BookMode bookMode, const QDate& today)
{
    ld.bookMode = static_cast<int>(bookMode);
    ld.bookTitle = BookTitleForMode(ld.bookMode);
    ld.modified = 0;
    ld.dataLines.Clear();
    ld.pettyBooks.Clear();
    ld.bankBooks.Clear();
    ld.ResetPeriods(today.year());
    ld.openingBalance = Currency();
    ld.bookOpening = Currency();
    ld.startMonth = 1;
    ld.fiscalYear = today.year();
    ld.currentMonth = today.month();
    ld.ClearMonthFigures();
    ld.RebuildMonthOrder();
    RetagLines(ld);
    RecalculateBook(ld, 0, BookKind::Main, ld.bookTitle);
}

QDate NextYearDate(const QDate& date)
{
    // QDate::addMonths keeps the day and clamps it to the last day of the target month.
    return date.addMonths(12);
}

// A period that ended on the last day of its month still does, and one that began the day after the
// period before it still does: the end of February follows leap years, and no day falls between two
// periods or into both.
static void ShiftPeriodsOneYear(LedgerData& ld)
{
    const MonthDates oldStart = ld.periodStart, oldEnd = ld.periodEnd;
    for (int m = 1; m <= 12; ++m) {
        const QDate& end = oldEnd[m];
        const bool monthEnd = end.isValid() && end.day() == end.daysInMonth();
        const QDate shifted = NextYearDate(end);
        ld.periodEnd[m] = monthEnd ? QDate(shifted.year(), shifted.month(), shifted.daysInMonth()) : shifted;
    }
    for (int k = 1; k <= 12; ++k) {
        const int m = FiscalToCalendarMonth(k, ld.startMonth);
        const int before = k == 1 ? 0 : FiscalToCalendarMonth(k - 1, ld.startMonth);
        const bool follows = before != 0 && oldEnd[before].isValid() && oldStart[m] == oldEnd[before].addDays(1);
        ld.periodStart[m] = follows ? ld.periodEnd[before].addDays(1) : NextYearDate(oldStart[m]);
    }
}

void makeNextData(LedgerData& ld)
{
    RecalculateBook(ld, 0, BookKind::Main, ld.bookTitle);
    ld.openingBalance = ld.bookBalance;
    LineFields s;
    for (auto [list, kind] : {std::pair{&ld.pettyBooks, BookKind::Petty}, std::pair{&ld.bankBooks, BookKind::Bank}}) {
        for (int i = 0; i < list->Count(); ++i) {
            SplitLine((*list)[i], s);
            const QString name = s[2].toString();
            RecalculateBook(ld, 0, kind, name);
            list->Put(i, BookLine(kind, name, ld.bookBalance));
        }
    }
    // The book mode is kept: an allowance book's next year stays an allowance book.
    ld.modified = 0;
    ld.dataLines.Clear();
    ld.fiscalYear += 1;
    ShiftPeriodsOneYear(ld);
    for (int m = 1; m <= 12; ++m)
        ld.monthLock[m] = 0;
    RecalculateBook(ld, 0, BookKind::Main, ld.bookTitle);
}

SaveResult MakeNextYearFile(LedgerData& ld, const QString& path, BackupList& backups, const SaveContext& ctx)
{
    LedgerData next = ld;
    makeNextData(next);
    SaveResult result = SaveYearFile(next, path, backups, ctx); // the slots change only once the file is written
    ld = std::move(next);
    return result;
}
