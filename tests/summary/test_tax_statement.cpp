// The tax return's statement: the mapping table and its file, the typed-in figures, the build's rules
// (books, transfers, sides, warnings), the drill-down table and the CSV lines.
#include "summary/logic/TaxStatement.h"

#include "common/Errors.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Petty = BookKind::Petty;

QString At(const QString& date, const QString& category, const QString& income, const QString& expense,
           const QString& kind = BookKind::Main, const QString& name = CashBookTitle, const QString& partnerKind = {},
           const QString& partnerName = {})
{
    return Entry(date, income, expense, kind, name, partnerKind, partnerName, category);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString Amount(const TaxStatement& st, const QString& line, int occurrence = 0)
{
    const TaxStatementLine* l = st.line(line, occurrence);
    return l ? AmountToText(l->amount.value()) : QStringLiteral("(none)");
}

TEST(TaxMapping, FormNamesMapToThemselvesAndTheTableOverrides)
{
    TaxMapping m = DefaultTaxMapping();
    EXPECT_EQ(m.targetOf(QStringLiteral("通信費")), QStringLiteral("通信費"));
    EXPECT_EQ(m.targetOf(QStringLiteral("事務用品費")), QStringLiteral("消耗品費"));
    EXPECT_EQ(m.targetOf(QStringLiteral("売上")), TaxLineName::Sales);
    EXPECT_EQ(m.targetOf(QStringLiteral("事業主貸")), TaxLineName::NotCounted);
    EXPECT_EQ(m.targetOf(QStringLiteral("交通費")), QString());
    // A category literally named 対象外 is not sent off the statement by its name alone.
    EXPECT_EQ(m.targetOf(TaxLineName::NotCounted), QString());
    m.lineOf.insert(QStringLiteral("通信費"), TaxLineName::Miscellaneous);
    EXPECT_EQ(m.targetOf(QStringLiteral("通信費")), TaxLineName::Miscellaneous);
}

TEST(TaxMapping, FileKeepsTheTableAndAMissingFileGivesTheShippedOne)
{
    TempDir dir;
    const QString path = dir.path(QStringLiteral("taxmap.dat"));
    EXPECT_EQ(ReadTaxMapping(path).freeLines, DefaultTaxMapping().freeLines);

    TaxMapping m;
    m.freeLines = {QStringLiteral("研修費"), QStringLiteral("ソフト利用料")};
    m.lineOf.insert(QStringLiteral("研修費"), QStringLiteral("研修費"));
    m.lineOf.insert(QStringLiteral("保険料"), QStringLiteral("福利厚生費"));
    m.lineOf.insert(QStringLiteral("事業主借"), TaxLineName::NotCounted);
    WriteTaxMapping(path, m);
    const TaxMapping back = ReadTaxMapping(path);
    EXPECT_EQ(back.freeLines, m.freeLines);
    EXPECT_EQ(back.lineOf, m.lineOf);
    // Code page 932 with CR LF, as every file of the work folder.
    const QByteArray bytes = ReadWholeFile(path);
    EXPECT_TRUE(bytes.startsWith("[FREE_LINE]\t"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("研修費").toUtf8()));
}

TEST(TaxMapping, BadFilesAndTablesAreRefusedNamingTheFault)
{
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {"[LINE]\t会議費\r\n", "1 行目が読めません"},
        {"[FREE_LINE]\tA\r\n\r\n[COLOUR]\tred\r\n", "3 行目が読めません"},
        {"[FREE_LINE]\tA\r\n[FREE_LINE]\tB\r\n[FREE_LINE]\tC\r\n[FREE_LINE]\tD\r\n[FREE_LINE]\tE\r\n[FREE_LINE]\tF\r\n"
         "[FREE_LINE]\tG\r\n",
         "6 行までです"},
        {"[FREE_LINE]\tA\r\n[FREE_LINE]\tA\r\n", "二つあります"},
        {"[FREE_LINE]\t\r\n", "名前がありません"},
        {"[LINE]\t会議費\t交際費\r\n", "行にありません"},
    };
    TempDir dir;
    const QString path = dir.path(QStringLiteral("taxmap.dat"));
    for (const Case& c : cases) {
        WriteBytes(path, QByteArray(c.content));
        try {
            ReadTaxMapping(path);
            ADD_FAILURE() << c.content;
        } catch (const IoError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }

    // A free line may not take the name of a line the form already has; the old file stays.
    const QByteArray before = ReadWholeFile(path);
    TaxMapping bad;
    bad.freeLines = {QStringLiteral("通信費")};
    EXPECT_THROW(WriteTaxMapping(path, bad), IoError);
    EXPECT_EQ(ReadWholeFile(path), before);
}

// The file cannot hold what the table names (a TAB splits its fields, code page 932 lacks 𠮷): refused
// where the table is checked, so that the dialog stays open with the message instead of a failed write.
TEST(TaxMapping, NamesTheFileCannotHoldAreProblemsOfTheTable)
{
    struct Case {
        QStringList freeLines;
        QString category, line;
        QString message; // empty: the table is fine
    };
    const QString noYoshi = QStringLiteral("「𠮷」はファイルに保存できない文字です。");
    const Case cases[] = {
        {{QStringLiteral("𠮷野家代")}, {}, {}, noYoshi},
        {{}, QStringLiteral("𠮷野家"), QStringLiteral("接待交際費"), noYoshi},
        {{}, QStringLiteral("𠮷野家"), QString(), noYoshi}, // kept off the statement, still a line of the file
        {{}, QStringLiteral("交通\t費"), QStringLiteral("旅費交通費"), QStringLiteral("に使えない文字があります")},
        // What code page 932 does hold: half-width kana, the NEC circled digits, the full-width tilde.
        {{QStringLiteral("①会議～打合せ")}, QStringLiteral("ｶﾞｿﾘﾝ代"), QStringLiteral("旅費交通費"), {}},
    };
    TempDir dir;
    const QString path = dir.path(QStringLiteral("taxmap.dat"));
    for (const Case& c : cases) {
        TaxMapping m;
        m.freeLines = c.freeLines;
        if (!c.category.isEmpty())
            m.lineOf.insert(c.category, c.line);
        const QString problem = TaxMappingProblem(m);
        const std::string label = (c.freeLines.join(u'|') + u'/' + c.category).toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(problem, QString()) << label;
            WriteTaxMapping(path, m);
            EXPECT_EQ(ReadTaxMapping(path).lineOf, m.lineOf) << label;
        } else {
            EXPECT_TRUE(problem.contains(c.message)) << label << ": " << problem.toStdString();
        }
    }
}

TEST(TaxInputs, KeptPerYearAndABadValueLosesOnlyItself)
{
    TempDir dir;
    const QString path = dir.path(QStringLiteral("tax2024.conf"));
    QStringList problems;
    EXPECT_EQ(ReadTaxInputs(path, problems).stockStart, Currency());
    WriteTaxInputs(path, {Currency::fromYen(300000), Currency::fromYen(120000), Currency::fromYen(4500)});
    const TaxInputs back = ReadTaxInputs(path, problems);
    EXPECT_EQ(back, (TaxInputs{Currency::fromYen(300000), Currency::fromYen(120000), Currency::fromYen(4500)}));
    EXPECT_TRUE(problems.isEmpty());

    WriteBytes(path, "[STOCK_START]=\x8e\x4f\x90\xe7\x89\x7e\r\n[STOCK_END]=120000\r\n[HOME_USE]=4500\r\n"); // 三千円
    const TaxInputs kept = ReadTaxInputs(path, problems);
    EXPECT_EQ(kept, (TaxInputs{Currency(), Currency::fromYen(120000), Currency::fromYen(4500)}));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], path + QStringLiteral("\r\n[STOCK_START] の値「三千円」は金額ではありません。"));

    // Each bad key is named; a later good line of the same key still counts.
    problems.clear();
    WriteBytes(path, "[STOCK_END]=1,2,3\r\n[HOME_USE]=x\r\n[STOCK_START]=500\r\n[STOCK_END]=700\r\n");
    EXPECT_EQ(ReadTaxInputs(path, problems), (TaxInputs{Currency::fromYen(500), Currency::fromYen(700), Currency()}));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("[STOCK_END]")));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("[HOME_USE]")));
}

struct TaxFixture : ::testing::Test {
    LedgerData ld;
    TaxMapping mapping = DefaultTaxMapping();
    TaxOptions options;
    void SetUp() override { SetFiscalYear(ld, 2024, 10); }
    TaxStatement build() const { return BuildTaxStatement(ld, mapping, options); }
};

TEST_F(TaxFixture, TransfersNeverCountInAllBooksOrInOne)
{
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("売上"), "1000", "0"));
    // Between books of one kind (two petty-cash books) as between kinds.
    ld.dataLines.Add(At("2024/10/02", QStringLiteral("小口現金"), "0", "300", Petty, "A", Petty, "B"));
    ld.dataLines.Add(At("2024/10/03", QStringLiteral("小口現金"), "0", "500", BookKind::Main, CashBookTitle, Petty, "A"));
    ld.dataLines.Add(At("2024/10/04", QStringLiteral("通信費"), "0", "200", Petty, "A"));
    TaxStatement st = build();
    EXPECT_EQ(Amount(st, TaxLineName::Sales), "1000");
    EXPECT_EQ(Amount(st, QStringLiteral("通信費")), "200");
    EXPECT_TRUE(st.unmapped().empty());

    options.kindSel = Petty;
    options.nameSel = "A";
    st = build();
    EXPECT_EQ(Amount(st, TaxLineName::Sales), "0");
    EXPECT_EQ(Amount(st, QStringLiteral("通信費")), "200");
    EXPECT_EQ(Amount(st, TaxLineName::Profit, 1), "-200");
    EXPECT_TRUE(st.unmapped().empty());
}

TEST_F(TaxFixture, MonthsRunInFiscalOrderAndReturnsReduceTheirLine)
{
    ld.dataLines.Add(At("2024/10/05", QStringLiteral("売上"), "5000", "0"));
    ld.dataLines.Add(At("2025/09/30", QStringLiteral("売上"), "700", "0"));
    ld.dataLines.Add(At("2025/09/30", QStringLiteral("売上"), "0", "200")); // a refund of a sale
    ld.dataLines.Add(At("2025/01/15", QStringLiteral("仕入"), "0", "3000"));
    ld.dataLines.Add(At("2025/01/20", QStringLiteral("仕入"), "400", "0")); // goods sent back
    options.inputs = {Currency::fromYen(1000), Currency::fromYen(2500), Currency::fromYen(300)};
    const TaxStatement st = build();
    EXPECT_EQ(st.calendarMonths[0], 10);
    EXPECT_EQ(st.calendarMonths[11], 9);
    EXPECT_EQ(AmountToText(st.monthSales[0].value()), "5000");
    EXPECT_EQ(AmountToText(st.monthSales[11].value()), "500");
    EXPECT_EQ(AmountToText(st.monthPurchases[3].value()), "2600");
    // 5500 sales + 300 home use; cost 1000 + 2600 - 2500 = 1100: the stock grew.
    EXPECT_EQ(Amount(st, TaxLineName::Sales), "5800");
    EXPECT_EQ(Amount(st, TaxLineName::Subtotal), "3600");
    EXPECT_EQ(Amount(st, TaxLineName::CostOfSales), "1100");
    EXPECT_EQ(Amount(st, TaxLineName::GrossProfit, 0), "4700");
    EXPECT_TRUE(st.warnings.empty());
}

TEST_F(TaxFixture, ACategoryOnTheWrongSideIsWarnedAbout)
{
    ld.dataLines.Add(At("2024/11/01", QStringLiteral("雑収入"), "800", "0"));
    ld.dataLines.Add(At("2024/11/02", QStringLiteral("消耗品費"), "0", "100"));
    ld.dataLines.Add(At("2024/11/03", QStringLiteral("会議費"), "0", "0")); // no figures: nothing to warn of
    mapping.lineOf.insert(QStringLiteral("雑収入"), QStringLiteral("消耗品費"));
    mapping.lineOf.insert(QStringLiteral("消耗品費"), TaxLineName::Sales);
    mapping.lineOf.insert(QStringLiteral("会議費"), TaxLineName::Sales);
    const TaxStatement st = build();
    ASSERT_EQ(st.warnings.size(), 2u);
    QStringList texts;
    for (const TaxWarning& w : st.warnings)
        texts << w.text();
    EXPECT_TRUE(texts.contains(QStringLiteral("収入の科目「雑収入」が支出の行「消耗品費」に対応しています。"))) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("支出の科目「消耗品費」が収入の行「売上(収入)金額」に対応しています。"))) << texts.join('\n').toStdString();
    EXPECT_EQ(Amount(st, QStringLiteral("消耗品費")), "-800");
    EXPECT_EQ(Amount(st, TaxLineName::Sales), "-100");
}

// A category's side is the whole year's in all books: a book that holds only the refunds of purchases
// does not make 仕入 an income, and a category that nets to zero has no side to be wrong about.
TEST_F(TaxFixture, TheSideOfACategoryIsTheWholeYearsInAllBooks)
{
    const QString bank = BookKind::Bank, account = QStringLiteral("普通");
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("仕入"), "0", "3000", bank, account));
    ld.dataLines.Add(At("2024/10/20", QStringLiteral("仕入"), "400", "0")); // a refund paid in cash
    ld.dataLines.Add(At("2024/11/01", QStringLiteral("売上"), "500", "0"));
    ld.dataLines.Add(At("2024/11/02", QStringLiteral("売上"), "0", "500")); // the whole sale refunded
    ld.dataLines.Add(At("2024/12/01", QStringLiteral("雑収入"), "800", "0", bank, account));
    ld.dataLines.Add(At("2024/12/02", QStringLiteral("雑収入"), "0", "100"));
    // A transfer does not decide a side either.
    ld.dataLines.Add(At("2024/12/03", QStringLiteral("雑収入"), "0", "5000", BookKind::Main, CashBookTitle, bank, account));
    mapping.lineOf.insert(QStringLiteral("雑収入"), QStringLiteral("消耗品費"));

    const auto warned = [&] {
        QStringList out;
        for (const TaxWarning& w : build().warnings)
            out << w.category;
        return out;
    };
    EXPECT_EQ(warned(), QStringList{QStringLiteral("雑収入")});
    options.kindSel = BookKind::Main;
    options.nameSel = CashBookTitle;
    EXPECT_EQ(warned(), QStringList{QStringLiteral("雑収入")});
    options.kindSel = bank;
    options.nameSel = account;
    EXPECT_EQ(warned(), QStringList{QStringLiteral("雑収入")});
}

TEST_F(TaxFixture, FreeLinesStandBeforeMiscellaneousInTheirOrder)
{
    mapping = TaxMapping{};
    mapping.freeLines = {QStringLiteral("研修費"), QStringLiteral("車両費")};
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("車両費"), "0", "900"));
    const TaxStatement st = build();
    QStringList names;
    for (const TaxStatementLine& l : st.lines)
        names << l.name;
    const qsizetype misc = names.indexOf(TaxLineName::Miscellaneous);
    ASSERT_GE(misc, 2);
    EXPECT_EQ(names[misc - 2], QStringLiteral("研修費"));
    EXPECT_EQ(names[misc - 1], QStringLiteral("車両費"));
    EXPECT_EQ(names[misc - 3], QStringLiteral("貸倒金"));
    EXPECT_EQ(Amount(st, QStringLiteral("車両費")), "900");
    EXPECT_EQ(Amount(st, TaxLineName::ExpenseTotal), "900");
}

TEST_F(TaxFixture, TheDrillDownListsTheLinesCategoriesByMonth)
{
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("消耗品費"), "0", "1200"));
    ld.dataLines.Add(At("2025/02/01", QStringLiteral("事務用品費"), "0", "800"));
    ld.dataLines.Add(At("2025/02/03", QStringLiteral("事務用品費"), "100", "0"));
    const TaxStatement st = build();
    const SummaryTable t = TaxLineDetail(st, QStringLiteral("消耗品費"), ld.startMonth);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0][2], QStringLiteral("10月度"));
    EXPECT_EQ(t.rows[1][1], QStringLiteral("事務用品費"));
    EXPECT_EQ(t.rows[1][6], QStringLiteral("700")); // February is the fifth fiscal month
    EXPECT_EQ(t.rows[2][1], QStringLiteral("消耗品費"));
    EXPECT_EQ(t.rows[3][1], TotalLabel);
    EXPECT_EQ(t.rows[3][14], QStringLiteral("1,900"));
    // The rows drill down as the monthly summary's do; the total row does not.
    EXPECT_EQ(DrillDownLabel(t, 1), QStringLiteral("事務用品費"));
    EXPECT_EQ(DrillDownLabel(t, 3), QString());
}

// ① is what its drill-down adds up to: the sales, the 雑収入 categories and the typed-in 家事消費等.
TEST_F(TaxFixture, TheDrillDownOfSalesAddsUpToTheLine)
{
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("売上"), "1000", "0"));
    ld.dataLines.Add(At("2024/11/01", QStringLiteral("雑収入"), "200", "0"));
    ld.dataLines.Add(At("2024/11/05", QStringLiteral("受取利息"), "30", "0"));
    mapping.lineOf.insert(QStringLiteral("受取利息"), TaxLineName::OtherIncome);
    options.inputs.homeUse = Currency::fromYen(300);
    const TaxStatement st = build();
    ASSERT_EQ(Amount(st, TaxLineName::Sales), "1530");
    const SummaryTable t = TaxLineDetail(st, TaxLineName::Sales, ld.startMonth);
    QStringList names;
    for (size_t r = 1; r < t.rows.size(); ++r)
        names << t.rows[r][1];
    EXPECT_EQ(names, QStringList({QStringLiteral("売上"), QStringLiteral("受取利息"), QStringLiteral("雑収入"),
                                  TaxLineName::HomeUse, TotalLabel}));
    EXPECT_EQ(t.rows.back()[14], QStringLiteral("1,530"));
    EXPECT_EQ(t.rows.back()[3], QStringLiteral("230")); // November: the months add what has months
    EXPECT_EQ(t.rows[4][14], QStringLiteral("300"));
    EXPECT_EQ(DrillDownLabel(t, 3), QStringLiteral("雑収入"));
    EXPECT_EQ(DrillDownLabel(t, 4), QString()); // typed in: no entries behind it
}

// A tax program reads rows by name; the form's number tells apart the names it uses twice.
TEST_F(TaxFixture, CsvGivesEveryLineItsNumberTheMonthsAndTheUnmapped)
{
    ld.dataLines.Add(At("2024/10/01", QStringLiteral("売上"), "1000", "0"));
    ld.dataLines.Add(At("2024/10/02", QStringLiteral("交通費"), "0", "300"));
    ld.dataLines.Add(At("2024/10/03", QStringLiteral("通信費"), "0", "200"));
    const TaxStatement st = build();
    const QStringList lines = Lines(TaxStatementCsvLines(st));
    EXPECT_EQ(lines.first(), QStringLiteral("番号,行,金額,"));
    for (const char* line : {"1,売上(収入)金額,1000,", "7,差引金額,1000,", "12,通信費,200,", "32,計,200,",
                             "33,差引金額,800,", ",月,売上(収入)金額,仕入金額,", ",10月,1000,0,", ",計,1000,0,"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(lines.last(), QStringLiteral(",未対応,交通費,300,"));
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(st.lines.size() + 1 + 1 + 12 + 3 + 1));
}

} // namespace
