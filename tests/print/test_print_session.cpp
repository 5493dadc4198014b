// The print workflow without a window: opening a report, the style it finds, paging, the side rule,
// the offsets and files it writes, and the pages a run sends.
#include "common/LightStringList.h"
#include "common/WorkPaths.h"
#include "print/logic/PageGeometry.h"
#include "print/logic/PrintSession.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

// Two rows a page ("#maxline=3"; the last page takes one more).
const QString TestHeader = QStringLiteral("header;Ver1.1;2;3;9;0;0;100;0;7;8;0;-1;;");
// Second and last line of the templates style() writes. With this limit the tests count on six
// rows making three pages, four rows two, and one row one.
const QString MaxlineLine = QStringLiteral("0;0;0;0;data;0;0;0;0;0;0;0;0;ＭＳ ゴシック;9;標準;0;0;0;#maxline=3;0;0;0;");

// Rows per month as the listing would give them; counts every time it is asked.
struct FakeSource final : ReportSource {
    // Keyed by month number. Tests may change it while a report is open; the session sees new
    // counts when it asks again.
    std::map<int, int> rows;
    int asked = 0;
    // Makes one export line per row, numbered from day 1, and hands the paper settings back with
    // them, so the page data agrees with the session that asked. The book is 現金 whatever report
    // kind is open.
    BookPageData bookPages(int month, const PrintSettings& settings) override
    {
        ++asked;
        BookPageData d;
        // Indexing the map adds a zero for a month not set, so such a month simply lists no rows.
        for (int i = 0; i < rows[month]; ++i)
            d.exportLines << QStringLiteral("2024/%1/%2;消耗品費;品;;100;0;").arg(month).arg(i + 1);
        d.bookKind = QStringLiteral("現金");
        d.listedMonth = month;
        d.paperChoice = settings.paper;
        d.kokuyoOpt = settings.kokuyoOpt;
        return d;
    }
    MonthlyListData monthlyPages(const PrintSettings&) override { return {}; }
    FiguresPageData figuresPages() override { return {}; }
    BalancePageData balancePages() override { return {}; }
};

// The session takes the folder and a pointer to the source, so tmp, work and source must be
// declared before it and outlive it.
struct PrintSessionTest : ::testing::Test {
    TempDir tmp;
    QString work = tmp.path("work");
    FakeSource source;
    PrintSession session{work, &source};
    const std::array<int, 12> fiscal{4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};

    // Runs after the session member is built, and makes the style and config folders before a test
    // writes its templates.
    PrintSessionTest()
    {
        QDir().mkpath(WorkPaths::StyleFolder(work));
        QDir().mkpath(WorkPaths::ConfigFolder(work));
    }

    // Writes a two-line template under the given name and returns its path. The name matters: the
    // session finds a style by a file name put together from the kind and its settings.
    QString style(const QString& name)
    {
        const QString path = QDir(WorkPaths::StyleFolder(work)).filePath(name);
        LightStringList file;
        file.Add(TestHeader);
        file.Add(MaxlineLine);
        file.SaveToFile(path);
        return path;
    }

    static QStringList lines(const QString& path)
    {
        LightStringList file;
        file.LoadFromFile(path);
        QStringList out;
        for (int i = 0; i < file.Count(); ++i)
            out << file[i];
        return out;
    }

    // The shown page and side after each step.
    static QString at(const PrintSession& s) { return QStringLiteral("%1/%2").arg(s.shownPage()).arg(s.pageSide()); }
};

// Zoom and colour are both changed before a report is open, but open() treats them differently:
// the colour goes back to 0 and the zoom of 140 stays.
TEST_F(PrintSessionTest, OpeningWithoutSettingsFileTakesPlainPaperGrayAndKeepsTheZoom)
{
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    session.setZoom(140);
    session.setColour(2); // no report yet: only the value changes
    source.rows[5] = 1;
    session.open(CashBookReport, 5, fiscal);
    EXPECT_EQ(session.settings().paper, 0);
    EXPECT_EQ(session.settings().colour, 0);
    EXPECT_EQ(session.settings().zoom, 140);
    // -1 stands for no printer chosen yet, the same value TestHeader carries in its last filled
    // field.
    EXPECT_EQ(session.printerIndex(), -1);
    EXPECT_TRUE(session.monthTicked(5));
    EXPECT_FALSE(session.drawable()); // the blank style until a style is chosen
    EXPECT_EQ(session.chooseStyle(), PrintSession::Outcome::Shown);
    EXPECT_TRUE(session.drawable());
}

TEST_F(PrintSessionTest, StyleNameIsFoundWhateverItsLetterCaseAndAMissingOneIsAskedFor)
{
    const QString upper = style(QStringLiteral("A4現金出納帳_月分2_明朝B.sle"));
    source.rows[4] = 1;
    session.open(CashBookReport, 4, fiscal);
    // Font, column and colour each change one part of the name looked for: 明朝 for ゴシック, 月分2 for
    // 月分1, b for g. No file fits the first two steps; the third completes a name that differs from
    // the file in letter case alone.
    session.setFont(1);
    session.setColumn(1);
    EXPECT_EQ(session.setColour(1), PrintSession::Outcome::Shown);
    EXPECT_EQ(session.stylePath(), upper);

    // Ledger paper names the form; none is there.
    EXPECT_EQ(session.setPaper(1), PrintSession::Outcome::MissingStyle);
    EXPECT_EQ(session.styleQuestion().defaultSuffix, QStringLiteral("sle"));
    EXPECT_EQ(session.styleQuestion().folder, WorkPaths::StyleFolder(work));
    EXPECT_EQ(session.stylePath(), upper); // the preview stays as it was
    const QString chosen = style(QStringLiteral("mine.sle"));
    // A style picked by hand is taken under any name; "mine.sle" follows no naming pattern.
    EXPECT_EQ(session.useStyle(chosen), PrintSession::Outcome::Shown);
    EXPECT_EQ(session.stylePath(), chosen);

    session.open(MonthlyListReport, 0, fiscal);
    EXPECT_EQ(session.chooseStyle(), PrintSession::Outcome::MissingStyle);
    EXPECT_EQ(session.styleQuestion().title, QStringLiteral("一覧表スタイルを指定して下さい"));
}

// Each entry is page/side. The side alternates from 0, and one step past page 3 wraps to 1/0
// instead of stopping.
TEST_F(PrintSessionTest, NextAfterTheLastPageAndBackBothShowPageOne)
{
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    source.rows[4] = 6; // three pages of two rows
    session.open(CashBookReport, 4, fiscal);
    session.chooseStyle();
    QStringList seen{at(session)};
    for (int i = 0; i < 3; ++i) {
        session.nextPage();
        seen << at(session);
    }
    EXPECT_EQ(seen, (QStringList{"1/0", "2/1", "3/0", "1/0"}));
    session.nextPage();
    session.nextPage();
    // Two steps from page 1 lead to page 3, so firstPage has a real way back to go.
    session.firstPage();
    EXPECT_EQ(at(session), QStringLiteral("1/0"));
    // Paging lists the month once.
    EXPECT_EQ(source.asked, 1);
}

// TestHeader holds 2,3 as the odd offsets and 7,8 as the even ones. With even first, page 1 is
// side 1 and so takes 7,8 on ledger paper, and page 2 takes 2,3.
TEST_F(PrintSessionTest, EvenFirstTurnsTheSidesAndPlainPaperNeverUsesTheEvenOffsets)
{
    style(QStringLiteral("コクヨ金銭出納帳_リ-101.sle"));
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    source.rows[4] = 6;
    session.open(CashBookReport, 4, fiscal);
    session.setEvenFirst(true);
    session.setPaper(1);
    // Reads the session at each call, so the same lambda follows the page, side and paper as they
    // change.
    auto offsets = [&] {
        const PageOffsets o = StartOffsets(session.header(), session.kind(), session.settings().paper, session.pageSide());
        return AmountToText(o.x) + u',' + AmountToText(o.y);
    };
    EXPECT_EQ(session.pageSide(), 1);
    EXPECT_EQ(offsets(), QStringLiteral("7,8"));
    session.nextPage();
    EXPECT_EQ(session.pageSide(), 0);
    EXPECT_EQ(offsets(), QStringLiteral("2,3"));

    // Changing the paper starts again at page 1, hence side 1 first. The sides still alternate on
    // plain paper, but both use the odd offsets 2,3.
    session.setPaper(0);
    QStringList plain;
    for (int i = 0; i < 3; ++i, session.nextPage())
        plain << QString::number(session.pageSide()) + u':' + offsets();
    EXPECT_EQ(plain, (QStringList{"1:2,3", "0:2,3", "1:2,3"}));
}

TEST_F(PrintSessionTest, ByMonthPlansFollowTheTickedMonthsAndThePagesChoice)
{
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    source.rows = {{4, 4}, {5, 4}, {6, 4}, {7, 1}}; // two pages each in April to June, one in July
    session.open(CashBookReport, 4, fiscal);
    session.chooseStyle();
    // Ticked out of order, yet the plan runs April, May, June; April was ticked by open() itself.
    session.setMonthTicked(6, true);
    session.setMonthTicked(5, true);
    session.setPagesChoice(PagesChoice::Odd);
    RunPlan plan = session.runPlan();
    // Counts the pages of the ticked months before the odd or even choice: three months of two
    // pages are 6, of which the three first pages are sent.
    EXPECT_EQ(plan.composed, 6);
    ASSERT_EQ(plan.pages.size(), 3u);
    EXPECT_EQ(plan.pages[0].month, 4);
    EXPECT_EQ(plan.pages[1].month, 5);
    EXPECT_EQ(plan.pages[2].month, 6);
    for (const RunPage& p : plan.pages)
        EXPECT_EQ(p.page, 1);

    // One month of one page, even pages only: nothing to print, and said so.
    for (int m : {4, 5, 6})
        session.setMonthTicked(m, false);
    // July has a single page, and page 1 is odd, so the even choice leaves nothing and sets the
    // flag.
    session.setMonthTicked(7, true);
    session.setPagesChoice(PagesChoice::Even);
    plan = session.runPlan();
    EXPECT_TRUE(plan.evenPagesMissing);
    EXPECT_TRUE(plan.pages.empty());

    // No month ticked: no page, no message.
    session.setMonthTicked(7, false);
    plan = session.runPlan();
    EXPECT_FALSE(plan.evenPagesMissing);
    EXPECT_TRUE(plan.pages.empty());
}

// For these kinds neither the ticked months nor the odd or even choice has a say: six rows in
// April give all three pages, although May is ticked and even pages are chosen.
TEST_F(PrintSessionTest, OtherKindsPrintEveryPageOfTheMonthShownOrTheOnePage)
{
    style(QStringLiteral("a4銀行勘定帳_科目指定_ゴシックg.sle"));
    style(QStringLiteral("入出金集計表.sle"));
    source.rows = {{4, 6}, {5, 2}};
    session.open(BankBookSearchReport, 4, fiscal);
    session.chooseStyle();
    session.setMonthTicked(5, true);
    session.setPagesChoice(PagesChoice::Even); // does not apply to this kind
    RunPlan plan = session.runPlan();
    ASSERT_EQ(plan.pages.size(), 3u);
    EXPECT_EQ(plan.pages[2].month, 4);
    EXPECT_EQ(plan.pages[2].page, 3);

    session.open(SummaryReport, 0, fiscal);
    session.chooseStyle();
    plan = session.runPlan();
    // The source returns empty figures for this kind, and the plan still holds its one page.
    ASSERT_EQ(plan.pages.size(), 1u);
    EXPECT_EQ(plan.pages[0].page, 1);
}

TEST_F(PrintSessionTest, OffsetsChangeTheHeaderInMemoryUntilConfirmedThenOnlyLineZeroIsSaved)
{
    const QString path = style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    source.rows[4] = 6;
    session.open(CashBookReport, 4, fiscal);
    session.setZoom(150);
    session.chooseStyle();
    // Leaves page 1, so that the return to 1/0 after saving can be seen.
    session.nextPage();
    StyleHeaderValues v = session.headerValues();
    EXPECT_EQ(v.oddX, QStringLiteral("2"));
    EXPECT_EQ(v.evenY, QStringLiteral("8"));
    v.oddX = QStringLiteral("-4.5");
    session.applyOffsets(v);
    EXPECT_EQ(session.header().oddX, TextToAmount(u"-4.5"));
    EXPECT_EQ(lines(path).first(), TestHeader);

    EXPECT_EQ(session.saveOffsets(v), PrintSession::Outcome::Shown);
    // Besides the offset, the zoom field goes from 100 to 150, the value set on the session; the
    // data line is unchanged.
    EXPECT_EQ(lines(path), (QStringList{QStringLiteral("header;Ver1.1;-4.5;3;9;0;0;150;0;7;8;0;-1;;"), MaxlineLine}));
    EXPECT_EQ(at(session), QStringLiteral("1/0"));
    EXPECT_EQ(session.header().oddX, TextToAmount(u"-4.5"));
}

// "確　定" on an old "Ver1.0" template converts the whole file, so that it still reads back.
TEST_F(PrintSessionTest, ConfirmingOffsetsOnAnOldTemplateConvertsTheWholeFile)
{
    const QString path = QDir(WorkPaths::StyleFolder(work)).filePath(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    LightStringList file;
    file.Add(QStringLiteral("header;Ver1.0;2;3;9;0;0;100;"));
    file.Add(QStringLiteral("data;0;0;0;data;0;0;0;0;0;0;ＭＳ ゴシック;9;標準;0;0;0;#maxline=3;0;0;0;"));
    file.SaveToFile(path);
    source.rows[4] = 6;
    session.open(CashBookReport, 4, fiscal);
    session.chooseStyle();
    ASSERT_TRUE(session.drawable()) << session.problem().toStdString();
    StyleHeaderValues v = session.headerValues();
    v.oddX = QStringLiteral("5");
    EXPECT_EQ(session.saveOffsets(v), PrintSession::Outcome::Shown);
    const QStringList saved = lines(path);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("header;Ver1.1;5;3;9;0;0;"))) << saved[0].toStdString();
    // The old line has six zeros before the font name and the new one eight. Under a Ver1.1 header
    // an unconverted line would have its later fields two places off.
    EXPECT_EQ(saved[1], QStringLiteral("data;0;0;0;data;0;0;0;0;0;0;0;0;ＭＳ ゴシック;9;標準;0;0;0;#maxline=3;0;0;0;"));
    EXPECT_TRUE(session.drawable()) << session.problem().toStdString();
}

TEST_F(PrintSessionTest, PrinterAndSettingsFilesAreWrittenForTheKindAndPaper)
{
    const QString path = style(QStringLiteral("コクヨ金銭出納帳_リ-101.sle"));
    source.rows[4] = 1;
    session.open(CashBookReport, 4, fiscal);
    session.setPaper(1);
    EXPECT_EQ(session.printerChosen(2, 12, 1, 0), PrintSession::Outcome::Shown);
    EXPECT_EQ(lines(WorkPaths::PrintConfig(work, QStringLiteral("2-1.conf"))), QStringList{QStringLiteral("[PrinterIndex]=2")});
    // Against TestHeader, 12 replaces 9, 1 replaces the 0 after it, and the printer index 2
    // replaces -1. The index is thus kept both here and in the config file above.
    EXPECT_EQ(lines(path).first(), QStringLiteral("header;Ver1.1;2;3;12;1;0;100;0;7;8;0;2;;"));
    session.writeSettingsFile();
    EXPECT_EQ(lines(WorkPaths::PrintConfig(work, QStringLiteral("note1.conf"))),
              (QStringList{"[Paper_Sel]=1", "[Font_Sel]=0", "[Kamoku_Sel]=0", "[Color_Sel]=0", "[TrackBar1]=100"}));

    // The same kind opened again finds its paper and its printer.
    session.open(CashBookReport, 4, fiscal);
    EXPECT_EQ(session.settings().paper, 1);
    EXPECT_EQ(session.printerIndex(), 2);
}

// pageNumber() gives 0 on the last page and the page's number otherwise, so it changes from 0 to 2
// when a third page appears, though the page shown stays the same.
TEST_F(PrintSessionTest, ALedgerChangeReachesThePageShown)
{
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    source.rows[4] = 4;
    session.open(CashBookReport, 4, fiscal);
    session.chooseStyle();
    session.nextPage();
    EXPECT_EQ(session.pageNumber(), 0); // page 2 was the last
    source.rows[4] = 6;
    // Asks the source again and keeps the current page, where a change of paper would go back to
    // page 1.
    session.recompose();
    EXPECT_EQ(at(session), QStringLiteral("2/1"));
    EXPECT_EQ(session.pageNumber(), 2); // a third page now follows
}

TEST_F(PrintSessionTest, ControlsFollowTheKindAndThePaper)
{
    style(QStringLiteral("a4現金出納帳_月分1_ゴシックg.sle"));
    session.open(CashBookReport, 4, fiscal);
    PrintControls c = session.controls();
    EXPECT_FALSE(c.evenOffsets);
    EXPECT_EQ(c.oddOffsetsCaption, QStringLiteral("全体位置調整"));
    // One joined condition: each of the font, colour and column controls must be offered, and the
    // ledger paper option must not.
    EXPECT_TRUE(c.font && c.colour && c.column && !c.kokuyoOpt);
    EXPECT_EQ(c.monthCaptions, fiscal);
    session.setPaper(2);
    c = session.controls();
    EXPECT_TRUE(c.evenOffsets && c.kokuyoOpt && !c.font && !c.colour && !c.column);
    EXPECT_EQ(c.oddOffsetsCaption, QStringLiteral("奇数ページ"));

    session.open(CashBookSearchReport, AllMonthsReport, fiscal);
    EXPECT_FALSE(session.controls().months);
    session.open(SummaryReport, 0, fiscal);
    c = session.controls();
    EXPECT_EQ(c.title, QStringLiteral("入出金集計表"));
    // Joined with "or", so a single control offered for the summary is enough to fail.
    EXPECT_FALSE(c.pageButtons || c.font || c.pagesChoice || c.colour || c.months || c.kokuyoOpt);
    session.open(BalanceReport, 0, fiscal);
    c = session.controls();
    EXPECT_TRUE(c.pageButtons);
    EXPECT_FALSE(c.font || c.months);
}

// The book's name picks the family and the flag picks its search variant. 全帳簿 with a search goes
// to the cash book's search report.
TEST(PrintSessionKind, BookKindAndCategorySearchChooseTheReport)
{
    EXPECT_EQ(PrintSession::BookReportKind(QStringLiteral("現金"), false), CashBookReport);
    EXPECT_EQ(PrintSession::BookReportKind(QStringLiteral("全帳簿"), true), CashBookSearchReport);
    EXPECT_EQ(PrintSession::BookReportKind(QStringLiteral("小口"), true), PettyBookSearchReport);
    EXPECT_EQ(PrintSession::BookReportKind(QStringLiteral("預金"), false), BankBookReport);
    EXPECT_EQ(PrintSession::BookReportKind(QStringLiteral("預金"), true), BankBookSearchReport);
}

} // namespace
