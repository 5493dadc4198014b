// Zero-copy split of one ledger line into its fields, and the field names used in messages.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

// Field numbers of an entry line.
enum EntryField {
    F_MonthTag = 0, F_Date, F_Serial, F_Category, F_Description, F_Income, F_Expense, F_Balance,
    F_BookKind, F_BookName, F_PartnerKind, F_PartnerName, EntryFieldCount
};

// The first twelve fields of a line as views into it, and how many fields it has in all.
struct LineFields {
    std::array<QStringView, EntryFieldCount> f{};
    int count = 0;
    bool unquoted = false; // the line holds no double quote and no CR

    QStringView operator[](int i) const { return i < EntryFieldCount ? f[static_cast<size_t>(i)] : QStringView(); }
};

// Splits `line` as LightStringList::SetCommaText would; the views live as long as `line`.
void SplitLine(QStringView line, LineFields& out);
// Fields 0..11 of `fields`, each followed by ",", with field `replaceIndex` replaced by `replacement`.
QString JoinEntryFields(const LineFields& fields, int replaceIndex = -1, QStringView replacement = {});
// True when JoinEntryFields(fields) would give `line`, of which `fields` is the split, back unchanged:
// twelve plain fields.
bool RebuildsUnchanged(QStringView line, const LineFields& fields);
// The Japanese name of an entry field, for messages.
QString EntryFieldName(int field);
