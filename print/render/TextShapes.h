// Texts shaped once and drawn as glyph runs. A ledger page draws the same digits, dates and categories
// thousands of times, and amounts one character per digit box: shaping each of them again, and handing
// the printer one text object per digit, was most of the time of a long print run.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;

// A font as the page drawer uses it, with what it measures more than once.
struct ShapedFont {
    QFont font;
    int ascent = 0;
    std::unordered_map<QString, QList<QGlyphRun>> texts; // glyph positions taken from the pen position
    int digitAdvance = -1, wideAdvance = -1;               // "5" and "翔", measured when first asked
};

// One text, or one character of a pitched text, and where its pen position goes on the page.
struct TextPiece {
    QStringView text;
    QPointF pen; // on the baseline
};

class TextShapes {
public:
    // The font of `family` at `pixelSize` pixels on `device`. A different device starts afresh.
    ShapedFont& font(const QString& family, int pixelSize, bool bold, bool italic, const QPaintDevice* device);
    // The glyph runs of `text`: one per font that holds its characters.
    QList<QGlyphRun> runs(ShapedFont& font, QStringView text);
    // The advance of "5", or of "翔" when `wide`: the glyph a digit box is laid out for.
    static int referenceAdvance(ShapedFont& font, bool wide);

    // Draws the pieces in the painter's pen as one glyph run per font, not one text per piece.
    void draw(QPainter& painter, ShapedFont& font, const std::vector<TextPiece>& pieces);

private:
    std::unordered_map<QString, ShapedFont> m_fonts;
    const QPaintDevice* m_device = nullptr;
    int m_deviceDpiX = 0, m_deviceDpiY = 0;
};
