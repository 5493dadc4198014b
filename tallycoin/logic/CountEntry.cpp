/*
 * Finds the lone zero, behind a sign or not, that a single typed digit 0 to 9 replaces.
 */
#include "tallycoin/logic/CountEntry.h"

qsizetype ZeroReplacedByTyping(QStringView countText, QStringView typed)
{
    if (typed.size() != 1 || typed[0] < u'0' || typed[0] > u'9')
        return -1;
    if (countText == u"0")
        return 0;
    if (countText == u"-0" || countText == u"+0")
        return 1;
    return -1;
}
