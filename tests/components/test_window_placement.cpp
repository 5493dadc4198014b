// Dialogs over their window and inside the screen; combo box lists below their box.
#include "components/WindowPlacement.h"

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStyleFactory>
#include <gtest/gtest.h>

TEST(WindowPlacement, ADialogIsCentredAndKeptInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        const char* name;
        QSize size;
        QPoint centre;
        QRect placed;
    } cases[] = {
        {"centred over the window", {980, 520}, {640, 400}, {150, 140, 980, 520}},
        {"larger than the screen", {1600, 900}, {640, 400}, {0, 0, 1280, 800}},
        {"over a window at the top right corner", {400, 300}, {1200, 50}, {880, 0, 400, 300}},
        {"over a window off the left edge", {400, 300}, {-100, 700}, {0, 500, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitCentredIn(screen, c.size, c.centre), c.placed) << c.name;
}

TEST(WindowPlacement, ComboBoxListsOpenBelowTheirBox)
{
    // Fusion puts the list over the box, the current item on top of it.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QComboBox box;
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = false;
    EXPECT_EQ(fusion->styleHint(QStyle::SH_ComboBox_Popup, &option, &box), 1);
    ProgramStyle program;
    const QStyle& style = program;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup, &option, &box), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &box), 600);
    delete fusion;
}
