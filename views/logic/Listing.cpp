/*
 * Turns the ledger's text lines and the view state into finished grid rows, totals, a title and a
 * period label. BuildListing finds the first line to look at, drops lines that fail a filter, and
 * converts each remaining one into cells as the current book sees it, with carry, total and
 * closing rows around them. The helpers each read one field or format one cell and keep no state.
 * Carries and the opening balance are taken from the ledger as they stand, so the books must have
 * been recalculated for the same book beforehand.
 */
#include "views/logic/Listing.h"

#include "common/Fields.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"
#include "ledger/RunningBalances.h"
#include "ledger/SeenFromBook.h"

namespace {

// Sunday comes first because the index is dayOfWeek() % 7: Tuesday gives 2 and 火, Sunday gives 7 %
// 7 = 0 and 日.
const QString Weekdays = QStringLiteral("日月火水木金土");

QChar weekdayChar(const QDate& date)
{
    return Weekdays[date.dayOfWeek() % 7]; // Qt counts Monday 1 .. Sunday 7
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Field 0 of a line without splitting the rest; a quoted tag falls back to the full split.
QStringView monthTagOf(QStringView line, LineFields& s)
{
    if (line.startsWith(u'"')) {
        SplitLine(line, s);
        return s[F_MonthTag];
    }
    qsizetype end = 0;
    while (end < line.size() && line[end] != u',' && line[end] != u'"' && line[end] != u'\r')
        ++end;
    // The result is a view into the line, so it is valid no longer than the line's own text; a
    // line without a separator comes back whole.
    return line.first(end);
}

// The category field of a line, read as SplitLine reads it, without the fields after it.
QStringView categoryOf(QStringView line)
{
    QStringView category;
    int index = 0;
    ScanCommaText(line, [&](QStringView item) {
        // Returning false ends the scan once the category is reached. A line with too few fields
        // leaves the view empty, which cannot equal a search key in force.
        if (index++ < F_Category)
            return true;
        category = item;
        return false;
    });
    return category;
}

// The listing shows what it can of a damaged line instead of failing: a non-number counts as zero.
Currency amountOrZero(QStringView text)
{
    Currency c;
    return TryTextToAmount(text, c) ? c : Currency();
}

QChar signMarker(Currency amount)
{
    return amount < Currency() ? u'-' : u'+';
}

// Income and expense cells leave zero empty so that the other column stands out.
QString amountCell(Currency amount)
{
    const QString text = FormatYen(amount);
    return text == u"0" ? QString() : text;
}

bool sameDay(QStringView text, const QDate& day, const QString& dayText)
{
    if (text == dayText)
        return true;
    // A stored date may be written with one-digit month or day.
    QDate d;
    // A text of the same length that differs is taken as another day without parsing. Only a text
    // of another length, such as 2024/3/5 against 2024/03/05, is worth the parse.
    return text.size() != dayText.size() && TryParseShortDate(text, d) && d == day;
}

ListingRow syntheticRow(const QString& label, const QString& balance, QChar marker)
{
    // lineIndex keeps its default of -1 here, which leaves the last field of rowRecord empty.
    ListingRow row;
    row.marker = marker;
    row.cells[2] = label;
    row.cells[5] = balance;
    return row;
}

} // namespace

QString ListingRow::rowRecord() const
{
    QString r;
    for (const QString& cell : cells)
        r += cell + u';';
    // The separator is written even without an index, so the record keeps its seven fields: a
    // carry row of 1,000 gives ";;■前月繰越;;;1,000;;".
    if (lineIndex >= 0)
        r += QString::number(lineIndex);
    return r + u';';
}

QString ListingDate(const QDate& date)
{
    return twoDigits(date.month()) + u'月' + twoDigits(date.day()) + u'日' + u'(' + weekdayChar(date) + u')';
}

QString RangeDate(const QDate& date)
{
    return QString::number(date.year()).rightJustified(4, u'0') + u'年' + ListingDate(date);
}

QString ActiveSearchText(const ViewState& vs)
{
    const std::pair<const char16_t*, const QString*> keys[] = {
        {u"科目", &vs.categoryKey}, {u"摘要", &vs.descriptionKey}, {u"収入", &vs.incomeKey}, {u"支出", &vs.expenseKey}};
    QString text;
    for (const auto& [name, key] : keys)
        if (!key->isEmpty())
            text += u' ' + QString::fromUtf16(name) + u'=' + *key;
    return text.isEmpty() ? text : QStringLiteral("検索中:") + text;
}

Listing BuildListing(const LedgerData& ld, const ViewState& vs)
{
    Listing out;
    out.books = BookBalanceRows(ld);

    // 0 (or anything outside the year) means all months, as the month selection takes it.
    const int month = ld.currentMonth >= 1 && ld.currentMonth <= 12 ? ld.currentMonth : AllMonths;
    out.month = month;
    const bool allMonths = month == AllMonths;
    const bool searching = vs.anySearchKey();
    const bool filtered = searching || vs.dateFilter;
    const bool categorySearch = !vs.categoryKey.isEmpty();
    Currency totalIncome, totalExpense, net;

    const LightStringList& lines = ld.dataLines;
    const int count = lines.Count();
    LineFields s;
    QString key;
    int start = 0;
    if (!allMonths) {
        key = MonthTag(month);
        // If no line carries the month's tag, start stays at count and the loop over the entries
        // does not run.
        start = count;
        for (int i = 0; i < count; ++i) {
            if (monthTagOf(lines[i], s) == key) {
                start = i;
                break;
            }
        }
    }

    if (vs.bookKind == BookKind::Main)
        out.title = allMonths ? ld.bookTitle + QStringLiteral(" : 全月検索") : ld.bookTitle + QStringLiteral("   ");
    else
        out.title = vs.bookKind + u' ' + vs.bookName + QStringLiteral("   ");
    // Replaces the title chosen above, since the all-books view has no single book to name.
    if (vs.allBooks)
        out.title = QStringLiteral("全帳簿 : ");
    out.searchKeys = ActiveSearchText(vs);

    // An opening balance fits only a whole month of one book; the rows of a search or of a single
    // day do not continue from it.
    if (!filtered && !vs.allBooks) {
        if (month == ld.startMonth) {
            out.rows.push_back(syntheticRow(QStringLiteral("■前年度繰越"), FormatYen(ld.bookOpening),
                                            signMarker(ld.bookOpening)));
        } else {
            // The carry into a month is stored under the month before it, and January wraps round:
            // month 5 reads index 4, month 1 reads index 12. The first month of the fiscal year
            // takes the book's opening instead.
            const Currency carry = ld.monthCarry[month == 1 ? 12 : month - 1];
            out.rows.push_back(syntheticRow(QStringLiteral("■前月繰越"), FormatYen(carry), signMarker(carry)));
        }
    }

    RunningBalances balances(ld);
    const QString dayText = DateToShort(vs.calendarDate);
    const QString& curKind = vs.bookKind;
    const QString& curName = vs.bookName;
    QString previousDate;
    bool first = true;
    for (int i = start; i < count; ++i) {
        const QString& line = lines[i];
        // A category search over the year reads each line's category first: most lines are passed
        // over without splitting the rest of them.
        if (allMonths && categorySearch && categoryOf(line) != vs.categoryKey)
            continue;
        SplitLine(line, s);
        if (!allMonths && s[F_MonthTag] != key)
            break; // a month's lines are contiguous
        const QStringView date = s[F_Date];
        if (vs.dateFilter && !sameDay(date, vs.calendarDate, dayText))
            continue;
        const bool ofBook = SideOfBook(s, curKind, curName) != LineSide::None;
        // A line that is not of the current book passes only in the all-books view, and even there
        // not when it is a transfer between kinds of book.
        if (!ofBook && !(vs.allBooks && !IsTransferBetweenKinds(s)))
            continue;
        if (categorySearch && s[F_Category] != vs.categoryKey)
            continue;
        // The description matches on any part of its text, while category and amounts must equal
        // the stored text: an income key of 1000 does not find a field stored as 1,000.
        if (!vs.descriptionKey.isEmpty() && !s[F_Description].contains(vs.descriptionKey, Qt::CaseSensitive))
            continue;
        if (!vs.incomeKey.isEmpty() && s[F_Income] != vs.incomeKey)
            continue;
        if (!vs.expenseKey.isEmpty() && s[F_Expense] != vs.expenseKey)
            continue;

        ListingRow row;
        row.lineIndex = i;
        // The date appears only on the first row of a run of equal dates. previousDate is set
        // after the filters, so the comparison is with the last row listed, not with a line passed
        // over. A date that cannot be parsed is shown as stored.
        if (first || date != previousDate) {
            QDate d;
            row.cells[0] = TryParseShortDate(date, d) ? ListingDate(d) : date.toString();
        }
        first = false;
        previousDate = date.toString();

        const Currency storedIncome = amountOrZero(s[F_Income]);
        const Currency storedExpense = amountOrZero(s[F_Expense]);
        // The all-books view shows each line once, as stored.
        SeenLine seen = vs.allBooks ? SeenLine{s[F_Category].toString(), s[F_Description].toString(), storedIncome,
                                               storedExpense}
                                    : SeeFromBook(s, curKind, curName, storedIncome, storedExpense);
        const Currency income = seen.income, expense = seen.expense;
        totalIncome = Currency::clampedAdd(totalIncome, income);
        totalExpense = Currency::clampedAdd(totalExpense, expense);
        // Updated before the balance is chosen, so in a category search each row includes itself:
        // an income of 1,000 and then an expense of 300 show 1,000 and 700.
        net = Currency::clampedSubtract(Currency::clampedAdd(net, income), expense);

        row.cells[1] = std::move(seen.category);
        row.cells[2] = std::move(seen.description);
        row.cells[3] = amountCell(income);
        row.cells[4] = amountCell(expense);
        // The all-books view shows a line as its own book posted it, with that book's balance.
        const Currency balance = categorySearch ? net
                               : vs.allBooks    ? balances.after(i, s[F_BookKind], s[F_BookName])
                                                : balances.after(i, curKind, curName);
        row.cells[5] = FormatYen(balance);
        row.marker = signMarker(balance);
        out.rows.push_back(std::move(row));
    }

    out.income = totalIncome;
    out.expense = totalExpense;
    out.totalIncome = FormatYen(totalIncome);
    out.totalExpense = FormatYen(totalExpense);
    out.totalNet = FormatYen(Currency::clampedSubtract(totalIncome, totalExpense));
    // In an unfiltered book view the carry row already exists, so a month without entries still
    // gets a total row. A search that finds nothing gets none, and hasTotal stays false.
    if (!out.rows.empty()) {
        ListingRow total;
        total.marker = u'+';
        total.cells[2] = filtered ? QStringLiteral("【合  計】") : QStringLiteral("【当月合計】");
        total.cells[3] = out.totalIncome;
        total.cells[4] = out.totalExpense;
        out.rows.push_back(std::move(total));
        out.hasTotal = true;
    }
    if (!filtered) {
        const Currency carry = ld.monthCarry[month];
        // This row has its own pair of markers, '*' for a negative carry and '=' otherwise, in
        // place of the '-' and '+' of the other rows.
        out.rows.push_back(syntheticRow(QStringLiteral("□次月繰越"), FormatYen(carry),
                                        carry < Currency() ? u'*' : u'='));
    }
    // A filtered listing has no closing row to bear the '=', so the mark is asked for below the
    // last row.
    out.endMarker = filtered;

    if (allMonths)
        out.range = QStringLiteral("全期間検索");
    else if (vs.dateFilter)
        out.range = RangeDate(vs.calendarDate);
    else
        out.range = RangeDate(ld.periodStart[month]) + u'～' + RangeDate(ld.periodEnd[month]);
    return out;
}
