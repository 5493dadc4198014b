#include "views/logic/EntrySearch.h"

#include "common/Dates.h"
#include "common/SearchText.h"
#include "ledger/LineFields.h"
#include "views/logic/SeenFromBook.h"

#include <algorithm>

namespace {

struct AmountRange {
    std::optional<Currency> least, most;
    bool any() const { return least || most; }
    // A zero amount is no amount: it never falls in a range.
    bool holds(Currency amount) const
    {
        return amount != Currency() && (!least || amount >= *least) && (!most || amount <= *most);
    }
};

bool SideMatches(const SearchCriteria& c, const AmountRange& range, Currency income, Currency expense)
{
    const Currency zero;
    switch (c.side) {
    case SearchSide::Income:
        return range.any() ? range.holds(income) : income != zero;
    case SearchSide::Expense:
        return range.any() ? range.holds(expense) : expense != zero;
    case SearchSide::Both:
        return !range.any() || range.holds(income) || range.holds(expense);
    }
    return false;
}

} // namespace

SearchResult SearchEntries(LedgerData& ld, const SearchCriteria& c)
{
    SearchResult out;
    ParsedLines& parsed = ld.parsed;
    parsed.sync(ld.dataLines);
    const bool oneBook = !c.bookKind.isEmpty();
    const int wanted = oneBook ? parsed.bookId(c.bookKind, c.bookName) : -1;
    const int fromDay = c.from.isValid() ? static_cast<int>(c.from.toJulianDay()) : 0;
    const int toDay = c.to.isValid() ? static_cast<int>(c.to.toJulianDay()) : 0;
    const bool dated = c.from.isValid() || c.to.isValid();
    const AmountRange range{c.least, c.most};
    const FoldedNeedle needle(c.text);

    std::vector<int> all;
    if (!oneBook) {
        all.resize(static_cast<size_t>(ld.dataLines.Count()));
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
    }
    const std::vector<int>& candidates = oneBook ? parsed.members(wanted) : all;

    // Row keys for the date order: the day, then the line, then the own book before the partner.
    std::vector<std::pair<int, size_t>> order;
    LineFields s;
    for (const int i : candidates) {
        const ParsedLine& p = parsed[i];
        if (p.isShort)
            continue;
        if (dated && (!p.dateOk || (fromDay && p.day < fromDay) || (toDay && p.day > toDay)))
            continue;
        const Currency income = p.incomeOk ? p.income : Currency();
        const Currency expense = p.expenseOk ? p.expense : Currency();
        bool split = false;
        for (const bool asOwn : {true, false}) {
            const int book = asOwn ? p.own : p.partner;
            if (!asOwn && p.partner == p.own)
                break;
            if (oneBook && book != wanted)
                continue;
            const Currency seenIncome = asOwn ? income : expense;
            const Currency seenExpense = asOwn ? expense : income;
            if (!SideMatches(c, range, seenIncome, seenExpense))
                continue;
            if (!split) {
                SplitLine(ld.dataLines[i], s);
                split = true;
            }
            const QStringView kind = asOwn ? s[F_BookKind] : s[F_PartnerKind];
            const QStringView name = asOwn ? s[F_BookName] : s[F_PartnerName];
            SeenLine seen = SeeFromBook(s, kind, name, income, expense);
            if (!c.category.isEmpty() && seen.category != c.category)
                continue;
            if (!needle.isEmpty() && !needle.foundIn(seen.category) && !needle.foundIn(seen.description))
                continue;
            SearchRow row;
            row.lineIndex = i;
            row.dateText = s[F_Date].toString();
            if (p.dateOk)
                row.date = QDate::fromJulianDay(p.day);
            row.bookKind = kind.toString();
            row.bookName = name.toString();
            row.category = std::move(seen.category);
            row.description = std::move(seen.description);
            row.income = seen.income;
            row.expense = seen.expense;
            out.income = Currency::clampedAdd(out.income, row.income);
            out.expense = Currency::clampedAdd(out.expense, row.expense);
            order.emplace_back(p.dateOk ? p.day : 0, out.rows.size());
            out.rows.push_back(std::move(row));
        }
    }
    // Lines stand in date order already unless a file was written out of order; sort only then.
    if (!std::is_sorted(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; })) {
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<SearchRow> sorted;
        sorted.reserve(out.rows.size());
        for (const auto& [day, index] : order)
            sorted.push_back(std::move(out.rows[index]));
        out.rows = std::move(sorted);
    }
    return out;
}

QString SearchCriteriaProblem(const SearchCriteria& c)
{
    if (c.from.isValid() && c.to.isValid() && c.to < c.from)
        return QStringLiteral("日付の範囲は開始日を終了日より前にしてください。");
    if (c.least && c.most && *c.most < *c.least)
        return QStringLiteral("金額の範囲は下限を上限より小さくしてください。");
    return {};
}

bool ParseAmountBound(QStringView text, std::optional<Currency>& out)
{
    const QString folded = FoldForSearch(text).trimmed().remove(u',');
    if (folded.isEmpty()) {
        out.reset();
        return true;
    }
    Currency amount;
    if (!TryTextToAmount(folded, amount) || amount < Currency())
        return false;
    out = amount;
    return true;
}

QString SearchConditionsText(const SearchCriteria& c)
{
    QStringList parts;
    if (c.bookKind.isEmpty())
        parts << QStringLiteral("帳簿 ") + BookKind::All;
    else if (c.bookKind == BookKind::Main)
        parts << QStringLiteral("帳簿 ") + c.bookName;
    else
        parts << QStringLiteral("帳簿 ") + c.bookKind + u' ' + c.bookName;
    if (c.from.isValid() || c.to.isValid())
        parts << QStringLiteral("期間 ") + (c.from.isValid() ? DateToShort(c.from) : QString()) + u'～'
                     + (c.to.isValid() ? DateToShort(c.to) : QString());
    if (c.least || c.most)
        parts << QStringLiteral("金額 ") + (c.least ? FormatYen(*c.least) : QString()) + u'～'
                     + (c.most ? FormatYen(*c.most) : QString());
    if (c.side == SearchSide::Income)
        parts << QStringLiteral("収入のみ");
    else if (c.side == SearchSide::Expense)
        parts << QStringLiteral("支出のみ");
    if (!c.text.isEmpty())
        parts << QStringLiteral("文字「") + c.text + u'」';
    if (!c.category.isEmpty())
        parts << QStringLiteral("科目 ") + c.category;
    return parts.join(u'\u3000');
}
