// Panel frames shared by the painted controls: 3D lines and the outer/inner bevels of a panel.
#pragma once

#include "components/ControlTypes.h"

#include <QPainter>
#include <QRect>

// Draws `width` frame lines (top and left in `top`, bottom and right in `bottom`) and shrinks `r` inside them.
void Frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width);

struct PanelBevels {
    BevelCut Outer = bvRaised;
    BevelCut Inner = bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;
};

// The outer bevel, the border in the panel colour (only with `fillBorder`) and the inner bevel.
void PaintPanelBevels(QPainter& p, const QRect& client, const PanelBevels& bevels, const QColor& color, bool fillBorder);
