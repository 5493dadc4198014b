// Not a logic file: widgets may include what they show with.
#include <QWidget>
