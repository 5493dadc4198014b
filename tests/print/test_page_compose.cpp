// The page compositions on small templates: paging, placeholders, side effects and clean-up.
#include "print/logic/PageCompose.h"
#include "print/logic/PrintRun.h"
#include "print/logic/ReportSources.h"
#include "support/LedgerFixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// A text element carrying `text` (x 20, y 10, size 10, pitch -2, colour 0), with the two fields after 22.
QString textLine(const QString& text)
{
    // Counting from 0 at the semicolons, field 14 is the size, 17 the pitch, 18 the colour and 19
    // the text. The tests that compare a whole line rather than its text do so to catch a change
    // in the first three.
    return QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;10;標準;0;-2;0;%1;0;0;1;").arg(text);
}

// Reads field 19 alone, so a text that held a semicolon would come back cut at it. An empty result
// means the composer cleared the text, not that the line is gone.
QString textOf(const QString& line)
{
    return line.section(u';', 19, 19);
}

// A book style: the header, "#maxline=N", then one line per row with `kind` + row number.
StyleLines bookStyle(int maxline, const QString& kind = QStringLiteral("#ic_"))
{
    // The header takes index 0 and the "#maxline" line index 1, so row r of the page stands at
    // index r + 1. The tests below count on this offset.
    StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#maxline=%1").arg(maxline))};
    // Row numbers are padded to two digits, "#ic_01" up to "#ic_30" for a thirty-row page, because
    // the placeholders carry them in that form.
    for (int r = 1; r <= maxline; ++r)
        lines << textLine(kind + QString::number(r).rightJustified(2, u'0'));
    return lines;
}

QStringList exportOf(int rows)
{
    QStringList out;
    // Six fields per row: date, category, description, income, an empty expense and the balance.
    // The day is i % 28 + 1, so row 1 falls on the 2nd and row 28 on the 1st, and no row gets a
    // day past 28. Only the description numbers the rows uniquely, which is why the paging test
    // looks for it.
    for (int i = 1; i <= rows; ++i)
        out << QStringLiteral("04月%1日(月);科目;摘要%2;1,000;;%3;").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i).arg(i * 1000);
    return out;
}

BookPageData bookData(const QStringList& rows)
{
    BookPageData d;
    d.common.today = QDate(2026, 12, 15);
    d.common.companyName = QStringLiteral("山田商店");
    d.exportLines = rows;
    d.bookKind = QStringLiteral("現金");
    d.bookName = QStringLiteral("現金出納帳");
    d.bookTitle = QStringLiteral("現金出納帳");
    d.fiscalYear = 2026;
    // The listed month lies in the calendar year after the fiscal year's own, so a text with 2027
    // can only come from the listed year and one with 2026 from the fiscal year or today's date.
    d.listedYear = 2027;
    d.listedMonth = 2;
    return d;
}

} // namespace

// A page that is not the last gives its bottom row to the "continued" marker. With 30 rows per
// page, 30 entries still fit on one page, but 31 entries put 29 and the marker on page 1 and start
// page 2 at entry 30, which leaves two entries there.
TEST(BookPage, PagingAtThirtyRows)
{
    struct Case { int rows; int page; int filled; bool marker; bool last; QString firstText; };
    const Case cases[] = {
        {29, 1, 29, false, true, QStringLiteral("摘要1")},
        {30, 1, 30, false, true, QStringLiteral("摘要1")},
        {31, 1, 29, true, false, QStringLiteral("摘要1")},
        {31, 2, 2, false, true, QStringLiteral("摘要30")},
    };
    for (const Case& c : cases) {
        // Composing writes the texts into the lines it is given, so each case needs a fresh style.
        // Reusing one would leave no placeholders for the next case to fill.
        StyleLines lines = bookStyle(30);
        const ComposedPage page = ComposeBookPage(lines, bookData(exportOf(c.rows)), c.page);
        EXPECT_EQ(page.maxline, 30);
        EXPECT_EQ(page.last, c.last) << c.rows << "/" << c.page;
        EXPECT_EQ(textOf(lines[1]), QString()) << "the #maxline text is cleared";
        EXPECT_EQ(textOf(lines[2]), c.firstText) << c.rows << "/" << c.page;
        int filled = 0;
        // Adds 1 for each line that begins with the description word, as a bool counts as 0 or 1.
        // The marker row and cleared rows begin otherwise and are not counted.
        for (int r = 1; r <= 30; ++r)
            filled += textOf(lines[1 + r]).startsWith(QStringLiteral("摘要"));
        EXPECT_EQ(filled, c.filled) << c.rows << "/" << c.page;
        // Index 31 is row 30, the bottom one. The comparison must be false as well as true: on a
        // full last page that row holds an entry, and on a short one it is empty.
        EXPECT_EQ(textOf(lines[31]) == QStringLiteral("   次頁へ続く"), c.marker) << c.rows << "/" << c.page;
    }
}

// One date cell, "04月01日(月)", yields three forms: "#ia" drops the weekday, "#ca" gives month and
// day as digits with the weekday, and "#cg" gives the day with the weekday. The test also follows
// the style fields that a figure may change besides its text.
TEST(BookPage, RowPlaceholdersAndTheirSideEffects)
{
    StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#maxline=4")),
                     textLine(QStringLiteral("#ia_01")), textLine(QStringLiteral("#ca_01")), textLine(QStringLiteral("#cg_01")),
                     textLine(QStringLiteral("#if_01")), textLine(QStringLiteral("#if_02")),
                     textLine(QStringLiteral("#ib_03/#ic_03")), textLine(QStringLiteral("#ie_04|#cd_04"))};
    // Three entries for four rows, so there is no second page and row 4 stays without data. The
    // second entry has nothing but a balance, which makes it the one long negative figure of the
    // page.
    BookPageData d = bookData({QStringLiteral("04月01日(月);売上高;店頭;86,400;;1,336,400;"),
                               QStringLiteral(";;;;;-12,345,678,901;"),
                               QStringLiteral("04月03日(水);旅費交通費;電車代;;1,240;1,282,780;")});
    // Red for negatives is a setting, so it has to be switched on before composing. The positive
    // balance in row 1 keeps colour 0 even so.
    d.common.negativeRed = true;
    ComposeBookPage(lines, d, 1);
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("04月01日"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("0401(月)"));
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("01(月)"));
    // The whole line is compared, because a nine-character positive figure must leave size 10,
    // pitch -2 and colour 0 as they were.
    EXPECT_EQ(lines[5], textLine(QStringLiteral("1,336,400")));
    // A long negative balance: red, size 9, pitch -1.6, and the fields after 22 kept.
    EXPECT_EQ(lines[6], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;9;標準;0;-1.6;255;-12,345,678,901;0;0;1;"));
    // One row placeholder per line: the category, not the description.
    EXPECT_EQ(textOf(lines[7]), QStringLiteral("旅費交通費/#ic_03"));
    // Row 4 is the marker row's number: what no row filled is cleared.
    EXPECT_EQ(textOf(lines[8]), QStringLiteral("|"));
}

// These placeholders do not depend on any row: the style has no "#maxline" line and the data no
// entries, yet the texts are filled. Each case changes the book kind, the allowance flag, the
// category, the month range or the paper, and states the four texts that depend on them.
TEST(BookPage, PageWideValuesAndBookWords)
{
    const StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#Y/#M/#D(#W) #OF")),
                           textLine(QStringLiteral("#NS")), textLine(QStringLiteral("#tl")),
                           textLine(QStringLiteral("#PY年#PM月分 No.#pg")), textLine(QStringLiteral("科目別一覧表 #KF"))};
    // The same book name is expected in several shapes: title is "#NS", padded is "#tl", period is
    // the "#PY" line and listWord is what "#KF" leaves after the fixed words.
    struct Case {
        const char* name; QString kind; bool allowance; QString category; bool allMonths; int paper;
        QString title, padded, period, listWord;
    };
    // The blanks before the padded title are part of the expected text and differ by case: 22
    // characters for the cash book, 20 with a category added and 24 for the bank book. Some of
    // them are the wide blank U+3000, so trimming or normalising blanks would break the match. In
    // the all-months cases the whole "#PM月分" goes, not just the number, and ledger paper also
    // drops "度" after the year.
    const Case cases[] = {
        {"cash book", QStringLiteral("現金"), false, QString(), false, 0, QStringLiteral("現金出納帳"),
         QStringLiteral("  \u3000") + QString(19, u' ') + QStringLiteral("現金出納帳"), QStringLiteral("2027年2月分 No.3"),
         QStringLiteral("現金出納帳 ")},
        {"allowance book", QStringLiteral("現金"), true, QString(), false, 0, QStringLiteral("おこづかい帳"),
         QString(22, u' ') + QStringLiteral("おこづかい帳"), QStringLiteral("2027年2月分 No.3"), QStringLiteral("おこづかい帳 ")},
        {"category search, one month", QStringLiteral("現金"), false, QStringLiteral("旅費"), false, 0,
         QStringLiteral("現金出納帳－旅費"), QString(20, u' ') + QStringLiteral("現金出納帳－旅費"),
         QStringLiteral("2027年2月年2月分 No.3"), QStringLiteral("現金出納帳 旅費")},
        {"category search, all months", QStringLiteral("現金"), false, QStringLiteral("旅費"), true, 0,
         QStringLiteral("現金出納帳－旅費"), QString(20, u' ') + QStringLiteral("現金出納帳－旅費"),
         QStringLiteral("2026年度年 No.3"), QStringLiteral("現金出納帳 旅費")},
        {"all months on ledger paper", QStringLiteral("現金"), false, QStringLiteral("旅費"), true, 1,
         QStringLiteral("現金出納帳－旅費"), QString(20, u' ') + QStringLiteral("現金出納帳－旅費"),
         QStringLiteral("2026年 No.3"), QStringLiteral("現金出納帳 旅費")},
        {"bank book", QStringLiteral("預金"), false, QString(), false, 0, QStringLiteral("みずほ"),
         QStringLiteral("\u3000") + QString(23, u' ') + QStringLiteral("みずほ"), QStringLiteral("2027年2月分 No.3"), QStringLiteral("銀行勘定帳 ")},
    };
    for (const Case& c : cases) {
        StyleLines lines = style;
        BookPageData d = bookData({});
        d.bookKind = c.kind;
        // The bank case changes the name but keeps the cash book's bookTitle from bookData, so the
        // expected "みずほ" shows that the title is built from bookName there.
        d.bookName = c.kind == u"預金" ? QStringLiteral("みずほ") : QStringLiteral("現金出納帳");
        d.allowance = c.allowance;
        d.categoryKey = c.category;
        d.allMonths = c.allMonths;
        d.paperChoice = c.paper;
        // Page 3 is asked for although there are no entries, just so that "#pg" has a number other
        // than 1 to show.
        ComposeBookPage(lines, d, 3);
        EXPECT_EQ(textOf(lines[1]), QStringLiteral("2026/12/15(火) 山田商店")) << c.name;
        EXPECT_EQ(textOf(lines[2]), c.title) << c.name;
        EXPECT_EQ(textOf(lines[3]), c.padded) << c.name;
        EXPECT_EQ(textOf(lines[4]), c.period) << c.name;
        EXPECT_EQ(textOf(lines[5]), c.listWord) << c.name;
    }
    // The all-books search: no book words, an empty "#NS", and "科目別一覧表" as the padded title.
    StyleLines lines = style;
    BookPageData d = bookData({});
    d.allBooks = true;
    ComposeBookPage(lines, d, 1);
    // Clearing empties field 19 and nothing else: the line stays in place with its style fields
    // and the two fields after the text, so the indexes of later lines do not move.
    EXPECT_EQ(lines[2], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;10;標準;0;-2;0;;0;0;1;"));
    EXPECT_EQ(textOf(lines[3]), QString(22, u' ') + QStringLiteral("科目別一覧表"));
    EXPECT_EQ(textOf(lines[5]), QStringLiteral("科目別一覧表 "));
}

// The figure "-12,000" is printed as "12000" but the line still turns red. The colour therefore
// has to follow the sign of the value, and taking it from the printed text after the minus is
// dropped would lose it.
TEST(BookPage, LedgerPaperDropsCommasAndTheMinusOnRequest)
{
    StyleLines lines{QStringLiteral("header;Ver1.1;0;0;13;0;0;100;"), textLine(QStringLiteral("#maxline=3")),
                     textLine(QStringLiteral("#cf_01")), textLine(QStringLiteral("#cd_01")), textLine(QStringLiteral("#cf_02"))};
    BookPageData d = bookData({QStringLiteral("04月01日(月);売上;;86,400;;-12,000;"), QStringLiteral(";;;;;1,200;")});
    // Both settings matter here: paperChoice selects ledger paper and kokuyoOpt the treatment of
    // the minus.
    d.paperChoice = 1;
    d.kokuyoOpt = 0;
    d.common.negativeRed = true;
    ComposeBookPage(lines, d, 1);
    EXPECT_EQ(lines[2], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;10;標準;0;-2;255;12000;0;0;1;"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("86400"));
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("1200"));
}

// The first export line holds the column headings, which row number 00 reads on each page, while
// rows 01 and up walk through the entries. Unlike the book page, no row is given up to a marker:
// with two rows per page, three entries split into two and one.
TEST(MonthlyListPage, HeaderOnEveryPageAndLongFigures)
{
    StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;1;0;100;"), textLine(QStringLiteral("#maxline=2")),
                     textLine(QStringLiteral("#kb_00")), textLine(QStringLiteral("#ka_01")), textLine(QStringLiteral("#kb_01")),
                     textLine(QStringLiteral("#kc_02")), textLine(QStringLiteral("#kn_02")),
                     textLine(QStringLiteral("#TL #PY #pg"))};
    MonthlyListData d;
    d.common.today = QDate(2026, 12, 15);
    d.common.negativeRed = true;
    d.title = QStringLiteral("月別科目一覧表");
    d.periodFirst = QDate(2026, 4, 1);
    d.periodLast = QDate(2027, 3, 31);
    const QString header = QStringLiteral("科目;4月;5月;6月;7月;8月;9月;10月;11月;12月;1月;2月;3月;年間計;");
    // The second entry has its figure in the May column, so "#kc_02" reads -5 while "#kb_02" would
    // be empty. Column letters count from the category at "a", so "b" is April and "n" the yearly
    // total.
    d.exportLines = {header, QStringLiteral("売上;12,345,678;;;;;;;;;;;;1;"), QStringLiteral("仕入;;-5;;;;;;;;;;;-5;"),
                     QStringLiteral("雑費;;;;;;;;;;;;;0;")};
    StyleLines lines = style;
    const ComposedPage first = ComposeMonthlyListPage(lines, d, 1);
    EXPECT_FALSE(first.last);
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("4月"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("売上"));
    // Ten characters on A4: size 9, pitch -1.7.
    EXPECT_EQ(lines[4], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;9;標準;0;-1.7;0;12,345,678;0;0;1;"));
    // A short negative figure changes colour only. Size 10 and pitch -2 stay, in contrast to the
    // ten-character figure in the line above it.
    EXPECT_EQ(lines[5], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;10;標準;0;-2;255;-5;0;0;1;"));
    // In this report "#PY" gives the whole period from periodFirst to periodLast, not a year as on
    // the book page.
    EXPECT_EQ(textOf(lines[7]), QStringLiteral("月別科目一覧表 2026/04/01～2027/03/31 1"));

    lines = style;
    const ComposedPage second = ComposeMonthlyListPage(lines, d, 2);
    EXPECT_TRUE(second.last);
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("4月"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("雑費"));

    StyleLines noRows{QStringLiteral("header;Ver1.1;0;0;9;1;0;100;"), textLine(QStringLiteral("#kb_00"))};
    // Without a "#maxline" line there is no page length to divide the entries by. The page reports
    // that and also calls itself the last, so a caller that loops until the last page stops, and
    // the headings are filled all the same.
    const ComposedPage without = ComposeMonthlyListPage(noRows, d, 1);
    EXPECT_TRUE(without.missingMaxline);
    EXPECT_TRUE(without.last);
    EXPECT_EQ(textOf(noRows[1]), QStringLiteral("4月"));
}

// The summary fills placeholders in an existing style, while the graph page starts from a bare
// header and adds its own bar elements. Both read the same twelve months, which run from April to
// March.
TEST(FiguresPages, SummaryAndGraph)
{
    FiguresPageData d;
    d.common.today = QDate(2026, 12, 15);
    d.common.negativeRed = true;
    for (int k = 1; k <= 12; ++k) {
        GraphMonth& m = d.months[static_cast<size_t>(k - 1)];
        // Month k maps to (k + 2) % 12 + 1: 1 gives April, 9 gives December, 10 gives January and
        // 12 gives March. The year changes after k = 9. The month is written without a leading
        // zero here, so the "04" and "03" expected below are padded by the composer.
        m.monthHint = QStringLiteral("%1/%2/01").arg(k <= 9 ? 2026 : 2027).arg((k + 2) % 12 + 1);
        m.tincome = m.rincome = m.texpenses = m.rexpenses = m.sagaku = m.rsagaku = QStringLiteral("0");
    }
    d.months[0].tincome = QStringLiteral("100,000");
    d.months[1].tincome = QStringLiteral("1");
    // Index 4 is the fifth month, August, which "#income05" reads: placeholders count from 01, the
    // array from 0. At fourteen characters the figure is long enough to be made smaller and set
    // tighter.
    d.months[4].tincome = QStringLiteral("12,345,678,901");
    d.months[11].rsagaku = QStringLiteral("-300");
    d.graphMax = Currency::fromYen(200000);

    StyleLines summary{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#income05")),
                       textLine(QStringLiteral("#y01/#m01 #y12/#m12")), textLine(QStringLiteral("#rsagaku13"))};
    // The number 13 in "#rsagaku13" goes past the twelve months. March's -300 is the one rsagaku
    // that is not "0", so it is also what that placeholder has to show.
    ComposeSummaryPage(summary, d, 1);
    EXPECT_EQ(summary[1], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;9;標準;0;-1.6;0;12,345,678,901;0;0;1;"));
    EXPECT_EQ(textOf(summary[2]), QStringLiteral("2026/04 2027/03"));
    EXPECT_EQ(summary[3], QStringLiteral("0;0;0;0;data;20;10;0;0;0;0;0;0;F;10;標準;0;-2;255;-300;0;0;1;"));

    StyleLines graph{QStringLiteral("header;Ver1.1;0;0;9;1;0;100;")};
    ComposeGraphPage(graph, d, 1);
    // The header plus two bars for each of twelve months makes 25 lines. A month of "0" still gets
    // its bar, with no height, so a bar's index depends on the month alone.
    ASSERT_EQ(graph.size(), 25);
    // Bars stand on y = 155 and grow towards smaller y. 100,000 of 200,000 is half the scale and
    // 62.5 mm high, so the top is at 155 - 62.5 = 92.5 and the full scale is 125 mm.
    EXPECT_EQ(graph[1], QStringLiteral("0;0;0;0;rrect;22;155;30;92.5;0;0;0;実線;12615808;枠;12615808;0;"));
    EXPECT_EQ(graph[2], QStringLiteral("0;0;0;0;rrect;32;155;40;155;0;0;0;実線;8421440;枠;8421440;0;"));
    // 1 yen of 200,000 would stand 0.000625 mm high: a month that is not "0" gets the 2 mm stub.
    EXPECT_EQ(graph[3], QStringLiteral("0;0;0;0;rrect;44;155;52;153;0;0;0;実線;12615808;枠;12615808;0;"));
    // The stub does not depend on the scale: with a maximum of 1,000,000 the top is again 155 - 2
    // = 153. The exact text "0" is what gets no stub.
    EXPECT_EQ(BarTop(QStringLiteral("1"), Currency::fromYen(1000000)), QStringLiteral("153"));
    EXPECT_EQ(BarTop(QStringLiteral("0"), Currency::fromYen(1000000)), QStringLiteral("155"));
}

// A page holds 56 books, so 60 books leave numbers 57 to 60 for page 2. The placeholders keep
// counting from 01 on each page, so there "#notename01" means book 57.
TEST(BalancePage, RowsTitlesAndPages)
{
    BalancePageData d;
    d.common.today = QDate(2026, 12, 15);
    d.listTitle = QStringLiteral("現金出納帳   ");
    // The balance is a hundred times the book's number, so a name paired with another book's
    // balance would show: B57 must come with 5700.
    for (int i = 1; i <= 60; ++i)
        d.bookCells.push_back(QStringLiteral("預金;B%1;%2;").arg(i).arg(i * 100));
    const StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#notetitle_m#notetitle_s")),
                           textLine(QStringLiteral("#notename01=#notezan01")), textLine(QStringLiteral("#notename05"))};
    StyleLines lines = style;
    EXPECT_FALSE(ComposeBalancePage(lines, d, 1).last);
    // This title passes through with its three trailing blanks. The one further down, which joins
    // a book and a bank with "－", comes out without its outer blanks.
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("現金出納帳   "));
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("預金|B1=100"));
    lines = style;
    EXPECT_TRUE(ComposeBalancePage(lines, d, 2).last);
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("預金|B57=5700"));
    EXPECT_EQ(textOf(lines[3]), QString()); // only four books on page 2: the fifth is cleared

    d.listTitle = QStringLiteral("  預金出納帳－みずほ銀行  ");
    // Drops books 57 to 60 so that the count equals one page exactly, the case where a page count
    // rounded up too far would show.
    d.bookCells.resize(56);
    lines = style;
    EXPECT_TRUE(ComposeBalancePage(lines, d, 1).last); // 56 books fill one page, with no empty page after
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("預金出納帳－みずほ銀行"));
}

// The plan is worked out from page counts before anything is printed. It lists the pages to send,
// with month, page number and paper side, and apart from them counts the pages composed.
TEST(RunPlanTest, PageSelection)
{
    const auto twoEach = [](int) { return 2; };
    const RunPlan odd = PlanByMonthRun({4, 5, 6}, PagesChoice::Odd, false, twoEach);
    // Three months of two pages each make 6 composed pages, though the odd choice sends just page
    // 1 of each. Odd and even go by the page number within the month, not by the position in the
    // run.
    EXPECT_EQ(odd.composed, 6);
    ASSERT_EQ(odd.pages.size(), 3U);
    EXPECT_EQ(odd.pages[0].month, 4);
    EXPECT_EQ(odd.pages[1].month, 5);
    EXPECT_EQ(odd.pages[2].month, 6);
    EXPECT_EQ(odd.pages[2].page, 1);

    // A month with one page has no even page, so the plan is empty and evenPagesMissing tells the
    // caller why. The call with no months below is empty as well.
    const RunPlan evenOnly = PlanByMonthRun({4}, PagesChoice::Even, false, [](int) { return 1; });
    EXPECT_TRUE(evenOnly.evenPagesMissing);
    EXPECT_TRUE(evenOnly.pages.empty());
    EXPECT_TRUE(PlanByMonthRun({}, PagesChoice::All, false, twoEach).pages.empty());

    // Sides: each month starts on the start side and turns about; "偶数から開始" starts even.
    const RunPlan all = PlanByMonthRun({4, 5}, PagesChoice::All, true, [](int m) { return m == 4 ? 3 : 1; });
    std::vector<int> sides;
    for (const RunPage& p : all.pages)
        sides.push_back(p.side);
    // With the even start, side 1 comes first: month 4 takes 1, 0, 1 for its three pages. Month 5
    // then begins again at 1, where carrying on from month 4 would have given 0.
    EXPECT_EQ(sides, (std::vector<int>{1, 0, 1, 1}));
    // The all-months listing turns once more for every page it sends.
    const RunPlan allMonths = PlanByMonthRun({AllMonthsReport}, PagesChoice::All, false, [](int) { return 3; });
    sides.clear();
    for (const RunPage& p : allMonths.pages)
        sides.push_back(p.side);
    // Two turns for each page cancel out, so the three pages share a side instead of alternating.
    EXPECT_EQ(sides, (std::vector<int>{1, 1, 1}));
    const RunPlan pages = PlanAllPagesRun(3, false);
    // The run over all pages alternates from side 0: 0, 1, 0.
    EXPECT_EQ(pages.pages.back().side, 0);
    EXPECT_EQ(pages.pages[1].side, 1);
}

// An old "Ver1.0" list template prints the figures of its Ver1.1 form, not its raw placeholders.
TEST(OldTemplates, AVer10MonthlyListPrintsLikeItsVer11Form)
{
    // In this older layout the text is field 17, two places before where the Ver1.1 layout has it.
    // Read without conversion, field 19 would not hold the placeholder.
    const auto old = [](const QString& text) { return QStringLiteral("data;0;0;0;data;20;10;0;0;0;0;F;10;標準;0;-2;0;%1;0;0;1;").arg(text); };
    // The converted form has the position pair 20;10 a second time after the first. Those two
    // extra fields move the text from 17 to 19.
    const auto converted = [](const QString& text) {
        return QStringLiteral("data;0;0;0;data;20;10;20;10;0;0;0;0;F;10;標準;0;-2;0;%1;0;0;1;").arg(text);
    };
    const QStringList texts{QStringLiteral("#maxline=2"), QStringLiteral("#kb_00"), QStringLiteral("#ka_01"), QStringLiteral("#kb_01")};
    StyleLines v10{QStringLiteral("header;Ver1.0;0;0;9;1;0;100;")}, v11{QStringLiteral("header;Ver1.1;0;0;9;1;0;100;")};
    for (const QString& t : texts) {
        v10.push_back(old(t));
        v11.push_back(converted(t));
    }
    MonthlyListData d;
    d.common.today = QDate(2026, 12, 15);
    d.exportLines = {QStringLiteral("科目;4月;5月;6月;7月;8月;9月;10月;11月;12月;1月;2月;3月;年間計;"),
                     QStringLiteral("売上;1,500;;;;;;;;;;;;1,500;")};
    // The report kind decides which data pointer is read, so the monthly data alone is passed and
    // the others are null.
    const ReportPage a = ComposeReportPage(MonthlyListReport, v10, QStringLiteral("old.slf"), 1, nullptr, &d, nullptr, nullptr);
    const ReportPage b = ComposeReportPage(MonthlyListReport, v11, QStringLiteral("new.slf"), 1, nullptr, &d, nullptr, nullptr);
    EXPECT_TRUE(a.problem.isEmpty()) << a.problem.toStdString();
    EXPECT_EQ(a.lines, b.lines);
    // Equal lines alone would also pass if both forms kept their raw placeholders, so the filled
    // values are checked too.
    EXPECT_EQ(a.lines[3].section(u';', 19, 19), QStringLiteral("売上"));
    EXPECT_EQ(a.lines[4].section(u';', 19, 19), QStringLiteral("1,500"));
}

// Rows per page that no sheet can hold, or that never end a page, are refused before any page is made.
TEST(Maxline, RowsPerPageOutsideWhatASheetHoldsAreRefusedWithFileAndLine)
{
    struct Case {
        const char* text;
        bool refused;
    };
    // Both limits are tested on either side: 2 and 420 pass, 1 and 421 do not. One row per page
    // cannot work where a marker takes the bottom row, as 1 - 1 = 0 entries would never move the
    // paging on. A text that is no number, "#maxline=abc", is not reported here.
    const Case cases[] = {{"#maxline=34", false}, {"#maxline=2", false},  {"#maxline=420", false},     {"#maxline=abc", false},
                          {"#maxline=1", true},   {"#maxline=0", true},   {"#maxline=421", true},      {"#maxline=50000000", true},
                          {"#maxline=2000000000", true}, {"#maxline=-5", true}};
    for (const Case& c : cases) {
        // The "#maxline" line is third, and the message counts lines from 1, hence the 3 in the
        // expected text. It names the file without its folder and quotes the placeholder as
        // written.
        const StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#pg")),
                               textLine(QString::fromLatin1(c.text))};
        const QString problem = MaxlineProblem(lines, QStringLiteral("/style/a4.sle"));
        if (c.refused)
            EXPECT_EQ(problem, QStringLiteral("スタイルファイル「a4.sle」の 3 行目: 1ページの行数「%1」は 2 から 420 までにして下さい。")
                                   .arg(QString::fromLatin1(c.text)))
                << c.text;
        else
            EXPECT_TRUE(problem.isEmpty()) << c.text;
    }
}

// One entry more than a page holds gives two pages. All the rows of page 1 carry entries, because
// the note that the list continues goes into "#totalcaption" and not into a row. The income and
// expense totals stay blank until the last page.
TEST(TablePage, RowsPagesAndTheTotalsOnTheLastPageOnly)
{
    TablePageData d;
    d.common.today = QDate(2026, 12, 15);
    d.heading = QStringLiteral("帳簿 全帳簿");
    d.columns = SearchColumns;
    d.rowsPerPage = SearchRowsPerPage;
    d.totals = true;
    for (int i = 1; i <= SearchRowsPerPage + 1; ++i)
        d.rows.push_back({QStringLiteral("2024/04/%1").arg(i % 28 + 1, 2, 10, QChar(u'0')), QStringLiteral("現金出納帳"),
                          QStringLiteral("交通費"), QStringLiteral("摘要%1").arg(i), QString(), QString::number(i)});
    d.totalIncome = QStringLiteral("0");
    // The totals are passed in as ready texts and not added up by the composer. 561 is the sum of
    // 1 to 33, which fits the 33 entries made above.
    d.totalExpense = QStringLiteral("561");
    const StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#cond No.#pg")),
                           textLine(QStringLiteral("#st01|#se01")), textLine(QStringLiteral("#sd02")),
                           textLine(QStringLiteral("#totalcaption=#income/#expense"))};
    StyleLines lines = style;
    EXPECT_FALSE(ComposeTablePage(lines, d, 1).last);
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("帳簿 全帳簿 No.1"));
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("摘要1|1"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("2024/04/03"));
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("次頁へ続く=/"));
    lines = style;
    EXPECT_TRUE(ComposeTablePage(lines, d, 2).last);
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("摘要33|33"));
    EXPECT_EQ(textOf(lines[3]), QString()); // one row on page 2: the second is cleared
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("【合  計】=0/561"));

    d.rows.clear(); // nothing found still prints one page with its totals
    lines = style;
    EXPECT_TRUE(ComposeTablePage(lines, d, 1).last);
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("【合  計】=0/561"));
}

// With three entries at two rows per page, the first page shows the continuation note and the last
// an empty caption, since totals was not set. Missing cells print as blanks, so a row with nothing
// but its number gives "1  |".
TEST(TablePage, TheHistoryHasNoTotalsAndAShortRowLeavesItsLastCellsBlank)
{
    TablePageData d;
    d.columns = HistoryColumns;
    d.rowsPerPage = 2;
    // Row 1's operation cell reads like row 2's placeholder: it is printed as it stands.
    d.rows = {{QStringLiteral("3"), QStringLiteral("2024/06/01 10:00:00"), QStringLiteral("入力#hn02"), {}, {}, {},
               QStringLiteral("d04=,2024/04/01,0,雑費,切手;はがき,")},
              {QStringLiteral("2")}, {QStringLiteral("1")}};
    const StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#hn01 #ht01 #ho01|#ha01")),
                           textLine(QStringLiteral("#hn02[#ho02]")), textLine(QStringLiteral("#totalcaption"))};
    StyleLines lines = style;
    EXPECT_FALSE(ComposeTablePage(lines, d, 1).last);
    // A semicolon separates the fields of a style line, so the one inside the cell is printed as
    // the wide "；". Left as it was, it would end the text early and shift the fields after it.
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("3 2024/06/01 10:00:00 入力#hn02|d04=,2024/04/01,0,雑費,切手；はがき,"));
    EXPECT_EQ(textOf(lines[2]), QStringLiteral("2[]"));
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("次頁へ続く"));
    lines = style;
    EXPECT_TRUE(ComposeTablePage(lines, d, 2).last);
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("1  |"));
    EXPECT_EQ(textOf(lines[3]), QString());
}

// The statement's printout ends with what its page shows in red: the categories with no line and the
// warnings, cut to the width of the line column; a page filled exactly has no page after it, one row
// more runs onto a second.
TEST(TablePage, TheTaxStatementPrintsItsUnmappedAndWarningsOnAsManyPagesAsTheyTake)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    for (const QString& c : {QStringLiteral("交通費"), QStringLiteral("謝礼"), QStringLiteral("お茶代"), QStringLiteral("会費")})
        ld.dataLines.Add(Entry("2024/04/01", "0", "100", BookKind::Main, CashBookTitle, {}, {}, c));
    TaxMapping mapping = DefaultTaxMapping();
    const StyleLines style{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), textLine(QStringLiteral("#xn01|#xl01|#xa01")),
                           textLine(QStringLiteral("#xn02|#xl02")), textLine(QStringLiteral("#xn54|#xl54|#xa54")),
                           textLine(QStringLiteral("#totalcaption"))};

    // 32 lines (five free ones), a blank row, the monthly table's 16 rows, a blank row, four categories.
    TablePageData d = TaxStatementSource(BuildTaxStatement(ld, mapping, {}), QStringLiteral("2024年度"), {});
    // 32 + 1 + 16 + 1 + 4 = 54 rows, exactly one page. The style's "#xn54" line is therefore the
    // bottom row and must hold the last category. That is "謝礼", entered second, so the list does
    // not follow the order of entry.
    ASSERT_EQ(d.rows.size(), static_cast<size_t>(TaxRowsPerPage));
    StyleLines lines = style;
    EXPECT_TRUE(ComposeTablePage(lines, d, 1).last);
    EXPECT_EQ(textOf(lines[3]), QStringLiteral("未対応|謝礼|100"));
    EXPECT_EQ(textOf(lines[4]), QString());

    // An income category on an expense line, and an expense one on an income line whose warning would be
    // cut inside a character outside the basic plane.
    const QString longName = QString(17, u'ア') + QString::fromUcs4(U"\U000F0000");
    ld.dataLines.Add(Entry("2024/05/01", "500", "0", BookKind::Main, CashBookTitle, {}, {}, QStringLiteral("雑収入")));
    ld.dataLines.Add(Entry("2024/05/02", "0", "70", BookKind::Main, CashBookTitle, {}, {}, longName));
    mapping.lineOf.insert(QStringLiteral("雑収入"), QStringLiteral("消耗品費"));
    mapping.lineOf.insert(longName, TaxLineName::Sales);
    const TaxStatement st = BuildTaxStatement(ld, mapping, {});
    ASSERT_EQ(st.warnings.size(), 2u);
    d = TaxStatementSource(st, QStringLiteral("2024年度"), {});
    // The first warning has 50 units and takes three rows, 23 + 24 + 3, because its first cut
    // moves back by one. The second has 30 and takes two, 24 + 6. They follow the categories with
    // no blank row, so the sixth line of text needs no sixth row: 3 + 2 = 5.
    ASSERT_EQ(d.rows.size(), static_cast<size_t>(TaxRowsPerPage + 5));
    lines = style;
    EXPECT_FALSE(ComposeTablePage(lines, d, 1).last);
    EXPECT_EQ(textOf(lines[4]), QStringLiteral("次頁へ続く"));
    lines = style;
    EXPECT_TRUE(ComposeTablePage(lines, d, 2).last);
    const QString first = st.warnings[0].text(), second = st.warnings[1].text();
    ASSERT_EQ(first, QStringLiteral("支出の科目「") + longName + QStringLiteral("」が収入の行「売上(収入)金額」に対応しています。"));
    EXPECT_EQ(textOf(lines[1]), QStringLiteral("注意|") + first.left(23) + u'|'); // the pair stays whole
    // The caption "注意" stands on a warning's first row alone. The rows that continue it leave that
    // cell empty, which is why the text begins with the bar.
    EXPECT_EQ(textOf(lines[2]), u'|' + first.mid(23, 24));
    EXPECT_EQ(textOf(lines[4]), QString());
    EXPECT_EQ(d.rows[static_cast<size_t>(TaxRowsPerPage + 3)],
              QStringList({QStringLiteral("注意"), second.left(24), QString(), QString()}));
    EXPECT_EQ(d.rows.back()[1], second.mid(24));
}

// The printed history wraps an entry within its column on rows of its own: "支出 4800" once printed
// as "支出 48" when the cell stopped at its width.
TEST(TablePage, TheHistoryWrapsAnEntryWithinItsColumnSoNoFigureIsCut)
{
    HistoryRecord r;
    r.sequence = 7;
    r.operation = HistoryOp::Edit;
    r.time = QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC);
    const QString description = QStringLiteral("業務用米十キロ入り二袋と送料");
    r.change = {0, {"d12=,2026/12/18,0,仕入," + description + ",0,4800,,現金,現金出納帳,現金,現金出納帳,"},
                {"d12=,2026/12/19,0,仕入," + description + ",0,5200,,現金,現金出納帳,現金,現金出納帳,"}};
    // The row holds a pointer to the record, so r has to stay alive while the source is built.
    const TablePageData d = HistorySource({HistoryRow{&r, true, false}}, {}, QStringLiteral("改ざんは検出されていません"),
                                          PrintEnvironment{QDate(2026, 12, 18), {}, false});
    // 2026/12/18 (10) + 現金出納帳 (5) + 仕入 (2) + the description (14) + 支出 4,800 (8) and four blanks: 43.
    const QString before = QStringLiteral("2026/12/18 現金出納帳 仕入 ") + description + QStringLiteral(" 支出 4,800");
    ASSERT_EQ(before.size(), 43);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].value(0), QStringLiteral("7"));
    EXPECT_EQ(d.rows[0].value(5), before.left(HistoryCellWidth));
    EXPECT_EQ(d.rows[1].value(5), before.mid(HistoryCellWidth));
    // The state after the edit names just what changed, the date and the amount, and fits on one
    // row. The state before is given in full and needs two.
    EXPECT_EQ(d.rows[0].value(6), QStringLiteral("2026/12/19 支出 5,200"));
    // The row that continues an entry repeats neither its number nor the cell that already fitted,
    // so it cannot be taken for a second entry.
    EXPECT_TRUE(d.rows[1].value(0).isEmpty());
    EXPECT_TRUE(d.rows[1].value(6).isEmpty());
}
