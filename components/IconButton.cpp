/*
 * Implements a clickable icon widget whose whole look is held in two values, the bevel pair and
 * the current background colour, which paintEvent merely reads. The style sets the bevels at rest;
 * Press() and Release() then change them for the mouse and for the keyboard. Hovering switches the
 * colour and, for bsIELike, the outer bevel. A mouse click counts if the button goes up inside the
 * widget, Space clicks when it is released and Enter clicks at once.
 */
#include "components/IconButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(QWidget* parent) : QWidget(parent)
{
    const QPalette pal = QApplication::palette();
    m_inColor = pal.color(QPalette::Highlight);
    m_outColor = pal.color(QPalette::Button);
    m_color = m_outColor;
    // Key events reach the widget only with the focus, and this policy lets it come by Tab as well
    // as by click.
    setFocusPolicy(Qt::StrongFocus);
    ApplyStyleBevels();
    resize(36, 36);
}

void IconButton::SetButtonStyle(IconButtonStyle s)
{
    m_buttonStyle = s;
    ApplyStyleBevels();
}

void IconButton::SetOutColor(const QColor& c)
{
    // While the mouse is over the button with ColorChange on, InColor stays visible and the new
    // colour appears when the mouse leaves.
    m_outColor = c;
    if (!underMouse() || !m_colorChange)
        m_color = c;
    update();
}

void IconButton::ApplyStyleBevels()
{
    // Both bevels are always written, so nothing of the former style remains. For example, going
    // from bsFrame to bsLowered also clears the inner bevel.
    BevelCut outer = bvNone, inner = bvNone;
    switch (m_buttonStyle) {
    case bsNone:
    case bsIELike: break;
    case bsLowered: outer = bvLowered; break;
    case bsRaised: inner = bvRaised; break;
    case bsFrame: inner = bvLowered; outer = bvRaised; break;
    case bsGroove: inner = bvRaised; outer = bvLowered; break;
    }
    m_bevels.Outer = outer;
    m_bevels.Inner = inner;
    update();
}

void IconButton::Press()
{
    // Each style changes one bevel, and Release() writes that same one, so a new style needs a
    // case in both switches.
    m_pressed = true;
    switch (m_buttonStyle) {
    case bsNone:
    case bsRaised:
    case bsIELike: m_bevels.Outer = bvLowered; break;
    case bsFrame: m_bevels.Outer = bvNone; break;
    case bsLowered: m_bevels.Inner = bvLowered; break;
    case bsGroove: m_bevels.Inner = bvNone; break;
    }
    update();
}

void IconButton::Release()
{
    m_pressed = false;
    switch (m_buttonStyle) {
    case bsNone: m_bevels.Outer = bvNone; break;
    case bsRaised:
    case bsFrame: m_bevels.Outer = bvRaised; break;
    case bsLowered: m_bevels.Inner = bvNone; break;
    case bsGroove: m_bevels.Inner = bvRaised; break;
    // A button released by the keyboard may not have the mouse over it, and this style shows a
    // bevel only when hovered.
    case bsIELike: m_bevels.Outer = underMouse() ? bvRaised : bvNone; break;
    }
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    PaintPanelBevels(p, rect(), m_bevels, m_color, false);
    if (m_icon.isNull())
        return;
    // drawPixmap into a rectangle scales; QIcon::paint would never enlarge a small icon.
    QRect target(width() / 2 - 16, height() / 2 - 16, 32, 32);
    if (m_stretch) {
        // Each comparison adds 0 or 1. A resting bsFrame has two bevels, so a 36 x 36 button
        // leaves 32 x 32 for the icon; pressed it loses the outer one and the icon gets 34 x 34.
        const int inset = (m_bevels.Outer != bvNone) + (m_bevels.Inner != bvNone);
        target = rect().adjusted(inset, inset, -inset, -inset);
    }
    if (!target.isEmpty())
        p.drawPixmap(target, m_icon.pixmap(target.size()));
}

void IconButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    const QPoint pos = e->position().toPoint();
    // Emitted before bevel and colour change, so a handler may still set the style or InColor for
    // this entry.
    emit OnMouseEnter(this, QApplication::keyboardModifiers(), pos.x(), pos.y());
    if (m_buttonStyle == bsIELike)
        m_bevels.Outer = (QApplication::mouseButtons() & Qt::LeftButton) ? bvLowered : bvRaised;
    if (m_colorChange)
        m_color = m_inColor;
    update();
}

void IconButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // A leave event has no position of its own, so the cursor is mapped to the widget; the result
    // may be negative or beyond its size.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    emit OnMouseLeave(this, QApplication::keyboardModifiers(), pos.x(), pos.y());
    if (m_buttonStyle == bsIELike)
        m_bevels.Outer = bvNone;
    if (m_colorChange)
        m_color = m_outColor;
    update();
}

void IconButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    Press();
}

void IconButton::mouseReleaseEvent(QMouseEvent* e)
{
    // A release without a recorded press, such as one already ended by the keyboard, must not
    // click.
    if (e->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // Qt sends the release to the widget that got the press even when the pointer has left it, so
    // dragging off the button cancels the click.
    const bool inside = rect().contains(e->position().toPoint());
    m_pressed = false;
    switch (m_buttonStyle) {
    case bsIELike: m_bevels.Outer = inside ? bvRaised : bvNone; update(); break;
    default: Release(); break;
    }
    // Comes last, so a handler finds the button already released.
    if (inside)
        emit OnClick();
}

void IconButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space) {
        // Holding the key sends repeated presses; only the first may count.
        if (!e->isAutoRepeat() && !m_spaceDown) {
            m_spaceDown = true;
            Press();
        }
        return;
    }
    if (m_spaceDown) { // any other key cancels a press by Space
        m_spaceDown = false;
        Release();
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The click is emitted between the two calls, so a handler sees Pressed() as true, unlike
        // after a mouse click.
        Press();
        emit OnClick();
        Release();
        return;
    }
    QWidget::keyPressEvent(e);
}

void IconButton::keyReleaseEvent(QKeyEvent* e)
{
    // Repeated releases of a held key are ignored, and m_spaceDown is false if another key
    // cancelled the press, so neither clicks.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        emit OnClick();
        Release();
        return;
    }
    QWidget::keyReleaseEvent(e);
}
