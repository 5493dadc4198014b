/*
 * Centres a dialog over its parent window, or on the screen without one, and keeps it inside the
 * available area; a proxy style also fixes two style hints.
 */
#include "components/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect FitCentredIn(const QRect& screen, QSize size, QPoint centre)
{
    // Must come before the clamps: a size larger than the screen would put their upper bound below
    // the lower one, which std::clamp does not allow.
    size = size.boundedTo(screen.size());
    QRect r(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    // QRect's right() is left + width - 1, hence the + 1.
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() - r.height() + 1));
    return r;
}

void PlaceOverParent(QWidget* dialog)
{
    const QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QScreen* screen = parent && parent->screen() ? parent->screen() : dialog->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QPoint centre = parent ? parent->frameGeometry().center() : available.center();
    // The frame (title bar and borders) is outside the geometry: room is left for it.
    const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
    const QRect placed = FitCentredIn(available, dialog->size() + frame, centre);
    // resize() takes the size without the frame, while move() positions the frame's corner.
    dialog->resize(placed.size() - frame);
    dialog->move(placed.topLeft());
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return 600;
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
