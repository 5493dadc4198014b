// The category-to-code table of the CSV export ("in_code.dat" of the work folder): one row per
// category with its code, kept in the order the user gives it.
#pragma once

#include "common/LightStringList.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct CodeRow {
    QString category;
    QString code;
};

class CodeTable {
public:
    // "in_code.dat" of `workFolder`.
    static QString FilePath(const QString& workFolder);

    // Reads the table; a missing file is created empty first. Lines are "category=code" in code page
    // 932, or in UTF-8 or UTF-16 after a byte-order mark; a line without "=" is a category without
    // code. Throws IoError, also for a code CodeRefusal refuses (naming the file and line).
    void Load(const QString& path);
    // Reads the table without creating anything; a missing file gives an empty table.
    void Read(const QString& path);
    // Rows "category=code" in table order, in the encoding the table was read in, whole or not at
    // all. Throws IoError.
    void Save(const QString& path) const;
    // Inserts every non-empty master item that has no row yet at `position`, in master order.
    void MergeMaster(const QStringList& master, int position = 0);

    // Swap with the neighbour; false (nothing done) on the first / last row or outside the table.
    bool MoveUp(int row);
    bool MoveDown(int row);
    bool Remove(int row);

    // Why `code` cannot be kept, or empty: the export writes it unquoted, so a comma or double quote
    // would split its field.
    static QString CodeRefusal(const QString& code);

    // The code of `category`; empty when it has no row.
    QString CodeOf(const QString& category) const;
    // Category to code, the first row of a category winning.
    QHash<QString, QString> Lookup() const;

    std::vector<CodeRow> rows;
    TextEncoding encoding = TextEncoding::Cp932;
};
