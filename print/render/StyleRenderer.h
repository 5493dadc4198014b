// Draws the element lines of a style onto any QPainter: the preview surface, a printer page or an image.
#pragma once

#include "common/Currency.h"
#include "print/logic/PageGeometry.h"
#include "print/logic/StyleFile.h"

#include <QString>

class QPainter;
class PictureCache;
class TextShapes;

// The device a page is drawn on and the preview settings that still steer it on the printer.
struct RenderTarget {
    DrawTarget kind = DrawTarget::Preview;
    Currency dpiX = Currency::fromYen(96), dpiY = Currency::fromYen(96); // resolution the page is drawn at
    int previewDpiX = 96, previewDpiY = 96;                               // screen dpi × zoom, truncated
    Currency screenDpiX = Currency::fromYen(96), screenDpiY = Currency::fromYen(96);
    int zoom = 100;

    // The preview at `zoom` percent on a screen of `screenDpi`.
    static RenderTarget preview(int screenDpi, int zoom);
    // A printer (or PDF, or image standing in for one) of `dpi`, with the preview settings it inherits.
    static RenderTarget printer(int dpi, int screenDpi = 96, int zoom = 100);
};

// Which page is drawn: the header's offsets, the report and paper that choose between them, the side.
struct PageSetup {
    StyleHeader header;
    int reportKind = 0;
    int paperChoice = 0;
    int pageSide = 0; // 0 odd, 1 even
};

struct DrawOutcome {
    int failedLine = -1; // index into the style lines of the line that stopped the drawing
    QString detail;      // what was wrong with it
    bool ok() const { return failedLine < 0; }
};

// Draws every line from index 0 (lineIndex 0) or the one line asked for. Drawing stops at an empty
// line; a malformed strict field stops it at that line and is reported, what came before stays drawn.
// The painter's coordinates are the device pixels of the printable area. Pictures and shaped texts are
// kept in the caches given, else for this page only.
DrawOutcome DrawPage(QPainter& painter, const RenderTarget& target, const StyleLines& lines, const PageSetup& page,
                     int lineIndex = 0, PictureCache* pictures = nullptr, TextShapes* shapes = nullptr);
