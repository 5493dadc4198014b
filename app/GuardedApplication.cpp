/*
 * Passes events on to Qt; an AppError or std::exception thrown meanwhile becomes an error message
 * and the event counts as unhandled.
 */
#include "app/GuardedApplication.h"

#include "common/Errors.h"
#include "common/Messages.h"

#include <exception>

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        ErrorMessage(e.message());
    } catch (const std::exception& e) {
        ErrorMessage(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
