/*
 * Decodes pictures for drawing and refuses oversized ones from their header, before the pixels are
 * decoded. LoadStylePicture picks the way by file name: JPEG data goes through DecodeJpegData to
 * libjpeg, anything else through QImageReader. An undrawable picture is a null image, while an
 * oversized one is thrown as an error. PictureCache sits in front and loads on the first request
 * for a path.
 */
#include "print/render/Pictures.h"

#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// pub must stay the first member: libjpeg hands back a pointer to it, which jpegFail casts to the
// whole struct.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so control jumps back to the setjmp in
// decodeInto.
[[noreturn]] void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Replaces libjpeg's default output, which prints messages to stderr.
void jpegQuiet(j_common_ptr) {}

// Only C objects live in this frame, so the jump back from libjpeg skips no destructor. A picture of
// more than MaxPicturePixels is not decoded: its size goes to `refused`.
bool decodeInto(const unsigned char* data, unsigned long size, QImage* out, QSize* refused)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jpegFail;
    errors.pub.output_message = jpegQuiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Must follow jpeg_read_header, which sets the default colour space. RGB output gives the
    // three bytes per pixel that Format_RGB888 expects, for grey pictures too.
    info.out_color_space = JCS_RGB;
    // The product is taken in 64 bits because it can exceed 32. Exactly 50,000,000 pixels, such as
    // 10000 × 5000, still pass.
    if (static_cast<long long>(info.image_width) * info.image_height > MaxPicturePixels) {
        if (refused)
            *refused = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (out->isNull() || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Each row is fetched by scanLine because QImage pads rows to a multiple of four bytes.
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpegData(const QByteArray& bytes, QSize* refused)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype at = 0; at <= 256 && at + 1 < n; ++at) {
        if (data[at] == 0xFF && data[at + 1] == 0xD8) {
            QImage image;
            // The first marker found decides; a failed decode does not move the search on to a
            // later one.
            if (!decodeInto(data + at, static_cast<unsigned long>(n - at), &image, refused))
                return {};
            return image;
        }
    }
    return {};
}

[[noreturn]] static void pictureTooLarge(const QString& path, QSize size)
{
    // The limit is shown in units of 万: 50,000,000 / 10000 gives 5000.
    throw ConvertError(QStringLiteral("画像が大きすぎます（%1 × %2 画素。描けるのは %3 万画素まで）: %4")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(MaxPicturePixels / 10000)
                           .arg(QDir::toNativeSeparators(path)));
}

QImage LoadStylePicture(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    const QString name = info.fileName();
    // Only these exact spellings count: "a.Jpg" takes the bitmap way below and comes back null if
    // it holds a JPEG.
    const bool jpeg = name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg"))
        || name.endsWith(QLatin1String(".JPG")) || name.endsWith(QLatin1String(".JPEG"));
    if (jpeg) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QSize refused;
        QImage image = DecodeJpegData(file.readAll(), &refused);
        // A default QSize is invalid, so a valid one means the picture was refused for its size,
        // not that it was damaged.
        if (refused.isValid())
            pictureTooLarge(path, refused);
        return image;
    }
    // Other picture types load on Windows too but are not drawn there: only a bitmap is.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "bmp")
        return {};
    // Where the reader cannot tell the size it is -1 by -1, whose product 1 passes the check, and
    // read() decides.
    const QSize size = reader.size();
    if (static_cast<long long>(size.width()) * size.height() > MaxPicturePixels)
        pictureTooLarge(path, size);
    return reader.read();
}

const QImage& PictureCache::picture(const QString& path)
{
    auto it = m_pictures.find(path);
    // Null images are stored too, so a missing file is looked for once until clear(). The returned
    // reference points into the hash and a later insertion can invalidate it.
    if (it == m_pictures.end())
        it = m_pictures.insert(path, LoadStylePicture(path));
    return *it;
}
