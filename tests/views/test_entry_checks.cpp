// The checks before a listing row is typed, edited or moved, on the rows the user sees.
#include "views/logic/EntryChecks.h"

#include "support/LedgerFixture.h"
#include "views/logic/ViewController.h"

#include <gtest/gtest.h>

namespace {

// April 2024 of the main book: row 1 the carry, 2 the 1st, 3 and 4 the 10th (4 a transfer from bank
// B1), 5 the total, 6 the next-month carry.
struct EntryChecksTest : ::testing::Test {
    LedgerData ld;
    ViewState vs;
    ViewController view{ld, vs};
    Listing listing;

    void SetUp() override
    {
        SetFiscalYear(ld, 2024, 4);
        ld.bankBooks.Add("z,預金,B1,0,");
        ld.dataLines.Add(Entry("2024/04/01", "100", "0"));
        ld.dataLines.Add(Entry("2024/04/10", "0", "10"));
        ld.dataLines.Add(Entry("2024/04/10", "0", "20", BookKind::Bank, "B1", BookKind::Main, CashBookTitle));
        view.switchBook(BookSwitch::Main);
        view.selectMonth(4);
        listing = view.relist();
        ASSERT_EQ(listing.rows.size(), 6u);
    }

    static QString Text(const std::optional<Notice>& n) { return n ? n->text : QString(); }
};

TEST_F(EntryChecksTest, EditRefusalsInTheirOrder)
{
    EXPECT_EQ(CheckEdit(ld, vs, listing, 2).line, 0);
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 1).refusal), SelectRowToEdit);   // carry
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 5).refusal), SelectRowToEdit);   // total
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 40).refusal), SelectRowToEdit);  // an empty row
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 4).refusal), TransferFromPartner);
    EXPECT_EQ(CheckEdit(ld, vs, listing, 4).refusal->heading, u"確認してください。");
    view.setAllBooks(true);
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 2).refusal), AllBooksNoInput);
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 1).refusal), AllBooksNoInput); // before the row is looked at
    ld.monthLock[4] = 1;
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 2).refusal), LockedNoChange);
}

TEST_F(EntryChecksTest, DataInputIsRefusedForAllBooksAndAllMonths)
{
    EXPECT_FALSE(CheckDataInput(ld, vs).has_value());
    ld.currentMonth = AllMonths;
    EXPECT_EQ(Text(CheckDataInput(ld, vs)), AllMonthsNoInput);
    view.setAllBooks(true);
    EXPECT_EQ(Text(CheckDataInput(ld, vs)), AllBooksNoInput);
    EXPECT_EQ(CheckDataInput(ld, vs)->heading, u"確認");
}

TEST_F(EntryChecksTest, MoveDownOnlyWithinOneDay)
{
    const MoveCheck ok = CheckMoveDown(ld, listing, 3);
    EXPECT_FALSE(ok.refusal.has_value());
    EXPECT_EQ(ok.a, 1);
    EXPECT_EQ(ok.b, 2);
    for (int row : {1, 2, 4, 5, 6, 30})
        EXPECT_EQ(Text(CheckMoveDown(ld, listing, row).refusal), CannotMoveDown) << row;
    ld.monthLock[4] = 1;
    EXPECT_EQ(Text(CheckMoveDown(ld, listing, 3).refusal), LockedNoChange);
}

TEST_F(EntryChecksTest, LastRowIsAboveTheFirstEqualsMarker)
{
    EXPECT_EQ(LastRowTarget(listing, 30), 5);  // the total row, above "□次月繰越"
    // A negative carry ("*"): the last row of the grid.
    ld.dataLines.Add(Entry("2024/04/20", "0", "1000"));
    listing = view.relist();
    EXPECT_EQ(listing.rows.back().marker, u'*');
    EXPECT_EQ(LastRowTarget(listing, 30), 29);
    // A search: the end marker below the last row.
    view.setSearchKey(SearchKey::Description, QStringLiteral("摘要"));
    listing = view.relist();
    EXPECT_EQ(LastRowTarget(listing, 30), static_cast<int>(listing.rows.size()));
}

} // namespace

// The all-months view of a category search lists the lines of every month, locked ones too.
TEST_F(EntryChecksTest, ALockedMonthsLineIsRefusedFromTheAllMonthsView)
{
    ld.monthLock[4] = 1;
    ld.dataLines.Add(Entry("2024/05/01", "0", "30"));
    ld.dataLines.Add(Entry("2024/05/01", "0", "40"));
    view.setSearchKey(SearchKey::Category, QStringLiteral("科目"));
    view.selectMonth(AllMonths);
    listing = view.relist();
    // Rows 1 to 3 the April lines, 4 and 5 the May ones, 6 the total.
    ASSERT_EQ(listing.rows.size(), 6u);
    EXPECT_EQ(Text(CheckEdit(ld, vs, listing, 1).refusal), LockedNoChange);
    EXPECT_EQ(Text(CheckMoveDown(ld, listing, 2).refusal), LockedNoChange);
    EXPECT_EQ(CheckEdit(ld, vs, listing, 4).line, 3); // May is open
    EXPECT_FALSE(CheckMoveDown(ld, listing, 4).refusal.has_value());
}
