// The detailed search beyond what the golden cases show: order, damaged lines, the typed bounds.
#include "views/logic/EntrySearch.h"

#include "support/LedgerFixture.h"

#include <gtest/gtest.h>

namespace {

// The month tag is always d04= whatever date is passed, so a damaged date changes that one field
// alone.
QString MainLine(const QString& date, const QString& category, const QString& income, const QString& expense)
{
    return "d04=," + date + ",0," + category + ",摘要," + income + ',' + expense + ",,現金," + CashBookTitle + ",現金,"
         + CashBookTitle + ',';
}

// Puts date and category in one text per row; the tests use the category as a label that tells
// lines of the same day apart.
QStringList Dates(const SearchResult& r)
{
    QStringList out;
    for (const SearchRow& row : r.rows)
        out << SearchRowDate(row) + ' ' + row.category;
    return out;
}

// Sets the book and nothing else, so each test adds just the condition it is about.
SearchCriteria MainBook()
{
    SearchCriteria c;
    c.bookKind = BookKind::Main;
    c.bookName = CashBookTitle;
    return c;
}

} // namespace

TEST(EntrySearch, RowsComeInDateOrderWhateverTheFileOrder)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    for (const QString& l : {MainLine("2024/04/20", "c", "0", "3"), MainLine("2024/04/02", "a", "1", "0"),
                             MainLine("2024/04/20", "d", "4", "0"), MainLine("2024/04/10", "b", "0", "2")})
        ld.dataLines.Add(l);
    const SearchResult r = SearchEntries(ld, MainBook());
    // Same-day lines keep their file order.
    EXPECT_EQ(Dates(r), QStringList({"2024/04/02 a", "2024/04/10 b", "2024/04/20 c", "2024/04/20 d"}));
    // Income is 1 + 4 and expense 2 + 3, both 5.
    EXPECT_EQ(r.income, Currency::fromYen(5));
    EXPECT_EQ(r.expense, Currency::fromYen(5));
}

TEST(EntrySearch, DamagedLinesAreFoundOnlyWhereTheyCanBe)
{
    LedgerData ld;
    SetFiscalYear(ld, 2024, 4);
    ld.dataLines.Add(MainLine("2024/04/05", "ok", "100", "0"));
    ld.dataLines.Add(MainLine("2024/13/45", "bad date", "0", "7"));
    // The line ends after the kind of book and has no book name, so a search for the main book
    // never finds it.
    ld.dataLines.Add("d04=,2024/04/06,0,short,摘要,5,0,,現金"); // nine fields
    ld.dataLines.Add(MainLine("2024/04/07", "bad amount", "12x", "0"));

    // The line with the impossible date comes first, though as text 2024/13/45 would sort last.
    // Once a start date is set it drops out.
    EXPECT_EQ(Dates(SearchEntries(ld, MainBook())),
              QStringList({"2024/13/45 bad date", "2024/04/05 ok", "2024/04/07 bad amount"}));
    SearchCriteria dated = MainBook();
    dated.from = QDate(2024, 4, 1);
    EXPECT_EQ(Dates(SearchEntries(ld, dated)), QStringList({"2024/04/05 ok", "2024/04/07 bad amount"}));
    // An amount that cannot be read counts as none.
    SearchCriteria income = MainBook();
    income.side = SearchSide::Income;
    EXPECT_EQ(Dates(SearchEntries(ld, income)), QStringList({"2024/04/05 ok"}));
}

TEST(EntrySearch, TypedBoundsAndReversedRanges)
{
    const struct {
        const char16_t* text;
        bool ok;
        // A value of -1 marks text that is accepted but gives no bound, which differs from the
        // typed bound 0.
        qint64 yen; // when ok and not empty
    } bounds[] = {
        {u"", true, -1}, {u"  ", true, -1}, {u"1500", true, 1500}, {u"100,000", true, 100000},
        {u"１２，３４５", true, 12345}, {u"0", true, 0}, {u"-5", false, 0}, {u"千円", false, 0}, {u"1 000", false, 0},
    };
    for (const auto& b : bounds) {
        std::optional<Currency> out;
        const QString text = QString::fromUtf16(b.text);
        ASSERT_EQ(ParseAmountBound(text, out), b.ok) << text.toStdString();
        if (b.ok) {
            // Full-width digits and commas are read like normal ones, so １２，３４５ gives 12345, while
            // an inner space is refused.
            EXPECT_EQ(out, b.yen < 0 ? std::optional<Currency>() : std::optional(Currency::fromYen(b.yen)))
                << text.toStdString();
        }
    }

    SearchCriteria c;
    EXPECT_TRUE(SearchCriteriaProblem(c).isEmpty());
    c.from = c.to = QDate(2024, 5, 1); // one day is a range
    c.least = c.most = Currency::fromYen(10);
    EXPECT_TRUE(SearchCriteriaProblem(c).isEmpty());
    c.to = QDate(2024, 4, 30);
    EXPECT_FALSE(SearchCriteriaProblem(c).isEmpty());
    // Makes the dates valid again, so that the problem found next can come only from the amounts,
    // 10 to 9.
    c.to = c.from;
    c.most = Currency::fromYen(9);
    EXPECT_FALSE(SearchCriteriaProblem(c).isEmpty());
}
