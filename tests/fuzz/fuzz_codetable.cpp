// "in_code.dat", the category codes of the CSV export: any file reads, and the table saved reads back
// the same.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "summary/logic/CodeTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("in_code.dat"), data, size);
    CodeTable table;
    try {
        table.Read(path);
    } catch (const AppError&) {
        return 0;
    }
    table.Lookup();
    table.MergeMaster({QStringLiteral("売上"), QStringLiteral("仕入")}, 0);
    try {
        table.Save(path);
    } catch (const AppError&) {
        return 0;
    }
    CodeTable again;
    again.Read(path);
    if (again.rows.size() != table.rows.size())
        fuzz::Broken("the code table changes its length when saved and read");
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (again.rows[i].category != table.rows[i].category || again.rows[i].code != table.rows[i].code)
            fuzz::Broken("a code table row changes when saved and read");
    return 0;
}
