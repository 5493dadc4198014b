#include "common/SearchText.h"

#include <array>

namespace {

constexpr char16_t FormsFirst = 0xFF00;
constexpr char16_t FormsLast = 0xFFEF;
constexpr char16_t VoicedMark = 0xFF9E;     // ﾞ
constexpr char16_t SemiVoicedMark = 0xFF9F; // ﾟ

// The ordinary width of each character of the half-width and full-width forms block, as compatibility
// normalisation gives it; made once, since normalising every text searched would cost far more.
const std::array<QString, FormsLast - FormsFirst + 1>& WidthTable()
{
    static const auto table = [] {
        std::array<QString, FormsLast - FormsFirst + 1> t;
        for (char16_t c = FormsFirst; c <= FormsLast; ++c)
            t[c - FormsFirst] = QString(QChar(c)).normalized(QString::NormalizationForm_KC);
        return t;
    }();
    return table;
}

// Appends the folded `text` to `out` (case not yet folded).
void AppendWidthFolded(QStringView text, QString& out)
{
    const auto& table = WidthTable();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000) {
            out += u' ';
        } else if (c < FormsFirst || c > FormsLast) {
            out += ch;
        } else if ((c == VoicedMark || c == SemiVoicedMark) && !out.isEmpty()) {
            // A sound mark after a kana makes one voiced kana, as "ｶﾞ" reads "ガ".
            const QChar combining(c == VoicedMark ? char16_t(0x3099) : char16_t(0x309A));
            const QString joined = (QString(out.back()) + combining).normalized(QString::NormalizationForm_C);
            if (joined.size() == 1)
                out.back() = joined[0];
            else
                out += table[c - FormsFirst];
        } else {
            out += table[c - FormsFirst];
        }
    }
}

bool NeedsWidthFold(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000 || (c >= FormsFirst && c <= FormsLast))
            return true;
    }
    return false;
}

void FoldInto(QStringView text, QString& out)
{
    out.clear();
    if (NeedsWidthFold(text))
        AppendWidthFolded(text, out);
    else
        out.append(text);
    bool ascii = true;
    for (const QChar ch : out)
        ascii = ascii && ch.unicode() < 0x80;
    if (ascii) {
        for (QChar& ch : out)
            if (ch.unicode() >= u'A' && ch.unicode() <= u'Z')
                ch = QChar(ch.unicode() + 32);
    } else {
        out = out.toCaseFolded();
    }
}

} // namespace

QString FoldForSearch(QStringView text)
{
    QString out;
    FoldInto(text, out);
    return out;
}

FoldedNeedle::FoldedNeedle(QStringView needle) : m_needle(FoldForSearch(needle)) {}

bool FoldedNeedle::foundIn(QStringView text) const
{
    if (m_needle.isEmpty())
        return true;
    // Most texts are kana, kanji and plain ASCII without capitals, which folding leaves as they are:
    // they are searched in place.
    bool unchanged = true;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80 ? (c >= u'A' && c <= u'Z') : (c <= 0x3000 || c >= 0xA000)) {
            unchanged = false;
            break;
        }
    }
    if (unchanged)
        return text.contains(m_needle);
    if (text.size() < m_needle.size() && !NeedsWidthFold(text))
        return false;
    FoldInto(text, m_buffer);
    return m_buffer.contains(m_needle);
}

bool FoldedNeedle::spansMarks() const
{
    return m_needle.contains(u' ') || m_needle.contains(u'《') || m_needle.contains(u'》');
}
