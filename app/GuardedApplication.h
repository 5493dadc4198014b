// The application object of our programs: an error that escaped a command is shown in the general
// error display instead of ending the program.
#pragma once

#include <QApplication>

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    // Every command catches its own errors where it starts; this is the last resort.
    bool notify(QObject* receiver, QEvent* event) override;
};
