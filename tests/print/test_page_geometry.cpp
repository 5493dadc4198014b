// The page arithmetic: device pixels, pen widths, offsets, digit boxes and the preview's geometry.
#include "print/logic/PageGeometry.h"

#include <gtest/gtest.h>

TEST(PageGeometry, MulDivAndMillimetres)
{
    EXPECT_EQ(MulDiv(96, 1, 144), 1);  // 0.67
    EXPECT_EQ(MulDiv(96, 3, 144), 2);
    EXPECT_EQ(MulDiv(96, 5, 144), 3);  // 3.33
    EXPECT_EQ(MulDiv(3, 1, 2), 2);     // halves away from zero
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    // The scale is dpi / 25.4 kept to four decimals and rounded: 1200 dpi gives 47.24409, stored
    // as 47.2441. Truncation would give 472440, so this case tells the two apart.
    EXPECT_EQ(DotsPerMm(Currency::fromYen(96)), Currency::fromRaw(37795));
    EXPECT_EQ(DotsPerMm(Currency::fromYen(600)), Currency::fromRaw(236220));
    EXPECT_EQ(DotsPerMm(Currency::fromYen(1200)), Currency::fromRaw(472441));
    const Currency s96 = DotsPerMm(Currency::fromYen(96));
    EXPECT_EQ(MmToDevice(Currency::fromYen(10), Currency(), s96), 37);           // 37.795
    // The offset is added in millimetres before scaling, (10 + 5) * 3.7795, and the fraction is
    // dropped once at the end.
    EXPECT_EQ(MmToDevice(Currency::fromYen(10), Currency::fromYen(5), s96), 56); // 56.6925
    EXPECT_EQ(MmToDevice(Currency::fromYen(-1), Currency(), s96), -3);           // toward zero
}

// The preview width is dpi * width / 144 rounded, at least 1: 192 * 6 / 144 = 8, and a width of 0
// still draws. Dotted lines stay at 1 pixel even at width 10, where a solid one would come to 7.
// For the printer, outlines come out wider than a plain line of the same width.
TEST(PageGeometry, PenWidths)
{
    struct Case { int previewDpi; int width; ElementKind kind; LineStyle style; DrawTarget target; int px; };
    const Case cases[] = {
        {96, 1, ElementKind::Line, LineStyle::Solid, DrawTarget::Preview, 1},
        {96, 1, ElementKind::Line, LineStyle::Solid, DrawTarget::Printer, 2},
        {96, 1, ElementKind::Rect, LineStyle::Solid, DrawTarget::Printer, 3},
        {96, 1, ElementKind::Ellipse, LineStyle::InsideFrame, DrawTarget::Printer, 3},
        {96, 10, ElementKind::Line, LineStyle::Dot, DrawTarget::Preview, 1},
        {96, 10, ElementKind::Line, LineStyle::Dot, DrawTarget::Printer, 1},
        {96, 0, ElementKind::Line, LineStyle::Solid, DrawTarget::Preview, 1},
        {192, 6, ElementKind::Rect, LineStyle::Solid, DrawTarget::Preview, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenWidthPixels(c.previewDpi, c.width, c.kind, c.style, c.target), c.px)
            << c.width << " at " << c.previewDpi;
}

TEST(PageGeometry, OffsetsBySideAndReport)
{
    StyleHeader h;
    // Four different values, so the number that comes back tells which field was read.
    h.oddX = Currency::fromYen(1);
    h.oddY = Currency::fromYen(2);
    h.evenX = Currency::fromYen(3);
    h.evenY = Currency::fromYen(4);
    struct Case { int kind; int paper; int side; int x; };
    const Case cases[] = {
        {2, 1, 1, 3}, {2, 1, 0, 1}, {9, 2, 1, 3}, {10, 1, 1, 3}, // ledger paper: the side's pair
        {2, 0, 1, 1},                                           // plain paper never uses the even pair
        {5, 1, 1, 1}, {20, 0, 1, 1}, {30, 1, 1, 1},             // other reports: always the odd pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartOffsets(h, c.kind, c.paper, c.side).x, Currency::fromYen(c.x)) << c.kind << "/" << c.paper << "/" << c.side;
    // SideOffsets goes by the side alone. The rules for report and paper belong to StartOffsets.
    EXPECT_EQ(SideOffsets(h, 1).y, Currency::fromYen(4));
    EXPECT_EQ(SideOffsets(h, 0).y, Currency::fromYen(2));
}

// The shift depends on the number of characters n, the box width w, the gap q and the font size.
// Counts of 0, 1 and 9 give no shift. For n = 5 with q = 6, 2 * 3 + trunc(6 / 4 + 0.5) = 8. At n =
// 3 the large size 48 takes 2 off the 4 that size 12 gives.
TEST(PageGeometry, DigitBoxShift)
{
    const Currency four = Currency::fromYen(4);
    struct Case { int n; int w; Currency q; int size; int shift; };
    const Case cases[] = {
        {3, 3, four, 48, 2}, // 3 + trunc(4 / 4) - 2
        {3, 3, four, 12, 4},
        {0, 3, four, 12, 0}, {1, 3, four, 12, 0}, {9, 3, four, 12, 0},
        {2, 3, four, 12, 1},                       // trunc(3 / 2)
        {4, 3, four, 12, 3 + 1 + 1},               // w + trunc(w / 2) + r, r = trunc(1 + 0.5)
        {5, 3, Currency::fromRaw(60000), 12, 8},   // 2w + trunc(1.5 + 0.5)
        {6, 3, four, 12, 6 + 1 + 1},
        {7, 3, four, 12, 9 + 1},
        {8, 3, four, 12, 9 + 1 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitBoxShiftMm(c.n, c.w, c.q, c.size), c.shift) << c.n << " characters";
}

TEST(PageGeometry, PreviewLayout)
{
    PrinterMetrics m;
    m.offsetXmm = 4;
    m.offsetYmm = 5;
    m.physicalWmm = 210;
    m.physicalHmm = 297;
    m.printableWmm = 202;
    m.printableHmm = 287;
    // The zoom scales the resolution, 96 dpi at 100 percent and 48 at 50, and the sizes are then
    // worked out from millimetres: 210 * 48 / 25.4 = 396.9 becomes 397.
    const PreviewLayout at100 = LayoutPreview(m, 100);
    EXPECT_EQ(at100.previewDpiX, 96);
    EXPECT_EQ(at100.paper, QSize(794, 1123));           // 793.7, 1122.5 rounded
    EXPECT_EQ(at100.surface, QRect(15, 19, 763, 1084)); // offsets 15.1, 18.9 rounded; sizes 763.5, 1084.7 truncated
    const PreviewLayout at50 = LayoutPreview(m, 50);
    EXPECT_EQ(at50.previewDpiX, 48);
    EXPECT_EQ(at50.paper, QSize(397, 561));
}
