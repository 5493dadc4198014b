#include "app/QtMessages.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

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

// The task dialog allows texts of at most 2049 characters.
QString Capped(const QString& s) { return s.size() > 2049 ? s.left(2049) : s; }

QString WithLineBreaks(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace

QtMessages::QtMessages(QString programFolder) : m_programFolder(std::move(programFolder)) {}

int QtMessages::taskMessage(const QString& title, const QString& main, int icon, int buttons, const QString& detail)
{
    QMessageBox box(Owner());
    box.setWindowTitle(Capped(title));
    box.setIcon(BoxIcon(icon));
    // The heading stands above the detail as a task dialog's main instruction does.
    box.setText(QStringLiteral("<b>%1</b>").arg(Capped(WithLineBreaks(main)).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(Capped(WithLineBreaks(detail)));
    // The detail is often a path or a message naming one: "&" and "<" in it are no markup.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    struct Map {
        int flag;
        QMessageBox::StandardButton button;
        QString caption;
    };
    const Map maps[] = {
        {BtnOk, QMessageBox::Ok, QStringLiteral("OK")},
        {BtnYes, QMessageBox::Yes, QStringLiteral("はい(&Y)")},
        {BtnNo, QMessageBox::No, QStringLiteral("いいえ(&N)")},
        {BtnCancel, QMessageBox::Cancel, QStringLiteral("キャンセル")},
        {BtnRetry, QMessageBox::Retry, QStringLiteral("再試行(&R)")},
        {BtnClose, QMessageBox::Close, QStringLiteral("閉じる(&C)")},
    };
    QMessageBox::StandardButtons standard;
    for (const auto& m : maps)
        if (buttons & m.flag)
            standard |= m.button;
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    for (const auto& m : maps)
        if (QAbstractButton* b = box.button(m.button))
            b->setText(m.caption);
    switch (box.exec()) {
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Close: return mrAbort;
    default: return mrOk;
    }
}

int QtMessages::askThreeWay(const QString& question, const QString& yes, const QString& no, const QString& cancel)
{
    QMessageBox box(Owner());
    box.setWindowTitle(ApplicationTitle());
    box.setText(WithLineBreaks(question));
    // Without a close box the question can only be answered with one of its three buttons.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A missing or unreadable picture must not stop the question: the program could not be closed.
    const QIcon icon(m_programFolder + QStringLiteral("/dialog.ico"));
    const QPixmap picture = icon.isNull() ? QPixmap() : icon.pixmap(48, 48);
    if (!picture.isNull())
        box.setIconPixmap(picture);
    else
        box.setIcon(QMessageBox::Question);
    QPushButton* y = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* n = box.addButton(no, QMessageBox::NoRole);
    QPushButton* c = box.addButton(cancel, QMessageBox::RejectRole);
    for (QPushButton* b : {y, n, c})
        b->setCursor(Qt::PointingHandCursor);
    box.setDefaultButton(y);
    box.setEscapeButton(c);
    box.exec();
    if (box.clickedButton() == y)
        return mrYes;
    if (box.clickedButton() == n)
        return mrNo;
    return mrCancel;
}

bool QtMessages::inputBox(const QString& title, const QString& prompt, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(Owner(), title, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

QString QtMessages::chooseOpenFile(const FileChoice& choice)
{
    QFileDialog dialog(Owner(), QString(), choice.directory, choice.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtMessages::chooseSaveFile(const FileChoice& choice)
{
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

void QtMessages::plainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

void QtMessages::beep() { QApplication::beep(); }
