// Push button with a gradient face, a 3D frame and a raised or inset caption.
#pragma once

#include <QAbstractButton>
#include <QColor>

// The three plain enums put their values straight into the global scope, so the prefixes gs, ts
// and st are what keeps them from clashing with values of other enums.
enum GradientShape { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum ButtonTextStyle { tsNormal, tsRaised, tsInset };
enum TextShade { stLight, stHeavy };
enum class GradientPreset { None, GoldCoast, LimeBox, Aluminum, SunRise };

// QAbstractButton supplies text(), clicked() and the pressed state, while this class adds the
// look, colours and hover signals.
class GradientButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);

    QColor BeginColor() const { return m_beginColor; }
    // Like the other colour setters it stores first and then calls update(), which only schedules
    // a paint, so several setters in a row cost one repaint.
    void SetBeginColor(const QColor& c) { m_beginColor = c; update(); }
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor& c) { m_endColor = c; update(); }
    GradientShape GradientStyle() const { return m_gradientStyle; }
    void SetGradientStyle(GradientShape s) { m_gradientStyle = s; update(); }
    QColor BtnHiliteClr() const { return m_btnHiliteClr; }
    void SetBtnHiliteClr(const QColor& c) { m_btnHiliteClr = c; update(); }
    QColor BtnShadowClr() const { return m_btnShadowClr; }
    void SetBtnShadowClr(const QColor& c) { m_btnShadowClr = c; update(); }
    int BtnFrameSize() const { return m_btnFrameSize; }
    // Accepts only sizes up to half the width - 5 and half the height - 5.
    void SetBtnFrameSize(int size);
    QColor TxtHiliteClr() const { return m_txtHiliteClr; }
    void SetTxtHiliteClr(const QColor& c) { m_txtHiliteClr = c; update(); }
    QColor TxtShadowClr() const { return m_txtShadowClr; }
    void SetTxtShadowClr(const QColor& c) { m_txtShadowClr = c; update(); }
    ButtonTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(ButtonTextStyle s) { m_textStyle = s; update(); }
    TextShade TextShadeType() const { return m_textShadeType; }
    void SetTextShadeType(TextShade t) { m_textShadeType = t; update(); }
    bool SwapColors() const { return m_swapColors; }
    // Stores the flag without calling update(), so this call alone does not redraw the face.
    void SetSwapColors(bool on) { m_swapColors = on; }
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool on) { m_showFocus = on; update(); }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c) { m_fontColor = c; update(); }
    // A scheme is a design-time choice: setting it at run time only records it; ApplyPreset() applies one.
    GradientPreset Presets() const { return m_presets; }
    void SetPresets(GradientPreset preset) { m_presets = preset; }
    void ApplyPreset(GradientPreset preset);

    // Does not depend on caption, font or frame size, so a layout relying on it will not widen the
    // button for a long text. At this height the frame limit is 25 / 2 - 5 = 7.5, so 7 is the
    // largest whole frame size.
    QSize sizeHint() const override { return QSize(75, 25); }

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    // QAbstractButton leaves this pure virtual, so the class could not be instantiated without it.
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void PaintGradient(QPainter& p, const QSize& size) const;
    void Swap();

    QColor m_beginColor{0, 0, 128};
    QColor m_endColor{0, 255, 255};
    GradientShape m_gradientStyle = gsVertCenter;
    // Has no initialiser here, and a default QColor is invalid, so this and the other colours
    // without one need a value before they are drawn with.
    QColor m_btnHiliteClr;
    QColor m_btnShadowClr;
    int m_btnFrameSize = 1;
    QColor m_txtHiliteClr;
    QColor m_txtShadowClr;
    ButtonTextStyle m_textStyle = tsRaised;
    TextShade m_textShadeType = stLight;
    bool m_swapColors = true;
    bool m_showFocus = true;
    QColor m_fontColor = Qt::black;
    GradientPreset m_presets = GradientPreset::None;
    // Internal state with no accessor; m_swapColors is the setting a caller sees.
    bool m_swapped = false;
};
