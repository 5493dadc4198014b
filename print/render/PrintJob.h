// Sending a report's pages to a printer or a PDF: every page composed afresh and drawn by DrawPage.
#pragma once

#include "print/logic/PrintRun.h"
#include "print/render/PrintQueue.h"
#include "print/render/StyleRenderer.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QPageLayout;
class PictureCache;

// The page layout a style header asks for (paper code and orientation, no margins); an unknown paper
// code keeps `fallback`.
QPageLayout StylePageLayout(const StyleHeader& header, const QPageLayout& fallback);
// The same on a sheet with no unprintable edge (a PDF, an image), A4 for an unknown paper code.
QPageLayout WholeSheetLayout(const StyleHeader& header);
// A PDF has no unprintable edge: its pages start at the sheet's corner, as a window's PDF and the cli's
// must, so that a template's millimetres land on the same spot of ledger paper.
void UseWholeSheet(QPagedPaintDevice& pdf);

// One page into a PDF at `path`, whole or not at all, at `dpi` as a printer draws it. False with
// `problem` when a line cannot be drawn (naming `styleFile`) or the file cannot be written.
bool WritePagePdf(const QString& path, const StyleLines& lines, const PageSetup& page, const QString& styleFile, int dpi,
                  const QString& title, QString& problem);

struct PrintJobResult {
    int pagesSent = 0;
    QString problem; // empty when every page went out
    bool cancelled = false; // the user stopped the run (problem says so)
    bool refused = false;   // the print queue did not take the job (problem says which and why)
    int paperSize = 0;      // the paper code of the job's pages (its first page's header)
    bool ok() const { return problem.isEmpty(); }
};

inline const QString PrintCancelled = QStringLiteral("印刷を中止しました。");

// Asked after every page sent with the pages sent and planned; false stops the run.
using PrintProgress = std::function<bool(int sent, int planned)>;

// Draws the planned pages on `device`, one device page each. `compose` makes the page of a planned
// entry; `setup` is the report's page setup (kind and paper; the side comes from the plan).
// Stops at the first page that cannot be composed or drawn, or when the device fails.
PrintJobResult PrintPages(QPagedPaintDevice& device, const RenderTarget& target, const RunPlan& plan, PageSetup setup,
                          const QString& styleFile, const std::function<ReportPage(const RunPage&)>& compose,
                          PictureCache* pictures = nullptr, const PrintProgress& progress = {});

// A whole run: the planned pages, how each is composed and drawn, and what follows it.
struct RunToSend {
    RenderTarget target;
    RunPlan plan;
    PageSetup setup;       // the report's kind and paper; the header and side come from each page
    QString styleFile;
    std::function<ReportPage(const RunPage&)> compose;
    PictureCache* pictures = nullptr;
    PrintProgress progress;
};

// Every page of the run into one PDF at `path`, whole or not at all. Its pages start at the sheet's
// corner, at the target's resolution.
PrintJobResult PrintToPdfFile(const QString& path, const QString& title, const RunToSend& run);

// The same document handed to a print queue as one job titled `job.title`, on the paper of its pages. The template's positions
// are measured from the sheet's corner, so the page goes whole and the queue's driver maps it onto
// the paper: no margin of the toolkit or the driver moves it. A queue that refuses the job says why.
PrintJobResult PrintToQueue(const QueueJob& job, const RunToSend& run);

// The job for the queue `printer` names: its copies and the options its print dialog set.
QueueJob QueueJobOf(QPrinter& printer, const QString& title);
