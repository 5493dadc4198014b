/*
 * Draws a page by parsing style lines one at a time and passing each element to a PageDrawer,
 * which converts its millimetres to device pixels and paints it. The drawer carries state from one
 * element to the next: the page offsets, which a header element replaces, and the pen width, which
 * the reset after a shape leaves alone. The order of the lines therefore matters to the result as
 * well as to what covers what. Printer output still takes some sizes from the preview's
 * resolution, so a RenderTarget holds both. Normal and vertical texts go through the TextShapes
 * cache, the other text modes straight to the painter.
 */
#include "print/render/StyleRenderer.h"

#include "common/Errors.h"
#include "print/logic/FieldCursor.h"
#include "print/logic/StyleElement.h"
#include "print/render/Pictures.h"
#include "print/render/StyleFonts.h"
#include "print/render/TextShapes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

RenderTarget RenderTarget::preview(int screenDpi, int zoom)
{
    RenderTarget t;
    t.kind = DrawTarget::Preview;
    t.zoom = zoom;
    t.screenDpiX = t.screenDpiY = Currency::fromYen(screenDpi);
    t.previewDpiX = t.previewDpiY = screenDpi * zoom / 100;
    t.dpiX = t.dpiY = Currency::fromYen(t.previewDpiX);
    return t;
}

// Starts from the preview so that previewDpi, screenDpi and zoom stay filled in, then replaces the
// drawing resolution. Pen widths, rotated texts and the natural size of pictures read those
// preview values on the printer too.
RenderTarget RenderTarget::printer(int dpi, int screenDpi, int zoom)
{
    RenderTarget t = preview(screenDpi, zoom);
    t.kind = DrawTarget::Printer;
    t.dpiX = t.dpiY = Currency::fromYen(dpi);
    return t;
}

namespace {

// Windows keeps red in the lowest byte and blue in the third, the reverse of Qt's RGB order: 255
// is pure red, 0xFF0000 pure blue.
QColor windowsColour(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// InsideFrame has no Qt counterpart and falls to the solid default; drawClosedShape does its
// inward shift.
Qt::PenStyle penStyle(LineStyle s)
{
    switch (s) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle brushStyle(FillStyle s)
{
    switch (s) {
    case FillStyle::Clear: return Qt::NoBrush;
    case FillStyle::Horizontal: return Qt::HorPattern;
    case FillStyle::Vertical: return Qt::VerPattern;
    case FillStyle::FDiagonal: return Qt::BDiagPattern; // Qt names the diagonals the other way round
    case FillStyle::BDiagonal: return Qt::FDiagPattern;
    case FillStyle::Cross: return Qt::CrossPattern;
    case FillStyle::DiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// One character each: a surrogate pair stays whole.
std::vector<QStringView> characters(QStringView text)
{
    // The views point into the caller's text, which must outlive them. An unpaired surrogate
    // counts as one character, so the loop advances on broken text too.
    std::vector<QStringView> out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        out.push_back(text.sliced(i, n));
        i += n;
    }
    return out;
}

// Draws the elements of one page in their order. It keeps references to the painter, target and
// page setup and plain pointers to the caches, so these must outlive it.
class PageDrawer {
public:
    PageDrawer(QPainter& p, const RenderTarget& t, const PageSetup& page, PictureCache* pictures, TextShapes* shapes)
        : m_p(p), m_t(t), m_page(page), m_pictures(pictures), m_shapes(shapes)
    {
        m_scaleX = DotsPerMm(t.dpiX);
        m_scaleY = DotsPerMm(t.dpiY);
        // These offsets hold until a header element is drawn. A line drawn alone keeps them,
        // because no header line is run before it.
        m_offsets = StartOffsets(page.header, page.reportKind, page.paperChoice, page.pageSide);
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    void draw(const StyleElement& e)
    {
        switch (e.kind) {
        case ElementKind::Line: drawLineElement(e); break;
        case ElementKind::Rect: drawRectElement(e); break;
        case ElementKind::RoundRect:
        case ElementKind::Ellipse:
        case ElementKind::Arc:
        case ElementKind::Chord: drawClosedShape(e); break;
        case ElementKind::FillRect: drawFillRect(e); break;
        case ElementKind::Text: drawText(e); break;
        case ElementKind::Image: drawImage(e); break;
        case ElementKind::Header: m_offsets = SideOffsets(m_page.header, m_page.pageSide); break;
        case ElementKind::Unknown: break;
        }
    }

private:
    bool printer() const { return m_t.kind == DrawTarget::Printer; }
    int dx(Currency mm) const { return MmToDevice(mm, m_offsets.x, m_scaleX); }
    int dy(Currency mm) const { return MmToDevice(mm, m_offsets.y, m_scaleY); }
    // For lengths rather than positions: the page offset is left out, or a corner size would grow
    // with the margin.
    int scaledNoOffset(int mm, Currency scale) const { return MmToDevice(Currency::fromYen(mm), Currency(), scale); }

    // Every shape ends with a solid white pen and a clear brush; only the width carries over.
    void resetCanvas()
    {
        // The brush is not touched here, so a shape that sets one has to clear it itself, as
        // drawClosedShape does.
        m_penColour = QColor(Qt::white);
        m_penStyle = LineStyle::Solid;
        m_p.setBackgroundMode(Qt::TransparentMode);
    }

    QPen pen() const
    {
        QPen pen(m_penColour);
        pen.setWidth(m_penWidth);
        pen.setStyle(penStyle(m_penStyle));
        // Thin lines leave their end point out as GDI does; wide ones get GDI's round ends.
        pen.setCapStyle(m_penWidth <= 1 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    void setPen(const StyleElement& e)
    {
        // The width is worked out from the preview's resolution, with the target kind passed along
        // so that the printer can be treated differently.
        m_penWidth = PenWidthPixels(m_t.previewDpiX, e.penWidth, e.kind, e.lineStyle, m_t.kind);
        m_penStyle = e.lineStyle;
        m_penColour = windowsColour(e.penColour);
    }

    // A skipped shape still resets the canvas, but setPen is not reached, so the pen width stays
    // that of an earlier shape.
    bool skipped(const StyleElement& e) const { return e.previewOnly && printer(); }

    // Four lines instead of drawRect: the current brush cannot fill the inside, and the corners
    // may come in any order.
    void edges(int x1, int y1, int x2, int y2)
    {
        m_p.setPen(pen());
        m_p.drawLine(x1, y1, x2, y1);
        m_p.drawLine(x1, y2, x2, y2);
        m_p.drawLine(x1, y1, x1, y2);
        m_p.drawLine(x2, y1, x2, y2);
    }

    void drawLineElement(const StyleElement& e)
    {
        if (!skipped(e)) {
            setPen(e);
            m_p.setPen(pen());
            m_p.drawLine(dx(e.x1), dy(e.y1), dx(e.x2), dy(e.y2));
        }
        resetCanvas();
    }

    void drawRectElement(const StyleElement& e)
    {
        if (!skipped(e)) {
            setPen(e);
            edges(dx(e.x1), dy(e.y1), dx(e.x2), dy(e.y2));
        }
        resetCanvas();
    }

    void drawClosedShape(const StyleElement& e)
    {
        if (skipped(e)) {
            resetCanvas();
            return;
        }
        setPen(e);
        QRect box(QPoint(dx(e.x1), dy(e.y1)), QPoint(dx(e.x2), dy(e.y2)));
        // A QRect built from two points includes both, so x from 10 to 50 is 41 wide; taking one
        // off gives the 40 meant. Normalizing then turns round a box whose corners were given in
        // reverse.
        box = QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)).normalized();
        if (e.lineStyle == LineStyle::InsideFrame) {
            // The pen is centred on the outline, so the box shrinks by half its width on each side
            // to keep the stroke within: with a pen of 4, a box 40 wide becomes 36. A pen of 1
            // moves nothing, as half of it is 0.
            const int half = m_penWidth / 2;
            box.adjust(half, half, -half, -half);
        }
        const Qt::BrushStyle bs = brushStyle(e.fillStyle);
        m_p.setBackground(Qt::white);
        // With a hatch the gaps between its lines are painted white, hiding what lies beneath.
        // Solid and clear fills have no gaps to paint.
        m_p.setBackgroundMode(bs != Qt::SolidPattern && bs != Qt::NoBrush ? Qt::OpaqueMode : Qt::TransparentMode);
        m_p.setBrush(QBrush(windowsColour(e.fillColour), bs));
        m_p.setPen(pen());
        switch (e.kind) {
        case ElementKind::RoundRect:
            // The corner values are the full width and height of the corner ellipse, while Qt
            // wants radii, hence the halving: 6 mm gives a radius of 3 mm.
            m_p.drawRoundedRect(box, scaledNoOffset(e.cornerW, m_scaleY) / 2.0, scaledNoOffset(e.cornerH, m_scaleY) / 2.0,
                                Qt::AbsoluteSize);
            break;
        case ElementKind::Ellipse: m_p.drawEllipse(box); break;
        case ElementKind::Arc:
        case ElementKind::Chord: {
            const QPointF c = QRectF(box).center();
            const QPointF from(scaledNoOffset(e.arcStartX, m_scaleY), scaledNoOffset(e.arcStartY, m_scaleY));
            const QPointF to(e.arcEndX, e.arcEndY);
            // Device y grows downwards but Qt counts angles counter-clockwise, so y is negated. A
            // start point straight above the centre, 10 pixels up, gives atan2(10, 0), or 90
            // degrees.
            const double a1 = std::atan2(-(from.y() - c.y()), from.x() - c.x()) * 180.0 / M_PI;
            const double a2 = std::atan2(-(to.y() - c.y()), to.x() - c.x()) * 180.0 / M_PI;
            double span = a2 - a1;
            // From 350 to 10 degrees the difference is -340, and one turn more makes it 20.
            while (span <= 0)
                span += 360.0; // GDI draws counter-clockwise; equal points make a whole ellipse
            // Qt takes angles in sixteenths of a degree: 90 becomes 1440.
            const int start = int(std::lround(a1 * 16)), length = int(std::lround(span * 16));
            if (e.kind == ElementKind::Arc)
                m_p.drawArc(box, start, length);
            else
                m_p.drawChord(box, start, length);
            break;
        }
        default: break;
        }
        // resetCanvas leaves the brush alone; without this line the next shape could be filled
        // with this one's pattern.
        m_p.setBrush(Qt::NoBrush);
        resetCanvas();
    }

    void drawFillRect(const StyleElement& e)
    {
        if (skipped(e)) {
            resetCanvas();
            return;
        }
        // The colour is set but not the width, so a frame below is drawn as wide as the last shape
        // that set its pen, or 1 pixel if none did.
        m_penColour = windowsColour(e.penColour);
        const int x1 = dx(e.x1), y1 = dy(e.y1), x2 = dx(e.x2), y2 = dy(e.y2);
        // The canvas brush is white here: every shape before this one reset it.
        const Qt::BrushStyle bs = brushStyle(e.fillStyle);
        if (bs != Qt::NoBrush)
            m_p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized(), Qt::white);
        int frame = 0;
        // A frame is drawn when group reads as the number 1; text that does not parse counts as no
        // frame. For images the same value has the opposite effect.
        if (ParseStyleInt(e.group, frame) && frame == 1)
            edges(x1, y1, x2, y2);
        resetCanvas();
    }

    // Font pixels follow the preview resolution on the preview and the device's own on the printer.
    int fontDpi() const
    {
        return printer() ? int(m_t.dpiY.raw() / Currency::Scale) : m_t.previewDpiX;
    }

    // Points to pixels, 72 points to the inch: 10 pt on a 96 dpi preview is 13 pixels. At least 1,
    // because Qt rejects a pixel size of 0.
    int fontPixels(const StyleElement& e) const { return std::max(1, MulDiv(e.fontSize, fontDpi(), 72)); }
    static bool italicOf(const StyleElement& e) { return e.fontStyle == FontStyle::Italic || e.fontStyle == FontStyle::BoldItalic; }
    static bool boldOf(const StyleElement& e) { return e.fontStyle == FontStyle::Bold || e.fontStyle == FontStyle::BoldItalic; }

    QFont makeFont(const StyleElement& e, bool bold) const
    {
        return StyleFont(e.fontName, fontPixels(e), bold || boldOf(e), italicOf(e));
    }

    // Normal and vertical texts, shaped once for the run.
    ShapedFont& shapedFont(const StyleElement& e)
    {
        // The painter's device goes along because shapes measured for one device do not fit
        // another. The reference points into the cache, so it is used before another font is asked
        // for.
        return m_shapes->font(e.fontName, fontPixels(e), boldOf(e), italicOf(e), m_p.device());
    }

    // The glyph width of "5" (of "翔" before a surrogate pair) in whole millimetres at 100 %.
    int glyphWidthMm(ShapedFont& font, QStringView text) const
    {
        const bool pair = !text.isEmpty() && text[0].isHighSurrogate();
        const int px = TextShapes::referenceAdvance(font, pair);
        // Pixels × 25.4 / dpi in 64-bit whole numbers, cut down: 50 pixels at 600 dpi are 2.1 mm
        // and give 2.
        if (printer())
            return int(static_cast<long long>(px) * 254 * Currency::Scale / (10 * m_t.dpiX.raw()));
        // px × 25.4 / screen dpi / (zoom / 100)
        const long long denominator = m_t.screenDpiX.raw() * m_t.zoom;
        // Dividing by the zoom as well brings the width back to 100 %: 16 pixels at 96 dpi and 200
        // % are 2.1 mm and give 2, as 8 pixels at 100 % do. A zero resolution or zoom gives 0
        // instead of a division by zero.
        return denominator > 0 ? int(static_cast<long long>(px) * 2540 * Currency::Scale / (denominator)) : 0;
    }

    void drawText(const StyleElement& e)
    {
        // One extra number whose meaning depends on the mode: the angle in tenths of a degree for
        // rotated text, the end colour for a gradient.
        const int passOn = e.mode == RotatedText ? e.angle * 10 : e.mode == GradientText ? e.colour2 : 0;
        // The shadow goes first so that the text lies over it. It uses limit and digitBox, while
        // the text on top has its own mainLimit and mainDigitBox. In a gradient the shadow both
        // starts and ends with colour2 and so comes out in one colour.
        if (e.hasShadow()) {
            drawTextItem(e, e.x1 + e.shadowDx, e.y1 + e.shadowDy, e.colour2, e.limit, e.digitBox, passOn);
            drawTextItem(e, e.x1, e.y1, e.textColour, e.mainLimit, e.mainDigitBox, passOn);
        } else {
            drawTextItem(e, e.x1, e.y1, e.textColour, e.limit, e.digitBox, passOn);
        }
    }

    void drawTextItem(const StyleElement& e, Currency x, Currency y, int colour, int limit, int digitBox, int passOn)
    {
        // An x of exactly 0 means that the text is not drawn. The test sees the shifted x of a
        // shadow, so a shadow and its text are decided separately.
        if (x.raw() == 0 || e.text.isEmpty() || skipped(e))
            return;
        QStringView text = e.text;
        // The limit counts UTF-16 units, and 0 or less means no limit. If it falls inside a
        // surrogate pair the whole pair goes: with a limit of 3 and a pair in units 3 and 4, two
        // units remain. A limit of 1 on a leading pair leaves nothing.
        if (limit > 0 && text.size() > limit) {
            qsizetype cut = limit;
            if (text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
                --cut;
            text = text.first(cut);
        }
        if (text.isEmpty())
            return;
        const QColor ink = windowsColour(colour);
        const std::vector<QStringView> chars = characters(text);
        // The cap affects the shifts worked out from count, not the drawing: 300 characters are
        // all drawn, but a negative pitch moves the start back by 256 steps.
        const int count = int(std::min<size_t>(chars.size(), 256));

        switch (e.mode) {
        case NormalText: {
            ShapedFont& font = shapedFont(e);
            m_p.setPen(ink);
            Currency pitch = e.pitch;
            // Without a pitch the text is shaped as one piece with the font's own spacing. With
            // one, each character is a piece of its own, placed at a fixed step.
            if (pitch.raw() == 0) {
                m_shapes->draw(m_p, font, {TextPiece{text, QPointF(dx(x), dy(y) + font.ascent)}});
                break;
            }
            // A negative pitch makes x the right end of the text: four characters at -5 mm with x
            // at 100 start at 80 and stand at 80, 85, 90 and 95.
            if (pitch.raw() < 0) {
                pitch = -pitch;
                x -= Currency::fromRaw(pitch.raw() * count);
            }
            // Has to follow the sign change above, as the shift is computed from the positive
            // pitch.
            if (digitBox == 1)
                x -= Currency::fromYen(DigitBoxShiftMm(count, glyphWidthMm(font, text), pitch, e.fontSize));
            const int top = dy(y) + font.ascent;
            std::vector<TextPiece> pieces;
            pieces.reserve(chars.size());
            for (QStringView ch : chars) {
                // x is summed in millimetres and converted afresh for each character, so pixel
                // rounding does not add up along a long row.
                pieces.push_back(TextPiece{ch, QPointF(dx(x), top)});
                x += pitch;
            }
            m_shapes->draw(m_p, font, pieces);
            break;
        }
        case SolidText:
        case GradientText: {
            // Outlined modes are bold whatever style the element has. The shape cache is not used,
            // since the glyphs are needed as a path.
            const QFont font = makeFont(e, true);
            const QFontMetrics fm(font, m_p.device());
            const int left = dx(x), top = dy(y);
            QPainterPath path;
            path.addText(QPointF(left, top + fm.ascent()), font, text.toString());
            // A text of spaces has no outline and leaves nothing to paint.
            if (path.isEmpty())
                break;
            if (e.mode == SolidText) {
                m_p.fillPath(path, ink);
                break;
            }
            const int w = fm.horizontalAdvance(text.toString()), h = fm.height();
            const QColor to = windowsColour(passOn);
            m_p.save();
            // The glyph outlines become the clip, and one-pixel rows of changing colour painted
            // across the text show inside them alone. The save and restore around it keep the clip
            // from later elements.
            m_p.setClipPath(path);
            for (int i = 0; i <= h; ++i) {
                // Moves from the first colour at the top to the second at row h: from 0 to 200
                // over 20 rows, row 5 gets 50. A height of 0 keeps the first colour.
                auto channel = [&](int c1, int c2) { return ((c1 + (h > 0 ? i * (c2 - c1) / h : 0)) % 256 + 256) % 256; };
                m_p.fillRect(QRect(left, top + i, w, 1),
                             QColor(channel(ink.red(), to.red()), channel(ink.green(), to.green()), channel(ink.blue(), to.blue())));
            }
            m_p.restore();
            break;
        }
        case RotatedText: {
            // A logical font of a given cell height, made from scratch: normal weight whatever the style.
            int cell;
            // On the printer the size passes through the preview resolution: 12 at a preview of 96
            // dpi gives 12 × 72 / 96 = 9, then 9 × 600 / 72 = 75 pixels at 600 dpi. The preview
            // takes 12 + 4 = 16 at 100 %.
            if (printer())
                cell = MulDiv(MulDiv(e.fontSize, 72, m_t.previewDpiY), int(m_t.dpiY.raw() / Currency::Scale), 72);
            else
                cell = (e.fontSize + 4) * m_t.zoom / 100;
            QFont font(e.fontName);
            // Qt sets the em size, not the cell height, so the font is measured at 1000 pixels and
            // scaled down: if it is 1250 high there, a cell of 75 needs a pixel size of 60. The
            // large trial size keeps the rounding error small.
            font.setPixelSize(1000);
            const int full = QFontMetrics(font, m_p.device()).height();
            font.setPixelSize(std::max(1, full > 0 ? int(std::lround(cell * 1000.0 / full)) : cell));
            font.setKerning(false);
            m_p.save();
            m_p.setFont(font);
            m_p.setPen(ink);
            // Moving the origin to the anchor before turning makes the text rotate about its own
            // top left corner. Qt turns clockwise for positive angles, so the minus makes positive
            // ones counter-clockwise; 900 is a quarter turn.
            m_p.translate(dx(x), dy(y));
            m_p.rotate(-passOn / 10.0);
            m_p.drawText(0, m_p.fontMetrics().ascent(), text.toString());
            m_p.restore();
            break;
        }
        default: { // vertical writing
            ShapedFont& font = shapedFont(e);
            m_p.setPen(ink);
            // Without a pitch the step is half the font size read as millimetres: 12 pt steps 6
            // mm.
            Currency pitch = e.pitch.raw() == 0 ? Currency::fromRaw(e.fontSize * Currency::Scale / 2) : e.pitch;
            // Here y is the lower end: three characters at -6 mm with y at 50 start at 32, and the
            // last cell ends at 50.
            if (pitch.raw() < 0) {
                pitch = -pitch;
                y -= Currency::fromRaw(pitch.raw() * count);
            }
            const int left = dx(x);
            std::vector<TextPiece> pieces;
            pieces.reserve(chars.size());
            for (QStringView ch : chars) {
                pieces.push_back(TextPiece{ch, QPointF(left, dy(y) + font.ascent)});
                y += pitch;
            }
            m_shapes->draw(m_p, font, pieces);
            break;
        }
        }
    }

    void drawImage(const StyleElement& e)
    {
        // For an image x2 and y2 hold its width and height, not the opposite corner.
        const Currency w = e.x2, h = e.y2;
        if (!e.path.isEmpty() && !skipped(e)) {
            const QImage loaded = m_pictures ? m_pictures->picture(e.path) : LoadStylePicture(e.path);
            if (!loaded.isNull())
                placeImage(e, loaded, w, h);
        }
        // The frame does not depend on the picture: it appears for an empty path or a file that
        // failed to load. A group of "1" leaves it out.
        if (e.group != u"1") {
            StyleElement frame;
            frame.kind = ElementKind::Rect;
            frame.x1 = e.x1;
            frame.y1 = e.y1;
            frame.x2 = e.x1 + w;
            frame.y2 = e.y1 + h;
            frame.penWidth = 0;
            frame.penColour = 0;
            drawRectElement(frame);
        }
    }

    void placeImage(const StyleElement& e, const QImage& image, Currency w, Currency h)
    {
        QSize size;
        const bool haveW = w.raw() != 0, haveH = h.raw() != 0;
        if (e.fit && (haveW || haveH) && image.width() > 0 && image.height() > 0) {
            // A missing side follows from the picture's proportions, rounded to whole millimetres:
            // 800 × 600 pixels at a height of 30 mm get a width of 40. With both sides given the
            // picture is stretched to them.
            if (!haveW)
                w = Currency::fromYen(static_cast<long long>(std::floor(image.width() * (h.raw() / double(Currency::Scale)) / image.height() + 0.5)));
            if (!haveH)
                h = Currency::fromYen(static_cast<long long>(std::floor(image.height() * (w.raw() / double(Currency::Scale)) / image.width() + 0.5)));
            size = QSize(MmToDevice(w, Currency(), m_scaleX), MmToDevice(h, Currency(), m_scaleY));
        } else if (printer()) {
            // The picture's pixels count as screen pixels, so it keeps its size on paper: 192
            // pixels on a 96 dpi screen are two inches, or 1200 dots at 600 dpi. The preview
            // scales by the zoom alone.
            size = QSize(int(image.width() * m_t.dpiX.raw() / m_t.screenDpiX.raw()),
                         int(image.height() * m_t.dpiY.raw() / m_t.screenDpiY.raw()));
        } else {
            size = QSize(image.width() * m_t.zoom / 100, image.height() * m_t.zoom / 100);
        }
        if (size.width() <= 0 || size.height() <= 0)
            return;
        m_p.drawImage(QRect(QPoint(dx(e.x1), dy(e.y1)), size), image);
    }

    QPainter& m_p;
    const RenderTarget& m_t;
    const PageSetup& m_page;
    PictureCache* m_pictures;
    TextShapes* m_shapes;
    Currency m_scaleX, m_scaleY;
    PageOffsets m_offsets;
    // Outlives resetCanvas, so a shape that sets no width inherits the previous one.
    int m_penWidth = 1;
    LineStyle m_penStyle = LineStyle::Solid;
    QColor m_penColour = Qt::black;
};

} // namespace

DrawOutcome DrawPage(QPainter& painter, const RenderTarget& target, const StyleLines& lines, const PageSetup& page,
                     int lineIndex, PictureCache* pictures, TextShapes* shapes)
{
    DrawOutcome outcome;
    PrepareStyleFonts();
    // Declared before the drawer, which may keep a pointer to it when the caller gives no cache.
    TextShapes pageShapes;
    painter.save();
    PageDrawer drawer(painter, target, page, pictures, shapes ? shapes : &pageShapes);
    const int first = lineIndex;
    const int last = lineIndex == 0 ? int(lines.size()) - 1 : std::min(lineIndex, int(lines.size()) - 1);
    for (int i = first; i <= last; ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            break;
        try {
            // A line is parsed in full before any of it is drawn, so one that fails to parse
            // leaves no partial shape. The loop ends without rethrowing, and the painter's state
            // is restored below.
            drawer.draw(ParseStyleElement(line));
        } catch (const AppError& error) {
            outcome.failedLine = i;
            outcome.detail = error.message();
            break;
        }
    }
    painter.restore();
    return outcome;
}
