#include "Recalc.h"

#include "Errors.h"
#include "Fields.h"
#include "LineFields.h"

Currency BookOpening(const LedgerData& ld, const QString& notes, const QString& items)
{
    if (notes == BookKind::Main)
        return ld.openingBalance;
    const TLightStrings* list = notes == BookKind::Petty ? &ld.pettyNotes
                              : notes == BookKind::Bank  ? &ld.bankNotes
                                                         : nullptr;
    if (!list)
        return Currency();
    LineFields s;
    for (int i = 0; i < list->Count(); ++i) {
        SplitLine((*list)[i], s);
        if (s[1] == notes && s[2] == items) {
            // Book-line balances are whole numbers; anything else counts as 0.
            bool ok = false;
            const qlonglong yen = s[3].toLongLong(&ok);
            return ok ? Currency::fromYen(yen) : Currency();
        }
    }
    return Currency();
}

int RecalcPeriodMonth(const LedgerData& ld, const QDate& d)
{
    int m = 0;
    for (int c = 1; c <= 12; ++c)
        if (ld.periodStart[c] <= d && d <= ld.periodEnd[c]) {
            m = c;
            break;
        }
    if (d <= ld.periodStart[ld.startMonth])
        m = ld.startMonth;
    if (d >= ld.periodEnd[ld.endMonth()])
        m = ld.endMonth();
    return m;
}

int TagPeriodMonth(const LedgerData& ld, const QDate& d)
{
    for (int c = 12; c >= 1; --c)
        if (ld.periodStart[c] <= d && d <= ld.periodEnd[c])
            return c;
    return d < ld.periodStart[ld.startMonth] ? ld.startMonth : ld.endMonth();
}

QString MonthTag(int month)
{
    return month < 10 ? QStringLiteral("d0%1=").arg(month) : QStringLiteral("d%1=").arg(month);
}

namespace {

[[noreturn]] void unreadable(int index, int field, QStringView text)
{
    throw ConvertError(QStringLiteral("%1 行目の%2「%3」を読み取れません。")
                           .arg(index + 1)
                           .arg(EntryFieldName(field), text.toString()));
}

Currency amountAt(const LineFields& s, int index, int field)
{
    Currency c;
    if (!TryTextToAmount(s[field], c))
        unreadable(index, field, s[field]);
    return c;
}

QDate dateAt(const LineFields& s, int index)
{
    QDate d;
    if (!TryParseShortDate(s[F_Date], d))
        unreadable(index, F_Date, s[F_Date]);
    return d;
}

// Sets the carry of month m and of every later month of the fiscal year.
void carryFrom(LedgerData& ld, int m, Currency q)
{
    if (m < 1)
        return;
    const int end = ld.endMonth();
    for (int c = m;; c = c % 12 + 1) {
        ld.monthCarry[c] = q;
        if (c == end)
            break;
    }
}

// True when rebuilding the line from its fields gives the line back unchanged.
bool isPlainTwelveFields(QStringView line, const LineFields& s)
{
    return s.count == EntryFieldCount && line.endsWith(u',') && !line.contains(u'"') && !line.contains(u'\r');
}

} // namespace

void TOTALCHECK(LedgerData& ld, int stl, const QString& notes, const QString& items)
{
    TLightStrings& lines = ld.dataLines;
    LineFields s;
    Currency q;
    bool found = false;
    if (stl > 0) {
        for (int i = std::min(stl, lines.Count()) - 1; i >= 0 && !found; --i) {
            SplitLine(lines[i], s);
            if (s.ownBook(notes, items) || s.partnerBook(notes, items)) {
                q = amountAt(s, i, F_Balance);
                found = true;
            }
        }
    }
    if (!found)
        q = BookOpening(ld, notes, items);
    if (stl <= 0) {
        stl = 0;
        ld.noteOpening = q;
        for (int m = 1; m <= 12; ++m)
            ld.monthCarry[m] = q;
    }

    const QString suffix = u',' + BookKind::Main + u',' + ld.bookTitle + u',' + BookKind::Main + u','
                         + ld.bookTitle + u',';
    const int count = lines.Count();
    for (int i = stl; i < count; ++i) {
        SplitLine(lines[i], s);
        if (s.count <= 9) {
            lines.Put(i, lines[i] + suffix);
            SplitLine(lines[i], s);
        }
        const bool own = s.ownBook(notes, items);
        if (!own && !s.partnerBook(notes, items))
            continue;
        const Currency income = amountAt(s, i, F_Income);
        const Currency expense = amountAt(s, i, F_Expense);
        q += own ? income - expense : expense - income;
        const QDate d = dateAt(s, i);

        const QString balance = AmountToText(q);
        const QString& line = lines[i];
        if (isPlainTwelveFields(line, s)) {
            if (s[F_Balance] != balance) {
                const qsizetype at = s[F_Balance].data() - line.data();
                QString rebuilt = line;
                rebuilt.replace(at, s[F_Balance].size(), balance);
                lines.Put(i, std::move(rebuilt));
            }
        } else {
            lines.Put(i, JoinEntryFields(s, F_Balance, balance));
        }
        carryFrom(ld, RecalcPeriodMonth(ld, d), q);
    }

    ld.noteBalance = q;
    if (stl < count) {
        SplitLine(lines[count - 1], s);
        carryFrom(ld, RecalcPeriodMonth(ld, dateAt(s, count - 1)), q);
    }
    ld.currentCarry = ld.currentMonth >= 1 && ld.currentMonth <= 12 ? ld.monthCarry[ld.currentMonth] : Currency();
}

void RetagLines(LedgerData& ld)
{
    TLightStrings& lines = ld.dataLines;
    const QString suffix = u',' + BookKind::Main + u',' + ld.bookTitle + u',' + BookKind::Main + u','
                         + ld.bookTitle + u',';
    LineFields s;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        SplitLine(line, s);
        if (s.count <= 8) {
            line += suffix;
            SplitLine(line, s);
        }
        const QString tag = MonthTag(TagPeriodMonth(ld, dateAt(s, i)));
        if (isPlainTwelveFields(line, s)) {
            if (s[F_MonthTag] == tag) {
                if (line.size() != lines[i].size())
                    lines.Put(i, std::move(line));
                continue;
            }
        }
        lines.Put(i, JoinEntryFields(s, F_MonthTag, tag));
    }
}
