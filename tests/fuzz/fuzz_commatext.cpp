// The comma-text parser of the string list: any text parses, and the list's own comma text parses back
// into the same items.
#include "FuzzSupport.h"
#include "common/Cp932.h"
#include "common/LightStr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TLightStrings list;
    list.SetCommaText(DecodeCp932(QByteArrayView(data, static_cast<qsizetype>(size))));
    TLightStrings back;
    back.SetCommaText(list.GetCommaText());
    if (back.Count() != list.Count())
        fuzz::Broken("the comma text of a list parses into another number of items");
    for (int i = 0; i < list.Count(); ++i)
        if (back[i] != list[i])
            fuzz::Broken("the comma text of a list parses into other items");
    TLightStrings lines;
    lines.SetText(list.GetText());
    return 0;
}
