// Push button with a gradient face, a 3D frame and a raised or inset caption.
#pragma once

#include <QAbstractButton>
#include <QColor>

enum TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum TTextStyle { tsNormal, tsRaised, tsInset };
enum TTextShadeType { stLight, stHeavy };
enum class TGradPreset { None, GoldCoast, LimeBox, Aluminum, SunRise };

class GradientButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);

    QColor BeginColor() const { return FBeginColor; }
    void SetBeginColor(const QColor& c) { FBeginColor = c; update(); }
    QColor EndColor() const { return FEndColor; }
    void SetEndColor(const QColor& c) { FEndColor = c; update(); }
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle s) { FGradientStyle = s; update(); }
    QColor BtnHiliteClr() const { return FBtnHiliteClr; }
    void SetBtnHiliteClr(const QColor& c) { FBtnHiliteClr = c; update(); }
    QColor BtnShadowClr() const { return FBtnShadowClr; }
    void SetBtnShadowClr(const QColor& c) { FBtnShadowClr = c; update(); }
    int BtnFrameSize() const { return FBtnFrameSize; }
    // Accepts only sizes up to half the width - 5 and half the height - 5.
    void SetBtnFrameSize(int size);
    QColor TxtHiliteClr() const { return FTxtHiliteClr; }
    void SetTxtHiliteClr(const QColor& c) { FTxtHiliteClr = c; update(); }
    QColor TxtShadowClr() const { return FTxtShadowClr; }
    void SetTxtShadowClr(const QColor& c) { FTxtShadowClr = c; update(); }
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle s) { FTextStyle = s; update(); }
    TTextShadeType TextShadeType() const { return FTextShadeType; }
    void SetTextShadeType(TTextShadeType t) { FTextShadeType = t; update(); }
    bool SwapColors() const { return FSwapColors; }
    void SetSwapColors(bool on) { FSwapColors = on; }
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool on) { FShowFocus = on; update(); }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c) { FFontColor = c; update(); }
    // A scheme is a design-time choice: setting it at run time only records it; ApplyPreset() applies one.
    TGradPreset Presets() const { return FPresets; }
    void SetPresets(TGradPreset preset) { FPresets = preset; }
    void ApplyPreset(TGradPreset preset);

    QSize sizeHint() const override { return QSize(75, 25); }

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void PaintGradient(QPainter& p, const QSize& size) const;
    void Swap();

    QColor FBeginColor{0, 0, 128};
    QColor FEndColor{0, 255, 255};
    TGradientStyle FGradientStyle = gsVertCenter;
    QColor FBtnHiliteClr;
    QColor FBtnShadowClr;
    int FBtnFrameSize = 1;
    QColor FTxtHiliteClr;
    QColor FTxtShadowClr;
    TTextStyle FTextStyle = tsRaised;
    TTextShadeType FTextShadeType = stLight;
    bool FSwapColors = true;
    bool FShowFocus = true;
    QColor FFontColor = Qt::black;
    TGradPreset FPresets = TGradPreset::None;
    bool FSwapped = false;
};
