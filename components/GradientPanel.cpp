#include "components/GradientPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Entry i of the 100-step colour table from a to b, each component truncated.
QColor TableColor(const QColor& a, const QColor& b, int i)
{
    return QColor(a.red() + (b.red() - a.red()) * i / 100, a.green() + (b.green() - a.green()) * i / 100,
                  a.blue() + (b.blue() - a.blue()) * i / 100);
}

// In/out effects: the first half of the stripes takes the odd entries upward, the second the even ones back.
int InOutEntry(int stripe) { return stripe < 50 ? 2 * stripe + 1 : 2 * (99 - stripe); }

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

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent), FBitmap(DefaultBitmap())
{
    FColor = QApplication::palette().color(QPalette::Button);
    resize(185, 41);
}

void GradientPanel::SetMoveable(bool on)
{
    FMoveable = on;
    setMouseTracking(on);
    if (!on)
        unsetCursor();
}

void GradientPanel::PaintBackground(QPainter& p)
{
    const int w = width(), h = height();
    TBackGroundEffect effect = FBackGroundEffect;
    if ((effect == bdStretchImage || effect == bdTileImage) && FBitmap.isNull())
        effect = bdFlat;
    switch (effect) {
    case bdFlat:
        p.fillRect(rect(), FColorStart);
        break;
    case bdUp:
    case bdDown: {
        const QColor a = effect == bdUp ? FColorStart : FColorEnd, b = effect == bdUp ? FColorEnd : FColorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(0, i * h / 100, w, (i + 1) * h / 100 - i * h / 100), TableColor(a, b, i));
        break;
    }
    case bdLeft:
    case bdRight: {
        const QColor a = effect == bdLeft ? FColorStart : FColorEnd, b = effect == bdLeft ? FColorEnd : FColorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(i * w / 100, 0, (i + 1) * w / 100 - i * w / 100, h), TableColor(a, b, i));
        break;
    }
    case bdHorzIn:
    case bdHorzOut: {
        const QColor a = effect == bdHorzIn ? FColorStart : FColorEnd, b = effect == bdHorzIn ? FColorEnd : FColorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(0, i * h / 100, w, (i + 1) * h / 100 - i * h / 100), TableColor(a, b, InOutEntry(i)));
        break;
    }
    case bdVertIn:
    case bdVertOut: {
        const QColor a = effect == bdVertIn ? FColorStart : FColorEnd, b = effect == bdVertIn ? FColorEnd : FColorStart;
        for (int i = 0; i < 100; ++i)
            p.fillRect(QRect(i * w / 100, 0, (i + 1) * w / 100 - i * w / 100, h), TableColor(a, b, InOutEntry(i)));
        break;
    }
    case bdStretchImage:
    case bdTileImage: {
        const int inset = FCtl3D ? 2 * FBevels.BevelWidth + FBevels.BorderWidth : 0;
        const QRect area(inset, inset, w - 2 * inset - 1, h - 2 * inset - 1);
        if (effect == bdStretchImage) {
            p.drawPixmap(area, FBitmap);
        } else {
            for (int y = area.top(); y < h; y += FBitmap.height())
                for (int x = area.left(); x < w; x += FBitmap.width())
                    p.drawPixmap(x, y, FBitmap);
        }
        break;
    }
    }
}

void GradientPanel::PaintCaption(QPainter& p)
{
    if (FCaption.isEmpty())
        return;
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(FCaption);
    const int th = fm.height();
    const int edge = FBevels.BorderWidth + FBevels.BevelWidth;
    const bool turned = FTextRotation != trNone;
    // The box the (possibly turned) text occupies on the panel.
    const int bw = turned ? th : tw, bh = turned ? tw : th;
    int left = FAlignment == taLeftJustify ? edge + 2
               : FAlignment == taRightJustify ? width() - edge - 2 - bw
                                              : width() / 2 - bw / 2;
    int top = FVertAlign == vlTop ? edge + 2 : FVertAlign == vlCenter ? height() / 2 - bh / 2 : height() - edge - bh - 1;

    auto draw = [&](int dx, int dy, const QColor& color) {
        p.save();
        p.setPen(color);
        if (FTextRotation == TrUp) {
            p.translate(left + dx, top + dy + tw);
            p.rotate(-90);
        } else if (FTextRotation == TrDown) {
            p.translate(left + dx + th, top + dy);
            p.rotate(90);
        } else {
            p.translate(left + dx, top + dy);
        }
        p.drawText(0, fm.ascent(), FCaption);
        p.restore();
    };
    p.setFont(font());
    switch (FTextEffect) {
    case tenone:
        break;
    case teShadow:
        draw(1, 1, FColorShadow);
        break;
    case teRaised:
        draw(-1, 0, FColorShadow);
        draw(0, -1, FColorShadow);
        draw(1, 0, Qt::black);
        draw(0, 1, Qt::black);
        break;
    case teLowered:
        draw(1, 0, FColorShadow);
        draw(0, 1, FColorShadow);
        draw(-1, 0, Qt::black);
        draw(0, -1, Qt::black);
        break;
    case teEmbossed:
        draw(-1, 0, FColorShadow);
        draw(1, 0, FColorShadow);
        draw(0, -1, FColorShadow);
        draw(0, 1, FColorShadow);
        break;
    }
    draw(0, 0, FFontColor);
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FColor);
    PaintPanelBevels(p, rect(), FBevels, FColor, false);
    PaintBackground(p);
    PaintCaption(p);
    PaintPanelBevels(p, rect(), FBevels, FColor, FCtl3D && FBevels.Inner != bvNone);
}

void GradientPanel::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    emit OnPanelMove();
}

Qt::Edges GradientPanel::HitEdges(const QPoint& pos) const
{
    Qt::Edges edges;
    if (pos.x() < FMarge)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - FMarge)
        edges |= Qt::RightEdge;
    if (pos.y() < FMarge)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - FMarge)
        edges |= Qt::BottomEdge;
    return edges;
}

void GradientPanel::mousePressEvent(QMouseEvent* e)
{
    if (!FMoveable || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    FDragging = true;
    FDragEdges = HitEdges(e->position().toPoint());
    FDragStart = e->globalPosition().toPoint();
    FDragGeometry = geometry();
    raise();
}

void GradientPanel::mouseMoveEvent(QMouseEvent* e)
{
    if (!FMoveable) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    if (!FDragging) {
        const Qt::Edges edges = HitEdges(e->position().toPoint());
        const bool diagonalMain = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        const bool diagonalOther = edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
        setCursor(diagonalMain    ? Qt::SizeFDiagCursor
                  : diagonalOther ? Qt::SizeBDiagCursor
                  : edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor
                  : edges ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint d = e->globalPosition().toPoint() - FDragStart;
    QRect g = FDragGeometry;
    const int minimum = 2 * FMarge + 1;
    if (!FDragEdges) {
        g.translate(d);
    } else {
        if (FDragEdges & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + d.x(), g.right() - minimum));
        if (FDragEdges & Qt::RightEdge)
            g.setRight(std::max(g.right() + d.x(), g.left() + minimum));
        if (FDragEdges & Qt::TopEdge)
            g.setTop(std::min(g.top() + d.y(), g.bottom() - minimum));
        if (FDragEdges & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum));
    }
    setGeometry(g);
}

void GradientPanel::mouseReleaseEvent(QMouseEvent* e)
{
    FDragging = false;
    QWidget::mouseReleaseEvent(e);
}
