/*
 * Gathers the data for the printed reports from the open ledger, as the structs the page composers
 * take. Summary, figures and listings are worked out anew at each call, so they follow the
 * ledger's present state; history and tax rows come back as they were last set. Listing goes
 * through a ViewController on the shared view state, so asking for a book page can move the
 * selected month.
 */
#include "print/logic/LedgerReportSource.h"

#include "summary/logic/GraphFigures.h"
#include "views/logic/ViewController.h"

LedgerReportSource::LedgerReportSource(LedgerData& ld, ViewState& vs, PrintEnvironment env, SummaryOptions summary,
                                       QString summaryBookName)
    : m_ld(ld), m_vs(vs), m_env(std::move(env)), m_summary(std::move(summary)), m_summaryBookName(std::move(summaryBookName))
{
}

BookPageData LedgerReportSource::bookPages(int month, const PrintSettings& settings)
{
    ViewController view(m_ld, m_vs);
    // Month 0, 13 or the current month leaves the selection alone.
    if (month >= 1 && month <= 12 && month != m_ld.currentMonth) {
        view.selectMonth(month);
        view.showCalendarDate(view.monthSelectionDate(month));
    }
    const Listing listing = view.relist();
    return BookPageSource(m_ld, m_vs, listing, m_env, settings.paper, settings.kokuyoOpt);
}

SummaryTable LedgerReportSource::summary() const
{
    return BuildMonthlySummary(m_ld, m_summary);
}

MonthlyListData LedgerReportSource::monthlyPages(const PrintSettings& settings)
{
    return MonthlyListSource(m_ld, summary(), m_env, settings.paper);
}

FiguresPageData LedgerReportSource::figuresPages()
{
    const SummaryTable table = summary();
    // Without summary lines the figures are reset for today's calendar year, not the fiscal year.
    const GraphFigures figures = table.hasLines ? ComputeGraphFigures(table, m_ld.fiscalYear, m_ld.startMonth)
                                                : ResetGraphFigures(m_env.today.year());
    return FiguresSource(m_ld, table, figures, m_summaryBookName, m_env);
}

BalancePageData LedgerReportSource::balancePages()
{
    ViewController view(m_ld, m_vs);
    const Listing listing = view.relist();
    return BalanceSource(m_ld, listing, summary().title, m_env);
}

TablePageData LedgerReportSource::tablePages(int kind)
{
    if (kind == HistoryReport)
        return m_history;
    if (kind == TaxReport)
        return m_taxStatement;
    // Kinds other than history and tax end up here.
    return SearchSource(m_search, SearchEntries(m_ld, m_search), m_env);
}
