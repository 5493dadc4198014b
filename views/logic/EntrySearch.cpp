#include "views/logic/EntrySearch.h"

#include "common/Dates.h"
#include "common/Fields.h"
#include "common/SearchText.h"
#include "ledger/LineFields.h"
#include "ledger/SeenFromBook.h"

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

// The text is looked for in the category and the description as the book shows them. Unless the text
// holds one of the mark's own characters it cannot run across the mark's edges, so the parts are
// searched one by one and the shown description is put together only for a text that could.
bool TextMatches(const FoldedNeedle& needle, const SeenParts& parts)
{
    if (needle.foundIn(parts.category) || needle.foundIn(parts.description))
        return true;
    if (!parts.marked)
        return false;
    if (needle.spansMarks())
        return needle.foundIn(ShownDescription(parts));
    return needle.foundIn(parts.otherName);
}

// The category or the description of `line`, read as SplitLine reads them, holds the text.
bool OwnTextsMatch(const FoldedNeedle& needle, QStringView line)
{
    bool found = false;
    int index = 0;
    ScanCommaText(line, [&](QStringView item) {
        const int field = index++;
        if (field < F_Category)
            return true;
        found = needle.foundIn(item);
        return !found && field < F_Description;
    });
    return found;
}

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
    std::vector<std::pair<QString, QString>> bookTexts; // by book id
    LineFields s;
    for (const int i : candidates) {
        const ParsedLine& p = parsed[i];
        if (p.isShort)
            continue;
        if (dated && (!p.dateOk || (fromDay && p.day < fromDay) || (toDay && p.day > toDay)))
            continue;
        const Currency income = p.incomeOk ? p.income : Currency();
        const Currency expense = p.expenseOk ? p.expense : Currency();
        // A line of one book shows its own category and description: when the text is in neither,
        // the line is passed over without splitting the rest of it.
        if (!needle.isEmpty() && p.partner == p.own && !OwnTextsMatch(needle, ld.dataLines[i]))
            continue;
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
            const SeenParts parts = SeeFromBookParts(s, kind, name);
            if (!c.category.isEmpty() && parts.category != c.category)
                continue;
            if (!needle.isEmpty() && !TextMatches(needle, parts))
                continue;
            SearchRow row;
            row.lineIndex = i;
            if (p.dateOk)
                row.date = QDate::fromJulianDay(p.day);
            else
                row.dateText = s[F_Date].toString();
            // A year has few books: their names are made once and shared by every row.
            const size_t id = static_cast<size_t>(book);
            if (id >= bookTexts.size())
                bookTexts.resize(id + 1);
            if (bookTexts[id].first.isNull())
                bookTexts[id] = {kind.toString(), name.toString()};
            row.bookKind = bookTexts[id].first;
            row.bookName = bookTexts[id].second;
            row.category = parts.category.toString();
            row.description = ShownDescription(parts);
            row.income = seenIncome;
            row.expense = seenExpense;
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

QString SearchRowDate(const SearchRow& row)
{
    return row.date.isValid() ? DateToShort(row.date) : row.dateText;
}
