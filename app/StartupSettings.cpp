/*
 * Reads the settings file through ReadConfigFile and copies over just the values whose key was
 * found, so the caller's earlier values or defaults survive for absent keys.
 */
#include "app/StartupSettings.h"

#include "app/ConfigLogic.h"

void ReadStartupSettings(const QString& path, StartupSettings& settings)
{
    const ConfigFile conf = ReadConfigFile(path);
    if (conf.hasNegativeRed)
        settings.negativeRed = conf.negativeRed;
    if (conf.hasStartOption)
        settings.startOption = conf.startOption;
    if (conf.hasFileDir)
        settings.fixedFile = conf.fileDir;
    if (conf.hasCompanyName)
        settings.companyName = conf.companyName;
    if (conf.hasLateEntryDays)
        settings.lateEntryDays = conf.lateEntryDays;
}
