// The settings of a year: period generation, the checks of applying in their order, the settings file.
#include "app/ConfigLogic.h"
#include "app/StartupSettings.h"
#include "common/Errors.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

const QString Check = QStringLiteral("確認してください。");

// The dialog's values for a year from April 2013 in whole months, nothing changed against `ld`.
ConfigInput WholeYear(const LedgerData& ld)
{
    ConfigInput in;
    in.fiscalYear = ld.fiscalYear;
    in.openingBalance = ld.openingBalance;
    in.startMonth = ld.startMonth;
    // Rows are indexed by calendar month, 1 to 12, not by position in the fiscal year; index 0 is
    // not used here.
    for (int m = 1; m <= 12; ++m) {
        in.rows.start[m] = ld.periodStart[m];
        in.rows.end[m] = ld.periodEnd[m];
    }
    in.bookMode = ld.bookMode;
    return in;
}

// A year from April 2013 to March 2014 opening with 50,000 yen. Several tests below compare
// against that balance to show that the ledger was left alone.
LedgerData Year2013()
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    ld.openingBalance = Currency::fromYen(50000);
    return ld;
}

TEST(ConfigPeriods, WholeMonthsRunInFiscalOrderIntoTheNextYear)
{
    PeriodRows r;
    WholeMonthPeriods(r, 2013, 4);
    EXPECT_EQ(r.start[4], D(2013, 4, 1));
    EXPECT_EQ(r.end[4], D(2013, 4, 30));
    EXPECT_EQ(r.end[12], D(2013, 12, 31));
    // In a year from April, January to March fall into the following calendar year, which is why
    // row 1 is dated later than row 12.
    EXPECT_EQ(r.start[1], D(2014, 1, 1));
    EXPECT_EQ(r.end[2], D(2014, 2, 28));
    EXPECT_EQ(r.end[3], D(2014, 3, 31));

    WholeMonthPeriods(r, 2024, 1);
    EXPECT_EQ(r.end[2], D(2024, 2, 29));
    EXPECT_EQ(r.end[12], D(2024, 12, 31));
}

TEST(ConfigPeriods, FiscalOrderWrapsAfterDecember)
{
    // The position is the place in the fiscal year, the value the calendar month.
    const std::array<int, 12> expected{11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(FiscalMonths(11), expected);
}

TEST(ConfigPeriods, ClosingDayTwentyFromApril)
{
    PeriodRows r;
    WholeMonthPeriods(r, 2013, 4);
    // Only the first fiscal month is set by hand; the call derives the other rows from it. Each
    // starts on the day after the previous end and closes one month later, so April 20 leads to
    // April 21 through May 20.
    r.start[4] = D(2013, 3, 21);
    r.end[4] = D(2013, 4, 20);
    // An empty result means success; a refusal comes back as a Notice.
    EXPECT_FALSE(ClosingDayPeriods(r, 4));
    EXPECT_EQ(r.start[5], D(2013, 4, 21));
    EXPECT_EQ(r.end[5], D(2013, 5, 20));
    EXPECT_EQ(r.start[1], D(2013, 12, 21));
    EXPECT_EQ(r.end[1], D(2014, 1, 20));
    EXPECT_EQ(r.start[3], D(2014, 2, 21));
    EXPECT_EQ(r.end[3], D(2014, 3, 20));
}

TEST(ConfigPeriods, ClosingDayAboveTheTwentyEighthIsRefusedAndChangesNothing)
{
    PeriodRows r;
    WholeMonthPeriods(r, 2013, 4);
    r.start[4] = D(2013, 3, 30);
    r.end[4] = D(2013, 4, 29);
    // The copy shows that a refusal at the very first step leaves all rows as they were, not just
    // the row in question.
    const PeriodRows before = r;
    const std::optional<Notice> refusal = ClosingDayPeriods(r, 4);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->heading, QStringLiteral("現金出納帳-Zenicho Version5"));
    EXPECT_EQ(refusal->text, QStringLiteral("28日以降の場合は自動設定できません。各月をクリックして設定して下さい"));
    EXPECT_EQ(r.start, before.start);
    EXPECT_EQ(r.end, before.end);
}

TEST(ConfigPeriods, ClosingDayTwentyEightStopsAtTheSecondMonthKeepingTheFirst)
{
    // Closing on the 28th makes the next month start on the 29th, which the next step refuses.
    PeriodRows r;
    WholeMonthPeriods(r, 2013, 4);
    r.start[4] = D(2013, 3, 1);
    r.end[4] = D(2013, 4, 28);
    // A refusal does not undo steps already taken: May has its new dates, while June still holds
    // its whole month. A caller that needs all or nothing must keep its own copy.
    EXPECT_TRUE(ClosingDayPeriods(r, 4));
    EXPECT_EQ(r.start[5], D(2013, 4, 29));
    EXPECT_EQ(r.end[5], D(2013, 5, 28));
    EXPECT_EQ(r.start[6], D(2013, 6, 1)); // untouched
}

TEST(ConfigApply, ChecksInTheirOrderWithTheirMessages)
{
    const LedgerData ld = Year2013();
    struct Case {
        const char* name;
        std::function<void(ConfigInput&)> change;
        QString text;
    };
    // The years 2101 and 1899 lie one step outside the limits, so a shifted comparison would show
    // up here.
    const std::vector<Case> cases{
        {"year above 2100", [](ConfigInput& in) { in.fiscalYear = 2101; }, QStringLiteral("開始年度が大きすぎます。")},
        {"year below 1900", [](ConfigInput& in) { in.fiscalYear = 1899; }, QStringLiteral("開始年度が小さすぎます。")},
        // The year check comes before a period that is too long.
        {"year before span",
         [](ConfigInput& in) {
             // Two faults at once; the message that comes back tells which check runs first.
             in.fiscalYear = 1899;
             in.rows.end[3] = D(2014, 4, 1);
         },
         QStringLiteral("開始年度が小さすぎます。")},
        {"one day too long",
         [](ConfigInput& in) { in.rows.end[3] = D(2014, 4, 1); },
         QStringLiteral("1年以上の期間が設定されています。\r\n2013/04/01～2014/04/01")},
        {"earliest start to latest end",
         [](ConfigInput& in) {
             // The span runs from the earliest start to the latest end over all rows, not from the
             // first fiscal month: here May supplies the start and March the end.
             in.rows.start[5] = D(2012, 5, 1);
             in.rows.end[5] = D(2013, 5, 31);
         },
         QStringLiteral("1年以上の期間が設定されています。\r\n2012/05/01～2014/03/31")},
    };
    for (const Case& c : cases) {
        // A fresh input for each case, so that one case's change cannot leak into the next.
        ConfigInput in = WholeYear(ld);
        c.change(in);
        const ApplyPlan plan = PlanApply(ld, in);
        ASSERT_TRUE(plan.refusal) << c.name;
        EXPECT_EQ(plan.refusal->heading, Check) << c.name;
        EXPECT_EQ(plan.refusal->text, c.text) << c.name;
    }
}

TEST(ConfigApply, AYearOfThreeHundredSixtySixDaysPassesOnlyWithALeapYear)
{
    LedgerData ld;
    // January 1 to December 31, 2024 makes 366 days and has to pass without either refusal.
    SetFiscalYear(ld, 2024, 1);
    ConfigInput in = WholeYear(ld);
    EXPECT_FALSE(PlanApply(ld, in).refusal);
    EXPECT_FALSE(PlanApply(ld, in).orderRefusal);

    SetFiscalYear(ld, 2013, 1);
    in = WholeYear(ld);
    in.rows.start[1] = D(2012, 12, 31); // 366 days, and 2012 is a leap year
    EXPECT_FALSE(PlanApply(ld, in).refusal);
    in.rows.start[1] = D(2013, 1, 1);
    // January 1, 2013 to January 1, 2014 is 366 days as well, but neither year is a leap year, so
    // the same length is refused.
    in.rows.end[12] = D(2014, 1, 1);
    EXPECT_TRUE(PlanApply(ld, in).refusal);
}

TEST(ConfigApply, OrderChecksNameTheMonth)
{
    const LedgerData ld = Year2013();
    struct Case {
        std::function<void(ConfigInput&)> change;
        QString text;
    };
    // These inputs all stay within the allowed span and fail only in how the months follow one
    // another. In the first, May starts on April 25 although April runs to the 30th.
    const std::vector<Case> cases{
        {[](ConfigInput& in) { in.rows.start[5] = D(2013, 4, 25); },
         QStringLiteral("5月の締日設定：前月より前になっています")},
        {[](ConfigInput& in) { in.rows.start[6] = D(2013, 6, 30); in.rows.end[6] = D(2013, 6, 2); },
         QStringLiteral("6月の締日設定：開始日が終了日より後になっています")},
        // January follows December in a year from April.
        {[](ConfigInput& in) { in.rows.start[1] = D(2013, 12, 30); },
         QStringLiteral("1月の締日設定：前月より前になっています")},
        // The last month is checked against itself too.
        {[](ConfigInput& in) { in.rows.start[3] = D(2014, 3, 31); in.rows.end[3] = D(2014, 3, 30); },
         QStringLiteral("3月の締日設定：開始日が終了日より後になっています")},
        // A gap between two months: its days would be stored into no month the listing shows.
        {[](ConfigInput& in) { in.rows.start[5] = D(2013, 5, 5); },
         QStringLiteral("5月の開始日は前月の締日の翌日にして下さい")},
        {[](ConfigInput& in) { in.rows.end[12] = D(2013, 12, 30); },
         QStringLiteral("1月の開始日は前月の締日の翌日にして下さい")},
    };
    // A gap is reported at the month after it: December ending on the 30th is answered with a
    // message about January.
    for (const Case& c : cases) {
        ConfigInput in = WholeYear(ld);
        c.change(in);
        const ApplyPlan plan = PlanApply(ld, in);
        // The span check must have passed, or the order refusal would not be what stopped the
        // input.
        EXPECT_FALSE(plan.refusal) << c.text.toStdString();
        ASSERT_TRUE(plan.orderRefusal) << c.text.toStdString();
        EXPECT_EQ(plan.orderRefusal->heading, Check);
        EXPECT_EQ(plan.orderRefusal->text, c.text);
    }
}

// A year whose main book would run past the largest amount could never be loaded again.
TEST(ConfigApply, AnOpeningBalanceThatTakesABalanceOutOfRangeIsRefused)
{
    LedgerData ld = Year2013();
    // One receipt of 900,000,000,000,000 yen, which together with the opening balance sets how
    // close the book comes to the limit.
    ld.dataLines.Add(QStringLiteral("d04=,2013/04/01,0,売上,店頭,900000000000000,0,,現金,現金出納帳,現金,現金出納帳,"));
    ConfigInput in = WholeYear(ld);
    EXPECT_FALSE(PlanApply(ld, in).rangeRefusal);
    in.openingBalance = Currency::fromYen(22337203685477); // 922,337,203,685,477 in all: the largest amount
    EXPECT_FALSE(PlanApply(ld, in).rangeRefusal);
    // One yen more than the sum that just fitted, so the balance after the first line goes over.
    in.openingBalance = Currency::fromYen(22337203685478);
    const ApplyPlan plan = PlanApply(ld, in);
    ASSERT_TRUE(plan.rangeRefusal);
    EXPECT_EQ(plan.rangeRefusal->text, QStringLiteral("1 行目で差引残高が扱える金額の範囲を超えました。"));
    // Planning only inspects: the ledger still has the balance from Year2013, not the one tried.
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(50000));
}

TEST(ConfigApply, AsksOnlyWhenStartMonthOrOpeningBalanceChange)
{
    const LedgerData ld = Year2013();
    ConfigInput in = WholeYear(ld);
    EXPECT_FALSE(PlanApply(ld, in).askChange);
    in.openingBalance = Currency::fromYen(50001);
    EXPECT_TRUE(PlanApply(ld, in).askChange);
    in = WholeYear(ld);
    in.startMonth = 5;
    // The periods move along with the start month, so that the input is a consistent year and not
    // one with a disorder of its own.
    WholeMonthPeriods(in.rows, 2013, 5);
    EXPECT_TRUE(PlanApply(ld, in).askChange);
}

TEST(ConfigApply, CommitTakesOverTheYearAndWritesTheFile)
{
    TempDir tmp;
    LedgerData ld = Year2013();
    ConfigInput in = WholeYear(ld);
    in.rows.start[4] = D(2013, 3, 21);
    in.rows.end[4] = D(2013, 4, 20);
    // Carries the closing day 20 set for April through the other rows; the dates expected in the
    // ledger below come from this.
    ASSERT_FALSE(ClosingDayPeriods(in.rows, 4));
    // Only May is locked. April is checked as well, to show that the locks are taken over month by
    // month.
    in.lock[5] = 1;
    in.openingBalance = Currency::fromYen(1234);
    in.bookMode = 2;
    in.file.fileDir = QStringLiteral("/data/2013.exv");
    in.file.companyName = QStringLiteral("森商店");
    in.file.negativeRed = true;
    in.file.startOption = 2;
    const QString conf = tmp.path("zenicho.conf");
    CommitConfig(ld, in, conf);

    EXPECT_EQ(ld.periodStart[5], D(2013, 4, 21));
    EXPECT_EQ(ld.periodEnd[3], D(2014, 3, 20));
    EXPECT_EQ(ld.monthLock[5], 1);
    EXPECT_EQ(ld.monthLock[4], 0);
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(1234));
    EXPECT_EQ(ld.bookMode, 2);
    EXPECT_EQ(ld.bookTitle, AllowanceBookTitle);
    // A commit marks the ledger as changed.
    EXPECT_EQ(ld.modified, 1);

    // No hidden choice selected: no lines for them.
    // 森商店 in code page 932 is 90 58 8F A4 93 58.
    EXPECT_EQ(tmp.read(conf), QByteArray("[FILE_DIR]=/data/2013.exv\r\n[COMPANY_NAME]=")
                                  + QByteArray::fromHex("90588fa49358")
                                  + "\r\n[OPTION2]=TRUE\r\n[Start_Opt_1]=2\r\n");

    // What the start-up reads back, and what the dialog reads back.
    StartupSettings s;
    // Two readers share this file, so both are tested on it: this one for the start-up,
    // ReadConfigFile further down for the dialog.
    ReadStartupSettings(conf, s);
    EXPECT_TRUE(s.negativeRed);
    EXPECT_EQ(s.startOption, 2);
    EXPECT_EQ(s.fixedFile, QStringLiteral("/data/2013.exv"));
    EXPECT_EQ(s.companyName, QStringLiteral("森商店"));

    // Font type and size were not chosen in the first write and had no lines. Setting them now
    // shows that new keys are appended while the existing ones change in place.
    in.file.fontType = 2;
    in.file.fontSize = 11;
    in.file.negativeRed = false;
    in.file.startOption = 1;
    WriteConfigFile(conf, in.file);
    // Keys the file lacked go after the others.
    EXPECT_TRUE(tmp.read(conf).endsWith("[OPTION2]=FALSE\r\n[Start_Opt_1]=1\r\n[OPTION3]=2\r\n[FONT_SIZE]=11\r\n"));
    const ConfigFile back = ReadConfigFile(conf);
    EXPECT_EQ(back.fontType, 2);
    EXPECT_EQ(back.fontSize, 11);
    EXPECT_EQ(back.startOption, 1);
    EXPECT_FALSE(back.negativeRed);
    EXPECT_EQ(back.companyName, QStringLiteral("森商店"));
}

TEST(ConfigApply, AFileThatCannotBeWrittenLeavesTheYearAsItWas)
{
    TempDir tmp;
    LedgerData ld = Year2013();
    ConfigInput in = WholeYear(ld);
    in.openingBalance = Currency::fromYen(1);
    in.bookMode = 2;
    // The target folder does not exist, so the write fails. The ledger must not have taken over
    // any value by then, or memory and file would disagree.
    EXPECT_THROW(CommitConfig(ld, in, tmp.path("missing/folder/zenicho.conf")), AppError);
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(50000));
    EXPECT_EQ(ld.bookMode, 1);
    EXPECT_EQ(ld.modified, 0);
}

TEST(ConfigFileRead, MissingFileGivesDefaultsAndOnlineHelpIsOptional)
{
    TempDir tmp;
    // Reading a file that is not there is no error: it yields the defaults, with start option 1.
    const ConfigFile none = ReadConfigFile(tmp.path("none.conf"));
    EXPECT_EQ(none.startOption, 1);
    EXPECT_FALSE(none.negativeRed);
    EXPECT_TRUE(none.fileDir.isEmpty());
    EXPECT_TRUE(OnlineHelpAddress(tmp.path("none.conf")).isEmpty());

    const QString conf = tmp.write("zenicho.conf", "[OPTION2]=TRUE \r\n[ONLINE_HELP]=https://example.org/manual/\r\n");
    EXPECT_FALSE(ReadConfigFile(conf).negativeRed); // a flag with a trailing blank is no flag
    EXPECT_EQ(OnlineHelpAddress(conf), QStringLiteral("https://example.org/manual/"));
}

// "適用" rewrites the dialog's keys where they stand and keeps every line it does not own.
TEST(ConfigFileWrite, KeepsTheLinesItDoesNotOwnInTheirPlaces)
{
    TempDir tmp;
    // The file mixes keys of the dialog, keys it does not own, a line without any key, and
    // "[FILE_DIR]" twice.
    const QString conf = tmp.write("zenicho.conf", "[LATE_ENTRY_DAYS]=30\r\n[FILE_DIR]=/old.exv\r\n[OPTION3]=1\r\n"
                                                   "[ONLINE_HELP]=https://example.org/manual/\r\nmemo without a key\r\n"
                                                   "[OPTION2]=TRUE\r\n[FILE_DIR]=/second.exv\r\n");
    ConfigFile c = ReadConfigFile(conf);
    EXPECT_EQ(c.lateEntryDays, 30);
    EXPECT_EQ(c.fontType, 1);
    c.fileDir = QStringLiteral("/new.exv");
    // Zero means no choice, which the file expresses by having no "[OPTION3]" line at all.
    c.fontType = 0; // nothing selected: its line goes
    c.negativeRed = false;
    c.companyName = QStringLiteral("ABC");
    WriteConfigFile(conf, c);
    // The first "[FILE_DIR]" is rewritten where it stands and the second is dropped, so a single
    // value remains. Company name and start option had no lines and follow at the end.
    EXPECT_EQ(tmp.read(conf), QByteArray("[LATE_ENTRY_DAYS]=30\r\n[FILE_DIR]=/new.exv\r\n"
                                         "[ONLINE_HELP]=https://example.org/manual/\r\nmemo without a key\r\n"
                                         "[OPTION2]=FALSE\r\n[COMPANY_NAME]=ABC\r\n[Start_Opt_1]=1\r\n"));
    EXPECT_EQ(OnlineHelpAddress(conf), QStringLiteral("https://example.org/manual/"));
    StartupSettings s;
    // The start-up must find the new path, not the one from the former second line.
    ReadStartupSettings(conf, s);
    EXPECT_EQ(s.lateEntryDays, 30);
    EXPECT_EQ(s.fixedFile, QStringLiteral("/new.exv"));
}

TEST(ConfigMode, MainBookIsRenamedInOwnAndPartnerFields)
{
    LedgerData ld = Year2013();
    // Three lines: one of the main book, one of a petty book with the main book as partner, and
    // one of a petty book that must come out unchanged.
    ld.dataLines.Add(Entry("2013/04/02", "100", "0"));
    ld.dataLines.Add(Entry("2013/04/03", "0", "50", BookKind::Petty, "P", BookKind::Main, CashBookTitle));
    ld.dataLines.Add(Entry("2013/04/04", "0", "50", BookKind::Petty, "P"));
    // The renaming gets nothing but the ledger, so mode and title have to be set before the call.
    ld.bookMode = 2;
    ld.bookTitle = AllowanceBookTitle;
    RenameMainBookByMode(ld);
    EXPECT_EQ(Field(ld.dataLines[0], F_BookName), AllowanceBookTitle);
    EXPECT_EQ(Field(ld.dataLines[0], F_PartnerName), AllowanceBookTitle);
    EXPECT_EQ(Field(ld.dataLines[1], F_BookName), QStringLiteral("P"));
    // The petty book keeps its own name "P"; only its partner field follows the new title.
    EXPECT_EQ(Field(ld.dataLines[1], F_PartnerName), AllowanceBookTitle);
    // Compares the whole line, so a change in any field would be noticed.
    EXPECT_EQ(ld.dataLines[2], Entry("2013/04/04", "0", "50", BookKind::Petty, "P"));
}

} // namespace
