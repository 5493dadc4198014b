// The Qt message layer: answers map to the result codes, and the save question never depends on its picture.
#include "app/QtMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `act` on the message box once it is up.
void OnBox(std::function<void(QMessageBox*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

// What a label shows, whichever way it reads its text.
QString Shown(const QMessageBox* box, const char* label)
{
    const auto* l = box->findChild<QLabel*>(QString::fromLatin1(label));
    if (!l)
        return QStringLiteral("(no label)");
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    return rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
}

QAbstractButton* ButtonText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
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

TEST(QtMessages, TaskMessageResults)
{
    QtMessages messages(QString{});
    OnBox([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_EQ(messages.taskMessage(QStringLiteral("t"), QStringLiteral("m"), IconQuestion, BtnYes | BtnNo, QStringLiteral("d")), mrNo);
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
        OnBox([&](QMessageBox* box) {
            EXPECT_EQ(Shown(box, "qt_msgbox_label"), QString::fromUtf8(c.main));
            EXPECT_EQ(Shown(box, "qt_msgbox_informativelabel"), QString::fromUtf8(c.detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(messages.taskMessage(QStringLiteral("t"), QString::fromUtf8(c.main), IconNone, BtnOk, QString::fromUtf8(c.detail)), mrOk);
    }
}

} // namespace
