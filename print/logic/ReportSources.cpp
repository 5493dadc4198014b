/*
 * Copies listings, summaries, search results, history records and the tax statement into the plain
 * data structures that the report pages are composed from. Each source function fills the common
 * part from the print environment, then adds its title or heading, its period and its rows. Book
 * and monthly reports carry their rows as semicolon-separated export lines, while the search,
 * history and tax reports build table rows cell by cell. Long history and warning texts are
 * wrapped here, before paging, so a single record can take up several table rows. Nothing is kept
 * between calls, and the ledger is only read.
 */
#include "print/logic/ReportSources.h"

#include "common/Fields.h"
#include "common/LightStringList.h"

#include <algorithm>

QStringList BookExport(const Listing& listing)
{
    QStringList out;
    for (const ListingRow& row : listing.rows) {
        QString line;
        // The first three cells keep their spaces, and from the fourth on the padding is trimmed.
        // The separator follows the last cell too: "a", "b", "c" and "  500" become "a;b;c;500;".
        for (size_t c = 0; c < row.cells.size(); ++c)
            line += (c >= 3 ? row.cells[c].trimmed() : row.cells[c]) + u';';
        out << line;
        // Tested after the line is added, so the closing row itself is exported and what follows
        // it is left out.
        if (row.marker == u'*' || row.marker == u'=')
            break;
    }
    return out;
}

QStringList MonthlyExport(const SummaryTable& table)
{
    QStringList out;
    for (const SummaryTable::Row& row : table.rows) {
        QString line;
        // Cell 0 holds the row's marker, tested below, and stays out of the export; the printed
        // cells are 1 to 14.
        for (int c = 1; c <= 14; ++c)
            line += row[static_cast<size_t>(c)].trimmed() + u';';
        out << line;
        if (row[0] == u"=")
            break;
    }
    return out;
}

void WriteExport(const QStringList& lines, const QString& path)
{
    LightStringList file;
    file.Assign(lines);
    file.SaveToFile(path);
}

int ListedMonth(const LedgerData& ld, const ViewState& vs)
{
    // A current month outside 1 to 12 names no single month. The calendar day then decides, and
    // without a valid day the first month of the fiscal year.
    if (ld.currentMonth >= 1 && ld.currentMonth <= 12)
        return ld.currentMonth;
    return vs.calendarDate.isValid() ? vs.calendarDate.month() : ld.startMonth;
}

int ListedYear(const LedgerData& ld, int month)
{
    // Months before the starting month belong to the next calendar year. With a start in April and
    // fiscal year 2024, March gives 2025 and April gives 2024; with a start in January the year
    // never moves.
    return month < ld.startMonth ? ld.fiscalYear + 1 : ld.fiscalYear;
}

BookPageData BookPageSource(const LedgerData& ld, const ViewState& vs, const Listing& listing,
                            const PrintEnvironment& env, int paperChoice, int kokuyoOpt)
{
    BookPageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.exportLines = BookExport(listing);
    d.bookKind = vs.bookKind;
    d.bookName = vs.bookName;
    d.bookTitle = ld.bookTitle;
    d.allowance = ld.mode() == BookMode::Allowance;
    d.allBooks = vs.allBooks;
    d.categoryKey = vs.categoryKey;
    // Taken from the listing and not from the listed month below, because ListedMonth gives a real
    // month even when all months are listed.
    d.allMonths = listing.month == AllMonths;
    d.fiscalYear = ld.fiscalYear;
    d.listedMonth = ListedMonth(ld, vs);
    d.listedYear = ListedYear(ld, d.listedMonth);
    d.paperChoice = paperChoice;
    d.kokuyoOpt = kokuyoOpt;
    return d;
}

namespace {

QDate fiscalFirst(const LedgerData& ld)
{
    // The period arrays are indexed by calendar month, not by position in the fiscal year: a year
    // starting in April begins at index 4.
    return ld.periodStart[static_cast<size_t>(ld.startMonth)];
}

QDate fiscalLast(const LedgerData& ld)
{
    return ld.periodEnd[static_cast<size_t>(ld.endMonth())];
}

} // namespace

MonthlyListData MonthlyListSource(const LedgerData& ld, const SummaryTable& table, const PrintEnvironment& env,
                                  int paperChoice)
{
    MonthlyListData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.exportLines = MonthlyExport(table);
    d.periodFirst = fiscalFirst(ld);
    d.periodLast = fiscalLast(ld);
    d.title = table.title;
    d.paperChoice = paperChoice;
    return d;
}

FiguresPageData FiguresSource(const LedgerData& ld, const SummaryTable& table, const GraphFigures& figures,
                              const QString& bookName, const PrintEnvironment& env)
{
    FiguresPageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.title = table.title;
    d.range = GraphRange(ld);
    d.bookName = bookName;
    d.months = figures.months;
    d.graphMax = figures.graphMax;
    d.periodFirst = fiscalFirst(ld);
    d.periodLast = fiscalLast(ld);
    return d;
}

BalancePageData BalanceSource(const LedgerData& ld, const Listing& listing, const QString& summaryTitle,
                              const PrintEnvironment& env)
{
    BalancePageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.title = summaryTitle;
    d.listTitle = listing.title;
    const QString form = QStringLiteral("yyyy年MM月dd日");
    // AllMonths has to be sorted out before the month is used as an index, since the period arrays
    // are read by calendar month.
    if (listing.month == AllMonths) {
        d.range = GraphRange(ld);
    } else {
        const auto m = static_cast<size_t>(listing.month);
        d.range = ld.periodStart[m].toString(form) + QStringLiteral("～") + ld.periodEnd[m].toString(form);
    }
    for (const BookBalanceRow& row : listing.books)
        d.bookCells.push_back(row.cell());
    d.totalIncome = listing.totalIncome;
    d.totalExpense = listing.totalExpense;
    d.totalNet = listing.totalNet;
    return d;
}

TablePageData SearchSource(const SearchCriteria& criteria, const SearchResult& result, const PrintEnvironment& env)
{
    TablePageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.heading = SearchConditionsText(criteria);
    d.columns = SearchColumns;
    d.rowsPerPage = SearchRowsPerPage;
    d.totals = true;
    // A zero amount prints as an empty cell, so a row shows a figure just where money moved. The
    // totals below call FormatYen directly and show their figure even when it is zero.
    const auto amount = [](Currency a) { return a == Currency() ? QString() : FormatYen(a); };
    d.rows.reserve(result.rows.size());
    for (const SearchRow& row : result.rows) {
        const QString book = row.bookKind == BookKind::Main ? row.bookName : row.bookKind + u' ' + row.bookName;
        d.rows.push_back({SearchRowDate(row), book, row.category,
                          row.description, amount(row.income), amount(row.expense)});
    }
    d.totalIncome = FormatYen(result.income);
    d.totalExpense = FormatYen(result.expense);
    return d;
}

namespace {

// A text cut into rows of a column that prints `width` characters, so that nothing of it is cut off
// on paper; a character outside the basic plane stays whole.
QStringList CellRows(const QString& text, qsizetype width)
{
    QStringList out;
    // An empty text gives no rows at all, so callers that need a line for it must add one
    // themselves.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = std::min<qsizetype>(width, text.size() - at);
        // A cut between the two halves of a surrogate pair moves back by one, and the pair opens
        // the next row: with width 24 such a row holds 23 units. The width must be at least 2, or
        // a pair at the start would leave n at 0 and the loop would not advance.
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate())
            --n;
        out << text.mid(at, n);
        at += n;
    }
    return out;
}

} // namespace

TablePageData HistorySource(const std::vector<HistoryRow>& rows, const HistoryFilter& filter, const QString& chainState,
                            const PrintEnvironment& env)
{
    TablePageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.heading = HistoryFilterText(filter) + QStringLiteral("　") + chainState;
    d.columns = HistoryColumns;
    d.rowsPerPage = HistoryRowsPerPage;
    d.rows.reserve(rows.size());
    for (const HistoryRow& row : rows) {
        const HistoryRowTexts t = HistoryRowText(row, HistoryLineForm::Readable);
        const TouchedEntries touched = EntriesTouched(row.record->change);
        // Each entry on rows of its own, wrapped within the column: no figure is cut on paper.
        QStringList before, after;
        // Before and after are read with the same index, so entry k must be the same entry in both
        // lists.
        for (qsizetype k = 0; k < touched.before.size(); ++k) {
            const QStringList b = CellRows(touched.before[k], HistoryCellWidth), a = CellRows(touched.after[k], HistoryCellWidth);
            // The shorter side is padded, as value() gives an empty string past the end: three
            // pieces before and one after make three rows. The 1 keeps a row for an entry that is
            // empty on both sides, and the two lists stay equally long.
            for (qsizetype i = 0; i < std::max<qsizetype>({1, b.size(), a.size()}); ++i) {
                before << b.value(i);
                after << a.value(i);
            }
        }
        // A change that touched no entries still gets one row, with its summary in the after
        // column.
        if (before.isEmpty()) {
            before << QString();
            after << ChangeSummary(row.record->change);
        }
        for (qsizetype i = 0; i < before.size(); ++i) {
            // The record's own cells stand on its first row alone; the rows below leave them blank
            // and so read as its continuation.
            if (i == 0)
                d.rows.push_back({t.number, t.time, t.operation, t.host.isEmpty() ? t.user : t.user + u'@' + t.host, t.late,
                                  before[i], after[i]});
            else
                d.rows.push_back({{}, {}, {}, {}, {}, before[i], after[i]});
        }
    }
    return d;
}

namespace {

// The characters the shipped statement template's line column (#xl) prints before it cuts.
constexpr qsizetype TaxNoteWidth = 24;

} // namespace

TablePageData TaxStatementSource(const TaxStatement& st, const QString& heading, const PrintEnvironment& env)
{
    TablePageData d;
    d.common = {env.today, env.companyName, env.negativeRed};
    d.heading = heading;
    d.columns = TaxColumns;
    d.rowsPerPage = TaxRowsPerPage;
    for (const TaxStatementLine& line : st.lines)
        d.rows.push_back({CircledNumber(line.number), line.name, FormatYen(line.amount), QString()});
    d.rows.push_back({});
    // The names of the two figures go into a fifth and sixth cell, which the other rows do not
    // have; the third and fourth, where the months below put their figures, stay blank here.
    d.rows.push_back({QString(), QStringLiteral("月別売上(収入)金額及び仕入金額"), QString(), QString(), TaxLineName::Sales,
                      TaxLineName::Purchases});
    // Months, sales and purchases are parallel lists in the statement's own order, so index k must
    // mean the same month in all three.
    for (size_t k = 0; k < st.calendarMonths.size(); ++k)
        d.rows.push_back({QString(), QStringLiteral("%1月").arg(st.calendarMonths[k]), FormatYen(st.monthSales[k]),
                          FormatYen(st.monthPurchases[k])});
    d.rows.push_back({QString(), TaxLineName::HomeUse, FormatYen(st.homeUse), QString()});
    d.rows.push_back({QString(), TaxLineName::OtherIncome, FormatYen(st.otherIncome), QString()});
    // The totals come from the statement's own sales and purchases lines and are not added up from
    // the rows above. Both lines must exist in the statement, since the pointers are used
    // directly.
    d.rows.push_back({QString(), TaxLineName::ExpenseTotal, FormatYen(st.line(TaxLineName::Sales)->amount),
                      FormatYen(st.line(TaxLineName::Purchases)->amount)});
    // What the page shows in red: the figures left out and the mappings that look wrong. A long list
    // runs onto a second page.
    const std::vector<const TaxCategory*> unmapped = st.unmapped();
    // The separating blank row is added just when something follows it.
    if (!unmapped.empty() || !st.warnings.empty())
        d.rows.push_back({});
    for (const TaxCategory* c : unmapped)
        d.rows.push_back({TaxLineName::Unmapped, c->name, FormatYen(c->netTotal(c->side())), QString()});
    for (const TaxWarning& w : st.warnings) {
        const QStringList pieces = CellRows(w.text(), TaxNoteWidth);
        // A warning of 50 plain characters becomes rows of 24, 24 and 2, and the label stands on
        // the first of them.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            d.rows.push_back({i == 0 ? QStringLiteral("注意") : QString(), pieces[i], QString(), QString()});
    }
    return d;
}
