// Enter on a focused push button presses it; a check box and a field keep Enter for themselves.
#include "components/ButtonKeys.h"
#include "components/GradientButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Sends Enter to the widgets of one dialog in turn and counts the clicks that arrive. The counters
// are never reset, so each expected number is the running total up to that point.
TEST(ButtonKeys, EnterPressesTheFocusedPushButtonOnly)
{
    LetEnterPressFocusedButtons(*qApp);
    LetEnterPressFocusedButtons(*qApp); // once is enough
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    auto* plain = new QPushButton(QStringLiteral("登録"), &dialog);
    // A QPushButton inside a QDialog is auto-default, and QDialog may then click it on Enter by
    // itself. With that off, the counted clicks come from the installed behaviour.
    plain->setAutoDefault(false);
    auto* gradient = new GradientButton(&dialog);
    auto* check = new QCheckBox(QStringLiteral("連続入力"), &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{field, plain, gradient, check})
        layout->addWidget(w);
    int plainClicks = 0, gradientClicks = 0;
    QObject::connect(plain, &QPushButton::clicked, [&] { ++plainClicks; });
    QObject::connect(gradient, &QAbstractButton::clicked, [&] { ++gradientClicks; });
    dialog.show();

    const auto enterOn = [](QWidget* w, Qt::Key key = Qt::Key_Return) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, key);
    };
    enterOn(field);
    EXPECT_EQ(plainClicks, 0);
    enterOn(plain);
    enterOn(plain, Qt::Key_Enter);
    EXPECT_EQ(plainClicks, 2);
    enterOn(gradient);
    EXPECT_EQ(gradientClicks, 1);
    enterOn(check);
    EXPECT_FALSE(check->isChecked());
    plain->setEnabled(false);
    // A disabled widget takes no focus and no keys, so the total stays at 2.
    enterOn(plain);
    EXPECT_EQ(plainClicks, 2);
}
