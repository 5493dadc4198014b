#include "app/QtMessages.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// The task dialog allows texts of at most 2049 characters.
QString Capped(const QString& s) { return s.size() > 2049 ? s.left(2049) : s; }

QString WithLineBreaks(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The texts as the task dialog received them; a cut may leave a lone CR, which reads as a break.
QString Shown(const QString& s) { return WithLineBreaks(Capped(s)).replace(u'\r', u'\n'); }

// A line may end after a path separator, a blank, a Japanese stop or comma or a closing bracket, and
// before an opening one: a long path is broken between its folders, never the words around it.
bool BreakAfter(QChar c)
{
    return c == u'/' || c == u'\\' || c == u' ' || c == u'\u3000' || c == u'。' || c == u'、' || c == u'」'
        || c == u'』' || c == u')' || c == u'）';
}
bool BreakBefore(QChar c) { return c == u'「' || c == u'『' || c == u'(' || c == u'（'; }

// The text with line breaks of its own wherever a line would be wider than `width`. A piece wider
// than a whole line stays whole, for the label's own wrapping.
QString WrappedForWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList out;
    for (const QString& paragraph : text.split(u'\n')) {
        if (metrics.horizontalAdvance(paragraph) <= width) {
            out << paragraph;
            continue;
        }
        QStringList pieces;
        QString piece;
        for (const QChar c : paragraph) {
            if (BreakBefore(c) && !piece.isEmpty()) {
                pieces << piece;
                piece.clear();
            }
            piece += c;
            if (BreakAfter(c)) {
                pieces << piece;
                piece.clear();
            }
        }
        if (!piece.isEmpty())
            pieces << piece;
        QString line;
        for (const QString& p : std::as_const(pieces)) {
            if (!line.isEmpty() && metrics.horizontalAdvance(line + p) > width) {
                out << line;
                line.clear();
            }
            line += p;
        }
        out << line;
    }
    return out.join(u'\n');
}

bool StandardPixmap(int icon, QStyle::StandardPixmap& pixmap)
{
    switch (icon) {
    case IconStop: pixmap = QStyle::SP_MessageBoxCritical; return true;
    case IconQuestion: pixmap = QStyle::SP_MessageBoxQuestion; return true;
    case IconWarning: pixmap = QStyle::SP_MessageBoxWarning; return true;
    case IconInformation: pixmap = QStyle::SP_MessageBoxInformation; return true;
    default: return false;
    }
}

// Escape and the close box answer as the escape button does; without one they leave the dialog open.
class TaskDialog final : public QDialog {
public:
    using QDialog::QDialog;
    QPushButton* escapeButton = nullptr;
    void reject() override
    {
        if (escapeButton)
            escapeButton->click();
    }
};

// The file dialog's sizes and dates in the program's locale (Japanese): Qt's file model writes them in
// the machine's.
class ProgramLocaleFileColumns final : public QIdentityProxyModel {
public:
    static constexpr int SizeColumn = 1, DateColumn = 3; // QFileSystemModel's
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == DateColumn)
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        return info.isDir() ? QIdentityProxyModel::data(index, role) : QVariant(QLocale().formattedDataSize(info.size()));
    }
};

void ShowInProgramLocale(QFileDialog& dialog)
{
    dialog.setProxyModel(new ProgramLocaleFileColumns(&dialog));
    // "2026/12/18 13:26" whole rather than cut to "2026/1… 13:26".
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        view->header()->setSectionResizeMode(ProgramLocaleFileColumns::DateColumn, QHeaderView::ResizeToContents);
}

} // namespace

QtMessages::QtMessages(QString programFolder) : m_programFolder(std::move(programFolder)) {}

// Our own dialog rather than a message box: its detail label must show "&" and "<" of a path as written,
// which a message box only allows through the private names of its labels.
int QtMessages::taskMessage(const QString& title, const QString& main, int icon, int buttons, const QString& detail)
{
    TaskDialog dialog(Owner());
    dialog.setObjectName(QStringLiteral("taskDialog"));
    dialog.setWindowTitle(Capped(title));

    auto* picture = new QLabel(&dialog);
    picture->setObjectName(QStringLiteral("taskIcon"));
    QStyle::StandardPixmap standard;
    if (StandardPixmap(icon, standard)) {
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        picture->setPixmap(dialog.style()->standardIcon(standard, nullptr, &dialog).pixmap(size, size));
    } else {
        picture->hide();
    }

    const auto textLabel = [&](const QString& name, const QString& text) {
        auto* label = new QLabel(Shown(text), &dialog);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setVisible(!label->text().isEmpty());
        return label;
    };
    QLabel* heading = textLabel(QStringLiteral("taskMain"), main);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QLabel* content = textLabel(QStringLiteral("taskDetail"), detail);
    const int unit = dialog.fontMetrics().averageCharWidth();
    for (QLabel* label : {heading, content})
        label->setText(WrappedForWidth(label->text(), label->fontMetrics(), 80 * unit));
    // Wrapped labels would settle on a narrow column: take the width of the longest line, within bounds.
    int natural = 0;
    for (const QLabel* label : {heading, content})
        for (const QString& line : label->text().split(u'\n'))
            natural = std::max(natural, label->fontMetrics().horizontalAdvance(line));
    for (QLabel* label : {heading, content}) {
        label->setMinimumWidth(std::clamp(natural, 40 * unit, 80 * unit));
        // Lines already broken where Japanese may break are kept as they are: the label's own wrapping,
        // a pixel short of a line's width, would break inside a word ("保存しまし" / "た。"). Only a
        // piece wider than a whole line is left to it.
        label->setWordWrap(natural > 80 * unit);
    }

    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addWidget(content);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    // In the task dialog's order; the first button is the default one.
    const struct {
        int flag;
        int result;
        const char* caption;
    } maps[] = {
        {BtnOk, mrOk, "OK"},
        {BtnYes, mrYes, "はい(&Y)"},
        {BtnNo, mrNo, "いいえ(&N)"},
        {BtnRetry, mrRetry, "再試行(&R)"},
        {BtnCancel, mrCancel, "キャンセル"},
        {BtnClose, mrAbort, "閉じる(&C)"},
    };
    if (!(buttons & (BtnOk | BtnYes | BtnNo | BtnRetry | BtnCancel | BtnClose)))
        buttons = BtnOk;
    auto* row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton*> shown;
    QPushButton* cancel = nullptr;
    QPushButton* close = nullptr;
    QPushButton* no = nullptr;
    for (const auto& m : maps) {
        if (!(buttons & m.flag))
            continue;
        auto* b = new QPushButton(QString::fromUtf8(m.caption), &dialog);
        const int result = m.result;
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        row->addWidget(b);
        shown.append(b);
        if (m.flag == BtnCancel)
            cancel = b;
        else if (m.flag == BtnClose)
            close = b;
        else if (m.flag == BtnNo)
            no = b;
    }
    shown.constFirst()->setDefault(true);
    // Escape means Cancel, else the only button, else Close, else No; otherwise only a button ends the dialog.
    dialog.escapeButton = cancel ? cancel : shown.size() == 1 ? shown.constFirst() : close ? close : no;

    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(row);

    const int result = dialog.exec();
    return result == QDialog::Rejected ? mrOk : result;
}

int QtMessages::askThreeWay(const QString& question, const QString& yes, const QString& no, const QString& cancel)
{
    QMessageBox box(Owner());
    box.setWindowTitle(ApplicationTitle());
    box.setText(WithLineBreaks(question));
    box.setTextFormat(Qt::PlainText);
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
    QFileDialog dialog(Owner(), choice.title, choice.directory, choice.filter);
    ShowInProgramLocale(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtMessages::chooseSaveFile(const FileChoice& choice)
{
    QFileDialog dialog(Owner(), choice.title, choice.directory, choice.filter);
    ShowInProgramLocale(dialog);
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
