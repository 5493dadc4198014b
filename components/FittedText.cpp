#include "components/FittedText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Below this a figure is no longer readable; it is drawn there and may still be cut.
constexpr double SmallestSize = 5.0;

double sizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

QFont withSize(QFont font, double size)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(size)));
    else
        font.setPointSizeF(size);
    return font;
}

} // namespace

bool SurelyFits(const QFontMetrics& metrics, const QString& text, int width)
{
    // Kerning may shift a glyph by a pixel or so: keep that much room.
    constexpr int Slack = 2;
    int sum = 0;
    for (const QChar c : text) {
        if (c.isSurrogate())
            return false;
        sum += metrics.horizontalAdvance(c);
        if (sum + Slack > width)
            return false;
    }
    return true;
}

QFont FittedFont(const QFont& font, const QString& text, int width)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= width || width <= 0)
        return font;
    // Start from the proportional size and step down: glyph widths do not scale exactly.
    double size = std::max(SmallestSize, sizeOf(font) * width / natural);
    QFont fitted = withSize(font, size);
    while (size > SmallestSize && QFontMetrics(fitted).horizontalAdvance(text) > width) {
        size = std::max(SmallestSize, size - 0.5);
        fitted = withSize(font, size);
    }
    return fitted;
}

void DrawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text)
{
    if (SurelyFits(painter.fontMetrics(), text, box.width())) {
        painter.drawText(box, flags | Qt::TextSingleLine, text);
        return;
    }
    const QFont font = painter.font();
    const QFont fitted = FittedFont(font, text, box.width());
    if (fitted == font) {
        painter.drawText(box, flags | Qt::TextSingleLine, text);
        return;
    }
    painter.setFont(fitted);
    painter.drawText(box, flags | Qt::TextSingleLine, text);
    painter.setFont(font);
}
