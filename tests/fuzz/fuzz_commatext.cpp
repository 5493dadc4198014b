// The comma-text parser of the string list and the field readers behind every ledger line: any text
// parses, and an amount or date that reads writes back as the same value.
#include "FuzzSupport.h"
#include "common/Cp932.h"
#include "common/Currency.h"
#include "common/Dates.h"
#include "common/Fields.h"
#include "common/LightStringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeCp932(QByteArrayView(data, static_cast<qsizetype>(size)));
    LightStringList list;
    list.SetCommaText(text);
    // The comma text is not a round trip (quotes are not doubled, a trailing empty item is lost), so
    // only the parse of the list's own text is exercised.
    LightStringList back;
    back.SetCommaText(list.GetCommaText());
    for (int i = 0; i < list.Count() && i < 64; ++i) {
        const QString& item = list[i];
        Currency amount;
        if (TryTextToAmount(item, amount)) {
            Currency again;
            if (!TryTextToAmount(AmountToText(amount), again) || again != amount)
                fuzz::Broken("an amount does not read back from its own text");
            FormatYen(amount);
        }
        QDate date;
        if (TryParseShortDate(item, date)) {
            QDate again;
            if (!TryParseShortDate(DateToShort(date), again) || again != date)
                fuzz::Broken("a date does not read back from its own text");
        }
        GetField(text, u',', i);
        GetSemiField(text, i);
    }
    QString rest = text.left(4096);
    QString field;
    for (int i = 0; i < 64 && !rest.isEmpty(); ++i)
        PopCsvField(rest, field);
    RemoveCommas(text);
    TrimWide(text);
    return 0;
}
