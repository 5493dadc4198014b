// The statement reader behind "明細の取込": any bytes decode or are refused, any text splits, and
// what reads as rows plans and stores into a small year without leaving it half changed.
#include "FuzzSupport.h"
#include "import/ImportPlan.h"
#include "import/StatementValues.h"
#include "ledger/Books.h"

// Input passes through the import in order: bytes to table, column map, rows, plan, store. A stage
// that cannot go on ends the run, but refused bytes must come with a message and refused rows with
// a line number above 0. The ledger is built anew for each input, so no entries carry over from
// one run to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    StatementTable table;
    StatementProblem problem;
    if (!ReadStatementCsv(bytes, table, problem)) {
        if (problem.message().isEmpty())
            fuzz::Broken("a refused statement says nothing");
        return 0;
    }
    int lastLine = 0;
    for (const CsvRecord& r : table.records) {
        if (r.line <= lastLine)
            fuzz::Broken("records do not stand on rising lines");
        lastLine = r.line;
        for (const QString& cell : r.cells) {
            Currency amount;
            bool present = false;
            // A cell can read well and still hold no amount, so only one with present set goes
            // through text and back.
            if (ReadStatementAmount(cell, amount, present) && present) {
                Currency again;
                bool presentAgain = false;
                if (!ReadStatementAmount(AmountToText(amount), again, presentAgain) || again != amount)
                    fuzz::Broken("an amount does not read back from its own text");
            }
            QDate date;
            if (ReadStatementDate(cell, date) && !date.isValid())
                fuzz::Broken("a date read is no day");
        }
    }
    const std::optional<ColumnMap> map = FindColumns(table, BuiltInColumns());
    if (!map)
        return 0;
    std::vector<StatementRow> rows;
    if (!ReadStatementRows(table, *map, rows, problem)) {
        if (problem.line <= 0)
            fuzz::Broken("a row that cannot be read is not named by its line");
        return 0;
    }
    // However long the input, planning and storing see 200 rows at most.
    if (rows.size() > 200)
        rows.resize(200);
    LedgerData ld;
    ld.ResetPeriods(2026);
    ld.fiscalYear = 2026;
    ld.bankBooks.Add(BookLine(BookKind::Bank, QStringLiteral("普通"), Currency::fromYen(1000)));
    ImportOptions options;
    options.bookKind = BookKind::Bank;
    options.bookName = QStringLiteral("普通");
    // Rules match regardless of width, so the half-width ｶ also catches rows written with カ.
    const ImportPlan plan = PlanImport(ld, rows, {{QStringLiteral("ｶ"), QStringLiteral("雑費"), QString()}}, options);
    const int before = ld.dataLines.Count();
    const std::optional<Notice> refused = StoreImportPlan(ld, plan);
    // The store is all or nothing: a refusal leaves the count at before, and success adds just the
    // rows marked Store, so 5 rows with 2 duplicates add 3.
    if (refused && ld.dataLines.Count() != before)
        fuzz::Broken("a refused import left lines behind");
    if (!refused && ld.dataLines.Count() != before + plan.count(RowMark::Store))
        fuzz::Broken("an import stored another number of rows than it planned");
    return 0;
}
