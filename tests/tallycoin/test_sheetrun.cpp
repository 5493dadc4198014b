// The print runner: the calculator's hand-off found and drawn into a PDF, a missing or malformed
// hand-off refused with a message and a failure status, the preview window, and a print queue.
#include "TallyFixture.h"
#include "print/widgets/PreviewPane.h"
#include "sheetrun/PreviewWindow.h"
#include "sheetrun/SheetRunner.h"
#include "support/PdfWords.h"
#include "support/PrivateCupsd.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace {

// Tests the receiving side of the hand-off, both as a separate program and through the functions
// behind it. A test first calls HandOff() to write Print.conf and the filled page into the
// fixture's data folder. Run() then starts the runner on that folder and returns its exit code and
// error text, while LoadHandOff reads the same files inside the test process for the layout,
// preview and printer checks.
struct RunResult {
    int exitCode = -1;
    QString err;
};

} // namespace

class SheetRunTest : public TallyFixture {
protected:
    void SetUp() override
    {
        // The base has to run first: it sets XDG_DATA_HOME, from which DataFolder() is derived,
        // and creates the template that is copied next.
        TallyFixture::SetUp();
        data = CalcPaths::DataFolder();
        PrepareCalcDataFolder(data, programFolder);
    }
    // The hand-off the calculator writes for counts 3 (10000), 1 (5000), 7 (100), 12 (1).
    void HandOff()
    {
        const CountValues counts{3, 1, 0, 0, 0, 7, 0, 0, 0, 12};
        SheetFigures figures;
        ASSERT_TRUE(SheetFiguresOf(counts, Calculate(counts), figures));
        WriteCountSheet(data, programFolder, figures, QDate(2026, 3, 10));
    }
    // Runs the built program to its end, for up to 60 seconds. A crash is given as -1, so it
    // cannot be mistaken for one of the program's own exit codes.
    RunResult Run(const QStringList& args)
    {
        QProcess runner;
        // A child's environment starts from this process's, so the runner sees the fixture's
        // XDG_DATA_HOME and finds the same data folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // In a build with AddressSanitizer, a leak report at exit would change the exit code that
        // the tests compare.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        runner.setProcessEnvironment(env);
        runner.start(QStringLiteral(SHEETRUN_EXE), args);
        EXPECT_TRUE(runner.waitForFinished(60000));
        return {runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1,
                QString::fromUtf8(runner.readAllStandardError())};
    }
    QString data;
};

TEST_F(SheetRunTest, TheHandOffPrintsIntoAPdf)
{
    HandOff();
    const QString pdf = temp.path(QStringLiteral("sheet.pdf"));
    const RunResult r = Run({QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Checks the signature at the start of the file, so an empty file or one of another kind does
    // not pass.
    EXPECT_TRUE(temp.read(pdf).startsWith("%PDF-"));
}

TEST_F(SheetRunTest, AMissingOrMalformedHandOffFailsWithItsMessage)
{
    const QString conf = CalcPaths::PrintConf(data);
    const QString pdf = temp.path(QStringLiteral("sheet.pdf"));
    const struct {
        const char* what;
        QByteArray conf; // empty: no Print.conf
        bool sheet;      // the filled page is there
        const char* said;
    } cases[] = {
        {"no Print.conf", QByteArray(), true, "Print.conf」がありません"},
        {"no [STYLE_FILE]", "[Version]=2.00\r\n[DATA_Title]=x\r\n", true, "[STYLE_FILE]"},
        {"no filled page", "[STYLE_FILE]=/x/style/none.sle\r\n", true, "none.sle」がありません"},
        {"a bad header", "[STYLE_FILE]=/x/style/bad.sle\r\n", false, "bad.sle」の 1 行目"},
    };
    QDir().mkpath(CalcPaths::TempFolder(data));
    QDir().mkpath(CalcPaths::PrintDataFolder(data));
    // The third field is "x" where a usable header has a number, so the file is found but its
    // first line is refused.
    WriteFileAtomically(CalcPaths::PrintDataFolder(data) + QStringLiteral("/bad.sle"), "header;Ver1.1;x;0;9;0;\r\n");
    for (const auto& c : cases) {
        // Removes the configuration of the previous case; the first case depends on there being
        // none.
        QFile::remove(conf);
        if (!c.conf.isEmpty())
            WriteFileAtomically(conf, c.conf);
        const RunResult r = Run({QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << c.what << ": " << r.err.toStdString();
        // The cases share one PDF path, so a file left by an earlier one would show here too.
        EXPECT_FALSE(QFileInfo::exists(pdf)) << c.what;
    }
    // An unknown option ends with 2, apart from the 1 that stands for a hand-off that cannot be
    // used.
    EXPECT_EQ(Run({QStringLiteral("--unknown")}).exitCode, 2);
}

TEST_F(SheetRunTest, TheLoadedPageIsTheFilledOneOnItsOwnPaper)
{
    HandOff();
    QString problem;
    const std::optional<LoadedSheet> sheet = LoadHandOff(data, problem);
    ASSERT_TRUE(sheet) << problem.toStdString();
    EXPECT_EQ(sheet->file, CalcPaths::FilledSheet(data));
    // The total has to appear on exactly one line, which shows that the filled page was loaded and
    // not the template.
    EXPECT_TRUE(sheet->lines.filter(QStringLiteral(";35,712;")).size() == 1);
    // Paper number 9 in the page's header is what SheetPageLayout turns into A4 below.
    EXPECT_EQ(sheet->page.header.paperSize, 9);
    const QPageLayout layout = SheetPageLayout(*sheet);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
}

TEST_F(SheetRunTest, ThePreviewShowsThePageWithAPrintButton)
{
    HandOff();
    QString problem;
    std::optional<LoadedSheet> sheet = LoadHandOff(data, problem);
    ASSERT_TRUE(sheet);
    // The sheet is moved into the window, so the optional's content must not be used after this
    // line.
    PreviewWindow preview(std::move(*sheet));
    preview.show();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("金種計算印刷 - 金種計算電卓"));
    // The button depends on the machine: without a printer it offers to save a PDF, so both texts
    // are allowed for.
    EXPECT_EQ(preview.PrintButton()->text(),
              PreviewWindow::HavePrinter() ? QStringLiteral("印刷(&P)") : QStringLiteral("PDF に保存(&P)"));
    // Something is drawn on the sheet: the page is not blank.
    const QImage page = preview.Pane()->surface()->grab().toImage();
    int inked = 0;
    // Samples each third pixel in both directions to save time. The mask drops the alpha byte, so
    // a pixel counts as inked when its colour is not pure white.
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            inked += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    // The threshold asks for more than a few stray pixels, such as a bit of border would give.
    EXPECT_GT(inked, 100);
}

// The count sheet goes to a print queue as the main window's pages do: where its PDF puts every word,
// under the sheet's title, and a queue that refuses it is said.
TEST_F(SheetRunTest, TheCountSheetGoesToAPrintQueueWhereItsPdfPutsIt)
{
    // Started before the printer object is made, so that the queue named below is looked up on
    // this private server.
    PrivateCupsd cups(temp.path(QStringLiteral("cups")));
    ASSERT_TRUE(cups.running()) << cups.problem().toStdString();
    HandOff();
    const QString pdf = temp.path(QStringLiteral("sheet.pdf"));
    const RunResult r = Run({QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QString problem;
    const std::optional<LoadedSheet> sheet = LoadHandOff(data, problem);
    ASSERT_TRUE(sheet) << problem.toStdString();

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("margins"));
    ASSERT_TRUE(PrintToPrinter(*sheet, printer, problem)) << problem.toStdString();
    const std::vector<PrivateCupsd::Job> jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, sheet->conf.dataTitle);
    // A4 measured in points of 1/72 inch: 210 mm gives 595 and 297 mm gives 842.
    EXPECT_EQ(PageSizeOf(cups.documentOf(jobs[0].id)), QStringLiteral("595x842"));
    // The PDF comes from the runner program and the printed document from this process, both made
    // from the same hand-off, so the words and their places have to agree.
    ExpectSameWords(WordsOf(cups.documentOf(jobs[0].id)), WordsOf(pdf), "count sheet");

    // From here on the queue takes no new jobs. The same printer object is used again, so the
    // refusal has to be noticed when printing and not when the printer is chosen.
    ASSERT_TRUE(cups.admin("cupsreject", {"margins"})) << cups.problem().toStdString();
    EXPECT_FALSE(PrintToPrinter(*sheet, printer, problem));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("印刷できませんでした。\nプリンター「margins」"))) << problem.toStdString();
    // Still the one job from before: the refused attempt has left nothing in the queue.
    EXPECT_EQ(cups.jobs().size(), 1u);
}
