// Panel-like button showing a 32 x 32 icon, with bevel styles, hover colour and keyboard pressing.
#pragma once

#include "components/PanelBevel.h"

#include <QIcon>
#include <QWidget>

// At rest the outer and inner bevels are lowered and none for bsLowered, none and raised for
// bsRaised, raised and lowered for bsFrame, lowered and raised for bsGroove. The other two have
// none, but bsIELike gets a raised outer bevel under the mouse.
enum IconButtonStyle { bsNone, bsLowered, bsRaised, bsFrame, bsGroove, bsIELike };

class IconButton : public QWidget {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);

    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon) { m_icon = icon; update(); }
    IconButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(IconButtonStyle s);
    bool ColorChange() const { return m_colorChange; }
    // Read when the mouse enters or leaves and in SetOutColor(), so nothing changes at the moment
    // of the call.
    void SetColorChange(bool on) { m_colorChange = on; }
    QColor InColor() const { return m_inColor; }
    // Shows from the next time the mouse enters.
    void SetInColor(const QColor& c) { m_inColor = c; }
    QColor OutColor() const { return m_outColor; }
    void SetOutColor(const QColor& c);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on) { m_stretch = on; update(); }
    // The background colour now shown (OutColor, or InColor while the mouse is over it).
    QColor Color() const { return m_color; }
    // The bevels as now drawn, which change with pressing and hovering. There is no setter,
    // because the style determines them.
    PanelBevels Bevels() const { return m_bevels; }
    bool Pressed() const { return m_pressed; }

signals:
    void OnClick();
    // Position in widget coordinates, before the hover look is applied.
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

    QIcon m_icon;
    IconButtonStyle m_buttonStyle = bsFrame;
    bool m_colorChange = true;
    // m_color is the one painted; it holds a copy of one of the other two.
    QColor m_inColor, m_outColor, m_color;
    bool m_stretch = false;
    PanelBevels m_bevels;
    bool m_pressed = false;
    // Marks a press made by Space, while m_pressed is set by the mouse and the keyboard alike.
    bool m_spaceDown = false;
};
