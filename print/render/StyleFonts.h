// Fonts for drawing style pages: the Windows font names the templates and dialogs were designed with,
// mapped to the installed Japanese fonts, and a glyph cache big enough for printer resolutions.
#pragma once

#include <QFont>
#include <QString>

// Call before the process draws its first text (the glyph cache limit is read once); safe to call
// again.
void PrepareStyleFonts();

// The font a page template names, as every text of a page is drawn in it.
QFont StyleFont(const QString& family, int pixelSize, bool bold, bool italic);
