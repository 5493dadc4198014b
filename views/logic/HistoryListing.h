// The change history as the history page lists it: newest first, filtered by date and operation,
// each change marked when it put in an entry long after the entry's own date (遅延入力).
#pragma once

#include "common/LightStringList.h"
#include "ledger/History.h"

#include <QDate>
#include <QString>
#include <vector>

inline constexpr int DefaultLateEntryDays = 60;

struct HistoryFilter {
    QDate from, to;    // of the record's time, inclusive; invalid: open
    QString operation; // one operation word; empty: every operation
};

struct HistoryRow {
    const HistoryRecord* record = nullptr;
    bool saved = true; // false for a change of this session the year file does not hold yet
    bool late = false;
};

// True when the record puts in (入力, 取込) an entry dated more than `lateDays` days before the record.
bool IsLateEntry(const HistoryRecord& record, int lateDays);

// The rows of `saved` and then `pending` records, newest first, that pass `filter`.
std::vector<HistoryRow> HistoryRows(const std::vector<HistoryRecord>& saved, const std::vector<HistoryRecord>& pending,
                                    const HistoryFilter& filter, int lateDays);

// "改ざんは検出されていません", or the message that names the first broken record.
QString HistoryChainState(const HistoryFile& history);

// The rows as CSV lines (code page 932 when written): a title line, then number, time, operation,
// user, host, late mark, the lines before and after (joined by " | ").
LightStringList HistoryCsvLines(const std::vector<HistoryRow>& rows);
