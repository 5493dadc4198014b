#include "common/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {

// "windows-31j" rather than "Shift_JIS": the latter maps 81 60 to WAVE DASH instead of U+FF5E.
constexpr const char* kCodec = "windows-31j";
constexpr char16_t kInvalid = 0xFFFD;

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whole-file conversion through the platform converter costs far more than the file read, so the
// mapping is taken from it once, into tables, and files are converted by table look-up.
struct Tables {
    std::vector<char16_t> single = std::vector<char16_t>(256, kInvalid);
    std::vector<char16_t> pair = std::vector<char16_t>(65536, kInvalid); // (lead << 8) | trail
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);      // code + 1; 0 = none

    Tables()
    {
        QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
        auto decodeOne = [&decoder](const char* bytes, int n) -> char16_t {
            decoder.resetState();
            const QString s = decoder.decode(QByteArrayView(bytes, n));
            // The converter marks a bad sequence with U+001A or U+FFFD (its error flag does not reset).
            if (s.size() != 1 || s[0].unicode() == 0x1A || s[0].unicode() == kInvalid)
                return kInvalid;
            return s[0].unicode();
        };
        std::vector<char16_t> seen;
        for (int b = 0; b < 256; ++b) {
            if (isLead(static_cast<unsigned char>(b)))
                continue;
            const char c = static_cast<char>(b);
            single[static_cast<size_t>(b)] = decodeOne(&c, 1);
            if (single[static_cast<size_t>(b)] != kInvalid)
                seen.push_back(single[static_cast<size_t>(b)]);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const char16_t u = decodeOne(bytes, 2);
                pair[static_cast<size_t>((lead << 8) | trail)] = u;
                if (u != kInvalid)
                    seen.push_back(u);
            }
        }
        // Several byte pairs may decode to one character; the encoder's own choice is the one written.
        for (char16_t u : seen) {
            if (encode[u] != 0)
                continue;
            QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
            const QByteArray b = encoder.encode(QStringView(&u, 1));
            if (encoder.hasError())
                continue;
            if (b.size() == 1)
                encode[u] = static_cast<uint16_t>(static_cast<unsigned char>(b[0]) + 1);
            else if (b.size() == 2)
                encode[u] = static_cast<uint16_t>(((static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1])) + 1);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

QString DecodeCp932(QByteArrayView bytes)
{
    const Tables& t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            o[w++] = b;
            ++i;
        } else if (isLead(b)) {
            // A broken pair gives one replacement character; its second byte is read again on its own.
            const char16_t u = i + 1 < n ? t.pair[(static_cast<size_t>(b) << 8) | p[i + 1]] : kInvalid;
            o[w++] = u;
            i += u == kInvalid ? 1 : 2;
        } else {
            o[w++] = t.single[b];
            ++i;
        }
    }
    out.truncate(w);
    return out;
}

bool TryEncodeCp932(QStringView text, QByteArray& out)
{
    const Tables& t = tables();
    out.resize(text.size() * 2);
    char* o = out.data();
    qsizetype w = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            o[w++] = static_cast<char>(u);
            continue;
        }
        const uint16_t code = t.encode[u];
        if (code == 0)
            return false;
        if (code - 1 < 0x100) {
            o[w++] = static_cast<char>(code - 1);
        } else {
            o[w++] = static_cast<char>((code - 1) >> 8);
            o[w++] = static_cast<char>((code - 1) & 0xFF);
        }
    }
    out.truncate(w);
    return true;
}

qsizetype FirstUnencodable(QStringView text)
{
    const Tables& t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80 && t.encode[u] == 0)
            return i;
    }
    return -1;
}

QString UnencodableNotice(QStringView text)
{
    const qsizetype i = FirstUnencodable(text);
    if (i < 0)
        return {};
    const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return QStringLiteral("「%1」はファイルに保存できない文字です。別の文字に置き換えてください。")
        .arg(text.sliced(i, len).toString());
}
