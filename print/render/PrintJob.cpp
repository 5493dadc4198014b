/*
 * Draws composed report pages through DrawPage into a paint device, a PDF file or a print queue.
 * PrintPages holds the page loop; PrintToPdfFile and PrintToQueue both reach it through
 * WriteRunPdf, the first with a file that appears only on commit, the second with a temporary one
 * that is then submitted. WritePagePdf handles a single page without that loop. Failures travel as
 * a problem text in the result, and the file is committed or submitted only when that text is
 * empty.
 */
#include "print/render/PrintJob.h"

#include "print/render/PaperSizes.h"
#include "print/render/Pictures.h"
#include "print/render/TextShapes.h"

#include <QDir>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

QPageLayout StylePageLayout(const StyleHeader& header, const QPageLayout& fallback)
{
    const QPageSize size = PaperSizeOfCode(header.paperSize);
    QPageLayout layout = fallback;
    if (size.isValid())
        layout.setPageSize(size);
    // Set even when the paper code is unknown, so the fallback lends its size and margins but not
    // its orientation.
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
    // Declared outside the block so that it outlives the painter and writer, which must be
    // finished with the file before it is committed.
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
        // Dropping the write leaves a file that already stood at this path as it was.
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
    // An empty plan counts as ok with no pages sent, which is why the callers test pagesSent as
    // well.
    if (plan.pages.empty())
        return result;
    // Each picture is decoded, and each text shaped, once for the whole run, not once a page.
    PictureCache runPictures;
    if (!pictures)
        pictures = &runPictures;
    TextShapes shapes;
    QPainter painter;
    for (const RunPage& planned : plan.pages) {
        // Composed before the device is touched, so a first page that fails leaves the device
        // unstarted.
        ReportPage page = compose(planned);
        if (page.missingStyle) {
            result.problem = QStringLiteral("スタイルファイル「%1」がありません。").arg(styleFile);
            break;
        }
        if (!page.problem.isEmpty()) {
            result.problem = page.problem;
            break;
        }
        // The painter starts only here because the paper is known from the first composed page,
        // and the layout has to be set before begin. begin opens the first device page itself, so
        // newPage is called from the second page on.
        if (!painter.isActive()) {
            // Every page of a job goes on the paper of its first.
            device.setPageLayout(StylePageLayout(page.header, device.pageLayout()));
            result.paperSize = page.header.paperSize;
            if (!painter.begin(&device)) {
                result.problem = QStringLiteral("印刷を始められません。");
                return result;
            }
        } else if (!device.newPage()) {
            result.problem = QStringLiteral("次のページを始められません。");
            break;
        }
        // setup is this function's own copy; header and side are replaced for every page while
        // kind and paper stay.
        setup.header = page.header;
        setup.pageSide = planned.side;
        const DrawOutcome outcome = DrawPage(painter, target, page.lines, setup, 0, pictures, &shapes);
        if (!outcome.ok()) {
            result.problem = StyleLineProblem(styleFile, outcome.failedLine, outcome.detail);
            break;
        }
        // Counted only after the page is drawn: if the third of five pages fails, the result says
        // 2.
        ++result.pagesSent;
        // Also asked after the last page, so a run can end as cancelled with all its pages drawn.
        if (progress && !progress(result.pagesSent, static_cast<int>(plan.pages.size()))) {
            result.problem = PrintCancelled;
            result.cancelled = true;
            break;
        }
    }
    // end() comes before the test of the problem text so that the painter is ended after a failure
    // too; an earlier problem is kept over the one from ending.
    if (painter.isActive() && !painter.end() && result.problem.isEmpty())
        result.problem = QStringLiteral("印刷を終えられません。");
    return result;
}

namespace {

// The run into an open file; `file` holds a finished PDF only when the result is ok.
PrintJobResult WriteRunPdf(QIODevice& file, const QString& title, const RunToSend& run)
{
    // The target holds its resolution as a scaled Currency; dividing by the scale gives whole dots
    // per inch and drops any fraction.
    const int dpi = static_cast<int>(run.target.dpiX.raw() / Currency::Scale);
    QPdfWriter writer(&file);
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("zenicho5"));
    writer.setTitle(title);
    // Has to precede PrintPages, which builds the page layout from the device's current one and so
    // carries the zero margins over.
    UseWholeSheet(writer);
    return PrintPages(writer, run.target, run.plan, run.setup, run.styleFile, run.compose, run.pictures, run.progress);
}

} // namespace

PrintJobResult PrintToPdfFile(const QString& path, const QString& title, const RunToSend& run)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        PrintJobResult result;
        result.problem = QStringLiteral("PDFファイル「%1」を作れません。%2").arg(path, file.errorString());
        return result;
    }
    PrintJobResult result = WriteRunPdf(file, title, run);
    // A run without pages leaves no file either, though its result is still ok.
    if (!result.ok() || result.pagesSent == 0) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        result.problem = QStringLiteral("PDFファイル「%1」を書けません。%2").arg(path, file.errorString());
    return result;
}

PrintJobResult PrintToQueue(const QueueJob& job, const RunToSend& run)
{
    PrintJobResult result;
    // The file is removed when document is destroyed at the end of this function, so SubmitToQueue
    // must have taken the contents before it returns.
    QTemporaryFile document(QDir::tempPath() + QStringLiteral("/zenicho5-printXXXXXX.pdf"));
    if (!document.open()) {
        result.problem = QStringLiteral("印刷するページを一時ファイルに書けません。%1").arg(document.errorString());
        return result;
    }
    result = WriteRunPdf(document, job.title, run);
    if (!result.ok() || result.pagesSent == 0)
        return result;
    // Pushes buffered bytes to disk, since the queue is given the file by name and not through
    // this object.
    if (!document.flush()) {
        result.problem = QStringLiteral("印刷するページを一時ファイルに書けません。%1").arg(document.errorString());
        return result;
    }
    QueueJob onPaper = job;
    // The medium comes from the paper the first page asked for, replacing whatever the caller put
    // in the job: code 9 gives "A4", and so does an unknown code.
    onPaper.media = PageSizeOfPaperCode(result.paperSize).key();
    const QueueOutcome sent = SubmitToQueue(document.fileName(), onPaper);
    if (!sent.ok()) {
        result.problem = sent.problem;
        // Separates a refusal by the queue from a drawing failure; pagesSent keeps the number of
        // pages drawn into the document.
        result.refused = true;
    }
    return result;
}

QueueJob QueueJobOf(QPrinter& printer, const QString& title)
{
    QueueJob job;
    job.queue = printer.printerName();
    job.title = title;
    job.copies = printer.copyCount();
    // Qt's print dialog keeps the job options it offers (pages per sheet, banners, priority) in this
    // property of the printer's engine, where its own CUPS engine reads them.
    constexpr auto CupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    // Without an engine the options stay as the job was created, and a property that is not set
    // converts to an empty list.
    if (QPrintEngine* engine = printer.printEngine())
        job.options = engine->property(CupsJobOptions).toStringList();
    return job;
}
