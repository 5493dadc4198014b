// Typing into a count field.
#pragma once

#include <QStringView>

// A count that reads exactly zero ("0", or "-0" once a sign is typed) is not a number being typed:
// a digit typed into it takes the place of that zero wherever the caret stands, so that 3 gives 3,
// not 30 or 03. The index of the zero to replace, or -1 when the typed text goes in as usual.
qsizetype ZeroReplacedByTyping(QStringView countText, QStringView typed);
