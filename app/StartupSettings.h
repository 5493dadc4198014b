// What the main window reads of the settings file at start and after the settings dialog.
#pragma once

#include <QString>

struct StartupSettings {
    bool negativeRed = false;   // "[OPTION2]=TRUE" / "[OPTION2]=FALSE" (whole lines)
    int startOption = 1;        // "[Start_Opt_1]=": 1 opens the last file, 2 the fixed file
    QString fixedFile;          // "[FILE_DIR]="
    QString companyName;        // "[COMPANY_NAME]=", shown in status-bar field 6
    int lateEntryDays = 60;     // "[LATE_ENTRY_DAYS]=": an entry put in later than this after its date is marked
};

// Applies the keys the settings file holds onto `settings` (ReadConfigFile reads them); a missing file
// changes nothing.
void ReadStartupSettings(const QString& path, StartupSettings& settings);
