// The preview pane: its geometry at a zoom, and a style that cannot be drawn said once.
#include "print/widgets/PreviewPane.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(PreviewPaneTest, SheetAndPrintableAreaFollowTheZoom)
{
    PreviewPane pane;
    PrinterMetrics m;
    m.offsetXmm = 4;
    m.offsetYmm = 5;
    m.printableWmm = 202;
    m.printableHmm = 287;
    pane.setMetrics(m);
    pane.setZoom(50);
    m.screenDpiX = Currency::fromYen(pane.logicalDpiX());
    m.screenDpiY = Currency::fromYen(pane.logicalDpiY());
    const PreviewLayout expected = LayoutPreview(m, 50);
    EXPECT_EQ(pane.widget()->size(), expected.paper);
    EXPECT_EQ(pane.surface()->geometry(), expected.surface);
    pane.setZoom(1000);
    EXPECT_EQ(pane.zoom(), 200);
}

TEST(PreviewPaneTest, AnUndrawableLineIsSaidOnceAndTheRestStaysShown)
{
    PreviewPane pane;
    pane.resize(400, 400);
    QSignalSpy said(&pane, &PreviewPane::drawProblem);
    const StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"),
                           QStringLiteral("0;0;0;0;line;10;10;100;10;4;実線;0;0;"),
                           QStringLiteral("0;0;0;0;char;10;20;0;0;0;0;0;0;ＭＳ 明朝;big;標準;0;0;0;x;0;0;0;")};
    pane.showPage(lines, PageSetup(), QStringLiteral("/work/style/a4.sle"));
    const QImage first = pane.surface()->grab().toImage();
    pane.surface()->grab();
    // Not from inside the paint, where a message box would paint over an active painter.
    EXPECT_EQ(said.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(),
              QStringLiteral("スタイルファイル「a4.sle」の 3 行目が読めません。15 番目の項目「big」は整数ではありません。"
                             "\r\nこの行から後は描かれません。"));
    // The rule drawn before the bad line is on the sheet.
    const int y = 10 * pane.logicalDpiY() * 10 / 254;
    EXPECT_NE(first.pixel(first.width() / 4, y) & 0xFFFFFF, 0xFFFFFFu);
    // A new page may say its own problem.
    pane.showPage(lines, PageSetup(), QStringLiteral("b.sle"));
    pane.surface()->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(said.count(), 2);
}

// A template is measured from the sheet's corner, as the printer gets it: with a printer that cannot
// reach the outer 10 mm, a rule at 40 mm down is shown 40 mm down the sheet, not 50.
TEST(PreviewPaneTest, ARuleLandsOnTheSheetWhereTheTemplatePutsItWhateverThePrintersEdge)
{
    PreviewPane pane;
    pane.resize(1000, 1300);
    PrinterMetrics m;
    m.offsetXmm = 10;
    m.offsetYmm = 10;
    m.printableWmm = 190;
    m.printableHmm = 277;
    pane.setMetrics(m);
    pane.setZoom(100);
    pane.showPage({QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), QStringLiteral("0;0;0;0;line;30;40;100;40;4;実線;0;0;")},
                  PageSetup(), QStringLiteral("a4.sle"));
    const QImage sheet = pane.widget()->grab().toImage();
    const auto mm = [&](double v) { return int(v * pane.logicalDpiY() / 25.4); };
    auto inkInRow = [&](int y) {
        for (int dy = -1; dy <= 2; ++dy)
            if ((sheet.pixel(mm(60), y + dy) & 0xFFFFFF) != 0xFFFFFFu)
                return true;
        return false;
    };
    EXPECT_TRUE(inkInRow(mm(40)));
    EXPECT_FALSE(inkInRow(mm(50)));
}
