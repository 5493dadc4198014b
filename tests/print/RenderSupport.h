// Drawing a few style lines into an image and finding where the ink went.
#pragma once

#include "print/render/Pictures.h"
#include "print/render/StyleRenderer.h"

#include <QImage>
#include <QPainter>
#include <QRect>

inline QImage drawLines(const QStringList& body, const RenderTarget& target, const PageSetup& page = {},
                        DrawOutcome* outcome = nullptr, int widthMm = 120, int heightMm = 100)
{
    const int dpi = int(target.dpiX.raw() / Currency::Scale);
    QImage image(widthMm * dpi * 10 / 254, heightMm * dpi * 10 / 254, QImage::Format_RGB32);
    image.fill(Qt::white);
    StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;")};
    lines += body;
    PictureCache pictures;
    QPainter painter(&image);
    const DrawOutcome result = DrawPage(painter, target, lines, page, 0, &pictures);
    painter.end();
    if (outcome)
        *outcome = result;
    return image;
}

// The bounding box of every pixel that is not white, within `area` (the whole image when empty).
inline QRect inkBox(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    area = area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Device pixel of a millimetre position at `dpi`, as the renderer converts it.
inline int px(double mm, int dpi)
{
    return MmToDevice(Currency::fromRaw(static_cast<long long>(mm * Currency::Scale + (mm < 0 ? -0.5 : 0.5))), Currency(),
                      DotsPerMm(Currency::fromYen(dpi)));
}
