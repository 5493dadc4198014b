#include "ledger/Entries.h"

#include "common/Cp932.h"
#include "common/Dates.h"
#include "common/Fields.h"
#include "ledger/BookBalances.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

namespace {

Notice Refusal(const QString& text) { return {CheckHeading, text}; }

// The date of a line as the placement reads it when the parse could not: the second comma field.
QDate LineDate(const QString& line)
{
    QString rest = line, field;
    PopCsvField(rest, field);
    PopCsvField(rest, field);
    QDate d;
    TryParseShortDate(field, d);
    return d;
}

} // namespace

int PeriodMonthOf(const LedgerData& ld, const QDate& date)
{
    int month = 0;
    for (int m = 1; m <= 12; ++m) {
        const QDate start = ld.periodStart[static_cast<size_t>(m)];
        const QDate end = ld.periodEnd[static_cast<size_t>(m)];
        if (start.isValid() && end.isValid() && start <= date && date <= end)
            month = m;
    }
    return month;
}

QStringList PartnerChoices(const LedgerData& ld, const QString& ownKind, const QString& ownName, EntryPage page)
{
    if (page == EntryPage::Category)
        return {};
    const QString& kind = page == EntryPage::Petty ? BookKind::Petty : BookKind::Bank;
    QStringList names;
    if (ownKind == kind)
        names << ld.bookTitle;
    for (const BookEntry& b : BooksOfKind(ld, kind))
        if (ownKind != kind || b.name != ownName)
            names << b.name;
    return names;
}

namespace {

struct Partner {
    QString kind, name, category;
};

// The partner book and the category stored, by the own kind and the page.
Partner PartnerFor(const LedgerData& ld, const EntryInput& in, const QString& item)
{
    const bool ownMain = in.ownKind.isEmpty() || in.ownKind == BookKind::Main;
    switch (in.page) {
    case EntryPage::Category:
        if (ownMain)
            return {BookKind::Main, ld.bookTitle, item};
        return {in.ownKind, in.ownName, item};
    case EntryPage::Petty:
        return {!ownMain && item == ld.bookTitle ? BookKind::Main : BookKind::Petty, item, QStringLiteral("小口現金")};
    case EntryPage::Bank:
        return {!ownMain && item == ld.bookTitle ? BookKind::Main : BookKind::Bank, item, BookKind::Bank};
    }
    return {};
}

} // namespace

StoreResult StoreEntry(LedgerData& ld, const EntryInput& in, const EntryTarget& target,
                       const std::function<bool(const QString& question)>& askBlankLine)
{
    StoreResult r;
    const Currency zero;
    if (in.income > zero && in.expense > zero) {
        r.refusal = Refusal(QStringLiteral("収入・支出に金額が入力されています。どちらか一方のみ入力して下さい"));
        return r;
    }
    const bool noAmount = in.income == zero && in.expense == zero;
    const bool noItem = TrimWide(in.item).isEmpty();
    const bool noDescription = TrimWide(in.description).isEmpty();
    bool blankLine = false;
    if (noAmount && noItem && noDescription) {
        if (!askBlankLine || !askBlankLine(BlankLineQuestion))
            return r;
        blankLine = true;
    }
    if (noAmount && !blankLine) {
        r.refusal = Refusal(QStringLiteral("収入・支出がどちらも入力されていません。どちらか一方には必ず入力して下さい"));
        return r;
    }
    if (!blankLine && noItem) {
        r.refusal = Refusal(QStringLiteral("科目が入力されていません"));
        return r;
    }
    if (!blankLine && noDescription) {
        r.refusal = Refusal(QStringLiteral("摘要が入力されていません"));
        return r;
    }
    const QDate first = ld.periodStart[static_cast<size_t>(ld.startMonth >= 1 && ld.startMonth <= 12 ? ld.startMonth : 1)];
    if (!in.date.isValid() || (first.isValid() && in.date < first.addDays(-1))) {
        r.refusal = Refusal(QStringLiteral("開始日以前の日付は入力できません\r\n記録開始日は") + DateToShort(first)
                            + QStringLiteral("です"));
        return r;
    }
    const int month = PeriodMonthOf(ld, in.date);
    if (month == 0) {
        r.refusal = Refusal(QStringLiteral("指定された日付はどの月切にも該当しません。環境設定の期間設定を確認して下さい。"));
        return r;
    }
    if (ld.monthLock[static_cast<size_t>(month)] == 1) {
        r.refusal = Refusal(QStringLiteral("この月のデ－タはロックされていますので入力はできません。"));
        return r;
    }
    // The line being changed may stand in a locked month even when its new date does not.
    const bool editing = target.index >= 0 && target.index < ld.dataLines.Count();
    if (editing && MonthLocked(ld, target.storedDate)) {
        r.refusal = Refusal(LockedNoChange);
        return r;
    }

    // A blank line holds no text, not the blanks that made it one.
    r.item = blankLine ? QString() : CleanRecordText(in.item);
    r.description = blankLine ? QString() : CleanRecordText(in.description);
    // A character the code page cannot hold would make every later save of the year fail.
    for (const QString* text : {&r.item, &r.description}) {
        const QString notice = UnencodableNotice(*text);
        if (!notice.isEmpty()) {
            r.refusal = Refusal(notice);
            return r;
        }
    }

    const Partner partner = PartnerFor(ld, in, r.item);
    LightStringList& lines = ld.dataLines;
    const QString line = MonthTag(month) + u',' + DateToShort(in.date) + u',' + QString::number(lines.Count()) + u','
                       + partner.category + u',' + r.description + u',' + AmountToText(in.income) + u','
                       + AmountToText(in.expense) + QStringLiteral(",,") + in.ownKind + u',' + in.ownName + u','
                       + partner.kind + u',' + partner.name + u',';

    const QString replaced = editing ? lines[target.index] : QString();
    if (editing && target.storedDate == in.date) {
        lines.Put(target.index, line);
        r.lineIndex = target.index;
    } else {
        if (editing)
            lines.Delete(target.index);
        const int count = lines.Count();
        // The scan reads the dates the recalculation parsed already; a line it could not read is read here.
        ld.parsed.sync(lines);
        const qint64 day = in.date.toJulianDay();
        const auto dayOf = [&](int i) {
            const ParsedLine& p = ld.parsed[i];
            return p.dateOk ? p.day : LineDate(lines[i]).toJulianDay();
        };
        if (count == 0 || day >= dayOf(count - 1)) {
            r.lineIndex = count;
        } else if (day >= dayOf(0)) {
            r.lineIndex = 0;
            for (int i = count - 1; i >= 0; --i) {
                if (dayOf(i) <= day) {
                    r.lineIndex = i + 1;
                    break;
                }
            }
        } else {
            r.lineIndex = 0;
        }
        lines.Insert(r.lineIndex, line);
    }
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        if (editing && target.storedDate == in.date) {
            lines.Put(target.index, replaced);
        } else {
            lines.Delete(r.lineIndex);
            if (editing)
                lines.Insert(target.index, replaced);
        }
        r.lineIndex = -1;
        r.refusal = std::move(refusal);
        return r;
    }
    ld.modified = 1;
    r.stored = true;
    r.month = month;
    return r;
}

EntryInput EditInputOf(const LineValues& v)
{
    EntryInput in;
    in.date = v.date;
    in.ownKind = v.bookKind;
    in.ownName = v.bookName;
    const EditPage page = PageForLine(v.bookKind, v.bookName, v.partnerKind, v.partnerName, v.category);
    in.page = page.page;
    in.item = page.item;
    in.description = v.description;
    in.income = v.income;
    in.expense = v.expense;
    return in;
}

EditPage PageForLine(const QString& k, const QString& n, const QString& p, const QString& q, const QString& category)
{
    const QString& main = BookKind::Main;
    const QString& petty = BookKind::Petty;
    const QString& bank = BookKind::Bank;
    const bool ordinary = (k == main && p == main) || (k == petty && p == petty && n == q)
                       || (k == bank && p == bank && n == q);
    if (ordinary)
        return {EntryPage::Category, category};
    if ((p == petty && k != p) || (k == petty && p == petty) || (k == petty && p == main) || (k == bank && p == petty))
        return {EntryPage::Petty, q};
    if ((p == bank && k != p) || (k == bank && p == bank) || (k == bank && p == main))
        return {EntryPage::Bank, q};
    return {EntryPage::Category, category};
}

bool ReadLineValues(const LedgerData& ld, int index, LineValues& out)
{
    LineFields s;
    SplitLine(ld.dataLines[index], s);
    out.category = s[F_Category].toString();
    out.description = s[F_Description].toString();
    out.bookKind = s[F_BookKind].toString();
    out.bookName = s[F_BookName].toString();
    out.partnerKind = s[F_PartnerKind].toString();
    out.partnerName = s[F_PartnerName].toString();
    return TryParseShortDate(s[F_Date], out.date) && TryTextToAmount(s[F_Income], out.income)
        && TryTextToAmount(s[F_Expense], out.expense);
}

QString DeleteHeading(const LineValues& values)
{
    return DateToShort(values.date) + u':' + values.category + u' ' + values.description;
}

std::optional<Notice> DeleteEntry(LedgerData& ld, int index, const QString& kind, const QString& name)
{
    const QString removed = ld.dataLines[index];
    ld.dataLines.Delete(index);
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        ld.dataLines.Insert(index, removed);
        return refusal;
    }
    ld.modified = 1;
    RecalculateBook(ld, 0, kind, name);
    return std::nullopt;
}

std::optional<Notice> MoveLineDown(LedgerData& ld, int a, int b, const QString& kind, const QString& name)
{
    LightStringList& lines = ld.dataLines;
    LineFields s;
    SplitLine(lines[b], s);
    const QString partnerKind = s[F_PartnerKind].toString();
    const QString partnerName = s[F_PartnerName].toString();
    int c = b;
    for (int i = a + 1; i < b; ++i) {
        SplitLine(lines[i], s);
        if (s[F_PartnerKind] == partnerKind && s[F_PartnerName] == partnerName) {
            c = i;
            break;
        }
    }
    for (int j = c; j > a; --j)
        lines.Exchange(j - 1, j);
    // A balance along the way may leave the range in the new order.
    if (std::optional<Notice> refusal = BalanceRangeRefusal(ld)) {
        for (int j = a; j < c; ++j)
            lines.Exchange(j, j + 1);
        return refusal;
    }
    // The order a save writes has changed: closing without a save must not lose it.
    ld.modified = 1;
    RecalculateBook(ld, a, kind, name);
    return std::nullopt;
}

bool MonthLocked(const LedgerData& ld, const QDate& date)
{
    const int month = PeriodMonthOf(ld, date);
    return month >= 1 && ld.monthLock[static_cast<size_t>(month)] == 1;
}

std::optional<Notice> BalanceRangeRefusal(LedgerData& ld)
{
    const int line = FirstLineOutOfRange(ld);
    if (line < 0)
        return std::nullopt;
    return Refusal(BalanceOutOfRangeText(line));
}

std::optional<Notice> ChangeWithinRange(LedgerData& ld, const std::function<void(LedgerData&)>& change)
{
    LedgerData before = ld;
    change(ld);
    std::optional<Notice> refusal = BalanceRangeRefusal(ld);
    if (refusal)
        ld = std::move(before);
    return refusal;
}
