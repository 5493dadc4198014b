/*
 * Feeds small ledgers to BuildMonthlySummary and compares the returned table of texts cell by
 * cell. A test adds entry lines to the fixture's ledger first and then calls build(), which reads
 * the ledger as it stands at that moment and passes on the book, the level and the category to
 * detail. Row 0 of the result holds the month headings; columns 2 to 13 are the fiscal months and
 * column 14 the year's total. Labels() and Cells() flatten the table so that one comparison covers
 * the layout or a whole row of figures. The last tests cover the drill-down labels and the list of
 * books to choose from.
 */
#include "summary/logic/MonthlySummary.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

// Has to equal the name field of the bank book line added in SetUp, since tests select that book
// and post entries to it by this name.
const QString Bank = QStringLiteral("普通");

// An entry line with its own category and description.
QString Line(const QString& date, const QString& category, const QString& description, const QString& income,
             const QString& expense, const QString& kind = BookKind::Main, const QString& name = CashBookTitle,
             const QString& partnerKind = {}, const QString& partnerName = {})
{
    // The fixture's fixed description is swapped as a whole field, commas included, so a longer
    // text that merely contains 摘要 stays as it is. No other field may be exactly 摘要, or it would
    // be replaced too.
    QString line = Entry(date, income, expense, kind, name, partnerKind, partnerName, category);
    return line.replace(QStringLiteral(",摘要,"), ',' + description + ',');
}

struct SummaryTest : ::testing::Test {
    LedgerData ld;
    // The fiscal year runs from April 2024 to March 2025, so the tests' dates must fall in that
    // span and April is the first month column.
    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        ld.bankBooks.Add(QStringLiteral("z,預金,普通,0,"));
    }
    // BookKind::All stands for both the kind and the name when all books are summed. Level 0 lists
    // categories; level 1 lists the descriptions of the category given in detail.
    SummaryTable build(const QString& kind = BookKind::All, const QString& name = BookKind::All, int level = 0,
                       const QString& detail = {})
    {
        SummaryOptions o;
        o.kindSel = kind;
        o.nameSel = name;
        o.level = level;
        o.detailCategory = detail;
        return BuildMonthlySummary(ld, o);
    }
};

// Column 1 of every row, to see the layout at a glance.
QStringList Labels(const SummaryTable& t)
{
    // Column 0 carries a mark rather than a label: "-" on a section heading, "=" on the closing
    // row and nothing on the others. Joined as "-|■収入の部", the mark is checked along with the
    // label.
    QStringList out;
    for (const SummaryTable::Row& r : t.rows)
        out << r[0] + '|' + r[1];
    return out;
}

QString Cells(const SummaryTable::Row& r)
{
    // Thirteen figures come out: twelve months in fiscal order, then the year's total.
    QStringList out;
    for (int c = 2; c <= 14; ++c)
        out << r[static_cast<size_t>(c)];
    return out.join(' ');
}

TEST_F(SummaryTest, AprilYearPutsAprilInColumnTwoAndMarchInColumnThirteen)
{
    // With an April start, month m lands in column 2 + (m - 4 + 12) % 12: April in 2, December in
    // 10 and March of the next year in 13.
    ld.dataLines.Add(Line("2024/04/10", "売上", "a", "1000", "0"));
    ld.dataLines.Add(Line("2025/03/10", "売上", "a", "2500", "0"));
    const SummaryTable t = build();
    EXPECT_EQ(t.rows[0][1], "");
    EXPECT_EQ(t.rows[0][2], "4月度");
    EXPECT_EQ(t.rows[0][10], "12月度");
    EXPECT_EQ(t.rows[0][13], "3月度");
    EXPECT_EQ(t.rows[0][14], "科目年間計");
    EXPECT_EQ(Cells(t.rows[2]), "1,000 0 0 0 0 0 0 0 0 0 0 2,500 3,500");
    EXPECT_EQ(t.title, "月別科目一覧表");
}

TEST_F(SummaryTest, IncomeOnlyHasNetRowEqualToTheIncomeTotals)
{
    ld.dataLines.Add(Line("2024/04/10", "売上", "a", "1234567", "0"));
    ld.dataLines.Add(Line("2024/05/10", "雑収入", "a", "10", "0"));
    const SummaryTable t = build();
    // 雑 comes before 売 because a kanji sorts by its own reading (ばい), not by that of the word
    // うりあげ.
    EXPECT_EQ(Labels(t), QStringList({"|", "-|■収入の部", "|雑収入", "|売上", "|　[合　計]", "|", "=|【収　支　計】"}));
    EXPECT_EQ(t.incomeTotalRow, 4);
    // A section without rows has no total row, which is reported as -1 rather than as row 0, the
    // heading row.
    EXPECT_EQ(t.expenseTotalRow, -1);
    EXPECT_EQ(Cells(t.rows[4]), "1,234,567 10 0 0 0 0 0 0 0 0 0 0 1,234,577");
    EXPECT_EQ(Cells(t.rows[6]), Cells(t.rows[4]));
}

TEST_F(SummaryTest, ExpenseOnlyNegatesTheTotalsAndAZeroLineGivesAZeroRow)
{
    // June is the third fiscal month, so the net row shows -1,000 as its third figure. The line
    // with neither income nor expense still gets its row, and that row goes to the expense
    // section.
    ld.dataLines.Add(Line("2024/06/01", "消耗品費", "a", "0", "1000"));
    ld.dataLines.Add(Line("2024/06/02", "雑費", "a", "0", "0"));
    const SummaryTable t = build();
    // 雑 (ざ) sorts before 消 (しょう).
    EXPECT_EQ(Labels(t), QStringList({"|", "-|■支出の部", "|雑費", "|消耗品費", "|　[合　計]", "|", "=|【収　支　計】"}));
    EXPECT_EQ(t.expenseTotalRow, 4);
    EXPECT_EQ(Cells(t.rows[2]), "0 0 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(Cells(t.rows[6]), "0 0 -1,000 0 0 0 0 0 0 0 0 0 -1,000");
}

TEST_F(SummaryTest, BothSectionsAndTheNetRow)
{
    ld.dataLines.Add(Line("2024/04/01", "売上", "a", "5000", "0"));
    ld.dataLines.Add(Line("2024/04/02", "消耗品費", "a", "0", "8000"));
    const SummaryTable t = build();
    EXPECT_EQ(Labels(t), QStringList({"|", "-|■収入の部", "|売上", "|　[合　計]", "|", "-|■支出の部", "|消耗品費",
                                      "|　[合　計]", "|", "=|【収　支　計】"}));
    // April nets 5,000 - 8,000 = -3,000. With both sections present the net row is the tenth row,
    // index 9.
    EXPECT_EQ(t.rows[9][2], "-3,000");
}

// A transfer of 10,000 from the main book to the bank book, seen from either side and from all books.
TEST_F(SummaryTest, TransferCountsUnderThePartnerKindOnEachSide)
{
    // The line is written once, as an expense of the main book with the bank book as partner. Seen
    // from the bank it turns into income labelled with the main book's kind, 現金; seen from the
    // main book it stays an expense under 預金.
    ld.dataLines.Add(Line("2024/05/02", "預金", "入金", "0", "10000", BookKind::Main, CashBookTitle, BookKind::Bank, Bank));
    const SummaryTable bank = build(BookKind::Bank, Bank);
    EXPECT_EQ(Labels(bank), QStringList({"|", "-|■収入の部", "|現金", "|　[合　計]", "|", "=|【収　支　計】"}));
    EXPECT_EQ(bank.rows[2][3], "10,000");

    const SummaryTable main = build(BookKind::Main, CashBookTitle);
    EXPECT_EQ(Labels(main), QStringList({"|", "-|■支出の部", "|預金", "|　[合　計]", "|", "=|【収　支　計】"}));
    EXPECT_EQ(main.rows[5][3], "-10,000");

    // Over all books the money has only moved, so no category row appears and the net stays 0. The
    // net row is still there because the ledger has a line, unlike the empty ledger, which gives
    // the heading row alone.
    const SummaryTable all = build();
    EXPECT_EQ(Labels(all), QStringList({"|", "|", "|", "=|【収　支　計】"}));
    EXPECT_EQ(Cells(all.rows[3]), "0 0 0 0 0 0 0 0 0 0 0 0 0");
}

// With all books a transfer between kinds makes no row, but adds to rows other lines made, on both sides.
TEST_F(SummaryTest, AllBooksTransferAddsToExistingRowsOnly)
{
    // The first two lines make a 雑費 row in each section. The transfer then adds 7,000 to both: 50
    // + 7,000 = 7,050 and 100 + 7,000 = 7,100, which leaves the net at -50. The 振替 transfer finds
    // no row of its name and its 9 shows up nowhere.
    ld.dataLines.Add(Line("2024/04/01", "雑費", "a", "0", "100"));
    ld.dataLines.Add(Line("2024/04/02", "雑費", "a", "50", "0"));
    ld.dataLines.Add(Line("2024/04/03", "雑費", "t", "0", "7000", BookKind::Main, CashBookTitle, BookKind::Bank, Bank));
    ld.dataLines.Add(Line("2024/04/04", "振替", "t", "0", "9", BookKind::Main, CashBookTitle, BookKind::Bank, Bank));
    const SummaryTable t = build();
    EXPECT_EQ(Labels(t), QStringList({"|", "-|■収入の部", "|雑費", "|　[合　計]", "|", "-|■支出の部", "|雑費",
                                      "|　[合　計]", "|", "=|【収　支　計】"}));
    EXPECT_EQ(t.rows[2][2], "7,050");
    EXPECT_EQ(t.rows[6][2], "7,100");
}

TEST_F(SummaryTest, OtherBooksLinesAreLeftOut)
{
    // Both lines share a date and differ in their book, so a total of 7 rather than 12 shows that
    // the selection filters by book.
    ld.dataLines.Add(Line("2024/04/01", "売上", "a", "5", "0"));
    ld.dataLines.Add(Line("2024/04/01", "利息", "a", "7", "0", BookKind::Bank, Bank));
    const SummaryTable t = build(BookKind::Bank, Bank);
    EXPECT_EQ(Labels(t)[2], "|利息");
    EXPECT_EQ(t.rows[3][14], "7");
}

// Japanese collation, letter case ignored; the form met first stays and counts the other too.
TEST_F(SummaryTest, LabelsInJapaneseOrderCaseInsensitive)
{
    // Six lines of 1 yen give five rows: "ABC" joins "abc", whose total of 2 shows that its money
    // was added and not dropped.
    for (const char* k : {"小口", "abc", "受取利息", "現金", "ABC", "Abd"})
        ld.dataLines.Add(Line("2024/04/01", QString::fromUtf8(k), "a", "1", "0"));
    const SummaryTable t = build();
    EXPECT_EQ(Labels(t).mid(2, 5), QStringList({"|abc", "|Abd", "|現金", "|受取利息", "|小口"}));
    EXPECT_EQ(t.rows[2][14], "2");
}

// Numbers in names in the order people read them: 銀行2 before 銀行10.
TEST_F(SummaryTest, LabelsWithNumbersInTheirNumbersOrder)
{
    // Compared character by character, 銀行10 would come before 銀行2; the digits have to be compared
    // as a number.
    for (const char* k : {"銀行10", "銀行2", "銀行1", "銀行9"})
        ld.dataLines.Add(Line("2024/04/01", QString::fromUtf8(k), "a", "1", "0"));
    EXPECT_EQ(Labels(build()).mid(2, 4), QStringList({"|銀行1", "|銀行2", "|銀行9", "|銀行10"}));
}

// Only case makes two labels one: categories that differ in width or kana type keep their own rows and
// their money (the Japanese collator alone would take them as equal).
TEST_F(SummaryTest, LabelsDifferingInWidthOrKanaTypeStayApart)
{
    const struct {
        const char* category;
        const char* income;
    } lines[] = {{"ガソリン", "2"}, {"ｶﾞｿﾘﾝ", "1"}, {"ア", "4"}, {"あ", "3"}, {"Ｂ", "5"}, {"b", "100"}};
    for (const auto& l : lines)
        ld.dataLines.Add(Line("2024/04/01", QString::fromUtf8(l.category), "a", QString::fromUtf8(l.income), "0"));
    const SummaryTable t = build();
    // Six category rows, then the total: 2 + 1 + 4 + 3 + 5 + 100 = 115.
    ASSERT_GE(t.rows.size(), 9u);
    // Both lists are sorted the same way before they are compared, so the test checks which rows
    // exist and leaves their order open, as the collator sees some of these names as equal.
    QStringList found;
    for (size_t r = 2; r < 8; ++r)
        found << t.rows[r][1];
    found.sort();
    QStringList expected{"ガソリン", "ｶﾞｿﾘﾝ", "ア", "あ", "Ｂ", "b"};
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(t.rows[8][2], "115");
}

TEST_F(SummaryTest, DescriptionLevelListsTheCategorysDescriptions)
{
    // 店頭 adds up over two months to 200 + 300 = 500. The 雑収入 line has the same description but
    // another category; if it were let in, the total would be 501.
    ld.dataLines.Add(Line("2024/04/01", "売上", "年度末", "100", "0"));
    ld.dataLines.Add(Line("2024/04/02", "売上", "店頭", "200", "0"));
    ld.dataLines.Add(Line("2024/05/02", "売上", "店頭", "300", "0"));
    ld.dataLines.Add(Line("2024/05/03", "売上", "返品", "0", "40"));
    ld.dataLines.Add(Line("2024/05/03", "雑収入", "店頭", "1", "0"));
    const SummaryTable t = build(BookKind::All, BookKind::All, 1, "売上");
    EXPECT_EQ(t.title, "売上明細表");
    EXPECT_EQ(Labels(t), QStringList({"|", "-|■収入の部", "|店頭", "|年度末", "|　[合　計]", "|", "-|■支出の部",
                                      "|返品", "=|　[合　計]"}));
    EXPECT_EQ(Cells(t.rows[2]), "200 300 0 0 0 0 0 0 0 0 0 0 500");
    // At this level there is no net row: the expense total closes the table, takes the "=" mark
    // and keeps its positive sign.
    EXPECT_EQ(t.rows[8][3], "40");
}

TEST_F(SummaryTest, EmptyLedgerGivesTheHeaderOnly)
{
    const SummaryTable t = build();
    EXPECT_EQ(t.rows.size(), 1u);
    EXPECT_FALSE(t.hasLines);
}

TEST_F(SummaryTest, DrillDownTakesCategoryRowsOnly)
{
    ld.dataLines.Add(Line("2024/04/01", "売上", "a", "5", "0"));
    ld.dataLines.Add(Line("2024/04/01", "雑費", "a", "0", "5"));
    const SummaryTable t = build();
    // The ten rows are headings (0, 1, 5), categories (2, 6), totals (3, 7), blanks (4, 8) and the
    // net (9). Row 10 lies past the end and must give an empty label instead of an out-of-range
    // read.
    EXPECT_EQ(DrillDownLabel(t, 2), "売上");
    EXPECT_EQ(DrillDownLabel(t, 6), "雑費");
    for (int refused : {0, 1, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(DrillDownLabel(t, refused), "") << refused;
}

TEST(SummaryBooks, AllBooksThenMainThenPettyThenBank)
{
    // The bank book is added first yet listed last, so the order comes from the kinds; within a
    // kind the books keep their stored order. The main book takes its name from bookTitle.
    LedgerData ld;
    ld.bookTitle = AllowanceBookTitle;
    ld.bankBooks.Add(QStringLiteral("z,預金,B,0,"));
    ld.pettyBooks.Add(QStringLiteral("z,小口,P1,0,"));
    ld.pettyBooks.Add(QStringLiteral("z,小口,P2,0,"));
    QStringList got;
    for (const SummaryBook& b : SummaryBooks(ld))
        got << b.kind + ':' + b.name;
    EXPECT_EQ(got, QStringList({"全帳簿:全帳簿", "現金:おこづかい帳", "小口:P1", "小口:P2", "預金:B"}));
}

} // namespace
