// The print run of a busy year: the whole year's cash book into a PDF, and the next page of the preview.
#include "bench/YearGenerator.h"
#include "ledger/YearFile.h"
#include "print/logic/LedgerReportSource.h"
#include "print/logic/PrintRun.h"
#include "print/logic/PrintSession.h"
#include "print/render/PrintJob.h"
#include "print/render/StyleRenderer.h"
#include "views/logic/ViewController.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString CashBookStyle = QStringLiteral(ZENICHO_STYLE_FOLDER "/a4現金出納帳_月分1_ゴシックg.sle");

struct OpenYear {
    LedgerData ld;
    ViewState vs;
    explicit OpenYear(int entries)
    {
        LoadYearFile(ld, BenchYearFile(entries));
        ViewController view(ld, vs);
        view.switchBook(BookSwitch::Main);
        view.selectMonth(ld.startMonth);
        view.relist();
    }
};

std::vector<int> fiscalMonths(const LedgerData& ld)
{
    std::vector<int> months;
    for (int k = 0; k < 12; ++k)
        months.push_back((ld.startMonth - 1 + k) % 12 + 1);
    return months;
}

// Kind 2 with all twelve months ticked: the counting pass, then every page drawn into a 600 dpi PDF.
void BM_PrintYearCashBookToPdf(benchmark::State& state)
{
    OpenYear year(static_cast<int>(state.range(0)));
    const PrintEnvironment env{QDate(2026, 12, 15), QStringLiteral("山田商店"), true};
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        LedgerReportSource source(year.ld, year.vs, env, SummaryOptions{}, BookKind::All);
        ReportPages report(CashBookReport, CashBookStyle, PrintSettings{}, source);
        const RunPlan plan = report.plan(fiscalMonths(year.ld), year.ld.startMonth);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        PageSetup setup;
        setup.reportKind = CashBookReport;
        const PrintJobResult result = PrintPages(writer, RenderTarget::printer(600), plan, setup, CashBookStyle,
                                                 [&](const RunPage& p) { return report.page(p.month, p.page); });
        if (!result.ok())
            state.SkipWithError("the run stopped");
        pages = result.pagesSent;
        bytes = pdf.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintYearCashBookToPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same run without the drawing: the counting pass and every page composed once more.
void BM_ComposeYearCashBook(benchmark::State& state)
{
    OpenYear year(static_cast<int>(state.range(0)));
    const PrintEnvironment env{QDate(2026, 12, 15), QString(), false};
    int pages = 0;
    for (auto _ : state) {
        LedgerReportSource source(year.ld, year.vs, env, SummaryOptions{}, BookKind::All);
        ReportPages report(CashBookReport, CashBookStyle, PrintSettings{}, source);
        const RunPlan plan = report.plan(fiscalMonths(year.ld), year.ld.startMonth);
        for (const RunPage& p : plan.pages)
            benchmark::DoNotOptimize(report.page(p.month, p.page).lines.size());
        pages = int(plan.pages.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ComposeYearCashBook)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// "→" in the preview, as the window does it: the print session composes the next page from a fresh copy
// of the style and the preview draws it at 100 %. `refresh` takes the month's listing again first, as
// after a change of the ledger.
void nextPreviewPage(benchmark::State& state, bool refresh)
{
    OpenYear year(static_cast<int>(state.range(0)));
    const PrintEnvironment env{QDate(2026, 12, 15), QString(), false};
    LedgerReportSource source(year.ld, year.vs, env, SummaryOptions{}, BookKind::All);
    QTemporaryDir work;
    PrintSession session(work.path(), &source);
    std::array<int, 12> months{};
    const std::vector<int> fiscal = fiscalMonths(year.ld);
    std::copy(fiscal.begin(), fiscal.end(), months.begin());
    session.open(CashBookReport, year.ld.startMonth, months);
    if (session.loadAndCompose(CashBookStyle) != PrintSession::Outcome::Shown)
        state.SkipWithError("the style did not compose");
    QImage surface(794, 1123, QImage::Format_RGB32);
    const RenderTarget target = RenderTarget::preview(96, 100);
    for (auto _ : state) {
        if (refresh)
            session.recompose();
        session.nextPage();
        surface.fill(Qt::white);
        QPainter painter(&surface);
        PageSetup setup;
        setup.header = session.header();
        setup.reportKind = CashBookReport;
        setup.pageSide = session.pageSide();
        DrawPage(painter, target, session.styleLines(), setup);
    }
}
void BM_NextPreviewPage(benchmark::State& state) { nextPreviewPage(state, false); }
void BM_NextPreviewPageAfterLedgerChange(benchmark::State& state) { nextPreviewPage(state, true); }
BENCHMARK(BM_NextPreviewPage)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextPreviewPageAfterLedgerChange)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
