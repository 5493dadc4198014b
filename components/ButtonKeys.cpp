#include "components/ButtonKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>

bool EnterPressesFocusedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // A check box or a radio button keeps Enter for the dialog's default button.
    // Keys go to the focus widget: the button is that of its window, active or not.
    if (!button || button->window()->focusWidget() != button || !button->isEnabled() || qobject_cast<QCheckBox*>(button)
        || qobject_cast<QRadioButton*>(button))
        return false;
    button->click();
    return true;
}

void LetEnterPressFocusedButtons(QCoreApplication& app)
{
    if (!app.findChild<EnterPressesFocusedButton*>(QString(), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new EnterPressesFocusedButton(&app));
}
