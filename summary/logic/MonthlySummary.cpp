#include "summary/logic/MonthlySummary.h"

#include "common/Dates.h"
#include "ledger/Books.h"
#include "ledger/LineFields.h"
#include "ledger/SeenFromBook.h"

#include <QCollator>
#include <QSet>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

// The fields of a line after the book rules: what the table counts it as.
struct CountedLine {
    QStringView category, description, income, expense, tag;
};

bool IsZero(QStringView text)
{
    Currency c;
    return !TryTextToAmount(text, c) || c == Currency();
}

Currency AmountOf(QStringView text)
{
    Currency c;
    return TryTextToAmount(text, c) ? c : Currency();
}

// An entry with neither amount still gets its expense row; one with both counts on both sides, so that
// the net is the book's own change.
bool CountsAsExpense(const CountedLine& c) { return c.income == u"0" || !IsZero(c.expense); }

// The book rules shared by both passes; false when the selected book does not take the line. A book
// sees its lines as every listing does (a transfer posted in the other book runs the other way, one to a
// book of another kind is filed under that kind); all books together count each line as stored.
bool ApplyBookRules(const LineFields& s, const SummaryOptions& o, CountedLine& out)
{
    out = {s[F_Category], s[F_Description], s[F_Income], s[F_Expense], s[F_MonthTag]};
    if (o.allBooks())
        return true;
    const SeenParts seen = SeeFromBookParts(s, o.kindSel, o.nameSel);
    if (seen.side == LineSide::None)
        return false;
    out.category = seen.category;
    if (seen.swapped)
        std::swap(out.income, out.expense);
    return true;
}

// A label set in collation order; a label equal to one present but for case is dropped, so the form met
// first stays. The Japanese collator also ignores width and kana type when it ignores case: those labels
// are different categories and stay apart, ordered by their text.
class LabelSet {
public:
    explicit LabelSet(const QCollator& c) : m_collator(c) {}
    void meet(QStringView label)
    {
        QString text = label.toString();
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            m_order.push_back(std::move(text));
        }
    }
    QStringList sorted() const
    {
        QStringList out;
        for (const QString& label : m_order) {
            const auto at = std::lower_bound(out.begin(), out.end(), label,
                                             [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
            if (at != out.end() && at->compare(label, Qt::CaseInsensitive) == 0)
                continue;
            out.insert(at, label);
        }
        return out;
    }

private:
    int compare(const QString& a, const QString& b) const
    {
        const int c = m_collator.compare(a, b);
        return c != 0 ? c : a.compare(b, Qt::CaseInsensitive);
    }

    const QCollator& m_collator;
    QSet<QString> m_seen;
    QStringList m_order;
};

int TagMonth(QStringView tag)
{
    if (tag.size() != 4 || tag[0] != u'd' || tag[3] != u'=' || !tag[1].isDigit() || !tag[2].isDigit())
        return 0;
    const int m = tag[1].digitValue() * 10 + tag[2].digitValue();
    return m >= 1 && m <= 12 ? m : 0;
}

using MonthTotals = std::array<CheckedTotal, 12>;

// One section's sums: per label row, columns 2..13 (index 0..11).
struct Section {
    QStringList labels;
    // Keyed as the labels were merged: a label's row counts every entry that differs from it only in case.
    QHash<QString, int> rowOf;
    std::vector<MonthTotals> sums;
    MonthTotals total{};

    explicit Section(QStringList l) : labels(std::move(l)), sums(static_cast<size_t>(labels.size()))
    {
        for (int i = 0; i < labels.size(); ++i)
            rowOf.insert(labels[i].toCaseFolded(), i);
    }
    void add(QStringView label, int column, QStringView amount)
    {
        const auto it = rowOf.constFind(label.toString().toCaseFolded());
        if (it != rowOf.cend())
            sums[static_cast<size_t>(*it)][static_cast<size_t>(column)] += AmountOf(amount);
    }
};

void WriteAmounts(SummaryTable::Row& row, const MonthTotals& sums)
{
    CheckedTotal year;
    for (int k = 0; k < 12; ++k) {
        row[static_cast<size_t>(k + 2)] = FormatYen(sums[static_cast<size_t>(k)]);
        year += sums[static_cast<size_t>(k)];
    }
    row[14] = FormatYen(year);
}

// Heading, label rows and total row of one section, from `first`.
int WriteSection(SummaryTable& t, int first, const QString& heading, Section& section)
{
    t.rows.resize(static_cast<size_t>(first + section.labels.size() + 2));
    SummaryTable::Row& head = t.rows[static_cast<size_t>(first)];
    head[0] = QStringLiteral("-");
    head[1] = heading;
    for (int i = 0; i < section.labels.size(); ++i) {
        SummaryTable::Row& row = t.rows[static_cast<size_t>(first + 1 + i)];
        row[1] = section.labels[i];
        WriteAmounts(row, section.sums[static_cast<size_t>(i)]);
        for (int k = 0; k < 12; ++k)
            section.total[static_cast<size_t>(k)] += section.sums[static_cast<size_t>(i)][static_cast<size_t>(k)];
    }
    const int totalRow = first + static_cast<int>(section.labels.size()) + 1;
    t.rows[static_cast<size_t>(totalRow)][1] = TotalLabel;
    WriteAmounts(t.rows[static_cast<size_t>(totalRow)], section.total);
    return totalRow;
}

} // namespace

std::vector<SummaryBook> SummaryBooks(const LedgerData& ld)
{
    std::vector<SummaryBook> books{{BookKind::All, BookKind::All}, {ld.bookTitle, BookKind::Main}};
    for (const QString& kind : {BookKind::Petty, BookKind::Bank})
        for (const BookEntry& b : BooksOfKind(ld, kind))
            books.push_back({b.name, kind});
    return books;
}

QString SummaryTitle(int level, const QString& detailCategory)
{
    return level == 0 ? QStringLiteral("月別科目一覧表") : detailCategory + QStringLiteral("明細表");
}

std::array<int, 13> MonthColumns(int startMonth)
{
    std::array<int, 13> col{};
    int m = startMonth;
    for (int ordinal = 1; ordinal <= 12; ++ordinal) {
        col[static_cast<size_t>(m)] = ordinal;
        m = m == 12 ? 1 : m + 1;
    }
    return col;
}

SummaryTable::Row SummaryHeader(int startMonth)
{
    SummaryTable::Row row;
    for (int k = 1; k <= 12; ++k)
        row[static_cast<size_t>(k + 1)] = QStringLiteral("%1月度").arg(FiscalToCalendarMonth(k, startMonth));
    row[14] = YearTotalCaption;
    return row;
}

SummaryTable BuildMonthlySummary(const LedgerData& ld, const SummaryOptions& o)
{
    SummaryTable t;
    t.title = SummaryTitle(o.level, o.detailCategory);
    t.rows.push_back(SummaryHeader(ld.startMonth));
    if (ld.dataLines.Count() == 0)
        return t;
    t.hasLines = true;

    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // "銀行2" before "銀行10", as people read numbers.
    collator.setNumericMode(true);
    LabelSet incomeLabels(collator), expenseLabels(collator);
    const bool detail = o.level == 1;
    LineFields s;
    CountedLine c;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        if (!ApplyBookRules(s, o, c))
            continue;
        if (o.allBooks() && IsTransfer(s))
            continue;
        if (detail && c.category != o.detailCategory)
            continue;
        const QStringView label = detail ? c.description : c.category;
        if (!IsZero(c.income))
            incomeLabels.meet(label);
        if (CountsAsExpense(c))
            expenseLabels.meet(label);
    }
    Section income(incomeLabels.sorted()), expense(expenseLabels.sorted());

    const std::array<int, 13> monthColumn = MonthColumns(ld.startMonth);
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        if (!ApplyBookRules(s, o, c))
            continue;
        const int mm = TagMonth(c.tag);
        if (mm == 0 || (detail && c.category != o.detailCategory))
            continue;
        const QStringView label = detail ? c.description : c.category;
        const int column = monthColumn[static_cast<size_t>(mm)] - 1;
        // All books: a transfer between kinds counts on whichever side its amount stands.
        const bool exchange = o.allBooks() && IsTransferBetweenKinds(s);
        CountedLine in = c;
        if (exchange && IsZero(in.income))
            std::swap(in.income, in.expense);
        if (!income.labels.isEmpty() && !IsZero(in.income))
            income.add(label, column, in.income);
        CountedLine out = c;
        if (exchange && IsZero(out.expense))
            std::swap(out.income, out.expense);
        if (!expense.labels.isEmpty() && CountsAsExpense(out))
            expense.add(label, column, out.expense);
    }

    int lastTotal = 1;
    if (!income.labels.isEmpty())
        lastTotal = t.incomeTotalRow = WriteSection(t, 1, IncomeHeading, income);
    if (!expense.labels.isEmpty()) {
        const int e = income.labels.isEmpty() ? 1 : t.incomeTotalRow + 2;
        lastTotal = t.expenseTotalRow = WriteSection(t, e, ExpenseHeading, expense);
    }
    if (detail) {
        t.rows.resize(static_cast<size_t>(lastTotal + 1));
        t.rows[static_cast<size_t>(lastTotal)][0] = QStringLiteral("=");
        return t;
    }
    const int netRow = lastTotal + 2;
    t.rows.resize(static_cast<size_t>(netRow + 1));
    SummaryTable::Row& net = t.rows[static_cast<size_t>(netRow)];
    net[0] = QStringLiteral("=");
    net[1] = NetLabel;
    MonthTotals diff = income.total;
    for (size_t k = 0; k < 12; ++k)
        diff[k] -= expense.total[k];
    WriteAmounts(net, diff);
    return t;
}

QString DrillDownLabel(const SummaryTable& t, int row)
{
    if (row < 1 || row >= static_cast<int>(t.rows.size()))
        return {};
    const SummaryTable::Row& r = t.rows[static_cast<size_t>(row)];
    const QString label = r[1];
    if (label.trimmed().isEmpty() || r[0] == u"-" || label == TotalLabel || label == NetLabel || label == IncomeHeading
        || label == ExpenseHeading)
        return {};
    return label;
}
