#include "print/render/StyleFonts.h"

#include <QFont>
#include <QStringList>

void PrepareStyleFonts()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt draws glyphs above 64 pixels as paths, one by one; a 10 pt figure at 1200 dpi is 167 pixels,
    // and a list page holds thousands. Cached, such a page draws several times faster.
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "1024");
    // Fixed-pitch Windows faces go to the fixed-pitch IPA faces, proportional ones to the P faces:
    // amounts drawn with a character pitch and captions measured for MS fonts keep their widths.
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList pGothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")};
    const QStringList pMincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")};
    struct Entry { const char* name; const QStringList* to; };
    const Entry entries[] = {
        {"ＭＳ ゴシック", &gothic},   {"ＭＳ　ゴシック", &gothic},  {"MS Gothic", &gothic},
        {"ＭＳ Ｐゴシック", &pGothic}, {"ＭＳ　Ｐゴシック", &pGothic}, {"ＭＳ Pゴシック", &pGothic},
        {"MS PGothic", &pGothic},     {"MS UI Gothic", &pGothic},   {"メイリオ", &pGothic}, {"Meiryo", &pGothic},
        {"ＭＳ 明朝", &mincho},       {"ＭＳ　明朝", &mincho},      {"MS Mincho", &mincho},
        {"ＭＳ Ｐ明朝", &pMincho},     {"ＭＳ　Ｐ明朝", &pMincho},    {"ＭＳ P明朝", &pMincho}, {"MS PMincho", &pMincho},
    };
    for (const Entry& e : entries)
        QFont::insertSubstitutions(QString::fromUtf8(e.name), *e.to);
}

QFont StyleFont(const QString& family, int pixelSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
