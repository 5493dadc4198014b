// Sending a report's pages to a printer or a PDF: every page composed afresh and drawn by DrawPage.
#pragma once

#include "print/logic/PrintRun.h"
#include "print/render/StyleRenderer.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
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
