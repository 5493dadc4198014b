/*
 * Turns the calculator's hand-off into a LoadedSheet and draws that sheet. LoadHandOff comes first
 * and gives a sheet only when its configuration, lines and header have all been read; the layout
 * and both print functions then rely on those fields without checking them again. Failures end in
 * the caller's `problem` text instead of an exception for the two error types caught here.
 */
#include "sheetrun/SheetRunner.h"

#include "common/Errors.h"
#include "print/logic/FieldCursor.h"
#include "print/render/Pictures.h"
#include "print/render/PrintJob.h"

#include <QFileInfo>
#include <QPrinter>

namespace {

// The preview's PdfMetrics states the same resolution as its own number.
constexpr int PdfDpi = 1200;

} // namespace

std::optional<LoadedSheet> LoadHandOff(const QString& dataFolder, QString& problem)
{
    const std::optional<PrintConf> conf = ReadPrintConf(CalcPaths::PrintConf(dataFolder), problem);
    if (!conf)
        return std::nullopt;
    LoadedSheet sheet;
    sheet.conf = *conf;
    sheet.file = FilledSheetOf(dataFolder, *conf);
    if (!QFileInfo(sheet.file).isFile()) {
        problem = QStringLiteral("印刷するページ「%1」がありません。").arg(sheet.file);
        return std::nullopt;
    }
    try {
        sheet.lines = ReadTextLines(sheet.file).lines;
    } catch (const AppError& e) {
        problem = e.message();
        return std::nullopt;
    }
    // Tested before the header is read, so an empty page gets its own message and not one about a
    // style field.
    if (sheet.lines.isEmpty()) {
        problem = QStringLiteral("印刷するページ「%1」は空です。").arg(sheet.file);
        return std::nullopt;
    }
    try {
        sheet.page.header = ConvertAndReadHeader(sheet.lines);
    } catch (const StyleFieldError& e) {
        problem = StyleLineProblem(sheet.file, 0, e.message());
        return std::nullopt;
    }
    return sheet;
}

QPageLayout SheetPageLayout(const LoadedSheet& sheet)
{
    return WholeSheetLayout(sheet.page.header);
}

bool PrintToPdf(const LoadedSheet& sheet, const QString& pdfPath, QString& problem)
{
    return WritePagePdf(pdfPath, sheet.lines, sheet.page, sheet.file, PdfDpi, sheet.conf.dataTitle, problem);
}

bool PrintToPrinter(const LoadedSheet& sheet, QPrinter& printer, QString& problem)
{
    // The same path as the main window's print run: the page from the sheet's corner, one job the
    // queue answers for.
    RunToSend run;
    run.target = RenderTarget::printer(printer.resolution());
    run.plan = PlanAllPagesRun(1, false);
    run.setup = sheet.page;
    run.styleFile = sheet.file;
    // The lambda holds `sheet` by reference, and `run` points at the local `pictures` below. Both
    // are good only until this function returns, so `run` must not be kept beyond it.
    run.compose = [&sheet](const RunPage&) {
        ReportPage page;
        page.lines = sheet.lines;
        page.header = sheet.page.header;
        return page;
    };
    PictureCache pictures;
    run.pictures = &pictures;
    const PrintJobResult result = PrintToQueue(QueueJobOf(printer, sheet.conf.dataTitle), run);
    // Overwrites the caller's text on success too; the return value tells whether the job went
    // through.
    problem = result.problem;
    return result.ok();
}
