// Figures drawn whole in a narrow cell: a smaller font, never lost digits.
#include "components/FittedText.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

// A figure wider than its cell gets a smaller font in which it fits whole; one that fits keeps its font.
TEST(FittedText, AFigureTooWideForItsCellShrinksUntilItFits)
{
    QFont pixels(QStringLiteral("ＭＳ Ｐゴシック"));
    pixels.setPixelSize(13);
    QFont points(QStringLiteral("ＭＳ Ｐゴシック"));
    points.setPointSize(9);
    const struct {
        QFont font;
        QString text;
        int width;
    } cases[] = {
        {pixels, QStringLiteral("-99,999,999,999,999"), 92},
        {points, QStringLiteral("99,999,999,999,999"), 74},
        {points, QStringLiteral("桁あふれ"), 74},
        {pixels, QStringLiteral("12,345"), 92},
    };
    for (const auto& c : cases) {
        const QFont fitted = FittedFont(c.font, c.text, c.width);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(c.text), c.width) << c.text.toStdString();
        if (QFontMetrics(c.font).horizontalAdvance(c.text) <= c.width)
            EXPECT_EQ(fitted, c.font) << c.text.toStdString();
        else
            EXPECT_EQ(fitted.family(), c.font.family());
    }
}
