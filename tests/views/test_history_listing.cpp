// The history page's rows: newest first, the session's unsaved changes on top, the filters, and the
// mark on an entry put in long after its own date.
#include "views/logic/HistoryListing.h"

#include <gtest/gtest.h>

namespace {

HistoryRecord Record(qint64 sequence, const QString& op, const QDate& day, const QStringList& after = {})
{
    HistoryRecord r;
    r.sequence = sequence;
    r.operation = op;
    r.time = QDateTime(day, QTime(10, 0), Qt::UTC);
    r.change.after = after;
    return r;
}

QString Entry(const QString& date) { return "d04=," + date + ",0,雑費,切手,0,84,,現金,現金出納帳,現金,現金出納帳,"; }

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
    const std::vector<HistoryRecord> saved{
        Record(1, HistoryOp::External, QDate(2024, 4, 1), {Entry("2024/01/01")}), // the year as found: never late
        Record(2, HistoryOp::Input, QDate(2024, 5, 31), {Entry("2024/04/01")}),   // 60 days: not yet late
        Record(3, HistoryOp::Input, QDate(2024, 6, 1), {Entry("2024/04/01")}),    // 61 days: late
        Record(4, HistoryOp::Edit, QDate(2024, 9, 1), {Entry("2024/04/01")}),     // a correction is no input
        Record(5, HistoryOp::Import, QDate(2024, 9, 2), {"g,0,4,1,2024,", Entry("2024/04/02")}),
    };
    const std::vector<HistoryRecord> pending{Record(6, HistoryOp::Delete, QDate(2024, 9, 3))};

    EXPECT_EQ(Listed(HistoryRows(saved, pending, {}, DefaultLateEntryDays)),
              QStringList({"6削除*", "5取込!", "4修正", "3入力!", "2入力", "1外部変更"}));
    EXPECT_EQ(Listed(HistoryRows(saved, pending, {}, 200)), QStringList({"6削除*", "5取込", "4修正", "3入力", "2入力", "1外部変更"}));

    HistoryFilter f;
    f.from = QDate(2024, 5, 31);
    f.to = QDate(2024, 9, 1); // both ends count
    EXPECT_EQ(Listed(HistoryRows(saved, pending, f, DefaultLateEntryDays)), QStringList({"4修正", "3入力!", "2入力"}));
    f.operation = HistoryOp::Input;
    EXPECT_EQ(Listed(HistoryRows(saved, pending, f, DefaultLateEntryDays)), QStringList({"3入力!", "2入力"}));

    const LightStringList csv = HistoryCsvLines(HistoryRows(saved, {}, f, DefaultLateEntryDays));
    ASSERT_EQ(csv.Count(), 3);
    EXPECT_EQ(csv[0], QStringLiteral("番号,日時,操作,利用者,コンピューター,遅延入力,変更前,変更後"));
    EXPECT_TRUE(csv[1].startsWith(QStringLiteral("3,2024/06/01 "))) << csv[1].toStdString();
    EXPECT_TRUE(csv[1].contains(QStringLiteral(",遅延入力,\"\",\"d04=,2024/04/01,"))) << csv[1].toStdString();
    EXPECT_EQ(HistoryFilterText(f), QStringLiteral("日付 2024/05/31～2024/09/01 操作 入力"));
    EXPECT_EQ(HistoryFilterText({}), QStringLiteral("操作 すべて"));
}
