// Figures drawn whole in a cell too narrow for them: the font shrinks until the text fits, as the
// printed pages do, rather than losing digits at the edge.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

// Whether `text` surely fits `width` pixels, told from its characters' advances without shaping it:
// cells are painted by the thousand, and nearly all fit. False means "measure it".
bool SurelyFits(const QFontMetrics& metrics, const QString& text, int width);

// `font`, or a smaller copy of it, in which `text` is no wider than `width` pixels.
QFont FittedFont(const QFont& font, const QString& text, int width);

// Draws `text` in `box` with `flags` (one line), in the painter's font or a smaller one that fits.
void DrawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text);
