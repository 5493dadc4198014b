#include "components/IconButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

IconButton::IconButton(QWidget* parent) : QWidget(parent)
{
    const QPalette pal = QApplication::palette();
    FInColor = pal.color(QPalette::Highlight);
    FOutColor = pal.color(QPalette::Button);
    FColor = FOutColor;
    setFocusPolicy(Qt::StrongFocus);
    ApplyStyleBevels();
    resize(36, 36);
}

void IconButton::SetButtonStyle(TIconButtonStyle s)
{
    FButtonStyle = s;
    ApplyStyleBevels();
}

void IconButton::SetOutColor(const QColor& c)
{
    FOutColor = c;
    if (!underMouse() || !FColorChange)
        FColor = c;
    update();
}

void IconButton::ApplyStyleBevels()
{
    TBevelCut outer = bvNone, inner = bvNone;
    switch (FButtonStyle) {
    case bsNone:
    case bsIELike: break;
    case bsLowered: outer = bvLowered; break;
    case bsRaised: inner = bvRaised; break;
    case bsFrame: inner = bvLowered; outer = bvRaised; break;
    case bsGroove: inner = bvRaised; outer = bvLowered; break;
    }
    FBevels.Outer = outer;
    FBevels.Inner = inner;
    update();
}

void IconButton::Press()
{
    FPressed = true;
    switch (FButtonStyle) {
    case bsNone:
    case bsRaised:
    case bsIELike: FBevels.Outer = bvLowered; break;
    case bsFrame: FBevels.Outer = bvNone; break;
    case bsLowered: FBevels.Inner = bvLowered; break;
    case bsGroove: FBevels.Inner = bvNone; break;
    }
    update();
}

void IconButton::Release()
{
    FPressed = false;
    switch (FButtonStyle) {
    case bsNone: FBevels.Outer = bvNone; break;
    case bsRaised:
    case bsFrame: FBevels.Outer = bvRaised; break;
    case bsLowered: FBevels.Inner = bvNone; break;
    case bsGroove: FBevels.Inner = bvRaised; break;
    case bsIELike: FBevels.Outer = underMouse() ? bvRaised : bvNone; break;
    }
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FColor);
    PaintPanelBevels(p, rect(), FBevels, FColor, false);
    if (FIcon.isNull())
        return;
    // drawPixmap into a rectangle scales; QIcon::paint would never enlarge a small icon.
    QRect target(width() / 2 - 16, height() / 2 - 16, 32, 32);
    if (FStretch) {
        const int inset = (FBevels.Outer != bvNone) + (FBevels.Inner != bvNone);
        target = rect().adjusted(inset, inset, -inset, -inset);
    }
    if (!target.isEmpty())
        p.drawPixmap(target, FIcon.pixmap(target.size()));
}

void IconButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    const QPoint pos = e->position().toPoint();
    emit OnMouseEnter(this, QApplication::keyboardModifiers(), pos.x(), pos.y());
    if (FButtonStyle == bsIELike)
        FBevels.Outer = (QApplication::mouseButtons() & Qt::LeftButton) ? bvLowered : bvRaised;
    if (FColorChange)
        FColor = FInColor;
    update();
}

void IconButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    const QPoint pos = mapFromGlobal(QCursor::pos());
    emit OnMouseLeave(this, QApplication::keyboardModifiers(), pos.x(), pos.y());
    if (FButtonStyle == bsIELike)
        FBevels.Outer = bvNone;
    if (FColorChange)
        FColor = FOutColor;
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
    if (e->button() != Qt::LeftButton || !FPressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const bool inside = rect().contains(e->position().toPoint());
    FPressed = false;
    switch (FButtonStyle) {
    case bsIELike: FBevels.Outer = inside ? bvRaised : bvNone; update(); break;
    default: Release(); break;
    }
    if (inside)
        emit OnClick();
}

void IconButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space) {
        if (!e->isAutoRepeat() && !FSpaceDown) {
            FSpaceDown = true;
            Press();
        }
        return;
    }
    if (FSpaceDown) { // any other key cancels a press by Space
        FSpaceDown = false;
        Release();
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Press();
        emit OnClick();
        Release();
        return;
    }
    QWidget::keyPressEvent(e);
}

void IconButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && FSpaceDown) {
        FSpaceDown = false;
        emit OnClick();
        Release();
        return;
    }
    QWidget::keyReleaseEvent(e);
}
