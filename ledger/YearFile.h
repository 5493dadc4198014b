// Loading and saving year files (".exv", older ".clv") with their conversions and backups.
#pragma once

#include "common/Messages.h"
#include "ledger/Backups.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QDateTime>
#include <vector>

inline const QString PeriodSettingsNotice =
    QStringLiteral("月設定が無効となっています。お手数ですが環境設定にて再度設定して下さい");

struct LoadContext {
    QDate today = QDate::currentDate();
    QString programFolder;    // named in the message for a missing file
    QString settingsFile;     // the settings file whose "[FILE_DIR]" follows the opened file
    bool rememberFileDir = false; // "[Start_Opt_1]=1": open the last file at start
};

struct LoadResult {
    bool loaded = false;
    std::vector<Notice> notices;
    // Where a later plain save goes: the path with the extension ".exv".
    QString saveTarget;
};

// Loads `path` into `ld`. The file is read and checked into a fresh ledger first: on a missing file
// (result not loaded, with its notice), an unreadable file, or a date or amount that cannot be read
// (AppError naming file, line and field) `ld` keeps what it held.
// The main book is recalculated last, as the main window leaves it after a load.
LoadResult LoadYearFile(LedgerData& ld, const QString& path, const LoadContext& ctx = {});
// The notice of a year whose bytes at `place` are no code page 932 character.
QString UndecodableBytesNotice(const QString& path, const LightStringList::UndecodableBytes& place);

// The period line "f,start,end,lock" of month 1..12 and the header line "g,opening,start month,mode,year,"
// as the year file holds them.
QString YearPeriodLine(const LedgerData& ld, int month);
QString YearHeaderLine(const LedgerData& ld);
// The year file's text lines are appended to dataLines, written to `path`, and removed again.
QByteArray YearFileBytes(LedgerData& ld, const QString& pathForMessages);
// Writes the year file alone (no backup copy, no list); dataLines stays entry lines only.
void WriteYearFile(LedgerData& ld, const QString& path);

class HistoryWriter;
struct HistoryAuthor;

struct SaveContext {
    QDateTime now = QDateTime::currentDateTime();
    // The year's history, written before the year file when given (see HistoryWriter::writeBeforeSave).
    HistoryWriter* history = nullptr;
    const HistoryAuthor* author = nullptr;
};

struct SaveResult {
    QString message; // "…を保存しました。"
    std::vector<Notice> notices; // a backup copy or list that could not be written
};

// The full save: the year file, the timestamped backup copy, the rotated slots and backup.conf.
// Only the year file itself decides success (IoError, with dataLines and `ld` as they were); the
// backup copy and the list are extras whose failure is reported as a notice.
SaveResult SaveYearFile(LedgerData& ld, const QString& path, BackupList& backups, const SaveContext& ctx = {});
