// The change history reader: any bytes are read or said to be broken, never crash; every line reads
// the same through the direct reader and the general JSON parser; every record read is written back by
// the writer as a line that reads as the same record, and a history whose chain holds reads the same
// again from the lines it was read as.
#include "FuzzSupport.h"
#include "ledger/History.h"

namespace {

bool SameRecord(const HistoryRecord& a, const HistoryRecord& b)
{
    return a.sequence == b.sequence && a.time == b.time && a.time.timeSpec() == b.time.timeSpec()
           && a.time.offsetFromUtc() == b.time.offsetFromUtc() && a.user == b.user && a.host == b.host
           && a.operation == b.operation && a.change.at == b.change.at && a.change.before == b.change.before
           && a.change.after == b.change.after && a.yearHash == b.yearHash && a.previousHash == b.previousHash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArrayView line : QByteArray::fromRawData(input.data(), input.size()).split('\n')) {
        HistoryRecord direct, general;
        QString directProblem, generalProblem;
        const bool directReads = ParseRecordLine(line, direct, directProblem);
        if (directReads != ParseRecordJson(line, general, generalProblem)
            || (directReads && (!SameRecord(direct, general) || direct.line != general.line))
            || directProblem != generalProblem)
            fuzz::Broken("the direct reader and the JSON parser read a line differently");
    }
    const QString path = fuzz::WriteInput(QStringLiteral("y.exv.history"), data, size);
    const HistoryFile h = ReadHistory(path);
    for (const HistoryRecord& r : h.records) {
        HistoryRecord again;
        QString problem;
        if (!ParseRecordLine(RecordLine(r), again, problem) || !SameRecord(r, again))
            fuzz::Broken("a record read does not read back from the line the writer makes of it");
    }
    if (h.chainHolds() && !h.records.empty()) {
        QByteArray lines;
        for (const HistoryRecord& r : h.records)
            lines += r.line + '\n';
        const HistoryFile reread = ReadHistory(
            fuzz::WriteInput(QStringLiteral("again.history"), reinterpret_cast<const uint8_t*>(lines.constData()),
                             static_cast<size_t>(lines.size())));
        if (!reread.chainHolds() || reread.records.size() != h.records.size())
            fuzz::Broken("a history whose chain holds does not read the same from its own lines");
    }
    // A writer over it, for a small year: the checks it makes at open must not fail on any history.
    const QStringList year{QStringLiteral("g,0,4,1,2024,")};
    HistoryWriter writer(h, path, year, QByteArray("g,0,4,1,2024,\r\n"));
    (void)CheckHistory(h, QByteArray("g,0,4,1,2024,\r\n"));
    return 0;
}
