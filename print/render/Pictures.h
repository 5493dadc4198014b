// Pictures of "image" elements: JPEG through libjpeg, bitmaps through Qt, and a cache per preview.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

// Pictures with more pixels are refused: one would take seconds and gigabytes on every page.
inline constexpr long long MaxPicturePixels = 50'000'000;

// The JPEG that starts at the first FF D8 within the first 257 bytes; null when there is none or the
// data does not decode, and when it has more than MaxPicturePixels (its size then in `refused`).
QImage DecodeJpegData(const QByteArray& bytes, QSize* refused = nullptr);
// The picture an image element draws: a ".jpg"/".jpeg" (".JPG"/".JPEG") file decoded as JPEG, any
// other file only when it is a bitmap. Null for a missing, unreadable or undrawable file; a picture of
// more than MaxPicturePixels throws ConvertError naming the file.
QImage LoadStylePicture(const QString& path);

// Decoded pictures by path, kept while one report is open or one run prints.
class PictureCache {
public:
    const QImage& picture(const QString& path);
    void clear() { m_pictures.clear(); }

private:
    QHash<QString, QImage> m_pictures;
};
