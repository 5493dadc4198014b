#include "summary/logic/CsvExport.h"

#include "ledger/LineFields.h"

#include <utility>

namespace {

const QString OpenMark = QStringLiteral("　《");
const QString CloseMark = QStringLiteral("》");

} // namespace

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

    const QStringView curKind = vs.bookKind;
    const QStringView curName = vs.bookName;
    LineFields s;
    QString line;
    for (int i = 0; i < ld.dataLines.Count(); ++i) {
        SplitLine(ld.dataLines[i], s);
        const QStringView bookKind = s[F_BookKind], bookName = s[F_BookName];
        const QStringView partnerKind = s[F_PartnerKind], partnerName = s[F_PartnerName];
        const bool own = bookKind == curKind && bookName == curName;
        if (!own && !(partnerKind == curKind && partnerName == curName) && !vs.allBooks)
            continue;
        if (!vs.categoryKey.isEmpty() && s[F_Category] != vs.categoryKey)
            continue;

        line.clear();
        const auto put = [&](QStringView v) {
            line += v;
            line += u',';
        };
        if (on(CsvBookKind))
            put(bookKind);
        if (on(CsvBookName))
            put(bookName);
        if (on(CsvPartnerKind))
            put(partnerKind);
        if (on(CsvPartnerName))
            put(partnerName);
        if (on(CsvDate))
            put(s[F_Date]);
        if (on(CsvCategory)) {
            if (options.codes)
                put(codes.value(s[F_Category].toString()));
            else
                put(s[F_Category]);
        }
        QStringView income = s[F_Income], expense = s[F_Expense];
        if (vs.allBooks) {
            if (on(CsvDescription))
                put(s[F_Description]);
        } else {
            if (on(CsvDescription)) {
                // The other book of a transfer follows the description.
                const QStringView* other = nullptr;
                if (bookKind != partnerKind) {
                    if (bookKind == curKind)
                        other = &partnerName;
                    else if (partnerKind == curKind)
                        other = &bookName;
                } else if (partnerName != curName) {
                    other = &partnerName;
                } else if (bookName != curName) {
                    other = &bookName;
                }
                line += s[F_Description];
                if (other) {
                    line += OpenMark;
                    line += *other;
                    line += CloseMark;
                }
                line += u',';
            }
            // A line posted in the other book sees the money going the other way.
            if (!own)
                std::swap(income, expense);
        }
        if (on(CsvIncome))
            put(income);
        if (on(CsvExpense))
            put(expense);
        if (on(CsvBalance))
            put(s[F_Balance]);
        out.Add(line);
    }
    return out;
}

LightStringList CsvSearchLines(const LedgerData& ld, const SearchResult& result, const CsvOptions& options,
                               const QHash<QString, QString>& codes)
{
    const auto on = [&](int c) { return options.columns[static_cast<size_t>(c)]; };
    LightStringList out = StartLines(options);
    LineFields s;
    QString line;
    for (const SearchRow& row : result.rows) {
        if (row.lineIndex < 0 || row.lineIndex >= ld.dataLines.Count())
            continue;
        SplitLine(ld.dataLines[row.lineIndex], s);
        const bool own = s[F_BookKind] == row.bookKind && s[F_BookName] == row.bookName;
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
            put(own ? s[F_PartnerKind] : s[F_BookKind]);
        if (on(CsvPartnerName))
            put(own ? s[F_PartnerName] : s[F_BookName]);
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
        if (on(CsvBalance))
            put(own ? s[F_Balance] : QStringView());
        out.Add(line);
    }
    return out;
}

void WriteCsvFile(const QString& path, const LightStringList& lines)
{
    lines.SaveToFile(path);
}
