/*
 * Draws a push button with a gradient face, a bevelled frame and a shaded caption, and can
 * exchange the two gradient colours while the left button is held. Setters and presets store the
 * look in members, and paintEvent turns it into pixels: gradient first, then frame, caption and
 * focus mark, each over the one before. Mouse handlers change the colours before handing the event
 * to QAbstractButton, which keeps the pressed state and raises the clicks.
 */
#include "components/GradientButton.h"

#include "components/PanelBevel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Integer blend that gives a at i = 0 and b at i = steps, so steps must not be 0. From 0 to 255,
// step 64 of 128 gives 127, the fraction being dropped.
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
        // Skips the marker and lets the next character through whatever it is: "&Save && Exit"
        // becomes "Save & Exit". A lone "&" at the end is dropped.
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
    m_btnHiliteClr = BtnHighlightColor();
    m_btnShadowClr = BtnShadowColor();
    m_txtHiliteClr = BtnHighlightColor();
    m_txtShadowClr = BtnShadowColor();
    setFocusPolicy(Qt::StrongFocus);
    resize(75, 25);
}

void GradientButton::SetBtnFrameSize(int size)
{
    // At 75 by 25 pixels the height decides: 25 / 2 - 5 allows up to 7. A larger or negative size
    // is ignored and the old one stays.
    if (size < 0 || size > width() / 2 - 5 || size > height() / 2 - 5)
        return;
    m_btnFrameSize = size;
    update();
}

void GradientButton::ApplyPreset(GradientPreset preset)
{
    struct Scheme {
        QColor begin, end;
        const char* family;
        int size;
        bool bold;
        QColor font;
        GradientShape style;
        TextShade shade;
        ButtonTextStyle text;
        QColor txtHi, txtSh, btnHi, btnSh; // invalid = the system colours
    };
    // Indexed by the value of GradientPreset, so the rows must stay in the order of that enum.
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
    m_presets = preset;
    m_beginColor = s.begin;
    m_endColor = s.end;
    QFont f(QString::fromLatin1(s.family), s.size);
    f.setBold(s.bold);
    setFont(f);
    m_fontColor = s.font;
    m_gradientStyle = s.style;
    m_textShadeType = s.shade;
    m_textStyle = s.text;
    m_txtHiliteClr = s.txtHi.isValid() ? s.txtHi : BtnHighlightColor();
    m_txtShadowClr = s.txtSh.isValid() ? s.txtSh : BtnShadowColor();
    m_btnHiliteClr = s.btnHi.isValid() ? s.btnHi : BtnHighlightColor();
    m_btnShadowClr = s.btnSh.isValid() ? s.btnSh : BtnShadowColor();
    update();
}

void GradientButton::PaintGradient(QPainter& p, const QSize& size) const
{
    const int w = size.width(), h = size.height();
    const QColor& a = m_beginColor;
    const QColor& b = m_endColor;
    switch (m_gradientStyle) {
    case gsHorizontal:
        // Each strip ends where the next begins, so integer rounding leaves no gaps. At width 75,
        // strips 0 to 2 are empty and strip 3 fills column 0.
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRect(i * w / 256, 0, (i + 1) * w / 256 - i * w / 256, h), Mix(a, b, i, 255));
        break;
    case gsVertical:
        for (int i = 0; i < 256; ++i)
            p.fillRect(QRect(0, i * h / 256, w, (i + 1) * h / 256 - i * h / 256), Mix(a, b, i, 255));
        break;
    case gsRectangle: {
        // The rectangles shrink towards a 2 pixel square in the middle, each painted over the
        // last, so they must run from the outside in.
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
        // At least 1, as Mix divides by it. Rows are painted in pairs from both edges; at height
        // 25 the pairs meet in row 12, in the end colour.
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
        Frame3D(p, r, pressed ? m_btnShadowClr : m_btnHiliteClr, pressed ? m_btnHiliteClr : m_btnShadowClr, m_btnFrameSize);

        const QString caption = PlainCaption(text());
        p.setFont(font());
        const QFontMetrics fm(font());
        const int x = (width() - fm.horizontalAdvance(caption)) / 2 + (pressed ? 1 : 0);
        const int y = (height() - fm.height()) / 2 + fm.ascent() + (pressed ? 1 : 0);
        auto draw = [&](int dx, int dy, const QColor& c) {
            p.setPen(c);
            p.drawText(x + dx, y + dy, caption);
        };
        // Shading goes on first and the caption last, so that just the offset edges of the shading
        // show.
        if (m_textStyle == tsRaised) {
            draw(-1, -1, m_txtHiliteClr);
            if (m_textShadeType == stHeavy)
                draw(1, 1, m_txtShadowClr);
        } else if (m_textStyle == tsInset) {
            if (m_textShadeType == stHeavy)
                draw(-1, -1, m_txtShadowClr);
            draw(1, 1, m_txtHiliteClr);
        }
        // A disabled button must look unusable: its caption greys out.
        draw(0, 0, isEnabled() ? m_fontColor : palette().color(QPalette::Disabled, QPalette::WindowText));

        if (m_showFocus && hasFocus()) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            // The gsElliptic gradient leaves its last brush set, and drawRect would fill the face
            // with it.
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(2, 2, -3, -3));
        }
    }
    QPainter(this).drawPixmap(0, 0, face);
}

void GradientButton::Swap()
{
    std::swap(m_beginColor, m_endColor);
    m_swapped = !m_swapped;
}

void GradientButton::mousePressEvent(QMouseEvent* e)
{
    // Done before the base class repaints for the press, so the pressed face shows the exchanged
    // colours. The m_swapped test keeps a second press from undoing the exchange.
    if (e->button() == Qt::LeftButton && m_swapColors && !m_swapped)
        Swap();
    QAbstractButton::mousePressEvent(e);
}

void GradientButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Goes by m_swapped rather than m_swapColors, so the colours return even if the option was
    // switched off during the press, and slots of clicked() find them restored.
    if (e->button() == Qt::LeftButton && m_swapped)
        Swap();
    QAbstractButton::mouseReleaseEvent(e);
}

void GradientButton::keyPressEvent(QKeyEvent* e)
{
    // Auto-repeat is left to the base class, so holding Return does not click again and again
    // here.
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
