// Storing, placing, deleting and moving entry lines as the entry dialog and the editing commands do.
#include "ledger/Entries.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

struct EntriesTest : ::testing::Test {
    LedgerData ld;

    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        ld.pettyBooks.Add("z,小口,A,1000,");
    }

    EntryInput Input(const QDate& date, const QString& item, const QString& description, int income, int expense)
    {
        EntryInput in;
        in.date = date;
        in.ownKind = BookKind::Main;
        in.ownName = CashBookTitle;
        in.item = item;
        in.description = description;
        in.income = Currency::fromYen(income);
        in.expense = Currency::fromYen(expense);
        return in;
    }
};

TEST_F(EntriesTest, ChecksRunInTheirOrderAndChangeNothing)
{
    ld.monthLock[6] = 1;
    ld.dataLines.Add(Entry("2024/04/10", "0", "300"));
    const QString before = ld.dataLines[0];
    struct Case {
        const char* name;
        EntryInput in;
        const char16_t* text;
    };
    const Case cases[] = {
        {"both amounts", Input(QDate(2024, 4, 5), "", "", 500, 300), u"収入・支出に金額が入力されています。どちらか一方のみ入力して下さい"},
        {"no amount", Input(QDate(2024, 4, 5), "雑費", "", 0, 0), u"収入・支出がどちらも入力されていません。どちらか一方には必ず入力して下さい"},
        {"no category", Input(QDate(2024, 4, 5), "　 ", "x", 0, 10), u"科目が入力されていません"},
        {"no description", Input(QDate(2024, 4, 5), "雑費", " ", 0, 10), u"摘要が入力されていません"},
        {"before the year", Input(QDate(2024, 3, 30), "雑費", "x", 0, 10), u"開始日以前の日付は入力できません\r\n記録開始日は2024/04/01です"},
        {"the day before", Input(QDate(2024, 3, 31), "雑費", "x", 0, 10), u"指定された日付はどの月切にも該当しません。環境設定の期間設定を確認して下さい。"},
        {"locked month", Input(QDate(2024, 6, 1), "雑費", "x", 0, 10), u"この月のデ－タはロックされていますので入力はできません。"},
        {"emoji", Input(QDate(2024, 4, 5), "雑費", "ケーキ🎂", 0, 10), u"「🎂」はファイルに保存できない文字です。別の文字に置き換えてください。"},
        {"accent", Input(QDate(2024, 4, 5), "Café", "x", 0, 10), u"「é」はファイルに保存できない文字です。別の文字に置き換えてください。"},
        // A line longer than the year reader takes would leave a year no command opens again.
        {"long description", Input(QDate(2024, 4, 5), "雑費", QString(1001, u'あ'), 0, 10),
         u"文字列が長すぎます（1001 文字）。1000 文字までにしてください。"},
        {"long category", Input(QDate(2024, 4, 5), QString(530000, u'カ'), "x", 0, 10),
         u"文字列が長すぎます（530000 文字）。1000 文字までにしてください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ld.modified = 0;
        const StoreResult r = StoreEntry(ld, c.in, {}, [](const QString&) { return true; });
        EXPECT_FALSE(r.stored);
        ASSERT_TRUE(r.refusal.has_value());
        EXPECT_EQ(r.refusal->heading, CheckHeading);
        EXPECT_EQ(r.refusal->text, QString::fromUtf16(c.text));
        EXPECT_EQ(Lines(ld.dataLines), QStringList{before});
        EXPECT_EQ(ld.modified, 0);
    }
    // The year's first day is accepted, and so is a description of the longest length.
    EXPECT_TRUE(StoreEntry(ld, Input(QDate(2024, 4, 1), "雑費", "x", 0, 10), {}, {}).stored);
    EXPECT_TRUE(StoreEntry(ld, Input(QDate(2024, 4, 2), "雑費", QString(1000, u'あ'), 0, 10), {}, {}).stored);
}

TEST_F(EntriesTest, BlankLineIsStoredOnlyWhenTheQuestionIsAnsweredYes)
{
    QStringList asked;
    const EntryInput blank = Input(QDate(2024, 4, 5), " ", "　", 0, 0);
    StoreResult r = StoreEntry(ld, blank, {}, [&](const QString& q) { asked << q; return false; });
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.refusal.has_value());
    EXPECT_EQ(ld.dataLines.Count(), 0);
    r = StoreEntry(ld, blank, {}, [&](const QString& q) { asked << q; return true; });
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(asked, QStringList({BlankLineQuestion, BlankLineQuestion}));
    // The blanks that made it a blank line are not kept.
    EXPECT_EQ(Lines(ld.dataLines), QStringList{"d04=,2024/04/05,0,,,0,0,,現金,現金出納帳,現金,現金出納帳,"});
}

TEST_F(EntriesTest, TextsLoseCommasAndQuotesAndLinesKeepDateOrder)
{
    ld.dataLines.Add(Entry("2024/04/10", "0", "1"));
    ld.dataLines.Add(Entry("2024/04/12", "0", "2"));
    StoreResult r = StoreEntry(ld, Input(QDate(2024, 4, 10), "雑,費", "a,\"b\"", 0, 15), {}, {});
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(r.item, u"雑費");
    EXPECT_EQ(r.description, u"ab");
    EXPECT_EQ(r.lineIndex, 1);  // after the entry of the same day
    EXPECT_EQ(r.month, 4);
    EXPECT_EQ(ld.dataLines[1], u"d04=,2024/04/10,2,雑費,ab,0,15,,現金,現金出納帳,現金,現金出納帳,");
    EXPECT_EQ(ld.modified, 1);
    r = StoreEntry(ld, Input(QDate(2024, 4, 10), "雑費", "second", 0, 1), {}, {});
    EXPECT_EQ(r.lineIndex, 2);  // in input order
    ld.dataLines.Insert(0, Entry("2024/04/08", "0", "1"));
    r = StoreEntry(ld, Input(QDate(2024, 4, 2), "雑費", "first", 0, 1), {}, {});
    EXPECT_EQ(r.lineIndex, 0);  // before the first line
    r = StoreEntry(ld, Input(QDate(2024, 5, 1), "雑費", "last", 0, 1), {}, {});
    EXPECT_EQ(r.lineIndex, ld.dataLines.Count() - 1);
    EXPECT_EQ(r.month, 5);
}

TEST_F(EntriesTest, EditKeepsThePlaceForTheSameDateAndMovesForAnother)
{
    ld.dataLines.Add(Entry("2024/04/10", "0", "1"));
    ld.dataLines.Add(Entry("2024/04/11", "0", "2"));
    ld.dataLines.Add(Entry("2024/04/12", "0", "3"));
    StoreResult r = StoreEntry(ld, Input(QDate(2024, 4, 11), "k", "edited", 0, 20), {1, QDate(2024, 4, 11)}, {});
    EXPECT_EQ(r.lineIndex, 1);
    EXPECT_EQ(ld.dataLines[1], u"d04=,2024/04/11,3,k,edited,0,20,,現金,現金出納帳,現金,現金出納帳,");
    r = StoreEntry(ld, Input(QDate(2024, 4, 30), "k", "moved", 0, 20), {0, QDate(2024, 4, 10)}, {});
    EXPECT_EQ(r.lineIndex, 2);
    EXPECT_EQ(ld.dataLines.Count(), 3);
    EXPECT_EQ(Field(ld.dataLines[2], F_Description), u"moved");
    EXPECT_EQ(Field(ld.dataLines[2], F_Serial), u"3");
    EXPECT_EQ(Field(ld.dataLines[0], F_Description), u"edited");
}

// A balance past the largest amount would be kept in memory, saved, and refused by every later load:
// each change that would make one is refused and leaves the lines as they were.
TEST_F(EntriesTest, AChangeThatTakesABalanceOutOfRangeIsRefusedAndTakenBack)
{
    ld.dataLines.Add(Entry("2024/04/01", "900000000000000", "0"));
    ld.dataLines.Add(Entry("2024/04/02", "0", "100000000000000"));
    ld.dataLines.Add(Entry("2024/04/02", "100000000000000", "0"));
    ld.dataLines.Add(Entry("2024/05/01", "0", "10"));
    ld.modified = 0;
    const QStringList before = Lines(ld.dataLines);
    const QString outOfRange = "行目で差引残高が扱える金額の範囲を超えました。";
    const auto refused = [&](const std::optional<Notice>& refusal, const char* what) {
        ASSERT_TRUE(refusal) << what;
        EXPECT_TRUE(refusal->text.endsWith(outOfRange)) << what << ": " << refusal->text.toStdString();
        EXPECT_EQ(Lines(ld.dataLines), before) << what;
        EXPECT_EQ(ld.modified, 0) << what;
    };
    const auto never = [](const QString&) { return false; };

    // A new entry, an edit in place, an edit that moves the line to another day.
    EntryInput in = Input(QDate(2024, 4, 20), "売上", "追加", 0, 0);
    in.income = Currency::fromYen(99999999999999);
    refused(StoreEntry(ld, in, {}, never).refusal, "new entry");
    in.date = QDate(2024, 4, 2);
    refused(StoreEntry(ld, in, {1, QDate(2024, 4, 2)}, never).refusal, "edit on the same day");
    in.date = QDate(2024, 5, 1);
    refused(StoreEntry(ld, in, {1, QDate(2024, 4, 2)}, never).refusal, "edit onto another day");
    // Without the expense, and with the income before the expense, the balance passes the limit.
    refused(DeleteEntry(ld, 1, BookKind::Main, CashBookTitle), "delete");
    refused(MoveLineDown(ld, 1, 2, BookKind::Main, CashBookTitle), "move down");

    EXPECT_FALSE(DeleteEntry(ld, 3, BookKind::Main, CashBookTitle));
    EXPECT_EQ(ld.dataLines.Count(), 3);
}

TEST(EntryPages, PageAndItemOfAnEditedLine)
{
    const QString cash = CashBookTitle;
    struct Case {
        const char* k; const char* n; const char* p; const char* q;
        EntryPage page;
        const char* item;
    };
    const Case cases[] = {
        {"現金", "現金出納帳", "現金", "現金出納帳", EntryPage::Category, "雑費"},
        {"小口", "A", "小口", "A", EntryPage::Category, "雑費"},
        {"預金", "B1", "預金", "B1", EntryPage::Category, "雑費"},
        {"現金", "現金出納帳", "小口", "A", EntryPage::Petty, "A"},
        {"小口", "A", "小口", "B", EntryPage::Petty, "B"},
        {"小口", "A", "現金", "現金出納帳", EntryPage::Petty, "現金出納帳"},
        {"預金", "B1", "小口", "A", EntryPage::Petty, "A"},
        {"現金", "現金出納帳", "預金", "B1", EntryPage::Bank, "B1"},
        {"小口", "A", "預金", "B1", EntryPage::Bank, "B1"},
        {"預金", "B1", "預金", "B2", EntryPage::Bank, "B2"},
        {"預金", "B1", "現金", "現金出納帳", EntryPage::Bank, "現金出納帳"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.k) + c.n + c.p + c.q);
        const EditPage page = PageForLine(QString::fromUtf8(c.k), QString::fromUtf8(c.n), QString::fromUtf8(c.p),
                                          QString::fromUtf8(c.q), QStringLiteral("雑費"));
        EXPECT_EQ(page.page, c.page);
        EXPECT_EQ(page.item, QString::fromUtf8(c.item));
    }
}

// Move one row down walks to the first line after A whose partner is B's: the lines of another book
// between them keep their place relative to each other.
TEST_F(EntriesTest, MoveDownBringsTheNextLineOfTheBookAboveAndSetsModified)
{
    ld.dataLines.Add(Entry("2024/04/10", "0", "1", BookKind::Main, CashBookTitle, {}, {}, "X"));
    ld.dataLines.Add(Entry("2024/04/10", "0", "9", BookKind::Petty, "A", {}, {}, "other"));
    ld.dataLines.Add(Entry("2024/04/10", "0", "2", BookKind::Main, CashBookTitle, {}, {}, "Y"));
    ld.dataLines.Add(Entry("2024/04/10", "0", "3", BookKind::Main, CashBookTitle, {}, {}, "Z"));
    MoveLineDown(ld, 0, 2, BookKind::Main, CashBookTitle);
    QStringList category;
    for (int i = 0; i < ld.dataLines.Count(); ++i)
        category << Field(ld.dataLines[i], F_Category);
    EXPECT_EQ(category, QStringList({"Y", "X", "other", "Z"}));
    EXPECT_EQ(ld.modified, 1);
    EXPECT_EQ(Field(ld.dataLines[0], F_Balance), u"-2");
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"-3");

    // A line of the partner's book before B: it is the one brought above A, and the main book's
    // rows keep their order.
    ld.dataLines.Clear();
    ld.bankBooks.Add("z,預金,B1,0,");
    ld.dataLines.Add(Entry("2024/04/11", "0", "1", BookKind::Main, CashBookTitle, {}, {}, "A"));
    ld.dataLines.Add(Entry("2024/04/11", "5", "0", BookKind::Bank, "B1", {}, {}, "bank"));
    ld.dataLines.Add(Entry("2024/04/11", "0", "7", BookKind::Main, CashBookTitle, BookKind::Bank, "B1", "B"));
    MoveLineDown(ld, 0, 2, BookKind::Main, CashBookTitle);
    category.clear();
    for (int i = 0; i < ld.dataLines.Count(); ++i)
        category << Field(ld.dataLines[i], F_Category);
    EXPECT_EQ(category, QStringList({"bank", "A", "B"}));

    DeleteEntry(ld, 1, BookKind::Main, CashBookTitle);
    EXPECT_EQ(ld.dataLines.Count(), 2);
    EXPECT_EQ(Field(ld.dataLines[1], F_Balance), u"-7");
}

TEST_F(EntriesTest, BookPagesOfferTheOtherBooksOfTheirKindAndTheMainBookFromABookOfThatKind)
{
    ld.pettyBooks.Add("z,小口,B,0,");
    ld.bankBooks.Add("z,預金,B1,0,");
    EXPECT_EQ(PartnerChoices(ld, BookKind::Main, CashBookTitle, EntryPage::Petty), QStringList({"A", "B"}));
    EXPECT_EQ(PartnerChoices(ld, BookKind::Main, CashBookTitle, EntryPage::Bank), QStringList({"B1"}));
    EXPECT_EQ(PartnerChoices(ld, BookKind::Petty, "A", EntryPage::Petty), QStringList({CashBookTitle, "B"}));
    EXPECT_EQ(PartnerChoices(ld, BookKind::Petty, "A", EntryPage::Bank), QStringList({"B1"}));
    EXPECT_EQ(PartnerChoices(ld, BookKind::Bank, "B1", EntryPage::Bank), QStringList({CashBookTitle}));
    EXPECT_TRUE(PartnerChoices(ld, BookKind::Main, CashBookTitle, EntryPage::Category).isEmpty());
}

} // namespace

// Many new entries at once land exactly where storing them one by one puts them, lines out of date
// order and days already taken included; a refused one, or balances out of range, change nothing.
TEST_F(EntriesTest, EntriesStoredTogetherLandWhereOneByOneWouldPutThem)
{
    ld.dataLines.Add(Entry("2024/04/05", "0", "100"));
    ld.dataLines.Add(Entry("2024/04/03", "0", "200")); // out of order, as an old file may be
    ld.dataLines.Add(Entry("2024/04/10", "0", "300"));
    ld.dataLines.Add(Entry("2024/04/10", "50", "0"));
    const std::vector<EntryInput> inputs{
        Input(QDate(2024, 4, 10), "売上", "a", 1, 0), Input(QDate(2024, 4, 1), "雑費", "b", 0, 2),
        Input(QDate(2024, 4, 4), "雑費", "c", 0, 3),  Input(QDate(2024, 4, 30), "雑費", "d", 0, 4),
        Input(QDate(2024, 4, 4), "雑費", "e", 0, 5),  Input(QDate(2024, 4, 3), "雑費", "f", 0, 6),
    };
    LedgerData oneByOne = ld;
    std::vector<int> lastPlace;
    for (const EntryInput& in : inputs) {
        const StoreResult r = StoreEntry(oneByOne, in, {}, {});
        ASSERT_TRUE(r.stored);
        for (int& at : lastPlace)
            if (at >= r.lineIndex)
                ++at;
        lastPlace.push_back(r.lineIndex);
    }
    const BatchStoreResult together = StoreNewEntries(ld, inputs);
    ASSERT_TRUE(together.stored());
    EXPECT_EQ(Lines(ld.dataLines), Lines(oneByOne.dataLines));
    EXPECT_EQ(together.lineIndex, lastPlace);
    EXPECT_EQ(together.months, std::vector<int>(inputs.size(), 4));
    EXPECT_EQ(ld.modified, 1);

    // A row in a locked month, then balances out of range: the year stays as it was.
    const QStringList before = Lines(ld.dataLines);
    ld.modified = 0;
    ld.monthLock[5] = 1;
    const BatchStoreResult locked = StoreNewEntries(ld, {Input(QDate(2024, 4, 2), "雑費", "g", 0, 1),
                                                        Input(QDate(2024, 5, 2), "雑費", "h", 0, 1)});
    ASSERT_FALSE(locked.stored());
    EXPECT_EQ(locked.refusedAt, std::optional<size_t>(1));
    EXPECT_EQ(Lines(ld.dataLines), before);
    EntryInput huge = Input(QDate(2024, 4, 20), "売上", "i", 0, 0);
    huge.income = Currency::fromYen(99999999999999);
    const BatchStoreResult range = StoreNewEntries(ld, std::vector<EntryInput>(10, huge)); // each alone fits
    ASSERT_FALSE(range.stored());
    EXPECT_FALSE(range.refusedAt);
    EXPECT_EQ(Lines(ld.dataLines), before);
    EXPECT_EQ(ld.modified, 0);
}
