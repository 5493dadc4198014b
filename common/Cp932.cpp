#include "common/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

namespace {

// "windows-31j" rather than "Shift_JIS": the latter maps 81 60 to WAVE DASH instead of U+FF5E.
constexpr const char* kCodec = "windows-31j";
constexpr char16_t kInvalid = 0xFFFD;
// Byte pairs code page 932 leaves unassigned read as characters of this private plane and are written
// back as the same bytes, so that every year that opens can be saved: U+F0000 + (lead << 8 | trail).
constexpr char32_t kPrivateBase = 0xF0000;
// What a lead byte without its trail reads as: the code page's own substitution mark (81 AC).
constexpr char16_t kSubstitution = u'\u3013';

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The single bytes Windows maps although the converter does not.
struct WindowsByte {
    unsigned char byte;
    char16_t u;
};
constexpr WindowsByte kWindowsBytes[] = {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

// Whole-file conversion through the platform converter costs far more than the file read, so the
// mapping is taken from it once, into tables, and files are converted by table look-up.
struct Tables {
    std::vector<char16_t> single = std::vector<char16_t>(256, kInvalid);
    std::vector<char16_t> pair = std::vector<char16_t>(65536, kInvalid); // (lead << 8) | trail; only lead rows filled
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);      // code + 1; 0 = none

    Tables()
    {
        // Every byte sequence is asked in one conversion, each followed by a line feed, which is no
        // part of any code page 932 character: the converter is costly to start, not to run.
        QByteArray asked;
        std::vector<unsigned> codes; // (lead << 8) | trail, or the single byte
        for (int b = 0; b < 256; ++b) {
            if (isLead(static_cast<unsigned char>(b)) || b == '\n')
                continue;
            asked += static_cast<char>(b);
            asked += '\n';
            codes.push_back(static_cast<unsigned>(b));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                asked += static_cast<char>(lead);
                asked += static_cast<char>(trail);
                asked += '\n';
                codes.push_back(static_cast<unsigned>((lead << 8) | trail));
            }
        }
        QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
        const QString answers = decoder.decode(asked);
        std::vector<char16_t> seen;
        qsizetype from = 0;
        for (unsigned code : codes) {
            const qsizetype to = answers.indexOf(u'\n', from);
            if (to < 0)
                break;
            const QStringView s = QStringView(answers).sliced(from, to - from);
            from = to + 1;
            // The converter marks a bad sequence with U+001A or U+FFFD.
            if (s.size() != 1 || s[0].unicode() == 0x1A || s[0].unicode() == kInvalid)
                continue;
            (code < 0x100 ? single[code] : pair[code]) = s[0].unicode();
            seen.push_back(s[0].unicode());
        }
        // The line feed, which cannot be asked that way, is itself.
        single['\n'] = u'\n';
        encode[u'\n'] = u'\n' + 1;
        for (const WindowsByte& w : kWindowsBytes) {
            if (single[w.byte] == kInvalid) {
                single[w.byte] = w.u;
                seen.push_back(w.u);
            }
        }
        // Several byte pairs may decode to one character; the encoder's own choice is the one written.
        // Asked the same way; a character it cannot encode comes back as something that does not read
        // back as itself.
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        QString chars;
        for (char16_t u : seen) {
            chars += QChar(u);
            chars += u'\n';
        }
        QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(chars);
        from = 0;
        for (char16_t u : seen) {
            const qsizetype to = bytes.indexOf('\n', from);
            if (to < 0)
                break;
            const QByteArrayView b = QByteArrayView(bytes).sliced(from, to - from);
            from = to + 1;
            uint16_t code = 0;
            if (b.size() == 1 && single[static_cast<unsigned char>(b[0])] == u)
                code = static_cast<uint16_t>(static_cast<unsigned char>(b[0]) + 1);
            else if (b.size() == 2) {
                const unsigned pairCode = (static_cast<unsigned>(static_cast<unsigned char>(b[0])) << 8)
                                        | static_cast<unsigned char>(b[1]);
                if (pair[pairCode] == u)
                    code = static_cast<uint16_t>(pairCode + 1);
            }
            if (code == 0)
                for (const WindowsByte& w : kWindowsBytes)
                    if (w.u == u)
                        code = static_cast<uint16_t>(w.byte + 1);
            encode[u] = code;
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

void putPrivate(char16_t* o, qsizetype& w, unsigned value)
{
    const char32_t cp = kPrivateBase + value;
    o[w++] = QChar::highSurrogate(cp);
    o[w++] = QChar::lowSurrogate(cp);
}

// The bytes of a private-plane character that reading produced; 0 when it is not one (a character
// typed by someone does not become bytes that read back as something else).
int privateBytes(const Tables& t, char32_t cp, unsigned char out[2])
{
    if (cp < kPrivateBase || cp > kPrivateBase + 0xFFFF)
        return 0;
    const unsigned v = static_cast<unsigned>(cp - kPrivateBase);
    // A single byte is never written this way: a lone lead byte would join the byte after it.
    if (v < 0x100)
        return 0;
    const auto lead = static_cast<unsigned char>(v >> 8), trail = static_cast<unsigned char>(v & 0xFF);
    if (!isLead(lead) || !isTrail(trail) || t.pair[v] != kInvalid)
        return 0;
    out[0] = lead;
    out[1] = trail;
    return 2;
}

// The code point of a surrogate pair at `i`, or 0.
char32_t pairAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return 0;
}

} // namespace

namespace {

// Decodes into `o`, which has room for at least one unit per byte; a private-plane character takes
// one unit more than its bytes, and `grow(units)` is asked first for room for that many.
template <class Grow>
qsizetype decodeInto(QByteArrayView bytes, char16_t* o, Grow&& grow, Cp932ReadNotes* notes)
{
    if (notes)
        *notes = {};
    const Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype extra = 0;
    qsizetype w = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            o[w++] = b;
            ++i;
            continue;
        }
        // Only the rows of lead bytes hold characters, so a defined pair is found without asking
        // what b is.
        const unsigned code = (static_cast<unsigned>(b) << 8) | (i + 1 < n ? p[i + 1] : 0);
        if (t.pair[code] != kInvalid) {
            o[w++] = t.pair[code];
            i += 2;
            continue;
        }
        const qsizetype at = i;
        if ((isLead(b) && !(i + 1 < n && isTrail(p[i + 1]))) || (!isLead(b) && t.single[b] == kInvalid)) {
            // A lead byte without its trail: the next byte is read again on its own.
            if (notes) {
                if (notes->firstUndecodable < 0)
                    notes->firstUndecodable = at;
                notes->substituted = true;
            }
            o[w++] = kSubstitution;
            ++i;
            continue;
        }
        if (!isLead(b)) {
            o[w++] = t.single[b];
            ++i;
            continue;
        }
        const unsigned privateValue = code;
        i += 2;
        if (notes && notes->firstUndecodable < 0)
            notes->firstUndecodable = at;
        o = grow(n + ++extra);
        putPrivate(o, w, privateValue);
    }
    return w;
}

} // namespace

QString DecodeCp932(QByteArrayView bytes, Cp932ReadNotes* notes)
{
    // Decoded into a scratch buffer and then copied, so that the text gets a block of its own size:
    // a year keeps its lines in memory as long as it is open. The buffer grows only when a
    // private-plane character comes.
    QVarLengthArray<char16_t, 1024> buffer(bytes.size() + 16);
    const qsizetype w = decodeInto(bytes, buffer.data(), [&buffer, &bytes](qsizetype units) {
        if (units + 2 > buffer.size())
            buffer.resize(2 * units - bytes.size() + 16);
        return buffer.data();
    }, notes);
    return QString(reinterpret_cast<const QChar*>(buffer.data()), w);
}

qsizetype DecodeCp932(QByteArrayView bytes, char16_t* out, Cp932ReadNotes* notes)
{
    return decodeInto(bytes, out, [out](qsizetype) { return out; }, notes);
}

qsizetype EncodeCp932(QStringView text, char* out)
{
    const Tables& t = tables();
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out[w++] = static_cast<char>(u);
            continue;
        }
        if (const char32_t cp = pairAt(text, i)) {
            unsigned char raw[2];
            const int k = privateBytes(t, cp, raw);
            if (k == 0)
                return -1;
            for (int j = 0; j < k; ++j)
                out[w++] = static_cast<char>(raw[j]);
            ++i;
            continue;
        }
        const uint16_t code = t.encode[u];
        if (code == 0)
            return -1;
        if (code - 1 < 0x100) {
            out[w++] = static_cast<char>(code - 1);
        } else {
            out[w++] = static_cast<char>((code - 1) >> 8);
            out[w++] = static_cast<char>((code - 1) & 0xFF);
        }
    }
    return w;
}

bool TryEncodeCp932(QStringView text, QByteArray& out)
{
    out.resize(text.size() * 2);
    const qsizetype w = EncodeCp932(text, out.data());
    if (w < 0)
        return false;
    out.truncate(w);
    return true;
}

qsizetype FirstUnencodable(QStringView text)
{
    const Tables& t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80)
            continue;
        if (const char32_t cp = pairAt(text, i)) {
            unsigned char raw[2];
            if (privateBytes(t, cp, raw) == 0)
                return i;
            ++i;
            continue;
        }
        if (t.encode[u] == 0)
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

QString StorableTextNotice(QStringView text)
{
    if (text.size() > MaxRecordTextChars)
        return QStringLiteral("文字列が長すぎます（%1 文字）。%2 文字までにしてください。").arg(text.size()).arg(MaxRecordTextChars);
    return UnencodableNotice(text);
}
