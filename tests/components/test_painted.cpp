// Gradient panel, gradient box, gradient button and icon button: painted pixels and press behaviour.
#include "components/GradientBox.h"
#include "components/GradientButton.h"
#include "components/GradientPanel.h"
#include "components/IconButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Renders the painted widgets into images and checks single pixels, or the bounding boxes of
// coloured ink, against values worked out from sizes and colours. A test builds its widget inside
// the fixture's shown window, sets properties, grabs an image and compares; mouse, key and hover
// events are sent in between where the pressed or hovered look matters. An image is a snapshot, so
// it has to be grabbed again after a change. The fixed RGB32 format keeps colour comparisons
// independent of the screen's own format.
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The bounding box of the pixels that match.
QRect InkBox(const QImage& img, const std::function<bool(QColor)>& match)
{
    // A null rectangle united with another gives the other, so the first match sets the box. With
    // no match it stays null, which callers read as "not drawn".
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (match(img.pixelColor(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}
// The narrow ranges leave out blended glyph edges: red half mixed with white has green and blue
// near 128 and does not count.
bool Red(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool Blue(QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }
// Pure red and pure blue have a lightness of 127, so the coloured copies of a caption are not
// taken for the black caption itself.
bool Dark(QColor c) { return c.lightness() < 80; }

class PaintedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, which the focus check
        // of the icon button relies on. A failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Parent of the widgets the tests create with new; it deletes them when the fixture goes, so
    // the tests do not.
    QWidget window;
};

TEST_F(PaintedTest, TiledPanelRepeatsTheBitmapUntilTheEdge)
{
    auto* pan = new GradientPanel(&window);
    // A child created after its parent was shown stays hidden until it is shown itself.
    pan->show();
    pan->resize(50, 30);
    pan->SetBackGroundEffect(bdTileImage);
    QPixmap tile(20, 20);
    tile.fill(Qt::blue);
    // The temporary painter ends with this statement, so the pixmap is no longer being painted on
    // when it is handed over.
    QPainter(&tile).fillRect(5, 5, 1, 1, Qt::green);
    pan->SetBitmap(tile);
    const QImage img = Grab(pan);
    int starts = 0;
    for (int x = 0; x < img.width(); ++x)
        starts += img.pixelColor(x, 5) == QColor(Qt::green) ? 1 : 0;
    // Tiles start at 0, 20 and 40, which puts the green mark at 5, 25 and 45; the third tile is
    // cut off at 50.
    EXPECT_EQ(starts, 3);
    // An empty bitmap falls back to the flat fill.
    pan->SetBitmap(QPixmap());
    EXPECT_EQ(Grab(pan).pixelColor(25, 15), pan->ColorStart());
}

TEST_F(PaintedTest, PanelGradientsRunInTheirDirection)
{
    auto* pan = new GradientPanel(&window);
    pan->show();
    pan->resize(100, 100);
    // Without bevel lines the gradient reaches the outermost pixels, which the cases below sample.
    pan->SetBevels({bvNone, bvNone, 1, 0});
    pan->SetColorStart(QColor(0, 0, 0));
    pan->SetColorEnd(QColor(200, 100, 0));
    // Colour after i of 100 equal parts from the start to the end colour: 200 / 100 is 2 for red
    // and 100 / 100 is 1 for green.
    auto entry = [](int i) { return QColor(2 * i, i, 0); };
    struct Case {
        BackgroundEffect effect;
        QPoint at;
        QColor expected;
    };
    // On 100 pixels bdUp shows entry y in row y and bdDown entry 100 - y, so row 0 has the full
    // end colour and row 99 entry 1. bdHorzIn takes two entries a row: 2 * y + 1 in the upper
    // half, 99 at row 49, then 2 * (99 - y), 98 at row 50 and 0 at row 99.
    const Case cases[] = {
        {bdUp, {10, 0}, entry(0)},     {bdUp, {10, 50}, entry(50)},      {bdDown, {10, 0}, QColor(200, 100, 0)},
        {bdDown, {10, 99}, QColor(2, 1, 0)},
        {bdLeft, {30, 70}, entry(30)}, {bdRight, {0, 70}, QColor(200, 100, 0)},
        {bdHorzIn, {5, 0}, entry(1)},  {bdHorzIn, {5, 49}, entry(99)},   {bdHorzIn, {5, 50}, entry(98)},
        {bdHorzIn, {5, 99}, entry(0)}, {bdVertIn, {49, 5}, entry(99)},   {bdVertOut, {0, 5}, QColor(198, 99, 0)},
        {bdFlat, {60, 60}, entry(0)},
    };
    for (const Case& c : cases) {
        pan->SetBackGroundEffect(c.effect);
        EXPECT_EQ(Grab(pan).pixelColor(c.at), c.expected) << int(c.effect) << " at " << c.at.x() << "," << c.at.y();
    }
}

TEST_F(PaintedTest, PanelCaptionEffectsAndRotation)
{
    auto* pan = new GradientPanel(&window);
    pan->show();
    pan->resize(200, 200);
    pan->SetBackGroundEffect(bdFlat);
    pan->SetColorStart(Qt::white);
    pan->SetColorShadow(QColor(255, 0, 0));
    QFont f = pan->font();
    f.setPixelSize(30);
    pan->setFont(f);
    pan->SetCaption("HHHH");
    auto box = InkBox;
    auto red = Red;
    auto dark = Dark;
    pan->SetTextEffect(tenone);
    EXPECT_TRUE(box(Grab(pan), red).isNull());
    pan->SetTextEffect(teShadow);
    QImage img = Grab(pan);
    const QRect shadow = box(img, red), text = box(img, dark);
    ASSERT_FALSE(shadow.isNull());
    // The black text covers its shadow except for one pixel at the right and bottom, so these are
    // the edges that show the shift.
    EXPECT_EQ(shadow.bottomRight(), text.bottomRight() + QPoint(1, 1));
    EXPECT_NEAR(text.center().x(), 100, 3); // centred both ways
    // The wider tolerance allows for the font: capitals have no descenders, so their ink is not
    // centred in the line height.
    EXPECT_NEAR(text.center().y(), 100, 12);

    // The shadow colour peeks out where its copies are not covered by the black ones and the text.
    struct Effect {
        PanelTextEffect effect;
        QMargins redBeyondDark; // how far the red box reaches past the dark one: left, top, right, bottom
    };
    // A -1 means that the dark box reaches further on that side. teRaised has red at the top left
    // and dark at the bottom right, teLowered the reverse, and teEmbossed red all round.
    const Effect effects[] = {{teRaised, {1, 1, -1, -1}}, {teLowered, {-1, -1, 1, 1}}, {teEmbossed, {1, 1, 1, 1}}};
    for (const Effect& e : effects) {
        pan->SetTextEffect(e.effect);
        img = Grab(pan);
        const QRect r = box(img, red), d = box(img, dark);
        EXPECT_EQ(QMargins(d.left() - r.left(), d.top() - r.top(), r.right() - d.right(), r.bottom() - d.bottom()),
                  e.redBeyondDark)
            << int(e.effect);
    }

    pan->SetTextEffect(tenone);
    pan->SetTextRotation(TrUp);
    pan->SetAlignment(taLeftJustify);
    pan->SetVertAlign(vlTop);
    const QRect turned = box(Grab(pan), dark);
    EXPECT_GT(turned.height(), 2 * turned.width());
    // A centred caption would start far from the edge, so this also shows that the alignment still
    // applies to the turned text.
    EXPECT_LT(turned.left(), 15);
    EXPECT_LT(turned.top(), 15);
}

TEST_F(PaintedTest, MoveablePanelIsDraggedAndSizedWithTheMouse)
{
    auto* pan = new GradientPanel(&window);
    pan->show();
    pan->setGeometry(50, 50, 100, 60);
    pan->SetMoveable(true);
    QSignalSpy moved(pan, &GradientPanel::OnPanelMove);
    QTest::mousePress(pan, Qt::LeftButton, {}, QPoint(50, 30));
    QTest::mouseMove(pan, QPoint(60, 40));
    // The panel has moved under the pointer, so the release point is mapped from the window: (110,
    // 90) less the new position (60, 60) is (50, 30), the point first grabbed, and the release
    // adds no further move.
    QTest::mouseRelease(pan, Qt::LeftButton, {}, pan->mapFromGlobal(window.mapToGlobal(QPoint(110, 90))));
    EXPECT_EQ(pan->pos(), QPoint(60, 60));
    EXPECT_GE(moved.count(), 1);
    QTest::mousePress(pan, Qt::LeftButton, {}, QPoint(98, 58)); // the bottom-right sizing corner
    // The pointer goes 20 right and 10 down from the press, which turns 100 x 60 into 120 x 70
    // while the top left corner stays.
    QTest::mouseMove(pan, QPoint(118, 68));
    QTest::mouseRelease(pan, Qt::LeftButton, {}, QPoint(118, 68));
    EXPECT_EQ(pan->size(), QSize(120, 70));
    EXPECT_EQ(pan->pos(), QPoint(60, 60));
}

TEST_F(PaintedTest, GradBoxPaintsBandsAndFillsTheRestWithTheLastColour)
{
    auto* box = new GradientBox(&window);
    box->show();
    box->resize(40, 90);
    box->SetStartColor(Qt::white);
    box->SetEndColor(QColor(179, 179, 179));
    QImage img = Grab(box);
    EXPECT_EQ(img.pixelColor(5, 0), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(5, 89), QColor(203, 203, 203)); // band 89 of 130: 255 - round(76 / 129 * 89)
    struct Case {
        int height, steps, row, expectedGrey;
    };
    // With 2 steps a band is 100 / 3 = 33 rows and the grey falls by 76 / 3 a band: 255 from row
    // 0, 230 from 33, 204 from 66, and 179 in row 99. With 6 steps on 10 rows a band is 10 / 7 = 1
    // row, so the last colour comes at row 7 and also fills rows 8 and 9.
    const Case cases[] = {
        {100, 2, 32, 255}, {100, 2, 33, 230}, {100, 2, 98, 204}, {100, 2, 99, 179}, // the extra band reaches the edge
        {10, 6, 7, 179},   {10, 6, 9, 179},                                        // rest filled with the last colour
    };
    for (const Case& c : cases) {
        box->resize(40, c.height);
        box->SetGradStep(c.steps);
        const int grey = Grab(box).pixelColor(5, c.row).red();
        EXPECT_EQ(grey, c.expectedGrey) << c.height << "/" << c.steps << " row " << c.row;
    }
    QSignalSpy changes(box, &GradientBox::OnChange);
    box->SetGradStep(-1);
    EXPECT_EQ(box->GradStep(), 6);
    EXPECT_EQ(changes.count(), 0);
    box->SetDirection(gdHorizontal);
    box->resize(100, 10);
    box->SetGradStep(2);
    img = Grab(box);
    EXPECT_EQ(img.pixelColor(33, 5), QColor(230, 230, 230));
    // The new direction and the new step count make two; the resize and the refused -1 add none.
    EXPECT_EQ(changes.count(), 2);
    // The largest step count: bands of one pixel, each too close to the start to differ from it.
    box->SetGradStep(std::numeric_limits<int>::max());
    EXPECT_EQ(Grab(box).pixelColor(99, 5), QColor(Qt::white));
}

TEST_F(PaintedTest, GradButtonFaceSwapsColoursOnlyWhileThePressLasts)
{
    auto* btn = new GradientButton(&window);
    btn->show();
    btn->move(10, 10);
    const QPoint middle(30, 12);
    ASSERT_EQ(btn->size(), QSize(75, 25));
    EXPECT_EQ(Grab(btn).pixelColor(middle), QColor(0, 255, 255)); // vertical centre: end colour in the middle
    // 21 of 255 is about a twelfth of the way to the end colour, and the same share takes blue
    // from 128 to 138.
    EXPECT_EQ(Grab(btn).pixelColor(30, 1), QColor(0, 21, 138));    // near the edge: close to the begin colour
    EXPECT_EQ(Grab(btn).pixelColor(0, 0), BtnHighlightColor());
    QTest::mousePress(btn, Qt::LeftButton, {}, middle);
    QImage img = Grab(btn);
    EXPECT_EQ(img.pixelColor(middle), QColor(0, 0, 128));
    EXPECT_EQ(img.pixelColor(0, 0), BtnShadowColor());
    QSignalSpy clicks(btn, &QAbstractButton::clicked);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, middle);
    EXPECT_EQ(Grab(btn).pixelColor(middle), QColor(0, 255, 255));
    EXPECT_EQ(clicks.count(), 1);

    // The zoom buttons: one colour, so pressing leaves the face as it is.
    btn->SetBeginColor(QColor(128, 128, 192));
    btn->SetEndColor(QColor(128, 128, 192));
    EXPECT_EQ(Grab(btn).pixelColor(middle), QColor(128, 128, 192));
    QTest::mousePress(btn, Qt::LeftButton, {}, middle);
    EXPECT_EQ(Grab(btn).pixelColor(middle), QColor(128, 128, 192));
    QTest::mouseRelease(btn, Qt::LeftButton, {}, middle);

    btn->setFocus();
    QTest::keyClick(btn, Qt::Key_Return);
    // Two mouse clicks and the Return key. The spy was made during the first press, but the click
    // comes with the release and is counted.
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(PaintedTest, GradButtonStylesAndFrameLimits)
{
    auto* btn = new GradientButton(&window);
    btn->show();
    btn->SetBeginColor(QColor(0, 0, 0));
    btn->SetEndColor(QColor(255, 0, 0));
    btn->SetBtnFrameSize(0);
    btn->SetGradientStyle(gsHorizontal);
    QImage img = Grab(btn);
    // Narrower than 256 stripes: the last stripe starting at a pixel is the one seen there.
    EXPECT_EQ(img.pixelColor(0, 5), QColor(3, 0, 0));
    // Stripe i starts at i * 75 / 256. Stripe 3 starts at 0.88 and is the last one in column 0,
    // hence the 3 above; stripe 255 starts at 74.7.
    EXPECT_EQ(img.pixelColor(74, 5), QColor(255, 0, 0));
    btn->SetGradientStyle(gsVertical);
    img = Grab(btn);
    // With 25 rows, stripe 10 starts at 0.98, still in row 0, and stripe 11 in row 1.
    EXPECT_EQ(img.pixelColor(5, 0), QColor(10, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 24), QColor(255, 0, 0));
    btn->SetGradientStyle(gsHorizCenter);
    img = Grab(btn);
    EXPECT_EQ(img.pixelColor(0, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(74, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(37, 5), QColor(255, 0, 0));
    btn->SetGradientStyle(gsRectangle);
    img = Grab(btn);
    EXPECT_LT(img.pixelColor(0, 0).red(), 20);
    EXPECT_GT(img.pixelColor(37, 12).red(), 240);

    btn->SetBtnFrameSize(7); // 25 / 2 - 5
    EXPECT_EQ(btn->BtnFrameSize(), 7);
    btn->SetBtnFrameSize(8);
    EXPECT_EQ(btn->BtnFrameSize(), 7);

    btn->SetPresets(GradientPreset::GoldCoast); // run time: recorded only
    EXPECT_EQ(btn->BeginColor(), QColor(0, 0, 0));
    // Replaces the style along with the colours: gsRectangle from above becomes gsVertical.
    btn->ApplyPreset(GradientPreset::GoldCoast);
    EXPECT_EQ(btn->BeginColor(), QColor(255, 255, 0));
    EXPECT_EQ(btn->GradientStyle(), gsVertical);
}

TEST_F(PaintedTest, GradButtonCaptionStylesAndThePressedShift)
{
    auto* btn = new GradientButton(&window);
    btn->show();
    btn->resize(150, 60);
    // Equal colours give a flat grey face that none of the three colour filters picks up, so the
    // boxes hold caption ink alone.
    btn->SetBeginColor(QColor(200, 200, 200));
    btn->SetEndColor(QColor(200, 200, 200));
    btn->SetTxtHiliteClr(QColor(255, 0, 0));
    btn->SetTxtShadowClr(QColor(0, 0, 255));
    QFont f = btn->font();
    f.setPixelSize(28);
    btn->setFont(f);
    btn->setText("&HH");
    struct Case {
        ButtonTextStyle style;
        TextShade shade;
        QPoint red, blue; // offset of the coloured copy's box from the caption's; (9, 9) = not drawn
    };
    const QPoint none(9, 9);
    const Case cases[] = {
        {tsNormal, stHeavy, none, none},           {tsRaised, stLight, {-1, -1}, none},
        {tsRaised, stHeavy, {-1, -1}, {1, 1}},     {tsInset, stLight, {1, 1}, none},
        {tsInset, stHeavy, {1, 1}, {-1, -1}},
    };
    // The expected shift picks the edges to compare: left and top for a negative one, right and
    // bottom otherwise. A copy that was not drawn gives (9, 9), the value of none.
    auto offset = [](const QRect& copy, const QRect& text, const QPoint& shift) {
        if (copy.isNull())
            return QPoint(9, 9);
        // Only the side the copy sticks out on is seen; the other is hidden under the caption.
        return QPoint(shift.x() < 0 ? copy.left() - text.left() : copy.right() - text.right(),
                      shift.y() < 0 ? copy.top() - text.top() : copy.bottom() - text.bottom());
    };
    for (const Case& c : cases) {
        btn->SetTextStyle(c.style);
        btn->SetTextShadeType(c.shade);
        const QImage img = Grab(btn);
        const QRect text = InkBox(img, Dark);
        EXPECT_EQ(offset(InkBox(img, Red), text, c.red), c.red) << int(c.style) << int(c.shade);
        EXPECT_EQ(offset(InkBox(img, Blue), text, c.blue), c.blue) << int(c.style) << int(c.shade);
        EXPECT_NEAR(text.center().x(), 75, 2);
    }
    const QRect up = InkBox(Grab(btn), Dark);
    // Gives the pressed look without a mouse event; the caption box before it is kept in up for
    // comparison.
    btn->setDown(true);
    EXPECT_EQ(InkBox(Grab(btn), Dark).topLeft(), up.topLeft() + QPoint(1, 1));
}

class IconButtonTest : public PaintedTest {
protected:
    void SetUp() override
    {
        // The window must be shown first. If the assertion in there fails, the rest of this method
        // still runs and the test body is skipped.
        PaintedTest::SetUp();
        btn = new IconButton(&window);
        btn->move(20, 20);
        btn->show();
        QPixmap icon(32, 32);
        icon.fill(Qt::magenta);
        btn->SetIcon(QIcon(icon));
    }
    void Hover()
    {
        // Sent straight to the button, so the real pointer plays no part. The second point is in
        // window coordinates: (5, 5) plus the button's position (20, 20).
        QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), btn->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(btn, &enter);
    }
    void Unhover()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(btn, &leave);
    }
    IconButton* btn = nullptr;
};

TEST_F(IconButtonTest, IELikeShowsAFrameOnlyUnderTheMouseAndTakesTheHoverColour)
{
    btn->SetButtonStyle(bsIELike);
    QImage img = Grab(btn);
    EXPECT_EQ(img.pixelColor(0, 0), btn->OutColor());
    EXPECT_EQ(img.pixelColor(18, 18), QColor(Qt::magenta)); // icon centred
    // The icon covers columns 2 to 33 of 36, so column 1 shows the face between the frame line and
    // the icon.
    EXPECT_EQ(img.pixelColor(1, 18), btn->OutColor());
    QSignalSpy entered(btn, &IconButton::OnMouseEnter);
    Hover();
    img = Grab(btn);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(img.pixelColor(0, 0), BtnHighlightColor());
    EXPECT_EQ(img.pixelColor(35, 35), BtnShadowColor());
    EXPECT_EQ(img.pixelColor(1, 18), btn->InColor());
    Unhover();
    img = Grab(btn);
    EXPECT_EQ(img.pixelColor(0, 0), btn->OutColor());
    EXPECT_EQ(img.pixelColor(1, 18), btn->OutColor());
}

TEST_F(IconButtonTest, IconIsDrawnAt32PixelsOrStretchedInsideTheBevels)
{
    QPixmap small(16, 16);
    small.fill(Qt::magenta);
    btn->SetIcon(QIcon(small));
    btn->SetButtonStyle(bsFrame);
    btn->resize(60, 50);
    QImage img = Grab(btn);
    EXPECT_EQ(img.pixelColor(14, 9), QColor(Qt::magenta)); // 32 x 32 from (30 - 16, 25 - 16)
    // The last icon pixel: 14 + 31 across and 9 + 31 down.
    EXPECT_EQ(img.pixelColor(45, 40), QColor(Qt::magenta));
    EXPECT_NE(img.pixelColor(13, 9), QColor(Qt::magenta));
    btn->SetStretch(true);
    img = Grab(btn);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::magenta)); // one pixel in for each of the two bevels
    // Three less than 60 and 50, as the last two pixels on each side belong to the bevels.
    EXPECT_EQ(img.pixelColor(57, 47), QColor(Qt::magenta));
    EXPECT_NE(img.pixelColor(1, 1), QColor(Qt::magenta));
}

TEST_F(IconButtonTest, PressingChangesTheBevelsByStyleAndClicksOnRelease)
{
    struct Case {
        IconButtonStyle style;
        BevelCut outerPressed, innerPressed, outerReleased, innerReleased;
    };
    const Case cases[] = {
        {bsNone, bvLowered, bvNone, bvNone, bvNone},     {bsRaised, bvLowered, bvRaised, bvRaised, bvRaised},
        {bsFrame, bvNone, bvLowered, bvRaised, bvLowered}, {bsLowered, bvLowered, bvLowered, bvLowered, bvNone},
        {bsGroove, bvLowered, bvNone, bvLowered, bvRaised},
    };
    QSignalSpy clicks(btn, &IconButton::OnClick);
    for (const Case& c : cases) {
        btn->SetButtonStyle(c.style);
        QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(10, 10));
        // Read between press and release, because the release puts the other pair of bevels back.
        EXPECT_EQ(btn->Bevels().Outer, c.outerPressed) << int(c.style);
        EXPECT_EQ(btn->Bevels().Inner, c.innerPressed) << int(c.style);
        QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(btn->Bevels().Outer, c.outerReleased) << int(c.style);
        EXPECT_EQ(btn->Bevels().Inner, c.innerReleased) << int(c.style);
    }
    EXPECT_EQ(clicks.count(), 5);
    EXPECT_TRUE(btn->hasFocus());
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(60, 60)); // released outside: no click
    EXPECT_EQ(clicks.count(), 5);
}

TEST_F(IconButtonTest, SpaceAndEnterPressAndClickAndAnotherKeyCancels)
{
    btn->setFocus();
    QSignalSpy clicks(btn, &IconButton::OnClick);
    QTest::keyPress(btn, Qt::Key_Space);
    EXPECT_TRUE(btn->Pressed());
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_FALSE(btn->Pressed());
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(btn, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyPress(btn, Qt::Key_Space);
    // Another key while Space is held drops the press, so the release of Space that follows must
    // not click.
    QTest::keyClick(btn, Qt::Key_A);
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_FALSE(btn->Pressed());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(btn->Bevels().Outer, bvRaised);
}

} // namespace
