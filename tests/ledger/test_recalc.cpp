#include "common/Errors.h"
#include "ledger/BookBalances.h"
#include "ledger/RunningBalances.h"
#include "support/LedgerFixture.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct RecalcTest : ::testing::Test {
    LedgerData ld;
    void SetUp() override { SetFiscalYear(ld, 2013, 4); }
    Currency yen(int64_t y) { return Currency::fromYen(y); }
};

TEST_F(RecalcTest, MainBookBalancesAndMonthCarries)
{
    ld.openingBalance = yen(10000);
    ld.currentMonth = 5;
    ld.dataLines.Add(Entry("2013/04/10", "5000", "0"));
    ld.dataLines.Add(Entry("2013/05/02", "0", "3000"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"15000");
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"12000");
    EXPECT_EQ(ld.monthCarry[4], yen(15000));
    for (int m : {5, 6, 9, 12, 1, 3})
        EXPECT_EQ(ld.monthCarry[m], yen(12000)) << m;
    EXPECT_EQ(ld.monthCarry[13], Currency());
    EXPECT_EQ(ld.bookOpening, yen(10000));
    EXPECT_EQ(ld.bookBalance, yen(12000));
    EXPECT_EQ(ld.currentCarry, yen(12000));
    ld.currentMonth = 13;
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.currentCarry, Currency());
}

TEST_F(RecalcTest, TransferIsMirroredInThePartnerBook)
{
    ld.openingBalance = yen(10000);
    ld.pettyBooks.Add("z,小口,P,500,");
    ld.dataLines.Add(Entry("2013/04/10", "0", "2000", BookKind::Main, CashBookTitle, BookKind::Petty, "P"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.bookBalance, yen(8000));
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"8000");
    RecalculateBook(ld, 0, BookKind::Petty, "P");
    EXPECT_EQ(ld.bookOpening, yen(500));
    EXPECT_EQ(ld.bookBalance, yen(2500));
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"2500");
}

// A book's running balance sums each line's own change first, as the recalculation does: near the
// limit of an amount the other order would cut a balance the year holds (a finding of the invariant
// sessions: 0 - 40,087, then -922,337,203,685,477.5807 in and -99,999,999,999,999 out).
TEST_F(RecalcTest, RunningBalancesAreTheRecalculatedOnesOfEachBook)
{
    ld.pettyBooks.Add("z,小口,P,500,");
    ld.dataLines.Add(Entry("2013/04/10", "0", "40087"));
    ld.dataLines.Add(Entry("2013/04/20", "-922337203685477.5807", "-99999999999999"));
    ld.dataLines.Add(Entry("2013/04/25", "0", "1000", BookKind::Main, CashBookTitle, BookKind::Petty, "P"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    RunningBalances balances(ld);
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"-822337203725565.5807");
    EXPECT_EQ(balances.after(1, BookKind::Main, CashBookTitle), TextToAmount(QStringLiteral("-822337203725565.5807")));
    EXPECT_EQ(balances.after(2, BookKind::Main, CashBookTitle), TextToAmount(QStringLiteral("-822337203726565.5807")));
    // P before its first line holds its opening, and sees the transfer come in.
    EXPECT_EQ(balances.after(1, BookKind::Petty, u"P"), yen(500));
    EXPECT_EQ(balances.after(2, BookKind::Petty, u"P"), yen(1500));
}

TEST_F(RecalcTest, OpeningBalanceOfBookLines)
{
    ld.pettyBooks.Add("z,小口,A,1200.5,");
    ld.pettyBooks.Add("z,小口,B,-300,");
    ld.bankBooks.Add("z,預金,A,7000,");
    struct Case { QString kind, name; int64_t want; };
    const Case cases[] = {
        {BookKind::Petty, "A", 0}, // not a whole number
        {BookKind::Petty, "B", -300},
        {BookKind::Bank, "A", 7000},
        {BookKind::Bank, "Z", 0},
        {"全帳簿", "全帳簿", 0},
    };
    for (const Case& c : cases) {
        RecalculateBook(ld, 0, c.kind, c.name);
        EXPECT_EQ(ld.bookBalance, yen(c.want)) << c.kind.toStdString() << c.name.toStdString();
        EXPECT_EQ(ld.monthCarry[7], yen(c.want));
    }
}

TEST_F(RecalcTest, DatesOutsideTheYearCountForItsFirstAndLastMonth)
{
    ld.openingBalance = yen(100);
    ld.dataLines.Add(Entry("2013/03/15", "1", "0"));
    ld.dataLines.Add(Entry("2013/06/01", "10", "0"));
    ld.dataLines.Add(Entry("2014/04/02", "1000", "0"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.monthCarry[4], yen(101));
    EXPECT_EQ(ld.monthCarry[5], yen(101));
    EXPECT_EQ(ld.monthCarry[6], yen(111));
    EXPECT_EQ(ld.monthCarry[2], yen(111));
    EXPECT_EQ(ld.monthCarry[3], yen(1111));
}

TEST_F(RecalcTest, EmptyLedgerHoldsTheOpeningBalance)
{
    LedgerData empty;
    SetFiscalYear(empty, 2013, 4);
    empty.openingBalance = yen(42);
    RecalculateBook(empty, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(empty.bookBalance, yen(42));
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(empty.monthCarry[m], yen(42));
}

TEST_F(RecalcTest, PartialRecalculationStartsFromTheBooksOwnLines)
{
    ld.openingBalance = yen(1000);
    ld.dataLines.Add(Entry("2013/04/01", "100", "0"));
    ld.dataLines.Add(Entry("2013/04/02", "0", "0", BookKind::Bank, "X"));
    ld.dataLines.Add(Entry("2013/04/03", "0", "50"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    // A stored balance written by another book (a transfer's field holds one of its two books) must
    // not become the base: the restart sums the book's own lines before it.
    QString first = ld.dataLines[0];
    first.replace(",1100,", ",5000,");
    ld.dataLines.Put(0, first);
    ld.bookOpening = yen(7);
    RecalculateBook(ld, 2, BookKind::Main, CashBookTitle);
    EXPECT_EQ(Field(ld.dataLines[2], F_Balance), u"1050");
    EXPECT_EQ(ld.bookOpening, yen(7)); // not reset by a partial run
    // No earlier line of the book: the book's opening balance.
    RecalculateBook(ld, 1, BookKind::Bank, "X");
    EXPECT_EQ(ld.bookBalance, Currency());
}

TEST_F(RecalcTest, ShortLinesAreCompletedWithTheMainBook)
{
    ld.openingBalance = yen(0);
    // Nine fields with a trailing comma: the appended fields start with an empty one.
    ld.dataLines.Add("d04=,2013/04/10,0,c,t,300,0,,X,");
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.dataLines[0], u"d04=,2013/04/10,0,c,t,300,0,-300,X,,現金,現金出納帳,");
    // Its partner pair is now (現金, 現金出納帳): seen from the main book the amounts are mirrored.
    EXPECT_EQ(ld.bookBalance, yen(-300));
}

TEST_F(RecalcTest, QuotedFieldsAreRewrittenPlain)
{
    ld.dataLines.Add("d04=,2013/04/10,0,\"c\",t,300,0,,現金,現金出納帳,現金,現金出納帳,extra,");
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.dataLines[0], u"d04=,2013/04/10,0,c,t,300,0,300,現金,現金出納帳,現金,現金出納帳,");
}

TEST_F(RecalcTest, ABalanceFieldOfAnyLengthIsRewritten)
{
    const QString tail = QStringLiteral(",現金,現金出納帳,現金,現金出納帳,");
    ld.dataLines.Add("d04=,2013/04/10,0,c,t,300,0," + QString(300, u'0') + "7" + tail);
    ld.dataLines.Add("d04=,2013/04/11,0,c,t,0,100,300" + tail);
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.dataLines[0], "d04=,2013/04/10,0,c,t,300,0,300" + tail);
    EXPECT_EQ(ld.dataLines[1], "d04=,2013/04/11,0,c,t,0,100,200" + tail);
}

// Only a line that is exactly its twelve fields, each followed by a comma, has its balance replaced in
// place; any other is rebuilt from its fields.
TEST(LineFields, RebuildsUnchangedOnlyForTwelvePlainFields)
{
    struct Case { const char16_t* line; bool want; };
    const Case cases[] = {
        {u"d04=,2013/04/10,0,c,t,300,0,,現金,現金出納帳,現金,現金出納帳,", true},
        {u"d04=,2013/04/10,0,c,t,300,0,,現金,現金出納帳,現金,現金出納帳", false},        // no last comma
        {u"d04=,2013/04/10,0,c,t,300,0,,現金,現金出納帳,現金,現金出納帳,x,", false},     // thirteen fields
        {u"d04=,2013/04/10,0,\"c\",t,300,0,,現金,現金出納帳,現金,現金出納帳,", false}, // a quoted field
        {u"d04=,2013/04/10,0,c\"d,t,300,0,,現金,現金出納帳,現金,現金出納帳,", false},   // a quote inside
        {u"d04=,2013/04/10,0,c\r,t,300,0,,現金,現金出納帳,現金,現金出納帳,", false},    // a CR
        {u"d04=,2013/04/10,0,c,t,300,0,,現金,現金出納帳,現金,,", true},                 // empty last field
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        LineFields s;
        SplitLine(line, s);
        EXPECT_EQ(RebuildsUnchanged(line, s), c.want) << line.toStdString();
        if (c.want) {
            EXPECT_EQ(JoinEntryFields(s), line);
        }
    }
}

TEST_F(RecalcTest, ADayBetweenTwoPeriodsCountsForTheEarlierOne)
{
    SetFiscalYear(ld, 2016, 1);
    ld.periodEnd[2] = QDate(2016, 2, 28); // February 29 lies in no period
    ld.currentMonth = 12;
    ld.dataLines.Add(Entry("2016/01/10", "100", "0"));
    ld.dataLines.Add(Entry("2016/02/29", "50", "0"));
    RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.monthCarry[1], yen(100));
    EXPECT_EQ(ld.monthCarry[2], yen(150));
    EXPECT_EQ(ld.currentCarry, yen(150));
    EXPECT_EQ(ld.bookBalance, yen(150));
}

TEST_F(RecalcTest, AmountsBeyondTheRangeAreRefusedNotWrapped)
{
    ld.pettyBooks.Add("z,小口,Big,1000000000000000,");
    RecalculateBook(ld, 0, BookKind::Petty, "Big");
    EXPECT_EQ(ld.bookBalance, Currency()); // no whole number the program can hold: 0
    ld.dataLines.Add(Entry("2013/04/10", "900000000000000", "0"));
    ld.dataLines.Add(Entry("2013/04/11", "900000000000000", "0"));
    try {
        RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_TRUE(e.message().contains(u"2 行目")) << e.what();
    }
}

TEST_F(RecalcTest, UnreadableAmountStopsWithLineAndField)
{
    ld.dataLines.Add(Entry("2013/04/10", "5", "0"));
    ld.dataLines.Add(Entry("2013/04/11", "5x", "0"));
    try {
        RecalculateBook(ld, 0, BookKind::Main, CashBookTitle);
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_TRUE(e.message().contains(u"2 行目")) << e.what();
        EXPECT_TRUE(e.message().contains(u"収入")) << e.what();
    }
}

TEST_F(RecalcTest, RetagFollowsChangedClosingDays)
{
    ld.dataLines.Add(Entry("2013/04/25", "1", "0"));
    ld.dataLines.Add("d04=,2013/05/01,0,c,t,1,0,,現金,現金出納帳,現金,現金出納帳,x,y,");
    RetagLines(ld);
    EXPECT_EQ(Field(ld.dataLines[0], F_MonthTag), u"d04=");
    EXPECT_EQ(ld.dataLines[1], u"d05=,2013/05/01,0,c,t,1,0,,現金,現金出納帳,現金,現金出納帳,");
    // Close April on the 20th: the 25th now belongs to May.
    ld.periodEnd[4] = QDate(2013, 4, 20);
    ld.periodStart[5] = QDate(2013, 4, 21);
    RetagLines(ld);
    EXPECT_EQ(Field(ld.dataLines[0], F_MonthTag), u"d05=");
    // Before and after the year.
    ld.dataLines.Put(0, Entry("2013/01/05", "1", "0"));
    ld.dataLines.Put(1, Entry("2014/06/05", "1", "0"));
    RetagLines(ld);
    EXPECT_EQ(Field(ld.dataLines[0], F_MonthTag), u"d04=");
    EXPECT_EQ(Field(ld.dataLines[1], F_MonthTag), u"d03=");
}

TEST_F(RecalcTest, BookBalanceRowsInListOrderWithCurrentMonthCarry)
{
    ld.openingBalance = yen(1000);
    ld.currentMonth = 4;
    ld.pettyBooks.Add("z,小口,A,100,");
    ld.bankBooks.Add("z,預金,B,5000,");
    ld.pettyBooks.Add("z,小口,C,0,");
    ld.dataLines.Add(Entry("2013/04/02", "0", "300", BookKind::Petty, "A", BookKind::Bank, "B"));
    ld.dataLines.Add(Entry("2013/05/02", "0", "1234567", BookKind::Main, CashBookTitle, BookKind::Petty, "C"));
    RecalculateBooks(ld, BookKind::Petty, "A");
    const auto rows = BookBalanceRows(ld);
    QStringList cells;
    for (const auto& r : rows)
        cells << r.cell();
    EXPECT_EQ(cells, QStringList({"現金;現金出納帳;1,000;", "小口;A;-200;", "小口;C;0;", "預金;B;5,300;"}));
    // The current book A keeps its figures, while the field of the transfer between A and B holds what
    // opening the year leaves there whichever book is current: B's, the later in list order.
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"5300");
    EXPECT_EQ(ld.bookBalance, yen(-200));
    // The rows read the carries the recalculation kept: another month needs no new recalculation.
    ld.currentMonth = 5;
    EXPECT_EQ(BookBalanceRows(ld)[0].balance, u"-1,233,567");
    RecalculateBooks(ld, BookKind::Main, CashBookTitle);
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"5300");
}

} // namespace

namespace {

// The recalculation keeps a parse of every line between calls; whatever edits happen in between,
// its results must equal those of a ledger parsed from scratch.
TEST(RecalcAfterEdits, MatchesAFreshParseAfterEveryKindOfEdit)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    ld.openingBalance = Currency::fromYen(1000);
    ld.pettyBooks.Add("z,小口,A,100,");
    ld.bankBooks.Add("z,預金,B,200,");
    const QString books[][2] = {{BookKind::Main, CashBookTitle}, {BookKind::Petty, "A"}, {BookKind::Bank, "B"}};
    std::mt19937 rng(7);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto randomLine = [&](int day) {
        const auto& own = books[pick(3)];
        const auto& partner = pick(4) == 0 ? books[pick(3)] : own;
        const QDate d = QDate(2013, 4, 1).addDays(day);
        return Entry(d.toString("yyyy/MM/dd"), QString::number(pick(500)), QString::number(pick(500)), own[0], own[1],
                     partner[0], partner[1]);
    };
    for (int i = 0; i < 40; ++i)
        ld.dataLines.Add(randomLine(i * 9));

    for (int step = 0; step < 300; ++step) {
        const int n = ld.dataLines.Count();
        switch (pick(6)) {
        case 0: ld.dataLines.Put(pick(n), randomLine(pick(365))); break;
        case 1: ld.dataLines.Insert(pick(n + 1), randomLine(pick(365))); break;
        case 2: if (n > 1) ld.dataLines.Delete(pick(n)); break;
        case 3: { const int a = pick(n), b = pick(n); ld.dataLines.Exchange(a, b); break; }
        case 4: ld.dataLines.Put(pick(n), "d05=,2013/05/05,0,c,t,7,0,,X,"); break; // a short line
        default: break; // recalculate without an edit
        }
        const auto& book = books[pick(3)];
        const int stl = pick(3) == 0 ? pick(ld.dataLines.Count()) : 0;
        LedgerData fresh = ld;
        fresh.parsed = ParsedLines();
        MonthAmounts expected = stl == 0 ? MonthAmounts{} : ld.monthCarry;
        RecalculateBook(ld, stl, book[0], book[1]);
        RecalculateBook(fresh, stl, book[0], book[1]);
        ASSERT_EQ(Lines(ld.dataLines), Lines(fresh.dataLines)) << "step " << step;
        ASSERT_EQ(ld.monthCarry, fresh.monthCarry) << "step " << step;
        ASSERT_EQ(ld.bookBalance, fresh.bookBalance) << "step " << step;

        // The carries as the plain rule gives them: each line of the book sets its month and every
        // month after it to its balance, in ledger order; the ledger's last line closes the year.
        auto carryFrom = [&](int m, Currency q) {
            for (int c = m, k = 0; m >= 1 && k < 12; c = c % 12 + 1, ++k) {
                expected[static_cast<size_t>(c)] = q;
                if (c == ld.endMonth())
                    break;
            }
        };
        if (stl == 0)
            expected.fill(ld.bookOpening);
        for (int i = stl; i < ld.dataLines.Count(); ++i) {
            const bool member = (Field(ld.dataLines[i], F_BookKind) == book[0] && Field(ld.dataLines[i], F_BookName) == book[1])
                             || (Field(ld.dataLines[i], F_PartnerKind) == book[0] && Field(ld.dataLines[i], F_PartnerName) == book[1]);
            if (member)
                carryFrom(RecalcPeriodMonth(ld, ParseShortDate(Field(ld.dataLines[i], F_Date))),
                          TextToAmount(Field(ld.dataLines[i], F_Balance)));
        }
        if (stl < ld.dataLines.Count())
            carryFrom(RecalcPeriodMonth(ld, ParseShortDate(Field(ld.dataLines.Get(ld.dataLines.Count() - 1), F_Date))),
                      ld.bookBalance);
        for (int m = 1; m <= 12; ++m)
            ASSERT_EQ(ld.monthCarry[static_cast<size_t>(m)], expected[static_cast<size_t>(m)]) << "step " << step << " month " << m;
    }
}

} // namespace

namespace {

// The rebuild of every book walks the lines once and writes each line once; the lines and figures must
// end as they would if every book were recalculated and wrote its own lines in turn, also when a line
// cannot be read or a balance leaves the range half-way, where the error must be the same.
TEST(RecalcAllBooks, LeavesTheLinesOfEveryBookRecalculatedInTurn)
{
    // The last book has no book line: lines may name it, and it may be the book shown.
    const QString books[][2] = {{BookKind::Main, CashBookTitle}, {BookKind::Petty, "A"}, {BookKind::Bank, "B"},
                                {BookKind::Petty, "C"}, {BookKind::Bank, "X"}};
    std::mt19937 rng(11);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 60; ++round) {
        LedgerData ld;
        SetFiscalYear(ld, 2013, 4);
        ld.openingBalance = Currency::fromYen(1000);
        ld.currentMonth = 1 + pick(12);
        ld.pettyBooks.Add("z,小口,A,100,");
        ld.bankBooks.Add("z,預金,B,200,");
        ld.pettyBooks.Add("z,小口,C,0,");
        if (round % 3 == 1)
            ld.pettyBooks.Add("z,小口,A,100,"); // a book listed twice
        for (int i = 0; i < 30; ++i) {
            const auto& own = books[pick(5)];
            const auto& partner = pick(3) == 0 ? books[pick(5)] : own;
            QString line = Entry(QDate(2013, 4, 1).addDays(pick(365)).toString("yyyy/MM/dd"), QString::number(pick(900)),
                                 "0", own[0], own[1], partner[0], partner[1]);
            switch (pick(8)) {
            case 0: line.replace(QStringLiteral("科目"), QStringLiteral("\"科目\"")); break; // rebuilt on write
            case 1: line += "extra,"; break; // a thirteenth field
            case 2: line = line.left(line.indexOf(QStringLiteral(",,")) + 1); break; // short: gets the main book
            case 3: line.replace(QStringLiteral(",,"), QStringLiteral(",12,")); break; // a balance already written
            default: break;
            }
            ld.dataLines.Add(line);
        }
        if (round % 4 == 2) // still short after the main book is added once
            ld.dataLines.Put(pick(30), Entry("2013/06/02", "1", "0").section(u',', 0, 1) + u',');
        bool broken = true;
        if (round % 5 == 4) { // the bank book fails at the second line, after the main and petty-cash books
            ld.dataLines.Add(Entry("2014/03/30", "922337203685477", "0", BookKind::Bank, "B"));
            ld.dataLines.Add(Entry("2014/03/31", "922337203685477", "0", BookKind::Bank, "B"));
        } else if (round % 7 == 3) { // an amount of the petty-cash book C that cannot be read
            ld.dataLines.Put(pick(30), Entry("2013/06/01", "1x", "0", BookKind::Petty, "C"));
        } else if (round % 7 == 5) { // the ledger's last date, which every book reads
            ld.dataLines.Add(Entry("2013/06/01", "1", "0", BookKind::Bank, "X").replace("2013/06/01", "2013/06/31"));
        } else {
            broken = false;
        }
        const auto& current = books[pick(5)];

        QStringList order{BookKind::Main + ':' + CashBookTitle};
        for (const LightStringList* list : {&ld.pettyBooks, &ld.bankBooks})
            for (int b = 0; b < list->Count(); ++b)
                order << Field((*list)[b], 1) + ':' + Field((*list)[b], 2);
        LedgerData inTurn = ld;
        // Twice: the next rebuild starts from what this one left.
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            SCOPED_TRACE(testing::Message() << "round " << round << " rebuild " << rebuild);
            std::vector<MonthAmounts> inTurnCarries;
            QString inTurnError;
            try {
                for (const QString& book : order) {
                    RecalculateBook(inTurn, 0, book.section(':', 0, 0), book.section(':', 1));
                    inTurnCarries.push_back(inTurn.monthCarry);
                }
                // The main book writes last, as a load leaves the lines; the current book only
                // leaves its figures.
                RecalculateBook(inTurn, 0, BookKind::Main, CashBookTitle);
                if (current[0] != BookKind::Main) {
                    HeldBalances figuresOnly(inTurn, false);
                    RecalculateBook(inTurn, 0, current[0], current[1], &figuresOnly);
                }
            } catch (const ConvertError& e) {
                inTurnError = e.message();
            }
            QString error;
            try {
                RecalculateBooks(ld, current[0], current[1]);
            } catch (const ConvertError& e) {
                error = e.message();
            }
            if (rebuild == 0 && broken) {
                ASSERT_FALSE(error.isEmpty()); // a line twice completed may fail too
            }
            ASSERT_EQ(error, inTurnError);
            ASSERT_EQ(Lines(ld.dataLines), Lines(inTurn.dataLines));
            if (!error.isEmpty())
                break;
            ASSERT_EQ(ld.bookCarries.size(), inTurnCarries.size());
            for (size_t k = 0; k < inTurnCarries.size(); ++k)
                EXPECT_EQ(ld.bookCarries[k].monthCarry, inTurnCarries[k]) << "book " << k;
            EXPECT_EQ(ld.monthCarry, inTurn.monthCarry);
            EXPECT_EQ(ld.bookOpening, inTurn.bookOpening);
            EXPECT_EQ(ld.bookBalance, inTurn.bookBalance);
            EXPECT_EQ(ld.currentCarry, inTurn.currentCarry);
        }
    }
}

} // namespace

namespace {

TEST(RecalcManyBooks, EveryBookKeepsItsOwnLines)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    for (int b = 0; b < 150; ++b) {
        ld.pettyBooks.Add(QStringLiteral("z,小口,P%1,%2,").arg(b).arg(b));
        ld.dataLines.Add(Entry("2013/04/10", QString::number(b * 10), "0", BookKind::Petty, QStringLiteral("P%1").arg(b)));
    }
    RecalculateBooks(ld, BookKind::Main, CashBookTitle);
    const auto rows = BookBalanceRows(ld);
    ASSERT_EQ(rows.size(), 151u);
    for (int b = 0; b < 150; ++b)
        EXPECT_EQ(rows[static_cast<size_t>(b) + 1].balance, FormatYen(Currency::fromYen(b * 11))) << b;
}

} // namespace
