// Fonts for drawing style pages: the Windows font names the templates and dialogs were designed with,
// mapped to the installed Japanese fonts, and a glyph cache big enough for printer resolutions.
#pragma once

// Call before the process draws its first text (the glyph cache limit is read once); safe to call
// again.
void PrepareStyleFonts();
