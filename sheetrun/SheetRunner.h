// The print runner's work: the hand-off of the denomination calculator read back, the filled page
// loaded, and the page drawn into a PDF file or onto a printer.
#pragma once

#include "print/render/StyleRenderer.h"
#include "tallycoin/logic/CalcFolder.h"

#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;

struct LoadedSheet {
    PrintConf conf;
    QString file; // the filled page
    StyleLines lines;
    PageSetup page;
};

// "temp/Print.conf" of the data folder and the page its "[STYLE_FILE]" names in "print_data". Empty
// with `problem` set when either is missing or cannot be read.
std::optional<LoadedSheet> LoadHandOff(const QString& dataFolder, QString& problem);
// The paper and orientation of the page's header (A4 for a code we do not know), without margins.
QPageLayout SheetPageLayout(const LoadedSheet& sheet);
// The whole PDF or nothing; false with `problem` set.
bool PrintToPdf(const LoadedSheet& sheet, const QString& pdfPath, QString& problem);
// One page as a job of the printer's queue; false with `problem` set when a line cannot be drawn or
// the queue refuses the job.
bool PrintToPrinter(const LoadedSheet& sheet, QPrinter& printer, QString& problem);
