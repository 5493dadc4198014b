// Enter on a focused push button presses it, in every window, as Space does. Our dialogs turn auto-default
// off so that Enter in a field keeps its own meaning (the next field, the store); without this a
// keyboard user could press their buttons with Space only.
#pragma once

#include <QObject>

class QCoreApplication;

class EnterPressesFocusedButton final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application once.
void LetEnterPressFocusedButtons(QCoreApplication& app);
