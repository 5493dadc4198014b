/*
 * Turns the millimetre measures and line widths of a page into device pixels, and picks its
 * offsets by report kind and side. Some results are rounded to the nearest and others cut off, so
 * each helper spells out its own rounding. The helpers keep no state: PenWidthPixels builds on
 * MulDiv, and StartOffsets on IsBookReport and SideOffsets.
 */
#include "print/logic/PageGeometry.h"

#include <cmath>
#include <cstdlib>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    // Half the divisor is added to the magnitude and the sign put back last, as integer division
    // cuts towards zero: -5 × 1 / 2 gives (5 + 1) / 2 = 3, so -3.
    const long long q = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

Currency DotsPerMm(Currency dpi)
{
    // dpi / 25.4 to four decimals, rounded to the nearest.
    const long long num = dpi.raw() * 10; // raw / 25.4 = raw × 10 / 254
    const long long q = (std::llabs(num) + 127) / 254;
    return Currency::fromRaw(num < 0 ? -q : q);
}

int MmToDevice(Currency mm, Currency offset, Currency scale)
{
    // Both raw values carry Scale, hence the division by its square; 128 bits hold a product that
    // could overflow 64.
    const __int128 product = static_cast<__int128>((mm + offset).raw()) * scale.raw();
    return static_cast<int>(product / (static_cast<__int128>(Currency::Scale) * Currency::Scale));
}

int PenWidthPixels(int previewDpiX, int width, ElementKind kind, LineStyle style, DrawTarget target)
{
    int k = 0;
    if (target == DrawTarget::Printer)
        k = kind == ElementKind::Line ? 2 : 4;
    // A solid line of width 1 at 96 dpi: 96 × 1 / 144 rounds to 1 on the preview, 96 × 3 / 144 is
    // 2 on the printer.
    const int px = MulDiv(previewDpiX, width + k, 144);
    const bool broken = style == LineStyle::Dash || style == LineStyle::Dot || style == LineStyle::DashDot
        || style == LineStyle::DashDotDot;
    return broken || px <= 0 ? 1 : px;
}

bool IsBookReport(int reportKind)
{
    // Kind 10 has side offsets too, though ReportPages::plan does not run it by month.
    switch (reportKind) {
    case 2: case 3: case 7: case 8: case 9: case 10:
        return true;
    default:
        return false;
    }
}

PageOffsets StartOffsets(const StyleHeader& header, int reportKind, int paperChoice, int pageSide)
{
    if (IsBookReport(reportKind) && paperChoice != 0)
        return SideOffsets(header, pageSide);
    return {header.oddX, header.oddY};
}

PageOffsets SideOffsets(const StyleHeader& header, int pageSide)
{
    return pageSide == 1 ? PageOffsets{header.evenX, header.evenY} : PageOffsets{header.oddX, header.oddY};
}

int DigitBoxShiftMm(int n, int w, Currency pitch, int fontSize)
{
    // A pitch of 6 gives 6 / 4 = 1.5, so quarter is 1 and r is 2.
    const long long q = std::llabs(pitch.raw());
    const int quarter = static_cast<int>(q / (4 * Currency::Scale));                        // trunc(q / 4)
    const int r = static_cast<int>((q + 2 * Currency::Scale) / (4 * Currency::Scale));      // trunc(q / 4 + 0.5)
    switch (n) {
    case 2: return w / 2;
    case 3: return w + quarter - (fontSize == 48 ? 2 : 0);
    case 4: return w + w / 2 + r;
    case 5: return 2 * w + r;
    case 6: return 2 * w + w / 2 + r;
    case 7: return 3 * w + r;
    case 8: return 3 * w + w / 2 + r;
    default: return 0;
    }
}

PreviewLayout LayoutPreview(const PrinterMetrics& m, int zoom)
{
    PreviewLayout out;
    const double z = zoom / 100.0;
    const double sx = m.screenDpiX.raw() / double(Currency::Scale);
    const double sy = m.screenDpiY.raw() / double(Currency::Scale);
    out.previewDpiX = static_cast<int>(std::trunc(sx * z));
    out.previewDpiY = static_cast<int>(std::trunc(sy * z));
    // Sizes come from the uncut resolution, not from previewDpiX: at 96 dpi and 50 percent, 210 mm
    // is 396.85 pixels, so the sheet is 397 wide but a printable width of 210 mm is cut to 396.
    const double px = sx / 25.4 * z, py = sy / 25.4 * z;
    out.paper = QSize(int(std::lround(m.physicalWmm * px)), int(std::lround(m.physicalHmm * py)));
    out.surface = QRect(int(std::lround(m.offsetXmm * px)), int(std::lround(m.offsetYmm * py)),
                        int(std::trunc(m.printableWmm * px)), int(std::trunc(m.printableHmm * py)));
    return out;
}
