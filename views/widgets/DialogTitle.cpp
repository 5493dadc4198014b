/*
 * Builds a dialog's title bar and push buttons as children of the given parent, with object names
 * set by the caller.
 */
#include "views/widgets/DialogTitle.h"

#include "components/GradientPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

GradientPanel* MakeDialogTitleBar(QWidget* parent, const QString& barName, const QString& text, QLabel*& caption)
{
    auto* bar = new GradientPanel(parent);
    bar->setObjectName(barName);
    bar->SetBackGroundEffect(bdHorzOut);
    bar->SetColorStart(QColor(0, 64, 128));
    bar->SetColorEnd(QColor(0, 128, 192));
    bar->setFixedHeight(34);
    // The label belongs to the bar, so the pointer handed back in `caption` must not be used after
    // the bar is gone.
    caption = new QLabel(text, bar);
    caption->setObjectName(QStringLiteral("title"));
    // The caption grows by a quarter in the unit the font uses: 16 pixels become 20, and 9 points
    // become 11.25.
    QFont font = caption->font();
    font.setBold(true);
    // The program font may be set in pixels, where the point size reads -1.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 5 / 4);
    else
        font.setPointSizeF(font.pointSizeF() * 1.25);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(caption);
    return bar;
}

QPushButton* MakeDialogButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
