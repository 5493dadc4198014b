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

QString ReadableYearLine(const QString& line)
{
    if (!line.startsWith(u'd'))
        return line;
    LineFields s;
    SplitLine(line, s);
    if (s.count < EntryFieldCount)
        return line;
    QStringList parts{s[F_Date].toString(), s[F_BookName].toString(), s[F_Category].toString(), s[F_Description].toString()};
    for (auto [field, caption] : {std::pair{F_Income, QStringLiteral("収入")}, std::pair{F_Expense, QStringLiteral("支出")}}) {
        const QStringView amount = s[field];
        if (!amount.isEmpty() && amount != u"0")
            parts << caption + u' ' + amount.toString();
    }
    parts.removeAll(QString());
    return parts.join(u' ');
}

HistoryRowTexts HistoryRowText(const HistoryRow& row, HistoryLineForm form)
{
    const HistoryRecord& r = *row.record;
    const QString joint = QStringLiteral(" | ");
    const auto lines = [&](const QStringList& stored) {
        if (form == HistoryLineForm::Stored)
            return stored.join(joint);
        QStringList readable;
        readable.reserve(stored.size());
        for (const QString& line : stored)
            readable << ReadableYearLine(line);
        return readable.join(joint);
    };
    return {row.saved ? QString::number(r.sequence) : QStringLiteral("未保存"),
            r.time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
            r.operation,
            r.user,
            r.host,
            row.late ? QStringLiteral("遅延入力") : QString(),
            lines(r.change.before),
            lines(r.change.after)};
}

QString HistoryFilterText(const HistoryFilter& f)
{
    QStringList parts;
    if (f.from.isValid() || f.to.isValid()) {
        const QString form = QStringLiteral("yyyy/MM/dd");
        parts << QStringLiteral("日付 ") + (f.from.isValid() ? f.from.toString(form) : QString()) + QStringLiteral("～")
                     + (f.to.isValid() ? f.to.toString(form) : QString());
    }
    parts << QStringLiteral("操作 ") + (f.operation.isEmpty() ? QStringLiteral("すべて") : f.operation);
    return parts.join(u' ');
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
        const HistoryRowTexts t = HistoryRowText(row);
        out.Add(QStringList{t.number, t.time, t.operation, CsvField(t.user), CsvField(t.host), t.late,
                            CsvField(t.before), CsvField(t.after)}
                    .join(u','));
    }
    return out;
}
