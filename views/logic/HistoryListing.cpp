#include "views/logic/HistoryListing.h"

#include "common/Dates.h"
#include "ledger/LineFields.h"

namespace {

QString CsvField(QString text)
{
    // Stored lines hold commas: the field is quoted, its quotes doubled.
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool Passes(const HistoryRecord& r, const HistoryFilter& f)
{
    const QDate day = r.time.date();
    return (!f.from.isValid() || day >= f.from) && (!f.to.isValid() || day <= f.to)
        && (f.operation.isEmpty() || r.operation == f.operation);
}

} // namespace

bool IsLateEntry(const HistoryRecord& r, int lateDays)
{
    if (r.operation != HistoryOp::Input && r.operation != HistoryOp::Import)
        return false;
    const QDate recorded = r.time.date();
    LineFields s;
    for (const QString& line : r.change.after) {
        if (!line.startsWith(u'd'))
            continue;
        SplitLine(line, s);
        QDate date;
        if (TryParseShortDate(s[F_Date], date) && date.daysTo(recorded) > lateDays)
            return true;
    }
    return false;
}

std::vector<HistoryRow> HistoryRows(const std::vector<HistoryRecord>& saved, const std::vector<HistoryRecord>& pending,
                                    const HistoryFilter& filter, int lateDays)
{
    std::vector<HistoryRow> rows;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (Passes(*it, filter))
            rows.push_back({&*it, false, IsLateEntry(*it, lateDays)});
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        if (Passes(*it, filter))
            rows.push_back({&*it, true, IsLateEntry(*it, lateDays)});
    return rows;
}

QString HistoryChainState(const HistoryFile& history)
{
    return history.chainHolds() ? QStringLiteral("改ざんは検出されていません") : history.problem;
}

LightStringList HistoryCsvLines(const std::vector<HistoryRow>& rows)
{
    LightStringList out;
    out.Add(QStringLiteral("番号,日時,操作,利用者,コンピューター,遅延入力,変更前,変更後"));
    for (const HistoryRow& row : rows) {
        const HistoryRecord& r = *row.record;
        out.Add(QStringList{row.saved ? QString::number(r.sequence) : QStringLiteral("未保存"),
                            r.time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), r.operation, CsvField(r.user),
                            CsvField(r.host), row.late ? QStringLiteral("遅延") : QString(),
                            CsvField(r.change.before.join(QStringLiteral(" | "))),
                            CsvField(r.change.after.join(QStringLiteral(" | ")))}
                    .join(u','));
    }
    return out;
}
