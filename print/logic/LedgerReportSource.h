// The report source over the open year: book pages from the listing of the month asked for, the
// other reports from the summary and graph figures of the summary's choices.
#pragma once

#include "ledger/LedgerData.h"
#include "print/logic/PrintRun.h"
#include "print/logic/ReportSources.h"
#include "summary/logic/MonthlySummary.h"
#include "views/logic/ViewState.h"

#include <QDate>

class LedgerReportSource final : public ReportSource {
public:
    // `ld` and `vs` are the window's: listing a month for a book page lists it there too, as printing
    // a month does.
    LedgerReportSource(LedgerData& ld, ViewState& vs, PrintEnvironment env, SummaryOptions summary, QString summaryBookName);

    BookPageData bookPages(int month, const PrintSettings& settings) override;
    MonthlyListData monthlyPages(const PrintSettings& settings) override;
    FiguresPageData figuresPages() override;
    BalancePageData balancePages() override;
    // The search's result, searched again whenever pages are composed, or the history rows set.
    TablePageData tablePages(int kind) override;
    void setSearch(const SearchCriteria& criteria) { m_search = criteria; }
    // The history is printed as the page listed it when "印刷" was pressed.
    void setHistory(TablePageData rows) { m_history = std::move(rows); }
    void setTaxStatement(TablePageData rows) { m_taxStatement = std::move(rows); }

    // The summary grid the monthly list, summary and graph pages use.
    SummaryTable summary() const;

private:
    LedgerData& m_ld;
    ViewState& m_vs;
    PrintEnvironment m_env;
    SummaryOptions m_summary;
    QString m_summaryBookName;
    SearchCriteria m_search;
    TablePageData m_history;
    TablePageData m_taxStatement;
};
