// The history page's rows: newest first, the session's unsaved changes on top, the filters, and the
// mark on an entry put in long after its own date.
#include "views/logic/HistoryListing.h"

#include <gtest/gtest.h>

namespace {

// Only the day varies between records: the time is fixed at 10:00 UTC, so lateness and filter
// results depend on the date alone. Lines passed as after land in the change; its before side
// stays empty.
HistoryRecord Record(qint64 sequence, const QString& op, const QDate& day, const QStringList& after = {})
{
    HistoryRecord r;
    r.sequence = sequence;
    r.operation = op;
    r.time = QDateTime(day, QTime(10, 0), Qt::UTC);
    r.change.after = after;
    return r;
}

// The d04 tag stays the same whatever date is passed, so Entry("2024/01/01") is a January date
// under an April tag. The balance field between 84 and 現金 is left empty.
QString Entry(const QString& date) { return "d04=," + date + ",0,雑費,切手,0,84,,現金,現金出納帳,現金,現金出納帳,"; }

// Flattens a row to its sequence and operation, then "*" when it is not saved and "!" when it is
// late. "5取込!" is thus saved record 5, an import marked late.
QStringList Listed(const std::vector<HistoryRow>& rows)
{
    QStringList out;
    for (const HistoryRow& r : rows)
        out << QString::number(r.record->sequence) + r.record->operation + (r.saved ? "" : "*") + (r.late ? "!" : "");
    return out;
}

} // namespace

TEST(HistoryListing, NewestFirstFilteredAndLateEntriesMarked)
{
    // Record 5 mixes a line that is no entry with one that is: the mark must come from the entry
    // dated 2024/04/02, 153 days before the import.
    const std::vector<HistoryRecord> saved{
        Record(1, HistoryOp::External, QDate(2024, 4, 1), {Entry("2024/01/01")}), // the year as found: never late
        Record(2, HistoryOp::Input, QDate(2024, 5, 31), {Entry("2024/04/01")}),   // 60 days: not yet late
        Record(3, HistoryOp::Input, QDate(2024, 6, 1), {Entry("2024/04/01")}),    // 61 days: late
        Record(4, HistoryOp::Edit, QDate(2024, 9, 1), {Entry("2024/04/01")}),     // a correction is no input
        Record(5, HistoryOp::Import, QDate(2024, 9, 2), {"g,0,4,1,2024,", Entry("2024/04/02")}),
    };
    // A deletion with no after lines has no entry date to measure, so it carries "*" but no "!".
    const std::vector<HistoryRecord> pending{Record(6, HistoryOp::Delete, QDate(2024, 9, 3))};

    EXPECT_EQ(Listed(HistoryRows(saved, pending, {}, DefaultLateEntryDays)),
              QStringList({"6削除*", "5取込!", "4修正", "3入力!", "2入力", "1外部変更"}));
    // With the limit at 200 days the gaps of 61 and 153 days both fall below it, so records 3 and
    // 5 lose their marks while order and "*" stay.
    EXPECT_EQ(Listed(HistoryRows(saved, pending, {}, 200)), QStringList({"6削除*", "5取込", "4修正", "3入力", "2入力", "1外部変更"}));

    HistoryFilter f;
    // Records 2 and 4 lie exactly on the two ends. Record 4 is stamped 10:00 on the last day, so
    // the upper end has to cover the whole day and not just its midnight.
    f.from = QDate(2024, 5, 31);
    f.to = QDate(2024, 9, 1); // both ends count
    EXPECT_EQ(Listed(HistoryRows(saved, pending, f, DefaultLateEntryDays)), QStringList({"4修正", "3入力!", "2入力"}));
    f.operation = HistoryOp::Input;
    EXPECT_EQ(Listed(HistoryRows(saved, pending, f, DefaultLateEntryDays)), QStringList({"3入力!", "2入力"}));

    // The filter still holds both the dates and the operation, which leaves records 3 and 2; with
    // the caption line that makes three lines.
    const LightStringList csv = HistoryCsvLines(HistoryRows(saved, {}, f, DefaultLateEntryDays));
    ASSERT_EQ(csv.Count(), 3);
    EXPECT_EQ(csv[0], QStringLiteral("番号,日時,操作,利用者,コンピューター,遅延入力,変更前,変更後,変更前の行,変更後の行"));
    // Checked only up to the blank after the date, which leaves the time of day open.
    EXPECT_TRUE(csv[1].startsWith(QStringLiteral("3,2024/06/01 "))) << csv[1].toStdString();
    // The before columns are empty but still quoted. The last column is the stored line as it
    // stands, quoted because it contains commas.
    EXPECT_TRUE(csv[1].endsWith(QStringLiteral(",遅延入力,\"\",\"2024/04/01 現金出納帳 雑費 切手 支出 84\",\"\",\"") + Entry("2024/04/01") + u'"'))
        << csv[1].toStdString();
    EXPECT_EQ(HistoryFilterText(f), QStringLiteral("日付 2024/05/31～2024/09/01 操作 入力"));
    // Without dates the date part drops out of the text, while the operation is still named, as
    // すべて.
    EXPECT_EQ(HistoryFilterText({}), QStringLiteral("操作 すべて"));
}

// A record read as the entries it touched: what changed, field by field; balances are no change.
TEST(HistoryListing, ARecordReadsAsTheEntriesItTouched)
{
    // The category goes through fromUtf8 because it is Japanese; the other arguments are plain
    // ASCII. Passing the five values in one arg call fills the places in a single pass, so no
    // value is scanned for place marks again.
    const auto line = [](const char* date, const char* category, const char* income, const char* expense, const char* balance) {
        return QStringLiteral("d12=,%1,0,%2,米,%3,%4,%5,現金,現金出納帳,現金,現金出納帳,")
            .arg(QLatin1String(date), QString::fromUtf8(category), QLatin1String(income), QLatin1String(expense),
                 QLatin1String(balance));
    };
    const QString rice = line("2026/12/18", "仕入", "0", "4800", "1000");
    const QString later = line("2026/12/20", "雑費", "0", "100", "900");
    struct Case {
        const char* what;
        YearChange change;
        // The two lists run in parallel: an empty string at a position means the entry does not
        // exist on that side. After an edit the after text names only the fields that changed.
        QStringList before, after;
        QString summary;
    };
    // In the first case rice pairs with the 5,200 line and gives date and amount, while the second
    // entry differs only in its balance, 900 to 500, and is left out. With "taken out" the
    // remaining entry is again the same but for its balance, so only rice is reported. When
    // several entries are touched the summary shows the first and counts the others, as in ほか 1 件.
    const Case cases[] = {
        {"an edit, its neighbour's balance moved",
         {0, {rice, later}, {line("2026/12/19", "仕入", "0", "5200", "600"), line("2026/12/20", "雑費", "0", "100", "500")}},
         {"2026/12/18 現金出納帳 仕入 米 支出 4,800"}, {"2026/12/19 支出 5,200"},
         "2026/12/18 現金出納帳 仕入 米 支出 4,800 → 2026/12/19 支出 5,200"},
        {"expense turned income", {0, {rice}, {line("2026/12/18", "仕入", "4800", "0", "")}},
         {"2026/12/18 現金出納帳 仕入 米 支出 4,800"}, {"収入 4,800"}, "2026/12/18 現金出納帳 仕入 米 支出 4,800 → 収入 4,800"},
        {"put in", {1, {}, {later}}, {""}, {"2026/12/20 現金出納帳 雑費 米 支出 100"}, "2026/12/20 現金出納帳 雑費 米 支出 100"},
        {"taken out", {0, {rice, later}, {line("2026/12/20", "雑費", "0", "100", "1900")}},
         {"2026/12/18 現金出納帳 仕入 米 支出 4,800"}, {""}, "2026/12/18 現金出納帳 仕入 米 支出 4,800 → 削除"},
        {"moved", {0, {rice, later}, {later, rice}}, {"2026/12/18 現金出納帳 仕入 米 支出 4,800"}, {"（順序の変更）"},
         "2026/12/18 現金出納帳 仕入 米 支出 4,800 → （順序の変更）"},
        {"balances only", {0, {rice}, {line("2026/12/18", "仕入", "0", "4800", "7")}}, {}, {}, "(残高の再計算のみ)"},
        {"two put in", {0, {}, {rice, later}}, {"", ""},
         {"2026/12/18 現金出納帳 仕入 米 支出 4,800", "2026/12/20 現金出納帳 雑費 米 支出 100"},
         "2026/12/18 現金出納帳 仕入 米 支出 4,800　ほか 1 件"},
    };
    for (const Case& c : cases) {
        const TouchedEntries t = EntriesTouched(c.change);
        EXPECT_EQ(t.before, c.before) << c.what;
        EXPECT_EQ(t.after, c.after) << c.what;
        EXPECT_EQ(ChangeSummary(c.change), c.summary) << c.what;
    }
}
