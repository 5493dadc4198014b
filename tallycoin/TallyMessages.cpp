/*
 * Turns the program's message calls into modal Qt dialogs and their outcome into the program's own
 * result codes, strings or flags. Texts for message boxes first pass through WithLineBreaks, and
 * dialogs other than the plain message are attached to the window active at that moment. Nothing
 * is kept between calls.
 */
#include "tallycoin/TallyMessages.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// Works on its own copy and changes just the pairs: "a\r\nb" becomes "a\nb", while a lone \r or \n
// stays.
QString WithLineBreaks(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QMessageBox::Icon BoxIcon(int icon)
{
    switch (icon) {
    case IconStop: return QMessageBox::Critical;
    case IconQuestion: return QMessageBox::Question;
    case IconWarning: return QMessageBox::Warning;
    case IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

// buttons is a set of bit flags, and one table serves both ways: flag to button before the box
// runs, button to result after it. BtnYes | BtnNo shows two buttons, and pressing No returns mrNo.
// With no known flag the box gets OK, so it can be closed.
int TallyMessages::taskMessage(const QString& title, const QString& main, int icon, int buttons, const QString& detail)
{
    QMessageBox box(BoxIcon(icon), title, WithLineBreaks(main), QMessageBox::NoButton, Owner());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(WithLineBreaks(detail));
    const struct {
        int flag;
        int result;
        QMessageBox::StandardButton button;
    } maps[] = {
        {BtnOk, mrOk, QMessageBox::Ok},          {BtnYes, mrYes, QMessageBox::Yes},
        {BtnNo, mrNo, QMessageBox::No},          {BtnRetry, mrRetry, QMessageBox::Retry},
        {BtnCancel, mrCancel, QMessageBox::Cancel}, {BtnClose, mrAbort, QMessageBox::Close},
    };
    for (const auto& m : maps)
        if (buttons & m.flag)
            box.addButton(m.button);
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    const int pressed = box.exec();
    for (const auto& m : maps)
        if (pressed == m.button)
            return m.result;
    return mrOk;
}

// Buttons with custom texts have no standard code to return, so the clicked button is compared by
// address. Esc or closing the box counts as the cancel button.
int TallyMessages::askThreeWay(const QString& question, const QString& yes, const QString& no, const QString& cancel)
{
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), WithLineBreaks(question), QMessageBox::NoButton, Owner());
    QPushButton* y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* n = box.addButton(no, QMessageBox::NoRole);
    QPushButton* c = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    return box.clickedButton() == y ? mrYes : box.clickedButton() == n ? mrNo : mrCancel;
}

// text is both the starting value and the result. Cancelling leaves it untouched, and ok tells
// that apart from an empty answer that was confirmed.
bool TallyMessages::inputBox(const QString& title, const QString& prompt, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(Owner(), title, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

QString TallyMessages::chooseOpenFile(const FileChoice& choice)
{
    return QFileDialog::getOpenFileName(Owner(), QString(), choice.directory, choice.filter);
}

QString TallyMessages::chooseSaveFile(const FileChoice& choice)
{
    // A dialog object is needed because the static save function takes no default suffix, which Qt
    // adds to a name typed without an extension.
    QFileDialog dialog(Owner(), QString(), choice.directory, choice.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TallyMessages::plainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), WithLineBreaks(text), QMessageBox::Ok);
    box.exec();
}

void TallyMessages::beep() { QApplication::beep(); }
