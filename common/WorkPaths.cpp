/*
 * Builds paths by joining text alone: nothing here looks at the disk or creates a folder, so
 * callers must expect that a path may not exist. The work folder is taken without a trailing
 * slash, as each function adds its own. Paths built through the ini, masters and config folder
 * functions follow a change made there.
 */
#include "common/WorkPaths.h"

namespace WorkPaths {

QString SettingsFile(const QString& workFolder) { return workFolder + QStringLiteral("/zenicho.conf"); }
QString IniFolder(const QString& workFolder) { return workFolder + QStringLiteral("/ini"); }
QString BackupList(const QString& workFolder) { return IniFolder(workFolder) + QStringLiteral("/backup.conf"); }
QString WindowPos(const QString& workFolder, const QString& name)
{
    // The caller gives the name without its ending: "main" becomes "ini/main.ini".
    return IniFolder(workFolder) + u'/' + name + QStringLiteral(".ini");
}
// Spells out its folder, as the holidays file does, so a change to ConfigFolder() must be repeated
// here.
QString DisplayLayout(const QString& workFolder) { return workFolder + QStringLiteral("/config/display.dat"); }
QString MonthlyLayout(const QString& workFolder) { return IniFolder(workFolder) + QStringLiteral("/display2.dat"); }
QString Holidays(const QString& workFolder) { return workFolder + QStringLiteral("/config/SDAYLIST.DAT"); }
QString MastersFolder(const QString& workFolder) { return workFolder + QStringLiteral("/cldata"); }
QString CategoryMaster(const QString& workFolder, bool cashBook)
{
    return MastersFolder(workFolder) + (cashBook ? QStringLiteral("/kamoku1.dat") : QStringLiteral("/kamoku2.dat"));
}
QString CategoryDescriptions(const QString& workFolder, bool cashBook, int categoryNumber)
{
    // The number is written without padding: 7 in the cash book gives "cldata/tekiya7.dat", 12
    // gives "tekiya12.dat".
    return MastersFolder(workFolder) + (cashBook ? QStringLiteral("/tekiya") : QStringLiteral("/tekiyb"))
           + QString::number(categoryNumber) + QStringLiteral(".dat");
}
QString PettyCashDescriptions(const QString& workFolder) { return MastersFolder(workFolder) + QStringLiteral("/cash_note.dat"); }
QString BankDescriptions(const QString& workFolder) { return MastersFolder(workFolder) + QStringLiteral("/bank_note.dat"); }
QString StyleFolder(const QString& workFolder) { return workFolder + QStringLiteral("/style"); }
QString ListExport(const QString& workFolder) { return workFolder + QStringLiteral("/style/listout.dat"); }
QString ConfigFolder(const QString& workFolder) { return workFolder + QStringLiteral("/config"); }
// Unlike WindowPos(), adds no ending; the name must bring its own.
QString PrintConfig(const QString& workFolder, const QString& name) { return ConfigFolder(workFolder) + u'/' + name; }
QString TaxMappingFile(const QString& workFolder) { return ConfigFolder(workFolder) + QStringLiteral("/taxmap.dat"); }
QString TaxInputsFile(const QString& workFolder, int fiscalYear)
{
    return ConfigFolder(workFolder) + QStringLiteral("/tax%1.conf").arg(fiscalYear);
}

} // namespace WorkPaths
