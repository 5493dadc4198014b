// The category master (a 4 x 15 grid kept column-major in 60 lines) and the description lists of the
// entry dialog (3 visible columns of 12 and 2 hidden cells, kept column-major in 38 lines).
// Texts typed for either are checked with UnencodableNotice (common/Cp932.h) before they are stored,
// so that a refusal names the character; the writers below throw if one slips through.
#pragma once

#include "ledger/Entries.h"

#include <QString>
#include <QStringList>
#include <array>

inline constexpr int CategoryColumns = 4;        // data columns of the category grid
inline constexpr int CategoryRows = 15;          // data rows of each column
inline constexpr size_t CategoryCellCount = 60;
inline constexpr int DescriptionRows = 12;       // rows of each description column
inline constexpr size_t DescriptionCellCount = 38;

using CategoryCells = std::array<QString, CategoryCellCount>;       // cell k = data column k / 15, data row k % 15
using DescriptionCells = std::array<QString, DescriptionCellCount>; // cell k = column k / 12, row k % 12; 36, 37 hidden

// The categories of the master file as the lists show them: one item per line, blank lines
// included, so that item p is category number p + 1. A missing file gives no items; a file that
// exists and cannot be read throws IoError.
QStringList LoadCategoryItems(const QString& path);
// The master file into the grid's cells (a short file leaves the rest empty; lines past 60 are
// ignored). A missing file gives empty cells; one that cannot be read throws IoError.
CategoryCells ReadCategoryCells(const QString& path);
// Both masters read each line as a store would keep it (commas and quotes removed, control characters
// made blanks), so that a written cell reads back the same.
// Writes the 60 cells, one line each, cleaned the same way, whole or not at all: a failed write leaves
// the old file as it was. Throws IoError naming the file (also for a character code page 932 cannot hold).
void WriteCategoryCells(const QString& path, const CategoryCells& cells);

// The description file of a page: "cldata/tekiya<n>.dat" (cash book) or "cldata/tekiyb<n>.dat"
// (allowance book) for category number n on the category page, "cldata/cash_note.dat" and
// "cldata/bank_note.dat" on the petty-cash and bank pages.
QString DescriptionFile(const QString& workFolder, EntryPage page, bool cashBook, int categoryNumber);
// A missing file gives empty cells; reading stops at the end of the file or after 38 lines.
// A file that exists and cannot be read throws IoError.
DescriptionCells ReadDescriptionCells(const QString& path);
// Writes exactly 38 lines, the two hidden cells included, whole or not at all; throws IoError naming
// the file, which then keeps its old content.
void WriteDescriptionCells(const QString& path, const DescriptionCells& cells);
