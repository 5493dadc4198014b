// Windows paper-size codes of the style headers as Qt page sizes.
#pragma once

#include <QPageSize>

// A4, B4, A3, B5, Letter, Legal and the other common codes; an unknown code gives an invalid size so
// that the caller keeps the printer's own.
QPageSize PaperSizeOfCode(int code);
// The same, with A4 for an unknown code (for drawing without a printer).
QPageSize PageSizeOfPaperCode(int code);
