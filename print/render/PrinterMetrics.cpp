#include "print/render/PrinterMetrics.h"

#include <QPrinter>
#include <cmath>

namespace {

int pixelsToMm(double pixels, int dpi)
{
    return dpi > 0 ? int(std::lround(pixels / (dpi / 25.4))) : 0;
}

} // namespace

PrinterMetrics MeasurePrinter(QPrinter& printer, int screenDpiX, int screenDpiY)
{
    PrinterMetrics m;
    const int dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    m.printerDpiX = Currency::fromYen(dpiX);
    m.printerDpiY = Currency::fromYen(dpiY);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    m.offsetXmm = pixelsToMm(page.left() - paper.left(), dpiX);
    m.offsetYmm = pixelsToMm(page.top() - paper.top(), dpiY);
    m.physicalWmm = pixelsToMm(paper.width(), dpiX);
    m.physicalHmm = pixelsToMm(paper.height(), dpiY);
    m.printableWmm = pixelsToMm(page.width(), dpiX);
    m.printableHmm = pixelsToMm(page.height(), dpiY);
    m.screenDpiX = Currency::fromYen(screenDpiX);
    m.screenDpiY = Currency::fromYen(screenDpiY);
    return m;
}
