/*
 * Keeps the category and code rows in memory and moves them between file, editing and export. Load
 * or Read fills `rows` and notes the file's encoding, the editing methods change `rows` in place,
 * and Save writes them back in that encoding. Row order is the user's and matters: when a category
 * occurs twice, CodeOf and Lookup both take the first row.
 */
#include "summary/logic/CodeTable.h"

#include "common/Errors.h"
#include "common/LightStringList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>

QString CodeTable::FilePath(const QString& workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("in_code.dat"));
}

void CodeTable::Load(const QString& path)
{
    if (!QFileInfo::exists(path))
        LightStringList().SaveToFile(path);
    Read(path);
}

void CodeTable::Read(const QString& path)
{
    rows.clear();
    // Reset along with the rows, so a table without a file does not keep the encoding of the one
    // read before.
    encoding = TextEncoding::Cp932;
    if (!QFileInfo::exists(path))
        return;
    const TextLines text = ReadTextLines(path);
    encoding = text.encoding;
    rows.reserve(static_cast<size_t>(text.lines.size()));
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QString& line = text.lines[i];
        // Empty lines make no row and so vanish on the next Save, but they still count in the line
        // number of an error.
        if (line.isEmpty())
            continue;
        // Only the first "=" divides: "A=B=1" is category "A" with code "B=1".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            rows.push_back({line, QString()});
            continue;
        }
        // A refused code ends the reading here, with `rows` holding just the lines before it.
        const QString code = line.mid(eq + 1);
        const QString refusal = CodeRefusal(code);
        if (!refusal.isEmpty())
            throw IoError(QStringLiteral("%1 の %2 行目: %3").arg(path).arg(i + 1).arg(refusal));
        rows.push_back({line.left(eq), code});
    }
}

QString CodeTable::CodeRefusal(const QString& code)
{
    if (code.contains(u',') || code.contains(u'"'))
        return QStringLiteral("コードに「,」や「\"」は使えません: ") + code;
    return {};
}

// The "=" is written even without a code, so a line read as "A" is saved as "A=".
void CodeTable::Save(const QString& path) const
{
    TextLines text;
    text.encoding = encoding;
    text.lines.reserve(static_cast<qsizetype>(rows.size()));
    for (const CodeRow& r : rows)
        text.lines << r.category + u'=' + r.code;
    WriteTextLines(path, text);
}

void CodeTable::MergeMaster(const QStringList& master, int position)
{
    // Holds the existing categories and each one added, so an item repeated in the master gets a
    // single row.
    QSet<QString> keys;
    for (const CodeRow& r : rows)
        keys.insert(r.category);
    position = std::clamp(position, 0, static_cast<int>(rows.size()));
    // Walking the master backwards and inserting at one place leaves the new rows in master order.
    for (qsizetype i = master.size() - 1; i >= 0; --i) {
        const QString& item = master[i];
        if (item.isEmpty() || keys.contains(item))
            continue;
        keys.insert(item);
        // With rows [X], master [A, X, B] and position 0, B goes in first, X is skipped, and A
        // lands before B: [A, B, X].
        rows.insert(rows.begin() + position, CodeRow{item, QString()});
    }
}

bool CodeTable::MoveUp(int row)
{
    if (row <= 0 || row >= static_cast<int>(rows.size()))
        return false;
    std::swap(rows[static_cast<size_t>(row)], rows[static_cast<size_t>(row - 1)]);
    return true;
}

bool CodeTable::MoveDown(int row)
{
    // The last row has no neighbour below; `row + 1` must still be inside the table.
    if (row < 0 || row + 1 >= static_cast<int>(rows.size()))
        return false;
    std::swap(rows[static_cast<size_t>(row)], rows[static_cast<size_t>(row + 1)]);
    return true;
}

bool CodeTable::Remove(int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    rows.erase(rows.begin() + row);
    return true;
}

// An empty result means either no row or a row without code; callers cannot tell them apart.
QString CodeTable::CodeOf(const QString& category) const
{
    for (const CodeRow& r : rows)
        if (r.category == category)
            return r.code;
    return {};
}

QHash<QString, QString> CodeTable::Lookup() const
{
    QHash<QString, QString> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    // insert() would replace an earlier value, so the test is what lets the first row win.
    for (const CodeRow& r : rows)
        if (!out.contains(r.category))
            out.insert(r.category, r.code);
    return out;
}
