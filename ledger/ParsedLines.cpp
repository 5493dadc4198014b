/*
 * Turns entry lines into numbers, flags and book ids, and works out after a change how little must
 * be parsed again. Text enters through appendLine() during a load or through sync() later; both
 * end in fill(), which gets its book ids from bookId(). sync() first lines up the old parses with
 * the new line list, then parses the lines whose buffer differs, and last rebuilds the per-book
 * lists if membership may have changed. Ids are handed out in order of first sight and never taken
 * back, so they index m_books and m_members alike.
 */
#include "ledger/ParsedLines.h"

#include <algorithm>
#include <limits>

#include "common/Dates.h"

namespace {

// The names, dates and amounts compared here are a few characters long: a loop in place costs less
// than the library's general comparison.
bool same(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// FNV-1a over the UTF-16 units of kind and name: book names are a few characters long.
size_t bookHash(QStringView kind, QStringView name)
{
    uint64_t h = 14695981039346656037u;
    const auto add = [&h](char16_t c) {
        h ^= c;
        h *= 1099511628211u;
    };
    for (QChar c : kind)
        add(c.unicode());
    // The separator makes the border between kind and name count: without it "ab" + "c" and "a" +
    // "bc" would hash alike.
    add(0x1F);
    for (QChar c : name)
        add(c.unicode());
    return static_cast<size_t>(h);
}

} // namespace

// Steps from the hash's home slot to the next free one, wrapping at the end. It stops only at a
// free slot, so the table must never be full when this is called.
void ParsedLines::placeBook(int id)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = m_books[static_cast<size_t>(id)].hash & mask;
    while (m_slots[i] >= 0)
        i = (i + 1) & mask;
    m_slots[i] = id;
}

int ParsedLines::bookId(QStringView kind, QStringView name)
{
    const size_t hash = bookHash(kind, name);
    const size_t mask = m_slots.size() - 1;
    // The emptiness test must come before the slot is read, since a table of size 0 has no slot to
    // index. A free slot proves the book is new, because slots are never vacated one by one.
    for (size_t i = hash & mask; !m_slots.empty() && m_slots[i] >= 0; i = (i + 1) & mask) {
        const Book& b = m_books[static_cast<size_t>(m_slots[i])];
        if (b.hash == hash && same(b.name, name) && same(b.kind, kind))
            return m_slots[i];
    }
    const int id = static_cast<int>(m_books.size());
    m_books.push_back({kind.toString(), name.toString(), hash});
    // The ninth book makes 18 > 16, so the table goes from 16 to 32 slots. A new size means a new
    // mask, so every book is placed again.
    if (m_books.size() * 2 > m_slots.size()) {
        m_slots.assign(std::max<size_t>(16, m_slots.size() * 2), -1);
        for (int b = 0; b <= id; ++b)
            placeBook(b);
    } else {
        placeBook(id);
    }
    return id;
}

// `s` must be split from the very buffer of `text`: the balance position is the distance between
// their pointers.
void ParsedLines::fill(ParsedLine& p, const QString& text, const LineFields& s)
{
    p.pin = text;
    p.isShort = s.count <= 9;
    const qsizetype balancePos = s[F_Balance].data() ? s[F_Balance].data() - text.constData() : 0;
    // A balance too long or too far in for the small fields is rewritten by a rebuild, which gives the
    // same text.
    p.plain = RebuildsUnchanged(text, s) && balancePos <= std::numeric_limits<int32_t>::max()
           && s[F_Balance].size() <= std::numeric_limits<uint8_t>::max();
    p.own = bookId(s[F_BookKind], s[F_BookName]);
    const bool ordinary = same(s[F_PartnerKind], s[F_BookKind]) && same(s[F_PartnerName], s[F_BookName]);
    p.partner = ordinary ? p.own : bookId(s[F_PartnerKind], s[F_PartnerName]);
    const QStringView date = s[F_Date];
    constexpr qsizetype memo = std::size(decltype(m_lastDate){});
    if (m_lastDay != 0 && same(date, QStringView(m_lastDate, memo))) {
        p.dateOk = true;
        p.day = m_lastDay;
    } else {
        QDate d;
        p.dateOk = TryParseShortDate(date, d);
        p.day = p.dateOk ? static_cast<int>(d.toJulianDay()) : 0;
        // Only a date that fills the memo exactly is remembered, and only once it has parsed, so
        // m_lastDate and m_lastDay always belong together.
        if (p.dateOk && date.size() == memo) {
            std::copy_n(date.utf16(), memo, m_lastDate);
            m_lastDay = p.day;
        }
    }
    p.incomeOk = TryTextToAmount(s[F_Income], p.income);
    p.expenseOk = TryTextToAmount(s[F_Expense], p.expense);
    p.balanceOk = TryTextToAmount(s[F_Balance], p.balance);
    // The shortest form is never empty; a balance not yet written needs no formatting to see that.
    char16_t canonical[24];
    p.balanceCanonical = p.balanceOk && !s[F_Balance].isEmpty()
                      && same(s[F_Balance], QStringView(canonical, AmountToChars(p.balance, canonical)));
    p.balancePos = p.plain ? static_cast<int32_t>(balancePos) : 0;
    p.balanceLen = p.plain ? static_cast<uint8_t>(s[F_Balance].size()) : 0;
}

void ParsedLines::parse(int i, const QString& text)
{
    ParsedLine& p = m_lines[static_cast<size_t>(i)];
    const int oldOwn = p.own, oldPartner = p.partner;
    const bool wasShort = p.isShort;
    LineFields s;
    SplitLine(text, s);
    fill(p, text, s);
    // Amounts and dates do not affect the lists. A fresh entry has own -1, so its first parse
    // always marks them for rebuilding.
    if (p.own != oldOwn || p.partner != oldPartner || wasShort != p.isShort)
        m_membersDirty = true;
}

void ParsedLines::reserve(int lines)
{
    m_lines.reserve(static_cast<size_t>(lines));
}

void ParsedLines::appendLine(const QString& line, const LineFields& split)
{
    fill(m_lines.emplace_back(), line, split);
    m_membersDirty = true;
}

void ParsedLines::sync(const LightStringList& lines)
{
    if (lines.Version() == m_version && m_version != 0)
        return;
    m_version = lines.Version();
    const int count = lines.Count();
    const size_t newSize = static_cast<size_t>(count);
    if (m_lines.size() != newSize) {
        // Lines inserted or removed in one place (an entry stored or deleted) keep the parse of every
        // line around them: only the changed stretch is parsed again.
        const size_t oldSize = m_lines.size();
        const auto same = [&](size_t oldIndex, size_t newIndex) {
            return current(m_lines[oldIndex], lines[static_cast<int>(newIndex)]);
        };
        const size_t shorter = std::min(oldSize, newSize);
        size_t front = 0;
        while (front < shorter && same(front, front))
            ++front;
        size_t back = 0;
        // With one line inserted at index 2 of five, front is 2 and back is 3: nothing is erased
        // and one empty entry goes in at 2. The bound keeps back from claiming lines front has
        // already matched.
        while (back < shorter - front && same(oldSize - 1 - back, newSize - 1 - back))
            ++back;
        const auto oldFrom = static_cast<std::ptrdiff_t>(front);
        const auto oldTo = static_cast<std::ptrdiff_t>(oldSize - back);
        m_lines.erase(m_lines.begin() + oldFrom, m_lines.begin() + oldTo);
        const size_t added = newSize - back - front;
        m_lines.insert(m_lines.begin() + oldFrom, added, ParsedLine{});
        m_membersDirty = true;
    }
    for (int i = 0; i < count; ++i) {
        const QString& text = lines[i];
        if (!current(m_lines[static_cast<size_t>(i)], text))
            parse(i, text);
    }
    if (!m_membersDirty)
        return;
    for (auto& list : m_members)
        list.clear();
    m_members.resize(static_cast<size_t>(m_books.size()));
    m_short.clear();
    for (int i = 0; i < count; ++i) {
        const ParsedLine& p = m_lines[static_cast<size_t>(i)];
        m_members[static_cast<size_t>(p.own)].push_back(i);
        // A line whose two books are the same is listed once, or its amounts would be summed
        // twice. Indices are added in ascending order, which RecalculateBook's binary search
        // relies on.
        if (p.partner != p.own)
            m_members[static_cast<size_t>(p.partner)].push_back(i);
        if (p.isShort)
            m_short.push_back(i);
    }
    m_membersDirty = false;
}

const std::vector<int>& ParsedLines::members(int book)
{
    // bookId() may have numbered a book since the last sync; it gets an empty list here. Growing
    // can move the lists, so references returned earlier may no longer hold.
    if (static_cast<size_t>(book) >= m_members.size())
        m_members.resize(static_cast<size_t>(book) + 1);
    return m_members[static_cast<size_t>(book)];
}

void ParsedLines::balanceRewritten(int i, const QString& text, Currency balance, int balanceLen)
{
    // The new buffer must be pinned, or sync() would take the line for changed. Text before field
    // 7 is the same, so balancePos stays right, and so do the book ids and lists.
    ParsedLine& p = m_lines[static_cast<size_t>(i)];
    p.pin = text;
    p.balance = balance;
    p.balanceCanonical = true;
    p.balanceLen = static_cast<uint8_t>(balanceLen);
    p.balanceOk = true;
}
