// The checks before the entry dialog opens and before a listing row is edited or moved, and the row
// the "last row" command selects. They read the view state and the rows as the user sees them.
#pragma once

#include "common/Messages.h"
#include "ledger/Entries.h"
#include "ledger/LedgerData.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewState.h"

#include <optional>

inline const QString AllBooksNoInput = QStringLiteral("「全帳簿から検索」が指定されているため、入力・修正はできません。");
inline const QString AllMonthsNoInput = QStringLiteral("ALLが指定されているため、入力・修正はできません。");
inline const QString SelectRowToEdit = QStringLiteral("修正するデータを選択してください。");
inline const QString TransferFromPartner = QStringLiteral("転記データです。元帳簿で修正してください。");
inline const QString CannotMoveDown = QStringLiteral("このデ－タは下に移動する事はできません。");

// The data-input action: refused in the all-books view and in the all-months view.
std::optional<Notice> CheckDataInput(const LedgerData& ld, const ViewState& vs);

// Editing grid row `gridRow` (1-based; the header is row 0): the line to open, or the refusal.
struct EditCheck {
    int line = -1;
    std::optional<Notice> refusal;
};
EditCheck CheckEdit(const LedgerData& ld, const ViewState& vs, const Listing& listing, int gridRow);
// Editing line `lineIndex` as book (kind, name) shows it: refused in a locked month, and for a transfer
// seen from its partner book, which is changed from its own book.
EditCheck CheckEditLine(const LedgerData& ld, int lineIndex, const QString& kind, const QString& name);

// Moving grid row `gridRow` one row down: its line A and the next row's line B, or the refusal.
struct MoveCheck {
    int a = -1, b = -1;
    std::optional<Notice> refusal;
};
MoveCheck CheckMoveDown(const LedgerData& ld, const Listing& listing, int gridRow);

// "最終行へ移動": the grid row to select in a grid of `rowCount` rows (header included).
int LastRowTarget(const Listing& listing, int rowCount);
