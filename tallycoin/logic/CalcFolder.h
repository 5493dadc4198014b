// The calculator's data folder, its files, the first-start seeding and the print hand-off.
#pragma once

#include "tallycoin/logic/CountSheet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString CalculatorTitle = QStringLiteral("金種計算電卓");
inline const QString SheetFileName = QStringLiteral("金種計算A4.sle");

namespace CalcPaths {
// The data home of the cash-book program's work folder, followed by "Velor/Morivel5".
QString DataFolder();
QString TempFolder(const QString& dataFolder);      // "temp"
QString PrintDataFolder(const QString& dataFolder); // "print_data"
QString StyleFolder(const QString& dataFolder);     // "style"
QString Template(const QString& dataFolder);        // "style/金種計算A4.sle"
QString PrintConf(const QString& dataFolder);       // "temp/Print.conf"
QString FilledSheet(const QString& dataFolder);     // "print_data/金種計算A4.sle"
// The program folder's copy of the template: "style/金種計算A4.sle" beside the programs.
QString ShippedTemplate(const QString& programFolder);
// The print runner beside the calculator.
QString PrintRunner(const QString& executableFolder);
}

// Copies the template from the program folder into the data folder's "style" folder when the data
// folder has none; one that is there, changed by the user or not, is never replaced. A missing source
// is skipped, and a copy that fails leaves the folder without it.
void RestoreMissingTemplate(const QString& dataFolder, const QString& programFolder);

// Creates the data folder with its missing parents when it does not exist, and puts back a missing
// template (RestoreMissingTemplate). True on a first start.
bool PrepareCalcDataFolder(const QString& dataFolder, const QString& programFolder);

// The six lines of "temp/Print.conf".
QStringList PrintConfLines(const QString& templatePath, const QString& programFolder);

// The hand-off up to the print runner: "temp" and "print_data" made when missing, a missing template
// put back, "temp/Print.conf" written, the template read and filled, the filled page written to
// "print_data". Throws IoError; a template that cannot be read is named with its cause in Japanese and
// leaves "print_data" as it was (Print.conf has been written by then).
void WriteCountSheet(const QString& dataFolder, const QString& programFolder, const SheetFigures& figures,
                     const QDate& today);

// What the print runner reads back from "temp/Print.conf".
struct PrintConf {
    QString version, applicationTitle, dataTitle, styleFile, iconFile, fileMask;
};
// Empty with `problem` set (naming the file) when the file is missing, unreadable or has no
// "[STYLE_FILE]".
std::optional<PrintConf> ReadPrintConf(const QString& path, QString& problem);
// The filled page the runner draws: the "[STYLE_FILE]" name in the data folder's "print_data".
QString FilledSheetOf(const QString& dataFolder, const PrintConf& conf);
