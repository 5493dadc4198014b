/*
 * Drives the entry dialog with simulated clicks and keys and checks what ends up in the ledger
 * lines, the description files and the message boxes. The fixture holds a ledger with three dated
 * lines that the dialog changes in place, and records the store and delete callbacks in calls. A
 * test opens the dialog for a new or an existing line, fills it through the click and type
 * helpers, stores, and compares ld.dataLines with text built by Line. Message boxes are answered
 * from msgs, so an answer has to be set before the click that raises the question. Tests of the
 * modal loop queue their input on a timer first, because the dialog's own openNew returns only
 * after it has closed.
 */
#include "common/Cp932.h"
#include "components/NumberEdit.h"
#include "components/ColumnGrid.h"
#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "support/WidgetInput.h"
#include "views/logic/CalendarModel.h"
#include "views/widgets/CalendarWidget.h"
#include "views/widgets/EntryDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QAccessible>
#include <QTimer>
#include <gtest/gtest.h>

namespace {


QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Builds the bytes of a description file, with CR LF after the last line too. Tests use it both to
// write a file and as the expected content, so the comparison is byte for byte.
QByteArray Cp932Lines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        QByteArray b;
        // A line that cannot be encoded marks the test as failed but does not stop it, because
        // EXPECT may be used in a function that returns a value and ASSERT may not.
        EXPECT_TRUE(TryEncodeCp932(l, b));
        out += b + "\r\n";
    }
    return out;
}

// 38 lines: cell k of the description grid is line k + 1.
QStringList DescriptionLines(std::initializer_list<std::pair<int, QString>> cells)
{
    // Cells that are not named stay empty. The grid fills column by column with 12 rows each, so
    // index 13 is column 2, row 1 (12 + 1), and indexes 36 and 37 lie past the 36 visible cells.
    QStringList lines(38);
    for (const auto& [k, text] : cells)
        lines[k] = text;
    return lines;
}

// Member order matters: the ledger and the holiday list are declared before the dialog that is
// built on them, so they exist before it and are destroyed after it.
struct EntryDialogTest : ::testing::Test {
    ScriptedMessages msgs;
    TempDir tmp;
    LedgerData ld;
    HolidayList holidays;
    EntryDialog dlg{ld, &holidays};
    QStringList calls;

    void SetUp() override
    {
        // The lines added below get the indexes 0, 1 and 2 in date order. Tests rely on these
        // positions, and on a count of 3, when they work out where a line is inserted and which
        // serial it gets.
        SetFiscalYear(ld, 2024, 4);
        ld.pettyBooks.Add("z,小口,予備,0,");
        ld.pettyBooks.Add("z,小口,別口,0,");
        ld.bankBooks.Add("z,預金,B1,0,");
        ld.bankBooks.Add("z,預金,B2,0,");
        ld.dataLines.Add(Entry("2024/04/02", "10000", "0"));
        ld.dataLines.Add(Entry("2024/04/10", "0", "500", BookKind::Main, CashBookTitle, {}, {}, "仕入"));
        ld.dataLines.Add(Entry("2024/04/20", "0", "700"));
        // Description files are written below this folder. A failed ASSERT in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(QDir(tmp.dir.path()).mkpath("cldata"));
        dlg.setWorkFolder(tmp.dir.path());
        dlg.setToday(QDate(2024, 5, 20));
        dlg.setCategories({"売上", "仕入", "交通費"});
        // Each store leaves one text with month, date and line index, such as
        // stored:4:2024/04/10:2, so a test can check the number, the order and the arguments of
        // the callbacks in one comparison.
        dlg.onStored = [this](const StoreResult& r, const QDate& d) {
            calls << QStringLiteral("stored:%1:%2:%3").arg(r.month).arg(DateToShort(d)).arg(r.lineIndex);
        };
        dlg.onDeleted = [this] { calls << "deleted"; };
    }

    // Shows the dialog without a modal loop, so the test goes on at once. This is not dlg.openNew,
    // which blocks until the dialog closes.
    void openNew(const QDate& date, const QString& kind = BookKind::Main, const QString& name = CashBookTitle)
    {
        dlg.prepareNew(date, kind, name);
        dlg.show();
    }
    void clickItem(QListWidget* list, int row)
    {
        // The press goes to the viewport, because that is the widget of an item view that receives
        // mouse events and visualItemRect is given in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void clickPage(int index)
    {
        QTabBar* bar = dlg.pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void clickDay(int day, Qt::KeyboardModifiers mods = {})
    {
        // Where a day sits among the 42 panels (six weeks of seven) depends on the month shown, so
        // the panel is found by the day number in its tag. The month must already be the wanted
        // one.
        for (int k = 1; k <= 42; ++k) {
            QLabel* p = dlg.calendar()->dayPanel(k);
            if (p->property("tag").toInt() == day) {
                QTest::mouseClick(p, Qt::LeftButton, mods, p->rect().center());
                return;
            }
        }
        ADD_FAILURE() << "no day " << day;
    }
    // Column and row count from 0, and column 0 has no width, so clicks go to columns 1 to 3.
    void clickCell(int col, int row, bool twice = false)
    {
        ColumnGrid* g = dlg.descriptionGrid();
        const QPoint at = g->CellRect(col, row).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        // The second press of a double-click arrives as the double-click event alone.
        if (twice)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting everything first makes the typed text replace the old content. To add to a
        // field, call typeText directly.
        edit->selectAll();
        typeText(edit, text);
    }
    void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    QString date() const
    {
        const auto e = dlg.dateEdits();
        return e[0]->text() + '/' + e[1]->text() + '/' + e[2]->text();
    }
    QString cell(int col, int row) const { return dlg.descriptionGrid()->Cells(col, row); }
    QString panel(int i) const { return dlg.statusPanel(i)->text(); }
    // The full line the dialog stores.
    static QString Line(const QString& d, int serial, const QString& category, const QString& description,
                        const QString& income, const QString& expense, const QString& own,
                        const QString& partner)
    {
        // The field behind the expense is left blank, as the dialog stores it. The arguments own
        // and partner each hold a kind and a name joined by a comma, so each of them fills two
        // fields.
        return MonthTag(QDate::fromString(d, "yyyy/MM/dd").month()) + ',' + d + ',' + QString::number(serial) + ','
             + category + ',' + description + ',' + income + ',' + expense + ",," + own + ',' + partner + ',';
    }
    const QString mainBook = BookKind::Main + ',' + CashBookTitle;
};

TEST_F(EntryDialogTest, BuildsItsControlsByName)
{
    openNew(QDate(2024, 4, 10));
    EXPECT_EQ(dlg.size(), QSize(972, 440));
    EXPECT_EQ(dlg.windowTitle(), ApplicationTitle());
    for (const char* name : {"s_year", "s_Month", "s_day", "dkamoku", "dtekiyou"})
        EXPECT_TRUE(dlg.findChild<QLineEdit*>(name)) << name;
    EXPECT_EQ(dlg.findChild<QLineEdit*>("dkamoku"), dlg.categoryEdit());
    EXPECT_TRUE(dlg.categoryEdit()->isReadOnly());
    for (QLineEdit* e : dlg.dateEdits())
        EXPECT_TRUE(e->isReadOnly());
    EXPECT_EQ(dlg.findChild<NumberEdit*>("dkingaku"), dlg.incomeEdit());
    EXPECT_EQ(dlg.findChild<NumberEdit*>("gkingaku"), dlg.expenseEdit());
    EXPECT_EQ(dlg.findChild<QTabWidget*>("PageControl1"), dlg.pages());
    EXPECT_EQ(dlg.pages()->count(), 3);
    EXPECT_EQ(dlg.pages()->font().pointSize(), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dlg.pages()->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        // The list found inside page i must be the same object that the dialog finds by name,
        // which proves that ListBox1 to ListBox3 sit on pages 1 to 3 in that order.
        EXPECT_EQ(dlg.pages()->widget(i)->findChild<QListWidget*>(), dlg.findChild<QListWidget*>(QStringLiteral("ListBox%1").arg(i + 1)));
    }
    EXPECT_EQ(dlg.pages()->tabText(1), "小口現金");
    EXPECT_EQ(dlg.pages()->tabText(2), "預金帳");
    EXPECT_EQ(dlg.findChild<QLabel*>("BoxLabel3")->text(), "科目");
    EXPECT_TRUE(dlg.findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_EQ(dlg.continuousBox()->text(), "連続入力");
    EXPECT_EQ(dlg.findChild<QPushButton*>("Button1")->text(), "登　録");
    EXPECT_EQ(dlg.findChild<QPushButton*>("Button2")->text(), "削  除");
    EXPECT_EQ(dlg.findChild<QPushButton*>("Button3")->text(), "閉じる");
    EXPECT_EQ(dlg.findChild<QWidget*>("panel1")->findChild<QLabel*>()->text(), "出納帳入力");
    EXPECT_EQ(dlg.findChild<QStatusBar*>("StatusBar2")->findChildren<QLabel*>().size(), 5);
    EXPECT_TRUE(dlg.calendar()->findChild<QLabel*>("Panel2"));
    // The label shows the day given to setToday, not the entry date of 2024/04/10 the dialog was
    // opened with.
    EXPECT_EQ(dlg.calendar()->findChild<QLabel*>("MonthCalendar2")->text(), "2024/05/20");

    ColumnGrid* g = dlg.findChild<ColumnGrid*>("StrColGrid2");
    ASSERT_EQ(g, dlg.descriptionGrid());
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->RowCount(), 12);
    EXPECT_EQ(g->FixedCols(), 0);
    EXPECT_EQ(g->FixedRows(), 0);
    // Column 0 is present but has no width, which leaves three columns of 12 rows, or 36 cells, to
    // see and click.
    EXPECT_EQ(g->ColWidths(0), 0);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(g->ColWidths(c), 140);
    EXPECT_EQ(g->RowHeights(11), 20);
    EXPECT_EQ(g->toolTip(), "登録はshiftキ－を押しながら左クリック");
    // All 36 visible cells are on screen.
    EXPECT_FALSE(g->CellRect(3, 11).isEmpty());
    EXPECT_EQ(g->CellColors(0, 5), QColor(142, 140, 162));

    // Japanese conversion on in the description, off in the amounts.
    EXPECT_TRUE(dlg.descriptionEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    for (NumberEdit* e : {dlg.incomeEdit(), dlg.expenseEdit()}) {
        EXPECT_FALSE(e->testAttribute(Qt::WA_InputMethodEnabled));
        // The call goes through QWidget, where this function is public; it is virtual, so the
        // edit's own answer is still the one tested.
        EXPECT_FALSE(static_cast<QWidget*>(e)->inputMethodQuery(Qt::ImEnabled).toBool());
    }

    // Nothing is cut off or drawn over another control.
    const std::vector<QWidget*> controls = {dlg.calendar(), dlg.pages(), g, dlg.categoryEdit(), dlg.descriptionEdit(),
                                            dlg.incomeEdit(), dlg.expenseEdit(), dlg.continuousBox(),
                                            dlg.storeButton(), dlg.deleteButton(), dlg.closeButton(),
                                            dlg.dateEdits()[0], dlg.dateEdits()[2]};
    for (size_t i = 0; i < controls.size(); ++i) {
        // The controls may have different parents, so their corners are mapped to the dialog
        // before the rectangles are compared. Starting j at i + 1 tests each pair once.
        const QRect r(controls[i]->mapTo(&dlg, QPoint(0, 0)), controls[i]->size());
        EXPECT_TRUE(dlg.rect().contains(r)) << controls[i]->objectName().toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRect s(controls[j]->mapTo(&dlg, QPoint(0, 0)), controls[j]->size());
            EXPECT_FALSE(r.intersects(s)) << controls[i]->objectName().toStdString() << " / "
                                          << controls[j]->objectName().toStdString();
        }
    }
}

// The road of a series of entries typed in one category: click, type, Enter.
TEST_F(EntryDialogTest, ContinuousInputStoresInDateOrderAndKeepsDatePageAndCategory)
{
    // Starting from 0 means that the 1 checked after the store can only come from the dialog.
    ld.modified = 0;
    // The number in the file name is the row of the category plus one: row 1, 仕入, reads
    // tekiya2.dat. Index 13 has to appear at column 2, row 1.
    tmp.write("cldata/tekiya2.dat", Cp932Lines(DescriptionLines({{0, "文具"}, {13, "切手"}})));
    openNew(QDate(2024, 4, 10));
    EXPECT_EQ(date(), "2024/04/10");
    EXPECT_EQ(dlg.pages()->tabText(0), "科目"); // the main book's category page
    EXPECT_EQ(panel(0), BookKind::Main);
    EXPECT_EQ(panel(1), CashBookTitle);

    clickItem(dlg.categoryList(), 1);
    EXPECT_EQ(dlg.categoryEdit()->text(), "仕入");
    EXPECT_EQ(dlg.categoryCaption()->text(), "科　目");
    EXPECT_EQ(dlg.categoryTag(), 1);
    EXPECT_EQ(cell(1, 0), "文具");
    EXPECT_EQ(cell(2, 1), "切手");

    type(dlg.descriptionEdit(), "文具");
    enter(dlg.descriptionEdit());
    EXPECT_EQ(dlg.focusWidget(), dlg.expenseEdit());
    type(dlg.expenseEdit(), "300");
    enter(dlg.expenseEdit());
    EXPECT_TRUE(msgs.shown.empty());
    // After the day's existing entry; serial = the line count before the insert.
    ASSERT_EQ(ld.dataLines.Count(), 4);
    // The new line goes behind the existing one of 04/10 at index 1 and before 04/20, so it lands
    // at index 2. Three lines were there before, hence serial 3.
    EXPECT_EQ(ld.dataLines[2], Line("2024/04/10", 3, "仕入", "文具", "0", "300", mainBook, mainBook));
    EXPECT_EQ(ld.modified, 1);
    EXPECT_EQ(calls, QStringList{"stored:4:2024/04/10:2"});

    // Open, with the date, page and category kept and the rest cleared.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(date(), "2024/04/10");
    EXPECT_EQ(dlg.pages()->currentIndex(), 0);
    EXPECT_EQ(dlg.categoryEdit()->text(), "仕入");
    EXPECT_EQ(dlg.descriptionEdit()->text(), "");
    EXPECT_EQ(dlg.expenseEdit()->text(), "");
    EXPECT_EQ(cell(1, 0), "文具");

    // A description picked from the list; commas and double quotes never reach the line.
    clickCell(2, 1);
    EXPECT_EQ(dlg.descriptionEdit()->text(), "切手");
    EXPECT_EQ(dlg.focusWidget(), dlg.expenseEdit());
    // Uses typeText, not type, so that the picked 切手 stays and the new characters are added to it.
    // Of the text typed here only 84円 may arrive.
    typeText(dlg.descriptionEdit(), ",\"84円\"");
    type(dlg.expenseEdit(), "84");
    enter(dlg.expenseEdit());
    // The second entry of the day goes behind the first, at index 3, with serial 4. No category
    // was clicked again, so this also shows that 仕入 was really kept.
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/10", 4, "仕入", "切手84円", "0", "84", mainBook, mainBook));

    // Income typed, a day before the first line: position 0.
    clickDay(1);
    EXPECT_EQ(date(), "2024/04/01");
    type(dlg.descriptionEdit(), "返品");
    type(dlg.incomeEdit(), "1250.5");
    enter(dlg.incomeEdit());
    ASSERT_EQ(ld.dataLines.Count(), 6);
    // Position and serial are independent: the line is first by date but has serial 5, because
    // five lines were there before it. The fraction of the amount is kept.
    EXPECT_EQ(ld.dataLines[0], Line("2024/04/01", 5, "仕入", "返品", "1250.5", "0", mainBook, mainBook));
    EXPECT_EQ(calls.last(), "stored:4:2024/04/01:0");
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(EntryDialogTest, UntickedContinuousInputClosesAfterTheStore)
{
    dlg.continuousBox()->setChecked(false);
    // The input is queued before the modal call and runs once its event loop has started. Code
    // placed after dlg.openNew would run too late to type anything.
    QTimer::singleShot(0, &dlg, [this] {
        clickItem(dlg.categoryList(), 2);
        type(dlg.descriptionEdit(), "バス");
        type(dlg.expenseEdit(), "220");
        enter(dlg.expenseEdit());
        if (dlg.isVisible()) // a fault must not leave the modal loop running
            dlg.reject();
    });
    dlg.openNew(QDate(2024, 4, 20), BookKind::Main, CashBookTitle);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/20", 3, "交通費", "バス", "0", "220", mainBook, mainBook));
}

// Enter on a focused 登録 presses it, as Space does; Enter in a field keeps its own meaning (here the
// description's: on to the next field, nothing stored).
TEST_F(EntryDialogTest, EnterOnAFocusedButtonPressesIt)
{
    dlg.continuousBox()->setChecked(false);
    // The value -1 cannot be a line count, so it tells a timer callback that never got this far
    // from one that counted the lines.
    int storedBeforeButton = -1;
    QTimer::singleShot(0, &dlg, [&] {
        clickItem(dlg.categoryList(), 2);
        type(dlg.descriptionEdit(), "バス");
        enter(dlg.descriptionEdit());
        type(dlg.expenseEdit(), "220");
        storedBeforeButton = ld.dataLines.Count();
        dlg.storeButton()->setFocus(Qt::TabFocusReason);
        // The expense was typed without Enter, so this key on the button is what has to store the
        // entry; the count taken just before must still be 3.
        enter(dlg.storeButton());
        if (dlg.isVisible())
            dlg.reject();
    });
    dlg.openNew(QDate(2024, 4, 20), BookKind::Main, CashBookTitle);
    EXPECT_EQ(storedBeforeButton, 3);
    ASSERT_EQ(ld.dataLines.Count(), 4);
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/20", 3, "交通費", "バス", "0", "220", mainBook, mainBook));
}

// A screen reader finds every field of the dialog by name.
TEST_F(EntryDialogTest, EveryFieldHasTheNameAScreenReaderSpeaks)
{
    QStringList names;
    // A std::function is used because the lambda calls itself, which a lambda held in an auto
    // variable cannot do by name.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node)
            return;
        if (node->role() == QAccessible::EditableText && node->object() && qobject_cast<QWidget*>(node->object())->isVisibleTo(&dlg))
            names << node->text(QAccessible::Name).remove(u'　');
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    // The tree is walked while the modal loop shows the dialog, and reject then ends the loop so
    // that openNew returns.
    QTimer::singleShot(0, &dlg, [&] {
        walk(QAccessible::queryAccessibleInterface(&dlg));
        dlg.reject();
    });
    dlg.openNew(QDate(2024, 4, 20), BookKind::Main, CashBookTitle);
    // The comparison covers the order as well as the names, so moving a field in the accessibility
    // tree fails the test even if its name is unchanged.
    EXPECT_EQ(names, QStringList({"年", "月", "日", "科目", "摘要", "収入", "支出"}));
}

// A refusal is shown word for word; nothing is stored and the dialog keeps what was typed.
TEST_F(EntryDialogTest, RefusalsAreShownAndChangeNothing)
{
    // The index is the month number itself, so 6 locks June, the month of the last case.
    ld.monthLock[6] = 1;
    struct Case {
        int category; // -1: none chosen
        QString description, income, expense;
        int day = 10, month = 4;
        QString message;
    };
    // The second case lacks a description too, yet expects the message about the amounts, so that
    // one comes first. The fourth has only a full-width and a normal space as description, which
    // counts as empty.
    const Case cases[] = {
        {1, "文具", "500", "300", 10, 4, "収入・支出に金額が入力されています。どちらか一方のみ入力して下さい"},
        {1, "", "", "", 10, 4, "収入・支出がどちらも入力されていません。どちらか一方には必ず入力して下さい"},
        {-1, "文具", "", "300", 10, 4, "科目が入力されていません"},
        {1, "　 ", "", "300", 10, 4, "摘要が入力されていません"},
        {1, "文具", "", "300", 3, 6, "この月のデ－タはロックされていますので入力はできません。"},
    };
    // Taken once before the loop, so a line stored by one case would also fail the cases after it.
    const QStringList before = Lines(ld.dataLines);
    for (const Case& c : cases) {
        msgs.shown.clear();
        // Opening anew has to drop the category chosen by the case before; otherwise the third
        // case, which chooses none, would not get its message.
        openNew(QDate(2024, c.month, c.day));
        if (c.category >= 0)
            clickItem(dlg.categoryList(), c.category);
        type(dlg.descriptionEdit(), c.description);
        type(dlg.incomeEdit(), c.income);
        type(dlg.expenseEdit(), c.expense);
        dlg.storeButton()->click();
        ASSERT_EQ(msgs.shown.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(msgs.shown[0].title, ApplicationTitle());
        EXPECT_EQ(msgs.shown[0].main, "確認してください。");
        EXPECT_EQ(msgs.shown[0].detail, c.message);
        EXPECT_EQ(Lines(ld.dataLines), before);
        EXPECT_EQ(ld.modified, 0);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.descriptionEdit()->text(), c.description);
        EXPECT_EQ(dlg.expenseEdit()->text(), c.expense);
        dlg.hide();
    }
}

// The date and category boxes only show: they look read-only, and after a click on one the keys
// typed go nowhere (with a beep), never into the amount that had the focus.
TEST_F(EntryDialogTest, KeysTypedAfterAClickOnAShowOnlyBoxLeaveTheAmountsAlone)
{
    openNew(QDate(2024, 4, 10));
    // QApplication::focusWidget gives a widget only while a window of the application is active,
    // and the checks below depend on it.
    QApplication::setActiveWindow(&dlg);
    const auto dates = dlg.dateEdits();
    std::vector<QLineEdit*> boxes(dates.begin(), dates.end());
    boxes.push_back(dlg.categoryEdit());
    for (QLineEdit* box : boxes) {
        type(dlg.incomeEdit(), "1000");
        ASSERT_EQ(QApplication::focusWidget(), dlg.incomeEdit());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // The keys go to whichever widget has the focus after the click, as from a real keyboard,
        // and not straight to the box. If the focus had stayed on the amount, the digits would
        // change its 1000.
        QTest::keyClicks(QApplication::focusWidget(), "15");
        EXPECT_EQ(dlg.incomeEdit()->Value(), 1000) << box->objectName().toStdString();
        EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
    }
    EXPECT_EQ(date(), "2024/04/10");
    EXPECT_EQ(dlg.categoryEdit()->text(), "");
}

// An amount takes no digit past 99,999,999,999,999: the extra key is refused, a longer paste is
// refused with a message and leaves the box as it was.
TEST_F(EntryDialogTest, AnAmountPastTheLimitIsRefusedNotCut)
{
    openNew(QDate(2024, 4, 10));
    // The limit has 14 digits, so the last six of the 20 keys are refused. Typing past it raises
    // no message, unlike the paste below.
    type(dlg.incomeEdit(), QString(20, u'9'));
    EXPECT_EQ(dlg.incomeEdit()->text(), QString(14, u'9'));
    EXPECT_TRUE(msgs.shown.empty());

    type(dlg.expenseEdit(), "12");
    QApplication::clipboard()->setText(QString(15, u'1'));
    // Moves the cursor behind the 12 without selecting it, so a paste adds to the text. The 15
    // digits alone are too many, and the later 345 gives 12345.
    dlg.expenseEdit()->end(false);
    QTest::keyClick(dlg.expenseEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.expenseEdit()->text(), "12");
    ASSERT_EQ(msgs.shown.size(), 1u);
    // The two texts are joined so that the test does not depend on which of them names the pasted
    // amount.
    EXPECT_TRUE((msgs.shown[0].main + msgs.shown[0].detail).contains("貼り付けた金額")) << msgs.shown[0].main.toStdString();
    // A paste that fits goes in.
    QApplication::clipboard()->setText("345");
    QTest::keyClick(dlg.expenseEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.expenseEdit()->text(), "12345");
}

TEST_F(EntryDialogTest, BlankLineIsStoredOnlyAfterYes)
{
    openNew(QDate(2024, 4, 20));
    msgs.answers = {mrNo};
    // With no category, description or amount the dialog asks, instead of refusing as it does when
    // just some of them are missing.
    dlg.storeButton()->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    // This refers into msgs.shown, so it is read before the next click adds another message to
    // that container.
    const ShownMessage& q = msgs.shown[0];
    EXPECT_EQ(q.title, ApplicationTitle());
    EXPECT_EQ(q.main, ApplicationTitle());
    EXPECT_EQ(q.detail, "空白行として登録しますか？");
    EXPECT_EQ(q.icon, IconQuestion);
    EXPECT_EQ(q.buttons, BtnYes | BtnNo);
    EXPECT_EQ(ld.dataLines.Count(), 3);
    EXPECT_TRUE(calls.isEmpty());

    msgs.answers = {mrYes};
    dlg.storeButton()->click();
    EXPECT_EQ(msgs.shown.size(), 2u);
    ASSERT_EQ(ld.dataLines.Count(), 4);
    // A blank line still has the date, a serial, both books and 0 for each amount. It goes behind
    // the existing line of 04/20, at index 3.
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/20", 3, "", "", "0", "0", mainBook, mainBook));
    EXPECT_EQ(calls, QStringList{"stored:4:2024/04/20:3"});
}

// A transfer is typed on a book page: the partner is the chosen book, the category its kind.
TEST_F(EntryDialogTest, TransferFromTheMainBookOnTheBankPage)
{
    tmp.write("cldata/bank_note.dat", Cp932Lines({"預け入れ"}));
    tmp.write("cldata/tekiya2.dat", Cp932Lines({"文具"}));
    openNew(QDate(2024, 4, 10));
    clickItem(dlg.categoryList(), 1);
    // Gives the page change below a description to clear; without it the check for an empty field
    // would prove nothing.
    type(dlg.descriptionEdit(), "x");
    EXPECT_EQ(Items(dlg.pettyList()), (QStringList{"予備", "別口"}));
    EXPECT_EQ(Items(dlg.bankList()), (QStringList{"B1", "B2"}));

    // A page change clears the category and the description and shows the page's own list.
    clickPage(2);
    EXPECT_EQ(dlg.categoryEdit()->text(), "");
    EXPECT_EQ(dlg.descriptionEdit()->text(), "");
    // No category row is chosen on a book page, which the tag shows as -1.
    EXPECT_EQ(dlg.categoryTag(), -1);
    EXPECT_EQ(cell(1, 0), "預け入れ");
    clickItem(dlg.bankList(), 0);
    EXPECT_EQ(dlg.categoryEdit()->text(), "B1");
    EXPECT_EQ(dlg.categoryCaption()->text(), "預金出納帳簿");
    clickCell(1, 0);
    type(dlg.expenseEdit(), "1000");
    enter(dlg.expenseEdit());
    // The category field takes the kind of the chosen book, 預金, while its name B1 goes into the
    // partner fields, where a normal entry repeats its own book.
    EXPECT_EQ(ld.dataLines[2], Line("2024/04/10", 3, "預金", "預け入れ", "0", "1000", mainBook, "預金,B1"));

    // Back on the category page the chosen category returns with its descriptions.
    clickPage(0);
    EXPECT_EQ(dlg.categoryEdit()->text(), "仕入");
    EXPECT_EQ(dlg.categoryTag(), 1);
    EXPECT_EQ(cell(1, 0), "文具");
}

TEST_F(EntryDialogTest, TransferFromAPettyCashBookToTheMainBook)
{
    tmp.write("cldata/cash_note.dat", Cp932Lines({"補充"}));
    openNew(QDate(2024, 4, 12), BookKind::Petty, "予備");
    // The own book is left out; the main book is reached through its title.
    EXPECT_EQ(Items(dlg.pettyList()), (QStringList{CashBookTitle, "別口"}));
    EXPECT_EQ(Items(dlg.bankList()), (QStringList{"B1", "B2"}));
    EXPECT_EQ(dlg.pages()->tabText(0), "科目リスト");

    clickPage(1);
    // Row 0 has to give the main book as partner although it was chosen on the petty-cash page;
    // the category still follows the page and reads 小口現金.
    clickItem(dlg.pettyList(), 0);
    EXPECT_EQ(dlg.categoryCaption()->text(), "小口現金帳簿");
    clickCell(1, 0);
    type(dlg.incomeEdit(), "5000");
    enter(dlg.incomeEdit());
    EXPECT_EQ(ld.dataLines[2],
              Line("2024/04/12", 3, "小口現金", "補充", "5000", "0", "小口,予備", mainBook));

    // To another petty-cash book the partner stays a petty-cash book.
    clickItem(dlg.pettyList(), 1);
    type(dlg.descriptionEdit(), "移し");
    type(dlg.expenseEdit(), "100");
    enter(dlg.expenseEdit());
    // Stored behind the line of the same day at index 2, so at index 3, with serial 4 because four
    // lines were there before.
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/12", 4, "小口現金", "移し", "0", "100", "小口,予備", "小口,別口"));
}

TEST_F(EntryDialogTest, EditKeepsTheLineInPlaceOrMovesItWithItsDateAndCloses)
{
    tmp.write("cldata/tekiya2.dat", Cp932Lines({"文具"}));
    ASSERT_TRUE(dlg.prepareEdit(1));
    dlg.show();
    EXPECT_TRUE(dlg.editMode());
    EXPECT_EQ(date(), "2024/04/10");
    EXPECT_EQ(dlg.calendar()->findChild<QLabel*>("MonthCalendar2")->toolTip(), "2024/04/10");
    EXPECT_EQ(dlg.categoryEdit()->text(), "仕入");
    EXPECT_EQ(dlg.descriptionEdit()->text(), "摘要");
    // An amount stored as 0 is shown as an empty field, so an edited expense line does not seem to
    // have an income as well.
    EXPECT_EQ(dlg.incomeEdit()->text(), "");
    EXPECT_EQ(dlg.expenseEdit()->text(), "500");
    EXPECT_EQ((QStringList{panel(0), panel(1), panel(2), panel(3)}),
              (QStringList{BookKind::Main, CashBookTitle, BookKind::Main, CashBookTitle}));
    EXPECT_EQ(dlg.categoryList()->currentRow(), 1);
    EXPECT_EQ(dlg.categoryTag(), 1);
    EXPECT_EQ(cell(1, 0), "文具");

    type(dlg.expenseEdit(), "650");
    enter(dlg.expenseEdit());
    EXPECT_FALSE(dlg.isVisible()); // edit mode closes although 連続入力 is ticked
    // The index stays 1, but the serial changes from the fixture's 0 to 3. In edit mode the count
    // of lines includes the line being edited.
    EXPECT_EQ(ld.dataLines[1], Line("2024/04/10", 3, "仕入", "摘要", "0", "650", mainBook, mainBook));
    EXPECT_EQ(calls, QStringList{"stored:4:2024/04/10:1"});

    // A new date moves the line behind that day's entries, with a new serial.
    ASSERT_TRUE(dlg.prepareEdit(0));
    dlg.show();
    // The calendar already shows April, the month of the edited line, so day 20 means 2024/04/20.
    clickDay(20);
    dlg.storeButton()->click();
    EXPECT_FALSE(dlg.isVisible());
    // The line from index 0 is now last, behind the existing one of 04/20, and the others have
    // moved up. Its category 科目 is not in the list given to setCategories and is still kept.
    EXPECT_EQ(Lines(ld.dataLines),
              (QStringList{Line("2024/04/10", 3, "仕入", "摘要", "0", "650", mainBook, mainBook),
                           Entry("2024/04/20", "0", "700"),
                           Line("2024/04/20", 3, "科目", "摘要", "10000", "0", mainBook, mainBook)}));
}

// A transfer line opens on its partner's page with the partner chosen.
TEST_F(EntryDialogTest, EditOfATransferOpensOnThePartnersPage)
{
    tmp.write("cldata/bank_note.dat", Cp932Lines({"預け入れ"}));
    // This becomes index 3. Its partner is a bank book, which has to select page 2 and row 1, the
    // row of B2.
    ld.dataLines.Add(Entry("2024/04/25", "0", "3000", BookKind::Main, CashBookTitle, BookKind::Bank, "B2", "預金"));
    ASSERT_TRUE(dlg.prepareEdit(3));
    dlg.show();
    EXPECT_EQ(dlg.pages()->currentIndex(), 2);
    EXPECT_EQ(dlg.categoryEdit()->text(), "B2");
    EXPECT_EQ(dlg.bankList()->currentRow(), 1);
    EXPECT_EQ(cell(1, 0), "預け入れ");
    // Opening a line for editing leaves the plain caption; the one naming the kind of book is
    // checked in the tests that click a list item.
    EXPECT_EQ(dlg.categoryCaption()->text(), "科目");
    type(dlg.expenseEdit(), "3500");
    enter(dlg.expenseEdit());
    EXPECT_EQ(ld.dataLines[3], Line("2024/04/25", 4, "預金", "摘要", "0", "3500", mainBook, "預金,B2"));
}

TEST_F(EntryDialogTest, DeleteAsksAndOnYesRemovesTheLineAndCloses)
{
    // In new-entry mode the button does nothing.
    openNew(QDate(2024, 4, 10));
    dlg.deleteButton()->click();
    EXPECT_TRUE(msgs.shown.empty());
    dlg.hide();

    ld.modified = 0;
    ASSERT_TRUE(dlg.prepareEdit(1));
    dlg.show();
    msgs.answers = {mrNo};
    dlg.deleteButton()->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    const ShownMessage& q = msgs.shown[0];
    EXPECT_EQ(q.title, ApplicationTitle());
    // The question names the line by date, category and description, so the user can see which one
    // is about to go.
    EXPECT_EQ(q.main, "2024/04/10:仕入 摘要");
    EXPECT_EQ(q.detail, "削除していいですか？");
    EXPECT_EQ(q.icon, IconQuestion);
    EXPECT_EQ(q.buttons, BtnYes | BtnNo);
    EXPECT_EQ(ld.dataLines.Count(), 3);
    EXPECT_TRUE(dlg.isVisible());

    msgs.answers = {mrYes};
    // The remaining lines get their balance in the field behind the expense: 10000 after the
    // first, then 10000 - 700 = 9300.
    dlg.deleteButton()->click();
    // The book is recalculated: 10000 in, 700 out.
    EXPECT_EQ(Lines(ld.dataLines),
              (QStringList{"d04=,2024/04/02,0,科目,摘要,10000,0,10000," + mainBook + ',' + mainBook + ',',
                           "d04=,2024/04/20,0,科目,摘要,0,700,9300," + mainBook + ',' + mainBook + ','}));
    EXPECT_EQ(ld.modified, 1);
    EXPECT_EQ(calls, QStringList{"deleted"});
    EXPECT_FALSE(dlg.isVisible());
}

// The line is gone before the book is recalculated; a failing recalculation is shown and the dialog
// still closes, so that the gone line's index cannot be deleted a second time.
TEST_F(EntryDialogTest, DeleteWhoseRecalculationFailsIsReportedAndCloses)
{
    // The amount abc cannot be read as a number, which makes the recalculation after the delete
    // fail. The line sits at index 3, behind the one being deleted.
    ld.dataLines.Add(Entry("2024/04/25", "abc", "0"));
    ASSERT_TRUE(dlg.prepareEdit(1));
    dlg.show();
    msgs.answers = {mrYes};
    dlg.deleteButton()->click();
    // The first message is the question, the second the error. The deleted callback still has to
    // come, because the line is gone in spite of the error.
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].main, "エラー");
    EXPECT_TRUE(msgs.shown[1].detail.contains("abc")) << msgs.shown[1].detail.toStdString();
    EXPECT_EQ(ld.dataLines.Count(), 3);
    EXPECT_EQ(calls, QStringList{"deleted"});
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.editIndex(), -1);
}

// Registering writes the whole list, 38 lines, into the file of the chosen category.
TEST_F(EntryDialogTest, DoubleClickRegistersADescription)
{
    // The last two lines have no visible cell. They must survive when the list is written back, so
    // the file is compared as a whole.
    QStringList lines = DescriptionLines({{0, "文具"}, {36, "隠し1"}, {37, "隠し2"}});
    tmp.write("cldata/tekiya2.dat", Cp932Lines(lines));
    openNew(QDate(2024, 4, 10));
    // Without a category there is no file to write to, so the dialog shows a message and does not
    // ask for a text.
    clickCell(2, 3, true);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].main, "確認してください。");
    EXPECT_EQ(msgs.shown[0].detail, "科目を選択してください");

    clickItem(dlg.categoryList(), 1);
    msgs.shown.clear();
    msgs.texts = {"コピー用紙"};
    clickCell(2, 3, true);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].kind, "input");
    EXPECT_EQ(msgs.shown[0].title, "現金出納帳5-Zenicho Version5");
    EXPECT_EQ(msgs.shown[0].main, "摘要登録");
    EXPECT_EQ(cell(2, 3), "コピー用紙");
    lines[15] = "コピー用紙"; // column 2, row 4
    EXPECT_EQ(tmp.read("cldata/tekiya2.dat"), Cp932Lines(lines));

    // A character the file cannot hold is refused by name; the cell and the file stay.
    msgs.shown.clear();
    // CP932 has no code for this character. The text is asked for first and refused afterwards,
    // hence two messages.
    msgs.texts = {"寿司🍣"};
    clickCell(1, 0, true);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].detail, UnencodableNotice(u"🍣"));
    EXPECT_TRUE(msgs.shown[1].detail.contains("🍣"));
    EXPECT_EQ(cell(1, 0), "文具");
    EXPECT_EQ(tmp.read("cldata/tekiya2.dat"), Cp932Lines(lines));

    // The allowance book has its own files.
    ld.bookMode = static_cast<int>(BookMode::Allowance);
    msgs.texts = {"おやつ"};
    clickCell(1, 1, true);
    // The list in memory is written to the other file, so the new text appears together with the
    // lines loaded earlier from tekiya2.dat, the hidden ones included.
    EXPECT_EQ(tmp.read("cldata/tekiyb2.dat"), Cp932Lines(DescriptionLines({{0, "文具"}, {1, "おやつ"}, {15, "コピー用紙"}, {36, "隠し1"}, {37, "隠し2"}})));
}

TEST_F(EntryDialogTest, DescriptionFileThatCannotBeWrittenIsReported)
{
    // A file where the folder should be: nothing can be written below it.
    ASSERT_TRUE(QDir(tmp.path("cldata")).removeRecursively());
    tmp.write("cldata", "x");
    openNew(QDate(2024, 4, 10));
    clickItem(dlg.categoryList(), 0);
    msgs.texts = {"売上金"};
    clickCell(1, 0, true);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].main, "エラー");
    EXPECT_TRUE(msgs.shown[1].detail.contains("tekiya1.dat")) << msgs.shown[1].detail.toStdString();
    // The cell keeps the new text although the file could not be written, unlike a text that
    // cannot be encoded, which leaves the cell as it was.
    EXPECT_EQ(cell(1, 0), "売上金");
    EXPECT_EQ(tmp.read("cldata"), "x");
    EXPECT_EQ(ld.dataLines.Count(), 3);
}

TEST_F(EntryDialogTest, CalendarSetsTheDateAndTogglesHolidays)
{
    openNew(QDate(2024, 4, 10));
    QTest::mouseClick(dlg.calendar()->previousButton(), Qt::LeftButton);
    // Changing the month moves the entry date to the first of the new month; day 10 is not carried
    // over.
    EXPECT_EQ(date(), "2024/03/01");
    EXPECT_EQ(dlg.entryDate(), QDate(2024, 3, 1));
    QTest::mouseClick(dlg.calendar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(dlg.calendar()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(date(), "2024/05/01");
    QTest::mouseClick(dlg.calendar()->todayPanel(), Qt::LeftButton);
    EXPECT_EQ(date(), "2024/05/20");

    msgs.answers = {mrYes};
    // A click with Shift does two things: it sets the date like a plain click and asks whether to
    // change the holiday.
    clickDay(3, Qt::ShiftModifier);
    EXPECT_EQ(date(), "2024/05/03");
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].detail, "05月03日を休日として再設定しますか？");
    EXPECT_TRUE(holidays.IsHoliday(5, 3));
    EXPECT_EQ(tmp.read("config/SDAYLIST.DAT"), "05,03,\r\n");
}

TEST_F(EntryDialogTest, EscapeCloses)
{
    openNew(QDate(2024, 4, 10));
    dlg.activateWindow();
    // The key is sent to the description field and not to the dialog, so the field has to let
    // Escape through.
    QTest::keyClick(dlg.descriptionEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ld.dataLines.Count(), 3);
}

} // namespace
