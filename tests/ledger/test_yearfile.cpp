/*
 * Builds year files as raw bytes, loads them from a temporary folder and compares the ledger,
 * notices and save target with worked values. Entry and book lines come first, mostly encoded by
 * Sjis, and Tail appends the period block and header, so a test can damage one part and keep the
 * rest valid. The fixture's load keeps the notices and save target of its latest call. Several
 * tests write the loaded ledger again and load the result, because a year has to survive that
 * round trip unchanged. Unreadable or missing files are loaded over a ledger with known contents,
 * which must stay as it was.
 */
#include "common/Errors.h"
#include "ledger/BookBalances.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The loader takes this as today's date, so its fallbacks have known results: a header without a
// usable year gives 2026, default periods lie in 2026, and the current month is 12.
const QDate Today(2026, 12, 15);

// Twelve whole-month period lines of fiscal year `fy` starting in `startMonth`, then the header.
QByteArray Tail(int fy, int startMonth, const QByteArray& header, const QList<int>& locked = {})
{
    QByteArray out;
    // The block runs from January to December whatever the start month is; a fiscal year starting
    // in April still has its January line first.
    for (int m = 1; m <= 12; ++m) {
        // Months before the start month fall in the next calendar year. With fy 2024 and
        // startMonth 4, April is 2024/04/01 to 2024/04/30 and January is 2025/01/01 to 2025/01/31.
        const int y = m >= startMonth ? fy : fy + 1;
        const QDate s(y, m, 1);
        out += QStringLiteral("f,%1,%2,%3\r\n")
                   .arg(s.toString("yyyy/MM/dd"), QDate(y, m, s.daysInMonth()).toString("yyyy/MM/dd"))
                   .arg(locked.contains(m) ? 1 : 0)
                   .toLatin1();
    }
    return out + header + "\r\n";
}

// Encodes through the ledger's own string list, so the test input has the same encoding as a saved
// file. Tail is appended directly to the result, so the last line has to come out with its line
// break.
QByteArray Sjis(const QString& text)
{
    LightStringList l;
    l.SetText(text);
    return l.ToFileBytes();
}

struct YearFileTest : ::testing::Test {
    TempDir t;
    LoadContext ctx;
    void SetUp() override
    {
        ctx.today = Today;
        ctx.programFolder = "/opt/zenicho5";
    }
    // Writes the bytes under the given name and loads them into a fresh ledger. A second call
    // replaces notices and saveTarget, so check them before loading again. Tests that need a
    // ledger with earlier contents call LoadYearFile themselves.
    LedgerData load(const QByteArray& bytes, const QString& name = "y.exv")
    {
        LedgerData ld;
        const LoadResult r = LoadYearFile(ld, t.write(name, bytes), ctx);
        EXPECT_TRUE(r.loaded);
        notices = r.notices;
        saveTarget = r.saveTarget;
        return ld;
    }
    std::vector<Notice> notices;
    QString saveTarget;
};

// Covers one entry for each kind of book: main only, main with a petty cash partner, and bank. The
// fractional amounts show that no digits are lost on the way through the file.
TEST_F(YearFileTest, SaveAndLoadReproduceTheLedger)
{
    const QByteArray file = Sjis("d04=,2024/04/01,0,売上,店頭①,50000,0,,現金,現金出納帳,現金,現金出納帳,\n"
                                 "d04=,2024/04/05,1,小口現金,補充～,0,10000,,現金,現金出納帳,小口,予備,\n"
                                 "d06=,2024/06/30,2,受取利息,利息,3.25,0,,預金,普通,預金,普通,\n"
                                 "z,小口,予備,5000,\nz,預金,普通,100000,\n")
                          + Tail(2024, 4, "g,30000.5,4,1,2024,", {4, 5});
    LedgerData ld = load(file);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(ld.dataLines.Count(), 3);
    EXPECT_EQ(Lines(ld.pettyBooks), QStringList({"z,小口,予備,5000,"}));
    EXPECT_EQ(Lines(ld.bankBooks), QStringList({"z,預金,普通,100000,"}));
    // The raw value counts ten-thousandths: 30000.5 × 10000 = 300005000.
    EXPECT_EQ(ld.openingBalance, Currency::fromRaw(300005000));
    EXPECT_EQ(ld.startMonth, 4);
    EXPECT_EQ(ld.bookMode, 1);
    EXPECT_EQ(ld.fiscalYear, 2024);
    EXPECT_EQ(ld.monthLock[4], 1);
    EXPECT_EQ(ld.monthLock[6], 0);
    EXPECT_EQ(ld.periodStart[1], QDate(2025, 1, 1));
    // monthOrder maps a position in the fiscal year, counted from 1, to a calendar month: April is
    // first and March twelfth. The period and lock arrays are indexed by calendar month instead.
    EXPECT_EQ(ld.monthOrder[1], 4);
    EXPECT_EQ(ld.monthOrder[12], 3);
    EXPECT_EQ(ld.currentMonth, 12);
    EXPECT_EQ(ld.modified, 0);
    EXPECT_EQ(ld.currentFile, t.path("y.exv"));
    // The main book was recalculated last.
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"70000.5");
    // The bank book starts from its own z line, not from the header's opening balance: 100000 +
    // 3.25. In the main book the line before it gives 30000.5 + 50000 − 10000 = 70000.5.
    EXPECT_EQ(Field(ld.dataLines[2], F_Balance), u"100003.25");

    WriteYearFile(ld, t.path("again.exv"));
    // Writing must not leave book, period or header lines behind in dataLines; the three entries
    // are all it may hold.
    EXPECT_EQ(ld.dataLines.Count(), 3);
    LedgerData back = load(t.read("again.exv"), "again2.exv");
    EXPECT_EQ(Lines(back.dataLines), Lines(ld.dataLines));
    EXPECT_EQ(Lines(back.pettyBooks), Lines(ld.pettyBooks));
    EXPECT_EQ(Lines(back.bankBooks), Lines(ld.bankBooks));
    EXPECT_EQ(back.periodStart, ld.periodStart);
    EXPECT_EQ(back.periodEnd, ld.periodEnd);
    EXPECT_EQ(back.monthLock, ld.monthLock);
    EXPECT_EQ(back.openingBalance, ld.openingBalance);
    // load created again2.exv from the bytes of again.exv, so equal contents show that opening a
    // year does not rewrite it on disk.
    EXPECT_EQ(t.read("again.exv"), t.read("again2.exv"));
    const QByteArray bytes = t.read("again.exv");
    EXPECT_TRUE(bytes.endsWith("f,2024/12/01,2024/12/31,0\r\ng,30000.5,4,1,2024,\r\n")) << bytes.right(60).toStdString();
    EXPECT_TRUE(bytes.contains("f,2024/04/01,2024/04/30,1\r\n"));
}

TEST_F(YearFileTest, HeaderYearRules)
{
    struct Case { QByteArray header; int fiscalYear; };
    const Case cases[] = {
        {"g,0,4,1,", 2026},      // no year field: the current year
        {"g,0,4,1,0,", 2013},    // year 0: the year of the start month's period
        {"g,0,1,1,abc,", 2026},  // not a number: the current year
        {"g,0,4,1,2015,", 2015},
    };
    for (const Case& c : cases) {
        // The periods start in April 2013 in each case, so January lies in 2014. That separates
        // the two fallbacks: if "abc" were read as year 0, start month 1 would give 2014 instead
        // of 2026.
        LedgerData ld = load(Tail(2013, 4, c.header));
        EXPECT_EQ(ld.fiscalYear, c.fiscalYear) << c.header.toStdString();
    }
}

TEST_F(YearFileTest, OldEntryLinesGetTheMainBookOfTheirMode)
{
    // The first line stops after the balance and has no book fields at all; the second names the
    // cash book. Both must end up in the main book that the header's mode selects, whichever form
    // they had.
    const QByteArray old = Sjis("d04=,2013/04/10,1,食費,ﾊﾟﾝ,0,300,700\n"
                                "d04=,2013/04/11,2,小遣い,母,1000,0,1700,現金,現金出納帳,現金,現金出納帳,\n");
    LedgerData two = load(old + Tail(2013, 4, "g,1000,4,2,"), "old.clv");
    EXPECT_EQ(two.bookTitle, AllowanceBookTitle);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Field(two.dataLines[i], F_BookKind), BookKind::Main);
        EXPECT_EQ(Field(two.dataLines[i], F_BookName), AllowanceBookTitle);
        EXPECT_EQ(Field(two.dataLines[i], F_PartnerKind), BookKind::Main);
        EXPECT_EQ(Field(two.dataLines[i], F_PartnerName), AllowanceBookTitle);
    }
    EXPECT_EQ(two.dataLines[0], u"d04=,2013/04/10,1,食費,ﾊﾟﾝ,0,300,700,現金,おこづかい帳,現金,おこづかい帳,");
    // Opening balance 1000, less 300, plus 1000 gives 1700.
    EXPECT_EQ(two.bookBalance, Currency::fromYen(1700));
    // An old .clv file is to be saved under the same base name as .exv, while currentFile still
    // names the file that was opened.
    EXPECT_EQ(saveTarget, t.path("old.exv"));
    EXPECT_EQ(two.currentFile, t.path("old.clv"));

    LedgerData one = load(old + Tail(2013, 4, "g,1000,4,1,"), "old1.clv");
    EXPECT_EQ(one.dataLines[0], u"d04=,2013/04/10,1,食費,ﾊﾟﾝ,0,300,700,現金,現金出納帳,現金,現金出納帳,");
}

TEST_F(YearFileTest, AllowanceLinesBecomeCashBookLinesInModeOne)
{
    const QByteArray file = Sjis("d04=,2013/04/10,1,c,t,0,300,,現金,おこづかい帳,小口,A,\n");
    LedgerData ld = load(file + Tail(2013, 4, "g,0,4,1,2013,"));
    EXPECT_EQ(Field(ld.dataLines[0], F_BookName), CashBookTitle);
    // The rename applies to the main book's title; a petty cash partner keeps its own name.
    EXPECT_EQ(Field(ld.dataLines[0], F_PartnerName), u"A");
}

TEST_F(YearFileTest, BrokenPeriodBlockKeepsDefaultsAndPreviousHeader)
{
    struct Case { QByteArray bytes; int wantEntries; };
    const Case cases[] = {
        {Sjis("d04=,2013/04/10,1,c,t,0,300,,現金,現金出納帳,現金,現金出納帳,\nf,2013/01/01,2013/01/31,0\ng,5,4,1,2013,\n"), 1},
        {Sjis("d04=,2013/04/10,1,c,t,0,300,,現金,現金出納帳,現金,現金出納帳,\n") + Tail(2013, 4, "g,5,4,1,2013,").replace("f,2013/06", "x,2013/06"), 1},
    };
    for (const Case& c : cases) {
        LedgerData ld;
        // These values differ from the header in the files (start month 4, mode 1, year 2013), so
        // it shows if any part of that header is taken over.
        ld.startMonth = 7;
        ld.bookMode = 2;
        ld.fiscalYear = 1999;
        const LoadResult r = LoadYearFile(ld, t.write("p.exv", c.bytes), ctx);
        ASSERT_TRUE(r.loaded);
        ASSERT_EQ(r.notices.size(), 1u);
        EXPECT_EQ(r.notices[0].heading, u"確認");
        EXPECT_EQ(r.notices[0].text, PeriodSettingsNotice);
        // A period block that cannot be used does not cost the user the entries; they are loaded
        // all the same.
        EXPECT_EQ(ld.dataLines.Count(), c.wantEntries);
        EXPECT_EQ(ld.startMonth, 7);
        EXPECT_EQ(ld.bookMode, 2);
        EXPECT_EQ(ld.fiscalYear, 1999);
        // The default periods are whole months of today's year, 2026, and do not follow the kept
        // fiscal year 1999.
        EXPECT_EQ(ld.periodEnd[7], QDate(2026, 7, 31));
    }
}

// Found by fuzzing: a ledger never loaded before has no year to keep, and its save wrote year 0,
// which the next open read as another year.
TEST_F(YearFileTest, BrokenPeriodBlockInAFreshLedgerSavesAYearThatReadsBackTheSame)
{
    LedgerData ld = load(Sjis("d04=,2024/04/10,0,c,t,1500,0,,現金,現金出納帳,現金,現金出納帳,\ng,0,4,1,2024,\n"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(ld.fiscalYear, 2026);
    const QByteArray saved = YearFileBytes(ld, "p.exv");
    LedgerData again = load(saved, "again.exv");
    // Saving, loading and saving again must give the same bytes, so the year written by the first
    // save is one that the loader accepts unchanged.
    EXPECT_EQ(YearFileBytes(again, "again.exv"), saved);
}

TEST_F(YearFileTest, BlankLinesAfterTheHeaderDoNotShiftThePeriods)
{
    LedgerData ld = load(Tail(2013, 4, "g,0,4,1,2013,") + "\r\n\r\n");
    EXPECT_TRUE(notices.empty());
    // Had the trailing blank lines been counted as part of the block, each period would land on
    // another month; January and April check both sides of the turn of the year.
    EXPECT_EQ(ld.periodStart[1], QDate(2014, 1, 1));
    EXPECT_EQ(ld.periodStart[4], QDate(2013, 4, 1));
    EXPECT_EQ(ld.startMonth, 4);
    EXPECT_EQ(ld.dataLines.Count(), 0);
}

TEST_F(YearFileTest, StartMonthOutsideTheYearIsReportedAndStartsInJanuary)
{
    LedgerData ld = load(Tail(2013, 1, "g,0,0,1,0,"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, PeriodSettingsNotice);
    EXPECT_EQ(ld.startMonth, 1);
    // The header year is 0, so the year comes from the period of the corrected start month:
    // January 2013.
    EXPECT_EQ(ld.fiscalYear, 2013);
}

TEST_F(YearFileTest, OnlyPettyAndBankBookLinesAreKept)
{
    // Book lines are sorted by their kind field. An unknown kind, a blank line and an unknown line
    // prefix are dropped without stopping the lines after them from being read.
    LedgerData ld = load(Sjis("z,小口,A,1,\nz,その他,B,2,\n\nz,預金,C,3,\nx,garbage\n") + Tail(2013, 4, "g,0,4,1,2013,"));
    EXPECT_EQ(Lines(ld.pettyBooks), QStringList({"z,小口,A,1,"}));
    EXPECT_EQ(Lines(ld.bankBooks), QStringList({"z,預金,C,3,"}));
    EXPECT_EQ(ld.dataLines.Count(), 0);
}

TEST_F(YearFileTest, UnreadableValuesRefuseTheFileAndKeepTheOpenLedger)
{
    struct Case { QByteArray bytes; const char16_t* where; };
    // Plain ASCII, so it needs no encoding. It is a valid line placed before the damaged one,
    // which makes the reported line number differ from 1.
    const QByteArray good = "d04=,2013/04/10,1,c,t,0,300,,Main,x,Main,x,\r\n";
    const Case cases[] = {
        {good + "d04=,2013/04/31,1,c,t,0,300,,Main,x,Main,x,\r\n" + Tail(2013, 4, "g,0,4,1,2013,"), u"2 行目の日付「2013/04/31」"},
        {good + "d04=,2013/04/11,1,c,t,1x,0,,Main,x,Main,x,\r\n" + Tail(2013, 4, "g,0,4,1,2013,"), u"2 行目の収入「1x」"},
        // Book lines and dropped lines before it count in the line number.
        {Sjis("z,小口,A,1,\r\nx,garbage\r\n") + good + "d04=,2013/04/11,1,c,t,0,3-,,Main,x,Main,x,\r\n"
             + Tail(2013, 4, "g,0,4,1,2013,"), u"4 行目の支出「3-」"},
        {good + Tail(2013, 4, "g,0,4,1,2013,").replace("2013/05/31", "2013-05-31"), u"6 行目の5月の終了日「2013-05-31」"},
        {good + Tail(2013, 4, "g,1.2.3,4,1,2013,"), u"14 行目の前年度繰越「1.2.3」"},
    };
    for (const Case& c : cases) {
        LedgerData ld;
        ld.dataLines.Add("keep");
        ld.currentFile = "/old.exv";
        try {
            LoadYearFile(ld, t.write("bad.exv", c.bytes), ctx);
            // Reached when nothing was thrown. The try block stands in place of EXPECT_THROW
            // because the message has to be examined too.
            ADD_FAILURE() << "loaded: " << QString::fromUtf16(c.where).toStdString();
        } catch (const ConvertError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.where))) << e.what();
            EXPECT_TRUE(e.message().contains(u"bad.exv")) << e.what();
        }
        // The error can come as late as the header line, after the entries have been read, so
        // nothing may reach the ledger before the whole file has been parsed.
        EXPECT_EQ(Lines(ld.dataLines), QStringList({"keep"}));
        EXPECT_EQ(ld.currentFile, u"/old.exv");
    }
}

// The balance field is the recalculation's to write: an unreadable one is written anew at load.
TEST_F(YearFileTest, UnreadableBalanceIsRecalculatedNotRefused)
{
    const QString lines = QStringLiteral("d04=,2013/04/10,1,c,t,0,300,zan,現金,現金出納帳,現金,現金出納帳,\n"
                                         "d04=,2013/04/11,2,c,t,50,0,,現金,現金出納帳,現金,現金出納帳,\n");
    LedgerData ld;
    LoadYearFile(ld, t.write("zan.exv", Sjis(lines) + Tail(2013, 4, "g,1000,4,1,2013,")), ctx);
    ASSERT_EQ(ld.dataLines.Count(), 2);
    // 1000 − 300 = 700, then 700 + 50 = 750; neither result depends on the text "zan" in the file.
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"700");
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"750");
}

TEST_F(YearFileTest, MissingFileChangesNothing)
{
    LedgerData ld;
    ld.dataLines.Add("keep");
    const LoadResult r = LoadYearFile(ld, t.path("none.exv"), ctx);
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].heading, u"確認");
    // The notice shows the program folder set in SetUp, not the path that could not be opened.
    EXPECT_EQ(r.notices[0].text, u"現在のインストールフォルダー\r\n/opt/zenicho5");
    EXPECT_EQ(ld.dataLines.Count(), 1);
}

TEST_F(YearFileTest, OpenedFileIsRememberedOnlyWhenStartingWithTheLastFile)
{
    const QString conf = t.write("zenicho.conf", "[Start_Opt_1]=1\r\n[FILE_DIR]=old\r\n");
    ctx.settingsFile = conf;
    ctx.rememberFileDir = false;
    load(Tail(2013, 4, "g,0,4,1,2013,"), "a.exv");
    EXPECT_EQ(t.read("zenicho.conf"), QByteArray("[Start_Opt_1]=1\r\n[FILE_DIR]=old\r\n"));
    ctx.rememberFileDir = true;
    load(Tail(2013, 4, "g,0,4,1,2013,"), "b.exv");
    // The value of FILE_DIR is replaced in place; the other key and the order of the lines stay.
    EXPECT_EQ(t.read("zenicho.conf"), ("[Start_Opt_1]=1\r\n[FILE_DIR]=" + t.path("b.exv") + "\r\n").toUtf8());
}

TEST_F(YearFileTest, UndefinedBytesOfTheSettingsFileSurviveItsUpdate)
{
    // 85 40 is no code page 932 character: it reads as a private one and is written back as it was.
    ctx.settingsFile = t.write("zenicho.conf", "[FILE_DIR]=old\r\n[COMPANY_NAME]=\x85\x40\r\n");
    ctx.rememberFileDir = true;
    LedgerData ld = load(Tail(2013, 4, "g,0,4,1,2013,"), "c.exv");
    EXPECT_EQ(ld.currentFile, t.path("c.exv"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(t.read("zenicho.conf"), "[FILE_DIR]=" + t.path("c.exv").toUtf8() + "\r\n[COMPANY_NAME]=\x85\x40\r\n");
}

TEST_F(YearFileTest, UndecodableBytesAreNamedOnceAndTheYearSavesAndReadsBackTheSame)
{
    // Line 2 holds a half-width kana (B6, a character of its own), then a lead byte cut from its trail
    // (at byte 21), which becomes 〓 (81 AC), and an unassigned pair (85 40), which is kept; line 1 is
    // clean. The user hears of the first place, and the year differs from its file until saved.
    const QByteArray file = Sjis("d04=,2013/04/10,1,c,t,0,300,,現金,現金出納帳,現金,現金出納帳,\n")
                          + "d04=,2013/04/11,2,\xb6" "c\x82,t\x85\x40,0,100," + Sjis(",現金,現金出納帳,現金,現金出納帳,\n")
                          + Tail(2013, 4, "g,0,4,1,2013,");
    LedgerData ld = load(file);
    ASSERT_EQ(notices.size(), 1u);
    // The place is counted in bytes from 1: "d04=,2013/04/11,2," takes 18, the kana is byte 19,
    // "c" is 20 and the cut lead byte is 21.
    EXPECT_EQ(notices[0].text, t.path("y.exv") + "\r\n2 行目の 21 バイト目ほかに Shift-JIS の文字として読めないバイトがあります。"
                                                 "途中で切れた文字は「〓」に置き換え、定義のない文字はそのまま残します。");
    EXPECT_EQ(ld.modified, 1);
    const QByteArray saved = YearFileBytes(ld, t.path("y.exv"));
    // The literal is split after \xb6 because a hex escape takes in every hex digit that follows,
    // and "c" is one.
    EXPECT_TRUE(saved.contains("\xb6" "c\x81\xac,t\x85\x40,0,100,"));
    LedgerData again = load(saved, "again.exv");
    EXPECT_EQ(YearFileBytes(again, t.path("again.exv")), saved);
    // The replacement character is an ordinary one by now, so the second load has nothing to
    // change and the year counts as unmodified.
    EXPECT_EQ(again.modified, 0);
}

TEST_F(YearFileTest, FailedWriteKeepsOldFileAndEntryLinesOnly)
{
    LedgerData ld = load(Sjis("d04=,2013/04/10,1,c,t,0,300,,現金,現金出納帳,現金,現金出納帳,\nz,小口,A,0,\n")
                         + Tail(2013, 4, "g,0,4,1,2013,"));
    const QByteArray before = t.read("y.exv");
    // U+301C cannot be written in the file's encoding, so the save fails on the text itself.
    ld.dataLines.Add(Entry("2013/04/11", "1", "0").replace("摘要", QString::fromUtf16(u"\u301c")));
    EXPECT_THROW(WriteYearFile(ld, t.path("y.exv")), IoError);
    // One loaded entry plus the added one. The z, period and header lines must be gone from
    // dataLines after a failed write as well.
    EXPECT_EQ(ld.dataLines.Count(), 2);
    EXPECT_EQ(t.read("y.exv"), before);
    EXPECT_THROW(WriteYearFile(ld, t.path("missing/dir/y.exv")), IoError);
    EXPECT_EQ(ld.dataLines.Count(), 2);
}

} // namespace
