// The main window's commands: the actions with their captions and shortcuts, the main menu and the
// four command pages of buttons.
#include "app/MainWindow.h"

#include "common/Messages.h"
#include "components/GradientBox.h"
#include "components/GradientButton.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

namespace {

// name is the object name of the action and its key in m_actions, by which the menus, the buttons
// and the connections find it, so a change here must be made there too. caption is UTF-8 text. An
// empty key means no shortcut.
struct CommandDef {
    const char* name;
    const char* caption;
    QKeySequence key;
};

// Every command of the window.
const CommandDef Commands[] = {
    {"fileopen", "ファイルを開く", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"filesave", "保　存", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"fileAsSave", "名前をつけて保存", QKeySequence(Qt::CTRL | Qt::Key_A)},
    {"new1data", "新規作成(現金出納帳)", QKeySequence(Qt::CTRL | Qt::Key_M)},
    {"new2Data", "新規作成(おこづかい帳)", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"makeNextData", "表示中のデータから残高を引き継いで次年度分を作成", {}},
    {"FileExit1", "終了(&X)", {}},
    {"note1", "現金出納帳", {}},
    {"note2", "小口現金", {}},
    {"note3", "預金出納帳", {}},
    {"datainput", "出納帳データ入力", QKeySequence(Qt::Key_F5)},
    {"undoChange", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"redoChange", "やり直し", QKeySequence(Qt::CTRL | Qt::Key_Y)},
    {"dataedit", "修正", QKeySequence(Qt::CTRL | Qt::Key_F5)},
    {"moveTop", "先頭行へ移動", QKeySequence(Qt::Key_PageUp)},
    {"MoveDown", "最終行へ移動", QKeySequence(Qt::Key_PageDown)},
    {"target_Notes", "検索実行", QKeySequence(Qt::CTRL | Qt::Key_F)},
    {"searchClear", "検索解除", QKeySequence(Qt::Key_Escape)},
    {"searchKamoku", "科目検索", QKeySequence(Qt::CTRL | Qt::Key_R)},
    {"searchItem", "摘要で検索(部分一致)", {}},
    {"searchIncome", "収入金額で検索", {}},
    {"incomeSearch", "収入金額で検索", {}},
    {"searchOutcome", "支出金額で検索", {}},
    {"cancelKamoku", "科目検索解除", {}},
    {"cancelItem", "摘要検索解除", {}},
    {"cancelIncome", "収入金額検索解除", {}},
    {"cancelOutcome", "支出金額検索解除", {}},
    {"searchPreview", "現在の検索条件を表示", {}},
    // Ctrl+F belongs to target_Notes.
    {"detailSearch", "詳細検索", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
    {"historyView", "変更履歴", {}},
    // Ctrl+B is shared with releaseVersion, which keeps it.
    {"masterKamoku", "科目設定", {}},
    {"monthlySum", "集計", {}},
    {"back", "Back", {}},
    {"graph", "入出金グラフ", {}},
    {"monthlyList", "月別科目一覧表", QKeySequence(Qt::CTRL | Qt::Key_E)},
    {"taxStatement", "決算書集計", {}},
    {"taxMapping", "決算書の科目対応", {}},
    // Ctrl+O is shared with fileopen, which keeps it.
    {"csvfileOut", "CSVファイルへ出力", {}},
    {"importStatement", "明細の取込", {}},
    {"printnote", "出納帳印刷", QKeySequence(Qt::CTRL | Qt::Key_P)},
    {"printzandaka", "帳簿残高印刷", {}},
    {"monthlyprint", "印刷", {}},
    {"incomeprint", "入出金集計表印刷", {}},
    {"graphprint", "入出金グラフ印刷", {}},
    {"kingakuAgain", "金額再計算", {}},
    {"dateAgain", "日付再計算", {}},
    {"mdisplay_write", "現在の画面デザインを保存する", {}},
    {"configExec", "環境設定", QKeySequence(Qt::CTRL | Qt::Key_G)},
    {"calcExec", "電卓を起動", {}},
    {"cashcalcExec", "金種計算", {}},
    {"releaseVersion", "リリースバージョン", QKeySequence(Qt::CTRL | Qt::Key_B)},
    {"N44", "オンラインヘルプ(取扱説明書)", QKeySequence(Qt::Key_F1)},
    {"N67", "オフラインヘルプ(取扱説明書)", {}},
    {"N66", "作業フォルダーを開く", {}},
    // The help file of the Windows program; here the offline manual. No control carries it.
    {"Action7", "ヘルプ", {}},
    // The listing's pop-up menu.
    {"N39", "この行を修正する", {}},
    {"N38", "一行下へ移動する", {}},
};


// The whole "(&X)" goes first: "終了(&X)" becomes "終了". Were the "&" removed before it, "(X)" would
// stay behind. The caption is a copy, so the action keeps its own.
QString Plain(QString caption) { return caption.remove(QStringLiteral("(&X)")).remove(u'&'); }

} // namespace

// Makes an action for each row of Commands, connects them to their methods and then adds the
// backup slots. Must run before BuildMenus, BuildCommandPages and UpdateBackupMenu, which look the
// actions up in m_actions by name.
void MainWindow::BuildCommands()
{
    for (const CommandDef& def : Commands) {
        const QString name = QString::fromLatin1(def.name);
        auto* a = new QAction(QString::fromUtf8(def.caption), this);
        a->setObjectName(name);
        if (!def.key.isEmpty()) {
            a->setShortcut(def.key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Added to the window itself, so that a shortcut also works for an action that is in no
        // menu, such as Ctrl+F of target_Notes.
        addAction(a);
        m_actions.insert(name, a);
    }
    // Connects a command by name and runs it through RunCommand. The name must stand in Commands:
    // for an unknown one value() gives null and nothing is connected.
    auto on = [this](const char* name, std::function<void()> fn) {
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, fn = std::move(fn)] { RunCommand(fn); });
    };
    on("fileopen", [this] { openYearFile(); });
    on("filesave", [this] { saveYearFile(); });
    on("fileAsSave", [this] { saveYearFileAs(); });
    on("new1data", [this] { newCashBookYear(); });
    on("new2Data", [this] { newAllowanceBookYear(); });
    on("makeNextData", [this] { makeNextYear(); });
    on("FileExit1", [this] { close(); });
    on("note1", [this] { chooseBook(BookSwitch::Main); });
    on("note2", [this] { chooseBook(BookSwitch::Petty); });
    on("note3", [this] { chooseBook(BookSwitch::Bank); });
    on("target_Notes", [this] { applyAllBooksChoice(); });
    // Esc: in the print preview (whose edit menu rests) it goes back to what was shown before.
    on("searchClear", [this] {
        if (printPagesShown())
            leavePrintPreview();
        else
            ResetSearch(SearchReset::Everything);
    });
    on("searchItem", [this] { searchDescription(); });
    on("searchIncome", [this] { searchIncome(); });
    on("incomeSearch", [this] { searchIncome(); });
    on("searchOutcome", [this] { searchExpense(); });
    on("cancelKamoku", [this] { ResetSearch(SearchReset::Category); });
    on("cancelItem", [this] { ResetSearch(SearchReset::Description); });
    on("cancelIncome", [this] { ResetSearch(SearchReset::Income); });
    on("cancelOutcome", [this] { ResetSearch(SearchReset::Expense); });
    on("searchPreview", [this] { showSearchConditions(); });
    on("detailSearch", [this] { openSearchDialog(); });
    on("importStatement", [this] { importStatement(); });
    on("historyView", [this] { showHistory(); });
    on("datainput", [this] { openEntryDialog(); });
    on("undoChange", [this] { undoChange(); });
    on("redoChange", [this] { redoChange(); });
    on("dataedit", [this] { editSelectedEntry(); });
    // The pop-up menu's entry has its own caption but does the work of dataedit.
    on("N39", [this] { editSelectedEntry(); });
    on("N38", [this] { moveOneRowDown(); });
    on("moveTop", [this] { selectFirstRow(); });
    on("MoveDown", [this] { selectLastRow(); });
    on("masterKamoku", [this] { editCategoryMaster(); });
    on("searchKamoku", [this] { searchCategoryFromDialog(); });
    on("monthlySum", [this] { showMonthlySum(); });
    on("back", [this] { backOneSummaryLevel(); });
    on("graph", [this] { showGraph(); });
    on("monthlyList", [this] { showMonthlyList(); });
    on("taxStatement", [this] { openTaxStatement(); });
    on("taxMapping", [this] { editTaxMapping(); });
    on("csvfileOut", [this] { exportCsv(); });
    on("printnote", [this] { printBook(); });
    on("monthlyprint", [this] { printMonthlyList(); });
    on("incomeprint", [this] { printIncomeSummary(); });
    on("printzandaka", [this] { printBookBalances(); });
    on("graphprint", [this] { printGraph(); });
    on("configExec", [this] { openSettings(); });
    on("N44", [this] { openOnlineHelp(); });
    on("Action7", [this] { openOfflineManual(); });
    on("kingakuAgain", [this] { recalculateAmounts(); });
    on("dateAgain", [this] { recalculateDates(); });
    on("mdisplay_write", [this] { saveScreenLayout(); });
    on("calcExec", [this] { startSystemCalculator(); });
    on("cashcalcExec", [this] { startDenominationCalculator(); });
    on("releaseVersion", [this] { showReleaseVersion(); });
    on("N67", [this] { openOfflineManual(); }); // the offline manual
    on("N66", [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_env.workFolder)); });
    // A missing calculator leaves the command disabled in the menu and, as BuildCommandPages
    // copies the state, on its button.
    m_actions.value(QStringLiteral("cashcalcExec"))->setEnabled(!m_env.calculatorProgram().isEmpty());

    // Slots count from 1, as do the action names back_1, back_2 and so on. The caption "---"
    // stands until UpdateBackupMenu sets the real one.
    for (int i = 1; i <= BackupList::SlotCount; ++i) {
        auto* a = new QAction(QStringLiteral("---"), this);
        a->setObjectName(QStringLiteral("back_%1").arg(i));
        // Qt numbers the function keys in sequence, so slot 1 gets Ctrl+Shift+F1 and slot 3
        // Ctrl+Shift+F3. Ctrl+Shift+F12 belongs to the ALL entry of the month menu.
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_F1 + i - 1)));
        addAction(a);
        m_actions.insert(a->objectName(), a);
        // i is captured by value, since the loop variable is gone when the action runs.
        connect(a, &QAction::triggered, this, [this, i] { RunCommand([this, i] { openBackupCopy(i); }); });
    }
}

// Puts the actions of BuildCommands into the menus. A menu entry and a button share one action, so
// a new caption or enabled state reaches the menu without further code.
void MainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // A "-" in the list stands for a separator. Other names must be in m_actions, or there is no
    // action to put in the menu.
    auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (QByteArrayView(n) == "-")
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(QString::fromLatin1(n)));
        }
    };
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, {"new1data", "new2Data", "-", "fileopen", "-", "filesave", "fileAsSave", "-", "printnote", "-",
               "releaseVersion", "FileExit1"});

    m_editMenu = bar->addMenu(QStringLiteral("編集＆検索(&E)"));
    add(m_editMenu, {"undoChange", "redoChange", "-", "datainput", "dataedit", "moveTop", "MoveDown", "-"});
    // Each search submenu pairs a search with the command that cancels that one condition.
    QMenu* category = m_editMenu->addMenu(QStringLiteral("科目検索"));
    add(category, {"searchKamoku", "cancelKamoku"});
    QMenu* item = m_editMenu->addMenu(QStringLiteral("摘要で検索(部分一致)"));
    add(item, {"searchItem", "cancelItem"});
    QMenu* income = m_editMenu->addMenu(QStringLiteral("収入金額で検索"));
    add(income, {"searchIncome", "cancelIncome"});
    QMenu* outcome = m_editMenu->addMenu(QStringLiteral("支出金額で検索"));
    add(outcome, {"searchOutcome", "cancelOutcome"});
    add(m_editMenu, {"searchPreview", "searchClear", "-", "detailSearch", "historyView", "-", "masterKamoku", "monthlyList",
                     "taxStatement", "taxMapping"});

    // The month menu selects months as the month tabs do.
    QMenu* months = bar->addMenu(QStringLiteral("月指定(&M)"));
    for (int m = 1; m <= 12; ++m) {
        // Full-width digits for the menu text, taken from index m - 1: m = 4 shows "４月".
        static const char* const Wide[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "１１", "１２"};
        auto* a = months->addAction(QString::fromUtf8(Wide[m - 1]) + QStringLiteral("月"));
        // Month 1 is Shift+F1 and month 12 is Shift+F12: the key follows the calendar month, not
        // the position of its tab.
        a->setShortcut(QKeySequence(Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_F1 + m - 1)));
        // The tab is looked up when the action runs, so it follows the order of months the view
        // has then.
        connect(a, &QAction::triggered, this, [this, m] { selectMonthTab(view.tabOfMonth(m)); });
    }
    auto* all = months->addAction(QStringLiteral("ALL(科目検索時)"));
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    connect(all, &QAction::triggered, this, [this] { selectMonthTab(0); });

    QMenu* other = bar->addMenu(QStringLiteral("その他(&O)"));
    add(other, {"csvfileOut", "importStatement", "dateAgain", "kingakuAgain", "-", "mdisplay_write"});

    m_backupMenu = bar->addMenu(QStringLiteral("バックアップファイル(&B)"));
    // These are the same actions that UpdateBackupMenu changes later, so the menu needs no
    // rebuilding.
    for (int i = 1; i <= BackupList::SlotCount; ++i)
        m_backupMenu->addAction(m_actions.value(QStringLiteral("back_%1").arg(i)));

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("設定(&T)"));
    add(settingsMenu, {"configExec", "-", "cashcalcExec", "calcExec"});

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(取扱説明書)(&H)"));
    add(help, {"N44", "N67", "-", "N66"});
}

// Fills m_menuPages, which must exist, with four pages and returns it. Each button takes its
// tooltip and enabled state from an action of BuildCommands, and its text too unless a shorter one
// is set below. A click triggers that action, so it runs the same code as the menu and the
// shortcut.
QWidget* MainWindow::BuildCommandPages()
{
    // One titled box on a page. A command is an action name; "^" before it makes a small stacked
    // button, and "#all" or "#date" makes a check box instead of a button.
    struct Group {
        const char* title;
        std::initializer_list<const char*> commands;
    };
    // Builds one page as a row of group boxes and adds it as the next tab; the order of the calls
    // below sets the tab indexes.
    auto page = [this](const QString& caption, std::initializer_list<Group> groups) {
        auto* back = new GradientBox(m_menuPages);
        back->SetStartColor(QColor(214, 228, 245));
        back->SetEndColor(QColor(150, 180, 220));
        back->SetGradStep(64);
        auto* row = new QHBoxLayout(back);
        row->setContentsMargins(6, 4, 6, 4);
        row->setSpacing(3);
        for (const Group& g : groups) {
            auto* box = new QGroupBox(QString::fromUtf8(g.title), back);
            box->setStyleSheet(QStringLiteral("QGroupBox { background: transparent; font-weight: bold; }"));
            auto* buttons = new QHBoxLayout(box);
            buttons->setContentsMargins(4, 2, 4, 4);
            // Both columns are made at first use and kept for the group, so that later check boxes
            // or small buttons join the same column.
            QVBoxLayout* checks = nullptr;
            QVBoxLayout* stacked = nullptr;
            for (const char* name : g.commands) {
                // "^name": a small button stacked under the one before it, where the page has no room
                // for another full-size one.
                const bool small = name[0] == '^';
                if (small)
                    ++name;
                if (name[0] == '#') {
                    // A check box of the search group: its state is read at the next listing.
                    const bool allBooks = QByteArrayView(name) == "#all";
                    auto* check = new QCheckBox(allBooks ? QStringLiteral("全帳簿から検索") : QStringLiteral("日付指定"), box);
                    check->setObjectName(allBooks ? QStringLiteral("CheckBox4") : QStringLiteral("CheckBox3"));
                    (allBooks ? m_allBooksCheck : m_dateFilterCheck) = check;
                    if (!checks) {
                        checks = new QVBoxLayout;
                        buttons->addLayout(checks);
                    }
                    checks->addWidget(check);
                    continue;
                }
                // The name must be one that BuildCommands registered, as the action is used at
                // once.
                QAction* a = m_actions.value(QString::fromLatin1(name));
                auto* b = new GradientButton(box);
                // masterKamoku stands on two pages, so two buttons bear the name btn_masterKamoku.
                b->setObjectName(QStringLiteral("btn_") + a->objectName());
                const bool next = a->objectName() == QStringLiteral("makeNextData");
                // Where the action's caption does not suit a button, another text is set here; the
                // tooltip still shows the full caption.
                if (next)
                    b->setText(QStringLiteral("次年度作成"));
                else if (a->objectName() == QStringLiteral("monthlyprint"))
                    b->setText(QStringLiteral("月別一覧表"));
                else if (a->objectName() == QStringLiteral("dataedit"))
                    b->setText(QStringLiteral("修　正"));
                else
                    b->setText(Plain(a->text()));
                // With a shortcut the tooltip reads like "出納帳データ入力 (F5)"; without one it is the
                // caption alone.
                b->setToolTip(a->text() + (a->shortcut().isEmpty() ? QString()
                                                                 : QStringLiteral(" (%1)").arg(a->shortcut().toString(QKeySequence::NativeText))));
                b->SetBeginColor(QColor(255, 255, 255));
                b->SetEndColor(QColor(176, 200, 232));
                b->SetGradientStyle(gsVertical);
                b->SetTextStyle(tsNormal);
                // Measured after the text is set. A text 50 pixels wide gives 66, so the minimum
                // of 72 holds; one of 90 gives 106.
                b->setMinimumSize(std::max(72, b->fontMetrics().horizontalAdvance(b->text()) + 16), 44);
                // The changed signal reports only later changes, so the present state is copied
                // first; cashcalcExec may already be disabled.
                b->setEnabled(a->isEnabled());
                connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
                // trigger() does nothing on a disabled action and otherwise leads to the
                // RunCommand call connected in BuildCommands.
                connect(b, &QAbstractButton::clicked, a, &QAction::trigger);
                // Replaces the full-size minimum set above. Two small buttons of 21 with the
                // spacing of 2 come to 44, the height of one full-size button.
                if (small) {
                    b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->text()) + 16, 21);
                    b->setMaximumHeight(21);
                    if (!stacked) {
                        stacked = new QVBoxLayout;
                        stacked->setSpacing(2);
                        buttons->addLayout(stacked);
                    }
                    stacked->addWidget(b);
                    continue;
                }
                buttons->addWidget(b);
                // This button has only a short text, so the full caption stands beside it, wrapped
                // at 170 pixels.
                if (next) {
                    auto* label = new QLabel(a->text(), box);
                    label->setWordWrap(true);
                    label->setMaximumWidth(170);
                    buttons->addWidget(label);
                }
            }
            row->addWidget(box);
        }
        // Takes up the spare width, so that the boxes stay together at the left.
        row->addStretch(1);
        m_menuPages->addTab(back, caption);
        return back;
    };
    page(QStringLiteral("データファイル"), {{"読み込み", {"fileopen"}},
                                        {"データ保存", {"filesave", "fileAsSave"}},
                                        {"マスターデータ", {"masterKamoku"}},
                                        {"新規帳簿作成", {"new1data", "new2Data"}},
                                        {"次年度", {"makeNextData"}}});
    page(QStringLiteral("現金出納帳"), {{"データ入力", {"datainput", "dataedit", "^undoChange", "^redoChange"}},
                                     {"帳簿選択", {"note1", "note2", "note3"}},
                                     {"検索条件指定", {"target_Notes", "searchKamoku", "searchClear", "detailSearch", "#all", "#date"}},
                                     {"帳簿印刷", {"printnote", "printzandaka"}},
                                     {"マスター", {"masterKamoku"}}});
    page(QStringLiteral("月別一覧表"), {{"表示切替", {"back"}},
                                     {"集計項目", {"monthlySum", "graph"}},
                                     {"決算書", {"taxStatement", "taxMapping"}},
                                     {"印刷", {"monthlyprint", "incomeprint", "graphprint"}}});
    page(QStringLiteral("その他"), {{"外部プログラム起動", {"cashcalcExec", "calcExec"}},
                                 {"データ保守", {"kingakuAgain", "dateAgain", "historyView"}},
                                 {"外部出力・設定", {"csvfileOut", "importStatement", "configExec"}},
                                 {"バージョン", {"releaseVersion"}}});
    m_menuPages->tabBar()->setDocumentMode(true);
    m_menuPages->setDocumentMode(true);
    // Index 1 is the page 現金出納帳, by the order of the calls above: putting another page before it
    // means changing the number. Connected after the pages are added, so that adding them does not
    // set it off.
    connect(m_menuPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            ShowLedgerPages();
    });
    return m_menuPages;
}

// Carries the slots of backups over to the actions of the backup menu; needed again whenever the
// slots change.
void MainWindow::UpdateBackupMenu()
{
    for (int i = 1; i <= BackupList::SlotCount; ++i) {
        QAction* a = m_actions.value(QStringLiteral("back_%1").arg(i));
        const BackupSlot& s = backups.slot[static_cast<size_t>(i)];
        // "&" in a file name would otherwise turn into a mnemonic.
        a->setText(QString(s.caption).replace(u'&', QStringLiteral("&&")));
        // A slot without a path is empty; disabling its action also stops its Ctrl+Shift shortcut.
        a->setEnabled(!s.path.isEmpty());
    }
}

void MainWindow::showReleaseVersion()
{
    InfoMessage(QStringLiteral("バージョン情報"), QStringLiteral("ReleaseVersion 5.10"));
}

// Tries these calculators in order and starts the first one found on the search path; with none
// installed, nothing happens.
void MainWindow::startSystemCalculator()
{
    // A failed start is not reported.
    for (const char* program : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) {
            // Detached, so the calculator keeps running when this program ends.
            QProcess::startDetached(path, {});
            return;
        }
    }
}

// The program is looked for next to our own executable. An empty result stands for none, which
// both BuildCommands and startDenominationCalculator test.
QString AppEnvironment::calculatorProgram() const
{
    const QFileInfo program(executableFolder + QStringLiteral("/tallycoin"));
    // Both tests are needed: a folder of that name can be executable too, and a file can lack the
    // permission.
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

void MainWindow::startDenominationCalculator()
{
    // Asked again, since the file may have gone after BuildCommands enabled the command.
    const QString calculator = m_env.calculatorProgram();
    if (!calculator.isEmpty())
        QProcess::startDetached(calculator, {});
}
