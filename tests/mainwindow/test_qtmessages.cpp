// The Qt message layer: answers map to the result codes, texts are shown as written, and the save question
// never depends on its picture.
#include "app/QtMessages.h"
#include "common/Formats.h"
#include "common/QtTexts.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTreeView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `act` on the modal dialog of type T once it is up.
template <class T>
void OnModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

void OnBox(std::function<void(QMessageBox*)> act) { OnModal<QMessageBox>(std::move(act)); }

void OnTask(std::function<void(QDialog*)> act)
{
    OnModal<QDialog>([act](QDialog* dialog) {
        ASSERT_EQ(dialog->objectName(), QStringLiteral("taskDialog"));
        act(dialog);
    });
}

QLabel* Label(QDialog* dialog, const char* name) { return dialog->findChild<QLabel*>(QString::fromLatin1(name)); }

QAbstractButton* ButtonText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

QPushButton* TaskButton(QDialog* dialog, const char* caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(caption))
            return b;
    return nullptr;
}

QStringList Captions(QDialog* dialog)
{
    QStringList captions;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        captions << b->text();
    return captions;
}

TEST(QtMessages, SaveQuestionWithoutItsIconStillAsks)
{
    QtMessages messages(QStringLiteral("/nonexistent-program-folder"));
    const struct {
        const char* button;
        int result;
    } cases[] = {{"はい", mrYes}, {"いいえ", mrNo}, {"キャンセル", mrCancel}};
    for (const auto& c : cases) {
        OnBox([&](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->text(), QStringLiteral("保存しますか？"));
            QAbstractButton* b = ButtonText(box, QString::fromUtf8(c.button));
            ASSERT_NE(b, nullptr);
            b->click();
        });
        EXPECT_EQ(messages.askThreeWay(QStringLiteral("保存しますか？"), QStringLiteral("はい"), QStringLiteral("いいえ"),
                                       QStringLiteral("キャンセル")),
                  c.result);
    }
}

TEST(QtMessages, SaveQuestionShowsTheShippedIcon)
{
    QtMessages messages(QStringLiteral(ZENICHO_PROGRAM_DATA));
    OnBox([](QMessageBox* box) {
        EXPECT_FALSE(box->iconPixmap().isNull());
        ButtonText(box, QStringLiteral("はい"))->click();
    });
    EXPECT_EQ(messages.askThreeWay(QStringLiteral("?"), QStringLiteral("はい"), QStringLiteral("いいえ"),
                                   QStringLiteral("キャンセル")),
              mrYes);
}

// Every button of the task dialog, with its caption and the result it gives.
TEST(QtMessages, TaskMessageButtonsAndResults)
{
    QtMessages messages(QString{});
    const struct {
        int buttons;
        QStringList captions;
        const char* press;
        int result;
    } cases[] = {
        {BtnOk, {"OK"}, "OK", mrOk},
        {BtnYes | BtnNo, {"はい(&Y)", "いいえ(&N)"}, "はい(&Y)", mrYes},
        {BtnYes | BtnNo, {"はい(&Y)", "いいえ(&N)"}, "いいえ(&N)", mrNo},
        {BtnOk | BtnCancel, {"OK", "キャンセル"}, "キャンセル", mrCancel},
        {BtnRetry | BtnClose, {"再試行(&R)", "閉じる(&C)"}, "再試行(&R)", mrRetry},
        {BtnRetry | BtnClose, {"再試行(&R)", "閉じる(&C)"}, "閉じる(&C)", mrAbort},
        {0, {"OK"}, "OK", mrOk},
    };
    for (const auto& c : cases) {
        OnTask([&](QDialog* dialog) {
            EXPECT_EQ(Captions(dialog), c.captions) << c.buttons;
            QPushButton* b = TaskButton(dialog, c.press);
            ASSERT_NE(b, nullptr);
            b->click();
        });
        EXPECT_EQ(messages.taskMessage(QStringLiteral("t"), QStringLiteral("m"), IconQuestion, c.buttons, QStringLiteral("d")), c.result)
            << c.buttons << " " << c.press;
    }
}

// Enter answers with the first button; Escape and the close box with Cancel, the only button, Close or No,
// in that order; without any of them only a button ends the dialog.
TEST(QtMessages, TaskMessageKeysAndCloseBox)
{
    QtMessages messages(QString{});
    enum Act { Enter, Escape, CloseBox };
    const struct {
        int buttons;
        Act act;
        int result; // mrNone: the dialog stays open
    } cases[] = {
        {BtnOk, Enter, mrOk},
        {BtnOk, Escape, mrOk},
        {BtnYes | BtnNo, Enter, mrYes},
        {BtnYes | BtnNo, Escape, mrNo},
        {BtnYes | BtnNo, CloseBox, mrNo},
        {BtnOk | BtnCancel, Escape, mrCancel},
        {BtnYes | BtnNo | BtnCancel, CloseBox, mrCancel},
        {BtnNo | BtnClose, Escape, mrAbort},
        {BtnYes | BtnRetry, Escape, mrNone},
        {BtnYes | BtnRetry, CloseBox, mrNone},
    };
    for (const auto& c : cases) {
        bool stayedOpen = false;
        OnTask([&](QDialog* dialog) {
            if (c.act == CloseBox)
                dialog->close();
            else
                QTest::keyClick(dialog, c.act == Enter ? Qt::Key_Return : Qt::Key_Escape);
            QTimer::singleShot(0, [dialog = QPointer<QDialog>(dialog), &stayedOpen] {
                if (dialog && dialog->isVisible()) {
                    stayedOpen = true;
                    dialog->findChildren<QPushButton*>().constFirst()->click();
                }
            });
        });
        const int result = messages.taskMessage(QStringLiteral("t"), QStringLiteral("m"), IconNone, c.buttons, QString{});
        EXPECT_EQ(stayedOpen, c.result == mrNone) << c.buttons << " " << c.act;
        if (c.result != mrNone) {
            EXPECT_EQ(result, c.result) << c.buttons << " " << c.act;
        }
    }
}

// Paths and messages are shown as they are: "&" and "<" in a file name are no markup.
TEST(QtMessages, TaskMessageShowsItsTextsAsWritten)
{
    QtMessages messages(QString{});
    const struct {
        const char* main;
        const char* detail;
    } cases[] = {{"確認", "a\r\nb"}, {"A&B", "/home/u/A&B.exv を保存しました。"}, {"<x>", "a < b\r\n<i>c</i>"}};
    for (const auto& c : cases) {
        OnTask([&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("t&<b>"));
            for (const char* name : {"taskMain", "taskDetail"})
                EXPECT_EQ(Label(dialog, name)->textFormat(), Qt::PlainText) << name;
            EXPECT_EQ(Label(dialog, "taskMain")->text(), QString::fromUtf8(c.main));
            EXPECT_EQ(Label(dialog, "taskDetail")->text(), QString::fromUtf8(c.detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            TaskButton(dialog, "OK")->click();
        });
        EXPECT_EQ(messages.taskMessage(QStringLiteral("t&<b>"), QString::fromUtf8(c.main), IconNone, BtnOk, QString::fromUtf8(c.detail)), mrOk);
    }
}

// Each text reaches the dialog with at most 2049 characters, counted as given (CR LF is two).
TEST(QtMessages, TaskMessageCapsItsTexts)
{
    QtMessages messages(QString{});
    const QString longText = QString(2047, u'x') + QStringLiteral("\r\nyz");
    OnTask([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle().size(), 2049);
        EXPECT_EQ(Label(dialog, "taskMain")->text(), QString(2047, u'x') + u'\n');
        EXPECT_EQ(Label(dialog, "taskDetail")->text(), QString(2047, u'x') + u'\n');
        TaskButton(dialog, "OK")->click();
    });
    messages.taskMessage(QString(3000, u't'), longText, IconNone, BtnOk, longText);
}

// The icon shown is the style's picture of the asked kind; 0 and unknown numbers show none.
TEST(QtMessages, TaskMessageIcons)
{
    QtMessages messages(QString{});
    const struct {
        int icon;
        int pixmap; // QStyle::StandardPixmap, -1 for none
    } cases[] = {
        {IconStop, QStyle::SP_MessageBoxCritical},
        {IconQuestion, QStyle::SP_MessageBoxQuestion},
        {IconWarning, QStyle::SP_MessageBoxWarning},
        {IconInformation, QStyle::SP_MessageBoxInformation},
        {IconNone, -1},
        {1, -1},
    };
    for (const auto& c : cases) {
        OnTask([&](QDialog* dialog) {
            QLabel* picture = Label(dialog, "taskIcon");
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->isVisible(), c.pixmap >= 0) << c.icon;
            if (c.pixmap >= 0) {
                const QPixmap shown = picture->pixmap();
                const QPixmap expected = dialog->style()
                                             ->standardIcon(QStyle::StandardPixmap(c.pixmap), nullptr, dialog)
                                             .pixmap(shown.deviceIndependentSize().toSize());
                EXPECT_FALSE(shown.isNull()) << c.icon;
                EXPECT_EQ(shown.toImage(), expected.toImage()) << c.icon;
            }
            TaskButton(dialog, "OK")->click();
        });
        messages.taskMessage(QStringLiteral("t"), QStringLiteral("m"), c.icon, BtnOk, QStringLiteral("d"));
    }
}

} // namespace

// Qt's own dialogs speak Japanese like the rest of the program, whatever the locale.
TEST(QtTexts, QtsOwnDialogTextsAreJapanese)
{
    const QString english = QStringLiteral("Look in:");
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), english);
    InstallJapaneseQtTexts(*qApp);
    const QString shown = QCoreApplication::translate("QFileDialog", "Look in:");
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
    EXPECT_NE(shown, english);
    EXPECT_FALSE(shown.isEmpty());
}

// A message naming a long path breaks the path between its folders, never inside the words around it,
// and every line fits the label.
TEST(QtMessages, ALongPathIsBrokenBetweenItsFoldersNotInsideWords)
{
    QtMessages messages(QString{});
    QString path = QStringLiteral("/home/yamada");
    for (int i = 0; i < 12; ++i)
        path += QStringLiteral("/取引先の書類と帳簿%1").arg(i);
    path += QStringLiteral("/現金出納帳2026.exv");
    const QString detail = QStringLiteral("「%1」を保存しました。").arg(path);
    OnTask([&](QDialog* dialog) {
        QLabel* label = Label(dialog, "taskDetail");
        const QStringList lines = label->text().split(u'\n');
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(QString()), detail); // nothing lost or added but the breaks
        for (const QString& line : lines) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
            // Every break falls after a folder's "/" or after the closing bracket.
            if (&line != &lines.last()) {
                EXPECT_TRUE(line.endsWith(u'/') || line.endsWith(u'」')) << line.toStdString();
            }
        }
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("を保存しました。")));
        // The lines stand as broken: the label does not wrap them again inside a word.
        EXPECT_FALSE(label->wordWrap());
        TaskButton(dialog, "OK")->click();
    });
    EXPECT_EQ(messages.taskMessage(QStringLiteral("t"), QStringLiteral("確認"), IconInformation, BtnOk, detail), mrOk);

    // A short notice stays on one line.
    OnTask([&](QDialog* dialog) {
        QLabel* label = Label(dialog, "taskDetail");
        EXPECT_FALSE(label->wordWrap());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        TaskButton(dialog, "OK")->click();
    });
    messages.taskMessage(QStringLiteral("t"), QStringLiteral("確認"), IconInformation, BtnOk,
                         QStringLiteral("/home/yamada/2026.exvを保存しました。"));

    // How the import's balance question looks, for people to see.
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB")) {
        OnTask([](QDialog* dialog) {
            dialog->grab().save(qEnvironmentVariable("ZENICHO_GRAB").replace(QStringLiteral(".png"), QStringLiteral("-question.png")));
            TaskButton(dialog, "いいえ(&N)")->click();
        });
        messages.taskMessage(QStringLiteral("明細の取込"), QStringLiteral("残高が合いません。このまま取り込みますか？"), IconQuestion,
                             BtnYes | BtnNo,
                             QStringLiteral("残高不一致 2024/05/01 帳簿 98,800 明細 228,800\n明細の残高は「預金: B1」と合います。取込先の帳簿を確かめてください。"));
    }
}

// The file dialog's dates in Japanese whatever the machine's locale (Qt's file model writes them in the
// machine's, "18 Dec 2026 09:30").
TEST(QtMessages, TheFileDialogShowsItsDatesInJapanese)
{
    SetProgramFormats();
    TempDir t;
    QFile f(t.path("meisai.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b\n");
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(9, 30)), QFileDevice::FileModificationTime));
    f.close();
    QtMessages messages(QString{});
    QString date;
    OnModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The folder is read in the background.
        for (int i = 0; i < 200 && date.isEmpty(); ++i) {
            QTest::qWait(20);
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                if (view->model()->index(r, 0, root).data().toString() == u"meisai.csv")
                    date = view->model()->index(r, 3, root).data().toString();
        }
        dialog->reject();
    });
    messages.chooseOpenFile({QStringLiteral("明細の取込"), QStringLiteral("明細 CSV (*.csv)"), {}, t.dir.path()});
    EXPECT_EQ(date, QStringLiteral("2026/12/18 9:30"));
}
