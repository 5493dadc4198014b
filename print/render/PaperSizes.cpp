/*
 * Turns the numeric paper code of a style header into a Qt page size; one function reports unknown
 * codes, the other replaces them.
 */
#include "print/render/PaperSizes.h"

QPageSize PaperSizeOfCode(int code)
{
    switch (code) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 7: return QPageSize(QPageSize::Executive);
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::JisB4);
    case 13: return QPageSize(QPageSize::JisB5);
    case 43: return QPageSize(QPageSize::Postcard);
    case 70: return QPageSize(QPageSize::A6);
    // Code 0, paper not set, also ends here; PageSizeOfPaperCode recognises the
    // default-constructed size as invalid.
    default: return QPageSize();
    }
}

QPageSize PageSizeOfPaperCode(int code)
{
    const QPageSize size = PaperSizeOfCode(code);
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}
