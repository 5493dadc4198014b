// One element line of a style file taken apart into what the renderer draws.
#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringView>

enum class ElementKind { Line, Rect, RoundRect, Ellipse, Arc, Chord, FillRect, Text, Image, Header, Unknown };
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, InsideFrame };
enum class FillStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class FontStyle { Regular, Bold, Italic, BoldItalic };

// Text drawing modes as the file numbers them; every other number writes vertically.
enum TextMode { NormalText = 0, SolidText = 2, GradientText = 3, RotatedText = 4 };

struct StyleElement {
    ElementKind kind = ElementKind::Unknown;
    QString group; // field 1 as written: fillrect and image read their frame switch from it
    Currency x1, y1, x2, y2;
    bool previewOnly = false;

    // Shapes.
    int penWidth = 0; // 1/144 inch
    LineStyle lineStyle = LineStyle::Solid;
    int penColour = 0; // Windows 0x00BBGGRR
    FillStyle fillStyle = FillStyle::Solid;
    int fillColour = 0;
    int cornerW = 0, cornerH = 0;               // rrect, whole mm
    int arcStartX = 0, arcStartY = 0;           // Arc/Chord: mm on the vertical scale
    int arcEndX = 0, arcEndY = 0;               // Arc/Chord: device units

    // Texts.
    Currency shadowDx, shadowDy;
    int angle = 0;
    int colour2 = 0;
    QString fontName;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Regular;
    int mode = NormalText;
    Currency pitch;
    int textColour = 0;
    QString text;
    int limit = 0, digitBox = 0;             // the one drawing, or the shadow's
    int mainLimit = 0, mainDigitBox = 0;     // the main drawing when a shadow is drawn

    // Images.
    bool fit = false;
    QString path;

    bool hasShadow() const { return shadowDx.raw() != 0 || shadowDy.raw() != 0; }
};

ElementKind ElementKindOf(QStringView word);
LineStyle LineStyleOf(QStringView word);
FillStyle FillStyleOf(QStringView word);
FontStyle FontStyleOf(QStringView word);

// Takes a line apart by its kind (field 5). Throws StyleFieldError at the first malformed strict
// field; an unknown kind comes back as Unknown without reading further.
StyleElement ParseStyleElement(QStringView line);
