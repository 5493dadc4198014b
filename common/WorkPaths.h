// The files of the work folder, named in one place.
#pragma once

#include <QString>

namespace WorkPaths {
QString SettingsFile(const QString& workFolder);                    // "zenicho.conf"
QString BackupList(const QString& workFolder);                      // "ini/backup.conf"
QString WindowPos(const QString& workFolder, const QString& name);  // "ini/<name>.ini"
QString IniFolder(const QString& workFolder);                       // "ini"
QString DisplayLayout(const QString& workFolder);                   // "config/display.dat"
QString MonthlyLayout(const QString& workFolder);                   // "ini/display2.dat"
QString Holidays(const QString& workFolder);                        // "config/SDAYLIST.DAT"
QString MastersFolder(const QString& workFolder);                   // "cldata"
// "cldata/kamoku1.dat" for the cash book, "cldata/kamoku2.dat" for the allowance book.
QString CategoryMaster(const QString& workFolder, bool cashBook);
// "cldata/tekiya<n>.dat" (cash book) or "cldata/tekiyb<n>.dat" (allowance book): the descriptions of
// category number n.
QString CategoryDescriptions(const QString& workFolder, bool cashBook, int categoryNumber);
QString PettyCashDescriptions(const QString& workFolder);           // "cldata/cash_note.dat"
QString BankDescriptions(const QString& workFolder);                // "cldata/bank_note.dat"
QString StyleFolder(const QString& workFolder);                     // "style"
QString ListExport(const QString& workFolder);                      // "style/listout.dat"
QString ConfigFolder(const QString& workFolder);                    // "config"
// "config/<name>": the print settings of a report kind ("note1.conf") or its printer ("2-1.conf").
QString PrintConfig(const QString& workFolder, const QString& name);
// "config/taxmap.dat": which line of the tax return's income statement each category goes to.
QString TaxMappingFile(const QString& workFolder);
// "config/tax<year>.conf": the stock and the home use typed in for the statement of a fiscal year.
QString TaxInputsFile(const QString& workFolder, int fiscalYear);
}
