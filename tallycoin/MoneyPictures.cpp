/*
 * Paints the money pictures and button icons with QPainter at run time, so no image files are
 * needed. A denomination's index picks both its table entry and its colours, and the entry's note
 * flag decides between the note and the coin painter. Those two scale their shapes from the
 * rectangle they are given, while the icons use fixed coordinates on a 32 by 32 canvas.
 */
#include "tallycoin/MoneyPictures.h"

#include "tallycoin/logic/Calculation.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Body is shaded into a gradient, edge draws the outlines and ink the numeral. The default for
// hole lets LookOf leave it out for solid coins; DrawNote does not read it.
struct Look {
    QColor body, edge, ink;
    bool hole = false;
};

// The cases follow the order of Denominations, so reordering that table means reordering these
// too. Index 9 has no case of its own and takes the default.
Look LookOf(int k)
{
    switch (k) {
    case 0: return {QColor(196, 170, 120), QColor(120, 92, 52), QColor(92, 60, 28)};     // 10000
    case 1: return {QColor(184, 168, 214), QColor(108, 88, 150), QColor(70, 50, 110)};   // 5000
    case 2: return {QColor(160, 204, 172), QColor(72, 130, 96), QColor(36, 90, 60)};     // 2000
    case 3: return {QColor(158, 190, 228), QColor(64, 104, 168), QColor(30, 64, 128)};   // 1000
    case 4: return {QColor(222, 196, 104), QColor(150, 122, 40), QColor(100, 78, 20)};   // 500
    case 5: return {QColor(212, 214, 220), QColor(130, 132, 140), QColor(80, 82, 90)};   // 100
    case 6: return {QColor(214, 216, 222), QColor(130, 132, 140), QColor(80, 82, 90), true}; // 50
    case 7: return {QColor(200, 128, 78), QColor(128, 70, 34), QColor(92, 44, 16)};      // 10
    case 8: return {QColor(224, 200, 110), QColor(150, 124, 46), QColor(100, 80, 24), true}; // 5
    default: return {QColor(236, 236, 240), QColor(160, 160, 168), QColor(96, 96, 104)}; // 1
    }
}

// Qt substitutes another family where this one is not installed, so the numeral's width can differ
// between systems.
QFont NumeralFont(int pixels)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// For the window's 66 by 34 notes the half-pixel inset puts the one-pixel outline on pixel
// centres, which keeps it sharp and inside the pixmap.
void DrawNote(QPainter& p, const QRectF& r, int yen, const Look& look)
{
    QLinearGradient shade(r.topLeft(), r.bottomRight());
    shade.setColorAt(0, look.body.lighter(112));
    shade.setColorAt(1, look.body.darker(106));
    p.setPen(QPen(look.edge, 1));
    p.setBrush(shade);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // An inner frame and a plain oval where a note carries its watermark.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.edge.lighter(130), 0.8));
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 2, 2);
    // Measured from the right edge in units of the height: at 66 by 34 the oval is 17 across and
    // runs from x = 41.52 to 58.52. Waves and numeral take their right limit from it.
    const QRectF oval(r.right() - r.height() * 0.72, r.top() + r.height() * 0.22, r.height() * 0.5, r.height() * 0.5);
    p.setBrush(QColor(255, 255, 255, 150));
    p.setPen(QPen(look.edge.lighter(120), 0.8));
    p.drawEllipse(oval);
    // A few guilloche-like waves across the left half.
    p.setPen(QPen(look.edge.lighter(140), 0.6));
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        const double y = r.top() + r.height() * (0.62 + i * 0.1);
        wave.moveTo(r.left() + 5, y);
        // Each step adds one crest and one trough, 6 pixels long. On a note 66 wide x runs 5, 11,
        // 17, 23, 29, 35, and the last wave ends at 41, just short of the oval.
        for (double x = r.left() + 5; x < oval.left() - 2; x += 6) {
            wave.quadTo(x + 1.5, y - 2, x + 3, y);
            wave.quadTo(x + 4.5, y + 2, x + 6, y);
        }
        p.drawPath(wave);
    }
    p.setPen(look.ink);
    p.setFont(NumeralFont(int(r.height() * 0.3)));
    // The box ends one pixel before the oval: 5 + (41.52 - 6) = 40.52 on a note 66 wide.
    p.drawText(QRectF(r.left() + 5, r.top() + 3, oval.left() - r.left() - 6, r.height() * 0.5),
               Qt::AlignLeft | Qt::AlignVCenter, QString::number(yen));
}

void DrawCoin(QPainter& p, const QRectF& box, int yen, const Look& look)
{
    // The shorter side sets the diameter, so a coin stays round and centred in an oblong box. In
    // 34 by 34 it is 33, from 0.5 to 33.5.
    const double d = std::min(box.width(), box.height()) - 1;
    const QRectF c(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    // The gradient's centre lies up and to the left of the coin's, which makes the light seem to
    // fall from there.
    QRadialGradient shine(c.center() - QPointF(d * 0.2, d * 0.2), d * 0.75);
    shine.setColorAt(0, look.body.lighter(125));
    shine.setColorAt(1, look.body.darker(110));
    p.setPen(QPen(look.edge, 1.2));
    p.setBrush(shine);
    p.drawEllipse(c);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.edge.lighter(125), 0.8));
    p.drawEllipse(c.adjusted(d * 0.08, d * 0.08, -d * 0.08, -d * 0.08));
    p.setPen(look.ink);
    // The hole is painted white, not cut out, so it passes for a hole on a white ground such as
    // the window's. It takes up the middle, so the numeral goes into a strip below it, and the pen
    // returns to ink because text is drawn with the pen.
    if (look.hole) {
        const double h = d * 0.24;
        p.setBrush(Qt::white);
        p.setPen(QPen(look.edge, 0.8));
        p.drawEllipse(QRectF(c.center().x() - h / 2, c.center().y() - h / 2, h, h));
        p.setPen(look.ink);
        p.setFont(NumeralFont(int(d * 0.24)));
        p.drawText(QRectF(c.left(), c.center().y() + h / 2, d, d * 0.3), Qt::AlignCenter, QString::number(yen));
    } else {
        // Three digits need a smaller size to fit: with d = 33, a coin of 100 or more gets 10
        // pixels and a smaller one 13.
        p.setFont(NumeralFont(int(d * (yen >= 100 ? 0.32 : 0.4))));
        p.drawText(c, Qt::AlignCenter, QString::number(yen));
    }
}

// A new QPixmap holds undefined pixels, so it is cleared before anyone paints on it.
QPixmap Canvas(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// k must be a valid index into Denominations, as it is not checked here.
QPixmap DenominationPicture(int k, QSize size)
{
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Denomination& d = Denominations[k];
    if (d.note)
        DrawNote(p, QRectF(QPointF(0, 0), QSizeF(size)), d.yen, LookOf(k));
    else
        DrawCoin(p, QRectF(QPointF(0, 0), QSizeF(size)), d.yen, LookOf(k));
    return pixmap;
}

QIcon ClearIcon()
{
    QPixmap pixmap = Canvas(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An eraser tilted over a wiped line.
    p.translate(16, 15);
    p.rotate(-35);
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(QColor(240, 120, 130));
    p.drawRoundedRect(QRectF(-12, -6, 14, 12), 2, 2);
    p.setBrush(QColor(110, 150, 220));
    p.drawRoundedRect(QRectF(2, -6, 10, 12), 2, 2);
    // Back to plain icon coordinates; otherwise the wiped line would be shifted and tilted with
    // the eraser.
    p.resetTransform();
    p.setPen(QPen(QColor(150, 150, 150), 2, Qt::DashLine));
    p.drawLine(QPointF(4, 28), QPointF(28, 28));
    return QIcon(pixmap);
}

QIcon PrintIcon()
{
    QPixmap pixmap = Canvas(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 80), 1.2));
    // Painted from back to front: the body covers the lower end of the incoming paper, and the
    // printed sheet then covers the lower edge of the body.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));             // paper going in
    p.setBrush(QColor(120, 130, 150));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10));            // printed sheet
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 210, 90));
    p.drawEllipse(QRectF(24, 14, 3, 3));
    return QIcon(pixmap);
}

QIcon ExitIcon()
{
    QPixmap pixmap = Canvas(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An open door and an arrow leaving through it.
    p.setPen(QPen(QColor(90, 70, 50), 1.2));
    p.setBrush(QColor(200, 160, 110));
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setBrush(QColor(160, 110, 60));
    // The free edge at x = 13 runs from 6 to 31, lower than the hinge side at x = 4, so the door
    // seems to swing towards the viewer.
    QPolygonF door{QPointF(4, 3), QPointF(13, 6), QPointF(13, 31), QPointF(4, 29)};
    p.drawPolygon(door);
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 16), QPointF(28, 16));
    p.drawLine(QPointF(24, 11), QPointF(29, 16));
    p.drawLine(QPointF(24, 21), QPointF(29, 16));
    return QIcon(pixmap);
}
