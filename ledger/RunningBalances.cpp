#include "ledger/RunningBalances.h"

#include "ledger/Recalc.h"

#include <algorithm>

struct RunningBalances::Trail {
    Currency opening;
    std::vector<int> lines;        // the book's lines, own or partner, in ledger order
    std::vector<Currency> balance; // after each of them
};

RunningBalances::RunningBalances(const LedgerData& ld) : m_ld(ld)
{
    ld.parsed.sync(ld.dataLines);
}

RunningBalances::~RunningBalances() = default;

const RunningBalances::Trail& RunningBalances::trail(QStringView kind, QStringView name)
{
    ParsedLines& parsed = m_ld.parsed;
    const auto id = static_cast<size_t>(parsed.bookId(kind, name));
    if (id >= m_trails.size())
        m_trails.resize(id + 1);
    if (m_trails[id])
        return *m_trails[id];
    auto t = std::make_unique<Trail>();
    t->opening = BookOpening(m_ld, kind.toString(), name.toString());
    t->lines = parsed.members(static_cast<int>(id));
    t->balance.reserve(t->lines.size());
    Currency q = t->opening;
    for (const int i : t->lines) {
        const ParsedLine& p = parsed[i];
        const Currency income = p.incomeOk ? p.income : Currency();
        const Currency expense = p.expenseOk ? p.expense : Currency();
        const bool own = p.own == static_cast<int>(id);
        // The line's own change first, as the recalculation sums it: a balance near the limit of an
        // amount would otherwise be cut on the way although the year holds it.
        const Currency change = own ? Currency::clampedSubtract(income, expense) : Currency::clampedSubtract(expense, income);
        q = Currency::clampedAdd(q, change);
        t->balance.push_back(q);
    }
    m_trails[id] = std::move(t);
    return *m_trails[id];
}

Currency RunningBalances::after(int line, QStringView kind, QStringView name)
{
    // The last walk over every book already found the balances of a line's two books.
    const LineRunningBalances& cache = m_ld.running;
    if (cache.valid && cache.version == m_ld.dataLines.Version() && line >= 0
        && static_cast<size_t>(line) < cache.own.size()) {
        const ParsedLine& p = m_ld.parsed[line];
        const int id = m_ld.parsed.bookId(kind, name);
        const auto walked = [&cache](int book) {
            return book >= 0 && static_cast<size_t>(book) < cache.walked.size() && cache.walked[static_cast<size_t>(book)];
        };
        if (p.own == id && walked(id))
            return cache.own[static_cast<size_t>(line)];
        if (p.partner == id && walked(id))
            return cache.partner[static_cast<size_t>(line)];
    }
    const Trail& t = trail(kind, name);
    const auto it = std::upper_bound(t.lines.begin(), t.lines.end(), line);
    return it == t.lines.begin() ? t.opening : t.balance[static_cast<size_t>(it - t.lines.begin() - 1)];
}
