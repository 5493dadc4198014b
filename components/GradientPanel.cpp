/*
 * Paints a panel in layers and lets the user move or size it with the mouse. paintEvent lays down
 * the plain colour, bevels, background effect and caption, then draws the bevels again on top. For
 * dragging, a left press stores the pointer position, the touched edges and the geometry, and each
 * later move computes a new geometry from those stored values until a release ends the drag. The
 * same edge test picks the cursor while no drag is running, which needs the mouse tracking that
 * SetMoveable switches on.
 */
#include "components/GradientPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Entry i of the 100-step colour table from a to b, each component truncated.
QColor TableColor(const QColor& a, const QColor& b, int i)
{
    // Multiplies before dividing, so the integer step is kept. As i stops at 99, colour b is not
    // quite reached: red from 0 to 255 ends at 255 * 99 / 100 = 252. Alpha is not carried over, so
    // the result is opaque.
    return QColor(a.red() + (b.red() - a.red()) * i / 100, a.green() + (b.green() - a.green()) * i / 100,
                  a.blue() + (b.blue() - a.blue()) * i / 100);
}

// In/out effects: the first half of the stripes takes the odd entries upward, the second the even ones back.
int InOutEntry(int stripe) { return stripe < 50 ? 2 * stripe + 1 : 2 * (99 - stripe); }

// White square with a black one-pixel frame, so the image effects have something to draw before
// SetBitmap is called. A one-pixel pen makes drawRect cover one pixel more than the given size,
// hence 49 for a 50-pixel bitmap.
QPixmap DefaultBitmap()
{
    QPixmap pm(50, 50);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 49, 49);
    return pm;
}

} // namespace

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent), m_bitmap(DefaultBitmap())
{
    // Read once, so a later change of the application palette does not reach the panel.
    m_color = QApplication::palette().color(QPalette::Button);
    resize(185, 41);
}

void GradientPanel::SetMoveable(bool on)
{
    // Without tracking, Qt sends move events only while a button is down, and the cursor could not
    // change over an edge. Switching off also drops a sizing cursor that may still be set.
    m_moveable = on;
    setMouseTracking(on);
    if (!on)
        unsetCursor();
}

void GradientPanel::PaintBackground(QPainter& p)
{
    const int w = width(), h = height();
    // The fallback works on a local copy, so the chosen effect comes back once a bitmap is set. It
    // also protects the tiling loops: a null pixmap has size 0 and their steps would never
    // advance.
    BackgroundEffect effect = m_backGroundEffect;
    if ((effect == bdStretchImage || effect == bdTileImage) && m_bitmap.isNull())
        effect = bdFlat;
    switch (effect) {
    case bdFlat:
        p.fillRect(rect(), m_colorStart);
        break;
    case bdUp:
    case bdDown: {
        const QColor a = effect == bdUp ? m_colorStart : m_colorEnd, b = effect == bdUp ? m_colorEnd : m_colorStart;
        // Each stripe ends where the next begins, so rounding leaves neither gaps nor overlaps. At
        // a height of 250, stripe 0 covers rows 0 to 1 and stripe 1 rows 2 to 4; below 100 rows
        // some stripes are empty and draw nothing.
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(0, i * h / 100, w, (i + 1) * h / 100 - i * h / 100), TableColor(a, b, i));
        break;
    }
    case bdLeft:
    case bdRight: {
        const QColor a = effect == bdLeft ? m_colorStart : m_colorEnd, b = effect == bdLeft ? m_colorEnd : m_colorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(i * w / 100, 0, (i + 1) * w / 100 - i * w / 100, h), TableColor(a, b, i));
        break;
    }
    case bdHorzIn:
    case bdHorzOut: {
        const QColor a = effect == bdHorzIn ? m_colorStart : m_colorEnd, b = effect == bdHorzIn ? m_colorEnd : m_colorStart;
        // Stripes 0, 49, 50 and 99 take entries 1, 99, 98 and 0, so colour a lies at both outer
        // edges and b in the middle.
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(0, i * h / 100, w, (i + 1) * h / 100 - i * h / 100), TableColor(a, b, InOutEntry(i)));
        break;
    }
    case bdVertIn:
    case bdVertOut: {
        const QColor a = effect == bdVertIn ? m_colorStart : m_colorEnd, b = effect == bdVertIn ? m_colorEnd : m_colorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(i * w / 100, 0, (i + 1) * w / 100 - i * w / 100, h), TableColor(a, b, InOutEntry(i)));
        break;
    }
    case bdStretchImage:
    case bdTileImage: {
        // In 3D mode the image stays clear of two bevels and the border: a bevel width of 1 and a
        // border width of 2 give 4 pixels on each side.
        const int inset = m_ctl3D ? 2 * m_bevels.BevelWidth + m_bevels.BorderWidth : 0;
        const QRect area(inset, inset, w - 2 * inset - 1, h - 2 * inset - 1);
        if (effect == bdStretchImage) {
            p.drawPixmap(area, m_bitmap);
        } else {
            for (int y = area.top(); y < h; y += m_bitmap.height())
                for (int x = area.left(); x < w; x += m_bitmap.width())
                    p.drawPixmap(x, y, m_bitmap);
        }
        break;
    }
    }
}

void GradientPanel::PaintCaption(QPainter& p)
{
    if (m_caption.isEmpty())
        return;
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(m_caption);
    const int th = fm.height();
    const int edge = m_bevels.BorderWidth + m_bevels.BevelWidth;
    const bool turned = m_textRotation != trNone;
    // The box the (possibly turned) text occupies on the panel.
    const int bw = turned ? th : tw, bh = turned ? tw : th;
    // Centring halves both sizes as integers: a panel 185 wide with a box of 60 gives 92 - 30 =
    // 62.
    int left = m_alignment == taLeftJustify ? edge + 2
               : m_alignment == taRightJustify ? width() - edge - 2 - bw
                                              : width() / 2 - bw / 2;
    int top = m_vertAlign == vlTop ? edge + 2 : m_vertAlign == vlCenter ? height() / 2 - bh / 2 : height() - edge - bh - 1;

    // Draws one copy of the caption, shifted by dx and dy. Rotation turns around the origin, so
    // upward text starts at the bottom left of its box and downward text at the top right.
    // drawText expects a baseline, which is why the ascent is added. save() and restore() keep one
    // copy's transform from affecting the next.
    auto draw = [&](int dx, int dy, const QColor& color) {
        p.save();
        p.setPen(color);
        if (m_textRotation == TrUp) {
            p.translate(left + dx, top + dy + tw);
            p.rotate(-90);
        } else if (m_textRotation == TrDown) {
            p.translate(left + dx + th, top + dy);
            p.rotate(90);
        } else {
            p.translate(left + dx, top + dy);
        }
        p.drawText(0, fm.ascent(), m_caption);
        p.restore();
    };
    p.setFont(font());
    // The shifted copies go first, so that the caption itself, drawn last in the font colour, lies
    // on top of them.
    switch (m_textEffect) {
    case tenone:
        break;
    case teShadow:
        draw(1, 1, m_colorShadow);
        break;
    case teRaised:
        draw(-1, 0, m_colorShadow);
        draw(0, -1, m_colorShadow);
        draw(1, 0, Qt::black);
        draw(0, 1, Qt::black);
        break;
    case teLowered:
        draw(1, 0, m_colorShadow);
        draw(0, 1, m_colorShadow);
        draw(-1, 0, Qt::black);
        draw(0, -1, Qt::black);
        break;
    case teEmbossed:
        draw(-1, 0, m_colorShadow);
        draw(1, 0, m_colorShadow);
        draw(0, -1, m_colorShadow);
        draw(0, 1, m_colorShadow);
        break;
    }
    draw(0, 0, m_fontColor);
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    PaintPanelBevels(p, rect(), m_bevels, m_color, false);
    PaintBackground(p);
    PaintCaption(p);
    // The flat and gradient effects cover the whole widget and with it the first bevels, so the
    // bevels are drawn again last.
    PaintPanelBevels(p, rect(), m_bevels, m_color, m_ctl3D && m_bevels.Inner != bvNone);
}

void GradientPanel::moveEvent(QMoveEvent* e)
{
    // Runs for each change of position, also one made by a layout or by program code, so
    // OnPanelMove is not limited to dragging.
    QWidget::moveEvent(e);
    emit OnPanelMove();
}

Qt::Edges GradientPanel::HitEdges(const QPoint& pos) const
{
    // Corners yield two flags and the interior none, which the drag code takes as a move. With a
    // margin of 6 and a width of 185, x from 0 to 5 is the left edge and 179 to 184 the right.
    Qt::Edges edges;
    if (pos.x() < m_marge)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - m_marge)
        edges |= Qt::RightEdge;
    if (pos.y() < m_marge)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - m_marge)
        edges |= Qt::BottomEdge;
    return edges;
}

void GradientPanel::mousePressEvent(QMouseEvent* e)
{
    if (!m_moveable || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_dragging = true;
    m_dragEdges = HitEdges(e->position().toPoint());
    // Taken in global coordinates, because local ones shift along with the panel while it is being
    // dragged.
    m_dragStart = e->globalPosition().toPoint();
    m_dragGeometry = geometry();
    raise();
}

void GradientPanel::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_moveable) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    if (!m_dragging) {
        const Qt::Edges edges = HitEdges(e->position().toPoint());
        const bool diagonalMain = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        const bool diagonalOther = edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
        // Corners are tested first, since a corner also contains a left or right flag and would
        // otherwise get the horizontal cursor.
        setCursor(diagonalMain    ? Qt::SizeFDiagCursor
                  : diagonalOther ? Qt::SizeBDiagCursor
                  : edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor
                  : edges ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint d = e->globalPosition().toPoint() - m_dragStart;
    // Starts from the geometry at the press and applies the whole offset, so clamping in one move
    // leaves no error behind for the next.
    QRect g = m_dragGeometry;
    // Keeps both edge strips apart when sizing. With a margin of 6 this is 13, and as QRect counts
    // both end pixels the smallest width is 14, leaving 2 pixels to grab for moving.
    const int minimum = 2 * m_marge + 1;
    if (!m_dragEdges) {
        g.translate(d);
    } else {
        // setLeft moves just this edge, so the opposite one stays in place; the limit stops the
        // edge from being pulled across it.
        if (m_dragEdges & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + d.x(), g.right() - minimum));
        if (m_dragEdges & Qt::RightEdge)
            g.setRight(std::max(g.right() + d.x(), g.left() + minimum));
        if (m_dragEdges & Qt::TopEdge)
            g.setTop(std::min(g.top() + d.y(), g.bottom() - minimum));
        if (m_dragEdges & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum));
    }
    setGeometry(g);
}

void GradientPanel::mouseReleaseEvent(QMouseEvent* e)
{
    // Cleared without looking at m_moveable, so switching that off during a drag cannot leave the
    // flag set.
    m_dragging = false;
    QWidget::mouseReleaseEvent(e);
}
