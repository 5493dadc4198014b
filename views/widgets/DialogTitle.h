// The parts the program's dialogs share: the gradient title bar with its white bold caption, and the
// push button that Enter never presses.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class GradientPanel;

// A title bar 34 pixels high named `barName`; `caption` receives its label (object name "title").
GradientPanel* MakeDialogTitleBar(QWidget* parent, const QString& barName, const QString& text, QLabel*& caption);

// A push button named `name`. Enter belongs to the dialog's edits and its default button, never to
// a button that merely had the focus.
QPushButton* MakeDialogButton(const QString& caption, const QString& name, QWidget* parent);
