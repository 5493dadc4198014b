// Small value types shared by the own controls (alignments, bevels, colour helpers).
#pragma once

#include <QColor>

enum TextAlignment { taLeftJustify, taRightJustify, taCenter };
enum VerticalLayout { tlTop, tlCenter, tlBottom };
enum BevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// The colours the original toolkit calls button shadow and button highlight on a classic desktop.
inline QColor BtnShadowColor() { return QColor(128, 128, 128); }
inline QColor BtnHighlightColor() { return QColor(255, 255, 255); }
