/*
 * Builds the export's text lines from the ledger, once for a book view and once for a search
 * result. Both functions start with StartLines, then split each stored line, view it from a book
 * with SeeFromBookParts and append the ticked columns in CsvColumn order. The view export takes
 * most values from the stored line, while the search export takes them from the result row and
 * uses the ledger line for the partner and the balance. WriteCsvFile is a separate last step, so
 * nothing touches the disk while lines are built.
 */
#include "summary/logic/CsvExport.h"

#include "ledger/LineFields.h"
#include "ledger/RunningBalances.h"
#include "ledger/SeenFromBook.h"

// The titles stand in the order of CsvColumn and must move with it. A column outside the range
// gives an empty string.
QString CsvColumnTitle(int column)
{
    static const std::array<QString, CsvColumnCount> Titles{
        QStringLiteral("種別"),   QStringLiteral("帳簿名"), QStringLiteral("相手種別"), QStringLiteral("相手帳簿名"),
        QStringLiteral("日　付"), QStringLiteral("科　目"), QStringLiteral("摘　要"),   QStringLiteral("収　入"),
        QStringLiteral("支　出"), QStringLiteral("差引残高")};
    return column >= 0 && column < CsvColumnCount ? Titles[static_cast<size_t>(column)] : QString();
}

namespace {

// The file's lines so far: the title line of the ticked columns when the options ask for it.
LightStringList StartLines(const CsvOptions& options)
{
    LightStringList out;
    if (!options.titleRow)
        return out;
    QString title;
    for (int c = 0; c < CsvColumnCount; ++c)
        if (options.columns[static_cast<size_t>(c)])
            title += CsvColumnTitle(c) + u',';
    out.Add(title);
    return out;
}

} // namespace

LightStringList CsvExportLines(const LedgerData& ld, const ViewState& vs, const CsvOptions& options,
                             const QHash<QString, QString>& codes)
{
    const auto on = [&](int c) { return options.columns[static_cast<size_t>(c)]; };
    LightStringList out = StartLines(options);
    RunningBalances balances(ld);
    LineFields s;
    QString line;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        const SeenParts seen = SeeFromBookParts(s, vs.bookKind, vs.bookName);
        // A line that does not concern the selected book is left out; with all books there is no
        // such test.
        if (seen.side == LineSide::None && !vs.allBooks)
            continue;
        // Compared with the category as stored, not as the book sees it. An empty key lets every
        // category through.
        if (!vs.categoryKey.isEmpty() && s[F_Category] != vs.categoryKey)
            continue;

        line.clear();
        // Fields go out unquoted, each with its comma. The text is copied into `line` at once, so
        // a view of a temporary string may be passed.
        const auto put = [&](QStringView v) {
            line += v;
            line += u',';
        };
        // The book columns name the line's own books, and the category is the one stored, whichever
        // book exports it; the all-books file shows every line as its own book posted it.
        if (on(CsvBookKind))
            put(s[F_BookKind]);
        if (on(CsvBookName))
            put(s[F_BookName]);
        if (on(CsvPartnerKind))
            put(s[F_PartnerKind]);
        if (on(CsvPartnerName))
            put(s[F_PartnerName]);
        if (on(CsvDate))
            put(s[F_Date]);
        // A category missing from `codes` yields an empty field, so the later columns keep their
        // place.
        if (on(CsvCategory))
            put(options.codes ? QStringView(codes.value(s[F_Category].toString())) : s[F_Category]);
        const bool asStored = vs.allBooks;
        if (on(CsvDescription))
            put(asStored ? s[F_Description].toString() : ShownDescription(seen));
        // A transfer posted in the partner book runs the other way here: stored income 0 and
        // expense 5000 are exported as income 5000 and expense 0. With all books the amounts stay
        // as posted.
        const bool swapped = !asStored && seen.swapped;
        if (on(CsvIncome))
            put(swapped ? s[F_Expense] : s[F_Income]);
        if (on(CsvExpense))
            put(swapped ? s[F_Income] : s[F_Expense]);
        // With all books the balance follows the line's own book, so neighbouring lines may show
        // balances of different books.
        if (on(CsvBalance))
            put(AmountToText(asStored ? balances.after(i, s[F_BookKind], s[F_BookName])
                                      : balances.after(i, vs.bookKind, vs.bookName)));
        out.Add(line);
    }
    return out;
}

LightStringList CsvSearchLines(const LedgerData& ld, const SearchResult& result, const CsvOptions& options,
                               const QHash<QString, QString>& codes)
{
    const auto on = [&](int c) { return options.columns[static_cast<size_t>(c)]; };
    LightStringList out = StartLines(options);
    RunningBalances balances(ld);
    LineFields s;
    QString line;
    for (const SearchRow& row : result.rows) {
        // A row whose index does not point into the ledger's lines is dropped without a message.
        if (row.lineIndex < 0 || row.lineIndex >= ld.dataLines.Count())
            continue;
        SplitLine(ld.dataLines[row.lineIndex], s);
        // Needed only for the partner columns. Category, description and amounts come from the
        // row, so they must not be swapped again here.
        const SeenParts seen = SeeFromBookParts(s, row.bookKind, row.bookName);
        line.clear();
        const auto put = [&](QStringView v) {
            line += v;
            line += u',';
        };
        if (on(CsvBookKind))
            put(row.bookKind);
        if (on(CsvBookName))
            put(row.bookName);
        if (on(CsvPartnerKind))
            put(seen.otherKind);
        if (on(CsvPartnerName))
            put(seen.otherName);
        if (on(CsvDate))
            put(SearchRowDate(row));
        if (on(CsvCategory))
            put(options.codes ? codes.value(row.category) : row.category);
        if (on(CsvDescription))
            put(row.description);
        if (on(CsvIncome))
            put(AmountToText(row.income));
        if (on(CsvExpense))
            put(AmountToText(row.expense));
        // The balance is that of the row's book, which need not be the book the line was posted
        // in.
        if (on(CsvBalance))
            put(AmountToText(balances.after(row.lineIndex, row.bookKind, row.bookName)));
        out.Add(line);
    }
    return out;
}

void WriteCsvFile(const QString& path, const LightStringList& lines)
{
    lines.SaveToFile(path);
}
