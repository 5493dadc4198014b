// Printing through a real print queue: a CUPS scheduler of the test's own takes the jobs that
// zenicho5-cli and the printer setup send, and keeps every document as submitted.
#include "print/render/PrinterMetrics.h"
#include "print/widgets/PrinterSetup.h"
#include "support/PdfWords.h"
#include "support/PrivateCupsd.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the command line program against a private CUPS scheduler and checks what reaches the
// queues: page size, words, job title, exit code and error text. Each test starts its own
// scheduler and works on a copy of the input book; cli() runs one print command to its end, and
// lastJob() then tells what the scheduler received. The later tests skip the program and use
// QPrinter and the print dialog in this process, with the same queues "plain" and "margins".
struct CliRun {
    int code = -1;
    QString err;
};

// The scheduler's folder lies inside tmp. Members are destroyed in reverse order, so cups goes
// first and its folder is still there while it shuts down.
struct PrintQueueTest : ::testing::Test {
    TempDir tmp;
    std::unique_ptr<PrivateCupsd> cups;
    QString year;

    void SetUp() override
    {
        cups = std::make_unique<PrivateCupsd>(tmp.path("cups"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to print
        // without a scheduler.
        ASSERT_TRUE(cups->running()) << cups->problem().toStdString();
        QFile in(QStringLiteral(ZENICHO_GOLDEN_INPUTS "/transfers.exv"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        year = tmp.write("year.exv", in.readAll());
    }

    // Runs "print" on the copied book with the given options added, waits up to two minutes, and
    // returns the exit code with the error output. The fixed --today keeps the result independent
    // of the clock.
    CliRun cli(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.path("xdg")); // no work folder: the shipped templates
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZENICHO_CLI), QStringList{"--today", "2024/05/10", "print", year} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    // The document of the newest job, with its queue and title.
    PrivateCupsd::Job lastJob() const
    {
        // Before any job has arrived this gives a default Job, since back() on an empty container
        // is undefined.
        const auto jobs = cups->jobs();
        return jobs.empty() ? PrivateCupsd::Job{} : jobs.back();
    }
};

// Each case is first written as a PDF with --out; that file is then the reference for the
// documents both queues receive from the same options.
TEST_F(PrintQueueTest, TheQueueGetsTheTemplatePaperAndEveryWordWhereThePdfHasIt)
{
    struct Case {
        const char* what;
        QStringList args;
        // A point is 1/72 inch, rounded here to whole points: A4 is 210 × 297 mm, so 210 / 25.4 ×
        // 72 = 595.3 and 297 / 25.4 × 72 = 841.9, giving "595x842".
        const char* size; // in points, width × height
    };
    const Case cases[] = {
        {"cash book on plain A4", {"--report", "2", "--month", "4", "--paper", "0"}, "595x842"},
        {"monthly list on B4 landscape", {"--report", "5", "--paper", "1"}, "1032x729"},
        {"コクヨ ledger paper, JIS B5", {"--report", "2", "--month", "4", "--paper", "1"}, "516x729"},
    };
    for (const Case& c : cases) {
        // The joined options give each case a file of its own, for example
        // "--report_2_--month_4_--paper_0.pdf".
        const QString reference = tmp.path(QStringLiteral("%1.pdf").arg(c.args.join(u'_')));
        const CliRun out = cli(c.args + QStringList{"--out", reference});
        ASSERT_EQ(out.code, 0) << c.what << out.err.toStdString();
        const std::vector<Word> expected = WordsOf(reference);
        EXPECT_EQ(PageSizeOf(reference), QLatin1String(c.size)) << c.what;
        // The whole-sheet queue and the one whose driver keeps 28 pt of A4 unprintable alike.
        for (const QString& queue : {QStringLiteral("plain"), QStringLiteral("margins")}) {
            const CliRun sent = cli(c.args + QStringList{"--printer", queue});
            ASSERT_EQ(sent.code, 0) << c.what << sent.err.toStdString();
            const PrivateCupsd::Job job = lastJob();
            EXPECT_EQ(job.queue, queue);
            const QString document = cups->documentOf(job.id);
            EXPECT_EQ(PageSizeOf(document), QLatin1String(c.size)) << c.what << " on " << queue.toStdString();
            ExpectSameWords(WordsOf(document), expected, c.what + (" on " + queue.toStdString()));
        }
    }
}

TEST_F(PrintQueueTest, AJobSaysWhatWasPrintedAndARefusedOneSaysWhy)
{
    // No name: the default queue, with the month and its year in the title.
    CliRun sent = cli({"--report", "2", "--month", "5", "--printer"});
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();
    EXPECT_EQ(lastJob().queue, QStringLiteral("plain"));
    EXPECT_EQ(lastJob().title, QStringLiteral("zenicho5 現金出納帳 2024年5月"));
    // The title names the period printed: one month gives that month, "all" gives the range from
    // April 2024 to March 2025, and the summary below gives the fiscal year.
    sent = cli({"--report", "2", "--month", "all", "--printer", "plain"});
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();
    EXPECT_EQ(lastJob().title, QStringLiteral("zenicho5 現金出納帳 2024年4月～2025年3月"));
    sent = cli({"--report", "20", "--printer", "plain"});
    ASSERT_EQ(sent.code, 0) << sent.err.toStdString();
    EXPECT_EQ(lastJob().title, QStringLiteral("zenicho5 入出金集計表 2024年度"));

    // A stopped queue holds the job: normal spooling.
    ASSERT_TRUE(cups->admin("cupsdisable", {"margins"})) << cups->problem().toStdString();
    // The scheduler numbers jobs one after another, so before + 1 means that exactly one job was
    // added.
    const int before = lastJob().id;
    sent = cli({"--report", "2", "--month", "5", "--printer", "margins"});
    EXPECT_EQ(sent.code, 0) << sent.err.toStdString();
    EXPECT_EQ(lastJob().id, before + 1);

    // A queue that rejects jobs: nothing is queued and the user learns which printer and why.
    ASSERT_TRUE(cups->admin("cupsreject", {"-r", "paper jam", "margins"})) << cups->problem().toStdString();
    sent = cli({"--report", "2", "--month", "5", "--printer", "margins"});
    EXPECT_EQ(sent.code, 1);
    EXPECT_TRUE(sent.err.contains(QStringLiteral("印刷できませんでした。"))) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains(QStringLiteral("プリンター「margins」"))) << sent.err.toStdString();
    // The message joins the program's own Japanese text with the scheduler's answer and the reason
    // given to cupsreject above.
    EXPECT_TRUE(sent.err.contains(QStringLiteral("not accepting jobs"))) << sent.err.toStdString();
    EXPECT_TRUE(sent.err.contains(QStringLiteral("（paper jam）"))) << sent.err.toStdString();
    // Still the id of the job held by the stopped queue, which shows that the refused run left
    // nothing behind.
    EXPECT_EQ(lastJob().id, before + 1);

    sent = cli({"--report", "2", "--month", "5", "--printer", "nosuchqueue"});
    EXPECT_EQ(sent.code, 1);
    EXPECT_TRUE(sent.err.contains(QStringLiteral("プリンター「nosuchqueue」"))) << sent.err.toStdString();

    sent = cli({"--report", "2", "--month", "5", "--printer", "plain", "--out", tmp.path("both.pdf")});
    // Contradicting options end with code 2, while a printer that cannot take the job ends with 1.
    EXPECT_EQ(sent.code, 2);
    EXPECT_TRUE(sent.err.contains(QStringLiteral("--out か --printer のどちらか一方"))) << sent.err.toStdString();
}

// The printable area of the paper chosen, not of the paper before it nor the toolkit's margin.
TEST_F(PrintQueueTest, ThePreviewMeasuresThePrintableAreaOfThePaperChosen)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("margins"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // 28 pt is 28 / 72 × 25.4 = 9.9 mm, which comes out as 10; taken from both sides of 210 mm it
    // leaves 190.
    PrinterMetrics m = MeasurePrinter(printer, 96, 96);
    EXPECT_EQ(m.offsetXmm, 10); // 28 pt
    EXPECT_EQ(m.printableWmm, 190);
    printer.setPageSize(QPageSize(QPageSize::JisB5));
    // The same printer object is measured again after the change of paper, so a margin remembered
    // from A4 would show up here as an offset of 10.
    m = MeasurePrinter(printer, 96, 96);
    EXPECT_EQ(m.offsetXmm, 0);
    EXPECT_EQ(m.offsetYmm, 0);
    EXPECT_EQ(m.physicalWmm, 182);
    EXPECT_EQ(m.printableWmm, 182);
    printer.setPrinterName(QStringLiteral("plain"));
    m = MeasurePrinter(printer, 96, 96);
    EXPECT_EQ(m.offsetXmm, 0);
}

// Confirms the print dialog that opens next, after `change` has done its part in it.
void ConfirmDialog(const std::function<void(QPrintDialog&)>& change = {})
{
    // Must be queued before the dialog opens, because the modal dialog holds up the caller; the
    // timer then fires inside the dialog's own event loop. The change is captured by value, as
    // this function has returned by that time.
    QTimer::singleShot(0, [change] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        if (change)
            change(*dialog);
        dialog->accept();
    });
}

TEST_F(PrintQueueTest, PrinterSetupKeepsTheLedgerPaperUnlessTheUserChangesIt)
{
    for (const QString& queue : {QStringLiteral("margins"), QStringLiteral("plain")}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        // Orientation is set along with the size, so a setup that keeps JIS B5 but turns it back
        // to portrait fails too.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Landscape, QMarginsF()));
        ConfirmDialog();
        ASSERT_TRUE(RunPrinterSetup(printer, nullptr));
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB5) << queue.toStdString();
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape) << queue.toStdString();
        EXPECT_EQ(printer.printerName(), queue);
    }
    // The printer's properties, opened, show the template's paper; a paper the user picks there is taken.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setPrinterName(QStringLiteral("margins"));
    chosen.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait, QMarginsF()));
    QString shownPaper;
    ConfirmDialog([&shownPaper](QPrintDialog& dialog) {
        // The button and the paper list are found by their object names inside Qt's own dialogs,
        // so the test depends on those names.
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(properties);
        // Queued before the click, since click() opens another modal dialog and returns after it
        // closes.
        QTimer::singleShot(0, [&shownPaper] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(open);
            auto* papers = open->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            ASSERT_TRUE(papers);
            // Read before the selection changes, so it holds the paper the dialog opened with.
            shownPaper = papers->currentText();
            papers->setCurrentIndex(papers->findText(QStringLiteral("JIS B4")));
            open->accept();
        });
        properties->click();
    });
    ASSERT_TRUE(RunPrinterSetup(chosen, nullptr));
    EXPECT_EQ(shownPaper, QStringLiteral("JIS B5"));
    EXPECT_EQ(chosen.pageLayout().pageSize().id(), QPageSize::JisB4);

    // A cancelled dialog changes nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("margins"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::JisB4), QPageLayout::Portrait, QMarginsF()));
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(RunPrinterSetup(printer, nullptr));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::JisB4);
}

} // namespace
