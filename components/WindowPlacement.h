// Where the program's own windows go: dialogs over the window that opened them and inside the screen,
// drop-down lists below their box.
#pragma once

#include <QProxyStyle>
#include <QRect>

class QWidget;

// `size` at `centre`, made to fit `screen` (shrunk if larger, moved in if it sticks out).
QRect FitCentredIn(const QRect& screen, QSize size, QPoint centre);

// Places `dialog` centred over its parent window (or its screen without one), inside the screen's
// available area; called before it is shown.
void PlaceOverParent(QWidget* dialog);

// The program's style: tool tips after 600 ms, and a combo box's list opens below the box (within the
// screen) rather than over it.
class ProgramStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};
