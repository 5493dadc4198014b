// The change history kept beside a year file ("2026.exv.history"): UTF-8 text, one JSON record per
// line, appended and never rewritten but to drop records a save never applied. Each record holds
// the year lines a change replaced and the lines it put in their place, and the SHA-256 of the
// record before it, so that a changed or removed record breaks the chain. The year file itself is
// never changed by any of this.
#pragma once

#include "ledger/LedgerData.h"
#include "ledger/YearFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The operation words of the records.
namespace HistoryOp {
inline const QString Input = QStringLiteral("入力");
inline const QString Edit = QStringLiteral("修正");
inline const QString Delete = QStringLiteral("削除");
inline const QString Move = QStringLiteral("移動");
inline const QString Books = QStringLiteral("帳簿");
inline const QString Settings = QStringLiteral("設定");
inline const QString NextYear = QStringLiteral("翌年度");
inline const QString Import = QStringLiteral("取込");
inline const QString Undo = QStringLiteral("取消");
inline const QString Redo = QStringLiteral("やり直し");
inline const QString External = QStringLiteral("外部変更");
inline const QString Restore = QStringLiteral("復元"); // the year file put back to an earlier saved state
inline const QString Start = QStringLiteral("記録開始");  // the year as found when its history begins
inline const QString Created = QStringLiteral("新規作成"); // a new year, made by the program
// Every word, in the order the history page offers them.
inline QStringList All()
{
    return {Input, Edit, Delete, Move, Books, Settings, NextYear, Import, Undo, Redo, External, Restore, Start, Created};
}
// A change found in the file rather than made by the program: nothing an undo takes back.
inline bool FoundInFile(const QString& operation)
{
    return operation == External || operation == Restore || operation == Start || operation == Created;
}
}

// "<year file>.history".
QString HistoryPath(const QString& yearPath);

// The year as the lines of its file: entry lines, book lines, the twelve period lines and the header.
QStringList YearLines(LedgerData& ld);

// Two year lines are the same change-wise when they are equal, or are entry lines that differ only in
// the running balance, a figure worked out from the lines.
bool SameApartFromBalance(const QString& a, const QString& b);

// Lines [at, at + before.size()) of a year became `after`.
struct YearChange {
    int at = 0;
    QStringList before, after;
    bool isEmpty() const { return before.isEmpty() && after.isEmpty(); }
};
// The one stretch in which two years differ. A running balance is worked out from the lines, so two
// entry lines that differ only in it count as equal: an entry changed in April is not a change of
// every later line of its book.
YearChange DiffYears(const QStringList& oldLines, const QStringList& newLines);
// `lines` with `change` taken back: its `after` lines (balances aside) at `at` replaced by its
// `before` lines. False, with `lines` untouched, when they do not stand there.
bool RevertChange(QStringList& lines, const YearChange& change);
// `lines` with `change` made again: the reverse of RevertChange.
bool ReapplyChange(QStringList& lines, const YearChange& change);

struct HistoryRecord {
    qint64 sequence = 0;
    QDateTime time;
    QString user, host, operation;
    YearChange change;
    QString yearHash;     // SHA-256 (hex) of the year file a save wrote with this record; empty before
                          // the last record of a save
    QString previousHash; // SHA-256 (hex) of the line of the record before; empty for the first
    // The line's UTF-8 bytes as read or written; the next record's previousHash is their hash.
    QByteArray line;
};

// The record as one line of JSON (UTF-8, no line break), keys in a fixed order.
QByteArray RecordLine(const HistoryRecord& record);
// False, with `problem` saying what is wrong, for a line that is no record. The compact lines the
// writer makes are read directly; any other JSON goes through the general parser.
bool ParseRecordLine(QByteArrayView line, HistoryRecord& out, QString& problem);
// The general parser alone, for the check that both read every line the same.
bool ParseRecordJson(QByteArrayView line, HistoryRecord& out, QString& problem);

struct HistoryFile {
    std::vector<HistoryRecord> records; // every record that could be read, in file order
    bool exists = false;
    bool cutTail = false; // the file ends in a line a kill cut short: it is written whole next time
    bool unreadable = false; // the file exists but cannot be opened, or not one line of it is a record
    bool partial = false;    // only the last record was read (for an append); the chain was not checked
    int brokenAt = -1;   // index of the first record that cannot be read or breaks the chain
    QString problem;     // the message that names it; empty when the chain holds
    bool chainHolds() const { return brokenAt < 0; }
};
// Reads and checks the history of a year. A last line cut short by a kill counts as never written.
// A file that cannot be read is said in `problem` (and `unreadable`), never thrown.
HistoryFile ReadHistory(const QString& historyPath);

// What an append needs of a history, read from the end of the file: its last record, when that names
// the year whose SHA-256 (hex) is `yearHash` and the file ends whole, so that a save after years of
// records stays instant. Anything else (a killed save, a change made elsewhere, a cut line, no such
// record) reads the whole file as ReadHistory does. A partial read checks no chain: --verify and the
// history page do.
HistoryFile ReadHistoryForAppend(const QString& historyPath, const QString& yearHash);

// The newest `count` records of a history that end before byte `end` of the file (-1: its end), in
// file order, read from the end, so that the history page opens at once on years of records. The
// links between them are checked, not those to the records before `olderFrom` (0 when the file's
// first record was reached: then the whole chain was checked). A last line cut short is no record
// (`file.cutTail` says so).
struct HistoryPart {
    HistoryFile file;      // records, chain state (brokenAt, problem) of the part
    qint64 olderFrom = 0;  // where the older records end; pass it as `end` for the next part
};
HistoryPart ReadNewestRecords(const QString& historyPath, int count, qint64 end = -1);

// The messages for a history file that cannot be opened, and for the first record whose link to the
// one before does not hold.
QString HistoryUnreadableMessage(const QString& historyPath, const QString& reason);
QString HistoryChainBrokenMessage(qint64 sequence);

// The state of a history against the year file it stands beside.
struct HistoryCheck {
    int applied = -1;         // index of the last record whose year hash is the file's; -1 for none
    int notApplied = 0;       // records after it of one last save that was killed before the year
    bool externalChange = false; // the file is not the state the last completed save wrote
    bool restored = false;       // ... but an earlier one: a copy or backup put back
};
HistoryCheck CheckHistory(const HistoryFile& history, const QByteArray& yearBytes);
HistoryCheck CheckHistoryByHash(const HistoryFile& history, const QString& yearHash);

// The whole check of a history against its year file, as an undo relies on it, read a line at a time:
// the chain holds, the last record names the file by `yearHash` (SHA-256 hex of its bytes), and the
// year rebuilt from every record in turn is the file's lines (balances aside); with `seal`, the sealed
// record is still there unchanged.
// Empty when all hold, else what failed first. The chain has no secret key: whoever rewrites the
// whole file can forge it; a seal kept elsewhere catches that.
QString VerifyHistoryFile(const QString& historyPath, const QString& yearHash, const QStringList& yearLines,
                          const QString& seal = {});

// A seal of a history: the hash of its last record's line, to be kept elsewhere (printed, sent to an
// adviser). "HASH 記録 N 番 TIME"; empty for an empty history.
QString HistorySeal(const HistoryFile& history);

// Who changes the year and when: filled into each new record.
struct HistoryAuthor {
    QDateTime time;
    QString user, host;
    static HistoryAuthor now();
};

// The records a command or a session adds and the history it adds them to.
class HistoryWriter {
public:
    // `history` is the year's history as read; records it holds that were never applied are left out
    // of what is written. `openedLines` is the year as opened, `openedBytes` its file.
    HistoryWriter(HistoryFile history, const QString& historyPath, const QStringList& openedLines,
                  const QByteArray& openedBytes);
    // The writer for a session that appends to the history of the year opened as `openedBytes`: only
    // the end of a long history is read, and the year's bytes are hashed once.
    static HistoryWriter ForAppend(const QString& historyPath, const QStringList& openedLines, const QByteArray& openedBytes);
    // The same with the bytes' SHA-256 (hex) already taken, for a caller that hashed them while it
    // parsed them.
    static HistoryWriter ForAppendHashed(const QString& historyPath, const QStringList& openedLines, QString openedHash);

    // One change from the year as it last stood to `lines`; nothing is recorded for no change.
    void record(const QString& operation, const QStringList& lines, const HistoryAuthor& author);
    // The same for the year in `ld`, read in place (what the window does after each change).
    void record(const QString& operation, LedgerData& ld, const HistoryAuthor& author);
    const std::vector<HistoryRecord>& pending() const { return m_pending; }
    const HistoryFile& history() const { return m_history; }
    // The history file the saved records are in; empty for a year never saved.
    const QString& historyPath() const { return m_sourcePath; }
    // Notes for the user: a broken chain, records dropped as never applied, an external change.
    const QStringList& notes() const { return m_notes; }

    // Writes the history of `yearPath` for a save of `yearBytes`: the records as read, the new ones
    // after them, the last carrying the year's hash, flushed to disk. The history is written before
    // the year file, so that a kill leaves the old year with records the next open drops. Throws IoError.
    void writeBeforeSave(const QString& yearPath, const QByteArray& yearBytes, const HistoryAuthor& author);
    // Undoes the last writeBeforeSave, on disk and here, for a year write that then failed: the
    // history must not run ahead of the year. Best effort: what stays is what a killed save leaves.
    void takeBackLastWrite();
    // writeBeforeSave, then the year's bytes to `yearPath`; a failed year write takes the records
    // back and throws on. Throws IoError.
    void saveYear(const QString& yearPath, const QByteArray& yearBytes, const HistoryAuthor& author);

private:
    HistoryWriter(HistoryFile history, const QString& historyPath, const QStringList& openedLines, QString openedHash);
    void take(const QString& operation, YearChange change, const HistoryAuthor& author);
    // The year as found is kept as it was until the history's first record holds it.
    bool refreshes() const { return !m_history.records.empty() || !m_pending.empty(); }
    HistoryRecord& add(const QString& operation, YearChange change, const HistoryAuthor& author);

    HistoryFile m_history;
    std::vector<HistoryRecord> m_pending;
    QStringList m_lastLines;
    // How many of m_lastLines are entry lines, when they were last taken from a ledger whose change
    // marks were then cleared; -1 when they came from elsewhere.
    qsizetype m_lastEntries = -1;
    QStringList m_notes;
    YearChange m_externalChange; // recorded before the first change of the session
    QString m_externalOperation = HistoryOp::External; // or HistoryOp::Restore
    QString m_sourcePath;        // the history file the records were read from
    QString m_openedHash;        // of the year file as opened
    QString m_brokenAside;       // where an unreadable history goes before the first save writes a new one
    bool m_rewrite = false;      // records must be dropped: the file is written whole, not appended to
    // What the last writeBeforeSave did, for takeBackLastWrite.
    struct LastWrite {
        bool done = false;
        QString path;
        bool existed = false;       // the file was there before
        qint64 sizeBefore = 0;      // appended to a file of this size
        QByteArray bytesBefore;     // or written whole over these bytes
        bool appended = false;
        size_t records = 0;         // records it moved from pending
        bool historyExisted = false, rewrite = false;
        QString sourcePath;
    } m_lastWrite;
};

// Reads `lines`, a year's lines as YearLines gives them, into `ld` as opening them as a year file would:
// the same conversions and checks, the books worked out again. `ld` keeps its work folder and, on
// success, gets the file name `currentFile`. Throws as LoadYearFile does.
LoadResult LoadYearLines(LedgerData& ld, const QStringList& lines, const QString& currentFile, const LoadContext& ctx);

// Writes the year to `path` as WriteYearFile does, its history before it: a kill at any moment
// leaves both written, or the old year with records that its next open drops as never applied.
// Throws IoError.
void WriteYearWithHistory(LedgerData& ld, const QString& path, HistoryWriter& history, const HistoryAuthor& author);
