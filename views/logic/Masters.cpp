#include "views/logic/Masters.h"

#include "common/Fields.h"
#include "common/LightStringList.h"
#include "common/WorkPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

template <size_t N>
std::array<QString, N> ReadCells(const QString& path)
{
    std::array<QString, N> cells;
    if (!QFile::exists(path))
        return cells;
    LightStringList lines;
    lines.LoadFromFile(path);
    const int n = std::min(lines.Count(), static_cast<int>(N));
    for (int i = 0; i < n; ++i)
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
        lines.Add(CleanRecordText(cells[i]));
    // A work folder without its masters folder gets one; if that fails, the write below says so.
    QDir().mkpath(QFileInfo(path).absolutePath());
    lines.SaveToFile(path);
}

} // namespace

QStringList LoadCategoryItems(const QString& path)
{
    QStringList items;
    if (!QFile::exists(path))
        return items;
    LightStringList lines;
    lines.LoadFromFile(path);
    lines.CopyTo(items);
    return items;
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
