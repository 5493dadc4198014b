/*
 * Shapes each distinct text once per font and draws the stored glyphs wherever they are wanted. A
 * caller first gets a ShapedFont for its device, then passes it back with the pieces to draw.
 * Stored glyphs sit relative to their baseline, so one entry serves any position, and those
 * sharing a raw font reach the painter in a single call.
 */
#include "print/render/TextShapes.h"

#include "print/render/StyleFonts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// A run of distinct texts (descriptions) would otherwise grow the cache with the number of pages.
constexpr size_t MaxTextsPerFont = 4096;

} // namespace

ShapedFont& TextShapes::font(const QString& family, int pixelSize, bool bold, bool italic, const QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 0, dpiY = device ? device->logicalDpiY() : 0;
    // Glyph sizes and advances depend on the device, so a new one empties the cache. The
    // resolution is compared as well, since the same device can change it between pages.
    if (device != m_device || dpiX != m_deviceDpiX || dpiY != m_deviceDpiY) {
        m_fonts.clear();
        m_device = device;
        m_deviceDpiX = dpiX;
        m_deviceDpiY = dpiY;
    }
    // The line break keeps family and size apart; without it a family "A1" at 3 and "A" at 13
    // would share a key.
    QString key = family;
    key += u'\n';
    key += QString::number(pixelSize);
    key += bold ? u'b' : u'-';
    key += italic ? u'i' : u'-';
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    const QFont f = StyleFont(family, pixelSize, bold, italic);
    ShapedFont shaped;
    // Measured on the device as QPainter measures its font there.
    shaped.font = device ? QFont(f, device) : f;
    shaped.ascent = QFontMetrics(shaped.font).ascent();
    return m_fonts.emplace(std::move(key), std::move(shaped)).first->second;
}

QList<QGlyphRun> TextShapes::runs(ShapedFont& font, QStringView text)
{
    const QString key = text.toString();
    auto found = font.texts.find(key);
    if (found != font.texts.end())
        return found->second;
    // A full cache is emptied whole and fills again from the texts in use. Results are returned by
    // value, so lists handed out earlier stay valid.
    if (font.texts.size() >= MaxTextsPerFont)
        font.texts.clear();
    QTextLayout layout(key, font.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough for the text to stay on one line; just one is created, so anything beyond its
    // width would be lost.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    QList<QGlyphRun> runs = line.glyphRuns();
    // The layout measures from the top of the line. Taking off the ascent puts the baseline at 0,
    // where a piece's pen position is added.
    const QPointF baseline(0, line.ascent());
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p -= baseline;
        run.setPositions(positions);
    }
    font.texts.emplace(key, runs);
    return runs;
}

int TextShapes::referenceAdvance(ShapedFont& font, bool wide)
{
    int& advance = wide ? font.wideAdvance : font.digitAdvance;
    // A negative advance means not measured yet; the result stays with the font, so later calls
    // skip the measuring.
    if (advance < 0)
        advance = QFontMetrics(font.font).horizontalAdvance(wide ? QStringLiteral("翔") : QStringLiteral("5"));
    return advance;
}

void TextShapes::draw(QPainter& painter, ShapedFont& font, const std::vector<TextPiece>& pieces)
{
    struct Merged {
        QRawFont rawFont;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    // One text can need several raw fonts when characters fall back to another face. Grouping by
    // raw font means a row of a hundred single digits costs one drawGlyphRun instead of a hundred.
    std::vector<Merged> merged;
    for (const TextPiece& piece : pieces) {
        for (const QGlyphRun& run : runs(font, piece.text)) {
            const QRawFont raw = run.rawFont();
            auto into = std::find_if(merged.begin(), merged.end(), [&](const Merged& m) { return m.rawFont == raw; });
            if (into == merged.end())
                into = merged.insert(merged.end(), Merged{raw, {}, {}});
            into->glyphs += run.glyphIndexes();
            for (const QPointF& p : run.positions())
                into->positions.push_back(p + piece.pen);
        }
    }
    for (const Merged& m : merged) {
        QGlyphRun run;
        run.setRawFont(m.rawFont);
        run.setGlyphIndexes(m.glyphs);
        run.setPositions(m.positions);
        // The positions already include each piece's pen, so the run is drawn from the origin.
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}
