// The ledger listing: every row kind, transfers seen from both books, all books, searches and filters.
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes a ledger line as it is stored. The month tag is derived from the date, which must
// therefore parse as yyyy/MM/dd, and the balance field stays empty because the recalculation
// supplies the balances. The first kind and name are the book the line is posted in, the second
// pair its partner: equal pairs make an ordinary entry, different ones a transfer.
QString Line(const QString& date, const QString& category, const QString& description, const QString& income,
             const QString& expense, const QString& kind, const QString& name, const QString& partnerKind,
             const QString& partnerName)
{
    const QDate d = QDate::fromString(date, "yyyy/MM/dd");
    return MonthTag(d.month()) + ',' + date + ",0," + category + ',' + description + ',' + income + ',' + expense + ",,"
         + kind + ',' + name + ',' + partnerKind + ',' + partnerName + ',';
}

// An ordinary entry of the main book: book and partner are the same.
QString Main(const QString& date, const QString& category, const QString& description, const QString& income,
             const QString& expense)
{
    return Line(date, category, description, income, expense, "現金", CashBookTitle, "現金", CashBookTitle);
}

// Fiscal year from April 2024; the main book opens at 10,000, petty A at 1,000, bank B1 at 50,000.
LedgerData Year()
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    ld.openingBalance = Currency::fromYen(10000);
    ld.pettyBooks.Add("z,小口,A,1000,");
    ld.pettyBooks.Add("z,小口,B,0,");
    ld.bankBooks.Add("z,預金,B1,50000,");
    for (const QString& l : {
             Main("2024/04/01", "売上", "店頭", "5000", "0"),                                       // 0
             Main("2024/04/01", "交通費", "タクシー代", "0", "1500"),                                // 1
             Main("2024/04/01", "交通費", "電車", "0", "300"),                                      // 2
             Line("2024/04/02", "預金", "預入", "0", "20000", "現金", CashBookTitle, "預金", "B1"),  // 3
             Line("2024/04/03", "小口現金", "移動", "0", "200", "小口", "A", "小口", "B"),          // 4
             Line("2024/04/05", "消耗品", "文具", "0", "100", "小口", "A", "小口", "A"),            // 5
             Main("2024/04/10", "雑費", "Taxi fare", "0", "400"),                                   // 6
             Line("2024/05/02", "受取利息", "利息", "3", "0", "預金", "B1", "預金", "B1"),          // 7
             Main("2025/01/10", "交通費", "タクシー帰宅", "0", "700"),                              // 8
         })
        ld.dataLines.Add(l);
    return ld;
}

// The rebuild as every change ends: all books recalculated, then the listing.
Listing Relist(LedgerData& ld, ViewState& vs)
{
    // Both arguments are changed: the month's income and expense are written to the ledger and
    // lastMonth to the view state. Tests read them after the call, and the next call starts from
    // them.
    return ViewController(ld, vs).relist();
}

// Each row as its marker, "|" and its rowRecord; the end marker as "=|".
QStringList Rows(const Listing& l)
{
    // The bare "=|" stands for l.endMarker, which closes search results. In a full month's view
    // the closing balance row ends the list instead, with the marker "=" or, for a negative
    // balance, "*".
    QStringList out;
    for (const ListingRow& r : l.rows)
        out << QString(r.marker) + '|' + r.rowRecord();
    if (l.endMarker)
        out << "=|";
    return out;
}

struct Case {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    int month;
    // Changes a default view state into the one under test; an empty function leaves the main book
    // without filters.
    std::function<void(ViewState&)> view;
    QString title, range;
    QStringList rows;
};

// Has to stand above Cases: both are built at start-up in the order they are defined, and Cases
// copies this text.
const QString April = "2024年04月01日(月)～2024年04月30日(火)";

class ListingCases : public ::testing::TestWithParam<Case> {};

TEST_P(ListingCases, RowsTitleAndRange)
{
    const Case& c = GetParam();
    LedgerData ld = Year();
    // Months 1 to 12 are calendar months; 13 asks for the whole year.
    ld.currentMonth = c.month;
    ViewState vs;
    // The fiscal year starts in April 2024, so April to December fall in 2024 and January to March
    // in 2025. Month 13 is no calendar month and would make an invalid date; it gets 2025/04/01
    // instead.
    vs.calendarDate = QDate(c.month >= 4 && c.month <= 12 ? 2024 : 2025, c.month == 13 ? 4 : c.month, 1);
    // Runs after the defaults are set, so that a case can replace them, as DateFilter does with
    // the calendar date.
    c.view(vs);
    const Listing l = Relist(ld, vs);
    EXPECT_EQ(Rows(l), c.rows);
    EXPECT_EQ(l.title, c.title);
    EXPECT_EQ(l.range, c.range);
}

// Rows whose balance is below zero have the marker "-". The date is left blank when the row above
// it in the list has the same day. The bank's side of a transfer swaps income and expense: 20,000
// paid out of the main book takes B1 from 50,000 to 70,000. The totals of AllBooks count the petty
// transfer once: 1,500 + 300 + 200 + 100 + 400 = 2,500. A search over all months runs its own net
// from zero, -1,500, -1,800, -2,500, while one within a month keeps the book's balances.
const Case Cases[] = {
    {"MainBookWithTransfers", 4, [](ViewState&) {}, "現金出納帳   ", April,
     {"+|;;■前年度繰越;;;10,000;;",
      "+|04月01日(月);売上;店頭;5,000;;15,000;0;",
      "+|;交通費;タクシー代;;1,500;13,500;1;",
      "+|;交通費;電車;;300;13,200;2;",
      "-|04月02日(火);預金;預入　《B1》;;20,000;-6,800;3;",
      "-|04月10日(水);雑費;Taxi fare;;400;-7,200;6;",
      "+|;;【当月合計】;5,000;22,200;;;",
      "*|;;□次月繰越;;;-7,200;;"}},
    {"BankBookSeesTheTransferExchanged", 4, [](ViewState& v) { v.bookKind = "預金"; v.bookName = "B1"; },
     "預金 B1   ", April,
     {"+|;;■前年度繰越;;;50,000;;",
      "+|04月02日(火);現金;預入　《現金出納帳》;20,000;;70,000;3;",
      "+|;;【当月合計】;20,000;0;;;",
      "=|;;□次月繰越;;;70,000;;"}},
    {"BankBookNextMonthCarriesForward", 5, [](ViewState& v) { v.bookKind = "預金"; v.bookName = "B1"; },
     "預金 B1   ", "2024年05月01日(水)～2024年05月31日(金)",
     {"+|;;■前月繰越;;;70,000;;",
      "+|05月02日(木);受取利息;利息;3;;70,003;7;",
      "+|;;【当月合計】;3;0;;;",
      "=|;;□次月繰越;;;70,003;;"}},
    {"PettyTransferFromA", 4, [](ViewState& v) { v.bookKind = "小口"; v.bookName = "A"; }, "小口 A   ", April,
     {"+|;;■前年度繰越;;;1,000;;",
      "+|04月03日(水);小口現金;移動　《B》;;200;800;4;",
      "+|04月05日(金);消耗品;文具;;100;700;5;",
      "+|;;【当月合計】;0;300;;;",
      "=|;;□次月繰越;;;700;;"}},
    {"PettyTransferSeenFromB", 4, [](ViewState& v) { v.bookKind = "小口"; v.bookName = "B"; }, "小口 B   ", April,
     {"+|;;■前年度繰越;;;0;;",
      "+|04月03日(水);小口現金;移動　《A》;200;;200;4;",
      "+|;;【当月合計】;200;0;;;",
      "=|;;□次月繰越;;;200;;"}},
    // Ordinary entries of every book and transfers within one kind, as stored, each with the balance of
    // the book it was posted in (the A-to-B move is A's: 1,000 - 200); no cash-to-bank transfer.
    {"AllBooks", 4, [](ViewState& v) { v.bookKind = v.bookName = "全帳簿"; v.allBooks = true; }, "全帳簿 : ", April,
     {"+|04月01日(月);売上;店頭;5,000;;15,000;0;",
      "+|;交通費;タクシー代;;1,500;13,500;1;",
      "+|;交通費;電車;;300;13,200;2;",
      "+|04月03日(水);小口現金;移動;;200;800;4;",
      "+|04月05日(金);消耗品;文具;;100;700;5;",
      "-|04月10日(水);雑費;Taxi fare;;400;-7,200;6;",
      "+|;;【当月合計】;5,000;2,500;;;",
      "=|;;□次月繰越;;;0;;"}},
    {"CategoryOverAllMonthsRunsANet", 13, [](ViewState& v) { v.categoryKey = "交通費"; }, "現金出納帳 : 全月検索",
     "全期間検索",
     {"-|04月01日(月);交通費;タクシー代;;1,500;-1,500;1;",
      "-|;交通費;電車;;300;-1,800;2;",
      "-|01月10日(金);交通費;タクシー帰宅;;700;-2,500;8;",
      "+|;;【合  計】;0;2,500;;;",
      "=|"}},
    {"CategoryAndDescriptionTogether", 13, [](ViewState& v) { v.categoryKey = "交通費"; v.descriptionKey = "タクシー"; },
     "現金出納帳 : 全月検索", "全期間検索",
     {"-|04月01日(月);交通費;タクシー代;;1,500;-1,500;1;",
      "-|01月10日(金);交通費;タクシー帰宅;;700;-2,200;8;",
      "+|;;【合  計】;0;2,200;;;",
      "=|"}},
    {"CategoryIsMatchedWhole", 4, [](ViewState& v) { v.categoryKey = "交通"; }, "現金出納帳   ", April, {"=|"}},
    {"DescriptionIsASubstring", 4, [](ViewState& v) { v.descriptionKey = "Taxi"; }, "現金出納帳   ", April,
     {"-|04月10日(水);雑費;Taxi fare;;400;-7,200;6;", "+|;;【合  計】;0;400;;;", "=|"}},
    {"DescriptionIsCaseSensitive", 4, [](ViewState& v) { v.descriptionKey = "taxi"; }, "現金出納帳   ", April, {"=|"}},
    {"IncomeAsStored", 4, [](ViewState& v) { v.incomeKey = "5000"; }, "現金出納帳   ", April,
     {"+|04月01日(月);売上;店頭;5,000;;15,000;0;", "+|;;【合  計】;5,000;0;;;", "=|"}},
    {"IncomeWithSeparatorFindsNothing", 4, [](ViewState& v) { v.incomeKey = "5,000"; }, "現金出納帳   ", April,
     {"=|"}},
    // The first listed row shows its date even when an unlisted row of the same day came before.
    {"ExpenseAsStored", 4, [](ViewState& v) { v.expenseKey = "300"; }, "現金出納帳   ", April,
     {"+|04月01日(月);交通費;電車;;300;13,200;2;", "+|;;【合  計】;0;300;;;", "=|"}},
    {"DateFilter", 4, [](ViewState& v) { v.dateFilter = true; v.calendarDate = QDate(2024, 4, 2); },
     "現金出納帳   ", "2024年04月02日(火)",
     {"-|04月02日(火);預金;預入　《B1》;;20,000;-6,800;3;", "+|;;【合  計】;0;20,000;;;", "=|"}},
    {"EmptyMonth", 6, [](ViewState&) {}, "現金出納帳   ", "2024年06月01日(土)～2024年06月30日(日)",
     {"-|;;■前月繰越;;;-7,200;;", "+|;;【当月合計】;0;0;;;", "*|;;□次月繰越;;;-7,200;;"}},
    // January of an April year carries December's balance.
    {"JanuaryCarriesDecember", 1, [](ViewState&) {}, "現金出納帳   ", "2025年01月01日(水)～2025年01月31日(金)",
     {"-|;;■前月繰越;;;-7,200;;",
      "-|01月10日(金);交通費;タクシー帰宅;;700;-7,900;8;",
      "+|;;【当月合計】;0;700;;;",
      "*|;;□次月繰越;;;-7,900;;"}},
};

// Names each test after its case, so that a failure reports "EmptyMonth" and not an index.
INSTANTIATE_TEST_SUITE_P(Listing, ListingCases, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Listing, TotalsMonthFiguresTabAndLastMonth)
{
    LedgerData ld = Year();
    ld.currentMonth = 1;
    ViewState vs;
    vs.calendarDate = QDate(2025, 1, 1);
    const Listing l = Relist(ld, vs);
    // The month figures are indexed by calendar month, so January is slot 1 although it is the
    // tenth month of this year.
    EXPECT_EQ(ld.monthIncome[1], Currency());
    EXPECT_EQ(ld.monthExpense[1], Currency::fromYen(700));
    EXPECT_EQ(l.totalIncome, "0");
    EXPECT_EQ(l.totalExpense, "700");
    // Income less expense of the listed month alone, 0 - 700, without the balance carried into it.
    EXPECT_EQ(l.totalNet, "-700");
    // Tabs follow the fiscal year: counting April as 1, December is 9 and January 10.
    EXPECT_EQ(ViewController(ld, vs).tabOfMonth(1), 10);
    EXPECT_EQ(vs.lastMonth, 1);
    ASSERT_EQ(l.books.size(), 4u);
    EXPECT_EQ(l.books[0].cell(), "現金;現金出納帳;-7,900;");

    // The all-months view keeps lastMonth and its figures in slot 13.
    ld.currentMonth = 13;
    vs.categoryKey = "交通費";
    Relist(ld, vs);
    EXPECT_EQ(vs.lastMonth, 1);
    EXPECT_EQ(ld.monthExpense[13], Currency::fromYen(2500));
    EXPECT_EQ(ld.monthExpense[1], Currency::fromYen(700));

    // Month 0 gets the range text of the whole period, just as 13 does.
    ld.currentMonth = 0;
    EXPECT_EQ(Relist(ld, vs).range, "全期間検索");
}

TEST(Listing, AllowanceBookTitle)
{
    LedgerData ld = Year();
    ld.bookTitle = AllowanceBookTitle;
    // The lines of Year() are posted under CashBookTitle, which is not this ledger's main book
    // once the title is changed.
    ld.dataLines.Clear();
    ld.currentMonth = 4;
    ViewState vs;
    vs.bookName = AllowanceBookTitle;
    // The three blanks at the end belong to the title, as they do in the views of a single month.
    EXPECT_EQ(Relist(ld, vs).title, "おこづかい帳   ");
}

// The walk of a month ends at the first line of another month, so a stray line later is not listed.
TEST(Listing, MonthEndsAtTheFirstLineOfAnotherMonth)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    // The incomes 1, 2 and 4 show which lines were counted: with the stray third line April's
    // total would be 5, and with all of them 7.
    ld.dataLines.Add(Main("2024/04/01", "a", "a", "1", "0"));
    ld.dataLines.Add(Main("2024/05/01", "b", "b", "2", "0"));
    ld.dataLines.Add(Main("2024/04/30", "c", "c", "4", "0"));
    ld.currentMonth = 4;
    ViewState vs;
    const Listing l = Relist(ld, vs);
    ASSERT_EQ(l.rows.size(), 4u);
    EXPECT_EQ(l.rows[1].lineIndex, 0);
    EXPECT_EQ(l.rows[2].cells[3], "1");
}

// Lines the listing cannot read whole still list: an empty or unreadable amount counts as zero.
TEST(Listing, UnreadableAmountsCountAsZero)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    // A book without a book line opens at zero; the unreadable amounts count as zero in its balance.
    ld.dataLines.Add(Line("2024/04/01", "x", "壊れ", "abc", "", "小口", "X", "小口", "X").replace(",,小口", ",1e3,小口"));
    ld.dataLines.Add(Line("2024/04/02", "x", "正常", "700", "0", "小口", "X", "小口", "X"));
    ld.currentMonth = 4;
    ViewState vs;
    vs.bookKind = vs.bookName = "全帳簿";
    vs.allBooks = true;
    const Listing l = Relist(ld, vs);
    // The unreadable income shows as an empty cell and not as text, and the 700 of the next line
    // counts on from zero.
    EXPECT_EQ(Rows(l), (QStringList{"+|04月01日(月);x;壊れ;;;0;0;", "+|04月02日(火);x;正常;700;;700;1;",
                                    "+|;;【当月合計】;700;0;;;", "=|;;□次月繰越;;;0;;"}));
}

TEST(Listing, DateTexts)
{
    EXPECT_EQ(ListingDate(QDate(2024, 3, 5)), "03月05日(火)");
    // Sunday and the Saturday after it are the two ends of a week. QDate counts Monday as 1 and
    // Sunday as 7, so these are the days a shifted weekday table would get wrong.
    EXPECT_EQ(ListingDate(QDate(2024, 3, 3)), "03月03日(日)");
    EXPECT_EQ(ListingDate(QDate(2024, 3, 9)), "03月09日(土)");
    EXPECT_EQ(RangeDate(QDate(2024, 3, 5)), "2024年03月05日(火)");
}

} // namespace

// The category search over all months reads each line's category as the full split does: quoted
// fields and the key standing in another field decide as they always did.
TEST(Listing, CategorySearchOverAllMonthsReadsQuotedLinesAsTheSplitDoes)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    const QString book = QStringLiteral("現金,現金出納帳,現金,現金出納帳,");
    // Quotes around the category are not part of it, so this line matches.
    ld.dataLines.Add(MonthTag(4) + ",2024/04/01,0,\"交通費\",タクシー,0,1500,," + book);
    // The key stands in the description while the category is 雑費: no match.
    ld.dataLines.Add(MonthTag(4) + ",2024/04/02,0,雑費,交通費の立替,0,300,," + book);
    // The tag, the date and the other leading fields are quoted as well, so neither the month nor
    // the category can be found by counting on bare text; the line has to match.
    ld.dataLines.Add('"' + MonthTag(5) + "\",\"2024/05/02\",\"0\",\"交通費\",電車,0,200,," + book);
    // The category begins with the key but is longer, and a category is matched whole: no match.
    ld.dataLines.Add(MonthTag(5) + ",2024/05/03,0,交通費x,バス,0,100,," + book);
    ld.currentMonth = AllMonths;
    ViewState vs;
    vs.categoryKey = QStringLiteral("交通費");
    const Listing l = Relist(ld, vs);
    std::vector<int> found;
    // Total rows belong to no ledger line and have a negative index, so they are passed over.
    for (const ListingRow& r : l.rows)
        if (r.lineIndex >= 0)
            found.push_back(r.lineIndex);
    EXPECT_EQ(found, (std::vector<int>{0, 2}));
}
