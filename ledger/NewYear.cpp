#include "ledger/NewYear.h"

#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

void NewYear(LedgerData& ld, BookMode bookMode, const QDate& today)
{
    ld.bookMode = static_cast<int>(bookMode);
    ld.bookTitle = BookTitleForMode(ld.bookMode);
    ld.modified = 0;
    ld.dataLines.Clear();
    ld.pettyNotes.Clear();
    ld.bankNotes.Clear();
    ld.ResetPeriods(today.year());
    ld.openingBalance = Currency();
    ld.noteOpening = Currency();
    ld.startMonth = 1;
    ld.fiscalYear = today.year();
    ld.currentMonth = today.month();
    ld.ClearMonthFigures();
    ld.RebuildMonthOrder();
    RetagLines(ld);
    TOTALCHECK(ld, 0, BookKind::Main, ld.bookTitle);
}

QDate NextYearDate(const QDate& date)
{
    // QDate::addMonths keeps the day and clamps it to the last day of the target month.
    return date.addMonths(12);
}

void makeNextData(LedgerData& ld)
{
    TOTALCHECK(ld, 0, BookKind::Main, ld.bookTitle);
    ld.openingBalance = ld.noteBalance;
    LineFields s;
    for (auto [list, kind] : {std::pair{&ld.pettyNotes, BookKind::Petty}, std::pair{&ld.bankNotes, BookKind::Bank}}) {
        for (int i = 0; i < list->Count(); ++i) {
            SplitLine((*list)[i], s);
            const QString name = s[2].toString();
            TOTALCHECK(ld, 0, kind, name);
            list->Put(i, BookLine(kind, name, ld.noteBalance));
        }
    }
    // The book mode is kept: an allowance book's next year stays an allowance book.
    ld.modified = 0;
    ld.dataLines.Clear();
    ld.fiscalYear += 1;
    for (int m = 1; m <= 12; ++m) {
        ld.periodStart[m] = NextYearDate(ld.periodStart[m]);
        ld.periodEnd[m] = NextYearDate(ld.periodEnd[m]);
        ld.monthLock[m] = 0;
    }
    TOTALCHECK(ld, 0, BookKind::Main, ld.bookTitle);
}

SaveResult MakeNextYearFile(LedgerData& ld, const QString& path, BackupList& backups, const SaveContext& ctx)
{
    LedgerData next = ld;
    makeNextData(next);
    SaveResult result = SaveYearFile(next, path, backups, ctx); // the slots change only once the file is written
    ld = std::move(next);
    return result;
}
