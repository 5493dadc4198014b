#include "sheetrun/SheetRunner.h"

#include "common/Errors.h"
#include "print/logic/FieldCursor.h"
#include "print/render/PaperSizes.h"
#include "print/render/Pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

constexpr int PdfDpi = 1200;
constexpr int ScreenDpi = 96;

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
    return QPageLayout(PageSizeOfPaperCode(sheet.page.header.paperSize),
                       sheet.page.header.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PrintToPdf(const LoadedSheet& sheet, const QString& pdfPath, QString& problem)
{
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("「%1」に書き込めません。%2").arg(pdfPath, file.errorString());
        return false;
    }
    DrawOutcome outcome;
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        writer.setPageLayout(SheetPageLayout(sheet));
        writer.setCreator(QStringLiteral("sheetrun"));
        writer.setTitle(sheet.conf.dataTitle);
        PictureCache pictures;
        QPainter painter(&writer);
        outcome = DrawPage(painter, RenderTarget::printer(PdfDpi, ScreenDpi, 100), sheet.lines, sheet.page, 0, &pictures);
        painter.end();
    }
    if (!outcome.ok()) {
        file.cancelWriting();
        problem = StyleLineProblem(sheet.file, outcome.failedLine, outcome.detail);
        return false;
    }
    if (!file.commit()) {
        problem = QStringLiteral("「%1」に書き込めません。%2").arg(pdfPath, file.errorString());
        return false;
    }
    return true;
}

bool PrintToPrinter(const LoadedSheet& sheet, QPrinter& printer, QString& problem)
{
    printer.setDocName(sheet.conf.dataTitle);
    QPainter painter;
    if (!painter.begin(&printer)) {
        problem = QStringLiteral("印刷を始められません。");
        return false;
    }
    PictureCache pictures;
    const DrawOutcome outcome = DrawPage(painter, RenderTarget::printer(printer.resolution(), ScreenDpi, 100),
                                         sheet.lines, sheet.page, 0, &pictures);
    if (!outcome.ok()) {
        // What the printer received already cannot be called back; the job ends here.
        printer.abort();
        painter.end();
        problem = StyleLineProblem(sheet.file, outcome.failedLine, outcome.detail);
        return false;
    }
    painter.end();
    return true;
}
