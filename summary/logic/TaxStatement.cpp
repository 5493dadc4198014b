/*
 * Turns a year's entry lines into the figures of the tax form's income statement.
 * BuildTaxStatement sums the entries per category and fiscal month, asks a TaxMapping which form
 * line each category belongs to, and combines those lines with the typed-in stock and home-use
 * figures. The resulting TaxStatement carries its own figures, so TaxLineDetail and
 * TaxStatementCsvLines lay them out without going back to the ledger. The mapping and the typed-in
 * figures are each kept in a small text file, and TaxMappingProblem is the one check that both
 * reading and writing the mapping go through.
 */
#include "summary/logic/TaxStatement.h"

#include "common/ConfFile.h"
#include "common/Cp932.h"
#include "common/Errors.h"
#include "ledger/LineFields.h"
#include "ledger/SeenFromBook.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

namespace {

// The reader and the writer share these keys. A changed spelling makes existing mapping files
// unreadable, since ReadTaxMapping throws on a key it does not know.
const QString FreeLineKey = QStringLiteral("[FREE_LINE]");
const QString LineKey = QStringLiteral("[LINE]");
// Keys of the typed-in figures. Here an unknown key is skipped silently, so after a renaming the
// old figure would read as zero.
const QString StockStartKey = QStringLiteral("[STOCK_START]");
const QString StockEndKey = QStringLiteral("[STOCK_END]");
const QString HomeUseKey = QStringLiteral("[HOME_USE]");

// Names a free line may not take: they already mean something on the statement.
const QStringList& ReservedNames()
{
    static const QStringList names = [] {
        QStringList n = TaxFixedExpenseLines();
        n << TaxLineName::Sales << TaxLineName::StockStart << TaxLineName::Purchases << TaxLineName::Subtotal
          << TaxLineName::StockEnd << TaxLineName::CostOfSales << TaxLineName::GrossProfit
          << TaxLineName::Miscellaneous << TaxLineName::ExpenseTotal << TaxLineName::HomeUse
          << TaxLineName::OtherIncome << TaxLineName::NotCounted << TaxLineName::Unmapped;
        return n;
    }();
    return names;
}

// True for anything below U+0020, which includes TAB, CR and LF, and for U+007F. A TAB or line
// break inside a name would split its record in the mapping file.
bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < u' ' || c.unicode() == 0x7F; });
}

// Month of a tag of the exact form "dNN=": "d04=" gives 4. Any other shape, and a number outside 1
// to 12 such as "d13=", gives 0, which BuildTaxStatement takes as "skip this line".
int TagMonth(QStringView tag)
{
    if (tag.size() != 4 || tag[0] != u'd' || tag[3] != u'=' || !tag[1].isDigit() || !tag[2].isDigit())
        return 0;
    const int m = tag[1].digitValue() * 10 + tag[2].digitValue();
    return m >= 1 && m <= 12 ? m : 0;
}

// Text that is no amount counts as a default Currency, so one unreadable field does not stop the
// build.
Currency AmountOf(QStringView text)
{
    Currency c;
    return TryTextToAmount(text, c) ? c : Currency();
}

CheckedTotal Sum(const FiscalMonths& months)
{
    CheckedTotal total;
    for (const CheckedTotal& m : months)
        total += m;
    return total;
}

// An out-of-range total is written as the fixed marker, so that value() is never shown as if it
// were the real sum.
QString Figure(const CheckedTotal& total)
{
    return total.isOutOfRange() ? OutOfRangeFigure : AmountToText(total.value());
}

} // namespace

// The order fixes the numbers on the form: BuildTaxStatement numbers these 17 names 8 to 24 by
// position, and the free lines start at 25. One more name here would collide with the first free
// line.
const QStringList& TaxFixedExpenseLines()
{
    static const QStringList lines{
        QStringLiteral("租税公課"), QStringLiteral("荷造運賃"), QStringLiteral("水道光熱費"), QStringLiteral("旅費交通費"),
        QStringLiteral("通信費"), QStringLiteral("広告宣伝費"), QStringLiteral("接待交際費"), QStringLiteral("損害保険料"),
        QStringLiteral("修繕費"), QStringLiteral("消耗品費"), QStringLiteral("減価償却費"), QStringLiteral("福利厚生費"),
        QStringLiteral("給料賃金"), QStringLiteral("外注工賃"), QStringLiteral("利子割引料"), QStringLiteral("地代家賃"),
        QStringLiteral("貸倒金")};
    return lines;
}

// An entry in the table wins, even an empty one, which is how a category named like a line can
// still be left without one. Without an entry the name itself is tried: "通信費" goes to the line
// 通信費.
QString TaxMapping::targetOf(const QString& category) const
{
    const auto it = lineOf.constFind(category);
    if (it != lineOf.cend())
        return *it;
    // 対象外 is a target but not a line, so a category that merely bears that name stays unmapped
    // until the table says otherwise.
    return category != TaxLineName::NotCounted && isTarget(category) ? category : QString();
}

// The computed lines (小計, 差引原価, 差引金額, 計) and the typed-in ones are left out, so no category can be
// sent to them.
QStringList TaxMapping::targets() const
{
    QStringList t{TaxLineName::Sales, TaxLineName::OtherIncome, TaxLineName::Purchases};
    t << TaxFixedExpenseLines() << freeLines << TaxLineName::Miscellaneous << TaxLineName::NotCounted;
    return t;
}

TaxMapping DefaultTaxMapping()
{
    TaxMapping m;
    // Five of the six free places are used. The entries below that point to these names depend on
    // them: if a free line is removed and its entries stay, TaxMappingProblem refuses the table.
    m.freeLines = {QStringLiteral("車両費"), QStringLiteral("会議費"), QStringLiteral("新聞図書費"),
                   QStringLiteral("支払手数料"), QStringLiteral("リース料")};
    const std::pair<const char16_t*, QString> defaults[] = {
        {u"売上", TaxLineName::Sales},
        {u"雑収入", TaxLineName::OtherIncome},
        {u"仕入", TaxLineName::Purchases},
        {u"事務用品費", QStringLiteral("消耗品費")},
        {u"法定福利費", QStringLiteral("福利厚生費")},
        {u"保険料", QStringLiteral("損害保険料")},
        {u"車両費", QStringLiteral("車両費")},
        {u"会議費", QStringLiteral("会議費")},
        {u"新聞図書費", QStringLiteral("新聞図書費")},
        {u"支払手数料", QStringLiteral("支払手数料")},
        {u"リース料", QStringLiteral("リース料")},
        {u"諸会費", TaxLineName::Miscellaneous},
        {u"研修費", TaxLineName::Miscellaneous},
        // Balance-sheet movements of a sole proprietor: money in and out of the business, not its income.
        {u"事業主借", TaxLineName::NotCounted},
        {u"事業主貸", TaxLineName::NotCounted},
        {u"借入金", TaxLineName::NotCounted},
        {u"借入金返済", TaxLineName::NotCounted},
        {u"預り金", TaxLineName::NotCounted},
        {u"仮払金", TaxLineName::NotCounted},
    };
    for (const auto& [category, line] : defaults)
        m.lineOf.insert(QString::fromUtf16(category), line);
    return m;
}

// Anything that is not one of the two income names falls to expense, including a free line and an
// unknown name.
TaxSide SideOfLine(const QString& line)
{
    return line == TaxLineName::Sales || line == TaxLineName::OtherIncome ? TaxSide::Income : TaxSide::Expense;
}

// Returns the first problem found, free lines before categories, because the valid targets depend
// on the free lines. The caller gets an empty string when the table can be used.
QString TaxMappingProblem(const TaxMapping& m)
{
    if (m.freeLines.size() > MaxFreeLines)
        return QStringLiteral("自由に名前を付けられる行は %1 行までです。").arg(MaxFreeLines);
    for (int i = 0; i < m.freeLines.size(); ++i) {
        const QString& name = m.freeLines[i];
        if (name.trimmed().isEmpty())
            return QStringLiteral("%1 番目の追加の行に名前がありません。").arg(i + 1);
        // Commas and quotes are refused because TaxStatementCsvLines writes line names without
        // quoting them.
        if (HasControlCharacter(name) || name.contains(u',') || name.contains(u'"'))
            return QStringLiteral("追加の行の名前「%1」に使えない文字があります。").arg(TextForMessage(name));
        if (const QString notice = UnencodableNotice(name); !notice.isEmpty())
            return QStringLiteral("追加の行の名前「%1」\r\n%2").arg(name, notice);
        if (ReservedNames().contains(name))
            return QStringLiteral("「%1」は決算書にある行の名前です。別の名前を付けてください。").arg(name);
        // indexOf finds the first occurrence, so a later copy gives a smaller index than its own:
        // in A, B, A the third name has i = 2 but indexOf 0.
        if (m.freeLines.indexOf(name) != i)
            return QStringLiteral("追加の行「%1」が二つあります。").arg(name);
    }
    const QStringList targets = m.targets();
    // In name order, so that a table with several faults is always refused with the same one.
    const std::map<QString, QString> sorted(m.lineOf.keyValueBegin(), m.lineOf.keyValueEnd());
    for (const auto& [category, line] : sorted) {
        // The file separates its fields with TABs and is code page 932.
        if (HasControlCharacter(category))
            return QStringLiteral("科目「%1」に使えない文字があります。").arg(TextForMessage(category));
        if (const QString notice = UnencodableNotice(category); !notice.isEmpty())
            return QStringLiteral("科目「%1」\r\n%2").arg(category, notice);
        // An empty line is allowed and means that the category has no line.
        if (!line.isEmpty() && !targets.contains(line))
            return QStringLiteral("科目「%1」の対応先「%2」は決算書の行にありません。").arg(TextForMessage(category), TextForMessage(line));
    }
    return {};
}

// An existing file replaces the shipped table entirely. The mapping starts empty, so a shipped
// entry that the file lacks does not apply.
TaxMapping ReadTaxMapping(const QString& path)
{
    if (!QFileInfo::exists(path))
        return DefaultTaxMapping();
    const TextLines text = ReadTextLines(path);
    TaxMapping m;
    for (int i = 0; i < text.lines.size(); ++i) {
        const QString& line = text.lines[i];
        if (line.trimmed().isEmpty())
            continue;
        // Empty fields are kept by split, so "[LINE]", a category and a final TAB still give three
        // fields, the last one empty: a category without a line. If a category is listed twice,
        // the later line wins.
        const QStringList f = line.split(u'\t');
        if (f.size() == 2 && f[0] == FreeLineKey)
            m.freeLines << f[1];
        else if (f.size() == 3 && f[0] == LineKey && !f[1].isEmpty())
            m.lineOf.insert(f[1], f[2]);
        else
            throw IoError(QStringLiteral("%1\r\n%2 行目が読めません: %3").arg(path).arg(i + 1).arg(TextForMessage(line)));
    }
    // Records that are well formed can still contradict each other, so the whole table is checked
    // once all free lines are known.
    const QString problem = TaxMappingProblem(m);
    if (!problem.isEmpty())
        throw IoError(QStringLiteral("%1\r\n%2").arg(path, problem));
    return m;
}

void WriteTaxMapping(const QString& path, const TaxMapping& m)
{
    // Checked before anything is written, so a refused table leaves the existing file as it was.
    const QString problem = TaxMappingProblem(m);
    if (!problem.isEmpty())
        throw IoError(problem);
    TextLines text;
    for (const QString& name : m.freeLines)
        text.lines << FreeLineKey + u'\t' + name;
    // Sorted, so that the same table always gives the same file.
    const std::map<QString, QString> sorted(m.lineOf.keyValueBegin(), m.lineOf.keyValueEnd());
    for (const auto& [category, line] : sorted)
        text.lines << LineKey + u'\t' + category + u'\t' + line;
    WriteTextLines(path, text);
}

// Appends to `problems` without clearing it, so a caller can gather messages from several reads.
TaxInputs ReadTaxInputs(const QString& path, QStringList& problems)
{
    TaxInputs in;
    ReadConfFile(path, [&](QStringView key, QStringView value) {
        // Picks the field that the key fills; other keys leave the pointer null and are passed
        // over.
        Currency* target = key == StockStartKey ? &in.stockStart
                           : key == StockEndKey ? &in.stockEnd
                           : key == HomeUseKey  ? &in.homeUse
                                                : nullptr;
        Currency amount;
        if (!target)
            return;
        // The value is parsed into a local first, so the field changes only when the whole text is
        // an amount.
        if (TryTextToAmount(value, amount))
            *target = amount;
        else
            problems << QStringLiteral("%1\r\n%2 の値「%3」は金額ではありません。").arg(path, key.toString(), TextForMessage(value));
    });
    return in;
}

void WriteTaxInputs(const QString& path, const TaxInputs& in)
{
    TextLines text;
    text.lines << StockStartKey + u'=' + AmountToText(in.stockStart) << StockEndKey + u'=' + AmountToText(in.stockEnd)
               << HomeUseKey + u'=' + AmountToText(in.homeUse);
    WriteTextLines(path, text);
}

CheckedTotal TaxCategory::incomeTotal() const { return Sum(income); }
CheckedTotal TaxCategory::expenseTotal() const { return Sum(expense); }

// A tie counts as expense. With 1,000 in and 300 out the side is income and its net 700, so the
// net on this side is not negative.
TaxSide TaxCategory::side() const
{
    const CheckedTotal in = incomeTotal(), out = expenseTotal();
    return in.value() > out.value() ? TaxSide::Income : TaxSide::Expense;
}

// `k` is the zero-based fiscal month, 0 to 11, and is not range-checked. The result may be
// negative: an expense month with 200 paid and 500 refunded nets to -300 on the expense side.
CheckedTotal TaxCategory::net(TaxSide s, int k) const
{
    const auto& plus = s == TaxSide::Income ? income : expense;
    const auto& minus = s == TaxSide::Income ? expense : income;
    CheckedTotal t = plus[static_cast<size_t>(k)];
    t -= minus[static_cast<size_t>(k)];
    return t;
}

CheckedTotal TaxCategory::netTotal(TaxSide s) const
{
    CheckedTotal t;
    for (int k = 0; k < 12; ++k)
        t += net(s, k);
    return t;
}

// Warnings are made only where category and line disagree, so the side of the line alone tells
// which sentence fits.
QString TaxWarning::text() const
{
    return SideOfLine(line) == TaxSide::Expense
               ? QStringLiteral("収入の科目「%1」が支出の行「%2」に対応しています。").arg(category, line)
               : QStringLiteral("支出の科目「%1」が収入の行「%2」に対応しています。").arg(category, line);
}

// The pointers lead into `categories` and hold only while this statement lives and that vector is
// unchanged. Categories sent to 対象外 are not listed, since their line is not empty.
std::vector<const TaxCategory*> TaxStatement::unmapped() const
{
    std::vector<const TaxCategory*> out;
    for (const TaxCategory& c : categories)
        if (c.line.isEmpty())
            out.push_back(&c);
    return out;
}

std::vector<const TaxCategory*> TaxStatement::categoriesOf(const QString& line) const
{
    std::vector<const TaxCategory*> out;
    for (const TaxCategory& c : categories)
        if (c.line == line)
            out.push_back(&c);
    return out;
}

const TaxStatementLine* TaxStatement::line(const QString& name, int occurrence) const
{
    // The counter drops only when a name matches, because && skips the right side otherwise. For
    // 差引金額 with occurrence 1, the gross profit uses up the 1 and the profit then matches at 0.
    for (const TaxStatementLine& l : lines)
        if (l.name == name && occurrence-- == 0)
            return &l;
    return nullptr;
}

// Works in three steps: sum the entries per category, total the categories per line, then lay the
// lines out in form order. It does not check the mapping, so the caller should pass one that
// TaxMappingProblem accepts.
TaxStatement BuildTaxStatement(const LedgerData& ld, const TaxMapping& mapping, const TaxOptions& o)
{
    TaxStatement st;
    const std::array<int, 13> fiscalOf = MonthColumns(ld.startMonth);
    for (int k = 1; k <= 12; ++k)
        st.calendarMonths[static_cast<size_t>(k - 1)] = FiscalToCalendarMonth(k, ld.startMonth);

    // Sorted by name so that the drill-down and the unmapped list keep one order.
    struct Seen {
        TaxCategory category;  // in the chosen book(s)
        CheckedTotal yearNet;  // income less expense over the year in all books
        bool shown = false;    // has a line in the chosen book(s)
    };
    std::map<QString, Seen> byName;
    LineFields s;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        if (IsTransfer(s))
            continue; // a transfer moves money between the owner's own books: no income, no expense
        const int mm = TagMonth(s[F_MonthTag]);
        if (mm == 0)
            continue;
        const Currency income = AmountOf(s[F_Income]), expense = AmountOf(s[F_Expense]);
        Seen& seen = byName[s[F_Category].toString()];
        // The year's net is summed before the book filter on purpose. If a bank book holds only a
        // 500 refund of a category that cost 10,000 in the main book, the category still counts as
        // expense there and raises no warning.
        seen.yearNet += income;
        seen.yearNet -= expense;
        if (!o.allBooks() && SideOfBook(s, o.kindSel, o.nameSel) != LineSide::Own)
            continue;
        // Calendar month to array index: with a year starting in April, month 4 has ordinal 1 and
        // index 0, and month 3 has ordinal 12 and index 11.
        const size_t k = static_cast<size_t>(fiscalOf[static_cast<size_t>(mm)] - 1);
        seen.shown = true;
        seen.category.income[k] += income;
        seen.category.expense[k] += expense;
    }

    std::map<QString, CheckedTotal> lineTotals;
    for (auto& [name, seen] : byName) {
        // Categories met only in other books were kept for their yearly net and are dropped here.
        if (!seen.shown)
            continue;
        TaxCategory& c = seen.category;
        c.name = name;
        c.line = mapping.targetOf(name);
        // A net of zero or one out of range gives no side, and then no warning is raised.
        if (!seen.yearNet.isOutOfRange() && seen.yearNet.value() != Currency())
            c.yearSide = seen.yearNet.value() > Currency() ? TaxSide::Income : TaxSide::Expense;
        st.categories.push_back(c);
    }
    for (const TaxCategory& c : st.categories) {
        // These categories stay in `categories` for the lists but add nothing to any figure.
        if (c.line.isEmpty() || c.line == TaxLineName::NotCounted)
            continue;
        const TaxSide side = SideOfLine(c.line);
        if (c.yearSide && *c.yearSide != side)
            st.warnings.push_back({c.name, c.line});
        // The line's side decides the sign, not the category's, so a refund lowers an expense line
        // instead of appearing as income.
        lineTotals[c.line] += c.netTotal(side);
        for (int k = 0; k < 12; ++k) {
            if (c.line == TaxLineName::Sales)
                st.monthSales[static_cast<size_t>(k)] += c.net(side, k);
            else if (c.line == TaxLineName::Purchases)
                st.monthPurchases[static_cast<size_t>(k)] += c.net(side, k);
        }
    }

    st.salesOfMonths = Sum(st.monthSales);
    st.homeUse = CheckedTotal(o.inputs.homeUse);
    st.otherIncome = lineTotals[TaxLineName::OtherIncome];
    // The first line is more than the months' sales. Sales of 1,000,000 with 20,000 home use and
    // 5,000 other income give 1,025,000.
    CheckedTotal sales = st.salesOfMonths;
    sales += st.homeUse;
    sales += st.otherIncome;
    const CheckedTotal purchases = Sum(st.monthPurchases);
    CheckedTotal subtotal(o.inputs.stockStart);
    subtotal += purchases;
    // Opening stock 100,000 and purchases 400,000 make a subtotal of 500,000; closing stock of
    // 80,000 leaves a cost of 420,000, and the gross profit is 1,025,000 - 420,000 = 605,000.
    CheckedTotal cost = subtotal;
    cost -= o.inputs.stockEnd;
    CheckedTotal gross = sales;
    gross -= cost;

    st.lines = {{TaxLineName::Sales, TaxLineRole::Sales, sales},
                {TaxLineName::StockStart, TaxLineRole::StockStart, CheckedTotal(o.inputs.stockStart)},
                {TaxLineName::Purchases, TaxLineRole::Purchases, purchases},
                {TaxLineName::Subtotal, TaxLineRole::Subtotal, subtotal},
                {TaxLineName::StockEnd, TaxLineRole::StockEnd, CheckedTotal(o.inputs.stockEnd)},
                {TaxLineName::CostOfSales, TaxLineRole::CostOfSales, cost},
                {TaxLineName::GrossProfit, TaxLineRole::GrossProfit, gross}};
    // Numbers 1 to 7 come from the position in the list above, so its order must stay that of the
    // form.
    for (int i = 0; i < 7; ++i)
        st.lines[static_cast<size_t>(i)].number = i + 1;
    // The free lines keep their places on the form (25 to 30) however many are named.
    constexpr int FirstFreeNumber = 25, MiscellaneousNumber = 31;
    CheckedTotal expenses;
    // Adds to the total and appends the line in one go, so the calls must follow the form's order
    // and come before the total is written. A line that no category uses still appears, with a
    // zero amount.
    const auto addExpense = [&](const QString& name, int number) {
        const CheckedTotal amount = lineTotals[name];
        expenses += amount;
        st.lines.push_back({name, TaxLineRole::Expense, amount, number});
    };
    for (int i = 0; i < TaxFixedExpenseLines().size(); ++i)
        addExpense(TaxFixedExpenseLines()[i], 8 + i);
    // With five free lines the numbers run from 25 to 29 and 30 stays unused. A seventh would take
    // 31, the number of 雑費, which is why MaxFreeLines is six.
    for (int i = 0; i < mapping.freeLines.size(); ++i)
        addExpense(mapping.freeLines[i], FirstFreeNumber + i);
    addExpense(TaxLineName::Miscellaneous, MiscellaneousNumber);
    CheckedTotal profit = gross;
    profit -= expenses;
    st.lines.push_back({TaxLineName::ExpenseTotal, TaxLineRole::ExpenseTotal, expenses, MiscellaneousNumber + 1});
    st.lines.push_back({TaxLineName::Profit, TaxLineRole::Profit, profit, MiscellaneousNumber + 2});
    return st;
}

// Unicode keeps the circled numbers in two separate runs, 1 to 20 from U+2460 and 21 to 35 from
// U+3251; 33 gives U+325D. Other numbers come back as plain digits.
QString CircledNumber(int n)
{
    if (n >= 1 && n <= 20)
        return QChar(char16_t(0x2460 + n - 1));
    if (n >= 21 && n <= 35)
        return QChar(char16_t(0x3251 + n - 21));
    return QString::number(n);
}

// `startMonth` must be the one the statement was built with: it only captions the columns, while
// the figures are already in fiscal order.
SummaryTable TaxLineDetail(const TaxStatement& st, const QString& line, int startMonth)
{
    SummaryTable t;
    t.title = line + QStringLiteral("の内訳");
    t.rows.push_back(SummaryHeader(startMonth));
    t.hasLines = true;
    const TaxSide side = SideOfLine(line);
    FiscalMonths total{};
    CheckedTotal yearTotal;
    // Called once or twice for a table, adding to the same month and year totals each time. Column
    // 1 holds the name, 2 to 13 the months and 14 the year.
    const auto addCategories = [&](const QString& of) {
        for (const TaxCategory* c : st.categoriesOf(of)) {
            SummaryTable::Row row;
            row[1] = c->name;
            for (int k = 0; k < 12; ++k) {
                const CheckedTotal month = c->net(side, k);
                row[static_cast<size_t>(k + 2)] = FormatYen(month);
                total[static_cast<size_t>(k)] += month;
            }
            const CheckedTotal year = c->netTotal(side);
            row[14] = FormatYen(year);
            yearTotal += year;
            t.rows.push_back(row);
        }
    };
    addCategories(line);
    // ① adds 雑収入 and the typed-in 家事消費等 to the months' sales.
    if (line == TaxLineName::Sales) {
        addCategories(TaxLineName::OtherIncome);
        SummaryTable::Row homeUse;
        homeUse[0] = QStringLiteral("-"); // typed in: no entries to open
        homeUse[1] = TaxLineName::HomeUse;
        homeUse[14] = FormatYen(st.homeUse);
        // Home use enters the year's total only, so on this table the twelve month totals add up
        // to less than the last column by that amount.
        yearTotal += st.homeUse;
        t.rows.push_back(homeUse);
    }
    SummaryTable::Row totalRow;
    totalRow[0] = QStringLiteral("=");
    totalRow[1] = TotalLabel;
    for (int k = 0; k < 12; ++k)
        totalRow[static_cast<size_t>(k + 2)] = FormatYen(total[static_cast<size_t>(k)]);
    totalRow[14] = FormatYen(yearTotal);
    t.rows.push_back(totalRow);
    (side == TaxSide::Income ? t.incomeTotalRow : t.expenseTotalRow) = static_cast<int>(t.rows.size()) - 1;
    return t;
}

// Needs a statement from BuildTaxStatement, because the sales and purchases lines are looked up
// and used without a null test.
LightStringList TaxStatementCsvLines(const TaxStatement& st)
{
    LightStringList out;
    // Every field followed by ",", as the export of the entries writes them: categories and line names
    // hold neither commas nor quotes.
    const auto add = [&out](const QStringList& fields) {
        QString row;
        for (const QString& field : fields)
            row += field + u',';
        out.Add(row);
    };
    // The form's number comes first: page 1 has two 差引金額, and page 2's 計 is not page 1's. The rows
    // without a number leave that column empty, so that every row's name stands in the second.
    add({QStringLiteral("番号"), QStringLiteral("行"), QStringLiteral("金額")});
    for (const TaxStatementLine& l : st.lines)
        add({QString::number(l.number), l.name, Figure(l.amount)});
    add({QString(), QStringLiteral("月"), TaxLineName::Sales, TaxLineName::Purchases});
    for (int k = 0; k < 12; ++k)
        add({QString(), QStringLiteral("%1月").arg(st.calendarMonths[static_cast<size_t>(k)]),
             Figure(st.monthSales[static_cast<size_t>(k)]), Figure(st.monthPurchases[static_cast<size_t>(k)])});
    add({QString(), TaxLineName::HomeUse, Figure(st.homeUse), QString()});
    add({QString(), TaxLineName::OtherIncome, Figure(st.otherIncome), QString()});
    const TaxStatementLine* sales = st.line(TaxLineName::Sales);
    const TaxStatementLine* purchases = st.line(TaxLineName::Purchases);
    // The page 1 amounts close the monthly table: sales already include the two rows just above,
    // so the column adds up to this figure.
    add({QString(), TaxLineName::ExpenseTotal, Figure(sales->amount), Figure(purchases->amount)});
    // Each unmapped category is shown on its own larger side, as it has no line to decide the
    // sign.
    for (const TaxCategory* c : st.unmapped())
        add({QString(), TaxLineName::Unmapped, c->name, Figure(c->netTotal(c->side()))});
    return out;
}
