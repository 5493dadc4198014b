// The gradient title bar the program's dialogs carry, with its white bold caption.
#pragma once

#include <QString>

class QLabel;
class QWidget;
class GradientPanel;

// A title bar 34 pixels high named `barName`; `caption` receives its label (object name "title").
GradientPanel* MakeDialogTitleBar(QWidget* parent, const QString& barName, const QString& text, QLabel*& caption);
