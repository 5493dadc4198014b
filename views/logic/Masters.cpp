#include "views/logic/Masters.h"

#include "common/Cp932.h"
#include "common/Fields.h"
#include "common/LightStringList.h"
#include "common/WorkPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A master's lines as the writer would write them back: a cell holds what an entry may store, so a
// line another program wrote with commas, quotes or control characters reads cleaned, and what is read
// is what a save keeps.
QStringList ReadMasterLines(const QString& path)
{
    QStringList items;
    if (!QFile::exists(path))
        return items;
    LightStringList lines;
    lines.LoadFromFile(path);
    items.reserve(lines.Count());
    for (int i = 0; i < lines.Count(); ++i)
        items << CleanRecordText(lines[i]);
    return items;
}

template <size_t N>
std::array<QString, N> ReadCells(const QString& path)
{
    std::array<QString, N> cells;
    const QStringList lines = ReadMasterLines(path);
    const qsizetype n = std::min<qsizetype>(lines.size(), static_cast<qsizetype>(N));
    for (qsizetype i = 0; i < n; ++i)
        cells[static_cast<size_t>(i)] = lines[i];
    return cells;
}

template <size_t N>
void WriteCells(const QString& path, const std::array<QString, N>& cells)
{
    LightStringList lines;
    lines.SetCapacity(static_cast<int>(N));
    // A line break would push every later cell down a line, and a category line is its number; the
    // texts are those an entry stores, so they are cleaned as a store cleans them.
    for (size_t i = 0; i < N; ++i)
        lines.Add(CleanRecordText(cells[i]).left(MaxRecordTextChars));
    // A work folder without its masters folder gets one; if that fails, the write below says so.
    QDir().mkpath(QFileInfo(path).absolutePath());
    lines.SaveToFile(path);
}

} // namespace

QStringList LoadCategoryItems(const QString& path)
{
    return ReadMasterLines(path);
}

CategoryCells ReadCategoryCells(const QString& path)
{
    return ReadCells<CategoryCellCount>(path);
}

void WriteCategoryCells(const QString& path, const CategoryCells& cells)
{
    WriteCells(path, cells);
}

QString DescriptionFile(const QString& workFolder, EntryPage page, bool cashBook, int categoryNumber)
{
    switch (page) {
    case EntryPage::Petty:
        return WorkPaths::PettyCashDescriptions(workFolder);
    case EntryPage::Bank:
        return WorkPaths::BankDescriptions(workFolder);
    case EntryPage::Category:
        break;
    }
    return WorkPaths::CategoryDescriptions(workFolder, cashBook, categoryNumber);
}

DescriptionCells ReadDescriptionCells(const QString& path)
{
    return ReadCells<DescriptionCellCount>(path);
}

void WriteDescriptionCells(const QString& path, const DescriptionCells& cells)
{
    WriteCells(path, cells);
}
