// Which column of a statement holds what: found from the header line's names, or given by number in a
// named profile of the work folder ("import/profiles/NAME.dat").
#pragma once

#include "import/StatementCsv.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class ColumnRole { Date = 0, Text, Out, In, Amount, Balance };
inline constexpr int ColumnRoleCount = 6;

// "日付", "摘要", "出金", "入金", "金額", "残高": the roles as the preview and the messages name them.
QString ColumnRoleName(ColumnRole role);
// "date", "text", "out", "in", "amount", "balance": the keys of --columns and of the profile files.
QString ColumnRoleKey(ColumnRole role);

// Columns 0-based, -1 where the file has none. `header` is the record of the column names, -1 when the
// columns were given by number and no header was found: the rows then start at the first record whose
// date column reads as a date.
struct ColumnMap {
    std::array<int, ColumnRoleCount> column{-1, -1, -1, -1, -1, -1};
    int header = -1;
    // A date split over year, month and day columns ("操作日(年)", "操作日(月)", "操作日(日)"); the
    // date column is then the year's.
    std::array<int, 3> dateParts{-1, -1, -1};
    // The record's date as one text: its date cell, or the parts joined as "yyyy/m/d".
    QString dateText(const CsvRecord& record) const;
    int& operator[](ColumnRole r) { return column[static_cast<size_t>(r)]; }
    int operator[](ColumnRole r) const { return column[static_cast<size_t>(r)]; }
    // A date and an amount in some form.
    bool usable() const;
};

// How a profile names a role's column: by its header names (any of them) or by its number.
struct ColumnSpec {
    QStringList names;
    int number = -1; // 0-based
    bool isEmpty() const { return names.isEmpty() && number < 0; }
};

struct ColumnProfile {
    QString name;
    std::array<ColumnSpec, ColumnRoleCount> specs{};
    ColumnSpec& operator[](ColumnRole r) { return specs[static_cast<size_t>(r)]; }
    const ColumnSpec& operator[](ColumnRole r) const { return specs[static_cast<size_t>(r)]; }
};

// The header names of Japanese banks' and card companies' statements.
ColumnProfile BuiltInColumns();

// A header cell as compared: width and case folded, blanks and a "(円)" after the name left out.
QString HeaderKey(QStringView cell);

// The columns of `table` by `profile`: a profile with names looks for the header among the first 30
// records (the first record in which the date column's name, or a date split over three columns, is
// found) and its other roles in that record; roles given by number take that column. Of several
// description columns the first that holds text in the rows is taken; a column named for a month's
// payment or a carried balance ("12月支払金額", "1月繰越残高") is never an amount or a balance. A file
// without a header in the layout of card statements that give the date, the shop and the amount in
// the first three columns and the payment in the sixth is read in that layout. Nothing when no date
// column is found.
std::optional<ColumnMap> FindColumns(const StatementTable& table, const ColumnProfile& profile);

// "date=1,text=2,out=3,in=4,balance=5" (1-based numbers, any roles): false with `problem` set otherwise.
bool ParseColumnNumbers(const QString& text, ColumnProfile& out, QString& problem);
// A map made from numbers as a profile of numbers.
ColumnProfile ProfileOfMap(const QString& name, const ColumnMap& map);

// The profiles folder of the work folder: "import/profiles".
QString ProfilesFolder(const QString& workFolder);
// A name a user may give a profile: it becomes a file name, so no path separator, no leading dot, no
// control character, at most 40 characters, and not empty.
bool IsValidProfileName(const QString& name);
// The names of the profiles in the folder, sorted.
QStringList ProfileNames(const QString& workFolder);
// Reads profile `name` ("[DATE]=日付|お取引日" or "[DATE]=1" lines, code page 932). Throws IoError for a
// name that is not valid or a file that cannot be read.
ColumnProfile ReadProfile(const QString& workFolder, const QString& name);
// Writes the profile whole or not at all. Throws IoError.
void WriteProfile(const QString& workFolder, const ColumnProfile& profile);
