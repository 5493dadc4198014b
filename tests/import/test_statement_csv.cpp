// Reading statement files: encodings, the CSV split, the date and amount forms, the header, bad files.
#include "common/Errors.h"
#include "import/ImportPlan.h"
#include "import/StatementColumns.h"
#include "import/StatementCsv.h"
#include "import/StatementValues.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Encodes a UTF-8 literal as Shift-JIS bytes, going through QString because that is what
// QStringEncoder takes. The codec is looked up by name at run time, so these tests need a Qt build
// that knows windows-31j.
QByteArray Cp932(const char* utf8)
{
    QByteArray out;
    const QString text = QString::fromUtf8(utf8);
    QStringEncoder encoder("windows-31j");
    out = encoder.encode(text);
    return out;
}

// The whole read of a file's bytes with the built-in column names: the problem's message, or "".
QString ReadProblem(const QByteArray& bytes)
{
    // Runs the three stages in order, split, header, rows, and stops at the first that fails,
    // since each needs what the one before produced. The rows themselves are thrown away; only the
    // message counts.
    StatementTable table;
    StatementProblem problem;
    if (!ReadStatementCsv(bytes, table, problem))
        return problem.message();
    const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
    // FindColumns gives no StatementProblem, only an empty optional, so the text for a missing
    // date column is written here. The bad-file case that expects this sentence compares against
    // this literal.
    if (!map)
        return QStringLiteral("日付の列が見つかりません。");
    std::vector<StatementRow> rows;
    if (!ReadStatementRows(table, *map, rows, problem))
        return problem.message();
    return {};
}

} // namespace

// The three inputs differ in line ends as well as encoding: CRLF for CP932, LF after the byte
// order mark, and a lone CR with no line end after the last row. Each must still give two records,
// with the comma inside the quotes kept and the half-width kana not widened.
TEST(StatementCsv, DecodesEachEncodingAndKeepsQuotedCellsWhole)
{
    const struct {
        QByteArray bytes;
        StatementEncoding encoding;
    } cases[] = {
        {Cp932("\"日付\",\"摘要\"\r\n\"2026/4/1\",\"ﾃﾞﾝｷ, 4月分\"\r\n"), StatementEncoding::Cp932},
        {QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("日付,摘要\n2026/4/1,\"ﾃﾞﾝｷ, 4月分\"\n").toUtf8(),
         StatementEncoding::Utf8Bom},
        {QString::fromUtf8("日付,摘要\r2026/4/1,\"ﾃﾞﾝｷ, 4月分\"").toUtf8(), StatementEncoding::Utf8},
    };
    for (const auto& c : cases) {
        StatementTable table;
        StatementProblem problem;
        ASSERT_TRUE(ReadStatementCsv(c.bytes, table, problem)) << problem.message().toStdString();
        EXPECT_EQ(table.encoding, c.encoding);
        ASSERT_EQ(table.records.size(), 2u);
        EXPECT_EQ(table.records[1].line, 2);
        EXPECT_EQ(table.records[1].cells, (QStringList{"2026/4/1", "ﾃﾞﾝｷ, 4月分"}));
    }
}

TEST(StatementCsv, SplitsQuotesAndLineBreaksInsideCellsCountingLines)
{
    // Line by line: 1 is the a row, where a doubled quote stands for one quote; 2 is blank; 3 and
    // 4 are one record, because its first cell holds a line feed; 5 has only empty cells; 6 is the
    // last row, without a line end.
    const auto records = SplitCsv(u"a,\"b \"\"x\"\"\",c\r\n\r\n\"two\nlines\",  d  ,\n,,\nlast,");
    ASSERT_EQ(records.size(), 3u); // the blank line and the line of empty cells are left out
    EXPECT_EQ(records[0].cells, (QStringList{"a", "b \"x\"", "c"}));
    EXPECT_EQ(records[1].line, 3);
    // Blanks around an unquoted cell are trimmed, and a comma at the end of the line makes one
    // more empty cell.
    EXPECT_EQ(records[1].cells, (QStringList{"two\nlines", "d", ""}));
    EXPECT_EQ(records[2].line, 6);
    EXPECT_EQ(records[2].cells, (QStringList{"last", ""}));
}

TEST(StatementValues, ReadsEveryDateForm)
{
    // Era years are added to the year before the era began: 令和8 is 2018 + 8 = 2026 and H31 is 1988
    // + 31 = 2019, while 元年 counts as year 1. Full-width digits and a time after the date are
    // accepted too.
    const struct {
        const char16_t* text;
        QDate date;
    } good[] = {
        {u"2026/1/5", {2026, 1, 5}},        {u"2026/01/05", {2026, 1, 5}},     {u"2026-01-05", {2026, 1, 5}},
        {u"20260105", {2026, 1, 5}},        {u"2026.1.5", {2026, 1, 5}},       {u"2026年1月5日", {2026, 1, 5}},
        {u"令和8年1月5日", {2026, 1, 5}},   {u"R08.01.05", {2026, 1, 5}},      {u"R8/1/5", {2026, 1, 5}},
        {u"r08.01.05", {2026, 1, 5}},       {u"令和元年5月1日", {2019, 5, 1}}, {u"H31.04.30", {2019, 4, 30}},
        {u"平成30年12月31日", {2018, 12, 31}}, {u"２０２６／１／５", {2026, 1, 5}}, {u" 2026/01/05 10:31 ", {2026, 1, 5}},
    };
    for (const auto& c : good) {
        QDate date;
        EXPECT_TRUE(ReadStatementDate(c.text, date)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(date, c.date) << QString::fromUtf16(c.text).toStdString();
    }
    // Refused are days that do not exist, a two-digit year without an era, era year 0, an unknown
    // era letter, letters stuck to the date, nine digits in a row, and plain words such as a
    // total's label.
    for (const char16_t* bad : {u"", u"2026/13/1", u"2026/2/30", u"26/1/5", u"令和0年1月1日", u"X08.01.05", u"2026/1/5x",
                                u"202601051", u"合計"}) {
        QDate date;
        EXPECT_FALSE(ReadStatementDate(bad, date)) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(StatementValues, ReadsEveryAmountForm)
{
    // A negative amount may be written with either minus sign, a triangle or parentheses, in half
    // or full width. The backslash counts as a yen sign because Japanese fonts draw that CP932
    // byte as one. A written 0 is an amount, so present must be true for it.
    const struct {
        const char16_t* text;
        qint64 yen;
    } good[] = {
        {u"1,234", 1234},  {u"\uFFE51,234", 1234}, {u"\u00A51,234", 1234}, {u"1,234円", 1234}, {u"１，２３４", 1234},
        {u"-500", -500},   {u"−500", -500},        {u"▲500", -500},         {u"△500", -500},   {u"(500)", -500},
        {u"（５００）", -500}, {u"+12,000", 12000}, {u" 0 ", 0},            {u"\\1,000", 1000},
    };
    for (const auto& c : good) {
        Currency amount;
        bool present = false;
        EXPECT_TRUE(ReadStatementAmount(c.text, amount, present)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_TRUE(present);
        EXPECT_EQ(amount, Currency::fromYen(c.yen)) << QString::fromUtf16(c.text).toStdString();
    }
    Currency amount;
    // Starts as true so that the checks below show the reader clearing it. An empty cell or a lone
    // yen sign reads without error but holds no amount, which differs from a written 0.
    bool present = true;
    EXPECT_TRUE(ReadStatementAmount(u"", amount, present));
    EXPECT_FALSE(present);
    EXPECT_TRUE(ReadStatementAmount(u"￥", amount, present));
    EXPECT_FALSE(present);
    EXPECT_TRUE(ReadStatementAmount(u"12.5", amount, present));
    // The raw value counts ten-thousandths of a yen: 12.5 × 10000 = 125000. Four decimals
    // therefore fit, while 1.23456 in the list below has five and is refused.
    EXPECT_EQ(amount, Currency::fromRaw(125000));
    // Besides stray signs and letters, this holds an unpaired parenthesis from either side, a
    // minus after the digits, and a number of 17 nines, which times 10000 no longer fits in 64
    // bits.
    for (const char16_t* bad : {u"12a4", u"--5", u"(5", u"5)", u"5-", u"1.23456", u"-", u"99999999999999999", u"1 2x"}) {
        EXPECT_FALSE(ReadStatementAmount(bad, amount, present)) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(StatementColumns, FindsTheHeaderAfterPreambleLinesAndItsVariants)
{
    StatementTable table;
    table.records = SplitCsv(u"照会結果\n口座,1234567\nお取扱日,お取引内容（摘要）,お引出し（円）,お預入れ[円],差引残高\n2026/4/1,a,1,,2\n");
    const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
    ASSERT_TRUE(map);
    // The header is a zero-based index into the records, so two lines of preamble give 2.
    EXPECT_EQ(map->header, 2);
    // Column indexes are zero-based and -1 marks a role that was not found. This header has
    // separate columns for money out and in, so the single amount column stays at -1. The
    // bracketed suffixes on the names do not stop the match.
    EXPECT_EQ(map->column, (std::array<int, ColumnRoleCount>{0, 1, 2, 3, -1, 4}));

    // No names found: the user's numbers, rows from the first record whose date reads.
    table.records = SplitCsv(u"照会結果\nDate,Memo,Amount\n2026/4/1,a,-100\n");
    EXPECT_FALSE(FindColumns(table, BuiltInColumns()));
    ColumnProfile numbers;
    QString problem;
    ASSERT_TRUE(ParseColumnNumbers(QStringLiteral("date=1,text=2,amount=3"), numbers, problem));
    const std::optional<ColumnMap> byNumber = FindColumns(table, numbers);
    ASSERT_TRUE(byNumber);
    std::vector<StatementRow> rows;
    StatementProblem bad;
    ASSERT_TRUE(ReadStatementRows(table, *byNumber, rows, bad));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[0].amount, Currency::fromYen(-100));

    // Refused in turn: a column below 1, numbers without the date, an unknown role, a value that
    // is no number, and a role without a value.
    for (const char* text : {"date=0", "text=2", "date=1,colour=2", "date=x", "date"})
        EXPECT_FALSE(ParseColumnNumbers(QString::fromUtf8(text), numbers, problem)) << text;
}

// Banks' own spellings, found by the words they contain when no listed name matches.
TEST(StatementColumns, HeadersSpelledTheBanksWayAreFoundByTheirWords)
{
    // Near misses matter here. 摘要 wins over 摘要内容 beside it, 入出金 is the signed amount and neither
    // money in nor money out, 入出金先内容 is text although it contains 入出金, and 現在（貸付）高 is not taken
    // for a balance.
    const struct {
        const char16_t* csv;
        std::array<int, ColumnRoleCount> columns; // date, text, out, in, amount, balance
    } cases[] = {
        {u"日付,摘要,摘要内容,支払い金額,預かり金額,差引残高\n", {0, 1, 3, 4, -1, 5}},
        {u"年月日,お引出し,お預入れ,お取り扱い内容,残高\n", {0, 3, 1, 2, -1, 4}},
        {u"取扱日付,受入金額（円）,払出金額（円）,詳しい内容,現在（貸付）高\n", {0, 3, 2, 1, -1, -1}},
        {u"取引日,入出金(円),取引後残高(円),入出金先内容\n", {0, 3, -1, -1, 1, 2}},
    };
    for (const auto& c : cases) {
        StatementTable table;
        table.records = SplitCsv(c.csv);
        const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
        ASSERT_TRUE(map) << QString::fromUtf16(c.csv).toStdString();
        EXPECT_EQ(map->column, c.columns) << QString::fromUtf16(c.csv).toStdString();
    }
}

TEST(StatementColumns, ProfilesRoundTripAndNamesStayInsideTheFolder)
{
    TempDir work;
    ColumnProfile saved;
    QString problem;
    ASSERT_TRUE(ParseColumnNumbers(QStringLiteral("date=2,text=4,out=5,in=6,balance=7"), saved, problem));
    saved.name = QStringLiteral("地方銀行");
    WriteProfile(work.dir.path(), saved);
    // The same object is saved again under another name, with the date now found by its heading
    // instead of by number. Reading the first profile back afterwards shows that the second write
    // left it alone.
    saved.name = QStringLiteral("カード");
    saved[ColumnRole::Date] = ColumnSpec{{QStringLiteral("ご利用日")}, -1};
    WriteProfile(work.dir.path(), saved);
    EXPECT_EQ(ProfileNames(work.dir.path()), (QStringList{"カード", "地方銀行"}));
    const ColumnProfile read = ReadProfile(work.dir.path(), QStringLiteral("地方銀行"));
    // Numbers are typed from 1 and held from 0, so date=2 comes back as 1 and balance=7 as 6. A
    // role that was not given stays at -1.
    EXPECT_EQ(read[ColumnRole::Date].number, 1);
    EXPECT_EQ(read[ColumnRole::Balance].number, 6);
    EXPECT_EQ(read[ColumnRole::Amount].number, -1);
    EXPECT_EQ(ReadProfile(work.dir.path(), QStringLiteral("カード"))[ColumnRole::Date].names, QStringList{"ご利用日"});

    for (const char* name : {"", "../x", "a/b", "..", ".hidden", "a\\b", " x"})
        EXPECT_FALSE(IsValidProfileName(QString::fromUtf8(name))) << name;
    saved.name = QStringLiteral("../../escape");
    // WriteProfile refuses such a name by itself; a caller need not have asked IsValidProfileName
    // first.
    EXPECT_THROW(WriteProfile(work.dir.path(), saved), AppError);
    EXPECT_FALSE(QFileInfo::exists(work.dir.path() + QStringLiteral("/escape.dat")));
}

TEST(StatementColumns, ShippedProfilesFindTheGenericHeaders)
{
    // The program folder's profiles, as they are copied into the work folder.
    const QString work = QStringLiteral(ZENICHO_PROGRAM_DATA);
    const QStringList names = ProfileNames(work);
    // Without this an empty folder would let the loop below pass without testing a single profile.
    ASSERT_FALSE(names.isEmpty());
    StatementTable table;
    // Two headings, one in the style of a bank account and one of a card. A profile passes when it
    // finds a usable header in either of them.
    table.records = SplitCsv(u"お取引日,お取引内容,お引出し,お預入れ,残高\nご利用日,ご利用店名,ご利用金額\n");
    for (const QString& name : names) {
        const std::optional<ColumnMap> map = FindColumns(table, ReadProfile(work, name));
        ASSERT_TRUE(map) << name.toStdString();
        EXPECT_TRUE(map->usable()) << name.toStdString();
    }
}

TEST(StatementFiles, BadFilesNameTheLineAndColumn)
{
    // Messages name lines and columns counted from 1, preamble included. For the overlong line the
    // size is 9 bytes up to the second comma, 2097152 letters, 3 bytes for the tail and 1 for the
    // carriage return: 2097165. The line feed is not counted.
    const struct {
        QByteArray bytes;
        // Empty where the file must read without a problem, as with a header that has no rows
        // under it.
        const char* message;
    } cases[] = {
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "CSV ファイルではありません (文字でないバイトがあります)。"},
        {Cp932("ただの文章です。\r\n二行目\r\n"), "CSV ファイルではありません (カンマで区切られた行がありません)。"},
        {Cp932("名前,値\r\na,1\r\n"), "日付の列が見つかりません。"},
        {Cp932("日付,摘要,出金\r\n"), ""},
        // Said at the header, with the names found there.
        {Cp932("明細\r\n日付,摘要,,メモ\r\n2026/4/1,a\r\n"), "2行目: 金額の列 (出金・入金または金額) が見つかりません（見出し: 日付、摘要、メモ）。"},
        {Cp932("明細\r\n日付,摘要,出金,入金\r\n2026/4/1,a,100,\r\n2026/13/45,b,100,\r\n"),
         "4行目 日付 (1列目): 日付として読めません: 2026/13/45"},
        {Cp932("日付,摘要,出金,入金\r\n2026/4/1,a,1O0,\r\n"), "2行目 出金 (3列目): 金額として読めません: 1O0"},
        {Cp932("日付,摘要,金額,残高\r\n2026/4/1,a,100,1.2.3\r\n"), "2行目 残高 (4列目): 金額として読めません: 1.2.3"},
        // A quote never closed would swallow every row after it.
        {Cp932("日付,摘要,出金,入金\r\n2026/4/1,\"ｶ)ﾔﾏﾀﾞ,1000,\r\n2026/4/2,b,5,\r\n"), "2行目: 引用符 (\") が閉じていません。"},
        // A row with an amount and no date is said, not dropped; a total line is passed over.
        {Cp932("日付,摘要,出金,入金\r\n2026/4/1,a,1000,\r\n,b,500,\r\n"), "3行目 日付 (1列目): 日付がありません。"},
        {Cp932("日付,摘要,出金,入金\r\n2026/4/1,a,1000,\r\n,合計,1000,\r\n"), ""},
        // A line longer than the year reader takes is refused before it is split.
        {Cp932("日付,摘要,出金,入金\r\n2026/4/1,") + QByteArray(2 << 20, 'x') + ",1,\r\n",
         "2行目: 行が長すぎます (2097165 バイト。1048576 バイトまで)。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadProblem(c.bytes), QString::fromUtf8(c.message)) << c.message;
}
