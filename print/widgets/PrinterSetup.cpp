#include "print/widgets/PrinterSetup.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace {

bool SameSheet(const QPageLayout& a, const QPageLayout& b)
{
    return a.pageSize().id() == b.pageSize().id() && a.pageSize().sizePoints() == b.pageSize().sizePoints()
           && a.orientation() == b.orientation();
}

// What the dialog gives for `queue` when the user changes nothing. Qt's dialog lists a queue's papers
// from the driver's default on, so that an untouched dialog hands back the default paper (A4) in place
// of ledger paper; an unshown dialog accepted at once tells which paper that is.
QPageLayout UntouchedLayout(const QString& queue, const QPageLayout& start)
{
    QPrinter probe(QPrinter::HighResolution);
    probe.setPrinterName(queue);
    probe.setPageLayout(start);
    QPrintDialog dialog(&probe);
    dialog.accept();
    return probe.pageLayout();
}

} // namespace

bool RunPrinterSetup(QPrinter& printer, QWidget* parent)
{
    const QPageLayout start = printer.pageLayout();
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::NativeFormat
        && SameSheet(printer.pageLayout(), UntouchedLayout(printer.printerName(), start))) {
        QPageLayout kept = printer.pageLayout();
        kept.setPageSize(start.pageSize());
        kept.setOrientation(start.orientation());
        printer.setPageLayout(kept);
    }
    return true;
}
