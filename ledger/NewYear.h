// A new empty year of either book mode, and the next year with every closing balance carried over.
#pragma once

#include "ledger/LedgerData.h"
#include "ledger/YearFile.h"

#include <QDate>

inline const QString NewYearNotice = QStringLiteral("環境設定にて開始月と締日を設定して下さい");

// Empties the ledger and sets up whole calendar months of `today`'s year for `bookMode`.
void NewYear(LedgerData& ld, BookMode bookMode, const QDate& today = QDate::currentDate());

// Turns the open year into the next one in memory: balances carried, entries cleared, periods moved
// twelve months on. The caller saves it (it is the new open file).
void makeNextData(LedgerData& ld);

// The next-year command: the next year is made and saved to `path` as the new open file. Until the
// save has succeeded `ld` keeps the open year.
SaveResult MakeNextYearFile(LedgerData& ld, const QString& path, BackupList& backups, const SaveContext& ctx = {});

// `date` twelve months later, the day clamped to the end of the target month.
QDate NextYearDate(const QDate& date);
