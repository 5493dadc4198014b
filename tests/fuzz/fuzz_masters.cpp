// The category and description masters: any file reads, and the cells it gave (undecodable bytes,
// commas, quotes and control characters included) are written and read back the same.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "views/logic/Masters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("cldata/kamoku1.dat"), data, size);
    CategoryCells cells;
    try {
        LoadCategoryItems(path);
        cells = ReadCategoryCells(path);
    } catch (const AppError&) {
        return 0;
    }
    try {
        WriteCategoryCells(path, cells);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Broken("master cells that were read cannot be written");
    }
    if (ReadCategoryCells(path) != cells)
        fuzz::Broken("master cells change when written and read back");
    return 0;
}
