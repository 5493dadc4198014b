// tallycoin's hand-off "temp/Print.conf" as the print runner reads it.
#include "FuzzSupport.h"
#include "common/Errors.h"
#include "tallycoin/logic/CalcFolder.h"

// The hand-off is either read, and its sheet then filled from the fuzz folder, or refused with a
// text in problem; an AppError from either step is accepted as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteInput(QStringLiteral("temp/Print.conf"), data, size);
    QString problem;
    try {
        const std::optional<PrintConf> conf = ReadPrintConf(path, problem);
        if (conf)
            FilledSheetOf(fuzz::Folder(), *conf);
        else if (problem.isEmpty())
            fuzz::Broken("Print.conf refused without a message");
    } catch (const AppError&) {
    }
    return 0;
}
