// Title and side panel: gradient, flat or bitmap background and a caption with a text effect; optionally movable.
#pragma once

#include "components/PanelBevel.h"

#include <QPixmap>
#include <QWidget>

// Gradient effects come in pairs that share their drawing code with the two colours exchanged:
// bdUp has ColorStart at the top, bdDown at the bottom. In the In and Out pairs one colour lies at
// both edges and the other in the middle.
enum BackgroundEffect {
    bdFlat, bdStretchImage, bdTileImage, bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut
};
enum PanelTextEffect { tenone, teShadow, teRaised, teLowered, teEmbossed };
enum PanelTextRotation { trNone, TrUp, TrDown };
enum VerticalAlign { vlTop, vlCenter, VlBottom };

class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& s) { m_caption = s; update(); }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; update(); }
    PanelBevels Bevels() const { return m_bevels; }
    // Bevels() returns a copy, so a change to one bevel value must be passed back through here to
    // take effect.
    void SetBevels(const PanelBevels& b) { m_bevels = b; update(); }
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c) { m_color = c; update(); }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c) { m_fontColor = c; update(); }

    BackgroundEffect BackGroundEffect() const { return m_backGroundEffect; }
    void SetBackGroundEffect(BackgroundEffect e) { m_backGroundEffect = e; update(); }
    QColor ColorStart() const { return m_colorStart; }
    void SetColorStart(const QColor& c) { m_colorStart = c; update(); }
    QColor ColorEnd() const { return m_colorEnd; }
    void SetColorEnd(const QColor& c) { m_colorEnd = c; update(); }
    QColor ColorShadow() const { return m_colorShadow; }
    // Used by each text effect except tenone, not only by teShadow.
    void SetColorShadow(const QColor& c) { m_colorShadow = c; update(); }
    QPixmap Bitmap() const { return m_bitmap; }
    // A null pixmap is accepted; the image effects then paint a flat ColorStart.
    void SetBitmap(const QPixmap& b) { m_bitmap = b; update(); }
    PanelTextEffect TextEffect() const { return m_textEffect; }
    void SetTextEffect(PanelTextEffect e) { m_textEffect = e; update(); }
    PanelTextRotation TextRotation() const { return m_textRotation; }
    void SetTextRotation(PanelTextRotation r) { m_textRotation = r; update(); }
    VerticalAlign VertAlign() const { return m_vertAlign; }
    void SetVertAlign(VerticalAlign v) { m_vertAlign = v; update(); }
    bool Ctl3D() const { return m_ctl3D; }
    // Insets the image effects by the bevels and affects the final bevel pass; the gradients keep
    // the full area either way.
    void SetCtl3D(bool on) { m_ctl3D = on; update(); }
    bool Moveable() const { return m_moveable; }
    void SetMoveable(bool on);
    int Marge() const { return m_marge; }
    // Needs no repaint, as the margin is never drawn and is read at the next mouse event. With 0
    // there are no edge strips, so the panel can be moved but not sized.
    void SetMarge(int m) { m_marge = m; }

signals:
    // Emitted from moveEvent, so also while sizing at the left or top edge, which shifts the
    // position.
    void OnPanelMove();

protected:
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PaintBackground(QPainter& p);
    void PaintCaption(QPainter& p);
    // Expects widget coordinates; an empty result means the interior.
    Qt::Edges HitEdges(const QPoint& pos) const;

    QString m_caption;
    TextAlignment m_alignment = taCenter;
    PanelBevels m_bevels;
    // Filled in by the constructor from the palette's button colour.
    QColor m_color;
    QColor m_fontColor = Qt::black;
    // With this default ColorStart lies at the left and right edges and ColorEnd in the middle.
    BackgroundEffect m_backGroundEffect = bdVertIn;
    QColor m_colorStart{0, 128, 128};
    QColor m_colorEnd{255, 255, 255};
    QColor m_colorShadow{128, 128, 128};
    QPixmap m_bitmap;
    PanelTextEffect m_textEffect = teShadow;
    PanelTextRotation m_textRotation = trNone;
    VerticalAlign m_vertAlign = vlCenter;
    bool m_ctl3D = false;
    bool m_moveable = false;
    // Width in pixels of the strip along each edge that sizes instead of moves.
    int m_marge = 6;
    // Dragging state while moved or sized with the mouse.
    Qt::Edges m_dragEdges;
    bool m_dragging = false;
    // Global position of the press. Together with m_dragGeometry and m_dragEdges it has meaning
    // only while m_dragging is true.
    QPoint m_dragStart;
    QRect m_dragGeometry;
};
