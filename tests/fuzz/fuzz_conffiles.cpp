// The key/value files: settings, the local settings with their UTF-8 form, window positions, the
// screen layouts and the print settings and printer files.
#include "FuzzSupport.h"
#include "app/LayoutFiles.h"
#include "common/ConfFile.h"
#include "common/Errors.h"
#include "print/logic/PrintSettings.h"

// The same input bytes are written under a different name for each group of readers, so one input
// exercises them in turn. An AppError ends only the block it is thrown in, and the later blocks
// still run. The first block also changes the file through UpdateConfValue and expects the new
// value back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("zenicho.conf"), data, size);
    try {
        ReadConfFile(path, [](QStringView, QStringView) {});
        QString firstKey;
        ReadLocalConfFile(path, [&](QStringView key, QStringView) {
            if (firstKey.isNull())
                firstKey = key.toString();
        });
        if (!firstKey.isNull()) {
            // Code page 932 has no é, so this value comes back whole only if the update and the
            // local reader agree on another form for it.
            const QString value = QStringLiteral("/home/café/年度.exv");
            UpdateConfValue(firstKey, value, path);
            bool found = false;
            // One matching pair is enough: a file that holds the key twice passes if either line
            // carries the new value.
            ReadLocalConfFile(path, [&](QStringView key, QStringView v) { found = found || (key == firstKey && v == value); });
            if (!found)
                fuzz::Broken("an updated setting does not read back");
        }
    } catch (const AppError&) {
    }

    fuzz::WriteInput(QStringLiteral("ini/pos.ini"), data, size);
    LoadWindowPos(fuzz::Folder(), QStringLiteral("pos"));

    const QString layoutPath = fuzz::WriteInput(QStringLiteral("display.dat"), data, size);
    try {
        DisplayLayout display;
        // The monthly reader gets its turn only when this one takes the same bytes without
        // throwing.
        ReadDisplayLayout(layoutPath, display);
        MonthlyLayout monthly;
        ReadMonthlyLayout(layoutPath, monthly);
    } catch (const AppError&) {
    }

    const QString settingsPath = fuzz::WriteInput(QStringLiteral("note1.conf"), data, size);
    try {
        PrintSettings settings;
        ReadPrintSettings(settingsPath, settings);
        ReadPrinterIndex(settingsPath);
    } catch (const AppError&) {
    }
    return 0;
}
