// Gallery of the own controls in their main states, for looking at them; "--grab FILE" saves a picture and exits.
#include "components/GradientBox.h"
#include "components/GradientButton.h"
#include "components/GradientPanel.h"
#include "components/IconButton.h"
#include "components/NumberEdit.h"
#include "components/ColumnGrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds one window that shows the controls side by side in fixed, hand-set states, with no logic
// behind them. Each builder function returns a widget that has no parent yet; the caller puts it
// into a layout, and Qt's parent-child ownership frees it with the window. `main` arranges the
// groups in two columns and runs the event loop until the window closes. With "--grab FILE" two
// chained timers set the focus, save a picture of the window and quit.
QPixmap TitleTile()
{
    QPixmap pm(16, 30);
    QPainter p(&pm);
    // One colour per pixel row, from (60, 70, 120) at the top to (176, 186, 207) at y = 29, so no
    // channel passes 255 at this height. A taller tile would need smaller steps.
    for (int y = 0; y < 30; ++y)
        p.fillRect(0, y, 16, 1, QColor(60 + y * 4, 70 + y * 4, 120 + y * 3));
    // The dark line fills the last column, so tiles laid side by side show a seam every 16 pixels
    // and the tiling can be seen.
    p.setPen(QColor(40, 40, 90));
    p.drawLine(15, 0, 15, 29);
    return pm;
}

// Draws a disc in `color` with `mark` in its middle, so that the icon buttons need no image files
// and can be told apart.
QIcon SampleIcon(const QColor& color, const QString& mark)
{
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined; without this fill the corners outside the disc would
    // show whatever was there.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::black);
    // 28 pixels across from (2, 2) leaves a margin of about 2 pixels, so the black outline and its
    // smoothing are not cut off at the pixmap's edge.
    p.drawEllipse(2, 2, 28, 28);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Sized in pixels, not points, so the mark fits the 32-pixel disc at any screen resolution.
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, mark);
    return QIcon(pm);
}

// One row per state, the label saying which settings differ from the defaults. The edits get no
// object names; `main` finds one by its type alone.
QWidget* NumberEdits()
{
    auto* box = new QGroupBox(QStringLiteral("NumberEdit"));
    auto* form = new QFormLayout(box);
    // Returns the edit it was given, so a row can be set up in the same statement or through a
    // pointer kept for several settings. `addRow` also hands the edit over to the group box.
    auto add = [form](const QString& label, NumberEdit* e) {
        e->setMinimumWidth(160);
        form->addRow(label, e);
        return e;
    };
    add(QStringLiteral("既定 (1234)"), new NumberEdit)->SetValue(1234);
    auto* comma = add(QStringLiteral("Comma (収入)"), new NumberEdit);
    comma->SetComma(true);
    // Twelve digits, to show the grouping and whether a long amount still fits the 160-pixel
    // minimum width.
    comma->SetValue(999999999999.0L);
    auto* fixed = add(QStringLiteral("Figure 2, Fixed"), new NumberEdit);
    fixed->SetFigure(2);
    fixed->SetFixed(true);
    fixed->SetValue(1.5L);
    auto* negative = add(QStringLiteral("負の値, Comma"), new NumberEdit);
    negative->SetComma(true);
    negative->SetValue(-1234567);
    auto* zero = add(QStringLiteral("ZeroVisible false (0)"), new NumberEdit);
    zero->SetZeroVisible(false);
    zero->SetValue(0);
    auto* hex = add(QStringLiteral("16進, ValidMinus, Figure 4"), new NumberEdit);
    hex->SetNumberType(ntHex);
    hex->SetValidMinus(true);
    hex->SetFigure(4);
    hex->SetValue(-10);
    // The limits, the key handling and the wrap are set before the value; 2024 lies inside 1900 to
    // 2100.
    auto* year = add(QStringLiteral("年 1900–2100, ↑↓, Wrap"), new NumberEdit);
    year->SetLimit(true);
    year->SetMax(2100);
    year->SetMin(1900);
    year->SetAllowKeys(true);
    year->SetWrap(true);
    year->SetValue(2024);
    auto* ro = add(QStringLiteral("ReadOnly"), new NumberEdit);
    ro->SetComma(true);
    ro->SetValue(50000);
    ro->SetReadOnly(true);
    auto* centre = add(QStringLiteral("Alignment 中央"), new NumberEdit);
    centre->SetAlignment(taCenter);
    centre->SetValue(42);
    return box;
}

// A list of short texts in three visible columns. The sizes, the column count and the fill loop
// depend on each other, so change them together.
ColumnGrid* Picker()
{
    auto* grid = new ColumnGrid;
    // `main` looks the grid up by this name to focus it; the window holds a second ColumnGrid, so
    // the type would not be enough.
    grid->setObjectName(QStringLiteral("picker"));
    grid->SetColCount(4);
    grid->SetRowCount(12);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    // Column 0 gets no width and no text; the texts go to columns 1 to 3, which is why the loops
    // below start at 1.
    grid->SetColWidths(0, 0);
    for (int c = 1; c < 4; ++c)
        grid->SetColWidths(c, 140);
    grid->SetDefaultRowHeight(20);
    // Without scroll bars the whole grid has to fit the fixed size set at the end.
    grid->SetScrollBars(ssNone);
    grid->SetOptions(GridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected);
    grid->SetFocusCellFontColorEnabled(true);
    grid->SetLayout(tlTop);
    const char* texts[] = {"売上", "仕入", "電気代", "水道代", "ガス代", "通信費", "交通費", "消耗品",
                           "接待交際費", "地代家賃", "雑費", "預金利息", "給料", "賞与", "福利厚生費", "会議費"};
    // Fills row by row and stops after 16 texts: rows 0 to 4 take 15 of them, and the last one
    // lands in column 1 of row 5. Both loops test `i`, so neither reads past the array. The 16 is
    // written out and must follow the length of `texts`.
    int i = 0;
    for (int r = 0; r < 12 && i < 16; ++r)
        for (int c = 1; c < 4 && i < 16; ++c)
            grid->SetCells(c, r, QString::fromUtf8(texts[i++]));
    // Row 6 lies below the last filled row, so the two-line sample overwrites none of the texts.
    grid->SetCells(2, 6, QStringLiteral("二行の\r\nセル"));
    // Column 2 of row 1 holds `texts[4]`, as 1 * 3 + (2 - 1) = 4, so the focused cell is one with
    // text in it.
    grid->SetCol(2);
    grid->SetRow(1);
    // Three columns of 140 make 420, with 4 pixels over for the four columns' lines; each row
    // takes 20 + 1. The frame is added on both sides because the fixed size includes it.
    grid->setFixedSize(424 + 2 * grid->frameWidth(), 12 * 21 + 2 * grid->frameWidth());
    return grid;
}

// Shows the ways to style a cell: setters that take a column and a row, parameter objects for a
// single cell, a named font, and one parameter object covering a range.
ColumnGrid* ParamGrid()
{
    auto* grid = new ColumnGrid;
    grid->SetColCount(5);
    grid->SetRowCount(5);
    grid->SetDefaultRowHeight(34);
    grid->SetDefaultColWidth(84);
    for (int c = 0; c < 5; ++c)
        grid->SetCells(c, 0, QStringLiteral("列%1").arg(c));
    // Starts at row 1, so the corner cell keeps the "列0" written by the loop above.
    for (int r = 1; r < 5; ++r)
        grid->SetCells(0, r, QStringLiteral("行%1\r\n(固定)").arg(r));
    grid->SetCellColors(1, 1, QColor(255, 240, 200));
    grid->SetCells(1, 1, QStringLiteral("色付き"));
    grid->SetCellFontColors(2, 1, QColor(200, 0, 0));
    grid->SetCellFontWidths(2, 1, 2);
    grid->SetCells(2, 1, QStringLiteral("太字風"));
    grid->SetCellBrushEnabled(3, 1, true);
    grid->SetCellBrushStyles(3, 1, Qt::BDiagPattern);
    grid->SetCellBrushColors(3, 1, QColor(0, 120, 200));
    grid->SetCells(3, 1, QStringLiteral("ブラシ"));
    grid->SetCellAlignments(4, 1, taRightJustify);
    grid->SetCells(4, 1, QStringLiteral("右寄せ"));
    // The caption belongs to the parameter object and the body text to the cell, so each is set
    // separately and the two appear together.
    ColumnGridCellParams* top = grid->FindCellParam(1, 2, true);
    top->Caption = QStringLiteral("見出し");
    top->CaptionType = ctTop;
    grid->SetCells(1, 2, QStringLiteral("本文"));
    ColumnGridCellParams* header = grid->FindCellParam(2, 2, true);
    header->Caption = QStringLiteral("¥");
    header->CaptionType = ctHeader;
    header->Alignment = taRightJustify;
    header->Layout = tlCenter;
    grid->SetCells(2, 2, QStringLiteral("1,234"));
    // The number returned here is the handle: it is used to give the font its look and then to
    // assign it to a cell.
    const int big = grid->AddFont(QStringLiteral("大"));
    QFont f = grid->font();
    // Assumes a font sized in points; for one sized in pixels `pointSize()` is -1. `main` sets a
    // 10-point application font before any grid is built.
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    grid->SetFontFont(big, f);
    grid->SetCellFonts(3, 2, big);
    grid->SetCells(3, 2, QStringLiteral("大字"));
    // One object for columns 1 to 4 of rows 3 and 4, eight cells in all. The range is switched on
    // after its four bounds are set.
    ColumnGridCellParams* range = grid->AddCellParam();
    range->SetColMax(4);
    range->SetRowMax(4);
    range->SetCol(1);
    range->SetRow(3);
    range->SetRangeEnabled(true);
    range->CellColor = QColor(225, 245, 225);
    range->CellColorEnabled = true;
    range->Alignment = taCenter;
    range->Layout = tlCenter;
    grid->SetCells(2, 3, QStringLiteral("範囲"));
    grid->SetSelection({2, 3, 3, 4});
    // Each column is 84 + 1 pixels and each row 34 + 1, so the 5 by 5 cells and the frame fit
    // exactly.
    grid->setFixedSize(5 * 85 + 2 * grid->frameWidth(), 5 * 35 + 2 * grid->frameWidth());
    return grid;
}

QWidget* Grids()
{
    auto* box = new QGroupBox(QStringLiteral("ColumnGrid"));
    auto* v = new QVBoxLayout(box);
    v->addWidget(new QLabel(QStringLiteral("摘要の選択 (draw-focus-selected, FocusCellFontColorEnabled)")));
    v->addWidget(Picker());
    v->addWidget(new QLabel(QStringLiteral("セルパラメータ、フォント、範囲選択")));
    v->addWidget(ParamGrid());
    return box;
}

// A title bar, a row with one small panel per gradient direction, and a row of tall panels for
// rotation, bevels, images and the GradientBox.
QWidget* Panels()
{
    auto* box = new QGroupBox(QStringLiteral("GradientPanel / GradientBox"));
    auto* v = new QVBoxLayout(box);
    auto* title = new GradientPanel;
    // The same height as the tile from `TitleTile`, so one tile covers the bar from top to bottom
    // and repeats only sideways.
    title->setFixedHeight(30);
    title->SetBackGroundEffect(bdTileImage);
    title->SetBitmap(TitleTile());
    title->SetColorStart(Qt::black);
    title->SetTextEffect(tenone);
    title->SetFontColor(Qt::white);
    title->SetAlignment(taLeftJustify);
    title->SetCaption(QStringLiteral("現金出納帳 (bdTileImage, tenone)"));
    v->addWidget(title);

    auto* row = new QHBoxLayout;
    struct Sample {
        BackgroundEffect effect;
        PanelTextEffect text;
        const char* caption;
    };
    const Sample samples[] = {{bdUp, teShadow, "bdUp\nteShadow"},        {bdDown, teRaised, "bdDown\nteRaised"},
                              {bdLeft, teLowered, "bdLeft\nteLowered"},  {bdRight, teEmbossed, "bdRight\nteEmbossed"},
                              {bdHorzIn, teShadow, "bdHorzIn"},          {bdHorzOut, teShadow, "bdHorzOut"},
                              {bdVertIn, teShadow, "bdVertIn"},          {bdVertOut, teShadow, "bdVertOut"}};
    for (const Sample& s : samples) {
        auto* pan = new GradientPanel;
        pan->setFixedSize(62, 70);
        pan->SetBackGroundEffect(s.effect);
        pan->SetTextEffect(s.text);
        pan->SetColorEnd(QColor(255, 255, 200));
        // Keeps the part before the line break: "bdUp\nteShadow" becomes "bdUp", and a caption
        // without a break stays whole. The panels are only 62 pixels wide.
        pan->SetCaption(QString::fromLatin1(s.caption).section(u'\n', 0, 0));
        QFont f = pan->font();
        f.setPointSize(8);
        f.setBold(true);
        pan->setFont(f);
        pan->SetFontColor(Qt::white);
        row->addWidget(pan);
    }
    v->addLayout(row);

    auto* row2 = new QHBoxLayout;
    auto* side = new GradientPanel;
    side->setFixedSize(120, 150);
    side->SetBackGroundEffect(bdUp);
    side->SetColorStart(Qt::white);
    side->SetColorEnd(QColor(179, 179, 179));
    side->SetTextEffect(teRaised);
    side->SetVertAlign(vlTop);
    side->SetCaption(QStringLiteral("メニュー (bdUp)"));
    side->SetBevels({bvRaised, bvLowered, 2, 2});
    side->SetCtl3D(true);
    row2->addWidget(side);
    auto* up = new GradientPanel;
    up->setFixedSize(40, 150);
    up->SetBackGroundEffect(bdLeft);
    up->SetTextRotation(TrUp);
    up->SetTextEffect(teShadow);
    up->SetFontColor(Qt::white);
    up->SetCaption(QStringLiteral("TrUp 回転"));
    row2->addWidget(up);
    auto* down = new GradientPanel;
    down->setFixedSize(40, 150);
    down->SetBackGroundEffect(bdRight);
    down->SetTextRotation(TrDown);
    down->SetVertAlign(VlBottom);
    down->SetCaption(QStringLiteral("TrDown"));
    row2->addWidget(down);
    // No bitmap is set on this one, so it shows the stretch effect without an image.
    auto* stretch = new GradientPanel;
    stretch->setFixedSize(80, 150);
    stretch->SetBackGroundEffect(bdStretchImage);
    stretch->SetCaption(QStringLiteral("Stretch"));
    stretch->SetTextEffect(tenone);
    row2->addWidget(stretch);
    auto* gbox = new GradientBox;
    gbox->setFixedSize(90, 150);
    gbox->SetEndColor(QColor(179, 179, 179));
    row2->addWidget(gbox);
    auto* hbox = new GradientBox;
    hbox->setFixedSize(90, 150);
    hbox->SetDirection(gdHorizontal);
    hbox->SetStartColor(QColor(0, 0, 128));
    hbox->SetEndColor(QColor(255, 200, 0));
    hbox->SetGradStep(8);
    row2->addWidget(hbox);
    auto* moveable = new GradientPanel;
    moveable->setFixedSize(90, 150);
    moveable->SetMoveable(true);
    moveable->SetBackGroundEffect(bdHorzIn);
    moveable->SetCaption(QStringLiteral("Moveable"));
    row2->addWidget(moveable);
    // Takes up the spare width, so the fixed-size samples stay together at the left instead of
    // spreading out.
    row2->addStretch();
    v->addLayout(row2);
    return box;
}

// Rows for flat colours, gradient shapes, presets with a pressed button, and the icon button
// styles.
QWidget* Buttons()
{
    auto* box = new QGroupBox(QStringLiteral("GradientButton / IconButton"));
    auto* v = new QVBoxLayout(box);
    auto* zoom = new QHBoxLayout;
    for (const char* caption : {"50%", "100%", "150%", "200%"}) {
        auto* b = new GradientButton;
        b->setFixedSize(52, 25);
        // The same colour at both ends gives a plain fill instead of a gradient.
        b->SetBeginColor(QColor(128, 128, 192));
        b->SetEndColor(QColor(128, 128, 192));
        b->SetFontColor(Qt::white);
        b->SetTextStyle(tsNormal);
        b->setText(QString::fromLatin1(caption));
        zoom->addWidget(b);
    }
    zoom->addStretch();
    v->addLayout(zoom);
    auto* styles = new QHBoxLayout;
    // The ampersand in the first caption is Qt's mnemonic mark, there to show how the button
    // treats it.
    const std::pair<GradientShape, const char*> gradients[] = {
        {gsHorizontal, "&Horizontal"}, {gsVertical, "Vertical"}, {gsElliptic, "Elliptic"},
        {gsRectangle, "Rectangle"},    {gsVertCenter, "VertCenter"}, {gsHorizCenter, "HorizCenter"}};
    for (const auto& [style, caption] : gradients) {
        auto* b = new GradientButton;
        b->setFixedSize(82, 30);
        b->SetGradientStyle(style);
        b->setText(QString::fromLatin1(caption));
        styles->addWidget(b);
    }
    styles->addStretch();
    v->addLayout(styles);
    auto* presets = new QHBoxLayout;
    const std::pair<GradientPreset, const char*> schemes[] = {{GradientPreset::GoldCoast, "GoldCoast"},
                                                           {GradientPreset::LimeBox, "LimeBox"},
                                                           {GradientPreset::Aluminum, "Aluminum"},
                                                           {GradientPreset::SunRise, "SunRise"}};
    for (const auto& [preset, caption] : schemes) {
        auto* b = new GradientButton;
        b->setFixedSize(90, 30);
        b->ApplyPreset(preset);
        b->setText(QString::fromLatin1(caption));
        presets->addWidget(b);
    }
    auto* pressed = new GradientButton;
    pressed->setFixedSize(90, 30);
    pressed->setText(QStringLiteral("押下中"));
    // Holds the pressed look without a mouse, so it can be seen in a saved picture too.
    pressed->setDown(true);
    presets->addWidget(pressed);
    presets->addStretch();
    v->addLayout(presets);

    auto* icons = new QHBoxLayout;
    const std::pair<IconButtonStyle, const char*> kinds[] = {{bsNone, "None"},     {bsLowered, "Lowered"},
                                                              {bsRaised, "Raised"}, {bsFrame, "Frame"},
                                                              {bsGroove, "Groove"}, {bsIELike, "IELike"}};
    // Read by the same index as `kinds`, so a new style needs a colour here as well. The icons are
    // marked 1 to 6.
    const QColor colors[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow};
    int i = 0;
    for (const auto& [kind, caption] : kinds) {
        auto* col = new QVBoxLayout;
        auto* b = new IconButton;
        b->setFixedSize(44, 44);
        b->SetButtonStyle(kind);
        b->SetIcon(SampleIcon(colors[i], QString::number(i + 1)));
        col->addWidget(b, 0, Qt::AlignHCenter);
        col->addWidget(new QLabel(QString::fromLatin1(caption)), 0, Qt::AlignHCenter);
        icons->addLayout(col);
        ++i;
    }
    auto* col = new QVBoxLayout;
    auto* stretched = new IconButton;
    // Wider than high, so a square 32-pixel icon visibly changes shape when stretched.
    stretched->setFixedSize(60, 44);
    stretched->SetStretch(true);
    stretched->SetIcon(SampleIcon(Qt::black, QStringLiteral("S")));
    col->addWidget(stretched, 0, Qt::AlignHCenter);
    col->addWidget(new QLabel(QStringLiteral("Stretch")), 0, Qt::AlignHCenter);
    icons->addLayout(col);
    icons->addStretch();
    v->addLayout(icons);
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first widget or pixmap. It is declared before `window`, so the
    // window is destroyed first.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFont ui(QStringLiteral("IPAPGothic"), 10);
    // Set before the groups are built, because `ParamGrid` and `Panels` derive fonts from the one
    // their controls have at that moment.
    app.setFont(ui);

    QWidget window;
    window.setWindowTitle(QStringLiteral("zenicho5 controls"));
    auto* grid = new QHBoxLayout(&window);
    auto* left = new QVBoxLayout;
    left->addWidget(NumberEdits());
    left->addWidget(Grids());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Panels());
    right->addWidget(Buttons());
    right->addStretch();
    // Attaching the columns to the window's layout makes the window the parent of the groups added
    // to them earlier.
    grid->addLayout(left);
    grid->addLayout(right);
    window.show();

    const int grab = args.indexOf(QStringLiteral("--grab"));
    // "--grab" as the last argument has no file name after it and is ignored: the gallery then
    // opens as usual. "--focus-edit" is looked at only inside this branch.
    if (grab >= 0 && grab + 1 < args.size()) {
        const QString file = args[grab + 1];
        const bool editFocus = args.contains(QStringLiteral("--focus-edit"));
        // The timer first fires inside `exec()`, which gives the window 300 ms to be shown and
        // laid out. Capturing `window` by reference works because it lives in `main` until the
        // loop ends.
        QTimer::singleShot(300, &window, [&window, file, editFocus] {
            // Without a window manager nobody activates the window, and an inactive window has no focus.
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            if (editFocus) {
                if (auto* e = window.findChild<NumberEdit*>())
                    e->setFocus(Qt::TabFocusReason);
            } else if (auto* picker = window.findChild<ColumnGrid*>(QStringLiteral("picker"))) {
                picker->setFocus(Qt::OtherFocusReason);
            }
            // A second wait, so that the focus change is handled and repainted before the picture
            // is taken; grabbing at once could still show the unfocused state.
            QTimer::singleShot(200, &window, [&window, file] {
                window.grab().save(file);
                QApplication::quit();
            });
        });
    }
    return app.exec();
}
