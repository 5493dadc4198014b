// The detailed search: every entry of the year that meets any combination of a date range, an amount
// range, a text, a category, a book and a side, in date order, each as its book shows it.
#pragma once

#include "common/Currency.h"
#include "ledger/LedgerData.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

enum class SearchSide { Both, Income, Expense };

// Each condition left empty does not restrict.
struct SearchCriteria {
    QDate from, to;                        // inclusive
    std::optional<Currency> least, most;   // inclusive, on the side's amount
    QString text;                          // in the category or the description, width and case ignored
    QString category;                      // the category as the book shows it, whole
    QString bookKind, bookName;            // one book; an empty kind searches every book
    SearchSide side = SearchSide::Both;
};

struct SearchRow {
    int lineIndex = -1;       // in dataLines
    QDate date;               // invalid when the line's date cannot be read
    QString dateText;         // the line's date as stored, when it cannot be read
    QString bookKind, bookName;
    QString category, description;
    Currency income, expense; // as the book sees them
};

struct SearchResult {
    std::vector<SearchRow> rows;
    Currency income, expense; // the totals of the rows
};

// Lines that belong to two books (transfers) appear once for each book searched, seen from that book:
// its 《partner》 mark, and income and expense swapped for the partner book. The amount range matches
// a side's amount only where it is not zero; with both sides, either side may match. Lines of nine
// fields or fewer belong to no book and are never found. Updates ld.parsed, the parse of the lines.
SearchResult SearchEntries(LedgerData& ld, const SearchCriteria& criteria);


// Why the criteria cannot be searched (a range whose start lies after its end), or empty.
QString SearchCriteriaProblem(const SearchCriteria& criteria);
// An amount bound as typed: empty gives none; digits with optional thousands separators (half or
// full width) give the amount. False for anything else, or for a negative amount.
bool ParseAmountBound(QStringView text, std::optional<Currency>& out);
// The criteria as one line for a page heading: "帳簿 全帳簿　期間 2024/04/01～2024/09/30　金額 1,000～　
// 支出のみ　文字「ガス」　科目 水道光熱費"; conditions left empty are left out.
QString SearchConditionsText(const SearchCriteria& criteria);
// "yyyy/mm/dd" of a row, or its date as stored when that cannot be read.
QString SearchRowDate(const SearchRow& row);
