#include "print/render/PrintJob.h"

#include "print/render/PaperSizes.h"
#include "print/render/Pictures.h"
#include "print/render/TextShapes.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

QPageLayout StylePageLayout(const StyleHeader& header, const QPageLayout& fallback)
{
    const QPageSize size = PaperSizeOfCode(header.paperSize);
    QPageLayout layout = fallback;
    if (size.isValid())
        layout.setPageSize(size);
    layout.setOrientation(header.orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    return layout;
}

QPageLayout WholeSheetLayout(const StyleHeader& header)
{
    return StylePageLayout(header, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                               QPageLayout::Millimeter));
}

void UseWholeSheet(QPagedPaintDevice& pdf)
{
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool WritePagePdf(const QString& path, const StyleLines& lines, const PageSetup& page, const QString& styleFile, int dpi,
                  const QString& title, QString& problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("「%1」に書き込めません。%2").arg(path, file.errorString());
        return false;
    }
    DrawOutcome outcome;
    {
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setPageLayout(WholeSheetLayout(page.header));
        writer.setCreator(QStringLiteral("zenicho5"));
        writer.setTitle(title);
        PictureCache pictures;
        QPainter painter(&writer);
        outcome = DrawPage(painter, RenderTarget::printer(dpi), lines, page, 0, &pictures);
        painter.end();
    }
    if (!outcome.ok()) {
        file.cancelWriting();
        problem = StyleLineProblem(styleFile, outcome.failedLine, outcome.detail);
        return false;
    }
    if (!file.commit()) {
        problem = QStringLiteral("「%1」に書き込めません。%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

PrintJobResult PrintPages(QPagedPaintDevice& device, const RenderTarget& target, const RunPlan& plan, PageSetup setup,
                          const QString& styleFile, const std::function<ReportPage(const RunPage&)>& compose,
                          PictureCache* pictures, const PrintProgress& progress)
{
    PrintJobResult result;
    if (plan.pages.empty())
        return result;
    // Each picture is decoded, and each text shaped, once for the whole run, not once a page.
    PictureCache runPictures;
    if (!pictures)
        pictures = &runPictures;
    TextShapes shapes;
    QPainter painter;
    for (const RunPage& planned : plan.pages) {
        ReportPage page = compose(planned);
        if (page.missingStyle) {
            result.problem = QStringLiteral("スタイルファイル「%1」がありません。").arg(styleFile);
            break;
        }
        if (!page.problem.isEmpty()) {
            result.problem = page.problem;
            break;
        }
        if (!painter.isActive()) {
            // Every page of a job goes on the paper of its first.
            device.setPageLayout(StylePageLayout(page.header, device.pageLayout()));
            if (!painter.begin(&device)) {
                result.problem = QStringLiteral("印刷を始められません。");
                return result;
            }
        } else if (!device.newPage()) {
            result.problem = QStringLiteral("次のページを始められません。");
            break;
        }
        setup.header = page.header;
        setup.pageSide = planned.side;
        const DrawOutcome outcome = DrawPage(painter, target, page.lines, setup, 0, pictures, &shapes);
        if (!outcome.ok()) {
            result.problem = StyleLineProblem(styleFile, outcome.failedLine, outcome.detail);
            break;
        }
        ++result.pagesSent;
        if (progress && !progress(result.pagesSent, static_cast<int>(plan.pages.size()))) {
            result.problem = PrintCancelled;
            result.cancelled = true;
            break;
        }
    }
    if (painter.isActive() && !painter.end() && result.problem.isEmpty())
        result.problem = QStringLiteral("印刷を終えられません。");
    return result;
}
