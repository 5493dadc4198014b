/*
 * Exercises the two ways a ledger gets a new year: NewYear empties it for a chosen book mode and
 * date, while makeNextData turns each book's closing balance into its next opening balance and
 * moves the periods on a year. MakeNextYearFile does the same together with a save, and its tests
 * pin that a failed save leaves the open ledger as it was. Each test builds its own LedgerData,
 * and where closing days matter the periods are edited after SetFiscalYear and before the carry.
 */
#include "common/Errors.h"
#include "ledger/NewYear.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(NewYear, EmptyYearOfEitherMode)
{
    // Every field set here differs from what a new year should hold, so a field that NewYear
    // forgot to reset would show up in the checks below.
    LedgerData ld;
    ld.dataLines.Add("d01=,x");
    ld.pettyBooks.Add("z,小口,A,0,");
    ld.openingBalance = Currency::fromYen(9);
    ld.startMonth = 4;
    ld.modified = 1;
    NewYear(ld, BookMode::Allowance, QDate(2024, 2, 10));
    EXPECT_EQ(ld.bookTitle, AllowanceBookTitle);
    EXPECT_EQ(ld.bookMode, 2);
    EXPECT_EQ(ld.dataLines.Count(), 0);
    EXPECT_EQ(ld.pettyBooks.Count(), 0);
    EXPECT_EQ(ld.openingBalance, Currency());
    EXPECT_EQ(ld.startMonth, 1);
    EXPECT_EQ(ld.fiscalYear, 2024);
    EXPECT_EQ(ld.currentMonth, 2);
    EXPECT_EQ(ld.modified, 0);
    EXPECT_EQ(ld.periodEnd[2], QDate(2024, 2, 29));
    EXPECT_EQ(ld.monthOrder[12], 12);
    // The second call starts from a ledger already in allowance mode, so the title must follow the
    // argument and not the previous state.
    NewYear(ld, BookMode::Cash, QDate(2024, 2, 10));
    EXPECT_EQ(ld.bookTitle, CashBookTitle);
}

TEST(NextYear, CarriesEveryBookAndMovesThePeriods)
{
    LedgerData ld;
    SetFiscalYear(ld, 2015, 4);
    // The fiscal year starts in April 2015, so its February lies in 2016 and has a 29th, which the
    // next year lacks.
    ld.periodEnd[2] = QDate(2016, 2, 29);
    ld.monthLock[5] = 1;
    ld.openingBalance = Currency::fromYen(10000);
    ld.pettyBooks.Add("z,小口,予備,1000,");
    ld.pettyBooks.Add("z,小口,端数,0,");
    ld.bankBooks.Add("z,預金,普通,0,");
    ld.dataLines.Add(Entry("2015/04/10", "5000", "0"));
    ld.dataLines.Add(Entry("2015/05/10", "0", "2000", BookKind::Main, CashBookTitle, BookKind::Petty, "予備"));
    ld.dataLines.Add(Entry("2015/06/10", "0", "1000.5", BookKind::Main, CashBookTitle, BookKind::Petty, "端数"));
    ld.dataLines.Add(Entry("2016/03/31", "0", "1", BookKind::Main, CashBookTitle, BookKind::Bank, "普通"));
    makeNextData(ld);
    EXPECT_EQ(ld.dataLines.Count(), 0);
    EXPECT_EQ(ld.fiscalYear, 2016);
    // 10000 + 5000 - 2000 - 1000.5 - 1 = 11998.5 yen; a raw amount counts ten-thousandths of a
    // yen, hence 119985000.
    EXPECT_EQ(ld.openingBalance, Currency::fromRaw(119985000));
    // A book line is read back in whole yen only: a closing balance with decimals carries its yen.
    EXPECT_EQ(Lines(ld.pettyBooks), QStringList({"z,小口,予備,3000,", "z,小口,端数,1000,"}));
    EXPECT_EQ(Lines(ld.bankBooks), QStringList({"z,預金,普通,1,"}));
    EXPECT_EQ(ld.periodStart[4], QDate(2016, 4, 1));
    EXPECT_EQ(ld.periodEnd[2], QDate(2017, 2, 28));   // 29th clamped
    EXPECT_EQ(ld.periodEnd[3], QDate(2017, 3, 31));
    EXPECT_EQ(ld.monthLock[5], 0);
    EXPECT_EQ(ld.modified, 0);
    // With no lines left, the main book's balance equals its new opening balance.
    EXPECT_EQ(ld.bookBalance, Currency::fromRaw(119985000));

    TempDir t;
    WriteYearFile(ld, t.path("next.exv"));
    LedgerData back;
    LoadContext ctx;
    LoadYearFile(back, t.path("next.exv"), ctx);
    // The reloaded ledger has no entries, so this balance can only come from the opening amount in
    // the saved book line.
    RecalculateBook(back, 0, BookKind::Petty, "端数");
    EXPECT_EQ(back.bookBalance, Currency::fromYen(1000));
    EXPECT_EQ(back.fiscalYear, 2016);
    // Unlike the petty-cash line, the main book's opening balance keeps its half yen in the file.
    EXPECT_TRUE(t.read("next.exv").endsWith("g,11998.5,4,1,2016,\r\n"));
}

TEST(NextYear, AFailedSaveKeepsTheOpenYear)
{
    TempDir t;
    LedgerData ld;
    ld.workFolder = t.path("work");
    SetFiscalYear(ld, 2023, 1);
    ld.modified = 1;
    ld.pettyBooks.Add(QString::fromUtf16(u"z,小口,〜,0,")); // a name code page 932 cannot hold
    ld.dataLines.Add(Entry("2023/01/10", "700", "0"));
    BackupList backups;
    EXPECT_THROW(MakeNextYearFile(ld, t.path("next.exv"), backups), IoError);
    // The lines, the year and the modified mark must all survive the failure, or the user would
    // lose entries that were never written to the new file.
    EXPECT_EQ(ld.dataLines.Count(), 1);
    EXPECT_EQ(ld.fiscalYear, 2023);
    EXPECT_EQ(ld.modified, 1);

    // Only the name is replaced; the same ledger must then save, which also shows that the failed
    // attempt left it usable.
    ld.pettyBooks.Put(0, "z,小口,A,0,");
    const SaveResult r = MakeNextYearFile(ld, t.path("next.exv"), backups);
    EXPECT_EQ(r.message, t.path("next.exv") + "を保存しました。");
    EXPECT_EQ(ld.dataLines.Count(), 0);
    EXPECT_EQ(ld.fiscalYear, 2024);
    EXPECT_EQ(ld.currentFile, t.path("next.exv"));
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(700));
}

// The next year's periods join without a gap, whatever February does.
TEST(NextYear, PeriodsFollowTheLeapYear)
{
    struct Case {
        const char* name;
        int year, startMonth, closingDay; // 0: whole months
        // Both dates belong to the year after the one set up: a May 2026 start has its February in
        // 2027, so the carried one is in 2028.
        QDate febEnd, marStart;
    };
    const Case cases[] = {
        {"whole months into a leap year", 2023, 1, 0, QDate(2024, 2, 29), QDate(2024, 3, 1)},
        {"whole months out of a leap year", 2024, 1, 0, QDate(2025, 2, 28), QDate(2025, 3, 1)},
        {"May start into a leap February", 2026, 5, 0, QDate(2028, 2, 29), QDate(2028, 3, 1)},
        {"closing day 28 out of a leap year", 2024, 1, 28, QDate(2025, 2, 28), QDate(2025, 3, 1)},
        {"closing day 20", 2023, 1, 20, QDate(2024, 2, 20), QDate(2024, 2, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData ld;
        SetFiscalYear(ld, c.year, c.startMonth);
        if (c.closingDay != 0) {
            // Walks in fiscal order because each start is taken from the previous month's end,
            // which must already have been moved to the closing day.
            for (int k = 1; k <= 12; ++k) {
                const int m = FiscalToCalendarMonth(k, ld.startMonth);
                const QDate end = ld.periodEnd[m];
                ld.periodEnd[m] = QDate(end.year(), end.month(), c.closingDay);
                if (k > 1) {
                    const int before = FiscalToCalendarMonth(k - 1, ld.startMonth);
                    ld.periodStart[m] = ld.periodEnd[before].addDays(1);
                }
            }
        }
        makeNextData(ld);
        EXPECT_EQ(ld.periodEnd[2], c.febEnd);
        // With closing day 28 in 2024, March starts on February 29. Shifting that date by a year
        // would clamp it to February 28, 2025, which is already February's end; the start must be
        // March 1.
        EXPECT_EQ(ld.periodStart[3], c.marStart);
        // Begins at the second month because the first has no earlier period within the year to
        // join.
        for (int k = 2; k <= 12; ++k) {
            const int m = FiscalToCalendarMonth(k, ld.startMonth);
            const int before = FiscalToCalendarMonth(k - 1, ld.startMonth);
            EXPECT_EQ(ld.periodStart[m], ld.periodEnd[before].addDays(1)) << "month " << m;
        }
    }
}

TEST(NextYear, AllowanceBookStaysAnAllowanceBook)
{
    LedgerData ld;
    SetFiscalYear(ld, 2023, 1);
    ld.bookMode = 2;
    ld.bookTitle = AllowanceBookTitle;
    // The entry is filed under the allowance title, so a carry that looked for the cash book's
    // title would miss it and open the next year at 0 instead of 700.
    ld.dataLines.Add(Entry("2023/01/10", "700", "0", BookKind::Main, AllowanceBookTitle));
    makeNextData(ld);
    EXPECT_EQ(ld.bookMode, 2);
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(700));
}

} // namespace
