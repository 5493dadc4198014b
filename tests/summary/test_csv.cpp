// The CSV export lines, the file it writes and the category-to-code table.
#include "summary/logic/CodeTable.h"
#include "summary/logic/CsvExport.h"

#include "common/Errors.h"
#include "support/LedgerFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Bank = QStringLiteral("預金");
// Repeats the kind field of the petty book lines added in CsvFixture. The category of a transfer
// is a separate text: 小口現金 goes with the kind 小口, while for a bank transfer both are 預金.
const QString Petty = QStringLiteral("小口");
const QString MainKind = QStringLiteral("現金");
const QString MainName = QStringLiteral("現金出納帳");

// A stored line with every field given; the month tag follows the date.
QString Line(const QString& date, const QString& category, const QString& description, const QString& income,
             const QString& expense, const QString& balance, const QString& kind, const QString& name,
             const QString& partnerKind, const QString& partnerName)
{
    // The date has to parse as yyyy/MM/dd. An invalid QDate has month 0, and the tag would then no
    // longer fit the date field.
    const QDate d = QDate::fromString(date, "yyyy/MM/dd");
    // Fields are joined without quoting, so a comma inside an argument would shift everything
    // after it. The last two arguments name the partner book: the tests repeat the entry's own
    // book there for an ordinary entry and give a different one for a transfer.
    return MonthTag(d.month()) + ',' + date + ",0," + category + ',' + description + ',' + income + ',' + expense + ','
         + balance + ',' + kind + ',' + name + ',' + partnerKind + ',' + partnerName + ',';
}

// Ledger and view state for one test, starting on the main book. lines() runs the export anew from
// both, so a test can switch the book, set a search or turn on all books between calls and compare
// the results.
struct CsvFixture {
    LedgerData ld;
    ViewState vs;
    // The balance column is each book's own running balance from these openings, whatever a line's
    // stored balance field says.
    CsvFixture()
    {
        SetFiscalYear(ld, 2013, 4);
        // The expected balances count from these openings: 10,000 for the main book, 1,000 for
        // petty 本店 and 5,000 for petty 予備. Bank A and petty 支店 get none, so theirs count from 0.
        ld.openingBalance = Currency::fromYen(10000);
        ld.pettyBooks.Add(QStringLiteral("z,小口,本店,1000,"));
        ld.pettyBooks.Add(QStringLiteral("z,小口,予備,5000,"));
        vs.bookKind = MainKind;
        vs.bookName = MainName;
    }
    void add(const QString& line) { ld.dataLines.Add(line); }
    QStringList lines(const CsvOptions& o = {}, const QHash<QString, QString>& codes = {}) const
    {
        return Lines(CsvExportLines(ld, vs, o, codes));
    }
    void book(const QString& kind, const QString& name)
    {
        vs.bookKind = kind;
        vs.bookName = name;
    }
};

// Ends in a comma just as the data lines do. The spaces inside the two-character words are
// full-width, and a half-width one would fail the comparison.
const QString TitleLine = QStringLiteral("種別,帳簿名,相手種別,相手帳簿名,日　付,科　目,摘　要,収　入,支　出,差引残高,");

} // namespace

TEST(CsvExport, DefaultsWriteTheTitleLineAndEveryColumnOfAnOrdinaryEntry)
{
    CsvFixture f;
    // The partner is the entry's own book, so the description gets no 《》 suffix. The balance is
    // 10,000 - 220 = 9,780.
    f.add(Line("2013/04/05", "交通費", "バス", "0", "220", "9780", MainKind, MainName, MainKind, MainName));
    EXPECT_EQ(f.lines(), (QStringList{TitleLine,
                                      "現金,現金出納帳,現金,現金出納帳,2013/04/05,交通費,バス,0,220,9780,"}));
}

// A transfer of 10,000 from the main book to bank book A, seen from each of its two books, and the
// other transfers whose description names the other book.
TEST(CsvExport, ATransferNamesTheOtherBookAndIsSeenFromTheCurrentBook)
{
    struct Case {
        const char* what;
        QString line, kind, name, expected;
    };
    // The stored balance 5,000 fits neither view: the main book ends at 10,000 - 10,000 = 0 and
    // bank A at 0 + 10,000 = 10,000.
    const QString mainToBank = Line("2013/04/10", "預金", "預入", "0", "10000", "5000", MainKind, MainName, Bank, "A");
    // Paid out of 本店, this leaves 1,000 - 300 = 700; received by 支店 it gives 0 + 300 = 300, with
    // income and expense exchanged.
    const QString pettyToPetty = Line("2013/05/01", "小口現金", "補充", "0", "300", "700", Petty, "本店", Petty, "支店");
    // Seen from 本店 the 1,000 is income on top of its opening 1,000, hence 2,000 and not the stored
    // 4,000.
    const QString mainToPetty = Line("2013/05/02", "小口現金", "渡し", "0", "1000", "4000", MainKind, MainName, Petty, "本店");
    // The first four columns stay as posted from either side, posting book first and partner
    // second. Only the amounts, the balance and the name in 《》 depend on the book being viewed.
    const Case cases[] = {
        {"bank A, the line posted by the main book", mainToBank, Bank, "A",
         "現金,現金出納帳,預金,A,2013/04/10,預金,預入　《現金出納帳》,10000,0,10000,"},
        {"the main book, its own line", mainToBank, MainKind, MainName,
         "現金,現金出納帳,預金,A,2013/04/10,預金,預入　《A》,0,10000,0,"},
        {"petty 本店, its own line to 支店", pettyToPetty, Petty, "本店",
         "小口,本店,小口,支店,2013/05/01,小口現金,補充　《支店》,0,300,700,"},
        {"petty 支店, the line of 本店", pettyToPetty, Petty, "支店",
         "小口,本店,小口,支店,2013/05/01,小口現金,補充　《本店》,300,0,300,"},
        {"petty 本店, the line of the main book", mainToPetty, Petty, "本店",
         "現金,現金出納帳,小口,本店,2013/05/02,小口現金,渡し　《現金出納帳》,1000,0,2000,"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the transfers of earlier cases out of the running
        // balance.
        CsvFixture f;
        f.add(c.line);
        f.book(c.kind, c.name);
        CsvOptions o;
        o.titleRow = false;
        EXPECT_EQ(f.lines(o), QStringList{c.expected}) << c.what;
    }
}

TEST(CsvExport, OneBookLeavesOutOtherBooksAndAllBooksWritesEveryLineAsStored)
{
    CsvFixture f;
    // These three lines give the balances expected below: the main book goes 10,000 + 50,000 =
    // 60,000 and then 60,000 - 10,000 = 50,000, while petty 予備 goes 5,000 - 1,200 = 3,800 on its
    // own.
    f.add(Line("2013/04/01", "売上", "店頭", "50000", "0", "50000", MainKind, MainName, MainKind, MainName));
    f.add(Line("2013/04/05", "消耗品費", "文具", "0", "1200", "3800", Petty, "予備", Petty, "予備"));
    f.add(Line("2013/04/10", "預金", "預入", "0", "10000", "40000", MainKind, MainName, Bank, "A"));
    CsvOptions o;
    o.titleRow = false;
    f.book(Bank, "A");
    EXPECT_EQ(f.lines(o), QStringList{"現金,現金出納帳,預金,A,2013/04/10,預金,預入　《現金出納帳》,10000,0,10000,"});

    // The box wins over the book shown: no names added, no amounts exchanged, and each line with the
    // balance of the book it was posted in.
    f.vs.allBooks = true;
    EXPECT_EQ(f.lines(o), (QStringList{"現金,現金出納帳,現金,現金出納帳,2013/04/01,売上,店頭,50000,0,60000,",
                                       "小口,予備,小口,予備,2013/04/05,消耗品費,文具,0,1200,3800,",
                                       "現金,現金出納帳,預金,A,2013/04/10,預金,預入,0,10000,50000,"}));
}

TEST(CsvExport, TheCategorySearchTakesExactMatchesFromEveryMonth)
{
    CsvFixture f;
    f.add(Line("2013/04/05", "交通費", "バス", "0", "220", "9780", MainKind, MainName, MainKind, MainName));
    // 交通費用 begins with the search text and must still be left out, which a prefix or substring
    // match would get wrong.
    f.add(Line("2013/06/01", "交通費用", "似た科目", "0", "1", "9779", MainKind, MainName, MainKind, MainName));
    f.add(Line("2014/03/31", "交通費", "電車", "0", "180", "9599", MainKind, MainName, MainKind, MainName));
    // The category matches here, but the line belongs to a petty book while the main book is
    // shown, so it is left out too.
    f.add(Line("2014/03/31", "交通費", "他の帳簿", "0", "50", "950", Petty, "予備", Petty, "予備"));
    f.vs.categoryKey = QStringLiteral("交通費");
    CsvOptions o;
    // A new CsvOptions has every column on, so the set is cleared before single columns are
    // picked.
    o.columns.fill(false);
    o.columns[CsvDate] = o.columns[CsvDescription] = true;
    EXPECT_EQ(f.lines(o), (QStringList{"日　付,摘　要,", "2013/04/05,バス,", "2014/03/31,電車,"}));
}

TEST(CsvExport, ChosenColumnsKeepTheirOrderAndTheTitleLineIsOptional)
{
    CsvFixture f;
    f.add(Line("2013/04/05", "交通費", "バス", "0", "220", "9780", MainKind, MainName, MainKind, MainName));
    CsvOptions o;
    o.columns.fill(false);
    // Income is set before the date, yet the date is written first: the order comes from the
    // columns, not from the order of ticking.
    o.columns[CsvIncome] = o.columns[CsvDate] = true;
    EXPECT_EQ(f.lines(o), (QStringList{"日　付,収　入,", "2013/04/05,0,"}));
    o.titleRow = false;
    // Added to the two columns already on, which makes four: book kind, date, income and balance.
    o.columns[CsvBalance] = o.columns[CsvBookKind] = true;
    EXPECT_EQ(f.lines(o), QStringList{"現金,2013/04/05,0,9780,"});
    o.columns.fill(false);
    EXPECT_EQ(f.lines(o), QStringList{""}); // nothing ticked: one empty line per entry
}

TEST(CsvExport, CodesReplaceTheCategoryAndAMissingCodeLeavesTheFieldEmpty)
{
    CsvFixture f;
    f.add(Line("2013/04/05", "交通費", "バス", "0", "220", "9780", MainKind, MainName, MainKind, MainName));
    f.add(Line("2013/04/06", "雑費", "茶", "0", "100", "9680", MainKind, MainName, MainKind, MainName));
    CsvOptions o;
    o.titleRow = false;
    o.columns.fill(false);
    o.columns[CsvCategory] = o.columns[CsvExpense] = true;
    // 雑費 is left out of the table on purpose. With codes on, its field becomes empty but keeps its
    // comma, so the expense stays in the second column.
    const QHash<QString, QString> codes{{"交通費", "601"}};
    EXPECT_EQ(f.lines(o, codes), (QStringList{"交通費,220,", "雑費,100,"})); // the box decides, not the table
    o.codes = true;
    EXPECT_EQ(f.lines(o, codes), (QStringList{"601,220,", ",100,"}));
}

TEST(CsvFile, WritesCodePage932WithCrLfAndLeavesAnOldFileWhenItCannotBeWritten)
{
    TempDir t;
    LightStringList lines;
    lines.Add(QStringLiteral("日　付,摘　要,"));
    lines.Add(QStringLiteral("2013/04/05,ｶﾞｿﾘﾝ漢,"));
    WriteCsvFile(t.path("out.csv"), lines);
    const QByteArray bytes = t.read("out.csv");
    // Each half-width kana, the voiced mark included, takes one byte and 漢 takes two. The second
    // bytes of 付 and 要 fall in the ASCII range, which is why they stand here as the letters t and
    // v.
    EXPECT_EQ(bytes, QByteArray("\x93\xfa\x81\x40\x95t,\x93\x45\x81\x40\x97v,\r\n"
                                "2013/04/05,\xb6\xde\xbf\xd8\xdd\x8a\xbf,\r\n"));

    // A character code page 932 cannot hold stops the write before the file is touched.
    lines.Add(QStringLiteral("2013/04/06,😀,"));
    EXPECT_THROW(WriteCsvFile(t.path("out.csv"), lines), IoError);
    EXPECT_EQ(t.read("out.csv"), bytes);
    EXPECT_THROW(WriteCsvFile(t.path("no such folder/out.csv"), lines), IoError);
}

TEST(CodeTable, LoadCreatesAMissingFileAndReadsCategoriesWithAndWithoutCodes)
{
    TempDir t;
    const QString path = CodeTable::FilePath(t.dir.path());
    EXPECT_TRUE(path.endsWith("/in_code.dat"));
    CodeTable table;
    table.Load(path);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_TRUE(QFile::exists(path));

    // Four shapes of line: with a code, with nothing after the equals sign, without an equals
    // sign, and with two of them. The last is split at the first sign, so X gets the code a=b.
    t.write("in_code.dat", QByteArray("\x8c\xf0\x92\xca\x94\xef=601\r\n\x8e\x47\x94\xef=\r\n"
                                      "\x89\xef\x8b\x63\x94\xef\r\nX=a=b\r\n")); // 交通費=601, 雑費=, 会議費
    table.Load(path);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].category, "交通費");
    EXPECT_EQ(table.rows[0].code, "601");
    EXPECT_EQ(table.rows[1].category, "雑費");
    EXPECT_EQ(table.rows[1].code, "");
    EXPECT_EQ(table.rows[2].category, "会議費");
    EXPECT_EQ(table.rows[3].code, "a=b");
    EXPECT_EQ(table.CodeOf("交通費"), "601");
    // An unknown category gives the same empty text as one stored without a code, so CodeOf cannot
    // tell the two apart.
    EXPECT_EQ(table.CodeOf("旅費"), "");

    CodeTable read;
    // Unlike Load, Read leaves the disk alone when the file is missing; both end with an empty
    // table.
    read.Read(t.path("missing.dat"));
    EXPECT_TRUE(read.rows.empty());
    EXPECT_FALSE(QFile::exists(t.path("missing.dat")));
}

TEST(CodeTable, TheMasterFillsTheTopInItsOrderAndADeletedCategoryComesBackWithoutCode)
{
    TempDir t;
    const QString path = CodeTable::FilePath(t.dir.path());
    CodeTable table;
    table.rows = {{"雑費", "9"}, {"交通費", "601"}};
    const QStringList master{"売上", "交通費", "", "仕入"};
    // Only 売上 and 仕入 are new, so they go on top in master order. The empty name is skipped, 交通費
    // keeps its place and code, and 雑費 stays although the master lacks it.
    table.MergeMaster(master);
    const auto categories = [&] {
        QStringList out;
        for (const CodeRow& r : table.rows)
            out << r.category + '=' + r.code;
        return out;
    };
    EXPECT_EQ(categories(), (QStringList{"売上=", "仕入=", "雑費=9", "交通費=601"}));

    EXPECT_FALSE(table.MoveUp(0));
    EXPECT_FALSE(table.MoveDown(3));
    // 交通費 rises above 雑費, then 売上 sinks below 仕入. The refused moves at both ends before this
    // changed nothing.
    EXPECT_TRUE(table.MoveUp(3));
    EXPECT_TRUE(table.MoveDown(0));
    EXPECT_EQ(categories(), (QStringList{"仕入=", "売上=", "交通費=601", "雑費=9"}));
    EXPECT_TRUE(table.Remove(2));
    // Removing 交通費 left three rows, so index 3 is now past the end and is refused.
    EXPECT_FALSE(table.Remove(3));
    table.Save(path);
    EXPECT_EQ(t.read(path), QByteArray("\x8e\x64\x93\xfc=\r\n\x94\x84\x8f\xe3=\r\n\x8e\x47\x94\xef=9\r\n"));

    CodeTable again;
    again.Load(path);
    // 仕入 and 売上 came back from the file, so 交通費 is the only new name and lands in row 0, its old
    // code 601 gone.
    again.MergeMaster(master);
    EXPECT_EQ(again.rows[0].category, "交通費");
    EXPECT_EQ(again.rows[0].code, "");
    EXPECT_EQ(again.Lookup().value("雑費"), "9");
}
