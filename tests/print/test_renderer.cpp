// The renderer's geometry on an image: pens, offsets, text placement and modes, the element rules.
#include "RenderSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Expected positions in these tests are worked out with px(mm, 96), so the 96 here and there must
// change together.
const RenderTarget Preview = RenderTarget::preview(96, 100);

// Builds one "data" line of 23 fields. The parameters are not in field order: angle goes to field
// 12, colour2 to 13, size to 15, mode to 17, pitch to 18, colour to 19, words to 20, previewOnly
// to 21, limit to 22 and digitBox to 23. The words must hold no semicolon, which would shift the
// later fields, and no % followed by a digit, which a later arg() call would take for a place
// marker.
QString text(double x, double y, const QString& words, int size = 10, int mode = 0, const QString& pitch = QStringLiteral("0"),
             int colour = 0, int colour2 = 0, int angle = 0, int limit = 0, int digitBox = 0, int previewOnly = 0)
{
    return QStringLiteral("0;0;0;0;data;%1;%2;0;0;0;0;%3;%4;ＭＳ ゴシック;%5;標準;%6;%7;%8;%9;%10;%11;%12;")
        .arg(x).arg(y).arg(angle).arg(colour2).arg(size).arg(mode).arg(pitch).arg(colour).arg(words)
        .arg(previewOnly).arg(limit).arg(digitBox);
}

// Counts the pixels of one column that are not pure white; the mask drops the alpha byte. It
// covers the full height, so the image may hold nothing else in that column if the count is to be
// a line's thickness.
int thickness(const QImage& image, int column)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += (image.pixel(column, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

} // namespace

TEST(Renderer, PenWidthsOnBothTargets)
{
    struct Case { const char* kind; const char* style; int width; DrawTarget target; int pixels; };
    // Width 1 gives 1 pixel on the preview, but on the printer 2 for a line and 3 for a rect. A
    // dotted line of width 10 stays 1 pixel thick on both targets.
    const Case cases[] = {
        {"line", "実線", 1, DrawTarget::Preview, 1},
        {"line", "実線", 1, DrawTarget::Printer, 2},
        {"rect", "実線", 1, DrawTarget::Printer, 3},
        {"line", "点線", 10, DrawTarget::Preview, 1},
        {"line", "点線", 10, DrawTarget::Printer, 1},
        {"line", "実線", 6, DrawTarget::Preview, 4},
    };
    for (const Case& c : cases) {
        const RenderTarget t = c.target == DrawTarget::Preview ? Preview : RenderTarget::printer(300);
        // Both ends lie at y = 20, so the stroke runs level from x = 10 to x = 50 and its
        // thickness can be read down a column.
        const QString line = QStringLiteral("0;0;0;0;%1;10;20;50;%2;%3;%4;0;0;")
                                 .arg(QString::fromUtf8(c.kind), QStringLiteral("20"), QString::number(c.width), QString::fromUtf8(c.style));
        const QImage image = drawLines({line}, t);
        int widest = 0;
        // Twenty columns from 20.3 to 39.3 mm are sampled and the thickest kept, because a single
        // column could fall into a gap of the dotted line and count 0.
        for (int mm = 20; mm < 40; ++mm)
            widest = std::max(widest, thickness(image, px(mm + 0.3, c.target == DrawTarget::Preview ? 96 : 300)));
        // A rect with equal y draws its top and bottom edge on the same row.
        EXPECT_EQ(widest, c.pixels) << c.kind << " " << c.style << " " << c.width;
    }
}

TEST(Renderer, LineLeavesItsEndPointOut)
{
    const QImage image = drawLines({QStringLiteral("0;0;0;0;line;10;20;20;20;1;実線;0;0;")}, Preview);
    const int y = px(20, 96);
    // QRect built from two points includes both of them, so this box is one pixel high and its
    // last inked column is the one before px(20, 96).
    EXPECT_EQ(inkBox(image), QRect(QPoint(px(10, 96), y), QPoint(px(20, 96) - 1, y)));
}

TEST(Renderer, OffsetsBySideAndByHeaderElement)
{
    // The two x offsets differ, so the position of the line at x = 10 tells which was used: 15
    // means oddX and 25 means evenX.
    PageSetup page;
    page.header.oddX = Currency::fromYen(5);
    page.header.evenX = Currency::fromYen(15);
    const QString vertical = QStringLiteral("0;0;0;0;line;10;10;10;30;1;実線;0;0;");
    struct Case { int kind; int paper; int side; double x; };
    // Only kind 2 on paper 1 with side 1 moves to evenX. Side 0, paper 0 or kind 20 each bring the
    // line back to oddX.
    const Case cases[] = {{2, 1, 1, 25}, {2, 1, 0, 15}, {2, 0, 1, 15}, {20, 1, 1, 15}};
    for (const Case& c : cases) {
        page.reportKind = c.kind;
        page.paperChoice = c.paper;
        page.pageSide = c.side;
        EXPECT_EQ(inkBox(drawLines({vertical}, Preview, page)).left(), px(c.x, 96)) << c.kind << "/" << c.paper << "/" << c.side;
    }
    // A "header" element takes the side's pair even on plain paper.
    page.reportKind = 2;
    page.paperChoice = 0;
    page.pageSide = 1;
    const QImage image = drawLines({vertical, QStringLiteral("0;0;0;0;header;"), QStringLiteral("0;0;0;0;line;10;50;10;70;1;実線;0;0;")},
                                   Preview, page);
    // The header element acts only on what follows it: the line at y 10 to 30 comes before it and
    // keeps oddX, while the line at y 50 to 70 comes after it and gets evenX.
    EXPECT_EQ(inkBox(image, QRect(0, 0, image.width(), px(40, 96))).left(), px(15, 96));
    EXPECT_EQ(inkBox(image, QRect(0, px(45, 96), image.width(), image.height())).left(), px(25, 96));
}

TEST(Renderer, TextTopLeftAtTheAnchor)
{
    const QImage image = drawLines({text(20, 30, QStringLiteral("現金"), 20)}, Preview);
    const QRect ink = inkBox(image);
    // A null box has no meaningful edges, so the test stops here instead of comparing them.
    ASSERT_FALSE(ink.isNull());
    // Ink may start a little right of and below the anchor, since a glyph does not fill its box,
    // but never left of it or above it.
    EXPECT_GE(ink.left(), px(20, 96));
    EXPECT_LE(ink.left(), px(21.5, 96));
    EXPECT_GE(ink.top(), px(30, 96));
    EXPECT_LE(ink.top(), px(32, 96));
}

TEST(Renderer, NegativePitchEndsTheCharactersAtTheAnchor)
{
    // Five characters at a 5 mm pitch ending at x = 100: they start at 75, 80, 85, 90 and 95.
    const QImage image = drawLines({text(100, 30, QStringLiteral("1,234"), 10, 0, QStringLiteral("-5"))}, Preview);
    for (int k = 0; k < 5; ++k) {
        const QRect slot(px(75 + 5 * k, 96), 0, px(5, 96), image.height());
        const QRect ink = inkBox(image, slot);
        ASSERT_FALSE(ink.isNull()) << "character " << k;
        // Ink must begin in the left half of its 5 mm slot, which shows that each character starts
        // at the slot's left edge and is not set against its right one.
        EXPECT_LE(ink.left() - slot.left(), px(2.5, 96)) << "character " << k;
    }
    // With both sides of the 75 to 100 mm span empty, the anchor is the right end of the text and
    // not its start.
    EXPECT_TRUE(inkBox(image, QRect(0, 0, px(75, 96), image.height())).isNull());
    EXPECT_TRUE(inkBox(image, QRect(px(100, 96), 0, image.width(), image.height())).isNull());
}

TEST(Renderer, DigitBoxShiftMovesThreeCharactersLeft)
{
    // "5" of the gothic face is half an em: 48 pt gives 8.47 mm, so w = 8 and the shift is 8 + trunc(4 / 4) - 2 = 7 mm.
    const QImage plain = drawLines({text(20, 10, QStringLiteral("123"), 48, 0, QStringLiteral("4"))}, Preview);
    const QImage boxed = drawLines({text(20, 10, QStringLiteral("123"), 48, 0, QStringLiteral("4"), 0, 0, 0, 0, 1)}, Preview);
    // The shift is a whole number of millimetres, but both edges are rounded to pixels, so one
    // pixel of difference is allowed.
    EXPECT_NEAR(inkBox(plain).left() - inkBox(boxed).left(), px(7, 96), 1);
    // Only a pitched text moves.
    const QImage unpitched = drawLines({text(20, 10, QStringLiteral("123"), 48, 0, QStringLiteral("0"), 0, 0, 0, 0, 1)}, Preview);
    const QImage unpitchedPlain = drawLines({text(20, 10, QStringLiteral("123"), 48)}, Preview);
    EXPECT_EQ(unpitched, unpitchedPlain);
}

TEST(Renderer, SolidAndGradientModesFillTheGlyphs)
{
    // Colours in a style line keep red in the lowest byte, so 255 is red and 16711680 is blue.
    // QRgb keeps red in the highest colour byte, which is why the same red is 0xFF0000 in the loop
    // below.
    const QImage solid = drawLines({text(10, 10, QStringLiteral("塗"), 40, 2, QStringLiteral("0"), 255)}, Preview);
    int red = 0, other = 0;
    for (int y = 0; y < solid.height(); ++y)
        for (int x = 0; x < solid.width(); ++x) {
            const QRgb c = solid.pixel(x, y) & 0xFFFFFF;
            red += c == 0xFF0000;
            other += c != 0xFF0000 && c != 0xFFFFFF;
        }
    EXPECT_GT(red, 100);
    // No blended edge pixels are allowed: every pixel is either the full text colour or white.
    EXPECT_EQ(other, 0);

    // Red at the top of the text box, blue towards its bottom.
    const QImage gradient = drawLines({text(10, 10, QStringLiteral("■"), 40, 3, QStringLiteral("0"), 255, 16711680)}, Preview);
    const QRect ink = inkBox(gradient);
    ASSERT_FALSE(ink.isNull());
    const QColor top = gradient.pixelColor(ink.center().x(), ink.top());
    const QColor bottom = gradient.pixelColor(ink.center().x(), ink.bottom());
    EXPECT_GT(top.red(), top.blue());
    EXPECT_GT(bottom.blue(), bottom.red());
    // Neither end colour contains green, so any green here would mean that paper showed through.
    EXPECT_EQ(top.green(), 0);
}

TEST(Renderer, RotatedAndVerticalTexts)
{
    // Counter-clockwise by 90 degrees: the line of text climbs from the anchor.
    const QImage rotated = drawLines({text(50, 80, QStringLiteral("ABCDEFGH"), 12, 0, QStringLiteral("0"), 0, 0, 90)}, Preview);
    const QRect r = inkBox(rotated);
    ASSERT_FALSE(r.isNull());
    // Eight letters in a row are far wider than high, so a box over three times as high as wide
    // proves the turn. The glyphs lie to the right of the anchor, because turning the text also
    // turns its downward direction to the right.
    EXPECT_GT(r.height(), 3 * r.width());
    EXPECT_LE(r.bottom(), px(81, 96));
    EXPECT_GE(r.left(), px(50, 96));

    // Mode 7 writes downwards, one character every 10 mm.
    const QImage vertical = drawLines({text(50, 10, QStringLiteral("あいう"), 20, 7, QStringLiteral("10"))}, Preview);
    const QRect v = inkBox(vertical);
    EXPECT_GT(v.height(), 2 * v.width());
    // A 20 pt character is about 7.1 mm high, so each one fits the 8 mm window that opens at 10,
    // 20 and 30 mm. Nothing may remain from 40 mm down.
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(inkBox(vertical, QRect(0, px(10 + 10 * k, 96), vertical.width(), px(8, 96))).isNull()) << k;
    EXPECT_TRUE(inkBox(vertical, QRect(0, px(40, 96), vertical.width(), vertical.height())).isNull());

    // Pitch 0 in vertical writing is half the point size in millimetres.
    const QImage halfSize = drawLines({text(50, 10, QStringLiteral("あい"), 20, 1)}, Preview);
    EXPECT_FALSE(inkBox(halfSize, QRect(0, px(20, 96), halfSize.width(), px(8, 96))).isNull());
}

TEST(Renderer, CharacterLimitCountsCodeUnits)
{
    EXPECT_EQ(drawLines({text(10, 10, QStringLiteral("ABCDEF"), 12, 0, QStringLiteral("0"), 0, 0, 0, 3)}, Preview),
              drawLines({text(10, 10, QStringLiteral("ABC"), 12)}, Preview));
    // A cut through a surrogate pair drops the pair.
    EXPECT_EQ(drawLines({text(10, 10, QStringLiteral("A\U0002000BB"), 12, 0, QStringLiteral("0"), 0, 0, 0, 2)}, Preview),
              drawLines({text(10, 10, QStringLiteral("A"), 12)}, Preview));
}

TEST(Renderer, WhatIsNotDrawn)
{
    // The empty page is the yardstick: an element counts as not drawn when its image equals this
    // one.
    const QImage blank = drawLines({}, Preview);
    EXPECT_EQ(drawLines({text(0, 10, QStringLiteral("x = 0"), 12)}, Preview), blank);
    // Here field 20, the text itself, is empty.
    EXPECT_EQ(drawLines({QStringLiteral("0;0;0;0;char;10;10;0;0;0;0;0;0;F;12;標準;0;0;0;;0;0;0;")}, Preview), blank);
    const QStringList previewOnly{text(10, 10, QStringLiteral("罫"), 12, 0, QStringLiteral("0"), 0, 0, 0, 0, 0, 1),
                                  QStringLiteral("0;0;0;0;line;10;30;50;30;1;実線;0;1;")};
    // The printer takes the same 96 as the preview, so only the ink can make the two images
    // differ.
    EXPECT_EQ(drawLines(previewOnly, RenderTarget::printer(96)), blank);
    // Drawing the same lines on the preview proves that they are valid and that the blank printer
    // page comes from their preview-only switch.
    EXPECT_NE(drawLines(previewOnly, Preview), blank);
    // Lines after an empty one are not drawn.
    EXPECT_EQ(drawLines({QString(), QStringLiteral("0;0;0;0;line;10;30;50;30;1;実線;0;0;")}, Preview), blank);
}

TEST(Renderer, FillRectWhitensWhateverItsColour)
{
    const QString black = QStringLiteral("0;0;0;0;rrect;10;10;50;50;0;0;1;実線;0;塗潰;0;0;");
    // The frame switch is a number: "01" frames as "1" does.
    const QImage image = drawLines({black, QStringLiteral("01;0;0;0;fillrect;20;20;40;40;塗潰;255;;0;")}, Preview);
    // The point at 30, 30 lies inside the white rectangle, 15, 15 only in the black one, and 30,
    // 20 on the white one's upper edge.
    EXPECT_EQ(image.pixel(px(30, 96), px(30, 96)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(px(15, 96), px(15, 96)) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(px(30, 96), px(20, 96)) & 0xFFFFFF, 0xFF0000u); // its frame, in field 11's colour
    const QImage noFrame = drawLines({black, QStringLiteral("0;0;0;0;fillrect;20;20;40;40;塗潰;255;;0;")}, Preview);
    // Without a frame the edge row itself turns white, so the whitening reaches the rectangle's
    // border.
    EXPECT_EQ(noFrame.pixel(px(30, 96), px(20, 96)) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Renderer, MalformedStrictFieldStopsAtItsLine)
{
    DrawOutcome outcome;
    const QImage image = drawLines({QStringLiteral("0;0;0;0;line;10;10;50;10;1;実線;0;0;"),
                                    QStringLiteral("0;0;0;0;rect;10;20;50;x;1;実線;0;0;"),
                                    QStringLiteral("0;0;0;0;line;10;40;50;40;1;実線;0;0;")},
                                   Preview, {}, &outcome);
    // The failure comes back in the outcome and is not thrown. The bad value x is the lower y of
    // the rect, the second element given.
    EXPECT_EQ(outcome.failedLine, 2);
    EXPECT_EQ(outcome.detail, QStringLiteral("9 番目の項目「x」は数値ではありません。"));
    // What was drawn before the bad line stays on the page, here the line at y = 10. Nothing below
    // 15 mm is drawn, not even the well-formed line at y = 40, because drawing does not resume
    // after a failure.
    EXPECT_FALSE(inkBox(image, QRect(0, 0, image.width(), px(15, 96))).isNull());
    EXPECT_TRUE(inkBox(image, QRect(0, px(15, 96), image.width(), image.height())).isNull());
}
