#include "components/GradientButton.h"

#include "components/PanelBevel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

QColor Mix(const QColor& a, const QColor& b, int i, int steps)
{
    return QColor(a.red() + (b.red() - a.red()) * i / steps, a.green() + (b.green() - a.green()) * i / steps,
                  a.blue() + (b.blue() - a.blue()) * i / steps);
}

// The caption without accelerator markers ("&&" stays one "&").
QString PlainCaption(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size())
            ++i;
        else if (s[i] == u'&')
            continue;
        out += s[i];
    }
    return out;
}

} // namespace

GradientButton::GradientButton(QWidget* parent) : QAbstractButton(parent)
{
    FBtnHiliteClr = BtnHighlightColor();
    FBtnShadowClr = BtnShadowColor();
    FTxtHiliteClr = BtnHighlightColor();
    FTxtShadowClr = BtnShadowColor();
    setFocusPolicy(Qt::StrongFocus);
    resize(75, 25);
}

void GradientButton::SetBtnFrameSize(int size)
{
    if (size < 0 || size > width() / 2 - 5 || size > height() / 2 - 5)
        return;
    FBtnFrameSize = size;
    update();
}

void GradientButton::ApplyPreset(TGradPreset preset)
{
    struct Scheme {
        QColor begin, end;
        const char* family;
        int size;
        bool bold;
        QColor font;
        TGradientStyle style;
        TTextShadeType shade;
        TTextStyle text;
        QColor txtHi, txtSh, btnHi, btnSh; // invalid = the system colours
    };
    static const Scheme schemes[] = {
        {{0, 0, 128}, {0, 255, 255}, "MS Sans Serif", 8, false, Qt::black, gsVertCenter, stLight, tsRaised, {}, {}, {}, {}},
        {{255, 255, 0}, {128, 128, 0}, "Arial", 10, true, {187, 187, 0}, gsVertical, stHeavy, tsRaised,
         {255, 255, 191}, {113, 113, 0}, {255, 255, 179}, {97, 97, 97}},
        {Qt::black, {0, 255, 0}, "Courier", 8, false, {0, 128, 0}, gsRectangle, stLight, tsRaised,
         {172, 255, 172}, {0, 64, 0}, {}, {}},
        {{206, 206, 206}, {95, 95, 95}, "Times New Roman", 10, true, Qt::black, gsVertical, stHeavy, tsInset,
         {}, {}, Qt::white, Qt::black},
        {{255, 255, 0}, {255, 0, 0}, "MS Sans Serif", 8, true, {64, 0, 0}, gsHorizontal, stHeavy, tsRaised,
         {230, 231, 207}, {176, 88, 0}, {}, {}},
    };
    const Scheme& s = schemes[int(preset)];
    FPresets = preset;
    FBeginColor = s.begin;
    FEndColor = s.end;
    QFont f(QString::fromLatin1(s.family), s.size);
    f.setBold(s.bold);
    setFont(f);
    FFontColor = s.font;
    FGradientStyle = s.style;
    FTextShadeType = s.shade;
    FTextStyle = s.text;
    FTxtHiliteClr = s.txtHi.isValid() ? s.txtHi : BtnHighlightColor();
    FTxtShadowClr = s.txtSh.isValid() ? s.txtSh : BtnShadowColor();
    FBtnHiliteClr = s.btnHi.isValid() ? s.btnHi : BtnHighlightColor();
    FBtnShadowClr = s.btnSh.isValid() ? s.btnSh : BtnShadowColor();
    update();
}

void GradientButton::PaintGradient(QPainter& p, const QSize& size) const
{
    const int w = size.width(), h = size.height();
    const QColor& a = FBeginColor;
    const QColor& b = FEndColor;
    switch (FGradientStyle) {
    case gsHorizontal:
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRect(i * w / 256, 0, (i + 1) * w / 256 - i * w / 256, h), Mix(a, b, i, 255));
        break;
    case gsVertical:
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRect(0, i * h / 256, w, (i + 1) * h / 256 - i * h / 256), Mix(a, b, i, 255));
        break;
    case gsRectangle: {
        const double dx = w / 2.0 / 255, dy = h / 2.0 / 255;
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRectF(-1 + i * dx, -1 + i * dy, w + 2 - 2 * i * dx, h + 2 - 2 * i * dy), Mix(a, b, i, 255));
        break;
    }
    case gsElliptic: {
        p.fillRect(0, 0, w, h, a);
        p.setPen(Qt::NoPen);
        p.setRenderHint(QPainter::Antialiasing, false);
        const double dx = w / 155.0, dy = h / 155.0;
        for (int i = 0; i < 156; ++i) {
            p.setBrush(Mix(a, b, i, 155));
            p.drawEllipse(QRectF(-w / 2.0 + i * dx, -h / 2.0 + i * dy, 2.0 * w - 2 * i * dx, 2.0 * h - 2 * i * dy));
        }
        break;
    }
    case gsVertCenter: {
        const int half = std::max(1, h / 2);
        for (int y = 0; y <= h / 2; ++y) {
            const QColor c = Mix(a, b, std::min(y, half), half);
            p.fillRect(0, y, w, 1, c);
            p.fillRect(0, h - 1 - y, w, 1, c);
        }
        break;
    }
    case gsHorizCenter: {
        const int half = std::max(1, w / 2);
        for (int x = 0; x <= w / 2; ++x) {
            const QColor c = Mix(a, b, std::min(x, half), half);
            p.fillRect(x, 0, 1, h, c);
            p.fillRect(w - 1 - x, 0, 1, h, c);
        }
        break;
    }
    }
}

void GradientButton::paintEvent(QPaintEvent*)
{
    // Composed off screen and copied in one piece, so the face never flickers.
    QPixmap face(size());
    {
        QPainter p(&face);
        PaintGradient(p, size());
        const bool pressed = isDown();
        QRect r = rect();
        Frame3D(p, r, pressed ? FBtnShadowClr : FBtnHiliteClr, pressed ? FBtnHiliteClr : FBtnShadowClr, FBtnFrameSize);

        const QString caption = PlainCaption(text());
        p.setFont(font());
        const QFontMetrics fm(font());
        const int x = (width() - fm.horizontalAdvance(caption)) / 2 + (pressed ? 1 : 0);
        const int y = (height() - fm.height()) / 2 + fm.ascent() + (pressed ? 1 : 0);
        auto draw = [&](int dx, int dy, const QColor& c) {
            p.setPen(c);
            p.drawText(x + dx, y + dy, caption);
        };
        if (FTextStyle == tsRaised) {
            draw(-1, -1, FTxtHiliteClr);
            if (FTextShadeType == stHeavy)
                draw(1, 1, FTxtShadowClr);
        } else if (FTextStyle == tsInset) {
            if (FTextShadeType == stHeavy)
                draw(-1, -1, FTxtShadowClr);
            draw(1, 1, FTxtHiliteClr);
        }
        // A disabled button must look unusable: its caption greys out.
        draw(0, 0, isEnabled() ? FFontColor : palette().color(QPalette::Disabled, QPalette::WindowText));

        if (FShowFocus && hasFocus()) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(2, 2, -3, -3));
        }
    }
    QPainter(this).drawPixmap(0, 0, face);
}

void GradientButton::Swap()
{
    std::swap(FBeginColor, FEndColor);
    FSwapped = !FSwapped;
}

void GradientButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && FSwapColors && !FSwapped)
        Swap();
    QAbstractButton::mousePressEvent(e);
}

void GradientButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && FSwapped)
        Swap();
    QAbstractButton::mouseReleaseEvent(e);
}

void GradientButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void GradientButton::enterEvent(QEnterEvent* e)
{
    QAbstractButton::enterEvent(e);
    emit OnMouseEnter();
}

void GradientButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    emit OnMouseLeave();
}
