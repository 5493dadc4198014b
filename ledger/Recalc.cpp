#include "ledger/Recalc.h"

#include "common/Errors.h"
#include "common/StringPacker.h"
#include "ledger/LineFields.h"

#include <array>
#include <limits>
#include <vector>

Currency BookOpening(const LedgerData& ld, const QString& bookKind, const QString& bookName)
{
    if (bookKind == BookKind::Main)
        return ld.openingBalance;
    const LightStringList* list = bookKind == BookKind::Petty ? &ld.pettyBooks
                              : bookKind == BookKind::Bank  ? &ld.bankBooks
                                                         : nullptr;
    if (!list)
        return Currency();
    LineFields s;
    for (int i = 0; i < list->Count(); ++i) {
        SplitLine((*list)[i], s);
        if (s[1] == bookKind && s[2] == bookName) {
            // Book-line balances are whole numbers; anything else counts as 0.
            bool ok = false;
            const qlonglong yen = s[3].toLongLong(&ok);
            constexpr qlonglong limit = std::numeric_limits<qint64>::max() / Currency::Scale;
            return ok && yen >= -limit && yen <= limit ? Currency::fromYen(yen) : Currency();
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
    if (m == 0) {
        // A day between two periods counts for the period that ended before it, so that the
        // year-end carry always equals the book's final balance.
        QDate latest;
        for (int c = 1; c <= 12; ++c)
            if (ld.periodEnd[c] < d && (!latest.isValid() || ld.periodEnd[c] > latest)) {
                latest = ld.periodEnd[c];
                m = c;
            }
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
void carryFrom(MonthAmounts& carry, int endMonth, int m, Currency q)
{
    if (m < 1)
        return;
    for (int c = m, k = 0; k < 12; c = c % 12 + 1, ++k) {
        carry[c] = q;
        if (c == endMonth)
            break;
    }
}

// The recalculation's period month of every day of the year, worked out once per pass: a pass visits
// each of its lines, and the year has far fewer days than a busy ledger has lines.
class PeriodMonthTable {
public:
    explicit PeriodMonthTable(const LedgerData& ld) : m_ld(ld)
    {
        qint64 lo = 0, hi = -1;
        for (int c = 1; c <= 12; ++c) {
            if (!ld.periodStart[c].isValid() || !ld.periodEnd[c].isValid())
                return;
            const qint64 a = ld.periodStart[c].toJulianDay(), b = ld.periodEnd[c].toJulianDay();
            lo = c == 1 ? a : std::min(lo, a);
            hi = c == 1 ? b : std::max(hi, b);
        }
        // A damaged period table may span anything: past a few years the table is not worth it.
        if (hi < lo || hi - lo > 4000)
            return;
        m_first = lo;
        m_months.resize(static_cast<size_t>(hi - lo + 1));
        for (qint64 d = lo; d <= hi; ++d)
            m_months[static_cast<size_t>(d - lo)] = static_cast<qint8>(RecalcPeriodMonth(ld, QDate::fromJulianDay(d)));
    }
    int month(qint64 day) const
    {
        if (day >= m_first && day - m_first < static_cast<qint64>(m_months.size()))
            return m_months[static_cast<size_t>(day - m_first)];
        return RecalcPeriodMonth(m_ld, QDate::fromJulianDay(day));
    }

private:
    const LedgerData& m_ld;
    qint64 m_first = 0;
    std::vector<qint8> m_months;
};

// The month carries a pass leaves: every line sets its month and the months after it, so a month ends
// with the balance of the last line (in ledger order) of that month or an earlier one.
class CarryTracker {
public:
    void line(int month, int index, Currency q)
    {
        if (month < 1)
            return;
        m_last[static_cast<size_t>(month)] = index;
        m_q[static_cast<size_t>(month)] = q;
    }
    void apply(MonthAmounts& carry, int startMonth) const
    {
        int best = -1;
        Currency q;
        for (int k = 1; k <= 12; ++k) {
            const int c = FiscalToCalendarMonth(k, startMonth);
            if (m_last[static_cast<size_t>(c)] > best) {
                best = m_last[static_cast<size_t>(c)];
                q = m_q[static_cast<size_t>(c)];
            }
            if (best >= 0)
                carry[c] = q;
        }
    }

private:
    std::array<int, 13> m_last{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<Currency, 13> m_q{};
};

// One book's walk through its lines: the running balance from its opening and the carries it leaves.
class BookRun {
public:
    BookRun(int book, Currency opening) : m_book(book), m_opening(opening), m_q(opening) {}
    // Line `index` of the book, in ledger order; false, with nothing changed, when the balance would
    // leave the range of an amount.
    bool add(const ParsedLine& p, int index, int month)
    {
        const bool own = p.own == m_book;
        Currency delta;
        if (!Currency::checkedSubtract(own ? p.income : p.expense, own ? p.expense : p.income, delta)
            || !Currency::checkedAdd(m_q, delta, m_q))
            return false;
        m_carries.line(month, index, m_q);
        return true;
    }
    int book() const { return m_book; }
    Currency opening() const { return m_opening; }
    Currency balance() const { return m_q; }
    const CarryTracker& carries() const { return m_carries; }

private:
    int m_book;
    Currency m_opening;
    Currency m_q;
    CarryTracker m_carries;
};

[[noreturn]] void outOfRange(int index)
{
    throw ConvertError(BalanceOutOfRangeText(index));
}

// What a line too short to name its books gets appended: the main book, own and partner.
QString mainBookSuffix(const LedgerData& ld)
{
    return u',' + BookKind::Main + u',' + ld.bookTitle + u',' + BookKind::Main + u',' + ld.bookTitle + u',';
}

} // namespace

namespace {

// The line's text holds balance q already, as the program writes it: compared as numbers, so that a
// line is only touched when it has to change.
bool holdsBalance(const ParsedLine& p, Currency q)
{
    return p.plain && p.balanceCanonical && p.balance == q;
}

// Writes balance q into entry line i, which does not hold it yet; false when the line was rebuilt in a
// way its parse does not follow (the next sync() parses it again).
// A rewrite touches many lines at once: their new texts share the packer's blocks.
bool writeBalance(LightStringList& lines, ParsedLines& parsed, int i, Currency q, StringPacker& packer)
{
    const ParsedLine& p = parsed[i];
    char16_t balance[24];
    if (!p.plain) {
        LineFields s;
        SplitLine(lines[i], s);
        lines.PutRecalculated(i, JoinEntryFields(s, F_Balance, QStringView(balance, AmountToChars(q, balance))));
        return false;
    }
    const int len = AmountToChars(q, balance);
    // Built at its final size: the new line is the old one with field 7 replaced.
    const QString& old = p.pin;
    const qsizetype tail = p.balancePos + p.balanceLen;
    const qsizetype size = old.size() - p.balanceLen + len;
    const auto* text = reinterpret_cast<const char16_t*>(old.constData());
    char16_t* out = packer.room(size);
    out = std::copy_n(text, p.balancePos, out);
    out = std::copy_n(balance, len, out);
    std::copy_n(text + tail, old.size() - tail, out);
    lines.PutRecalculated(i, packer.take(size));
    parsed.balanceRewritten(i, lines[i], q, len);
    return true;
}

} // namespace

void HeldBalances::hold(int line, Currency balance)
{
    if (!m_keep)
        return;
    if (!m_any) {
        const auto count = static_cast<size_t>(m_ld.dataLines.Count());
        m_balance.assign(count, Currency());
        m_held.assign(count, false);
        m_any = true;
    }
    m_balance[static_cast<size_t>(line)] = balance;
    m_held[static_cast<size_t>(line)] = true;
}

void HeldBalances::discard()
{
    m_balance.clear();
    m_held.clear();
    m_any = false;
}

void HeldBalances::write()
{
    if (!m_any)
        return;
    LightStringList& lines = m_ld.dataLines;
    ParsedLines& parsed = m_ld.parsed;
    parsed.sync(lines);
    bool tracked = true;
    StringPacker packer;
    for (size_t i = 0; i < m_held.size(); ++i)
        if (m_held[i] && !holdsBalance(parsed[static_cast<int>(i)], m_balance[i]))
            tracked = writeBalance(lines, parsed, static_cast<int>(i), m_balance[i], packer) && tracked;
    if (tracked)
        parsed.changesReported(lines);
    m_balance.clear();
    m_held.clear();
    m_any = false;
}

namespace {

// Lines of nine fields or fewer from stl on get the main book appended, whatever their book.
void completeShortLines(LedgerData& ld, int stl, HeldBalances* held)
{
    LightStringList& lines = ld.dataLines;
    ParsedLines& parsed = ld.parsed;
    const QString suffix = mainBookSuffix(ld);
    bool appended = false;
    for (int i : parsed.shortLines()) {
        if (i >= stl) {
            if (held && !appended)
                held->write(); // the balances held belong to the lines as they were
            lines.Put(i, lines[i] + suffix);
            appended = true;
        }
    }
    if (appended)
        parsed.sync(lines);
}

} // namespace

void RecalculateBook(LedgerData& ld, int stl, const QString& bookKind, const QString& bookName, HeldBalances* held)
{
    LightStringList& lines = ld.dataLines;
    ParsedLines& parsed = ld.parsed;
    const int count = lines.Count();
    stl = std::max(stl, 0);
    parsed.sync(lines);
    completeShortLines(ld, stl, held);

    const int book = parsed.bookId(bookKind, bookName);
    const std::vector<int>& members = parsed.members(book);
    auto first = std::lower_bound(members.begin(), members.end(), stl);
    LineFields s;
    Currency q = BookOpening(ld, bookKind, bookName);
    // Where a later line starts, the book's balance there is summed from its own lines before it: the
    // balance field of a transfer may hold its other book's.
    if (stl > 0) {
        BookRun before(book, q);
        for (auto it = members.begin(); it != first; ++it) {
            const ParsedLine& p = parsed[*it];
            if (!p.incomeOk || !p.expenseOk) {
                SplitLine(lines[*it], s);
                amountAt(s, *it, F_Income);
                amountAt(s, *it, F_Expense);
            }
            if (!before.add(p, *it, 0))
                outOfRange(*it);
        }
        q = before.balance();
    }
    if (stl == 0) {
        ld.bookOpening = q;
        for (int m = 1; m <= 12; ++m)
            ld.monthCarry[m] = q;
    }

    bool tracked = true;
    StringPacker packer;
    const PeriodMonthTable months(ld);
    BookRun run(book, q);
    for (auto it = first; it != members.end(); ++it) {
        const int i = *it;
        const ParsedLine& p = parsed[i];
        if (!p.incomeOk || !p.expenseOk || !p.dateOk) {
            SplitLine(lines[i], s);
            amountAt(s, i, F_Income);
            amountAt(s, i, F_Expense);
            dateAt(s, i);
        }
        if (!run.add(p, i, months.month(p.day)))
            outOfRange(i);
        if (held)
            held->hold(i, run.balance());
        else if (!holdsBalance(p, run.balance()))
            tracked = writeBalance(lines, parsed, i, run.balance(), packer) && tracked;
    }
    q = run.balance();
    run.carries().apply(ld.monthCarry, ld.startMonth);

    if (tracked)
        parsed.changesReported(lines);

    ld.bookBalance = q;
    if (stl < count) {
        const ParsedLine& last = parsed[count - 1];
        if (!last.dateOk) {
            SplitLine(lines[count - 1], s);
            dateAt(s, count - 1);
        }
        carryFrom(ld.monthCarry, ld.endMonth(), RecalcPeriodMonth(ld, QDate::fromJulianDay(last.day)), q);
    }
    ld.currentCarry = ld.currentMonth >= 1 && ld.currentMonth <= 12 ? ld.monthCarry[ld.currentMonth] : Currency();
}

QString BalanceOutOfRangeText(int index)
{
    return QStringLiteral("%1 行目で差引残高が扱える金額の範囲を超えました。").arg(index + 1);
}

int FirstLineOutOfRange(LedgerData& ld, const std::vector<std::pair<QString, QString>>& books)
{
    ParsedLines& parsed = ld.parsed;
    parsed.sync(ld.dataLines);
    int first = -1;
    for (const auto& [kind, name] : books) {
        const int book = parsed.bookId(kind, name);
        BookRun run(book, BookOpening(ld, kind, name));
        for (const int i : parsed.members(book)) {
            const ParsedLine& p = parsed[i];
            // A line that cannot be read is the recalculation's to report.
            if ((first >= 0 && i >= first) || !p.incomeOk || !p.expenseOk)
                break;
            if (!run.add(p, i, 0)) {
                first = i;
                break;
            }
        }
    }
    return first;
}

bool RecalculateInOneWalk(LedgerData& ld, const std::vector<std::pair<QString, QString>>& books, HeldBalances& held,
                          std::vector<MonthAmounts>& carries, LineRunningBalances* running)
{
    LightStringList& lines = ld.dataLines;
    ParsedLines& parsed = ld.parsed;
    parsed.sync(lines);
    const int count = lines.Count();
    // Short lines are completed by each book's walk in turn, and a line may belong to a book only once
    // completed twice: that order is left to the books one by one.
    if (books.empty() || !parsed.shortLines().empty() || (count > 0 && !parsed[count - 1].dateOk))
        return false;

    // One run for each book; a book named twice runs once and writes its lines as its last place says.
    std::vector<BookRun> runs;
    std::vector<size_t> rank;          // of each run: the last place of its book in `books`
    std::vector<int> runOfBook;        // by book id; -1 for a book not walked
    std::vector<size_t> runOfPlace(books.size());
    for (size_t k = 0; k < books.size(); ++k) {
        const auto& [kind, name] = books[k];
        const auto id = static_cast<size_t>(parsed.bookId(kind, name));
        if (id >= runOfBook.size())
            runOfBook.resize(id + 1, -1);
        if (runOfBook[id] < 0) {
            runOfBook[id] = static_cast<int>(runs.size());
            runs.emplace_back(static_cast<int>(id), BookOpening(ld, kind, name));
            rank.push_back(k);
        }
        rank[static_cast<size_t>(runOfBook[id])] = k;
        runOfPlace[k] = static_cast<size_t>(runOfBook[id]);
    }
    const auto runOf = [&runOfBook](int book) {
        return static_cast<size_t>(book) < runOfBook.size() ? runOfBook[static_cast<size_t>(book)] : -1;
    };

    if (running) {
        running->valid = false;
        running->own.assign(static_cast<size_t>(count), Currency());
        running->partner.assign(static_cast<size_t>(count), Currency());
        running->walked.assign(runOfBook.size(), false);
        for (size_t id = 0; id < runOfBook.size(); ++id)
            running->walked[id] = runOfBook[id] >= 0;
    }
    const PeriodMonthTable months(ld);
    for (int i = 0; i < count; ++i) {
        const ParsedLine& p = parsed[i];
        const int a = runOf(p.own);
        const int b = p.partner != p.own ? runOf(p.partner) : -1;
        if (a < 0 && b < 0)
            continue;
        // What cannot be read or summed is left to the book-by-book walk, which reports it where the
        // program always has.
        const int month = p.dateOk ? months.month(p.day) : 0;
        if (!p.incomeOk || !p.expenseOk || !p.dateOk || (a >= 0 && !runs[static_cast<size_t>(a)].add(p, i, month))
            || (b >= 0 && !runs[static_cast<size_t>(b)].add(p, i, month))) {
            held.discard();
            return false;
        }
        const int last = b < 0 || (a >= 0 && rank[static_cast<size_t>(a)] > rank[static_cast<size_t>(b)]) ? a : b;
        held.hold(i, runs[static_cast<size_t>(last)].balance());
        if (running) {
            if (a >= 0)
                running->own[static_cast<size_t>(i)] = runs[static_cast<size_t>(a)].balance();
            if (b >= 0)
                running->partner[static_cast<size_t>(i)] = runs[static_cast<size_t>(b)].balance();
        }
    }

    const int lastMonth = count > 0 ? RecalcPeriodMonth(ld, QDate::fromJulianDay(parsed[count - 1].day)) : 0;
    std::vector<MonthAmounts> runCarries;
    runCarries.reserve(runs.size());
    for (const BookRun& run : runs) {
        MonthAmounts carry = ld.monthCarry;
        for (int m = 1; m <= 12; ++m)
            carry[m] = run.opening();
        run.carries().apply(carry, ld.startMonth);
        if (count > 0)
            carryFrom(carry, ld.endMonth(), lastMonth, run.balance());
        runCarries.push_back(carry);
    }
    carries.clear();
    for (size_t k = 0; k < books.size(); ++k)
        carries.push_back(runCarries[runOfPlace[k]]);
    const BookRun& current = runs[runOfPlace.back()];
    ld.bookOpening = current.opening();
    ld.bookBalance = current.balance();
    ld.monthCarry = carries.back();
    ld.currentCarry = ld.currentMonth >= 1 && ld.currentMonth <= 12 ? ld.monthCarry[ld.currentMonth] : Currency();
    return true;
}

void RetagLines(LedgerData& ld)
{
    LightStringList& lines = ld.dataLines;
    const QString suffix = mainBookSuffix(ld);
    LineFields s;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        SplitLine(line, s);
        if (s.count <= 8) {
            line += suffix;
            SplitLine(line, s);
        }
        const QString tag = MonthTag(TagPeriodMonth(ld, dateAt(s, i)));
        if (RebuildsUnchanged(line, s)) {
            if (s[F_MonthTag] == tag) {
                if (line.size() != lines[i].size())
                    lines.Put(i, std::move(line));
                continue;
            }
        }
        lines.Put(i, JoinEntryFields(s, F_MonthTag, tag));
    }
}
