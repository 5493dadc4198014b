/*
 * Paints panel frames as nested rings of lines, from the outside in. One rectangle passes through
 * the outer bevel, the border and the inner bevel, and each step shrinks it to the room left, so
 * their order decides where each lands.
 */
#include "components/PanelBevel.h"

void Frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width)
{
    // Stops early when the rectangle is used up, however large the width.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.setPen(top);
        p.drawLine(r.left(), r.bottom(), r.left(), r.top());
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.setPen(bottom);
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

static void Bevel(QPainter& p, QRect& r, BevelCut cut, int width)
{
    if (cut == bvNone)
        return;
    if (cut == bvSpace) {
        // Takes the same room as a drawn bevel but paints nothing, whereas bvNone takes none.
        r.adjust(width, width, -width, -width);
        return;
    }
    const bool raised = cut == bvRaised;
    Frame3D(p, r, raised ? BtnHighlightColor() : BtnShadowColor(), raised ? BtnShadowColor() : BtnHighlightColor(), width);
}

void PaintPanelBevels(QPainter& p, const QRect& client, const PanelBevels& bevels, const QColor& color, bool fillBorder)
{
    p.save();
    QRect r = client;
    Bevel(p, r, bevels.Outer, bevels.BevelWidth);
    if (fillBorder)
        Frame3D(p, r, color, color, bevels.BorderWidth);
    else
        r.adjust(bevels.BorderWidth, bevels.BorderWidth, -bevels.BorderWidth, -bevels.BorderWidth);
    Bevel(p, r, bevels.Inner, bevels.BevelWidth);
    p.restore();
}
