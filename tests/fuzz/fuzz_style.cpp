// Style files: any file loads, its header reads or is refused with a message, and the page draws
// on a small image as far as its lines allow.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "print/render/Pictures.h"
#include "print/render/StyleRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("style/fuzz.sle"), data, size);
    StyleLines lines;
    PageSetup page;
    try {
        lines = LoadStyle(path);
        if (lines.isEmpty())
            return 0;
        page.header = ConvertAndReadHeader(lines);
    } catch (const AppError&) {
        return 0;
    }
    // 20 dpi keeps an A3 sheet at a few hundred pixels.
    QImage image(240, 340, QImage::Format_RGB32);
    image.fill(Qt::white);
    PictureCache pictures;
    for (const RenderTarget& target : {RenderTarget::printer(20), RenderTarget::preview(20, 100)}) {
        for (int side = 0; side < 2; ++side) {
            page.pageSide = side;
            QPainter painter(&image);
            const DrawOutcome outcome = DrawPage(painter, target, lines, page, 0, &pictures);
            if (!outcome.ok() && outcome.detail.isEmpty())
                fuzz::Broken("a line stopped the drawing without saying why");
        }
    }
    return 0;
}
