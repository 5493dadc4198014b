#include "app/StartupSettings.h"

#include "common/ConfFile.h"
#include "common/LightStringList.h"

#include <QFileInfo>

void ReadStartupSettings(const QString& path, StartupSettings& settings)
{
    if (!QFileInfo::exists(path))
        return;
    LightStringList lines;
    lines.LoadFromLocalFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines[i];
        // The flags count only when the line reads exactly so; "[OPTION2]=TRUE " is no flag.
        if (line == u"[OPTION2]=TRUE")
            settings.negativeRed = true;
        else if (line == u"[OPTION2]=FALSE")
            settings.negativeRed = false;
        else if (line == u"[Start_Opt_1]=1")
            settings.startOption = 1;
        else if (line == u"[Start_Opt_1]=2")
            settings.startOption = 2;

        QStringView key, value;
        if (!SplitConfLine(line, key, value))
            continue;
        if (key == u"[FILE_DIR]")
            settings.fixedFile = value.toString();
        else if (key == u"[COMPANY_NAME]")
            settings.companyName = value.toString();
        else if (key == u"[LATE_ENTRY_DAYS]") {
            bool ok = false;
            const int days = value.toInt(&ok);
            if (ok && days >= 0)
                settings.lateEntryDays = days;
        }
    }
}
