// Pictures of "image" elements: JPEG found by its marker and decoded, bitmaps through Qt, sizes and frames.
#include "RenderSupport.h"
#include "common/Errors.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

const RenderTarget Preview = RenderTarget::preview(96, 100);

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, 100));
    return bytes;
}

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString imageLine(const QString& group, double w, double h, int fit, const QString& path)
{
    return QStringLiteral("%1;0;0;0;image;20;10;%2;%3;%4;0;0;%5;").arg(group).arg(w).arg(h).arg(fit).arg(path);
}

bool reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += reddish(image.pixel(x, y));
    return n;
}

} // namespace

TEST(Pictures, JpegIsFoundByItsMarkerWithinTheFirst257Bytes)
{
    const QByteArray jpeg = encoded(solid(8, 4, Qt::red), "JPEG");
    ASSERT_FALSE(jpeg.isEmpty());
    const QImage behindJunk = DecodeJpegData(QByteArray(256, 'x') + jpeg);
    EXPECT_EQ(behindJunk.size(), QSize(8, 4));
    EXPECT_TRUE(reddish(behindJunk.pixel(3, 2)));
    EXPECT_TRUE(DecodeJpegData(QByteArray(257, 'x') + jpeg).isNull());
    // A marker followed by rubbish decodes to nothing, without ending anything.
    EXPECT_TRUE(DecodeJpegData(QByteArray("\xFF\xD8 not a picture at all", 24)).isNull());
    EXPECT_TRUE(DecodeJpegData(jpeg.left(jpeg.size() / 3)).isNull());
    const QImage grey = DecodeJpegData(encoded(solid(4, 4, Qt::gray).convertToFormat(QImage::Format_Grayscale8), "JPEG"));
    EXPECT_EQ(grey.size(), QSize(4, 4));
}

TEST(Pictures, WhichFilesAreDrawn)
{
    TempDir dir;
    const QImage red = solid(10, 5, Qt::red);
    const QByteArray jpeg = encoded(red, "JPEG");
    struct Case { const char* name; QByteArray bytes; bool drawn; };
    const Case cases[] = {
        {"a.jpg", QByteArray(100, '\0') + jpeg, true},
        {"b.JPEG", jpeg, true},
        {"c.bmp", encoded(red, "BMP"), true},
        {"bitmap-named-dat.dat", encoded(red, "BMP"), true}, // a bitmap whatever its name
        {"d.Jpg", jpeg, false},                               // not one of the JPEG names: a JPEG is no bitmap
        {"e.png", encoded(red, "PNG"), false},
        {"f.jpg", QByteArray("\xFF\xD8garbage", 9), false},
    };
    for (const Case& c : cases) {
        const QString path = dir.write(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(!LoadStylePicture(path).isNull(), c.drawn) << c.name;
        const QImage page = drawLines({imageLine(QStringLiteral("1"), 0, 0, 0, path)}, Preview);
        EXPECT_EQ(redPixels(page) > 0, c.drawn) << c.name;
    }
    EXPECT_TRUE(LoadStylePicture(dir.path(QStringLiteral("missing.bmp"))).isNull());
}

TEST(Pictures, SizesOnBothTargets)
{
    TempDir dir;
    const QString bmp = dir.write(QStringLiteral("p.bmp"), encoded(solid(10, 5, Qt::red), "BMP"));
    // Fitted to 20 mm wide; the height follows the picture: trunc(5 × 20 / 10 + 0.5) = 10 mm.
    EXPECT_EQ(inkBox(drawLines({imageLine(QStringLiteral("1"), 20, 0, 1, bmp)}, Preview)).size(),
              QSize(px(20, 96), px(10, 96)));
    EXPECT_EQ(inkBox(drawLines({imageLine(QStringLiteral("1"), 20, 30, 1, bmp)}, Preview)).size(),
              QSize(px(20, 96), px(30, 96)));
    // Natural size: one picture pixel per screen pixel at 100 %, scaled by the zoom on the preview and
    // by printer dpi / screen dpi on the printer.
    EXPECT_EQ(inkBox(drawLines({imageLine(QStringLiteral("1"), 20, 30, 0, bmp)}, RenderTarget::preview(96, 200))).size(),
              QSize(20, 10));
    EXPECT_EQ(inkBox(drawLines({imageLine(QStringLiteral("1"), 0, 0, 0, bmp)}, RenderTarget::printer(600))).size(),
              QSize(62, 31));
}

TEST(Pictures, FrameFollowsFieldOneEvenWithoutAPicture)
{
    TempDir dir;
    const QString missing = dir.path(QStringLiteral("gone.jpg"));
    EXPECT_TRUE(inkBox(drawLines({imageLine(QStringLiteral("1"), 30, 20, 1, missing)}, Preview)).isNull());
    const QRect frame = inkBox(drawLines({imageLine(QStringLiteral("0"), 30, 20, 1, missing)}, Preview));
    EXPECT_EQ(frame, QRect(QPoint(px(20, 96), px(10, 96)), QPoint(px(50, 96), px(30, 96))));
    // The elements after a picture that does not decode are still drawn.
    const QString broken = dir.write(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0rubbish", 11));
    const QImage page = drawLines({imageLine(QStringLiteral("1"), 30, 20, 1, broken), QStringLiteral("0;0;0;0;line;10;60;50;60;1;実線;0;0;")},
                                  Preview);
    EXPECT_FALSE(inkBox(page).isNull());
}

// A small file that claims a huge picture is refused by its header, naming the file, and stops the page.
TEST(Pictures, APictureOfMoreThanFiftyMegapixelsIsRefusedNamingTheFile)
{
    TempDir dir;
    QByteArray jpeg = encoded(solid(8, 8, Qt::red), "JPEG");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GE(sof, 0);
    // Height and width follow the marker, its length and the sample precision.
    const char huge[] = {0x36, char(0xB0), 0x36, char(0xB0)}; // 14000 × 14000
    jpeg.replace(sof + 5, 4, QByteArray(huge, 4));
    const QString path = dir.write(QStringLiteral("huge.jpg"), jpeg);
    const QString message = QStringLiteral("画像が大きすぎます（14000 × 14000 画素。描けるのは 5000 万画素まで）: ") + path;
    try {
        LoadStylePicture(path);
        ADD_FAILURE() << "decoded";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), message);
    }
    QImage page(200, 200, QImage::Format_RGB32);
    QPainter painter(&page);
    const DrawOutcome outcome = DrawPage(painter, Preview, {imageLine(QStringLiteral("1"), 0, 0, 0, path)}, PageSetup{}, 0);
    EXPECT_EQ(outcome.failedLine, 0);
    EXPECT_EQ(outcome.detail, message);
}
