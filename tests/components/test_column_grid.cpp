// Column grid: drawing read back from pixels, selection by mouse and keys, parameter errors.
#include "components/ColumnGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets up cells through the grid's setters, then either grabs the viewport and compares pixels, or
// lets event handlers record what the grid passes them while it paints. A grab runs the painting,
// so handlers are hooked up before it and their records checked after it. Probe points are counted
// from CellRect, read once the layout is set. The fixture starts each test with an unfocused grid,
// since focus changes how the current cell is drawn. Errors surface as ColumnGridError, whose text
// is compared word for word.
const QColor kSilver(192, 192, 192);

// The window is a plain member and owns grid and line edit as their Qt parent, so both raw
// pointers stay valid for the whole test and need no delete.
class StrColGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(520, 300);
        grid = new ColumnGrid(&window);
        other = new QLineEdit(&window);
        other->move(0, 270);
        window.show();
        window.activateWindow();
        // hasFocus() turns true only in the active window, so the tests on focus colours and frame
        // depend on this wait. When it fails, gtest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
    // The description picker of the entry dialog.
    void MakePicker()
    {
        grid->SetColCount(4);
        grid->SetRowCount(12);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        // Column 0 is hidden by width 0. The other three take 3 * 140 = 420 of 440 pixels and the
        // twelve rows 240 of 260, which leaves room for the lines without scrolling.
        grid->SetColWidths(0, 0);
        for (int c = 1; c < 4; ++c)
            grid->SetColWidths(c, 140);
        grid->SetDefaultRowHeight(20);
        grid->SetScrollBars(ssNone);
        grid->SetOptions(GridOptions(goFixedVertLine) | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected);
        grid->SetFocusCellFontColorEnabled(true);
        grid->SetLayout(tlTop);
        grid->setGeometry(0, 0, 440, 260);
    }
    // grab() paints at once, without waiting for the event loop. RGB32 has no alpha, so a pixel
    // compares equal to an opaque QColor.
    QImage Shot() { return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int CountPixels(const QImage& img, const QRect& r, const std::function<bool(QColor)>& match)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += match(img.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    static bool Reddish(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

    QWidget window;
    ColumnGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(StrColGridTest, MultiLineCellIsDrawnInEqualSlicesWithASilverInnerLine)
{
    MakePicker();
    grid->SetFocusDraw(false); // keep the cell in plain colours
    grid->SetCells(2, 3, "A\r\nB");
    const QRect r = grid->CellRect(2, 3);
    ASSERT_EQ(r.height(), 20);
    const QImage img = Shot();
    // Two lines in 20 pixels give slices of 10: row 9 is the last of the upper slice, row 10
    // carries the line. Column 60 lies well right of the one-letter text.
    EXPECT_EQ(img.pixelColor(r.left() + 60, r.top() + 10), kSilver);
    EXPECT_NE(img.pixelColor(r.left() + 60, r.top() + 9), kSilver);
    auto dark = [](QColor c) { return c.lightness() < 128; };
    EXPECT_GT(CountPixels(img, QRect(r.left(), r.top(), 20, 10), dark), 0);      // "A" in the upper slice
    EXPECT_GT(CountPixels(img, QRect(r.left(), r.top() + 11, 20, 9), dark), 0);  // "B" starts in the lower one
    // Without horizontal lines there is no inner line either.
    grid->SetOptions(GridOptions(goVertLine) | goDrawFocusSelected);
    EXPECT_NE(Shot().pixelColor(grid->CellRect(2, 3).left() + 60, grid->CellRect(2, 3).top() + 10), kSilver);
}

TEST_F(StrColGridTest, SelectedCellKeepsFocusColoursWithoutFocusButTheDottedFrameOnlyWithIt)
{
    MakePicker();
    grid->SetFocusCellFontColor(QColor(255, 0, 0));
    grid->SetCells(1, 2, "MMMMMM");
    grid->SetCol(1);
    grid->SetRow(2);
    const QRect r = grid->CellRect(1, 2);
    ASSERT_FALSE(grid->hasFocus());

    QImage img = Shot();
    EXPECT_EQ(img.pixelColor(r.right() - 5, r.bottom() - 3), grid->FocusCellColor());
    EXPECT_GT(CountPixels(img, r, Reddish), 5);
    EXPECT_EQ(img.pixelColor(r.left() + 40, r.top()), grid->FocusCellColor()); // no frame

    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    img = Shot();
    const QColor inverse(255 - grid->FocusCellColor().red(), 255 - grid->FocusCellColor().green(),
                         255 - grid->FocusCellColor().blue());
    // Dots sit where x + y is even. With left 0 and top 63 the sum is 103, so x moves on to 41;
    // its neighbour x + 1 has an odd sum and keeps the cell colour.
    const int x = r.left() + 40 + ((r.left() + 40 + r.top()) % 2); // a dotted pixel of the top edge
    EXPECT_EQ(img.pixelColor(x, r.top()), inverse);
    EXPECT_EQ(img.pixelColor(x + 1, r.top()), grid->FocusCellColor());

    // Without FocusDraw an unfocused grid shows the cell plainly.
    other->setFocus();
    grid->SetFocusDraw(false);
    img = Shot();
    EXPECT_EQ(img.pixelColor(r.right() - 5, r.bottom() - 3), grid->Color());
    EXPECT_EQ(CountPixels(img, r, Reddish), 0);
}

TEST_F(StrColGridTest, FrameDotsOnMidGreyBecomeWhite)
{
    MakePicker();
    // A dot is normally the inverse of the cell colour, but 255 - 128 = 127 could not be told from
    // 128, so white is expected here.
    grid->SetFocusCellColor(QColor(128, 128, 128));
    grid->SetCol(2);
    grid->SetRow(0);
    grid->setFocus();
    const QRect r = grid->CellRect(2, 0);
    const QImage img = Shot();
    const int x = r.left() + 10 + ((r.left() + 10 + r.bottom()) % 2);
    EXPECT_EQ(img.pixelColor(x, r.bottom()), QColor(Qt::white));
}

TEST_F(StrColGridTest, ParameterAddedLaterWinsAndColoursTheCell)
{
    grid->setGeometry(0, 0, 400, 200);
    grid->SetFocusDraw(false);
    ColumnGridCellParams* wide = grid->AddCellParam();
    wide->SetColMax(3);
    wide->SetRowMax(3);
    wide->SetCol(1);
    wide->SetRow(1);
    // Switching the range on checks it, so the far corner and the start are set first; a Col
    // beyond ColMax would throw here.
    wide->SetRangeEnabled(true);
    wide->CellColor = QColor(0, 0, 255);
    wide->CellColorEnabled = true;
    ColumnGridCellParams* single = grid->AddCellParam();
    single->SetCol(2);
    single->SetRow(2);
    single->CellColor = QColor(0, 255, 0);
    single->CellColorEnabled = true;
    single->Changed();
    // Cell (2, 2) lies in both parameters and takes the later one's green; (3, 3) and (3, 1) lie
    // only in the range 1 to 3 and are blue; (4, 4) lies in neither and keeps the grid's colour.
    EXPECT_EQ(grid->CellColors(2, 2), QColor(0, 255, 0));
    EXPECT_EQ(grid->CellColors(3, 3), QColor(0, 0, 255));
    const QImage img = Shot();
    EXPECT_EQ(img.pixelColor(grid->CellRect(2, 2).center()), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(grid->CellRect(3, 1).center()), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(grid->CellRect(4, 4).center()), grid->Color());
    EXPECT_EQ(wide->Name(), "パラメータ1");
    EXPECT_EQ(wide->DisplayName(), "パラメータ1 (  1,  1)-(  3,  3)");
}

TEST_F(StrColGridTest, CaptionTypesAndFontWidthShapeTheDrawnText)
{
    grid->SetCells(1, 1, "x");
    ColumnGridCellParams* p = grid->FindCellParam(1, 1, true);
    p->Caption = "cap";
    struct Case {
        CaptionKind type;
        QString drawn;
    };
    const Case cases[] = {{ctCaption, "cap"}, {ctCellText, "x"}, {ctHeader, "capx"}, {ctFooter, "xcap"},
                          {ctBottom, "x\rcap"}};
    for (const Case& c : cases) {
        p->CaptionType = c.type;
        QString seen;
        grid->OnOutCellText = [&](ColumnGrid*, ColumnGrid*, const QRect&, int col, int row, const QString&,
                                  QString& value, bool&, CellCanvas&) {
            if (col == 1 && row == 1)
                seen = value;
        };
        Shot();
        EXPECT_EQ(seen, c.drawn) << int(c.type);
    }
    // The parameter's own handler takes precedence over the grid's and may replace the text.
    p->OnOutCellText = [](ColumnGridCellParams*, ColumnGrid*, const QRect&, int, int, const QString&, QString& value, bool&,
                          CellCanvas&) { value = "A\nB\nC"; };
    int lines = 0;
    grid->OnDrawTextOneLine = [&](ColumnGrid*, ColumnGrid*, const QRect& slice, int col, int row, int, GridDrawState,
                                  QString&, TextAlignment&, VerticalLayout&, bool&, CellCanvas&) {
        if (col == 1 && row == 1) {
            ++lines;
            EXPECT_EQ(slice.height(), 8); // 24 / 3
        }
    };
    Shot();
    EXPECT_EQ(lines, 3);
}

TEST_F(StrColGridTest, CaptionOnTopAlwaysTakesTheUpperOfTwoLines)
{
    ColumnGridCellParams* p = grid->FindCellParam(1, 1, true);
    p->Caption = "cap";
    p->CaptionType = ctTop;
    QStringList drawn;
    grid->OnDrawTextOneLine = [&](ColumnGrid*, ColumnGrid*, const QRect&, int col, int row, int, GridDrawState,
                                  QString& text, TextAlignment&, VerticalLayout&, bool&, CellCanvas&) {
        if (col == 1 && row == 1)
            drawn << text;
    };
    // The extra line break for an empty cell keeps the caption in the upper half, not a third.
    for (const QString& cell : {QString("x"), QString()}) {
        grid->SetCells(1, 1, cell);
        drawn.clear();
        Shot();
        EXPECT_EQ(drawn, QStringList({"cap", cell}));
    }
}

TEST_F(StrColGridTest, FontWidthAndBrushOfACell)
{
    grid->setGeometry(0, 0, 400, 200);
    grid->SetFocusDraw(false);
    QFont f = grid->font();
    f.setPixelSize(18);
    grid->setFont(f);
    grid->SetCells(2, 2, "I");
    auto inkWidth = [&] {
        const QImage img = Shot();
        const QRect r = grid->CellRect(2, 2).adjusted(1, 1, -1, -1);
        // The bounds start crossed, so the first dark pixel sets both; dark columns 12 to 14 give
        // 3. Without any ink, an inner width of 60 gives 2 - 60 = -58.
        int left = r.right(), right = r.left();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.pixelColor(x, y).lightness() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    const int single = inkWidth();
    grid->SetCellFontWidths(2, 2, 3);
    // Width 1 is the plain stroke, so width 3 makes the ink 3 - 1 = 2 pixels wider.
    EXPECT_EQ(inkWidth(), single + 2);

    // A parameter made for another property starts with a solid white brush, as a cell without one reads.
    CellDrawParams params;
    params.Col = 2;
    params.Row = 2;
    grid->GetCellParams(params);
    EXPECT_EQ(params.BrushStyle, Qt::SolidPattern);
    EXPECT_EQ(params.BrushColor, QColor(Qt::white));
    grid->SetCellBrushEnabled(2, 2, true);
    grid->SetCellBrushColors(2, 2, QColor(255, 0, 0));
    const QRect r = grid->CellRect(2, 2);
    EXPECT_EQ(Shot().pixelColor(r.right() - 2, r.bottom() - 2), QColor(255, 0, 0));
}

TEST_F(StrColGridTest, MouseAndKeysMoveTheCurrentCellAndHandlersCanRefuse)
{
    MakePicker();
    std::vector<std::array<int, 4>> changes;
    // Each entry holds old column, old row, new column, new row. The click changes both column and
    // row yet counts as one change, so click, Down and Right make three.
    grid->OnCellChanged = [&](ColumnGrid*, int oc, int orow, int nc, int nr) { changes.push_back({oc, orow, nc, nr}); };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 3).center());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], (std::array<int, 4>{1, 1, 2, 3}));

    ColumnGridCellParams* locked = grid->FindCellParam(3, 5, true);
    // Throwing from the enter handler refuses the move: the key press returns normally and the
    // current cell stays at (3, 4).
    locked->OnEnterCell = [](ColumnGridCellParams*) { throw ColumnGridError("locked"); };
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Selection(), (GridRect{3, 4, 3, 4}));
}

TEST_F(StrColGridTest, RowsScrolledAwayInASmallGridComeBackWhenItGrows)
{
    MakePicker();
    grid->setGeometry(0, 0, 440, 60);
    // In 60 pixels at most three rows of 20 fit, so row 8 forces scrolling. At 260 the twelve rows
    // need 240 and fit again, hence a top row of 0.
    grid->SetRow(8);
    EXPECT_GT(grid->TopRow(), 0);
    EXPECT_FALSE(grid->CellRect(grid->Col(), 8).isNull());
    grid->setGeometry(0, 0, 440, 260);
    EXPECT_EQ(grid->TopRow(), 0);
}

TEST_F(StrColGridTest, CellLinesReadAndWriteSingleLines)
{
    grid->SetCells(1, 1, "a\rb\nc");
    // Lines count from 0, and CR, LF or CRLF each end one. Reading past the last gives an empty
    // text.
    EXPECT_EQ(grid->CellLines(1, 1, 1), "b");
    EXPECT_EQ(grid->CellLines(1, 1, 7), "");
    grid->SetCellLines(1, 1, 4, "e");
    EXPECT_EQ(grid->Cells(1, 1), "a\r\nb\r\nc\r\n\r\ne");
    grid->SetCellLines(2, 2, 0, "only");
    EXPECT_EQ(grid->Cells(2, 2), "only");
    // A closing line break ends the last line rather than starting another.
    grid->SetCells(3, 3, "a\r\n");
    grid->SetCellLines(3, 3, 0, "z");
    EXPECT_EQ(grid->Cells(3, 3), "z");
}

TEST_F(StrColGridTest, FontsAreNamedUniqueAndFollowedByTheirParameters)
{
    const int f = grid->AddFont();
    EXPECT_EQ(grid->Fonts(f).Name, "フォント1");
    grid->SetCellFonts(1, 1, f);
    EXPECT_EQ(grid->CellFonts(1, 1), f);
    EXPECT_EQ(grid->CellFonts(2, 2), -1);
    grid->RenameFont(f, "見出し");
    EXPECT_EQ(grid->FindCellParam(1, 1, false)->FontName(), "見出し");
    // Clearing also drops fonts in use and empties the names in the parameters, whereas DeleteFont
    // refuses a used font.
    grid->ClearFonts();
    EXPECT_EQ(grid->FindCellParam(1, 1, false)->FontName(), "");
}

TEST_F(StrColGridTest, MisuseIsReportedWithItsTextAndChangesNothing)
{
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ColumnGridError& e) {
            return e.Message;
        }
        // Reached only if the action did not throw, so a missing error shows up as a text
        // mismatch.
        return QString("no error");
    };
    // The fonts get indexes 0 and 1, and p uses index 1. Index 2 is therefore the first one out of
    // range, and deleting 1 hits a font in use.
    const int f = grid->AddFont();
    grid->AddFont("本文");
    ColumnGridCellParams* p = grid->AddCellParam();
    p->SetName("p");
    p->SetFontName("本文");
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { grid->CellColors(5, 0); }, "ｾﾙ位置がｸﾞﾘｯﾄﾞの範囲を超えました。"},
        {[&] { grid->SetCellAlignments(0, -1, taCenter); }, "ｾﾙ位置がｸﾞﾘｯﾄﾞの範囲を超えました。"},
        {[&] { grid->SetCellFonts(1, 1, 2); }, "ｲﾝﾃﾞｯｸｽが範囲を超えました。"},
        {[&] { grid->DeleteFont(9); }, "ｲﾝﾃﾞｯｸｽが範囲を超えました。"},
        {[&] { grid->DeleteFont(1); }, "使用中のﾌｫﾝﾄを削除しようとしました。"},
        {[&] { p->SetCol(-1); }, "p (  0,  0)-(  0,  0).Col の値が 0 を下まわりました"},
        {[&] { p->SetRow(-2); }, "p (  0,  0)-(  0,  0).Row の値が 0 を下まわりました"},
        {[&] { p->SetFontWidth(-1); }, "p (  0,  0)-(  0,  0).FontWidth の値が範囲を超えました"},
        {[&] { p->SetCol(3); p->SetRangeEnabled(true); }, "範囲が不正です"},
        {[&] { grid->RenameFont(f, ""); }, "フォント名は空にできません"},
        {[&] { grid->RenameFont(f, "本文"); }, "このフォント名はすでに使用されています"},
        {[&] { p->SetFontName("ない"); }, "CellParams で指定されたフォント名が Fonts に登録されていません"},
        {[&] { grid->CellParamByName("q"); }, "q はセルパラメータの中にありません"},
        {[&] { grid->CellParamAt(4, 4); }, "列 4, 行4 にはセルパラメータがありません"},
        {[&] { grid->SetCellFontWidths(4, 4, -1); }, ".FontWidth の値が範囲を超えました"},
        {[&] { grid->SetCellParams({4, 4, taCenter, Qt::red, 1, Qt::red, false, Qt::SolidPattern, Qt::red, 5}); },
         "ｲﾝﾃﾞｯｸｽが範囲を超えました。"},
    };
    // The actions share one grid and run in table order. SetCol(3) goes through before
    // SetRangeEnabled throws, so it has to come after the cases whose text shows position (0, 0),
    // and Col is 3 in the end.
    for (const auto& [action, text] : cases)
        EXPECT_EQ(message(action), text);
    EXPECT_EQ(p->Col(), 3);
    EXPECT_FALSE(p->RangeEnabled());
    EXPECT_EQ(p->FontWidth(), 1);
    EXPECT_EQ(p->FontName(), "本文");
    EXPECT_EQ(grid->FontCount(), 2);
    // The refused calls for cells (1, 1) and (4, 4) must not leave a parameter behind; p stays the
    // only one.
    EXPECT_EQ(grid->CellParamCount(), 1);
}

} // namespace
