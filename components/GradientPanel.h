// Title and side panel: gradient, flat or bitmap background and a caption with a text effect; optionally movable.
#pragma once

#include "components/PanelBevel.h"

#include <QPixmap>
#include <QWidget>

enum TBackGroundEffect {
    bdFlat, bdStretchImage, bdTileImage, bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut
};
enum TTextEffect { tenone, teShadow, teRaised, teLowered, teEmbossed };
enum TTextRotation { trNone, TrUp, TrDown };
enum TVertAlign { vlTop, vlCenter, VlBottom };

class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& s) { FCaption = s; update(); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; update(); }
    PanelBevels Bevels() const { return FBevels; }
    void SetBevels(const PanelBevels& b) { FBevels = b; update(); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& c) { FColor = c; update(); }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c) { FFontColor = c; update(); }

    TBackGroundEffect BackGroundEffect() const { return FBackGroundEffect; }
    void SetBackGroundEffect(TBackGroundEffect e) { FBackGroundEffect = e; update(); }
    QColor ColorStart() const { return FColorStart; }
    void SetColorStart(const QColor& c) { FColorStart = c; update(); }
    QColor ColorEnd() const { return FColorEnd; }
    void SetColorEnd(const QColor& c) { FColorEnd = c; update(); }
    QColor ColorShadow() const { return FColorShadow; }
    void SetColorShadow(const QColor& c) { FColorShadow = c; update(); }
    QPixmap Bitmap() const { return FBitmap; }
    void SetBitmap(const QPixmap& b) { FBitmap = b; update(); }
    TTextEffect TextEffect() const { return FTextEffect; }
    void SetTextEffect(TTextEffect e) { FTextEffect = e; update(); }
    TTextRotation TextRotation() const { return FTextRotation; }
    void SetTextRotation(TTextRotation r) { FTextRotation = r; update(); }
    TVertAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TVertAlign v) { FVertAlign = v; update(); }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on) { FCtl3D = on; update(); }
    bool Moveable() const { return FMoveable; }
    void SetMoveable(bool on);
    int Marge() const { return FMarge; }
    void SetMarge(int m) { FMarge = m; }

signals:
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
    Qt::Edges HitEdges(const QPoint& pos) const;

    QString FCaption;
    TAlignment FAlignment = taCenter;
    PanelBevels FBevels;
    QColor FColor;
    QColor FFontColor = Qt::black;
    TBackGroundEffect FBackGroundEffect = bdVertIn;
    QColor FColorStart{0, 128, 128};
    QColor FColorEnd{255, 255, 255};
    QColor FColorShadow{128, 128, 128};
    QPixmap FBitmap;
    TTextEffect FTextEffect = teShadow;
    TTextRotation FTextRotation = trNone;
    TVertAlign FVertAlign = vlCenter;
    bool FCtl3D = false;
    bool FMoveable = false;
    int FMarge = 6;
    // Dragging state while moved or sized with the mouse.
    Qt::Edges FDragEdges;
    bool FDragging = false;
    QPoint FDragStart;
    QRect FDragGeometry;
};
