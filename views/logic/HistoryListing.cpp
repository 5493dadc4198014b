/*
 * Turns history records into filtered rows, and rows into texts and CSV lines. HistoryRows picks
 * and orders the records, and HistoryRowText writes one row either from its stored lines or
 * through EntriesTouched, which cancels the lines common to both sides of a change and pairs the
 * rest. A row only points at its record, so the vectors given to HistoryRows must stay alive and
 * unchanged while the rows are in use.
 */
#include "views/logic/HistoryListing.h"

#include "common/Dates.h"
#include "common/Currency.h"
#include "ledger/LineFields.h"

namespace {

// The text is taken by value because replace works in place. A field a"b comes out as "a""b".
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

// Only the after side counts, and one late line is enough. With lateDays 60, an entry dated
// 2024/01/01 and recorded on 2024/03/01 is exactly 60 days old and not late; recorded a day later
// it is. Lines with an unreadable date are passed over.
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
    // Both vectors are read from the back, and pending goes first, so the order is newest first as
    // long as each vector runs from old to new.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (Passes(*it, filter))
            rows.push_back({&*it, false, IsLateEntry(*it, lateDays)});
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        if (Passes(*it, filter))
            rows.push_back({&*it, true, IsLateEntry(*it, lateDays)});
    return rows;
}

namespace {

// The fields of an entry line a reader tells an entry by, amounts as figures; empty for another line.
QStringList EntryParts(const QString& line)
{
    if (!line.startsWith(u'd'))
        return {};
    LineFields s;
    SplitLine(line, s);
    // A line too short to be an entry gives an empty list, and the callers then show it as stored.
    if (s.count < EntryFieldCount)
        return {};
    // The list is either empty or holds six items: 0 to 3 are these texts, 4 is the income and 5
    // the expense. Changed relies on these positions.
    QStringList parts{s[F_Date].toString(), s[F_BookName].toString(), s[F_Category].toString(), s[F_Description].toString()};
    for (auto [field, caption] : {std::pair{F_Income, QStringLiteral("収入")}, std::pair{F_Expense, QStringLiteral("支出")}}) {
        const QString amount = s[field].toString();
        // A missing or zero amount still takes its place as an empty string, so the positions
        // hold.
        parts << (amount.isEmpty() || amount == u"0" ? QString() : caption + u' ' + FormatYen(TextToAmount(amount)));
    }
    return parts;
}

QString Joined(QStringList parts)
{
    // A null QString equals an empty one, so this drops both kinds and no double spaces appear.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString Whole(const QString& line)
{
    const QStringList parts = EntryParts(line);
    return parts.isEmpty() ? line : Joined(parts);
}

// What the after side of a changed entry says: the fields that differ.
QString Changed(const QString& before, const QString& after)
{
    const QStringList b = EntryParts(before), a = EntryParts(after);
    // Fields can be compared only between two entries; otherwise the after line is given whole.
    if (b.isEmpty() || a.isEmpty())
        return Whole(after);
    QStringList out;
    for (qsizetype i = 0; i < 4; ++i)
        if (a[i] != b[i])
            out << a[i];
    // The amounts go together: a figure moved from expense to income says both.
    if (a[4] != b[4] || a[5] != b[5])
        out << a[4] << a[5];
    const QString text = Joined(out);
    // Lines that differ only in a field EntryParts does not take, such as the book kind, leave
    // nothing to show, so a fixed text stands in.
    return text.isEmpty() ? QStringLiteral("（変更なし）") : text;
}

} // namespace

TouchedEntries EntriesTouched(const YearChange& change)
{
    // Lines on both sides, balances aside, are no change; what is left pairs up in order.
    QStringList removed = change.before, added = change.after;
    // After a match i stays put, because removeAt has moved the next line into its place. Each
    // match uses up one added line, so duplicates cancel one for one: two equal lines before and
    // one after leave one removed.
    for (qsizetype i = 0; i < removed.size();) {
        qsizetype j = 0;
        while (j < added.size() && !SameApartFromBalance(removed[i], added[j]))
            ++j;
        if (j < added.size()) {
            removed.removeAt(i);
            added.removeAt(j);
        } else {
            ++i;
        }
    }
    TouchedEntries out;
    // If A and C are left before and D after, A pairs with D, and C gets an empty after side. At
    // most one of the two loops further down runs, and its empty strings keep both lists the same
    // length.
    const qsizetype pairs = std::min(removed.size(), added.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        out.before << Whole(removed[i]);
        out.after << Changed(removed[i], added[i]);
    }
    for (qsizetype i = pairs; i < removed.size(); ++i) {
        out.before << Whole(removed[i]);
        out.after << QString();
    }
    for (qsizetype i = pairs; i < added.size(); ++i) {
        out.before << QString();
        out.after << Whole(added[i]);
    }
    // Everything cancelled out, so both sides hold the same lines. The first position where they
    // differ stands for the whole move: X, Y turned into Y, X reports X once. If no position
    // differs, only balances changed and the result stays empty.
    if (out.before.isEmpty() && !change.isEmpty()) {
        // The same lines in another order: a move.
        for (qsizetype i = 0; i < std::min(change.before.size(), change.after.size()); ++i) {
            if (!SameApartFromBalance(change.before[i], change.after[i])) {
                out.before << Whole(change.before[i]);
                out.after << QStringLiteral("（順序の変更）");
                break;
            }
        }
    }
    return out;
}

QString ChangeSummary(const YearChange& change)
{
    const TouchedEntries t = EntriesTouched(change);
    if (t.before.isEmpty())
        return QStringLiteral("(残高の再計算のみ)");
    // An empty before side means an entry put in, shown by its after text alone; an empty after
    // side means one taken out.
    QString text = t.before[0].isEmpty() ? t.after[0]
                 : t.after[0].isEmpty()  ? t.before[0] + QStringLiteral(" → 削除")
                                         : t.before[0] + QStringLiteral(" → ") + t.after[0];
    // Three touched entries show the first and count the other two.
    if (t.before.size() > 1)
        text += QStringLiteral("　ほか %1 件").arg(t.before.size() - 1);
    return text;
}

HistoryRowTexts HistoryRowText(const HistoryRow& row, HistoryLineForm form)
{
    const HistoryRecord& r = *row.record;
    const QString joint = QStringLiteral(" | ");
    QString before, after;
    if (form == HistoryLineForm::Stored) {
        before = r.change.before.join(joint);
        after = r.change.after.join(joint);
    } else {
        const TouchedEntries t = EntriesTouched(r.change);
        before = t.before.join(joint);
        after = t.after.join(joint);
    }
    // The values follow the member order of HistoryRowTexts. A pending change shows a fixed word
    // in place of its sequence.
    return {row.saved ? QString::number(r.sequence) : QStringLiteral("未保存"),
            r.time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
            r.operation,
            r.user,
            r.host,
            row.late ? QStringLiteral("遅延入力") : QString(),
            before,
            after};
}

QString HistoryFilterText(const HistoryFilter& f)
{
    QStringList parts;
    if (f.from.isValid() || f.to.isValid()) {
        const QString form = QStringLiteral("yyyy/MM/dd");
        // An open end leaves its side of the mark blank, as in "日付 2024/05/31～".
        parts << QStringLiteral("日付 ") + (f.from.isValid() ? f.from.toString(form) : QString()) + QStringLiteral("～")
                     + (f.to.isValid() ? f.to.toString(form) : QString());
    }
    // The operation is named even when unrestricted, so the heading is not empty without a filter.
    parts << QStringLiteral("操作 ") + (f.operation.isEmpty() ? QStringLiteral("すべて") : f.operation);
    return parts.join(u' ');
}

QString HistoryChainState(const HistoryFile& history, bool olderUnread)
{
    if (!history.chainHolds())
        return history.problem;
    // When older records were not read, the count limits the statement to those that were.
    return olderUnread ? QStringLiteral("読み込んだ %1 件に改ざんは検出されていません").arg(history.records.size())
                       : QStringLiteral("改ざんは検出されていません");
}

LightStringList HistoryCsvLines(const std::vector<HistoryRow>& rows)
{
    LightStringList out;
    out.Add(QStringLiteral("番号,日時,操作,利用者,コンピューター,遅延入力,変更前,変更後,変更前の行,変更後の行"));
    for (const HistoryRow& row : rows) {
        // Both forms are built for each row, but only the before and after texts are taken from
        // the stored one.
        const HistoryRowTexts t = HistoryRowText(row, HistoryLineForm::Readable);
        const HistoryRowTexts stored = HistoryRowText(row, HistoryLineForm::Stored);
        // The ten values keep the order of the title line, so a column must change in both places.
        out.Add(QStringList{t.number, t.time, t.operation, CsvField(t.user), CsvField(t.host), t.late,
                            CsvField(t.before), CsvField(t.after), CsvField(stored.before), CsvField(stored.after)}
                    .join(u','));
    }
    return out;
}
