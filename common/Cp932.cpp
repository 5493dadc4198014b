#include "Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

// "windows-31j" rather than "Shift_JIS": the latter maps 81 60 to WAVE DASH instead of U+FF5E.
static constexpr const char* kCodec = "windows-31j";

QString DecodeCp932(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool TryEncodeCp932(QStringView text, QByteArray& out)
{
    QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
    out = encoder.encode(text);
    return !encoder.hasError();
}

qsizetype FirstUnencodable(QStringView text)
{
    QByteArray scratch;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!TryEncodeCp932(text.sliced(i, len), scratch))
            return i;
        i += len - 1;
    }
    return -1;
}
