/*
 * Tests the functions that list, add, change and delete petty and bank books in a LedgerData, and
 * the cleaning of book names. A book exists in two places: as one line in its kind's list, holding
 * name and opening balance, and as kind and name fields in the entry lines that use it. The
 * fixture therefore builds both, and the rename and delete tests compare entry lines and
 * recalculated balances as well as the book lists. Tests of refused edits take copies or reset the
 * modified mark first, so that they can show nothing was touched. The last tests call the name
 * functions without a ledger.
 */
#include "ledger/Books.h"

#include "common/Errors.h"
#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

const QString Petty = BookKind::Petty;
const QString Bank = BookKind::Bank;
const QString Main = BookKind::Main;

// Main book, petty books 予備 and 別口, bank book 普通, with transfers between them.
struct BooksFixture : ::testing::Test {
    // GoogleTest constructs a new fixture for each test, so changes one test makes here do not
    // reach the next.
    LedgerData ld;
    void SetUp() override
    {
        SetFiscalYear(ld, 2013, 4);
        // The fields are a mark, the kind, the name and the opening balance, closed by a trailing
        // comma.
        ld.pettyBooks.Add("z,小口,予備,1000,");
        ld.pettyBooks.Add("z,小口,別口,0,");
        ld.bankBooks.Add("z,預金,普通,50000,");
        // The two amounts are income, then expense. Without a book the entry belongs to the main
        // book, and without a partner its own book also fills the partner fields.
        ld.dataLines.Add(Entry("2013/04/01", "3000", "0"));                                 // 0 main
        ld.dataLines.Add(Entry("2013/04/02", "0", "5000", Main, CashBookTitle, Petty, "予備")); // 1 main → 予備
        ld.dataLines.Add(Entry("2013/04/02", "0", "700", Petty, "予備"));                    // 2 予備
        ld.dataLines.Add(Entry("2013/04/03", "0", "200", Petty, "予備"));                    // 3 予備
        ld.dataLines.Add(Entry("2013/04/04", "0", "900", Petty, "別口"));                    // 4 別口
        ld.dataLines.Add(Entry("2013/04/05", "0", "1000", Bank, "普通", Petty, "予備"));      // 5 普通 → 予備
        ld.dataLines.Add(Entry("2013/04/06", "100", "0", Bank, "普通"));                     // 6 普通
    }
    // Recalculation leaves its result in ld.bookBalance, which the next recalculated book
    // overwrites, so the value is returned as a copy at once.
    Currency balanceOf(const QString& kind, const QString& name)
    {
        RecalculateBook(ld, 0, kind, name);
        return ld.bookBalance;
    }
};

TEST_F(BooksFixture, BooksOfKindReadsNamesAndWholeYenOpenings)
{
    ld.pettyBooks.Add("z,小口,端数,1200.5,");
    const auto books = BooksOfKind(ld, Petty);
    // ASSERT stops the test here, since indexing a shorter result below would read out of bounds.
    ASSERT_EQ(books.size(), 3u);
    EXPECT_EQ(books[0].name, "予備");
    EXPECT_EQ(books[0].opening, Currency::fromYen(1000));
    EXPECT_EQ(books[2].name, "端数");
    EXPECT_EQ(books[2].opening, Currency()); // not a whole number: 0
    EXPECT_EQ(BooksOfKind(ld, Bank).size(), 1u);
}

TEST_F(BooksFixture, AddBookWritesTheBookLineAndRefusesDuplicatesAndEmptyNames)
{
    EXPECT_EQ(AddBook(ld, Petty, "旅費", Currency::fromYen(15000)), BookEdit::Done);
    // The new book goes after the two from SetUp, hence index 2.
    EXPECT_EQ(ld.pettyBooks[2], "z,小口,旅費,15000,");
    EXPECT_EQ(ld.modified, 1);

    // Cleared after the successful add, so that the check below proves the refusals leave it
    // alone.
    ld.modified = 0;
    EXPECT_EQ(AddBook(ld, Petty, "予備", Currency::fromYen(1)), BookEdit::NameTaken);
    EXPECT_EQ(AddBook(ld, Petty, " 予備 ", Currency::fromYen(1)), BookEdit::NameTaken); // trimmed first
    // Comma and quote are both stripped from names, which leaves nothing here.
    EXPECT_EQ(AddBook(ld, Petty, ",\"", Currency::fromYen(1)), BookEdit::NameMissing);
    EXPECT_EQ(AddBook(ld, Petty, "　", Currency::fromYen(1)), BookEdit::NameMissing);
    // Either main book title would be taken for the main book in the entry dialog and at the next open.
    EXPECT_EQ(AddBook(ld, Petty, "現金出納帳", Currency::fromYen(1)), BookEdit::NameOfMainBook);
    // The leading blank goes before the comparison with the main book titles, and the check holds
    // for bank books as well.
    EXPECT_EQ(AddBook(ld, Bank, " おこづかい帳", Currency::fromYen(1)), BookEdit::NameOfMainBook);
    EXPECT_EQ(ld.pettyBooks.Count(), 3);
    EXPECT_EQ(ld.modified, 0);

    // Names are unique per kind only.
    EXPECT_EQ(AddBook(ld, Bank, "予備", Currency::fromYen(-300)), BookEdit::Done);
    EXPECT_EQ(ld.bankBooks[1], "z,預金,予備,-300,");
}

TEST_F(BooksFixture, OpeningWithDecimalsIsStoredAsWholeYenSoItSurvivesReading)
{
    // Raw values count ten-thousandths of a yen. Written as 1200.5, the opening would be read back
    // as 0, so dropping the fraction keeps the 1200.
    ASSERT_EQ(AddBook(ld, Petty, "端数", Currency::fromRaw(12005000)), BookEdit::Done); // 1200.5
    EXPECT_EQ(ld.pettyBooks[2], "z,小口,端数,1200,");
    EXPECT_EQ(BooksOfKind(ld, Petty)[2].opening, Currency::fromYen(1200));
}

TEST_F(BooksFixture, ChangeToOwnNameWithNewBalanceIsAcceptedAndLeavesLinesAlone)
{
    const QStringList before = Lines(ld.dataLines);
    // The duplicate check has to pass over the book being changed, or a new balance under the same
    // name would be refused as taken.
    EXPECT_EQ(ChangeBook(ld, Petty, 0, "予備", Currency::fromYen(2500)), BookEdit::Done);
    EXPECT_EQ(ld.pettyBooks[0], "z,小口,予備,2500,");
    EXPECT_EQ(Lines(ld.dataLines), before);
    EXPECT_EQ(ld.modified, 1);
}

TEST_F(BooksFixture, ChangeRefusesTakenAndEmptyNamesAndChangesNothing)
{
    const QStringList books = Lines(ld.pettyBooks);
    const QStringList lines = Lines(ld.dataLines);
    EXPECT_EQ(ChangeBook(ld, Petty, 0, "別口", Currency::fromYen(1)), BookEdit::NameTaken);
    EXPECT_EQ(ChangeBook(ld, Petty, 0, "", Currency::fromYen(1)), BookEdit::NameMissing);
    EXPECT_EQ(ChangeBook(ld, Petty, 0, "おこづかい帳", Currency::fromYen(1)), BookEdit::NameOfMainBook);
    EXPECT_EQ(Lines(ld.pettyBooks), books);
    EXPECT_EQ(Lines(ld.dataLines), lines);
    EXPECT_EQ(ld.modified, 0);
    // Two books exist, at 0 and 1, so index 2 is the first one out of range.
    EXPECT_THROW(ChangeBook(ld, Petty, 2, "x", Currency()), EListError);
}

TEST_F(BooksFixture, RenameMovesOwnAndPartnerLinesToTheNewName)
{
    const Currency before = balanceOf(Petty, "予備"); // 1000 + 5000 - 700 - 200 + 1000
    ASSERT_EQ(before, Currency::fromYen(6100));

    // The opening stays at 1000, so any difference in the balance below could come only from lines
    // lost or gained by the rename.
    ASSERT_EQ(ChangeBook(ld, Petty, 0, "旅費", Currency::fromYen(1000)), BookEdit::Done);
    EXPECT_EQ(ld.pettyBooks[0], "z,小口,旅費,1000,");
    EXPECT_EQ(Field(ld.dataLines[1], F_PartnerName), "旅費");
    EXPECT_EQ(Field(ld.dataLines[1], F_BookName), CashBookTitle);
    EXPECT_EQ(Field(ld.dataLines[2], F_BookName), "旅費");
    // An entry without a transfer names its own book as partner, so both name fields must change
    // together.
    EXPECT_EQ(Field(ld.dataLines[2], F_PartnerName), "旅費");
    EXPECT_EQ(Field(ld.dataLines[5], F_BookName), "普通");
    EXPECT_EQ(Field(ld.dataLines[5], F_PartnerName), "旅費");
    EXPECT_EQ(Field(ld.dataLines[4], F_BookName), "別口");
    for (const QString& line : Lines(ld.dataLines))
        EXPECT_FALSE(line.contains("予備")) << line.toStdString();

    // The renamed book owns the same lines and so the same balance; the other books keep theirs.
    EXPECT_EQ(balanceOf(Petty, "旅費"), before);
    EXPECT_EQ(balanceOf(Petty, "予備"), Currency());
    // 50000 - 1000 + 100: the transfer to the renamed book still counts here.
    EXPECT_EQ(balanceOf(Bank, "普通"), Currency::fromYen(49100));
}

TEST_F(BooksFixture, RenameWritesTwelveFieldsAndMatchesKindAndNameTogether)
{
    ld.dataLines.Clear();
    // A bank book of the same name, and a line without its trailing comma.
    ld.dataLines.Add(Entry("2013/04/01", "0", "10", Bank, "予備"));
    ld.dataLines.Add("d04,2013/04/02,0,科目,摘要,0,20,,小口,予備,小口,予備");
    RenameBookInLines(ld, Petty, "予備", "旅費");
    EXPECT_EQ(ld.dataLines[0], Entry("2013/04/01", "0", "10", Bank, "予備"));
    // The rewritten line gains the trailing comma it lacked, after its twelfth field.
    EXPECT_EQ(ld.dataLines[1], "d04,2013/04/02,0,科目,摘要,0,20,,小口,旅費,小口,旅費,");
}

TEST_F(BooksFixture, ItemDeleteRemovesTheBookAndItsTransfersOnly)
{
    // Copied beforehand, because deleting lines shifts the indexes of those that remain.
    const QString keep0 = ld.dataLines[0], keep4 = ld.dataLines[4], keep6 = ld.dataLines[6];
    DeleteBookLines(ld, Petty, "予備"); // lines 1, 2, 3 in a row, then 5: each re-examined index matters
    EXPECT_EQ(Lines(ld.dataLines), (QStringList{keep0, keep4, keep6}));
    // The transfers are gone from the partner books too.
    EXPECT_EQ(balanceOf(Main, CashBookTitle), Currency::fromYen(3000));
    // 50000 + 100, without the 1000 once transferred out.
    EXPECT_EQ(balanceOf(Bank, "普通"), Currency::fromYen(50100));
}

TEST_F(BooksFixture, ItemDeleteOfAnUnknownBookOrAnEmptyLedgerChangesNothing)
{
    const QStringList before = Lines(ld.dataLines);
    DeleteBookLines(ld, Bank, "予備"); // right name, wrong kind
    EXPECT_EQ(Lines(ld.dataLines), before);
    ld.dataLines.Clear();
    DeleteBookLines(ld, Petty, "予備");
    EXPECT_EQ(ld.dataLines.Count(), 0);
}

TEST_F(BooksFixture, DeleteBookLineRemovesOneBookAndSetsModified)
{
    DeleteBookLine(ld, Petty, 0);
    EXPECT_EQ(Lines(ld.pettyBooks), QStringList{"z,小口,別口,0,"});
    EXPECT_EQ(ld.modified, 1);
    // Index 1 was valid until the deletion above left a single book.
    EXPECT_THROW(DeleteBookLine(ld, Petty, 1), EListError);
    EXPECT_THROW(DeleteBookLine(ld, Main, 0), AppError);
}

TEST(CleanBookName, KeepsTheYearFileIntactAndTheNameWithinTwentyBytes)
{
    struct Case {
        QString in, out;
    };
    // Two limits apply, 16 characters and 20 bytes, and the first one reached decides. Ten
    // full-width kana fill 20 bytes exactly; with an "a" in front they need 21, so the last is
    // dropped whole and 19 remain. Blanks are trimmed again after the cut: nine kana and a blank
    // make 19 bytes, and that blank goes too.
    const Case cases[] = {
        {"予備", "予備"},
        {"a,b\"c\"", "abc"},
        {"本店;支店", "本店支店"},                                // ";" splits the book grids' records
        {"  予備　", "予備"},
        {"a\r\nb\tc\n", "a b c"},                            // a line break would split the file
        {"予備😀", "予備"},                                      // no code page 932 form
        {"あいうえおかきくけこ", "あいうえおかきくけこ"},        // exactly 20 bytes
        {"aあいうえおかきくけこ", "aあいうえおかきくけ"},        // こ would straddle byte 20
        {"abcdefghijklmnopq", "abcdefghijklmnop"},                // 16 characters
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"}, // half-width kana: one byte each
        {"あいうえおかきくけ こ", "あいうえおかきくけ"},          // cut leaves a trailing blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanBookName(c.in), c.out) << c.in.toStdString();
}

TEST(CutToCp932Bytes, NeverSplitsADoubleByteCharacter)
{
    // "ab" takes two bytes and あ needs bytes 3 and 4, so a limit of 3 leaves one byte unused.
    EXPECT_EQ(CutToCp932Bytes("abあい", 3), "ab");
    EXPECT_EQ(CutToCp932Bytes("abあい", 4), "abあ");
    EXPECT_EQ(CutToCp932Bytes("abあい", 0), "");
    EXPECT_EQ(CutToCp932Bytes("", 20), "");
}

} // namespace
