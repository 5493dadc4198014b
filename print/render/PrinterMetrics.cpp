#include "print/render/PrinterMetrics.h"

#include <QPageLayout>
#include <QPrinter>
#include <cmath>

namespace {

int pointsToMm(double points)
{
    return int(std::lround(points * 25.4 / 72.0));
}

} // namespace

PrinterMetrics MeasurePrinter(QPrinter& printer, int screenDpiX, int screenDpiY)
{
    PrinterMetrics m;
    const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    m.printerDpiX = Currency::fromYen(dpiX);
    m.printerDpiY = Currency::fromYen(dpiY);
    // The printable area is the driver's for the paper chosen; the page's own margins (the toolkit's
    // default among them) are not the printer's and move nothing.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QRectF sheet = layout.fullRect(QPageLayout::Point);
    QMarginsF edge = layout.minimumMargins();
    if (layout.orientation() == QPageLayout::Landscape)
        edge = QMarginsF(edge.top(), edge.right(), edge.bottom(), edge.left());
    m.offsetXmm = pointsToMm(edge.left());
    m.offsetYmm = pointsToMm(edge.top());
    m.physicalWmm = pointsToMm(sheet.width());
    m.physicalHmm = pointsToMm(sheet.height());
    m.printableWmm = pointsToMm(sheet.width() - edge.left() - edge.right());
    m.printableHmm = pointsToMm(sheet.height() - edge.top() - edge.bottom());
    m.screenDpiX = Currency::fromYen(screenDpiX);
    m.screenDpiY = Currency::fromYen(screenDpiY);
    return m;
}
