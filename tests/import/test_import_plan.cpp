// Statements planned and stored as entries of a book: the real-shaped files, rules, duplicates, the
// balance check, rows outside the year, and the store as one change.
#include "import/ImportPlan.h"
#include "ledger/Books.h"
#include "ledger/Entries.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Bank = QStringLiteral("普通預金");

// Fiscal year April 2026 to March 2027 with the bank book "普通預金", opening 200,000.
LedgerData BankYear(qint64 opening = 200000)
{
    LedgerData ld;
    SetFiscalYear(ld, 2026, 4);
    ld.bankBooks.Add(BookLine(BookKind::Bank, Bank, Currency::fromYen(opening)));
    return ld;
}

QByteArray Fixture(const char* name)
{
    QFile f(QStringLiteral(ZENICHO_IMPORT_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

struct Read {
    StatementTable table;
    std::vector<StatementRow> rows;
};

Read ReadBytes(const QByteArray& bytes)
{
    Read r;
    StatementProblem problem;
    EXPECT_TRUE(ReadStatementCsv(bytes, r.table, problem)) << problem.message().toStdString();
    const std::optional<ColumnMap> map = FindColumns(r.table, BuiltInColumns());
    EXPECT_TRUE(map);
    if (map) {
        EXPECT_TRUE(ReadStatementRows(r.table, *map, r.rows, problem)) << problem.message().toStdString();
    }
    return r;
}

ImportPlan Plan(const LedgerData& ld, const std::vector<StatementRow>& rows, const std::vector<ImportRule>& rules = {},
                const QString& kind = BookKind::Bank, const QString& name = Bank)
{
    ImportOptions options;
    options.bookKind = kind;
    options.bookName = name;
    return PlanImport(ld, rows, rules, options);
}

QByteArray Utf8(const char* text)
{
    return QByteArray(text);
}

} // namespace

// Each file's rows worked out by hand from its bytes (make_fixtures.py); the balances follow from the
// opening 200,000 and agree with each statement's own balance column.
TEST(ImportPlan, RealShapedStatementsImportWithHandWorkedFigures)
{
    const struct {
        const char* file;
        StatementEncoding encoding;
        std::vector<std::tuple<int, QDate, QString, qint64>> rows; // line, date, text, signed amount
        qint64 lastBalance;
    } cases[] = {
        {"bank_cp932.csv", StatementEncoding::Cp932,
         {{5, {2026, 4, 1}, "ﾃﾞﾝｷ ﾄｳｷﾖｳ", -8640}, {6, {2026, 4, 10}, "ｷﾕｳﾖ ｶ)ﾔﾏﾀﾞ", 250000}, {7, {2026, 4, 25}, "ATM", -30000}},
         411360},
        {"utf8bom_dash.csv", StatementEncoding::Utf8Bom,
         {{2, {2026, 4, 5}, "カード ＡＭＡＺＯＮ", -1980}, {3, {2026, 4, 6}, "振込 ｽｽﾞｷ", 10000}}, 208020},
        {"utf8_era.csv", StatementEncoding::Utf8, {{3, {2026, 4, 2}, "ｽｲﾄﾞｳ", -3300}, {4, {2026, 4, 20}, "利息", 12}}, 196712},
        {"cp932_signed.csv", StatementEncoding::Cp932,
         {{2, {2026, 4, 10}, "ｶｰﾄﾞ ｼﾖｸﾋﾝ", -5400}, {3, {2026, 4, 11}, "ﾍﾝｷﾝ", -600}, {4, {2026, 4, 12}, "ﾌﾘｺﾐ ｻﾄｳ", 12000},
          {5, {2026, 4, 13}, "ｼﾞｴｰｼｰﾋﾞｰ", -1000}},
         205000},
        // Listed newest first: stored oldest first, so that the balances follow the statement's.
        {"compact_desc.csv", StatementEncoding::Utf8, {{3, {2026, 4, 15}, "ｶﾞｽ", -3000}, {2, {2026, 4, 16}, "ﾃﾞﾝﾜ", -2000}}, 195000},
        // Card statements: the use amount, never this month's payment or the amount carried on; the
        // instalment purchase whole; a refund comes in. 200,000 - 3,280 - 540 - 36,000 + 1,200.
        {"card_use_and_payment.csv", StatementEncoding::Utf8,
         {{2, {2026, 11, 2}, "ＡＭＡＺＯＮ．ＣＯ．ＪＰ", -3280}, {3, {2026, 11, 5}, "セブン－イレブン", -540},
          {4, {2026, 11, 12}, "ヨドバシカメラ", -36000}, {5, {2026, 11, 20}, "楽天市場 返品", 1200}},
         161380},
        // The description from the shop column, not the empty "摘要"; 200,000 - 5,000 - 12,800 - 1,520.
        {"card_summary_first.csv", StatementEncoding::Cp932,
         {{5, {2026, 11, 3}, "ＪＲ東日本　モバイルＳｕｉｃａ", -5000}, {6, {2026, 11, 8}, "アマゾン", -12800},
          {7, {2026, 11, 15}, "スターバックス", -1520}},
         180680},
        // No header: the holders' lines and the total (680 + 4,980 - 2,990 + 1,200 = 3,870) passed over.
        {"card_no_header.csv", StatementEncoding::Cp932,
         {{2, {2026, 11, 1}, "ローソン", -680}, {3, {2026, 11, 4}, "ＡＭＡＺＯＮ．ＣＯ．ＪＰ", -4980},
          {4, {2026, 11, 9}, "ユニクロ", 2990}, {6, {2026, 11, 14}, "スターバックス", -1200}},
         196130},
        // The date joined from year, month and day columns; the statement's balances agree.
        {"bank_split_date.csv", StatementEncoding::Cp932,
         {{2, {2026, 11, 1}, "ＡＴＭ　セブン銀行", 30000}, {3, {2026, 11, 5}, "Ｖデビット　ＡＭＡＺＯＮ", -4500},
          {4, {2026, 11, 25}, "振込　ヤマダタロウ", 150000}},
         375500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read read = ReadBytes(Fixture(c.file));
        EXPECT_EQ(read.table.encoding, c.encoding);
        ASSERT_EQ(read.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const auto& [line, date, text, amount] = c.rows[i];
            EXPECT_EQ(read.rows[i].line, line);
            EXPECT_EQ(read.rows[i].date, date);
            EXPECT_EQ(read.rows[i].text, text);
            EXPECT_EQ(read.rows[i].amount, Currency::fromYen(amount));
        }
        LedgerData ld = BankYear();
        const ImportPlan plan = Plan(ld, read.rows);
        EXPECT_FALSE(plan.refusal);
        EXPECT_FALSE(plan.mismatch) << plan.mismatchText().toStdString();
        EXPECT_EQ(plan.summary(), QStringLiteral("取込 %1件 重複 0件 対象外 0件").arg(c.rows.size()));
        EXPECT_EQ(plan.rows.back().bookBalance, Currency::fromYen(c.lastBalance));
        EXPECT_EQ(plan.rows.front().category, DefaultImportCategory);

        ASSERT_FALSE(StoreImportPlan(ld, plan));
        ASSERT_EQ(ld.dataLines.Count(), static_cast<int>(c.rows.size()));
        // Stored as the entry dialog stores: the bank book's own line, the cleaned description.
        const QString first = ld.dataLines[0];
        EXPECT_EQ(Field(first, F_Date), DateToShort(std::get<1>(c.rows[0])));
        EXPECT_EQ(Field(first, F_Category), DefaultImportCategory);
        EXPECT_EQ(Field(first, F_BookKind), BookKind::Bank);
        EXPECT_EQ(Field(first, F_PartnerName), Bank);

        // The same file again stores nothing.
        const ImportPlan again = Plan(ld, read.rows);
        EXPECT_EQ(again.summary(), QStringLiteral("取込 0件 重複 %1件 対象外 0件").arg(c.rows.size()));
    }
}

// The card statement without a header read by the user's column numbers (the payment column as the
// amount): the holder's line between the rows and the total line are passed over all the same; a
// column that holds no amount in any row is said, naming it, rather than every row left out.
TEST(ImportPlan, ColumnsByNumberPassOverNameAndTotalLinesAndSayWhenNoRowHasAnAmount)
{
    StatementTable table;
    StatementProblem problem;
    ASSERT_TRUE(ReadStatementCsv(Fixture("card_no_header.csv"), table, problem));
    ColumnProfile numbers;
    QString wrong;
    ASSERT_TRUE(ParseColumnNumbers(QStringLiteral("date=1,text=2,out=6"), numbers, wrong));
    std::vector<StatementRow> rows;
    ASSERT_TRUE(ReadStatementRows(table, *FindColumns(table, numbers), rows, problem)) << problem.message().toStdString();
    std::vector<qint64> amounts;
    for (const StatementRow& row : rows)
        amounts.push_back(row.amount.raw() / Currency::fromYen(1).raw());
    EXPECT_EQ(amounts, (std::vector<qint64>{-680, -4980, 2990, -1200}));

    ASSERT_TRUE(ParseColumnNumbers(QStringLiteral("date=1,text=2,out=7"), numbers, wrong));
    EXPECT_FALSE(ReadStatementRows(table, *FindColumns(table, numbers), rows, problem));
    EXPECT_EQ(problem.message(), QStringLiteral("2行目: どの行にも金額がありません（金額の列: 出金 7列目）。"));

    // By the header: the card's use column; the month's payment and the carried balance left alone.
    ASSERT_TRUE(ReadStatementCsv(Fixture("card_use_and_payment.csv"), table, problem));
    const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->column, (std::array<int, ColumnRoleCount>{0, 1, 4, -1, -1, -1}));
}

TEST(ImportPlan, RulesGiveCategoryAndDescriptionIgnoringWidthAndCase)
{
    const std::vector<ImportRule> rules{
        {QStringLiteral("デンキ"), QStringLiteral("水道光熱費"), QStringLiteral("電気料金")},
        {QStringLiteral("amazon"), QStringLiteral("消耗品費"), QString()},
        {QStringLiteral("ﾃﾞﾝ"), QStringLiteral("通信費"), QStringLiteral("電話代")}, // the first rule that matches wins
    };
    EXPECT_EQ(MatchImportRule(rules, QStringLiteral("ﾃﾞﾝｷ ﾄｳｷﾖｳ")), 0);
    EXPECT_EQ(MatchImportRule(rules, QStringLiteral("カード ＡＭＡＺＯＮ")), 1);
    EXPECT_EQ(MatchImportRule(rules, QStringLiteral("ﾃﾞﾝﾜ")), 2);
    EXPECT_EQ(MatchImportRule(rules, QStringLiteral("ATM")), -1);

    LedgerData ld = BankYear();
    const Read read = ReadBytes(Fixture("bank_cp932.csv"));
    ImportOptions options;
    options.bookKind = BookKind::Bank;
    options.bookName = Bank;
    options.pickedCategory = {QStringLiteral("科目の選択"), QString(), QStringLiteral("引出")};
    const ImportPlan plan = PlanImport(ld, read.rows, {rules[0]}, options);
    // A category picked in the preview wins over the rule; the rule's description still holds.
    EXPECT_EQ(plan.rows[0].category, QStringLiteral("科目の選択"));
    EXPECT_EQ(plan.rows[0].description, QStringLiteral("電気料金"));
    EXPECT_EQ(plan.rows[1].category, DefaultImportCategory);
    EXPECT_EQ(plan.rows[1].description, QStringLiteral("ｷﾕｳﾖ ｶ)ﾔﾏﾀﾞ"));
    EXPECT_EQ(plan.rows[2].category, QStringLiteral("引出"));

    // The rule file: read back as written, texts that would cut a line cleaned, bad lines passed over.
    TempDir work;
    const QString path = ImportRulesPath(work.dir.path());
    WriteImportRules(path, {rules[0], {QStringLiteral("a,\"b"), QStringLiteral("雑費"), QString()}});
    const std::vector<ImportRule> back = ReadImportRules(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].contains, QStringLiteral("デンキ"));
    EXPECT_EQ(back[0].description, QStringLiteral("電気料金"));
    EXPECT_EQ(back[1].contains, QStringLiteral("ab"));
    work.write(QStringLiteral("import/取込ルール.dat"), QByteArray("\r\nonly text\r\n,x,\r\nATM,") + "\x88\xf8\x8f\x6f" + "\r\n");
    const std::vector<ImportRule> loose = ReadImportRules(path);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0].category, QStringLiteral("引出"));
    EXPECT_TRUE(ReadImportRules(work.path(QStringLiteral("none.dat"))).empty());
}

TEST(ImportPlan, DuplicatesCountOneLineOfTheBookForOneRow)
{
    // Two equal withdrawals on one day are two entries; one of them is in the book already, typed with
    // the description a rule gives the statement's text.
    const QByteArray csv = Utf8("日付,摘要,出金,入金,残高\n2026/4/3,ATM,\"10,000\",,190000\n2026/4/3,ATM,\"10,000\",,180000\n"
                                "2026/4/4,ﾃﾞﾝｷ,500,,179500\n");
    LedgerData ld = BankYear();
    EntryInput typed{QDate(2026, 4, 4), BookKind::Bank, Bank, EntryPage::Category, QStringLiteral("水道光熱費"),
                     QStringLiteral("電気料金"), {}, Currency::fromYen(500)};
    ASSERT_TRUE(StoreEntry(ld, typed, {}, {}).stored);
    typed.date = QDate(2026, 4, 3);
    typed.description = QStringLiteral("ATM");
    typed.expense = Currency::fromYen(10000);
    ASSERT_TRUE(StoreEntry(ld, typed, {}, {}).stored);

    const Read read = ReadBytes(csv);
    const ImportPlan withoutRule = Plan(ld, read.rows);
    EXPECT_EQ(withoutRule.summary(), QStringLiteral("取込 2件 重複 1件 対象外 0件"));
    EXPECT_EQ(withoutRule.rows[0].mark, RowMark::Duplicate);
    EXPECT_EQ(withoutRule.rows[1].mark, RowMark::Store);
    EXPECT_EQ(withoutRule.rows[2].mark, RowMark::Store);

    const ImportPlan withRule = Plan(ld, read.rows, {{QStringLiteral("ﾃﾞﾝｷ"), QStringLiteral("水道光熱費"), QStringLiteral("電気料金")}});
    EXPECT_EQ(withRule.summary(), QStringLiteral("取込 1件 重複 2件 対象外 0件"));
    EXPECT_FALSE(withRule.mismatch) << withRule.mismatchText().toStdString();
    EXPECT_EQ(RowMarkText(withRule.rows[2].mark), QStringLiteral("重複"));
}

TEST(ImportPlan, BalanceCheckShowsTheFirstRowThatDiffers)
{
    const Read read = ReadBytes(Fixture("bank_cp932.csv"));
    // The opening is 10,000 short: the first row already differs.
    const ImportPlan shortOpening = Plan(BankYear(190000), read.rows);
    ASSERT_TRUE(shortOpening.mismatch);
    EXPECT_EQ(shortOpening.mismatch->row, 0);
    EXPECT_EQ(shortOpening.mismatchText(), QStringLiteral("残高不一致 2026/04/01 帳簿 181,360 明細 191,360"));

    // An entry typed by hand on 4/10 that the statement does not hold: from the 4/10 row on, the book is
    // 1,000 lower (200,000 - 8,640 - 1,000 + 250,000 = 440,360 against 441,360).
    LedgerData ld = BankYear();
    ASSERT_TRUE(StoreEntry(ld, {QDate(2026, 4, 10), BookKind::Bank, Bank, EntryPage::Category, QStringLiteral("手数料"),
                                QStringLiteral("振込手数料"), {}, Currency::fromYen(1000)}, {}, {}).stored);
    const ImportPlan plan = Plan(ld, read.rows);
    ASSERT_TRUE(plan.mismatch);
    EXPECT_EQ(plan.mismatch->row, 1);
    EXPECT_EQ(plan.mismatchText(), QStringLiteral("残高不一致 2026/04/10 帳簿 440,360 明細 441,360"));
    // The user may still store: the check changes nothing of the plan.
    EXPECT_EQ(plan.summary(), QStringLiteral("取込 3件 重複 0件 対象外 0件"));
}

TEST(ImportPlan, RowsOutsideTheYearLockedOrWithoutAmountAreLeftOut)
{
    const QByteArray csv = Utf8("日付,摘要,出金,入金,残高\n2026/3/31,前年度,100,,\n2026/4/1,前日残高,,,200000\n"
                                "2026/5/1,ロック月,100,,\n2026/6/1,通る,100,,\n2027/4/1,翌年度,100,,\n");
    LedgerData ld = BankYear();
    ld.monthLock[5] = 1;
    const ImportPlan plan = Plan(ld, ReadBytes(csv).rows);
    std::vector<RowMark> marks;
    for (const PlannedRow& r : plan.rows)
        marks.push_back(r.mark);
    EXPECT_EQ(marks, (std::vector<RowMark>{RowMark::OutsideYear, RowMark::NoAmount, RowMark::LockedMonth, RowMark::Store,
                                            RowMark::OutsideYear}));
    // Every row counted once: the locked month and the years outside as 対象外, the balance line apart.
    EXPECT_EQ(plan.summary(), QStringLiteral("取込 1件 重複 0件 対象外 3件 除外 1件（金額なし 1件）"));
}

TEST(ImportPlan, StoresIntoTheMainBookAsOneChangeOrNotAtAll)
{
    // A card statement into the main book: the second row's text cannot be held by code page 932 and is
    // left out; the third is stored after the first.
    const QByteArray csv = Utf8("ご利用日,ご利用店名,ご利用金額\n2026/4/2,\"コンビニ, 本店\",540\n2026/4/3,café \xF0\x9F\x8D\xB0,700\n"
                                "2026/4/4,書店,1200\n");
    LedgerData ld = BankYear();
    const Read read = ReadBytes(csv);
    const ImportPlan plan = Plan(ld, read.rows, {}, BookKind::Main, ld.bookTitle);
    ASSERT_FALSE(plan.refusal);
    EXPECT_EQ(plan.rows[1].mark, RowMark::BadText);
    EXPECT_EQ(plan.summary(), QStringLiteral("取込 2件 重複 0件 対象外 0件 除外 1件（使えない文字 1件）"));

    // A description longer than a record holds is left out, named, rather than stored into a line
    // the year reader would refuse; the longest one that fits is stored.
    const QByteArray longRows = "ご利用日,ご利用店名,ご利用金額\n2026/4/5," + QString(1001, u'カ').toUtf8() + ",100\n2026/4/6,"
                                + QString(1000, u'カ').toUtf8() + ",200\n";
    const Read longRead = ReadBytes(longRows);
    const ImportPlan longPlan = Plan(ld, longRead.rows, {}, BookKind::Main, ld.bookTitle);
    ASSERT_EQ(longPlan.rows.size(), 2u);
    EXPECT_EQ(longPlan.rows[0].mark, RowMark::TooLong);
    EXPECT_EQ(RowMarkText(RowMark::TooLong), QStringLiteral("長すぎる文字列"));
    EXPECT_EQ(longPlan.rows[1].mark, RowMark::Store);

    // A plan made before the month was locked: nothing of it is stored, and the row is named.
    const LightStringList before = ld.dataLines;
    ld.monthLock[4] = 1;
    const std::optional<Notice> refused = StoreImportPlan(ld, plan);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->text.startsWith(QStringLiteral("2行目: "))) << refused->text.toStdString();
    EXPECT_EQ(Lines(ld.dataLines), Lines(before));
    EXPECT_EQ(ld.modified, 0);

    ld.monthLock[4] = 0;
    ASSERT_FALSE(StoreImportPlan(ld, plan));
    ASSERT_EQ(ld.dataLines.Count(), 2);
    EXPECT_EQ(ld.dataLines[0], QStringLiteral("d04=,2026/04/02,0,未分類,コンビニ 本店,0,540,,現金,現金出納帳,現金,現金出納帳,"));
    EXPECT_EQ(ld.dataLines[1], QStringLiteral("d04=,2026/04/04,1,未分類,書店,0,1200,,現金,現金出納帳,現金,現金出納帳,"));
    EXPECT_EQ(ld.modified, 1);
}

// Statements that once went wrong: a rule added after the book took a row, a row without a description,
// characters code page 932 writes differently or not at all, a day listed newest first, and a day whose
// rows the book holds in another order than the statement.
TEST(ImportPlan, StatementsThatOnceWentWrong)
{
    LedgerData ld = BankYear();
    EntryInput typed{QDate(2026, 4, 1), BookKind::Bank, Bank, EntryPage::Category, QStringLiteral("未分類"),
                     QStringLiteral("ﾃﾞﾝｷ"), {}, Currency::fromYen(500)};
    ASSERT_TRUE(StoreEntry(ld, typed, {}, {}).stored); // imported before the rule existed
    typed.description = QStringLiteral("ATM");
    typed.expense = Currency::fromYen(30000);
    ASSERT_TRUE(StoreEntry(ld, typed, {}, {}).stored); // typed by hand, after the 4/1 salary on the statement

    // 4/1: the salary came in before the ATM withdrawal; the book holds the ATM line first, so only the
    // day's end can be compared: 200,000 - 500 - 30,000 + 250,000 = 419,500.
    const QByteArray csv = Utf8("日付,摘要,出金,入金,残高\n"
                                "2026/4/1,ﾃﾞﾝｷ,500,,199500\n2026/4/1,給与,,\"250,000\",449500\n2026/4/1,ATM,\"30,000\",,419500\n"
                                "2026/4/30,,,12,419512\n2026/5/1,CAFÉ,300,,419212\n2026/5/2,ｼｮｯﾌﾟ〜ﾐﾅﾐ,200,,419012\n");
    const std::vector<ImportRule> rules{{QStringLiteral("ﾃﾞﾝｷ"), QStringLiteral("水道光熱費"), QStringLiteral("電気料金")}};
    const ImportPlan plan = Plan(ld, ReadBytes(csv).rows, rules);
    std::vector<RowMark> marks;
    for (const PlannedRow& r : plan.rows)
        marks.push_back(r.mark);
    EXPECT_EQ(marks, (std::vector<RowMark>{RowMark::Duplicate, RowMark::Store, RowMark::Duplicate, RowMark::Store,
                                            RowMark::BadText, RowMark::Store}));
    EXPECT_EQ(plan.rows[3].description, NoDescription);
    EXPECT_EQ(plan.rows[5].description, QStringLiteral("ｼｮｯﾌﾟ～ﾐﾅﾐ"));
    EXPECT_EQ(RowMarkText(RowMark::BadText), QStringLiteral("使えない文字"));
    // The CAFÉ row left out, the book ends 300 higher than the statement from 5/1 on: 419,512 - 200.
    ASSERT_TRUE(plan.mismatch);
    EXPECT_EQ(plan.mismatchText(), QStringLiteral("残高不一致 2026/05/02 帳簿 419,312 明細 419,012"));
    EXPECT_EQ(plan.summary(), QStringLiteral("取込 3件 重複 2件 対象外 0件 除外 1件（使えない文字 1件）"));

    // A day listed newest first reads in its own order by the balances.
    const Read newestFirst = ReadBytes(Utf8("日付,摘要,出金,入金,残高\n2026/6/1,B,100,,199800\n2026/6/1,A,100,,199900\n"));
    ASSERT_EQ(newestFirst.rows.size(), 2u);
    EXPECT_EQ(newestFirst.rows[0].text, QStringLiteral("A"));
    EXPECT_FALSE(Plan(BankYear(), newestFirst.rows).mismatch);
}
