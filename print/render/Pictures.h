// Pictures of "image" elements: JPEG through libjpeg, bitmaps through Qt, and a cache per preview.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

// The JPEG that starts at the first FF D8 within the first 257 bytes; null when there is none or the
// data does not decode.
QImage DecodeJpegData(const QByteArray& bytes);
// The picture an image element draws: a ".jpg"/".jpeg" (".JPG"/".JPEG") file decoded as JPEG, any
// other file only when it is a bitmap. Null for a missing, unreadable or undrawable file.
QImage LoadStylePicture(const QString& path);

// Decoded pictures by path, kept while one report is open.
class PictureCache {
public:
    const QImage& picture(const QString& path);
    void clear() { m_pictures.clear(); }

private:
    QHash<QString, QImage> m_pictures;
};
