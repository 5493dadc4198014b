// The CSV export of the entry lines: the lines of the current book (or of all books), the columns
// the user chose, written in code page 932 with CR LF.
#pragma once

#include "common/LightStringList.h"
#include "ledger/LedgerData.h"
#include "views/logic/EntrySearch.h"
#include "views/logic/ViewState.h"

#include <QHash>
#include <QString>
#include <array>

// The columns in file order; the numbers 1..10 of the option dialog's check boxes cb1..cb10.
enum CsvColumn {
    CsvBookKind = 0, CsvBookName, CsvPartnerKind, CsvPartnerName, CsvDate, CsvCategory, CsvDescription,
    CsvIncome, CsvExpense, CsvBalance, CsvColumnCount
};

struct CsvOptions {
    std::array<bool, CsvColumnCount> columns{true, true, true, true, true, true, true, true, true, true};
    bool titleRow = true; // CheckBox1 "タイトル行を入れる"
    bool codes = false;   // CheckBox3 "科目をコードに変換して出力する"
};

// The title of each column in the title line (the balance column reads "差引残高").
QString CsvColumnTitle(int column);

// The lines of the file, without line ends. Of the view state only the book (bookKind, bookName),
// the category search (categoryKey) and the all-books box (allBooks) count. The balance column holds
// the running balance of the book exporting the line (with all books, the line's own book). `codes` maps a category to
// its code when options.codes is on; a category without code gives an empty field.
LightStringList CsvExportLines(const LedgerData& ld, const ViewState& vs, const CsvOptions& options,
                             const QHash<QString, QString>& codes = {});

// The lines of the detailed search's result, with the same columns and options: each row as its book
// sees it (the category as shown, the 《partner》 mark, income and expense swapped for the partner
// book); the partner columns name the line's other book, and the balance column holds the row's book's
// running balance after the line.
LightStringList CsvSearchLines(const LedgerData& ld, const SearchResult& result, const CsvOptions& options,
                               const QHash<QString, QString>& codes = {});

// Writes the lines in code page 932, CR LF after each, whole or not at all. Throws IoError.
void WriteCsvFile(const QString& path, const LightStringList& lines);
