// The main window on a busy year, as the user waits for it: the year opened, a month tab, a book
// switch, an entry stored from the entry dialog and a category search over all months. Every step
// runs until the window has painted what it changed, on the offscreen platform.
#include "app/MainWindow.h"
#include "bench/YearGenerator.h"
#include "common/Messages.h"
#include "components/NumberEdit.h"
#include "ledger/Entries.h"
#include "views/widgets/EntryDialog.h"
#include "views/widgets/ListingGrid.h"
#include "views/widgets/BookDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int FiscalYear = 2024; // the generated years start in April 2024
constexpr int OctoberTab = 7;    // tab 0 is "ALL", tab 1 April
constexpr int NovemberTab = 8;

// Answers as a user who goes on: the open dialog names the year, a question is answered Yes, the save
// question No. Whatever it shows is counted, so that a step refused by a notice is not timed as done.
class BenchMessages final : public MessageLayer {
public:
    QString openFile;
    int shown = 0;
    QString last;

    int taskMessage(const QString&, const QString& main, int, int buttons, const QString& detail) override
    {
        note(main + u'|' + detail);
        return buttons & BtnYes ? mrYes : mrOk;
    }
    int askThreeWay(const QString& question, const QString&, const QString&, const QString&) override
    {
        note(question);
        return mrNo;
    }
    bool inputBox(const QString&, const QString& prompt, QString&) override
    {
        note(prompt);
        return false;
    }
    QString chooseOpenFile(const FileChoice&) override { return openFile; }
    QString chooseSaveFile(const FileChoice&) override { return {}; }
    void plainMessage(const QString& text) override { note(text); }
    void beep() override { note(QStringLiteral("beep")); }

private:
    void note(const QString& text)
    {
        ++shown;
        last = text;
    }
};

BenchMessages* g_messages = nullptr;

// Counts the paints of a widget, to show that the settled steps did draw.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Lets the window do what a step left pending: layouts, then the paints.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QTemporaryDir& workRoot()
{
    static QTemporaryDir dir;
    return dir;
}

AppEnvironment benchEnvironment(const QString& startFile = {})
{
    AppEnvironment e;
    e.workFolder = workRoot().filePath(QStringLiteral("work"));
    e.programFolder = QStringLiteral(ZENICHO_PROGRAM_DATA);
    e.startFile = startFile;
    // October of the year is listed on opening.
    e.today = [] { return QDate(FiscalYear, 10, 10); };
    return e;
}

// The window started on the year named on the command line, its first listing painted.
std::unique_ptr<MainWindow> startWindow(const QString& year)
{
    auto w = std::make_unique<MainWindow>(benchEnvironment(year));
    w->show();
    w->startUp();
    settle();
    return w;
}

int entriesOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The window on the benchmark year, with the grid's paints counted from here on.
struct OpenWindow {
    explicit OpenWindow(benchmark::State& state)
        : win(startWindow(BenchYearFile(entriesOf(state)))), messagesBefore(g_messages->shown)
    {
        win->listingGrid()->viewport()->installEventFilter(&counter);
    }
    ~OpenWindow() { win->listingGrid()->viewport()->removeEventFilter(&counter); }

    // Reports the paints seen and fails the benchmark when a notice was shown since the set-up.
    bool check(benchmark::State& state)
    {
        if (state.error_occurred())
            return false;
        state.counters["grid_paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
        if (g_messages->shown != messagesBefore) {
            state.SkipWithError(("the window showed a message: " + g_messages->last).toStdString().c_str());
            return false;
        }
        if (counter.paints == 0) {
            state.SkipWithError("the grid was never painted");
            return false;
        }
        return true;
    }

    std::unique_ptr<MainWindow> win;
    int messagesBefore;
    PaintCounter counter;
};

// The program started on the year (as from the file manager): the window built and shown, the year
// read, October listed and painted. The window is closed untimed.
void BM_WindowOpen(benchmark::State& state)
{
    const QString& year = BenchYearFile(entriesOf(state));
    startWindow(year).reset(); // fonts and the work folder set up before the first timing
    const int messagesBefore = g_messages->shown;
    size_t rows = 0;
    for (auto _ : state) {
        std::unique_ptr<MainWindow> w = startWindow(year);
        state.PauseTiming();
        rows = w->listing().rows.size();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    if (g_messages->shown != messagesBefore)
        state.SkipWithError(("the window showed a message: " + g_messages->last).toStdString().c_str());
}

// "ファイルを開く" in the running window: the year read again and its first listing painted.
void BM_WindowOpenFile(benchmark::State& state)
{
    OpenWindow o(state);
    g_messages->openFile = BenchYearFile(entriesOf(state));
    QAction* open = o.win->action(QStringLiteral("fileopen"));
    for (auto _ : state) {
        open->trigger();
        settle();
    }
    g_messages->openFile.clear();
    o.check(state);
}

// A click on the October and the November tab in turn.
void BM_WindowMonthTab(benchmark::State& state)
{
    OpenWindow o(state);
    QTabBar* tabs = o.win->monthTabs();
    int tab = OctoberTab;
    for (auto _ : state) {
        tab = tab == OctoberTab ? NovemberTab : OctoberTab;
        tabs->setCurrentIndex(tab);
        settle();
    }
    if (o.check(state) && o.win->ld.currentMonth != (tab == OctoberTab ? 10 : 11))
        state.SkipWithError("the tab did not list its month");
}

// The main book and the third bank book in turn; the bank book is chosen by a double click in the
// book list dialog. "to_bank_ms" times the whole switch to the bank book (the dialog opened and
// closed included), "after_choice_ms" its part from the double click on, "to_main_ms" the way back.
void BM_WindowBookSwitch(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    OpenWindow o(state);
    MainWindow& win = *o.win;
    constexpr int BankRow = 2;
    Clock::time_point chosen;
    double toBank = 0, afterChoice = 0, toMain = 0;
    int banks = 0, mains = 0;
    bool bank = false;
    for (auto _ : state) {
        bank = !bank;
        const Clock::time_point start = Clock::now();
        if (bank) {
            QTimer::singleShot(0, &win, [&] {
                chosen = Clock::now();
                emit win.bookListDialog()->grid()->cellDoubleClicked(BankRow, 1);
            });
            win.chooseBook(BookSwitch::Bank);
        } else {
            win.chooseBook(BookSwitch::Main);
        }
        settle();
        const Clock::time_point end = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (bank) {
            toBank += ms;
            afterChoice += std::chrono::duration<double, std::milli>(end - chosen).count();
            ++banks;
        } else {
            toMain += ms;
            ++mains;
        }
    }
    if (banks > 0) {
        state.counters["to_bank_ms"] = toBank / banks;
        state.counters["after_choice_ms"] = afterChoice / banks;
    }
    if (mains > 0)
        state.counters["to_main_ms"] = toMain / mains;
    if (o.check(state) && win.vs.bookKind != (bank ? BookKind::Bank : BookKind::Main))
        state.SkipWithError("the book was not switched");
}

// "登　録" in the entry dialog (continuous input, so that it stays open): an expense of October
// stored and October relisted and painted. Each stored line is deleted again untimed, so that the
// year keeps its size.
void BM_WindowStore(benchmark::State& state)
{
    OpenWindow o(state);
    MainWindow& win = *o.win;
    EntryDialog* dlg = win.entryDialog();
    dlg->prepareNew(QDate(FiscalYear, 10, 15), BookKind::Main, win.ld.bookTitle);
    dlg->show();
    settle();
    const QList<QListWidgetItem*> found = dlg->categoryList()->findItems(QStringLiteral("雑費"), Qt::MatchExactly);
    if (found.isEmpty()) {
        state.SkipWithError("no category 雑費 in the entry dialog");
        return;
    }
    dlg->categoryList()->setCurrentItem(found.first());
    const QString marker = QStringLiteral("ベンチ茶菓子");
    const int lines = win.ld.dataLines.Count();
    for (auto _ : state) {
        state.PauseTiming();
        dlg->descriptionEdit()->setText(marker);
        dlg->expenseEdit()->SetValue(500);
        state.ResumeTiming();

        dlg->storeButton()->click();
        settle();

        state.PauseTiming();
        int line = -1;
        for (const ListingRow& row : win.listing().rows)
            if (row.cells[2] == marker)
                line = row.lineIndex;
        if (line < 0 || win.ld.dataLines.Count() != lines + 1) {
            state.SkipWithError("the entry was not stored");
            break;
        }
        DeleteEntry(win.ld, line, BookKind::Main, win.ld.bookTitle);
        state.ResumeTiming();
    }
    dlg->hide();
    state.counters["rows"] = static_cast<double>(win.listing().rows.size());
    o.check(state);
}

// A click on a category of the left list with the "ALL" tab: every month of the main book searched.
// Two categories in turn.
void BM_WindowCategorySearch(benchmark::State& state)
{
    OpenWindow o(state);
    MainWindow& win = *o.win;
    QListWidget* list = win.categoryList();
    QListWidgetItem* items[2] = {};
    int k = 0;
    for (const char* name : {"消耗品費", "通信費"}) {
        const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        if (found.isEmpty()) {
            state.SkipWithError("a category is missing from the list");
            return;
        }
        items[k++] = found.first();
    }
    list->setCurrentItem(items[1]);
    win.monthTabs()->setCurrentIndex(0);
    settle();
    o.messagesBefore = g_messages->shown;
    k = 0;
    for (auto _ : state) {
        list->setCurrentItem(items[k]);
        k = 1 - k;
        settle();
    }
    state.counters["rows"] = static_cast<double>(win.listing().rows.size());
    if (o.check(state) && (win.ld.currentMonth != AllMonths || win.vs.categoryKey != items[1 - k]->text()))
        state.SkipWithError("the search did not list all months of the category");
}

void shape(benchmark::internal::Benchmark* b)
{
    b->ArgName("entries")->Arg(100000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_WindowOpen)->Apply(shape)->Iterations(10);
BENCHMARK(BM_WindowOpenFile)->Apply(shape)->Iterations(10);
BENCHMARK(BM_WindowMonthTab)->Apply(shape)->MinTime(2.0);
BENCHMARK(BM_WindowBookSwitch)->Apply(shape)->MinTime(2.0);
BENCHMARK(BM_WindowStore)->Apply(shape)->MinTime(2.0);
BENCHMARK(BM_WindowCategorySearch)->Apply(shape)->MinTime(2.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's data folder and the single-instance lock live in folders of our own, never the user's.
    if (!workRoot().isValid())
        return 1;
    const QString data = workRoot().filePath(QStringLiteral("data"));
    const QString runtime = workRoot().filePath(QStringLiteral("runtime"));
    QDir().mkpath(data);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    QApplication app(argc, argv);
    // The program's own font, as its main sets it.
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    BenchMessages messages;
    g_messages = &messages;
    InstallMessageLayer(&messages);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstallMessageLayer(nullptr);
    return 0;
}
