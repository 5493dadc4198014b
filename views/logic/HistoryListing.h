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

// The entries a change touched, field by field and side by side: an entry changed reads
// "2026/12/18 現金出納帳 仕入 支出 4,800" before and only what changed after ("2026/12/19 支出 5,200");
// one put in has only an after, one taken out only a before. Lines that differ only in a running
// balance are no change. Entries that only changed places read "（順序の変更）" after. Other year lines
// (books, periods, the header) as stored.
struct TouchedEntries {
    QStringList before, after; // the same length: one pair per touched entry, an empty side for none
};
TouchedEntries EntriesTouched(const YearChange& change);
// One line for the page's list: the first touched entry, "→" its after, and "ほか N 件".
QString ChangeSummary(const YearChange& change);

// The texts of a row, as the page shows, prints and exports them.
struct HistoryRowTexts {
    QString number;  // the sequence, or "未保存" for a change the year file does not hold yet
    QString time;    // local time
    QString operation, user, host;
    QString late;    // "遅延入力" or empty
    QString before, after; // the lines joined by " | "
};
// Stored: the year lines as the file holds them. Readable: the entries touched, field by field.
enum class HistoryLineForm { Stored, Readable };
HistoryRowTexts HistoryRowText(const HistoryRow& row, HistoryLineForm form = HistoryLineForm::Stored);
// The filter as one line, for the printed heading: "日付 2024/05/31～2024/09/01 操作 入力".
QString HistoryFilterText(const HistoryFilter& filter);

// "改ざんは検出されていません", or the message that names the first broken record. With
// `olderUnread`, only the newest records were read: the state is theirs ("読み込んだ N 件に…").
QString HistoryChainState(const HistoryFile& history, bool olderUnread = false);

// The rows as CSV lines (code page 932 when written): a title line, then number, time, operation,
// user, host, late mark, the entries touched before and after, and the stored lines before and after
// (each joined by " | ").
LightStringList HistoryCsvLines(const std::vector<HistoryRow>& rows);
