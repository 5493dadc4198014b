/*
 * Splits an entry line into views without copying text, and joins such views back into a line,
 * adding a comma after each field but no quotes.
 */
#include "ledger/LineFields.h"

#include "common/Fields.h"

void SplitLine(QStringView line, LineFields& out)
{
    out.count = 0;
    out.unquoted = ScanCommaText(line, [&out](QStringView item) {
        if (out.count < EntryFieldCount)
            out.f[static_cast<size_t>(out.count)] = item;
        // Counts on past twelve, so a line of 13 fields is recognisable though only 12 are kept.
        ++out.count;
    });
    // Clears views left from an earlier line when `out` is reused.
    for (int i = out.count; i < EntryFieldCount; ++i)
        out.f[static_cast<size_t>(i)] = QStringView();
}

QString JoinEntryFields(const LineFields& fields, int replaceIndex, QStringView replacement)
{
    qsizetype size = EntryFieldCount + replacement.size();
    for (const QStringView& v : fields.f)
        size += v.size();
    QString s;
    s.reserve(size);
    for (int i = 0; i < EntryFieldCount; ++i) {
        s += i == replaceIndex ? replacement : fields.f[static_cast<size_t>(i)];
        s += u',';
    }
    return s;
}

bool RebuildsUnchanged(QStringView line, const LineFields& fields)
{
    // The comma matters because JoinEntryFields ends with one.
    return fields.count == EntryFieldCount && fields.unquoted && line.endsWith(u',');
}

QString EntryFieldName(int field)
{
    static const char16_t* const names[EntryFieldCount] = {
        u"月", u"日付", u"番号", u"科目", u"摘要", u"収入", u"支出", u"差引残高",
        u"種別", u"帳簿名", u"相手種別", u"相手帳簿名",
    };
    return field >= 0 && field < EntryFieldCount ? QString::fromUtf16(names[field]) : QString::number(field + 1);
}
