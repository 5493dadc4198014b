// Texts shaped once and drawn as merged glyph runs land exactly where drawing each text on its own puts them.
#include "print/render/StyleFonts.h"
#include "print/render/TextShapes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage blank()
{
    QImage image(600, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Digits of a digit box, a Japanese caption, a surrogate pair and characters only a fallback font holds
// (Hangul is in none of the IPA faces): each piece drawn with drawText is the reference.
TEST(TextShapes, MergedRunsDrawWhatEachTextDrawsOnItsOwn)
{
    PrepareStyleFonts();
    const std::vector<QString> texts{QStringLiteral("1234567"), QStringLiteral("現金出納帳"), QStringLiteral("𠮷野家"),
                                     QStringLiteral("가나5다"), QStringLiteral(" a b ")};
    for (const QString& family : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐ明朝")}) {
        for (const QString& text : texts) {
            // One character a pitch, as amounts are printed, and the whole text as one piece.
            std::vector<TextPiece> pitched;
            std::vector<QStringView> characters;
            for (qsizetype i = 0; i < text.size();) {
                const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
                characters.push_back(QStringView(text).sliced(i, n));
                i += n;
            }
            for (size_t k = 0; k < characters.size(); ++k)
                pitched.push_back(TextPiece{characters[k], QPointF(10 + 37 * int(k), 60)});
            const std::vector<TextPiece> whole{TextPiece{text, QPointF(10, 130)}};

            QImage reference = blank();
            {
                QPainter p(&reference);
                p.setFont(StyleFont(family, 30, false, false));
                p.setPen(Qt::black);
                for (const TextPiece& piece : pitched)
                    p.drawText(piece.pen, piece.text.toString());
                p.drawText(whole[0].pen, text);
            }
            QImage shaped = blank();
            {
                QPainter p(&shaped);
                p.setPen(Qt::black);
                TextShapes shapes;
                ShapedFont& font = shapes.font(family, 30, false, false, p.device());
                shapes.draw(p, font, pitched);
                shapes.draw(p, font, whole);
                EXPECT_EQ(font.ascent, QFontMetrics(StyleFont(family, 30, false, false)).ascent());
            }
            EXPECT_EQ(shaped, reference) << family.toStdString() << " " << text.toStdString();
        }
    }
}
