// Style files: the field cursor, the value forms, element lines, the header, the old-version
// conversion and the line edits of the page compositions.
#include "print/logic/FieldCursor.h"
#include "print/logic/StyleElement.h"
#include "print/logic/StyleFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Takes the given number of fields, even past the end of the line, and joins them with bars, so an
// empty field shows as nothing between two bars.
QString fieldsOf(QStringView line, int count)
{
    FieldCursor c(line);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << c.TakeField().toString();
    return out.join(u'|');
}

} // namespace

TEST(FieldCursor, LineWithoutLastSeparatorRepeatsItsLastPiece)
{
    // The line has 13 fields and no closing semicolon, so fields 14 and 15 repeat the 1. With a
    // closing semicolon, as in the next case, the fields past the end are empty.
    EXPECT_EQ(fieldsOf(u"0;0;0;0;line;10;10;50;10;1;実線;0;1", 15),
              QStringLiteral("0|0|0|0|line|10|10|50|10|1|実線|0|1|1|1"));
    EXPECT_EQ(fieldsOf(u"a;b;", 4), QStringLiteral("a|b||"));
    EXPECT_EQ(fieldsOf(u"", 3), QStringLiteral("||"));
}

TEST(FieldCursor, ValueForms)
{
    // Each form stands for one Take method of the cursor; EmptyZero is TakeIntField.
    enum Form { Decimal, DecimalOrZero, Strict, Lenient, EmptyZero };
    struct Case { Form form; const char16_t* text; bool error; long long value; };
    // Decimals are compared as raw values in ten-thousandths, so 12.5 is 125000 and 0.0001 is 1.
    // The forms differ mostly on bad input: Strict rejects an empty field and a number too large
    // for an int, Lenient turns anything unreadable into 0, and EmptyZero accepts an empty field
    // but still rejects "yes".
    const Case cases[] = {
        {Decimal, u"12.5", false, 125000},   {Decimal, u"-3", false, -30000},  {Decimal, u"0.0001", false, 1},
        {Decimal, u"", true, 0},             {Decimal, u"1a", true, 0},        {Decimal, u"1,000", true, 0},
        {DecimalOrZero, u"", false, 0},      {DecimalOrZero, u"x", true, 0},   {DecimalOrZero, u"2", false, 20000},
        {Strict, u"12", false, 12},          {Strict, u"-4", false, -4},       {Strict, u"", true, 0},
        {Strict, u"1.5", true, 0},           {Strict, u"99999999999", true, 0},
        {Lenient, u"7", false, 7},           {Lenient, u"", false, 0},         {Lenient, u"abc", false, 0},
        {EmptyZero, u"", false, 0},          {EmptyZero, u"1", false, 1},      {EmptyZero, u"yes", true, 0},
    };
    for (const Case& c : cases) {
        // The added semicolon closes the field, so an empty text is tested as an empty first field
        // and not as an empty line.
        const QString line = QString::fromUtf16(c.text) + u';';
        FieldCursor cursor(line);
        long long got = 0;
        bool threw = false;
        try {
            switch (c.form) {
            case Decimal: got = cursor.TakeDecimal().raw(); break;
            case DecimalOrZero: got = cursor.TakeDecimalOrZero().raw(); break;
            case Strict: got = cursor.TakeStrictInt(); break;
            case Lenient: got = cursor.TakeLenientInt(); break;
            case EmptyZero: got = cursor.TakeIntField(); break;
            }
        } catch (const StyleFieldError& e) {
            threw = true;
            // Fields are counted from 1, in the errors as in the messages shown to the user.
            EXPECT_EQ(e.field(), 1);
        }
        EXPECT_EQ(threw, c.error) << "form " << c.form << " text '" << QString::fromUtf16(c.text).toStdString() << "'";
        // In the rows that expect an error the value column is only a filler and is not compared.
        if (!c.error) {
            EXPECT_EQ(got, c.value) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

TEST(StyleElementTest, ShapesReadTheirFields)
{
    // For a rounded rectangle, fields 10 and 11 are the corner sizes, 12 to 14 the pen, 15 and 16
    // the fill, and 17 the preview-only switch.
    const StyleElement r = ParseStyleElement(u"0;0;0;0;rrect;10;20;30.5;40;3;4;2;破線;255;水平;65280;1;");
    EXPECT_EQ(r.kind, ElementKind::RoundRect);
    EXPECT_EQ(r.x2, Currency::fromRaw(305000));
    EXPECT_EQ(r.cornerW, 3);
    EXPECT_EQ(r.cornerH, 4);
    EXPECT_EQ(r.penWidth, 2);
    EXPECT_EQ(r.lineStyle, LineStyle::Dash);
    EXPECT_EQ(r.penColour, 255);
    EXPECT_EQ(r.fillStyle, FillStyle::Horizontal);
    EXPECT_EQ(r.fillColour, 65280);
    EXPECT_TRUE(r.previewOnly);

    // Fields 10 to 13 hold the arc's start and end points, here 40, 20 and 0, 80. The empty last
    // field reads as 0, so the element is not preview-only.
    const StyleElement a = ParseStyleElement(u"0;0;0;0;Chord;0;0;40;40;40;20;0;80;1;謎;0;SolidBrush;0;;");
    EXPECT_EQ(a.kind, ElementKind::Chord);
    EXPECT_EQ(a.arcStartX, 40);
    EXPECT_EQ(a.arcEndY, 80);
    EXPECT_EQ(a.lineStyle, LineStyle::Solid); // an unknown word is solid
    EXPECT_FALSE(a.previewOnly);

    const StyleElement f = ParseStyleElement(u"1;0;0;0;fillrect;1;2;3;4;枠;255;;0;");
    // The first field is kept as text, just as it was written.
    EXPECT_EQ(f.group, QStringLiteral("1"));
    EXPECT_EQ(f.fillStyle, FillStyle::Clear);

    // The word in field 5 decides the kind, and a file's header line has its paper code there.
    // Kinds are matched with their letter case, and an unknown element's other fields are not
    // checked: x and y raise no error.
    EXPECT_EQ(ParseStyleElement(u"header;Ver1.1;0;0;9;0;0;100;").kind, ElementKind::Unknown);
    EXPECT_EQ(ParseStyleElement(u"0;0;0;0;LINE;x;y;").kind, ElementKind::Unknown);
    EXPECT_EQ(ParseStyleElement(u"0;0;0;0;header;").kind, ElementKind::Header);
}

TEST(StyleElementTest, TextsWithAndWithoutShadow)
{
    // Here fields 10 and 11 are zero and the line ends at field 23, so fields 22 and 23 are the
    // text's own limit and digit box.
    const StyleElement t = ParseStyleElement(
        u"0;0;0;0;data;100;20;0;0;0;0;0;123;ＭＳ 明朝;12;太字斜体;0;-2.5;255;#ia_01;0;4;1;");
    EXPECT_EQ(t.kind, ElementKind::Text);
    EXPECT_EQ(t.fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(t.fontSize, 12);
    EXPECT_EQ(t.fontStyle, FontStyle::BoldItalic);
    EXPECT_EQ(t.pitch, Currency::fromRaw(-25000));
    EXPECT_EQ(t.text, QStringLiteral("#ia_01"));
    EXPECT_EQ(t.limit, 4);
    EXPECT_EQ(t.digitBox, 1);
    EXPECT_FALSE(t.hasShadow());

    // The 0.5 in field 10 gives the text a shadow. The line then has two more fields, 24 and 25,
    // which hold the limit and digit box of the main text, while field 22 still fills limit.
    const StyleElement s = ParseStyleElement(
        u"0;0;0;0;char;10;20;0;0;0.5;0;0;0;ＭＳ ゴシック;10;標準;0;0;0;影;0;2;0;5;1;");
    EXPECT_TRUE(s.hasShadow());
    EXPECT_EQ(s.limit, 2);
    EXPECT_EQ(s.mainLimit, 5);
    EXPECT_EQ(s.mainDigitBox, 1);

    // A non-zero angle forces the rotated mode whatever field 17 says.
    EXPECT_EQ(ParseStyleElement(u"0;0;0;0;char;10;20;0;0;0;0;45;0;F;10;標準;0;0;0;t;0;0;0;").mode, int(RotatedText));
}

TEST(StyleElementTest, MalformedStrictFieldNamesItsField)
{
    struct Case { const char16_t* line; int field; };
    // Each line is spoiled in one strict field, and the error must carry that field's number. An
    // empty field is an error for the pen width, the mode, the pitch and the image's field 8,
    // although an empty preview-only switch is read as 0.
    const Case cases[] = {
        {u"0;0;0;0;rect;10;10;50;x;1;実線;0;0;", 9},
        {u"0;0;0;0;line;10;10;50;10;;実線;0;0;", 10},
        {u"0;0;0;0;line;10;10;50;10;1;実線;0;on;", 13},
        {u"0;0;0;0;char;10;20;0;0;0;0;0;0;F;big;標準;0;0;0;t;0;0;0;", 15},
        {u"0;0;0;0;data;10;20;0;0;0;0;0;0;F;10;標準;;0;0;t;0;0;0;", 17},
        {u"0;0;0;0;data;10;20;0;0;0;0;0;0;F;10;標準;0;;0;t;0;0;0;", 18},
        {u"0;0;0;0;Arc;0;0;40;40;a;0;0;0;1;実線;0;枠;0;0;", 10},
        {u"0;0;0;0;image;1;2;;0;0;0;0;p.bmp;", 8},
    };
    for (const Case& c : cases) {
        try {
            ParseStyleElement(c.line);
            // ADD_FAILURE lets the loop go on, so one accepted line does not hide the results of
            // the others.
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.line).toStdString();
        } catch (const StyleFieldError& e) {
            EXPECT_EQ(e.field(), c.field) << QString::fromUtf16(c.line).toStdString();
        }
    }
}

TEST(StyleHeaderTest, BlankHeaderAndRoundTrip)
{
    StyleLines blank = NewBlankStyle();
    ASSERT_EQ(blank, QStringList{QStringLiteral("header;Ver1.1;0;0;0;0;401;100;")});
    // The blank header has only 8 fields, so the even offsets and the paper source, stored in
    // fields 10 to 12, are missing and read as 0.
    const StyleHeader h = ReadStyleHeader(blank);
    EXPECT_EQ(h.oddX.raw(), 0);
    EXPECT_EQ(h.paperSize, 0);
    EXPECT_EQ(h.orientation, 0);
    EXPECT_EQ(h.evenX.raw(), 0);
    EXPECT_EQ(h.evenY.raw(), 0);
    EXPECT_EQ(h.paperSource, 0);

    StyleLines lines{QStringLiteral("header;Ver1.1;0;0;0;0;401;100;"), QStringLiteral("0;0;0;0;line;1;1;2;2;1;実線;0;0;")};
    // The offsets are handed over as text and written as they stand; the other values are numbers.
    StyleHeaderValues v;
    v.oddX = QStringLiteral("-1.5");
    v.oddY = QStringLiteral("2");
    v.evenX = QStringLiteral("3.25");
    v.evenY = QStringLiteral("-4");
    v.paperSize = 13;
    v.orientation = 1;
    v.zoom = 150;
    v.paperSource = 7;
    v.printerIndex = 2;
    WriteStyleHeader(lines, v);
    // The header is written whole and not patched: the 401 in field 7 becomes 0. Fields 3 and 4
    // take the odd offsets, 5 and 6 the paper and orientation, 8 the zoom, 10 and 11 the even
    // offsets, 12 the paper source and 13 the printer index.
    EXPECT_EQ(lines[0], QStringLiteral("header;Ver1.1;-1.5;2;13;1;0;150;0;3.25;-4;7;2;;"));
    EXPECT_EQ(lines[1], QStringLiteral("0;0;0;0;line;1;1;2;2;1;実線;0;0;"));
    const StyleHeader back = ReadStyleHeader(lines);
    EXPECT_EQ(back.oddX, Currency::fromRaw(-15000));
    EXPECT_EQ(back.oddY, Currency::fromYen(2));
    EXPECT_EQ(back.evenX, Currency::fromRaw(32500));
    EXPECT_EQ(back.evenY, Currency::fromYen(-4));
    EXPECT_EQ(back.paperSize, 13);
    EXPECT_EQ(back.orientation, 1);
    EXPECT_EQ(back.paperSource, 7);
}

TEST(StyleHeaderTest, MalformedPaperCodeStopsTheReading)
{
    const StyleLines lines{QStringLiteral("header;Ver1.1;0;0;A4;0;0;100;")};
    try {
        ReadStyleHeader(lines);
        FAIL() << "no error";
    } catch (const StyleFieldError& e) {
        EXPECT_EQ(e.field(), 5);
        // StyleLineProblem takes a line index from 0 and shows it counted from 1, and it drops the
        // folder from the file name.
        EXPECT_EQ(StyleLineProblem(QStringLiteral("/s/a4.sle"), 0, e.message()),
                  QStringLiteral("スタイルファイル「a4.sle」の 1 行目が読めません。5 番目の項目「A4」は整数ではありません。"
                                 "\r\nこの行から後は描かれません。"));
    }
}

TEST(StyleVersion, OldTextLinesGetTheirSecondCorner)
{
    StyleLines lines{
        QStringLiteral("header;Ver1.0;1;2;9;0;0;100;"),
        QStringLiteral("data;0;0;0;char;20;30;0;0;0;0;ＭＳ 明朝;10;標準;0;0;0;#pg;"),
        QStringLiteral("0;0;0;0;data;20;30;0;0;0;0;F;10;標準;0;0;0;kept;"), // field 1 is not "data": unchanged
        QStringLiteral("data;0;0;0;line;1;2;3;4;1;実線;0;0;"),
        QString(),
        QStringLiteral("data;0;0;0;char;5;6;after the end;"),
    };
    const StyleLines before = lines;
    const StyleHeader h = ConvertAndReadHeader(lines);
    EXPECT_EQ(lines[0], QStringLiteral("header;Ver1.1;1;2;9;0;0;100;"));
    // The anchor 20;30 is repeated as the second corner, which moves the font name from field 12
    // to field 14, where the element reader looks for it. Without this, each later field would be
    // read two places off.
    EXPECT_EQ(lines[1], QStringLiteral("data;0;0;0;char;20;30;20;30;0;0;0;0;ＭＳ 明朝;10;標準;0;0;0;#pg;"));
    EXPECT_EQ(lines[2], before[2]);
    EXPECT_EQ(lines[3], before[3]);
    EXPECT_EQ(lines[5], before[5]);
    EXPECT_EQ(h.oddY, Currency::fromYen(2));
    EXPECT_EQ(h.paperSize, 9);

    // The version in the header decides alone: under Ver1.1 even a line that looks like an old
    // text is not changed, so converting twice does no harm.
    StyleLines current{QStringLiteral("header;Ver1.1;0;0;0;0;401;100;"), QStringLiteral("data;0;0;0;char;20;30;x;")};
    const StyleLines same = current;
    ConvertStyleVersion(current);
    EXPECT_EQ(current, same);
}

TEST(StyleEdits, ReplaceFirst)
{
    EXPECT_EQ(ReplaceFirst(u"#pg/#pg", u"#pg", u"3"), QStringLiteral("3/#pg"));
    // An empty value leaves four spaces in the placeholder's place, whatever the placeholder's
    // length.
    EXPECT_EQ(ReplaceFirst(u"#ta", u"#ta", u""), QStringLiteral("    "));
    // With the fourth argument set, a value of "0" removes the placeholder; without it, the 0 is
    // printed.
    EXPECT_EQ(ReplaceFirst(u"a#idb", u"#id", u"0", true), QStringLiteral("ab"));
    EXPECT_EQ(ReplaceFirst(u"a#idb", u"#id", u"0"), QStringLiteral("a0b"));
    EXPECT_EQ(ReplaceFirst(u"no placeholder", u"#x", u"1"), QStringLiteral("no placeholder"));
}

TEST(StyleEdits, SetSemiFieldKeepsTheFieldsAfter22)
{
    const QString text = QStringLiteral("0;0;0;0;data;10;20;0;0;1;1;0;0;F;12;標準;0;-2;0;#if_01;0;11;1;9;1;");
    // Only field 19, the colour, changes from 0 to 255. Fields 23 to 25 must survive, because they
    // hold the digit box and the main text's limit and box.
    EXPECT_EQ(SetSemiField(text, u"255", 19), QStringLiteral("0;0;0;0;data;10;20;0;0;1;1;0;0;F;12;標準;0;-2;255;#if_01;0;11;1;9;1;"));
    // A short line is padded to the 22 fields every reader expects.
    EXPECT_EQ(SetSemiField(u"a;b;", u"x", 3), QStringLiteral("a;b;x;;;;;;;;;;;;;;;;;;;;"));
}

TEST(StyleFileIo, LoadSaveAndMissingFile)
{
    TempDir dir;
    // A missing file gives an empty list and raises no error, so callers have to look at the size.
    EXPECT_TRUE(LoadStyle(dir.path(QStringLiteral("none.sle"))).isEmpty());
    const StyleLines lines{QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), QStringLiteral("0;0;0;0;char;1;1;0;0;0;0;0;0;ＭＳ 明朝;9;標準;0;0;0;金;0;0;0;")};
    const QString path = dir.path(QStringLiteral("a.sle"));
    SaveStyle(lines, path);
    const QByteArray bytes = dir.read(path);
    // Files are stored in Shift_JIS with CRLF line ends, so the font name is compared as bytes.
    // The letters l and r in it are the second bytes of the full-width Ｍ and Ｓ.
    EXPECT_TRUE(bytes.startsWith("header;Ver1.1;0;0;9;0;0;100;\r\n0;0;0;0;char;1;1;0;0;0;0;0;0;\x82l\x82r \x96\xbe\x92\xa9;9;"));
    EXPECT_TRUE(bytes.endsWith("\x8b\xe0;0;0;0;\r\n"));
    // The closing CRLF must not come back as an extra empty line, or the list would no longer
    // equal the one saved.
    EXPECT_EQ(LoadStyle(path), lines);
}
