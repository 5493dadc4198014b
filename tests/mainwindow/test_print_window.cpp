// The print workflow through the main window: a report opened by its action, paged, and printed to a
// PDF named in the scripted save dialog.
#include "app/MainWindow.h"
#include "app/WorkFolder.h"
#include "common/Cp932.h"
#include "common/WorkPaths.h"
#include "print/logic/PrintSession.h"
#include "print/widgets/PreviewPane.h"
#include "print/widgets/PrintPages.h"
#include "support/MainWindowFixture.h"
#include "support/PdfWords.h"
#include "support/PrivateCupsd.h"
#include "views/widgets/ListingGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QImage>
#include <QProcess>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct PrintWindowTest : MainWindowFixture {
    // The year of the fixture on a work folder seeded with the shipped styles.
    void startPrinting()
    {
        SeedWorkFolder(work, QStringLiteral(ZENICHO_PROGRAM_DATA));
        startWithYear();
        drain();
    }

    // Opens a report through its action; the run goes to a PDF whatever printers the machine has.
    PrintSession& open(const char* action)
    {
        w->action(QString::fromLatin1(action))->trigger();
        w->printer()->setOutputFormat(QPrinter::PdfFormat);
        return *w->printSession();
    }

    // Prints to `pdf` through "印刷実行".
    void print(const QString& pdf)
    {
        msgs.texts.push_back(pdf);
        w->printSettings()->runButton()->click();
    }

    // Page objects of a PDF as Qt writes them.
    static int pdfPages(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromLatin1(f.readAll());
        return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    }
};

TEST_F(PrintWindowTest, CashBookOpensOnTheListedMonthAndPagesBackToPageOne)
{
    startPrinting();
    PrintSession& s = open("printnote");
    EXPECT_TRUE(w->printPagesShown());
    EXPECT_FALSE(w->editMenu()->isEnabled());
    EXPECT_EQ(s.kind(), CashBookReport);
    EXPECT_EQ(s.reportMonth(), 5);
    QTabBar* tabs = w->printPreview()->tabs();
    ASSERT_EQ(tabs->count(), 12);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("4月"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(s.drawable());
    EXPECT_TRUE(QFileInfo(s.stylePath()).fileName().startsWith(QStringLiteral("a4現金出納帳_月分1_ゴシック")));
    EXPECT_EQ(w->printPreview()->pane()->layout().paper.width() > 0, true);

    // One page in May: "→" comes back to it.
    w->printPreview()->nextButton()->click();
    EXPECT_EQ(s.shownPage(), 1);
    EXPECT_EQ(drain(), QStringList{});

    // Another month tab lists that month.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(s.month(), 4);
    EXPECT_EQ(w->ld.currentMonth, 4);
    EXPECT_FALSE(w->editMenu()->isEnabled());

    // One action back to the book: the button, or Esc.
    w->printPreview()->backButton()->click();
    EXPECT_FALSE(w->printPagesShown());
    EXPECT_TRUE(w->editMenu()->isEnabled());
    EXPECT_TRUE(w->listingGrid()->isVisible());
    open("printnote");
    ASSERT_TRUE(w->printPagesShown());
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w->printPreview(), Qt::Key_Escape);
    EXPECT_FALSE(w->printPagesShown());
    EXPECT_TRUE(w->editMenu()->isEnabled());
}

TEST_F(PrintWindowTest, TickedMonthsPrintIntoOnePdfAndTheListingComesBack)
{
    startPrinting();
    PrintSession& s = open("printnote");
    w->printSettings()->monthBox(0)->click(); // April as well as May
    const QString pdf = tmp.path("book.pdf");
    print(pdf);
    EXPECT_EQ(drain(), QStringList{QStringLiteral("save:PDFファイル (*.pdf)")});
    EXPECT_EQ(pdfPages(pdf), 2);
    // The dialog proposes the report and month beside the year file.
    ASSERT_FALSE(msgs.fileChoices.empty());
    EXPECT_EQ(QFileInfo(msgs.fileChoices.back().directory).absolutePath(), QFileInfo(tmp.path("year.exv")).absolutePath());
    EXPECT_EQ(QFileInfo(msgs.fileChoices.back().directory).fileName(), QStringLiteral("現金出納帳_5月.pdf"));
    EXPECT_EQ(w->ld.currentMonth, 5);
    EXPECT_EQ(s.month(), 5);
    EXPECT_EQ(s.shownPage(), 1);
    EXPECT_FALSE(w->printPreview()->printingShown());

    // Even pages of the one page of May: said, and nothing printed.
    w->printSettings()->monthBox(0)->click();
    w->printSettings()->pagesButton(2)->click();
    const QString none = tmp.path("none.pdf");
    msgs.texts.push_back(none);
    w->printSettings()->runButton()->click();
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("task:確認|偶数ページには印刷ページはありません。")));
    EXPECT_FALSE(QFileInfo::exists(none));
    msgs.texts.clear();
}

// After a run from another month's tab, the preview goes back to the listed month and so does its tab.
TEST_F(PrintWindowTest, AfterARunTheTabShowsTheMonthThePreviewShows)
{
    startPrinting();
    PrintSession& s = open("printnote");
    QTabBar* tabs = w->printPreview()->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_EQ(s.month(), 4);
    print(tmp.path("april.pdf"));
    EXPECT_EQ(s.month(), 5);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("5月"));
}

TEST_F(PrintWindowTest, APdfThatCannotBeWrittenEndsTheRunAndRestoresTheMonth)
{
    startPrinting();
    PrintSession& s = open("printnote");
    const QByteArray styleBefore = tmp.read(s.stylePath());
    w->printSettings()->monthBox(0)->click();
    print(tmp.path("no/such/folder/book.pdf"));
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("印刷を中止しました。")));
    EXPECT_EQ(w->ld.currentMonth, 5);
    EXPECT_EQ(w->monthTabs()->currentIndex(), 2); // "ALL", "4月", "5月"
    EXPECT_EQ(s.month(), 5);
    EXPECT_TRUE(s.drawable());
    EXPECT_FALSE(w->printPreview()->printingShown());
    EXPECT_EQ(w->ld.modified, 0);
    EXPECT_EQ(tmp.read(s.stylePath()), styleBefore);
    EXPECT_FALSE(s.running());
}

TEST_F(PrintWindowTest, EveryOtherReportPrintsToPdf)
{
    startPrinting();
    struct Case {
        const char* action;
        int kind;
        const char* title;
    };
    const Case cases[] = {
        {"monthlyprint", MonthlyListReport, "月別一覧表"},
        {"incomeprint", SummaryReport, "入出金集計表"},
        {"printzandaka", BalanceReport, "月別帳簿別残高一覧表"},
        {"graphprint", GraphReport, "入出金集計グラフ"},
    };
    for (const Case& c : cases) {
        drain();
        PrintSession& s = open(c.action);
        EXPECT_EQ(s.kind(), c.kind) << c.action;
        EXPECT_TRUE(s.drawable()) << c.action;
        EXPECT_EQ(w->printPreview()->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(w->printPreview()->tabs()->tabText(0), QStringLiteral("印刷"));
        const QString pdf = tmp.path(QString::fromLatin1(c.action) + ".pdf");
        print(pdf);
        EXPECT_EQ(pdfPages(pdf), 1) << c.action;
        EXPECT_EQ(drain(), QStringList{QStringLiteral("save:PDFファイル (*.pdf)")}) << c.action;
    }
}

// "確　定" through the page's own widgets: the offsets change, the paper size, orientation and source of
// the landscape B4 template stay as they were.
TEST_F(PrintWindowTest, ConfirmingOffsetsKeepsThePaperOfTheTemplate)
{
    startPrinting();
    PrintSession& s = open("monthlyprint");
    ASSERT_TRUE(s.drawable());
    const QString path = s.stylePath();
    const auto header = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readLine()).trimmed().split(u';');
    };
    const QStringList before = header();
    ASSERT_EQ(before.value(5), QStringLiteral("1")) << "a landscape template";
    auto* box = w->printSettings()->findChild<QDoubleSpinBox*>(QStringLiteral("ofx1box"));
    ASSERT_NE(box, nullptr);
    box->setValue(3);
    emit box->editingFinished();
    w->printSettings()->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    const QStringList after = header();
    EXPECT_EQ(after.value(2), QStringLiteral("3"));
    for (int field : {4, 5, 6}) // paper size, orientation, paper source
        EXPECT_EQ(after.value(field), before.value(field)) << "field " << field;
    EXPECT_EQ(s.header().orientation, 1);
}

// A list template without "#maxline=" would print its placeholders raw: the notice, and nothing to print.
TEST_F(PrintWindowTest, AMonthlyListWithoutMaxlineIsNoticedAndNotPrinted)
{
    startPrinting();
    const QString style = WorkPaths::StyleFolder(work) + QStringLiteral("/a4月別一覧表_科目_ゴシックg.slf");
    QByteArray bytes = tmp.read(style);
    const qsizetype at = bytes.indexOf("#maxline=");
    ASSERT_GE(at, 0);
    bytes.replace(at, 9, "#nomaxli=");
    tmp.write(QDir(tmp.path("")).relativeFilePath(style), bytes);
    PrintSession& s = open("monthlyprint");
    EXPECT_FALSE(s.drawable());
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|このスタイルには最大行数が指定されていません")});
}

// The top-left dark pixel of page 1 of a PDF drawn at 100 dpi.
QPoint FirstInk(const QString& pdf, const QString& pgmBase)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "100", "-gray", "-singlefile", "-f", "1", "-l", "1", pdf, pgmBase});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QImage page(pgmBase + QStringLiteral(".pgm"));
    EXPECT_FALSE(page.isNull()) << pdf.toStdString();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return {x, y};
    return {-1, -1};
}

// A line at 20 mm, 30 mm from the sheet's corner lands there in the window's PDF and in the cli's.
TEST_F(PrintWindowTest, TheWindowAndTheCliPutATemplateOnTheSameSpotOfTheSheet)
{
    startPrinting();
    const QString stylePath = open("printnote").stylePath();
    QByteArray style;
    for (const QString& line : {QStringLiteral("header;Ver1.1;0;0;9;0;0;100;0;0;0;0;-1;;"),
                                QStringLiteral("0;0;0;0;data;0;0;0;0;0;0;0;0;ＭＳ ゴシック;9;標準;0;0;0;#maxline=34;0;0;0;"),
                                QStringLiteral("0;0;0;0;line;20;30;60;30;0;実線;0;0;")}) {
        QByteArray bytes;
        ASSERT_TRUE(TryEncodeCp932(line, bytes));
        style += bytes + "\r\n";
    }
    const QString cliStyles = tmp.path("clistyles");
    QDir().mkpath(cliStyles);
    for (const QString& path : {stylePath, cliStyles + u'/' + QFileInfo(stylePath).fileName()}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(style);
    }
    open("printnote"); // the template as it now is
    const QString windowPdf = tmp.path("window.pdf"), cliPdf = tmp.path("cli.pdf");
    print(windowPdf);
    QProcess cli;
    cli.start(QStringLiteral(ZENICHO_CLI), {"print", tmp.path("year.exv"), "--report", "2", "--month", "5", "--paper", "0",
                                            "--font", "0", "--column", "0", "--colour", "0", "--styles", cliStyles, "--out", cliPdf});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QPoint expected(qRound(20 / 25.4 * 100), qRound(30 / 25.4 * 100));
    const QPoint window = FirstInk(windowPdf, tmp.path("window")), fromCli = FirstInk(cliPdf, tmp.path("cli"));
    EXPECT_LE((window - expected).manhattanLength(), 2) << window.x() << "," << window.y();
    EXPECT_LE((fromCli - expected).manhattanLength(), 2) << fromCli.x() << "," << fromCli.y();
}

} // namespace

// At the window's designed size (a 1263 × 725 client area) every control of the print settings page,
// "印刷実行" included, is in sight without scrolling.
TEST_F(PrintWindowTest, EveryPrintSettingIsInSightAtTheDesignedSize)
{
    startPrinting();
    w->resize(1263, 725);
    open("printnote");
    QApplication::processEvents();
    PrintSettingsPage* page = w->printSettings();
    ASSERT_TRUE(page->isVisible());
    // Each paper: ledger paper shows the even-page offsets and "偶数から開始" as well.
    QComboBox* paper = page->findChild<QComboBox*>(QStringLiteral("paper_sel"));
    ASSERT_TRUE(paper);
    ASSERT_GT(paper->count(), 1);
    for (int choice = 0; choice < paper->count(); ++choice) {
        paper->setCurrentIndex(choice);
        emit paper->activated(choice);
        QApplication::processEvents();
        const QRect shown = QRect(page->mapTo(w.get(), QPoint(0, 0)), page->size()).intersected(w->rect());
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(page)
                || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control)
                     || qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QSlider*>(control)))
                continue;
            const QRect at(control->mapTo(w.get(), QPoint(0, 0)), control->size());
            const auto* button = qobject_cast<QAbstractButton*>(control);
            EXPECT_TRUE(shown.contains(at)) << paper->currentText().toStdString() << ": "
                                            << control->objectName().toStdString() << " "
                                            << (button ? button->text().toStdString() : std::string());
        }
    }
    if (qEnvironmentVariableIsSet("ZENICHO_GRAB"))
        w->grab().save(qEnvironmentVariable("ZENICHO_GRAB"));
}

// The print page through a real print queue: a CUPS scheduler of the test's own, started before the
// window so that the window finds its queues.
struct QueuePrintWindowTest : PrintWindowTest {
    std::unique_ptr<PrivateCupsd> cups;

    void SetUp() override
    {
        cups = std::make_unique<PrivateCupsd>(tmp.path("cups"));
        ASSERT_TRUE(cups->running()) << cups->problem().toStdString();
        startPrinting();
    }

    // The cash book of May on the コクヨ ledger paper (JIS B5), to the printer the window chose.
    PrintSession& openLedgerPaper()
    {
        w->action(QStringLiteral("printnote"))->trigger();
        QComboBox* paper = w->printSettings()->paperSel();
        paper->setCurrentIndex(1);
        emit paper->activated(1);
        return *w->printSession();
    }

    PrivateCupsd::Job lastJob() const
    {
        const auto jobs = cups->jobs();
        return jobs.empty() ? PrivateCupsd::Job{} : jobs.back();
    }

    // The page as zenicho5-cli writes it into a PDF with the window's templates.
    std::vector<Word> cliPage(const QString& pdf)
    {
        QProcess cli;
        cli.start(QStringLiteral(ZENICHO_CLI), {"--today", "2024/05/10", "print", tmp.path("year.exv"), "--report", "2",
                                                "--month", "5", "--paper", "1", "--styles", work + "/style", "--out", pdf});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return WordsOf(pdf);
    }
};

// Before, the window drew on the toolkit's printer, whose default margin moved every page 10 pt right
// and down, and which kept the A4 margins of a driver on B5 ledger paper.
TEST_F(QueuePrintWindowTest, TheQueueGetsTheLedgerPaperWithEveryWordWhereTheCliPutsIt)
{
    PrintSession& s = openLedgerPaper();
    ASSERT_TRUE(s.drawable());
    ASSERT_EQ(s.header().paperSize, 13);
    w->printer()->setPrinterName(QStringLiteral("margins"));
    w->printer()->setPageSize(QPageSize(QPageSize::A4)); // the driver's A4 margins must not follow to B5
    w->printSettings()->runButton()->click();
    EXPECT_EQ(drain(), QStringList{});
    const PrivateCupsd::Job job = lastJob();
    ASSERT_GT(job.id, 0);
    EXPECT_EQ(job.queue, QStringLiteral("margins"));
    EXPECT_EQ(job.title, QStringLiteral("zenicho5 現金出納帳 2024年5月"));
    const QString document = cups->documentOf(job.id);
    EXPECT_EQ(PageSizeOf(document), QStringLiteral("516x729"));
    ExpectSameWords(WordsOf(document), cliPage(tmp.path("cli.pdf")), "window on margins");
}

TEST_F(QueuePrintWindowTest, PrinterSetupConfirmedUntouchedKeepsTheLedgerPaper)
{
    PrintSession& s = openLedgerPaper();
    const QString style = s.stylePath();
    const auto headerPaper = [&] {
        QFile f(style);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readLine()).split(u';').value(4);
    };
    ASSERT_EQ(headerPaper(), QStringLiteral("13"));
    w->printer()->setPrinterName(QStringLiteral("margins"));
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    w->printSettings()->printerButton()->click();
    EXPECT_EQ(headerPaper(), QStringLiteral("13"));
    EXPECT_EQ(s.header().paperSize, 13);
    w->printSettings()->runButton()->click();
    EXPECT_EQ(drain(), QStringList{});
    EXPECT_EQ(lastJob().queue, QStringLiteral("margins"));
    EXPECT_EQ(PageSizeOf(cups->documentOf(lastJob().id)), QStringLiteral("516x729"));
}

TEST_F(QueuePrintWindowTest, AJobTheQueueRefusesIsSaidWithThePrinterAndTheReason)
{
    openLedgerPaper();
    ASSERT_TRUE(cups->admin("cupsreject", {"plain"})) << cups->problem().toStdString();
    ASSERT_EQ(w->printer()->printerName(), QStringLiteral("plain"));
    w->printSettings()->runButton()->click();
    const QStringList shown = drain();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("印刷できませんでした。\nプリンター「plain」: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("not accepting jobs"))) << shown[0].toStdString();
    EXPECT_TRUE(cups->jobs().empty());
    EXPECT_FALSE(w->printSession()->running());
}
