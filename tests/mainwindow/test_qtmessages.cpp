// The Qt message layer: answers map to the result codes, and the save question never depends on its picture.
#include "QtMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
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
    OnBox([](QMessageBox* box) {
        EXPECT_EQ(box->informativeText(), QStringLiteral("a<br>b"));
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(messages.taskMessage(QStringLiteral("t"), QString(), IconNone, BtnOk, QStringLiteral("a\r\nb")), mrOk);
}

} // namespace
