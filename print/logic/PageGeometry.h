// The arithmetic of a drawn page: millimetres to device pixels, pen widths, page offsets, the
// digit-box shift and the preview's geometry. Pure, so both targets and the tests share it.
#pragma once

#include "common/Currency.h"
#include "print/logic/StyleElement.h"
#include "print/logic/StyleFile.h"

#include <QRect>
#include <QSize>

// Windows MulDiv: a × b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);
// Device pixels per millimetre at `dpi`, held to four decimals.
Currency DotsPerMm(Currency dpi);
// trunc((mm + offset) × scale), exact to the Currency precision.
int MmToDevice(Currency mm, Currency offset, Currency scale);

enum class DrawTarget { Preview, Printer };
// The pen of a shape in device pixels: MulDiv(previewDpi, w + k, 144) with k = 0 on the preview and 2
// (line) or 4 (other shapes) on the printer; broken styles and widths below 1 draw 1 pixel wide.
int PenWidthPixels(int previewDpiX, int width, ElementKind kind, LineStyle style, DrawTarget target);

// Report kinds whose pages use the odd/even offsets on ledger paper.
bool IsBookReport(int reportKind);
struct PageOffsets {
    Currency x, y;
};
// The offsets a page starts with: the odd pair, or on ledger paper for a book report the pair of
// the page side (0 odd, 1 even).
PageOffsets StartOffsets(const StyleHeader& header, int reportKind, int paperChoice, int pageSide);
// What a "header" element sets, whatever the report.
PageOffsets SideOffsets(const StyleHeader& header, int pageSide);

// How far left (whole mm) a pitched number moves to sit in the digit boxes of a printed form:
// n characters, glyph width w (mm), pitch q (positive).
int DigitBoxShiftMm(int characters, int glyphWidthMm, Currency pitch, int fontSize);

// The printer's page in millimetres and the screen's resolution.
struct PrinterMetrics {
    Currency printerDpiX = Currency::fromYen(600), printerDpiY = Currency::fromYen(600);
    int offsetXmm = 0, offsetYmm = 0;        // physical offset of the printable area
    int physicalWmm = 210, physicalHmm = 297;
    int printableWmm = 210, printableHmm = 297;
    Currency screenDpiX = Currency::fromYen(96), screenDpiY = Currency::fromYen(96);
};

struct PreviewLayout {
    int previewDpiX = 96, previewDpiY = 96;
    QSize paper;   // the whole sheet
    QRect surface; // the printable area on it
};
// The preview at `zoom` percent (5 to 200).
PreviewLayout LayoutPreview(const PrinterMetrics& metrics, int zoom);
