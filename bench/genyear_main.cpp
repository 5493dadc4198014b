// zenicho5-genyear ENTRIES BOOKS OUT: writes a synthetic year file (half the books petty cash, half bank).
#include "bench/YearGenerator.h"

#include "common/Errors.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok1 = false, ok2 = false;
    // Text such as "abc" converts to 0, so only the ok flags tell it from a real zero. Negative
    // numbers are refused by the comparisons.
    if (args.size() != 4 || args[1].toInt(&ok1) < 0 || args[2].toInt(&ok2) < 0 || !ok1 || !ok2) {
        std::fputs("usage: zenicho5-genyear ENTRIES BOOKS OUT\n", stderr);
        return 2;
    }
    YearShape shape;
    shape.entries = args[1].toInt();
    // The bank books take the remainder, so an odd count loses none: 5 books become 2 petty and 3
    // bank.
    shape.pettyBooks = args[2].toInt() / 2;
    shape.bankBooks = args[2].toInt() - shape.pettyBooks;
    try {
        GenerateYearLines(shape).SaveToFile(args[3]);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
