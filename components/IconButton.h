// Panel-like button showing a 32 x 32 icon, with bevel styles, hover colour and keyboard pressing.
#pragma once

#include "components/PanelBevel.h"

#include <QIcon>
#include <QWidget>

enum TIconButtonStyle { bsNone, bsLowered, bsRaised, bsFrame, bsGroove, bsIELike };

class IconButton : public QWidget {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);

    QIcon Icon() const { return FIcon; }
    void SetIcon(const QIcon& icon) { FIcon = icon; update(); }
    TIconButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TIconButtonStyle s);
    bool ColorChange() const { return FColorChange; }
    void SetColorChange(bool on) { FColorChange = on; }
    QColor InColor() const { return FInColor; }
    void SetInColor(const QColor& c) { FInColor = c; }
    QColor OutColor() const { return FOutColor; }
    void SetOutColor(const QColor& c);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool on) { FStretch = on; update(); }
    // The background colour now shown (OutColor, or InColor while the mouse is over it).
    QColor Color() const { return FColor; }
    PanelBevels Bevels() const { return FBevels; }
    bool Pressed() const { return FPressed; }

signals:
    void OnClick();
    void OnMouseEnter(IconButton* sender, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseLeave(IconButton* sender, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void ApplyStyleBevels();
    void Press();
    void Release();

    QIcon FIcon;
    TIconButtonStyle FButtonStyle = bsFrame;
    bool FColorChange = true;
    QColor FInColor, FOutColor, FColor;
    bool FStretch = false;
    PanelBevels FBevels;
    bool FPressed = false;
    bool FSpaceDown = false;
};
