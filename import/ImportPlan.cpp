#include "import/ImportPlan.h"

#include "common/Cp932.h"
#include "common/Fields.h"
#include "import/StatementValues.h"
#include "ledger/Books.h"
#include "ledger/Entries.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"
#include "ledger/RunningBalances.h"
#include "ledger/SeenFromBook.h"

#include <QHash>
#include <algorithm>

namespace {

// A total line: "合計", "小計" or "total" in any of its cells.
bool IsTotalRecord(const CsvRecord& record)
{
    return std::any_of(record.cells.begin(), record.cells.end(), [](const QString& cell) {
        return cell.contains(u'計') || cell.contains(QStringLiteral("total"), Qt::CaseInsensitive);
    });
}

bool HasAmountCell(const CsvRecord& record, const ColumnMap& map)
{
    for (const ColumnRole role : {ColumnRole::Out, ColumnRole::In, ColumnRole::Amount})
        if (map[role] >= 0 && !record.cell(map[role]).isEmpty())
            return true;
    return false;
}

// A line of text where an amount would be (a card holder's name line between the rows): no money.
bool HasNoAmountThatReads(const CsvRecord& record, const ColumnMap& map)
{
    for (const ColumnRole role : {ColumnRole::Out, ColumnRole::In, ColumnRole::Amount}) {
        Currency amount;
        bool present = false;
        if (map[role] >= 0 && ReadStatementAmount(record.cell(map[role]), amount, present) && present)
            return false;
    }
    return true;
}

// Which way the statement runs: newest first when its balances follow its amounts read backwards
// (what dates alone cannot tell for a statement of one day), or when it ends earlier than it starts.
bool NewestFirst(const std::vector<StatementRow>& rows)
{
    if (rows.size() < 2)
        return false;
    int forward = 0, backward = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const StatementRow& a = rows[i - 1];
        const StatementRow& b = rows[i];
        if (!a.balance || !b.balance)
            continue;
        Currency sum;
        if (Currency::checkedAdd(*a.balance, b.amount, sum) && sum == *b.balance)
            ++forward;
        if (Currency::checkedAdd(*b.balance, a.amount, sum) && sum == *a.balance)
            ++backward;
    }
    if (forward != backward)
        return backward > forward;
    return rows.front().date > rows.back().date;
}

bool ReadAmountCell(const CsvRecord& record, const ColumnMap& map, ColumnRole role, Currency& out, bool& present,
                    StatementProblem& problem)
{
    present = false;
    const int column = map[role];
    if (column < 0)
        return true;
    if (!ReadStatementAmount(record.cell(column), out, present)) {
        problem = {record.line, column + 1, ColumnRoleName(role),
                   QStringLiteral("金額として読めません: %1").arg(record.cell(column))};
        return false;
    }
    return true;
}

// A column that is not there is said at the line the columns were looked for: the header, or the
// first line when the columns are numbered; the header's names show what was found instead.
StatementProblem MissingColumnProblem(const StatementTable& table, const ColumnMap& map)
{
    const QString what = map[ColumnRole::Date] < 0 ? QStringLiteral("日付の列が見つかりません")
                                                   : QStringLiteral("金額の列 (出金・入金または金額) が見つかりません");
    if (table.records.empty())
        return {0, 0, {}, what + u'。'};
    const bool hasHeader = map.header >= 0 && static_cast<size_t>(map.header) < table.records.size();
    const CsvRecord& at = table.records[hasHeader ? static_cast<size_t>(map.header) : 0];
    if (!hasHeader)
        return {at.line, 0, {}, what + u'。'};
    QStringList names;
    for (const QString& cell : at.cells)
        if (!cell.isEmpty())
            names << cell;
    return {at.line, 0, {}, what + QStringLiteral("（見出し: %1）。").arg(names.join(QStringLiteral("、")))};
}

// The row's money: deposits positive, withdrawals negative. A minus in the withdrawal column is money
// back (a card's refund): it comes in.
bool ReadNetAmount(const CsvRecord& record, const ColumnMap& map, Currency& net, bool& present, StatementProblem& problem)
{
    Currency out, in, amount;
    bool hasOut = false, hasIn = false, hasAmount = false;
    if (!ReadAmountCell(record, map, ColumnRole::Out, out, hasOut, problem)
        || !ReadAmountCell(record, map, ColumnRole::In, in, hasIn, problem)
        || !ReadAmountCell(record, map, ColumnRole::Amount, amount, hasAmount, problem))
        return false;
    if (!Currency::checkedAdd(amount, in, net) || !Currency::checkedSubtract(net, out, net)) {
        problem = {record.line, 0, {}, QStringLiteral("金額が扱える範囲を超えています。")};
        return false;
    }
    present = hasOut || hasIn || hasAmount;
    return true;
}

// A line with no date and no description whose amount is `sum`, that of the rows read so far (a card
// statement's last line ",,,,,50790,"); no sum when there are no rows or it overflowed.
bool IsUnnamedTotal(const CsvRecord& record, const ColumnMap& map, const std::optional<Currency>& sum)
{
    if (!sum || (map[ColumnRole::Text] >= 0 && !record.cell(map[ColumnRole::Text]).isEmpty()))
        return false;
    Currency net;
    bool present = false;
    StatementProblem ignored;
    if (!ReadNetAmount(record, map, net, present, ignored) || !present)
        return false;
    return net == *sum || net == -*sum;
}

// Said at the first row, which like every other has no amount.
StatementProblem NoAmountProblem(const StatementTable& table, const ColumnMap& map, int firstRowLine)
{
    QStringList columns;
    const CsvRecord* header = map.header >= 0 ? &table.records[static_cast<size_t>(map.header)] : nullptr;
    for (const ColumnRole role : {ColumnRole::Out, ColumnRole::In, ColumnRole::Amount}) {
        if (map[role] < 0)
            continue;
        const QString name = header ? header->cell(map[role]) : QString();
        columns << QStringLiteral("%1 %2列目%3").arg(ColumnRoleName(role)).arg(map[role] + 1).arg(name.isEmpty() ? QString() : u'「' + name + u'」');
    }
    return {firstRowLine, 0, {}, QStringLiteral("どの行にも金額がありません（金額の列: %1）。").arg(columns.join(QStringLiteral("、")))};
}

} // namespace

bool ReadStatementRows(const StatementTable& table, const ColumnMap& map, std::vector<StatementRow>& rows,
                       StatementProblem& problem)
{
    rows.clear();
    if (map[ColumnRole::Date] < 0 || !map.usable()) {
        problem = MissingColumnProblem(table, map);
        return false;
    }
    const int dateColumn = map[ColumnRole::Date];
    bool started = map.header >= 0;
    bool anyAmount = false;
    std::optional<Currency> sum; // of the rows read, for a total line without a name
    bool sumOverflowed = false;
    std::optional<StatementProblem> firstUnread; // before the first date, without a header
    for (size_t r = map.header >= 0 ? static_cast<size_t>(map.header) + 1 : 0; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records[r];
        const QString dateCell = map.dateText(record);
        StatementRow row;
        row.line = record.line;
        if (!ReadStatementDate(dateCell, row.date)) {
            // Total lines and lines with no amount (blank, a note, a card holder's name) are passed
            // over; a line with an amount and no date would be lost without a word, unless it is the
            // total of the rows above it with nothing else on it.
            if (IsTotalRecord(record) || (dateCell.isEmpty() && !HasAmountCell(record, map))
                || (started && HasNoAmountThatReads(record, map)) || IsUnnamedTotal(record, map, sumOverflowed ? std::nullopt : sum))
                continue;
            const StatementProblem unread{record.line, dateColumn + 1, ColumnRoleName(ColumnRole::Date),
                                          dateCell.isEmpty() ? QStringLiteral("日付がありません。")
                                                             : QStringLiteral("日付として読めません: %1").arg(dateCell)};
            if (!started) {
                if (!firstUnread && !dateCell.isEmpty())
                    firstUnread = unread;
                continue;
            }
            problem = unread;
            return false;
        }
        started = true;
        if (map[ColumnRole::Text] >= 0)
            row.text = CodePageLookAlikes(record.cell(map[ColumnRole::Text]));
        Currency balance;
        bool hasAmount = false, hasBalance = false;
        if (!ReadNetAmount(record, map, row.amount, hasAmount, problem)
            || !ReadAmountCell(record, map, ColumnRole::Balance, balance, hasBalance, problem))
            return false;
        anyAmount = anyAmount || hasAmount;
        if (hasBalance)
            row.balance = balance;
        Currency added;
        sumOverflowed = sumOverflowed || !Currency::checkedAdd(sum.value_or(Currency()), row.amount, added);
        sum = added;
        rows.push_back(std::move(row));
    }
    // Columns found whose cells are all empty (a wrong column given by number): said, rather than every
    // row left out for want of an amount.
    if (!rows.empty() && !anyAmount) {
        problem = NoAmountProblem(table, map, rows.front().line);
        return false;
    }
    // Columns that give no date at all (a wrong date column): said, rather than "nothing to import".
    if (rows.empty() && firstUnread) {
        problem = *firstUnread;
        return false;
    }
    if (NewestFirst(rows))
        std::reverse(rows.begin(), rows.end());
    return true;
}

QString RowMarkText(RowMark mark)
{
    switch (mark) {
    case RowMark::Store: return {};
    case RowMark::Duplicate: return QStringLiteral("重複");
    case RowMark::OutsideYear: return QStringLiteral("対象外");
    case RowMark::LockedMonth: return QStringLiteral("ロック中");
    case RowMark::NoAmount: return QStringLiteral("金額なし");
    case RowMark::BadText: return QStringLiteral("使えない文字");
    case RowMark::TooLong: return QStringLiteral("長すぎる文字列");
    }
    return {};
}

int ImportPlan::count(RowMark mark) const
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const PlannedRow& r) { return r.mark == mark; }));
}

int ImportPlan::leftOut() const
{
    return count(RowMark::OutsideYear) + count(RowMark::LockedMonth);
}

namespace {

// The marks of rows left out for what they hold, each said with its reason.
constexpr RowMark ExcludedMarks[] = {RowMark::NoAmount, RowMark::BadText, RowMark::TooLong};

} // namespace

int ImportPlan::excluded() const
{
    int n = 0;
    for (const RowMark mark : ExcludedMarks)
        n += count(mark);
    return n;
}

QString ImportPlan::summary() const
{
    QString text = QStringLiteral("取込 %1件 重複 %2件 対象外 %3件").arg(count(RowMark::Store)).arg(count(RowMark::Duplicate)).arg(leftOut());
    if (excluded() == 0)
        return text;
    QStringList reasons;
    for (const RowMark mark : ExcludedMarks)
        if (const int n = count(mark))
            reasons << QStringLiteral("%1 %2件").arg(RowMarkText(mark)).arg(n);
    return text + QStringLiteral(" 除外 %1件（%2）").arg(excluded()).arg(reasons.join(QStringLiteral("、")));
}

QString ImportPlan::mismatchText() const
{
    if (!mismatch)
        return {};
    return QStringLiteral("残高不一致 %1 帳簿 %2 明細 %3")
        .arg(DateToShort(mismatch->date), FormatYen(mismatch->book), FormatYen(mismatch->statement));
}

namespace {

struct LineKey {
    qint64 day, income, expense;
    QString description;
    bool operator==(const LineKey&) const = default;
    friend size_t qHash(const LineKey& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.day, k.income, k.expense, k.description);
    }
};

// How many lines of the book dated `first`..`last` hold each (date, income, expense, description), as
// the book lists them: a transfer from another book with its income and expense exchanged.
QHash<LineKey, int> LinesOfBook(const LedgerData& ld, const QString& kind, const QString& name, const QDate& first,
                                const QDate& last)
{
    QHash<LineKey, int> counts;
    LineFields f;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        const QString& line = ld.dataLines[i];
        // Most lines of a year lie outside the statement's days: their date alone rules them out.
        const qsizetype comma = line.indexOf(u',');
        QDate day;
        if (comma >= 0 && TryParseShortDate(QStringView(line).sliced(comma + 1).left(10), day) && (day < first || day > last))
            continue;
        SplitLine(line, f);
        const SeenParts seen = SeeFromBookParts(f, kind, kind == BookKind::Main ? ld.bookTitle : name);
        if (seen.side == LineSide::None)
            continue;
        QDate date;
        Currency income, expense;
        if (!TryParseShortDate(f[F_Date], date) || !TryTextToAmount(f[F_Income], income)
            || !TryTextToAmount(f[F_Expense], expense))
            continue;
        if (seen.swapped)
            std::swap(income, expense);
        ++counts[LineKey{date.toJulianDay(), income.raw(), expense.raw(), f[F_Description].toString()}];
    }
    return counts;
}

// Takes a line of the book that `row` repeats: the same day and amount, and the description it would
// be stored with or the statement's own text (a rule added since the book took the row).
bool TakeDuplicate(QHash<LineKey, int>& existing, const PlannedRow& row, const QString& statementText)
{
    for (const QString& text : {row.description, statementText}) {
        const auto it = existing.find(LineKey{row.source.date.toJulianDay(), row.income.raw(), row.expense.raw(), text});
        if (it != existing.end() && it.value() > 0) {
            --it.value();
            return true;
        }
    }
    return false;
}

EntryInput InputOf(const ImportPlan& plan, const PlannedRow& row)
{
    EntryInput in;
    in.date = row.source.date;
    in.ownKind = plan.bookKind;
    in.ownName = plan.bookName;
    in.page = EntryPage::Category;
    in.item = row.category;
    in.description = row.description;
    in.income = row.income;
    in.expense = row.expense;
    return in;
}

struct RowRefusal {
    int line = 0; // of the statement; 0 for a refusal of the year as a whole (its balances' range)
    QString text;
};

// Stores the rows marked Store into `ld`, all at once as the entry dialog would store them one by one;
// the line each went to, or the refusal (of the first refused row, or of the balances' range).
std::optional<RowRefusal> StoreRows(LedgerData& ld, const ImportPlan& plan, std::vector<int>& lineOfRow)
{
    lineOfRow.assign(plan.rows.size(), -1);
    std::vector<EntryInput> inputs;
    std::vector<size_t> rowOfInput;
    for (size_t i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows[i].mark != RowMark::Store)
            continue;
        inputs.push_back(InputOf(plan, plan.rows[i]));
        rowOfInput.push_back(i);
    }
    const BatchStoreResult r = StoreNewEntries(ld, inputs);
    if (r.refusal) {
        const int line = r.refusedAt ? plan.rows[rowOfInput[*r.refusedAt]].source.line : 0;
        return RowRefusal{line, r.refusal->text};
    }
    for (size_t k = 0; k < r.lineIndex.size(); ++k)
        lineOfRow[rowOfInput[k]] = r.lineIndex[k];
    return std::nullopt;
}

} // namespace

ImportPlan PlanImport(const LedgerData& ld, const std::vector<StatementRow>& rows,
                      const std::vector<ImportRule>& rules, const ImportOptions& options)
{
    ImportPlan plan;
    plan.bookKind = options.bookKind;
    plan.bookName = options.bookName;
    QDate first, last;
    for (const StatementRow& row : rows) {
        if (!first.isValid() || row.date < first)
            first = row.date;
        if (!last.isValid() || row.date > last)
            last = row.date;
    }
    QHash<LineKey, int> existing = LinesOfBook(ld, options.bookKind, options.bookName, first, last);
    for (size_t i = 0; i < rows.size(); ++i) {
        PlannedRow p;
        p.source = rows[i];
        p.rule = MatchImportRule(rules, p.source.text);
        const ImportRule* rule = p.rule >= 0 ? &rules[static_cast<size_t>(p.rule)] : nullptr;
        const QString picked = i < options.pickedCategory.size() ? options.pickedCategory[i] : QString();
        p.category = CleanRecordText(!picked.isEmpty() ? picked : rule ? rule->category : options.defaultCategory);
        const QString statementText = CleanRecordText(p.source.text);
        p.description = rule && !rule->description.isEmpty() ? CleanRecordText(rule->description) : statementText;
        // The entry dialog stores no entry without a description (an interest line may have none).
        if (p.description.trimmed().isEmpty())
            p.description = NoDescription;
        if (p.source.amount > Currency())
            p.income = p.source.amount;
        else
            p.expense = -p.source.amount;
        const int month = PeriodMonthOf(ld, p.source.date);
        if (p.source.amount == Currency())
            p.mark = RowMark::NoAmount;
        else if (month == 0)
            p.mark = RowMark::OutsideYear;
        else if (ld.monthLock[static_cast<size_t>(month)] == 1)
            p.mark = RowMark::LockedMonth;
        else if (!UnencodableNotice(p.description).isEmpty() || !UnencodableNotice(p.category).isEmpty())
            p.mark = RowMark::BadText;
        else if (!StorableTextNotice(p.description).isEmpty() || !StorableTextNotice(p.category).isEmpty())
            p.mark = RowMark::TooLong;
        else if (TakeDuplicate(existing, p, statementText))
            p.mark = RowMark::Duplicate;
        plan.rows.push_back(std::move(p));
    }

    // The balance check stores the rows into a copy, as they will be stored, and reads the book's
    // running balance at each of them.
    LedgerData trial = ld;
    std::vector<int> lineOfRow;
    if (const std::optional<RowRefusal> refused = StoreRows(trial, plan, lineOfRow)) {
        plan.refusal = StatementProblem{refused->line, 0, {}, refused->text};
        return plan;
    }
    RunningBalances balances(trial);
    const QString bookName = plan.bookKind == BookKind::Main ? trial.bookTitle : plan.bookName;
    for (size_t i = 0; i < plan.rows.size(); ++i)
        if (lineOfRow[i] >= 0)
            plan.rows[i].bookBalance = balances.after(lineOfRow[i], plan.bookKind, bookName);
    // Compared at the end of each day: the stored rows follow every line the book has of their day, so
    // within a day the book's order may differ from the statement's while both end the day alike.
    for (size_t from = 0; from < plan.rows.size() && !plan.mismatch;) {
        size_t to = from;
        while (to < plan.rows.size() && plan.rows[to].source.date == plan.rows[from].source.date)
            ++to;
        std::optional<Currency> book;
        std::optional<size_t> last;
        for (size_t i = from; i < to; ++i) {
            if (lineOfRow[i] >= 0 && plan.rows[i].bookBalance)
                book = plan.rows[i].bookBalance;
            if (plan.rows[i].source.balance)
                last = i;
        }
        if (book && last && *plan.rows[*last].source.balance != *book)
            plan.mismatch = BalanceMismatch{static_cast<int>(*last), plan.rows[*last].source.date, *book,
                                            *plan.rows[*last].source.balance};
        from = to;
    }
    return plan;
}

QString BookChoice::shown() const
{
    return kind == BookKind::Main ? name : kind + QStringLiteral(": ") + name;
}

std::optional<BookChoice> BookWhoseBalancesAgree(const LedgerData& ld, const std::vector<StatementRow>& rows,
                                                 const std::vector<ImportRule>& rules, const ImportOptions& options)
{
    if (std::none_of(rows.begin(), rows.end(), [](const StatementRow& r) { return r.balance.has_value(); }))
        return std::nullopt;
    std::vector<BookChoice> books{{BookKind::Main, ld.bookTitle}};
    for (const QString& kind : {BookKind::Bank, BookKind::Petty})
        for (const BookEntry& b : BooksOfKind(ld, kind))
            books.push_back({kind, b.name});
    for (const BookChoice& book : books) {
        const bool planned = book.kind == options.bookKind
                          && (book.kind == BookKind::Main || book.name == options.bookName);
        if (planned)
            continue;
        ImportOptions other = options;
        other.bookKind = book.kind;
        other.bookName = book.name;
        const ImportPlan plan = PlanImport(ld, rows, rules, other);
        // Agreeing means compared: some row stored beside a balance of the statement.
        const bool compared = std::any_of(plan.rows.begin(), plan.rows.end(), [](const PlannedRow& r) {
            return r.bookBalance && r.source.balance;
        });
        if (!plan.refusal && !plan.mismatch && compared)
            return book;
    }
    return std::nullopt;
}

QString MismatchDetail(const ImportPlan& plan, const std::optional<BookChoice>& agreeing)
{
    QString detail = plan.mismatchText();
    if (agreeing)
        detail += QStringLiteral("\n明細の残高は「%1」と合います。取込先の帳簿を確かめてください。").arg(agreeing->shown());
    return detail;
}

std::optional<Notice> StoreImportPlan(LedgerData& ld, const ImportPlan& plan)
{
    // A refused store leaves the year as it was.
    std::vector<int> lineOfRow;
    if (const std::optional<RowRefusal> refused = StoreRows(ld, plan, lineOfRow)) {
        const StatementProblem problem{refused->line, 0, {}, refused->text};
        return Notice{CheckHeading, problem.message()};
    }
    return std::nullopt;
}
