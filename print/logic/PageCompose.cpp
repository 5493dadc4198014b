/*
 * Turns the lines of a loaded style into one printed page by replacing "#" placeholders in place
 * and adjusting semicolon-separated fields for font and colour. Each Compose function works out
 * its own slice of the data from the 1-based page number, so no state passes from page to page.
 * Filling uses up the placeholders, so every page needs a freshly loaded style. The returned
 * ComposedPage tells through `last` whether more data follows; the summary and graph are a single
 * page and leave it at true.
 */
#include "print/logic/PageCompose.h"

#include "common/Errors.h"
#include "common/Fields.h"
#include "print/logic/FieldCursor.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pads but never cuts: 7 gives "07", 100 stays "100".
QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString shortWeekday(const QDate& d)
{
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, hence the order and the minus one. An
    // invalid date has weekday 0, which would index outside the table, so it is caught first.
    static const std::array<const char16_t*, 7> names{u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    return d.isValid() ? QString::fromUtf16(names[static_cast<size_t>(d.dayOfWeek() - 1)]) : QString();
}

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

// ReplaceFirst in place: a line without the placeholder is not copied (a page tries a dozen
// placeholders on hundreds of lines).
void replaceIn(QString& line, const QString& placeholder, const QString& value)
{
    // Replaces the first occurrence only; a second one in the same line needs a second call.
    const qsizetype at = line.isEmpty() ? -1 : line.indexOf(placeholder);
    if (at >= 0)
        line.replace(at, placeholder.size(), value);
    // Applies whether or not the placeholder was found: a line that was empty, or that held
    // nothing but a placeholder with an empty value, ends as four blanks.
    if (line.isEmpty())
        line = QStringLiteral("    ");
}

// "#Y", "#M", "#D", "#W": today.
void replaceToday(QString& line, const QDate& today)
{
    replaceIn(line, QStringLiteral("#Y"), today.toString(QStringLiteral("yyyy")));
    replaceIn(line, QStringLiteral("#M"), today.toString(QStringLiteral("MM")));
    replaceIn(line, QStringLiteral("#D"), today.toString(QStringLiteral("dd")));
    replaceIn(line, QStringLiteral("#W"), shortWeekday(today));
}

// Replaces and reports whether the placeholder was there.
bool replaceFound(QString& line, const QString& placeholder, const QString& value)
{
    // The result lets callers restyle a line only when their own value landed in it. Without it,
    // one month's long or negative amount would change the font or colour of every other line.
    if (!line.contains(placeholder))
        return false;
    line = ReplaceFirst(line, placeholder, value);
    return true;
}

// Long amounts get a smaller, tighter font.
void replaceFit(QString& line, const QString& placeholder, const QString& value)
{
    if (!replaceFound(line, placeholder, value))
        return;
    Currency amount;
    const bool positive = TryTextToAmount(RemoveCommas(value), amount) && amount > Currency();
    // The length counts the commas: "99,999,999" has 10 characters and keeps the template's font,
    // "123,456,789" has 11 and is shrunk. Zero, negative amounts and text that is no amount are
    // never shrunk, nor is anything above 15 characters.
    if (positive && value.size() >= 11 && value.size() <= 15) {
        line = SetSemiField(line, u"9", 15);
        line = SetSemiField(line, u"-1.6", 18);
    }
}

void replaceRed(QString& line, const QString& placeholder, const QString& value, bool negativeRed)
{
    if (replaceFound(line, placeholder, value) && negativeRed && value.contains(u'-'))
        line = SetSemiField(line, u"255", 19);
}

// Reads "2013/4/01" (or "2013/04/01") into year and month.
bool hintYearMonth(const QString& hint, int& year, int& month)
{
    // The day is not checked, but it must be there: "2013/4" has two parts and fails. `year` and
    // `month` may already be overwritten when the result is false, so use them only after true.
    const QStringList parts = hint.split(u'/');
    if (parts.size() != 3)
        return false;
    bool okY = false, okM = false;
    year = parts[0].toInt(&okY);
    month = parts[1].toInt(&okM);
    return okY && okM && month >= 1 && month <= 12;
}

// A "#" that does not begin a row placeholder ("#xx_NN").
bool hasPageWidePlaceholder(const QString& line)
{
    for (qsizetype at = line.indexOf(u'#'); at >= 0; at = line.indexOf(u'#', at + 1)) {
        // The length test comes first because the next tests read up to five characters past the
        // "#". "#ia_05" is a row placeholder; "#pg" and "#date" are not and make the line
        // page-wide.
        const bool row = at + 6 <= line.size() && line[at + 3] == u'_' && line[at + 4].isDigit() && line[at + 5].isDigit();
        if (!row)
            return true;
    }
    return false;
}

} // namespace

namespace {

// The first line from index 1 on that holds "#maxline=", and its text field; index -1 for none.
struct MaxlineField {
    qsizetype index = -1;
    QString text;
};

// The search starts at 1 to leave out the header line. The marker is looked for in the whole line
// but the text is taken from field 20, and both callers cut the nine characters of "#maxline="
// from it.
MaxlineField FindMaxline(const StyleLines& lines)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("#maxline=")))
            return {i, GetField(lines[i], u';', 20)};
    return {};
}

} // namespace

int TakeMaxline(StyleLines& lines)
{
    const MaxlineField found = FindMaxline(lines);
    if (found.index < 0)
        return 0;
    bool ok = false;
    // "#maxline=25" gives 25. A missing, unreadable, zero or negative number gives 0, which the
    // composers take as "no row count". The text is cleared even when the number is unusable, so
    // it is not printed; a second call on the same lines therefore no longer finds this marker.
    const int rows = found.text.mid(9).toInt(&ok);
    lines[found.index] = ReplaceFirst(lines[found.index], found.text, u"");
    return ok && rows > 0 ? rows : 0;
}

QString MaxlineProblem(const StyleLines& lines, const QString& stylePath)
{
    const MaxlineField found = FindMaxline(lines);
    bool ok = false;
    // Read as 64 bits so that a number too large for an int, such as 5000000000, is still reported
    // as out of range instead of passing as unreadable. A missing or unreadable number is no
    // problem here; TakeMaxline turns it into 0. Must run before TakeMaxline, which clears the
    // text.
    const qlonglong rows = found.text.mid(9).toLongLong(&ok);
    if (found.index < 0 || !ok || (rows >= FewestRowsPerPage && rows <= MostRowsPerPage))
        return {};
    return QStringLiteral("スタイルファイル「%1」の %2 行目: 1ページの行数「%3」は %4 から %5 までにして下さい。")
        .arg(QFileInfo(stylePath).fileName())
        .arg(found.index + 1)
        .arg(TextForMessage(found.text))
        .arg(FewestRowsPerPage)
        .arg(MostRowsPerPage);
}

QString StripWeekday(const QString& date)
{
    // "4/01(月)" gives "4/01"; a date without a half-width bracket comes back unchanged.
    const qsizetype p = date.indexOf(u'(');
    return p < 0 ? date : date.left(p);
}

QString MonthDayDigits(const QString& rowLine)
{
    // Takes the whole row, not just its date: "4月01日;..." becomes "401;...", and the caller then
    // cuts out field 1. Only the first 月 and the first 日 go, so a weekday in brackets after the
    // date keeps its character.
    QString s = rowLine;
    qsizetype p = s.indexOf(u'月');
    if (p >= 0)
        s.remove(p, 1);
    p = s.indexOf(u'日');
    if (p >= 0)
        s.remove(p, 1);
    // The "0" stands in for a completely empty row, so the "#ca_" placeholder of an unused row
    // prints 0, not a blank.
    return s.isEmpty() ? QStringLiteral("0") : s;
}

QString DayDigits(const QString& date)
{
    // "4月01日" gives "01". The month is cut off before 日 is looked for, and whatever follows the
    // day mark stays: "4月01日(日)" gives "01(日)".
    QString s = date;
    const qsizetype p = s.indexOf(u'月');
    if (p >= 0)
        s.remove(0, p + 1);
    const qsizetype d = s.indexOf(u'日');
    if (d >= 0)
        s.remove(d, 1);
    return s;
}

QString PaddedTitle(const QString& title)
{
    // The blanks shrink as the title grows: 2 characters get 26, 6 get 22, 27 get one. Titles of 3
    // to 5 characters have one full-width blank among them, so their count is one lower than the
    // pattern. Titles of 0, 1 or more than 27 characters get none.
    const qsizetype n = title.size();
    QString blanks;
    if (n == 2)
        blanks = QString(26, u' ');
    else if (n == 3)
        blanks = QStringLiteral("\u3000") + QString(23, u' ');
    else if (n == 4)
        blanks = QStringLiteral(" \u3000") + QString(21, u' ');
    else if (n == 5)
        blanks = QStringLiteral("  \u3000") + QString(19, u' ');
    else if (n >= 6 && n <= 27)
        blanks = QString(28 - n, u' ');
    return blanks + title;
}

ComposedPage ComposeBookPage(StyleLines& lines, const BookPageData& d, int pageNumber)
{
    ComposedPage out;
    const int maxline = TakeMaxline(lines);
    out.maxline = maxline;
    const bool ledgerPaper = d.paperChoice == 1 || d.paperChoice == 2;

    // 1–3. This page's rows, the marker row when more follow, the ledger-paper form of amounts.
    std::vector<QString> rows(static_cast<size_t>(maxline) + 1);
    // A page advances by one row less than it can hold, since its last row is kept for the marker.
    // Row numbers start at 1, so `rows` has an unused entry 0.
    const int m = maxline - 1;
    const qsizetype n = d.exportLines.size();
    if (maxline > 0) {
        int i = 1;
        // The lines of earlier pages are skipped at once: page 1,000 reads no more than page 1.
        for (qsizetype j = std::max<qsizetype>(0, static_cast<qsizetype>(pageNumber - 1) * m); j < n; ++j) {
            // The last row takes the marker only if at least two lines are left; a single
            // remaining line is printed there itself. With maxline 25, 25 lines fit on one page,
            // while 26 give 24 lines and the marker, then a second page starting at line index 24
            // with two lines.
            if (i > m && j < n - 1) {
                out.last = false;
                rows[static_cast<size_t>(i)] = ContinuedRow;
                break;
            }
            QString row = d.exportLines[j];
            if (ledgerPaper) {
                QString rebuilt;
                // Keeps fields 1 to 6 and drops anything behind them. Commas go from the three
                // amounts (fields 4 to 6) only, so "1,234" becomes "1234" while a comma in the
                // description stays.
                for (int f = 1; f <= 6; ++f) {
                    const QString field = GetSemiField(row, f);
                    rebuilt += (f >= 4 && !field.isEmpty() ? RemoveCommas(field) : field) + u';';
                }
                row = rebuilt;
            }
            rows[static_cast<size_t>(i++)] = row;
        }
    }

    // 4. The title.
    QString title = d.bookName;
    if (!d.categoryKey.isEmpty())
        title = d.bookName + QStringLiteral("－") + d.categoryKey;

    static const std::array<QString, 11> kinds{QStringLiteral("#ia_"), QStringLiteral("#ib_"), QStringLiteral("#ic_"),
                                               QStringLiteral("#id_"), QStringLiteral("#ie_"), QStringLiteral("#if_"),
                                               QStringLiteral("#ca_"), QStringLiteral("#cd_"), QStringLiteral("#ce_"),
                                               QStringLiteral("#cf_"), QStringLiteral("#cg_")};
    const QString main = QStringLiteral("現金"), petty = QStringLiteral("小口"), bank = QStringLiteral("預金");
    const QString allowanceTitle = QStringLiteral("おこづかい帳");
    const QString listWord = QStringLiteral("科目別一覧表");

    // `title` is set again in each line before "#NS" or "#tl" uses it in an allowance book, and
    // before "#tl" in the all-books search, so the result does not depend on the order of the
    // template's lines.
    for (QString& line : lines) {
        // a. The book's own words.
        if (!d.allBooks) {
            if (d.bookKind == main) {
                if (d.allowance) {
                    replaceIn(line, listWord, allowanceTitle);
                    replaceIn(line, QStringLiteral("現金出納帳"), allowanceTitle);
                    title = d.categoryKey.isEmpty() ? allowanceTitle : allowanceTitle + QStringLiteral("－") + d.categoryKey;
                } else {
                    replaceIn(line, listWord, d.bookTitle);
                }
            } else if (d.bookKind == petty) {
                replaceIn(line, listWord, QStringLiteral("小口現金"));
            } else if (d.bookKind == bank) {
                replaceIn(line, listWord, QStringLiteral("銀行勘定帳"));
            }
        }
        // b. Page-wide values (most lines hold only a row placeholder and skip them).
        if (hasPageWidePlaceholder(line)) {
            replaceToday(line, d.common.today);
            replaceIn(line, QStringLiteral("#OF"), d.common.companyName);
            if (d.allBooks) {
                replaceIn(line, QStringLiteral("#NS"), QString());
                title = listWord;
            } else {
                replaceIn(line, QStringLiteral("#NS"), title);
            }
            replaceIn(line, QStringLiteral("#tl"), PaddedTitle(title));
            const QString year = QString::number(d.listedYear);
            // With fiscal year 2013 and January 2014 listed, a category over all months prints
            // "2013年度", a category in one month "2014年1月", and a listing without category "2014".
            // Ledger paper gets the bare year in all three cases.
            if (!d.categoryKey.isEmpty() && d.allMonths) {
                replaceIn(line, QStringLiteral("#PY"), QString::number(d.fiscalYear) + (ledgerPaper ? QString() : QStringLiteral("年度")));
                // Must come before "#PM" is filled below, or "#PM月分" would turn into a month
                // number followed by 月分 on a page that covers all months.
                replaceIn(line, QStringLiteral("#PM月分"), QString());
            } else if (!d.categoryKey.isEmpty()) {
                replaceIn(line, QStringLiteral("#PY"),
                          ledgerPaper ? year : year + u'年' + QString::number(d.listedMonth) + u'月');
            } else {
                replaceIn(line, QStringLiteral("#PY"), year);
            }
            replaceIn(line, QStringLiteral("#PM"), QString::number(d.listedMonth));
            replaceIn(line, QStringLiteral("#pg"), QString::number(pageNumber));
            replaceIn(line, QStringLiteral("#KF"), d.categoryKey);
        }
        // c. At most one row placeholder per line: the lowest row number, then the first kind of the
        // table. One walk over the line finds it; trying every row and kind in turn costs a page
        // thousands of searches.
        int bestRow = 0;
        size_t bestKind = kinds.size();
        for (qsizetype at = line.indexOf(u'#'); at >= 0; at = line.indexOf(u'#', at + 1)) {
            if (at + 6 > line.size() || line[at + 3] != u'_' || !line[at + 4].isDigit() || !line[at + 5].isDigit())
                continue;
            const int r = (line[at + 4].unicode() - u'0') * 10 + (line[at + 5].unicode() - u'0');
            // Rows above the best one so far are dropped here, so what reaches the kind test is a
            // lower or equal row, and on an equal row the smaller kind index wins. In
            // "#if_03#ia_03" the second is chosen; in "#ia_03#if_02" it is also the second, for
            // its lower row. The upper bound also keeps the later access to `rows` inside the
            // vector.
            if (r < 1 || r > maxline || (bestRow != 0 && r > bestRow))
                continue;
            const QStringView kind = QStringView(line).sliced(at, 4);
            for (size_t k = 0; k < kinds.size(); ++k) {
                if (kind == kinds[k] && (r < bestRow || bestRow == 0 || k < bestKind)) {
                    bestRow = r;
                    bestKind = k;
                    break;
                }
            }
        }
        if (bestRow == 0)
            continue;
        const size_t k = bestKind;
        const QString placeholder = kinds[k] + twoDigits(bestRow);
        // A row number the data did not reach gives an empty string, which blanks most kinds of
        // placeholder.
        const QString& row = rows[static_cast<size_t>(bestRow)];
        QString value;
        switch (k) {
        case 0: value = StripWeekday(GetSemiField(row, 1)); break;
        case 1: value = GetSemiField(row, 2); break;
        case 2: value = GetSemiField(row, 3); break;
        case 3: case 7: value = GetSemiField(row, 4); break;
        case 4: case 8: value = GetSemiField(row, 5); break;
        case 5: case 9: {
            value = GetSemiField(row, 6);
            // The sign is noted before the minus may be dropped below, so a negative balance still
            // gets its colour. On ledger paper with kokuyoOpt 0, "-1234" in a "#cf_" field prints
            // as "1234"; "#if_" keeps its minus.
            const bool minus = value.contains(u'-');
            if (d.common.negativeRed && minus)
                line = SetSemiField(line, u"255", 19);
            // Only "#if_" is shrunk, from 11 characters on, the minus and commas included.
            if (k == 5 && value.size() > 10) {
                line = SetSemiField(line, u"9", 15);
                line = SetSemiField(line, u"-1.6", 18);
            }
            if (k == 9 && ledgerPaper && minus && d.kokuyoOpt == 0)
                value.remove(u'-');
            break;
        }
        case 6: value = GetSemiField(MonthDayDigits(row), 1); break;
        default: value = DayDigits(GetSemiField(row, 1)); break;
        }
        replaceIn(line, placeholder, value);
    }

    // 6. The placeholders of the marker row's number that no row filled.
    if (maxline > 0) {
        static const std::array<QString, 11> cleanOrder{
            QStringLiteral("#ia_"), QStringLiteral("#ic_"), QStringLiteral("#ib_"), QStringLiteral("#id_"),
            QStringLiteral("#ie_"), QStringLiteral("#if_"), QStringLiteral("#ca_"), QStringLiteral("#cd_"),
            QStringLiteral("#ce_"), QStringLiteral("#cf_"), QStringLiteral("#cg_")};
        // Step c fills one placeholder per line, so a line with two of them for the last row still
        // shows the other. With maxline 25, "#ia_25#ib_25" has its "#ib_25" cleared here.
        const QString last = twoDigits(maxline);
        for (QString& line : lines)
            if (line.contains(u'#'))
                for (const QString& kind : cleanOrder)
                    replaceIn(line, kind + last, QString());
    }
    return out;
}

ComposedPage ComposeMonthlyListPage(StyleLines& lines, const MonthlyListData& d, int pageNumber)
{
    ComposedPage out;
    const int maxline = TakeMaxline(lines);
    out.maxline = maxline;
    out.missingMaxline = maxline == 0;

    std::vector<QString> rows(static_cast<size_t>(maxline) + 1);
    const qsizetype n = d.exportLines.size();
    int i = 0;
    qsizetype j = 0;
    for (; j < n; ++j) {
        if (j == 0 || j > static_cast<qsizetype>(pageNumber - 1) * maxline) {
            // Leaving the loop early is what marks a further page: `j` then stays below `n`.
            // Exactly 10 table rows with maxline 10 run to the end and make page 1 the last.
            if (i > maxline)
                break;
            rows[static_cast<size_t>(i++)] = d.exportLines[j];
        }
    }
    // Without a row count the page holds the header alone; it is the only page.
    out.last = j >= n || maxline == 0;

    const QString period = shortDate(d.periodFirst) + QStringLiteral("～") + shortDate(d.periodLast);
    const bool b4 = d.paperChoice == 1;
    for (QString& line : lines) {
        if (!line.contains(u'#'))
            continue;
        replaceToday(line, d.common.today);
        replaceIn(line, QStringLiteral("#OF"), d.common.companyName);
        replaceIn(line, QStringLiteral("#PY"), period);
        replaceIn(line, QStringLiteral("#pg"), QString::number(pageNumber));
        replaceIn(line, QStringLiteral("#TL"), d.title);

        bool filled = false;
        // Fills at most one placeholder per line, the lowest row first and then the columns from
        // "#ka_" to "#kn_", which take fields 1 to 14. Row 0 is the header.
        for (int r = 0; r <= maxline && !filled; ++r) {
            const QString& row = rows[static_cast<size_t>(r)];
            for (int k = 0; k < 14; ++k) {
                const QString placeholder = QStringLiteral("#k") + QChar(u'a' + k) + u'_' + twoDigits(r);
                if (!line.contains(placeholder))
                    continue;
                const QString value = GetSemiField(row, k + 1);
                // The first and the last column keep the template's font. In between, the length
                // with commas decides: "12,345,678" has 10 characters and gets 9 and -1.7 on A4,
                // 10 and -2.1 on B4. Below 10 or above 13 characters both pointers stay null and
                // the line is left as it is.
                if (k >= 1 && k <= 12) {
                    const qsizetype len = value.size();
                    const char16_t* size = nullptr;
                    const char16_t* pitch = nullptr;
                    if (len == 10) {
                        size = b4 ? u"10" : u"9";
                        pitch = b4 ? u"-2.1" : u"-1.7";
                    } else if (len == 11) {
                        size = b4 ? u"10" : u"9";
                        pitch = b4 ? u"-2" : u"-1.5";
                    } else if (len == 12 || len == 13) {
                        size = b4 ? u"10" : u"8";
                        pitch = b4 ? u"-1.7" : u"-1.3";
                    }
                    if (size) {
                        line = SetSemiField(line, size, 15);
                        line = SetSemiField(line, pitch, 18);
                    }
                }
                // The first column is left out, so a hyphen there does not colour the line.
                if (k >= 1 && d.common.negativeRed && value.contains(u'-'))
                    line = SetSemiField(line, u"255", 19);
                replaceIn(line, placeholder, value);
                filled = true;
                break;
            }
        }
    }
    return out;
}

namespace {

// The heading of the summary, balance and graph pages: the dates, the graph's period, the page, the
// title (with a second "#date" after it) and the range.
void replaceHeading(QString& line, const QDate& today, const QString* period, int pageNumber, const QString& title,
                    const QString& range)
{
    replaceIn(line, QStringLiteral("#date"), shortDate(today));
    replaceToday(line, today);
    // Null leaves "#PY" alone; of the callers, the graph page alone passes a period.
    if (period)
        replaceIn(line, QStringLiteral("#PY"), *period);
    replaceIn(line, QStringLiteral("#pg"), QString::number(pageNumber));
    replaceIn(line, QStringLiteral("#TL"), title);
    // Repeated after the title because the first call replaced one occurrence only: this one
    // reaches a second "#date" in the template or one that the title brought in.
    replaceIn(line, QStringLiteral("#date"), shortDate(today));
    replaceIn(line, QStringLiteral("#range"), range);
}

void replaceMonthFigures(QString& line, const FiguresPageData& d, int k, const char16_t* const names[6])
{
    // `k` runs from 1 to 12 and must not go outside that range, as it indexes `months`. The
    // leading "#" in the names keeps "#income03" from matching inside "#rincome03".
    const GraphMonth& m = d.months[static_cast<size_t>(k - 1)];
    const QString kk = twoDigits(k);
    replaceFit(line, QString::fromUtf16(names[0]) + kk, m.tincome);
    replaceFit(line, QString::fromUtf16(names[1]) + kk, m.rincome);
    replaceFit(line, QString::fromUtf16(names[2]) + kk, m.texpenses);
    replaceFit(line, QString::fromUtf16(names[3]) + kk, m.rexpenses);
    replaceRed(line, QString::fromUtf16(names[4]) + kk, m.sagaku, d.common.negativeRed);
    replaceRed(line, QString::fromUtf16(names[5]) + kk, m.rsagaku, d.common.negativeRed);
    int year = 0, month = 0;
    // "2013/4/01" gives "2013" for the year and "04" for the month.
    if (hintYearMonth(m.monthHint, year, month)) {
        replaceIn(line, QStringLiteral("#y") + kk, QString::number(year));
        replaceIn(line, QStringLiteral("#m") + kk, twoDigits(month));
    }
}

} // namespace

ComposedPage ComposeSummaryPage(StyleLines& lines, const FiguresPageData& d, int pageNumber)
{
    static const char16_t* const names[6] = {u"#income", u"#rincome", u"#expense", u"#rexpense", u"#sagaku", u"#rsagaku"};
    const GraphMonth& last = d.months[11];
    for (QString& line : lines) {
        if (!line.contains(u'#'))
            continue;
        replaceHeading(line, d.common.today, nullptr, pageNumber, d.title, d.range);
        replaceIn(line, QStringLiteral("#notesname"), d.bookName);
        for (int k = 1; k <= 12; ++k)
            replaceMonthFigures(line, d, k, names);
        // Column 13 has no month of its own: both the plain and the "r" placeholders take the "r"
        // figures of the twelfth month.
        replaceFit(line, QStringLiteral("#income13"), last.rincome);
        replaceFit(line, QStringLiteral("#rincome13"), last.rincome);
        replaceFit(line, QStringLiteral("#expense13"), last.rexpenses);
        replaceFit(line, QStringLiteral("#rexpense13"), last.rexpenses);
        replaceRed(line, QStringLiteral("#sagaku13"), last.rsagaku, d.common.negativeRed);
        replaceRed(line, QStringLiteral("#rsagaku13"), last.rsagaku, d.common.negativeRed);
    }
    return {};
}

ComposedPage ComposeBalancePage(StyleLines& lines, const BalancePageData& d, int pageNumber)
{
    const bool shortTitle = d.listTitle.size() < 10;
    const qsizetype first = static_cast<qsizetype>(pageNumber - 1) * BalanceRowsPerPage;
    const qsizetype count = static_cast<qsizetype>(d.bookCells.size());
    for (QString& line : lines) {
        if (!line.contains(u'#'))
            continue;
        replaceHeading(line, d.common.today, nullptr, pageNumber, d.title, d.range);
        // Nine characters still count as short. The placeholder not chosen is cleared in the
        // second pass.
        if (shortTitle)
            replaceIn(line, QStringLiteral("#notetitle_m"), d.listTitle);
        else
            replaceIn(line, QStringLiteral("#notetitle_s"), TrimWide(d.listTitle));
        int k = 1;
        for (qsizetype r = first; r < first + BalanceRowsPerPage && r < count; ++r) {
            const QString& cell = d.bookCells[static_cast<size_t>(r)];
            // Empty cells are skipped without using up a row number, so the printed rows close up.
            // They still count in the page's slice of 56 cells, so such a page shows fewer books.
            if (cell.isEmpty())
                continue;
            const QString kk = twoDigits(k);
            replaceIn(line, QStringLiteral("#notename") + kk, GetSemiField(cell, 1) + u'|' + GetSemiField(cell, 2));
            replaceRed(line, QStringLiteral("#notezan") + kk, GetSemiField(cell, 3), d.common.negativeRed);
            ++k;
        }
        replaceIn(line, QStringLiteral("#income"), d.totalIncome);
        replaceIn(line, QStringLiteral("#expense"), d.totalExpense);
        replaceRed(line, QStringLiteral("#sagaku"), d.totalNet, d.common.negativeRed);
    }
    // Runs after all filling, over every line, to blank the unused title and the rows without a
    // book. Clearing inside the first loop would work too early only for the line at hand; here it
    // also gives empty lines their four blanks.
    for (QString& line : lines) {
        replaceIn(line, QStringLiteral("#notetitle_s"), QString());
        replaceIn(line, QStringLiteral("#notetitle_m"), QString());
        for (int i = 1; i <= BalanceRowsPerPage; ++i) {
            replaceIn(line, QStringLiteral("#notename") + twoDigits(i), QString());
            replaceIn(line, QStringLiteral("#notezan") + twoDigits(i), QString());
        }
    }
    // The last page is the one that reaches the last book; a list that fills a page exactly has no
    // empty page after it.
    ComposedPage out;
    out.last = static_cast<qsizetype>(pageNumber) * BalanceRowsPerPage >= count;
    return out;
}

ComposedPage ComposeTablePage(StyleLines& lines, const TablePageData& d, int pageNumber)
{
    // At least 1, because with 0 rows per page `first` would never advance and a table with rows
    // would never reach its last page.
    const qsizetype perPage = std::max(d.rowsPerPage, 1);
    const qsizetype first = static_cast<qsizetype>(pageNumber - 1) * perPage;
    const qsizetype count = static_cast<qsizetype>(d.rows.size());
    const bool last = first + perPage >= count;
    for (QString& line : lines) {
        if (!line.contains(u'#'))
            continue;
        replaceHeading(line, d.common.today, nullptr, pageNumber, QString(), QString());
        // The cells hold what users typed: every placeholder is found in the line as the template has
        // it and filled from the right, so that a description reading "#st05" is never filled again.
        struct Fill {
            qsizetype at, length;
            QString value;
        };
        std::vector<Fill> fills;
        const auto find = [&](const QString& key, QString value) {
            const qsizetype at = line.indexOf(key);
            if (at >= 0)
                fills.push_back({at, key.size(), value.replace(u';', u'；')}); // a ';' would end the text field
        };
        find(QStringLiteral("#cond"), d.heading);
        for (qsizetype k = 1; k <= perPage; ++k) {
            const qsizetype r = first + k - 1;
            // Rows past the end, and columns a short row lacks, are filled with an empty string so
            // that their placeholders vanish. With 32 per page and 33 rows, page 2 prints row
            // index 32 and blanks 02 to 32.
            const QStringList* row = r < count ? &d.rows[static_cast<size_t>(r)] : nullptr;
            const QString kk = twoDigits(static_cast<int>(k));
            for (qsizetype c = 0; c < d.columns.size(); ++c)
                find(d.columns[c] + kk, row && c < row->size() ? row->at(c) : QString());
        }
        std::sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.at > b.at; });
        for (const Fill& f : fills)
            line.replace(f.at, f.length, f.value);
        if (line.isEmpty())
            line = QStringLiteral("    ");
        if (d.totals) {
            replaceIn(line, QStringLiteral("#totalcaption"), last ? QStringLiteral("【合  計】") : QStringLiteral("次頁へ続く"));
            replaceIn(line, QStringLiteral("#income"), last ? d.totalIncome : QString());
            replaceIn(line, QStringLiteral("#expense"), last ? d.totalExpense : QString());
        } else {
            replaceIn(line, QStringLiteral("#totalcaption"), last ? QString() : QStringLiteral("次頁へ続く"));
        }
    }
    ComposedPage out;
    out.last = last;
    return out;
}

QString BarTop(const QString& figure, Currency graphMax)
{
    const Currency v = GraphValue(figure);
    // Avoids a division by zero when the whole graph is zero.
    if (graphMax.raw() == 0)
        graphMax = Currency::fromYen(1);
    long long top = 155LL * Currency::Scale;
    if (v.raw() != 0) {
        // Half of the maximum gives a height of 62.5 and a top of 92.5; the maximum itself reaches
        // 30. The sum is done in the currency's raw units, so the fraction survives the rounding.
        const long double height = 125.0L * static_cast<long double>(v.raw()) / static_cast<long double>(graphMax.raw());
        top -= std::llround(height * Currency::Scale);
    }
    // A bar less than about 1 high is raised to 2 so that it can be seen: 5,000 against 1,000,000
    // would have its top at 154.375 and gets 153. The text is compared, not the value, so only a
    // figure written exactly "0" stays flat at 155.
    if (top >= 154LL * Currency::Scale && figure != u"0")
        top = 153LL * Currency::Scale;
    return AmountToText(Currency::fromRaw(top));
}

ComposedPage ComposeGraphPage(StyleLines& lines, const FiguresPageData& d, int pageNumber)
{
    static const char16_t* const names[6] = {u"#inc", u"#rinc", u"#exp", u"#rexp", u"#sag", u"#rsag"};
    const QString period = shortDate(d.periodFirst) + QStringLiteral("～") + shortDate(d.periodLast);
    for (QString& line : lines) {
        if (!line.contains(u'#'))
            continue;
        replaceHeading(line, d.common.today, &period, pageNumber, d.title, d.range);
        replaceIn(line, QStringLiteral("#notename"), d.bookName);
        for (int k = 1; k <= 12; ++k)
            replaceMonthFigures(line, d, k, names);
    }
    // Months are 22 apart: the first has its bars at 22 to 30 and 32 to 40, the twelfth at 264 to
    // 272 and 274 to 282. Both share graphMax, so their heights can be compared. They are appended
    // after the placeholder loop; composing twice on the same lines would add them twice.
    int q = 20;
    for (int k = 1; k <= 12; ++k, q += 22) {
        const GraphMonth& m = d.months[static_cast<size_t>(k - 1)];
        lines << QStringLiteral("0;0;0;0;rrect;%1;155;%2;%3;0;0;0;実線;12615808;枠;12615808;0;")
                     .arg(q + 2).arg(q + 10).arg(BarTop(m.tincome, d.graphMax));
        lines << QStringLiteral("0;0;0;0;rrect;%1;155;%2;%3;0;0;0;実線;8421440;枠;8421440;0;")
                     .arg(q + 12).arg(q + 20).arg(BarTop(m.texpenses, d.graphMax));
    }
    return {};
}
