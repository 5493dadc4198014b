/*
 * Reads one line of a style file into a StyleElement. ParseStyleElement moves a single cursor over
 * the line from left to right: a group, some skipped fields and the kind word come first, and the
 * kind decides how the remaining fields are read. The small helpers take the runs of fields that
 * several kinds share, and the word functions turn names into enum values with a default for
 * unknown words. Since each take moves the cursor on, the order of the calls is the file format
 * itself.
 */
#include "print/logic/StyleElement.h"

#include "print/logic/FieldCursor.h"

// Words are compared whole and with letter case, so "Ellipse" is known but "ellipse" is Unknown.
// "char" and "data" give the same kind, and the element no longer tells which was written.
ElementKind ElementKindOf(QStringView word)
{
    struct Entry { const char16_t* word; ElementKind kind; };
    static constexpr Entry kinds[] = {
        {u"line", ElementKind::Line},       {u"rect", ElementKind::Rect},   {u"rrect", ElementKind::RoundRect},
        {u"Ellipse", ElementKind::Ellipse}, {u"Arc", ElementKind::Arc},     {u"Chord", ElementKind::Chord},
        {u"fillrect", ElementKind::FillRect}, {u"char", ElementKind::Text}, {u"data", ElementKind::Text},
        {u"image", ElementKind::Image},     {u"header", ElementKind::Header},
    };
    for (const Entry& e : kinds)
        if (word == QStringView(e.word))
            return e.kind;
    return ElementKind::Unknown;
}

LineStyle LineStyleOf(QStringView word)
{
    if (word == u"破線")
        return LineStyle::Dash;
    if (word == u"点線")
        return LineStyle::Dot;
    if (word == u"一点鎖線")
        return LineStyle::DashDot;
    if (word == u"二点鎖線")
        return LineStyle::DashDotDot;
    if (word == u"立体線")
        return LineStyle::InsideFrame;
    return LineStyle::Solid;
}

FillStyle FillStyleOf(QStringView word)
{
    struct Entry { const char16_t* word; const char16_t* alternative; FillStyle style; };
    // A brush may be named by either word of its entry. An unlisted name ends as Solid, so the
    // shape is filled and not left open.
    static constexpr Entry styles[] = {
        {u"SolidBrush", u"塗潰", FillStyle::Solid},
        {u"ClearBrush", u"枠", FillStyle::Clear},
        {u"HorizontalBrush", u"水平", FillStyle::Horizontal},
        {u"VerticalBrush", u"垂直", FillStyle::Vertical},
        {u"FDiagonalBrush", u"右斜線", FillStyle::FDiagonal},
        {u"BDiagonalBrush", u"左斜線", FillStyle::BDiagonal},
        {u"CrossBrush", u"垂直十字", FillStyle::Cross},
        {u"DiagCrossBrush", u"斜十字", FillStyle::DiagCross},
    };
    for (const Entry& e : styles)
        if (word == QStringView(e.word) || word == QStringView(e.alternative))
            return e.style;
    return FillStyle::Solid;
}

FontStyle FontStyleOf(QStringView word)
{
    if (word == u"太字")
        return FontStyle::Bold;
    if (word == u"斜体")
        return FontStyle::Italic;
    // The comparison is of the whole word, so the plain bold test above does not catch this longer
    // one.
    if (word == u"太字斜体")
        return FontStyle::BoldItalic;
    return FontStyle::Regular;
}

namespace {

void takeBox(FieldCursor& c, StyleElement& e)
{
    e.x1 = c.TakeDecimal();
    e.y1 = c.TakeDecimal();
    e.x2 = c.TakeDecimal();
    e.y2 = c.TakeDecimal();
}

void takePen(FieldCursor& c, StyleElement& e)
{
    // Width, style, colour is the order in the file; swapping two takes would shift the values
    // into the wrong members without any error.
    e.penWidth = c.TakeStrictInt();
    e.lineStyle = LineStyleOf(c.TakeField());
    e.penColour = c.TakeLenientInt();
}

void takeBrush(FieldCursor& c, StyleElement& e)
{
    e.fillStyle = FillStyleOf(c.TakeField());
    e.fillColour = c.TakeLenientInt();
}

} // namespace

StyleElement ParseStyleElement(QStringView line)
{
    StyleElement e;
    FieldCursor c(line);
    // The text is copied out of the line, so the element stays valid after the line is gone.
    e.group = c.TakeField().toString();
    // Three fields are passed over and the kind is the fifth. For a line element, fields 6 to 9
    // are then the box, 10 to 12 the pen and 13 the preview flag.
    c.Skip(3);
    e.kind = ElementKindOf(c.TakeField());
    switch (e.kind) {
    case ElementKind::Line:
    case ElementKind::Rect:
        takeBox(c, e);
        takePen(c, e);
        e.previewOnly = c.TakeIntField() == 1;
        break;
    case ElementKind::RoundRect:
        takeBox(c, e);
        // The corner size stands between box and pen, so it has to be taken before takePen.
        e.cornerW = c.TakeStrictInt();
        e.cornerH = c.TakeStrictInt();
        takePen(c, e);
        takeBrush(c, e);
        e.previewOnly = c.TakeIntField() == 1;
        break;
    case ElementKind::Ellipse:
        takeBox(c, e);
        takePen(c, e);
        takeBrush(c, e);
        e.previewOnly = c.TakeIntField() == 1;
        break;
    case ElementKind::Arc:
    case ElementKind::Chord:
        takeBox(c, e);
        // The start and end points are whole numbers, unlike the box before them, which may have
        // decimals.
        e.arcStartX = c.TakeStrictInt();
        e.arcStartY = c.TakeStrictInt();
        e.arcEndX = c.TakeStrictInt();
        e.arcEndY = c.TakeStrictInt();
        takePen(c, e);
        takeBrush(c, e);
        e.previewOnly = c.TakeIntField() == 1;
        break;
    case ElementKind::FillRect:
        takeBox(c, e);
        e.fillStyle = FillStyleOf(c.TakeField());
        // This kind has no pen, yet its colour goes into penColour while fillColour keeps its
        // default. Code that draws it must take the colour from there.
        e.penColour = c.TakeLenientInt();
        c.Skip();
        e.previewOnly = c.TakeIntField() == 1;
        break;
    case ElementKind::Text:
        e.x1 = c.TakeDecimal();
        e.y1 = c.TakeDecimal();
        e.x2 = c.TakeDecimal();
        e.y2 = c.TakeDecimal();
        e.shadowDx = c.TakeDecimal();
        e.shadowDy = c.TakeDecimal();
        e.angle = c.TakeLenientInt();
        e.colour2 = c.TakeLenientInt();
        e.fontName = c.TakeField().toString();
        e.fontSize = c.TakeStrictInt();
        e.fontStyle = FontStyleOf(c.TakeField());
        e.mode = c.TakeStrictInt();
        e.pitch = c.TakeDecimal();
        e.textColour = c.TakeLenientInt();
        e.text = c.TakeField().toString();
        e.previewOnly = c.TakeIntField() == 1;
        e.limit = c.TakeIntField();
        e.digitBox = c.TakeLenientInt();
        // These two fields exist just for elements with a shadow, so the test needs the values
        // taken above. Without a shadow both members keep their defaults.
        if (e.hasShadow()) {
            e.mainLimit = c.TakeIntField();
            e.mainDigitBox = c.TakeLenientInt();
        }
        // Any angle other than 0 overrides the mode read from the line, so this must come after
        // that take: an angle of 90 with mode 1 ends as RotatedText.
        if (e.angle != 0)
            e.mode = RotatedText;
        break;
    case ElementKind::Image:
        e.x1 = c.TakeDecimal();
        e.y1 = c.TakeDecimal();
        e.x2 = c.TakeDecimal(); // width
        e.y2 = c.TakeDecimal(); // height
        // Any number but 0 turns fitting on, whereas the preview flag below asks for exactly 1.
        e.fit = c.TakeLenientInt() != 0;
        c.Skip();
        e.previewOnly = c.TakeLenientInt() == 1;
        e.path = c.TakeField().toString();
        break;
    case ElementKind::Header:
    // An unknown word is no error here: the element comes back with its group and kind set and the
    // rest at defaults, and the caller tells it by the kind.
    case ElementKind::Unknown:
        break;
    }
    return e;
}
