// The year file loader: any bytes are loaded or refused, and a year that loads saves, and its saved
// bytes load again into the same bytes, quoted fields and control characters included.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "ledger/YearFile.h"

namespace {

QByteArray loadAndSave(const QString& path, bool& loaded)
{
    LedgerData ld;
    ld.workFolder = fuzz::Folder();
    LoadContext ctx;
    ctx.today = QDate(2026, 12, 15);
    loaded = false;
    try {
        loaded = LoadYearFile(ld, path, ctx).loaded;
    } catch (const AppError&) {
        return {};
    }
    if (!loaded)
        return {};
    try {
        return YearFileBytes(ld, path);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Broken("a year that opened could not be saved");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool loaded = false;
    const QByteArray saved = loadAndSave(fuzz::WriteInput(QStringLiteral("year.exv"), data, size), loaded);
    if (!loaded)
        return 0;
    const QString again = fuzz::WriteInput(QStringLiteral("again.exv"), reinterpret_cast<const uint8_t*>(saved.constData()),
                                           static_cast<size_t>(saved.size()));
    bool reloaded = false;
    const QByteArray savedAgain = loadAndSave(again, reloaded);
    if (!reloaded)
        fuzz::Broken("a saved year does not open");
    // The same bytes give the same listing and balances: every year that opens must be stable.
    if (savedAgain != saved)
        fuzz::Broken("a saved year changes when it is opened and saved again");
    return 0;
}
