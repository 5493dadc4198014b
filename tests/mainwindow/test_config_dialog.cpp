// The settings dialog driven through its controls, alone and from the main window.
#include "app/MainWindow.h"
#include "app/SettingsDialog.h"
#include "common/WorkPaths.h"
#include "components/NumberEdit.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The message that drain() returns once Button4 has applied the settings. A question asked on the
// way comes before it in the list.
const QString Registered = QStringLiteral("task:現金出納帳-Zenicho Version5|環境設定を登録しました。");

template <class T>
T* Child(QWidget* parent, const QString& name)
{
    // ASSERT_NE would need a void function, so a missing control is reported with its name and
    // null is returned. Callers use the result at once, so the name has to match the control's
    // object name.
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// The number in the control's name is the calendar month, not the row: s1 is January's start even
// when April is the top row.
QDateEdit* S(QWidget* d, int m) { return Child<QDateEdit>(d, QStringLiteral("s%1").arg(m)); }
QDateEdit* E(QWidget* d, int m) { return Child<QDateEdit>(d, QStringLiteral("e%1").arg(m)); }
// Looking up QAbstractButton lets one helper serve push buttons, radio buttons and check boxes. A
// click toggles a check box, so its result depends on the state before.
void Click(QWidget* d, const char* name) { Child<QAbstractButton>(d, QString::fromLatin1(name))->click(); }

// Takes the addresses the program hands to the desktop instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name "open" given to setUrlHandler, so it must stay a
    // slot taking one QUrl. That lookup needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { opened << url; }
};

struct ConfigDialogTest : MainWindowFixture {
    // Runs the settings command with `drive` acting on the open dialog; a dialog left open is closed.
    void runConfig(const std::function<void(SettingsDialog*)>& drive)
    {
        bool seen = false;
        // openSettings blocks in the dialog's own event loop, so the work is queued first and runs
        // inside that loop. The lambda refers to locals of runConfig, so use this helper where the
        // dialog does open; a test that expects a refusal calls openSettings directly.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves just the lambda, not the test; seen then stays false and is
            // checked after openSettings returns.
            ASSERT_NE(d, nullptr);
            seen = true;
            drive(d);
            // Without this, a dialog left open by drive would keep openSettings from returning and
            // the test would hang.
            if (d->isVisible())
                d->reject();
        });
        w->openSettings();
        EXPECT_TRUE(seen);
    }
};

TEST_F(ConfigDialogTest, FillsFromTheYearWithRowsInFiscalOrder)
{
    LedgerData ld;
    // The fiscal year starts in April 2013, so January to March belong to 2014.
    SetFiscalYear(ld, 2013, 4);
    ld.openingBalance = Currency::fromYen(50000);
    ld.monthLock[6] = 1;
    QDir().mkpath(work);
    const QString conf = tmp.write("work/zenicho.conf", "[FILE_DIR]=/d/a.exv\r\n[COMPANY_NAME]=X\r\n[OPTION2]=TRUE\r\n[Start_Opt_1]=1\r\n");
    SettingsDialog d(ld, conf);

    EXPECT_TRUE(Child<QRadioButton>(&d, "month_4")->isChecked());
    EXPECT_EQ(Child<NumberEdit>(&d, "NValEdit2")->AsInteger(), 2013);
    EXPECT_EQ(Child<NumberEdit>(&d, "NValEdit1")->AsInteger(), 50000);
    EXPECT_EQ(S(&d, 1)->date(), QDate(2014, 1, 1));
    EXPECT_TRUE(Child<QCheckBox>(&d, "l6")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&d, "l7")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&d, "opt2")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&d, "company_name")->text(), QStringLiteral("X"));
    EXPECT_TRUE(Child<QRadioButton>(&d, "opt1_1")->isChecked());
    // The start file is chosen only while the start option names it.
    EXPECT_FALSE(Child<QLineEdit>(&d, "wdir")->isEnabled());
    Click(&d, "start_opt_1_2");
    EXPECT_TRUE(Child<QLineEdit>(&d, "wdir")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&d, "Button3")->isEnabled());

    // April on top, March at the bottom, 30 pixels apart.
    const auto top = [&](int m) { return Child<QLabel>(&d, QStringLiteral("p%1").arg(m))->y(); };
    EXPECT_LT(top(4), top(5));
    EXPECT_EQ(top(5) - top(4), 30);
    // March is the twelfth row, eleven steps of 30 pixels below April.
    EXPECT_EQ(top(3) - top(4), 11 * 30);

    // Another start month moves its row to the top and sets whole months from it.
    const int first = top(4);
    Click(&d, "month_10");
    EXPECT_EQ(top(10), first);
    // Counting from October in row 0, April is six rows further down.
    EXPECT_EQ(top(4), first + 6 * 30);
    // rowOrder is indexed by row from 0 and holds calendar months, so its last element is the
    // month before the start month.
    EXPECT_EQ(d.rowOrder()[0], 10);
    EXPECT_EQ(d.rowOrder()[11], 9);
    EXPECT_EQ(S(&d, 10)->date(), QDate(2013, 10, 1));
    EXPECT_EQ(E(&d, 9)->date(), QDate(2014, 9, 30));
    // Choosing another start month in the dialog asks nothing; the question comes when the
    // settings are applied.
    EXPECT_TRUE(drain().isEmpty());
}

TEST_F(ConfigDialogTest, ClosingDayButtonAsksThenFillsOrRefuses)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    SettingsDialog d(ld, tmp.path("zenicho.conf"));
    // Only the start month's period is entered by hand. The button derives the others from its
    // closing day, the 20th.
    S(&d, 4)->setDate(QDate(2013, 3, 21));
    E(&d, 4)->setDate(QDate(2013, 4, 20));

    Click(&d, "Button2"); // answered No
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:開始月を基準に自動設定をしますか？")});
    // May still has the whole month it started with, so a No leaves the rows alone.
    EXPECT_EQ(S(&d, 5)->date(), QDate(2013, 5, 1));

    msgs.answers.push_back(mrYes);
    Click(&d, "Button2");
    drain();
    // Each period starts on the day after the previous closing day: May on 04/21, and March, the
    // last one, ends on 2014/03/20.
    EXPECT_EQ(S(&d, 5)->date(), QDate(2013, 4, 21));
    EXPECT_EQ(E(&d, 3)->date(), QDate(2014, 3, 20));

    E(&d, 4)->setDate(QDate(2013, 4, 29));
    msgs.answers.push_back(mrYes);
    Click(&d, "Button2");
    // The closing day is checked after the question has been answered, so both messages appear.
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:開始月を基準に自動設定をしますか？"),
                                    QStringLiteral("task:現金出納帳-Zenicho Version5|28日以降の場合は自動設定できません。"
                                                   "各月をクリックして設定して下さい")}));
    // The refusal keeps the rows of the earlier fill, closing on the 20th, instead of filling part
    // of them.
    EXPECT_EQ(S(&d, 5)->date(), QDate(2013, 4, 21));

    msgs.answers.push_back(mrYes);
    Click(&d, "Button1");
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:月末締に自動設定をしますか？")});
    // The month-end button also replaces the start month's own dates, which had been typed in as
    // 03/21 to 04/29.
    EXPECT_EQ(S(&d, 4)->date(), QDate(2013, 4, 1));
    EXPECT_EQ(E(&d, 4)->date(), QDate(2013, 4, 30));
}

TEST_F(ConfigDialogTest, ARefusedOrderCheckLeavesTheYearAsItWas)
{
    LedgerData ld;
    SetFiscalYear(ld, 2013, 4);
    ld.openingBalance = Currency::fromYen(50000);
    // A full copy of the year, to compare with after the refused attempt.
    const LedgerData before = ld;
    const QString conf = tmp.path("zenicho.conf");
    SettingsDialog d(ld, conf);
    // Shown without its own event loop, so the test can go on using it. The isVisible checks below
    // depend on this.
    d.show();
    // April ends on 04/30, so a May starting on 04/25 overlaps it and fails the order check.
    S(&d, 5)->setDate(QDate(2013, 4, 25));
    Child<NumberEdit>(&d, "NValEdit1")->SetValue(60000);
    msgs.answers.push_back(mrYes);
    Click(&d, "Button4");
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:開始月、開始残高を変更していいですか？"),
                                    QStringLiteral("task:確認してください。|5月の締日設定：前月より前になっています")}));
    EXPECT_EQ(ld.periodStart, before.periodStart);
    // The new balance was valid by itself, but applying is all or nothing: the refused period
    // holds it back too.
    EXPECT_EQ(ld.openingBalance, before.openingBalance);
    EXPECT_EQ(ld.modified, 0);
    // The settings file belongs to the same step and is not written when the check fails.
    EXPECT_FALSE(QFileInfo::exists(conf));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.applied());

    // No to the question stops before the order check.
    Click(&d, "Button4");
    // The list of answers is empty here, which the scripted messages take as No.
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:開始月、開始残高を変更していいですか？")});

    // Mended and applied: the fraction of the balance is cut off.
    S(&d, 5)->setDate(QDate(2013, 5, 1));
    // 1234.6 tells cutting from rounding: the year gets 1234, where rounding would give 1235.
    Child<NumberEdit>(&d, "NValEdit1")->SetValue(1234.6L);
    Child<QCheckBox>(&d, "l4")->setChecked(true);
    msgs.answers.push_back(mrYes);
    Click(&d, "Button4");
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:開始月、開始残高を変更していいですか？"), Registered}));
    EXPECT_EQ(ld.openingBalance, Currency::fromYen(1234));
    EXPECT_EQ(ld.monthLock[4], 1);
    EXPECT_EQ(ld.modified, 1);
    EXPECT_TRUE(d.applied());
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(QFileInfo::exists(conf));
}

TEST_F(ConfigDialogTest, RefusedWhileACategorySearchIsActive)
{
    MainWindow& win = startWithYear();
    win.vs.categoryKey = QStringLiteral("消耗品費");
    win.openSettings();
    EXPECT_EQ(drain(), QStringList{QStringLiteral("task:確認|科目検索指定時は環境設定の変更はできません")});
    // The refusal comes before a dialog is created, so no modal window is left and runConfig is
    // not needed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ConfigDialogTest, AllowanceBookRenamesTheMainBookEverywhere)
{
    MainWindow& win = startWithYear();
    runConfig([](SettingsDialog* d) {
        Click(d, "opt1_2");
        Click(d, "Button4");
    });
    // Start month and opening balance are unchanged, so the settings are applied without a
    // question.
    EXPECT_EQ(drain(), QStringList{Registered});
    EXPECT_EQ(win.ld.bookTitle, AllowanceBookTitle);
    EXPECT_EQ(Field(win.ld.dataLines[0], F_BookName), AllowanceBookTitle);
    // The main book can stand on either side of an entry, so the partner field has to be renamed
    // along with the book field.
    EXPECT_EQ(Field(win.ld.dataLines[1], F_PartnerName), AllowanceBookTitle);
    // The view selects its book by name, so it must take the new title together with the lines.
    EXPECT_EQ(win.vs.bookName, AllowanceBookTitle);
    EXPECT_EQ(win.panel(StatusPanel::BookName), AllowanceBookTitle);
    EXPECT_EQ(win.ld.modified, 1);
    EXPECT_TRUE(QFileInfo::exists(WorkPaths::SettingsFile(win.env().workFolder)));
}

TEST_F(ConfigDialogTest, ClosingDayRetagsTheLinesAndRecalculates)
{
    MainWindow& win = startWithYear();
    // Main book before: 100000 − 30000 in April, − 1200 in May.
    EXPECT_EQ(win.ld.monthCarry[4], Currency::fromYen(70000));
    EXPECT_EQ(win.ld.monthCarry[5], Currency::fromYen(68800));

    // Closing on the 5th: May runs 04/06 … 05/05, so the lines of 05/07 and 05/09 belong to June.
    runConfig([this](SettingsDialog* d) {
        S(d, 4)->setDate(QDate(2024, 3, 6));
        E(d, 4)->setDate(QDate(2024, 4, 5));
        msgs.answers.push_back(mrYes);
        Click(d, "Button2");
        // The box is off when the dialog opens, as no settings file exists yet, so one click turns
        // it on.
        Click(d, "opt2");
        Child<QLineEdit>(d, "company_name")->setText(QStringLiteral("森商店"));
        Click(d, "Button4");
    });
    // The start date of April has moved, but its month number and the opening balance have not, so
    // the question about changing them does not appear.
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:開始月を基準に自動設定をしますか？"), Registered}));
    EXPECT_EQ(win.ld.periodEnd[3], QDate(2025, 3, 5));
    // The first line falls within 03/06 to 04/05 and keeps its tag; the two May lines change from
    // May to June.
    EXPECT_EQ(Field(win.ld.dataLines[0], F_MonthTag), QStringLiteral("d04="));
    EXPECT_EQ(Field(win.ld.dataLines[1], F_MonthTag), QStringLiteral("d06="));
    EXPECT_EQ(Field(win.ld.dataLines[2], F_MonthTag), QStringLiteral("d06="));
    // May has no main book entry left and carries April's 70000 on; the 1200 is now taken off in
    // June, giving 68800.
    EXPECT_EQ(win.ld.monthCarry[5], Currency::fromYen(70000));
    EXPECT_EQ(win.ld.monthCarry[6], Currency::fromYen(68800));
    // The settings were read again.
    EXPECT_TRUE(win.settings.negativeRed);
    EXPECT_EQ(win.panel(StatusPanel::Company), QStringLiteral("森商店"));
    // The first tab is named after the start month, not after the date its period starts on, which
    // is now in March.
    EXPECT_EQ(win.monthTabs()->tabText(1), QStringLiteral("4月"));
}

TEST_F(ConfigDialogTest, ClosedWithoutApplyingChangesNothing)
{
    MainWindow& win = startWithYear();
    // Copied before the dialog opens, so that the entries can be compared line by line afterwards.
    const LightStringList before = win.ld.dataLines;
    runConfig([](SettingsDialog* d) {
        Click(d, "month_1");
        // Button5 closes the dialog and drops the start month chosen just before, without asking.
        Click(d, "Button5");
    });
    EXPECT_TRUE(drain().isEmpty());
    EXPECT_EQ(win.ld.startMonth, 4);
    EXPECT_EQ(win.ld.modified, 0);
    for (int i = 0; i < before.Count(); ++i)
        EXPECT_EQ(win.ld.dataLines[i], before[i]);
    // No settings file existed at the start, and closing without applying must not create one.
    EXPECT_FALSE(QFileInfo::exists(WorkPaths::SettingsFile(win.env().workFolder)));
}

TEST_F(ConfigDialogTest, ANewStartMonthRebuildsTheMonthTabs)
{
    MainWindow& win = startWithYear();
    runConfig([this](SettingsDialog* d) {
        Click(d, "month_1");
        // The question appears because the start month changes from 4 to 1; without this answer it
        // would count as No and nothing would be applied.
        msgs.answers.push_back(mrYes);
        Click(d, "Button4");
    });
    EXPECT_EQ(drain(), (QStringList{QStringLiteral("task:開始月、開始残高を変更していいですか？"), Registered}));
    EXPECT_EQ(win.ld.startMonth, 1);
    // With April as the start, January belonged to 2025. As the first month it moves into the
    // fiscal year itself, 2024.
    EXPECT_EQ(win.ld.periodStart[1], QDate(2024, 1, 1));
    // The month tabs are numbered from 1 in fiscal order, so January now comes first and December
    // last.
    EXPECT_EQ(win.monthTabs()->tabText(1), QStringLiteral("1月"));
    EXPECT_EQ(win.monthTabs()->tabText(12), QStringLiteral("12月"));
}

TEST_F(ConfigDialogTest, HelpOpensTheOnlineAddressOrTheOfflineManual)
{
    MainWindow& win = startWithYear();
    UrlCatcher catcher;
    // Both schemes are caught: the offline manual opens as a file address and the online help as
    // https.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    const QUrl offline = QUrl::fromLocalFile(win.env().programFolder + QStringLiteral("/help/zenicho/index.html"));

    // The settings file is rewritten between the calls and nothing is reloaded, so each call has
    // to read the address anew. A missing file and an empty key both lead to the offline manual.
    win.openOnlineHelp(); // no settings file
    tmp.write("work/zenicho.conf", "[OPTION2]=TRUE\r\n[ONLINE_HELP]=\r\n");
    win.openOnlineHelp(); // key empty
    tmp.write("work/zenicho.conf", "[ONLINE_HELP]=https://example.org/zenicho/manual.html\r\n");
    win.openOnlineHelp();
    win.openOfflineManual();
    // The handlers hold for the whole process, while the catcher is a local of this test, so they
    // are removed before it goes out of scope.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // The last address is the offline manual even though an online address is set:
    // openOfflineManual does not follow that key.
    EXPECT_EQ(catcher.opened,
              (QList<QUrl>{offline, offline, QUrl(QStringLiteral("https://example.org/zenicho/manual.html")), offline}));
}

} // namespace

#include "test_config_dialog.moc"
