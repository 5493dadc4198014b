// What the report pages are composed from, taken from the same listing, summary and graph figures the
// window shows, so that the printout is what is listed.
#pragma once

#include "ledger/LedgerData.h"
#include "print/logic/PageCompose.h"
#include "summary/logic/GraphFigures.h"
#include "summary/logic/MonthlySummary.h"
#include "summary/logic/TaxStatement.h"
#include "views/logic/EntrySearch.h"
#include "views/logic/HistoryListing.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewState.h"

#include <QStringList>

// The book export (LISTOUT): a line per listing row, date;category;description;income;expense;balance;
// up to the next-month carry row.
QStringList BookExport(const Listing& listing);
// The monthly export (MonthlyListOut): the 14 cells of each summary row from the header on, up to the
// net row.
QStringList MonthlyExport(const SummaryTable& table);
// Writes an export as "listout.dat" is written: code page 932, CR LF, whole or not at all.
void WriteExport(const QStringList& lines, const QString& path);

// Settings that reach the printout.
struct PrintEnvironment {
    QDate today;
    QString companyName;
    bool negativeRed = false;
};

// The calendar month and year the listing shows (the month of the calendar day for all months).
int ListedMonth(const LedgerData& ld, const ViewState& vs);
int ListedYear(const LedgerData& ld, int month);

BookPageData BookPageSource(const LedgerData& ld, const ViewState& vs, const Listing& listing,
                            const PrintEnvironment& env, int paperChoice, int kokuyoOpt);
MonthlyListData MonthlyListSource(const LedgerData& ld, const SummaryTable& table, const PrintEnvironment& env,
                                  int paperChoice);
FiguresPageData FiguresSource(const LedgerData& ld, const SummaryTable& table, const GraphFigures& figures,
                              const QString& bookName, const PrintEnvironment& env);
// The rows as the search dialog lists them, with the criteria as the heading.
TablePageData SearchSource(const SearchCriteria& criteria, const SearchResult& result, const PrintEnvironment& env);
// The records as the history page lists them, with its filter and the chain's state as the heading.
TablePageData HistorySource(const std::vector<HistoryRow>& rows, const HistoryFilter& filter, const QString& chainState,
                            const PrintEnvironment& env);
// The statement in the form's order: page 1's lines, then page 2's monthly table under its own heading row,
// then the categories left out and the warnings the page shows.
TablePageData TaxStatementSource(const TaxStatement& statement, const QString& heading, const PrintEnvironment& env);
BalancePageData BalanceSource(const LedgerData& ld, const Listing& listing, const QString& summaryTitle,
                              const PrintEnvironment& env);
