// Breaks the layering on purpose: the check must name lines 3 and 5 here, and nothing else.
#include <QtCore/qstring.h>
#include <QtWidgets/QLabel>
#include <QString>
#include "QColor"
// #include <QWidget>
