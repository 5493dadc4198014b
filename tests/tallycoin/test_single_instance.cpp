// One calculator per session: a second start says so once and opens no window, also when the first
// copy is another process.
#include "TallyFixture.h"
#include "tallycoin/TallycoinStart.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace {

int ShownWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<CalculatorWindow*>(w) && w->isVisible();
    return n;
}

} // namespace

using SingleInstanceTest = TallyFixture;

TEST_F(SingleInstanceTest, ASecondStartSaysSoOnceAndLeavesOneWindow)
{
    TallycoinRun first = StartTallycoin(Environment());
    ASSERT_TRUE(first.window);
    EXPECT_TRUE(messages.shown.empty());
    TallycoinRun second = StartTallycoin(Environment());
    EXPECT_FALSE(second.window);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, QStringLiteral("plain"));
    EXPECT_EQ(messages.shown[0].main, QStringLiteral("金種計算電卓プログラムはすでに起動しています。"));
    EXPECT_EQ(ShownWindows(), 1);

    // Once the first copy has ended the calculator starts again.
    first = {};
    TallycoinRun third = StartTallycoin(Environment());
    EXPECT_TRUE(third.window);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(SingleInstanceTest, TheRunningProgramHoldsTheLockForTheSession)
{
    QProcess calculator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    calculator.setProcessEnvironment(env); // XDG_DATA_HOME and XDG_RUNTIME_DIR of the fixture
    calculator.start(QStringLiteral(TALLYCOIN_EXE), {});
    ASSERT_TRUE(calculator.waitForStarted(10000));
    // The lock comes first; the window then makes the data folder and seeds it from its own folder.
    const QString lock = temp.path(QStringLiteral("run/tallycoin.lock"));
    const QString seeded = temp.path(QStringLiteral("home/Velor/Morivel5/style/金種計算A4.sle"));
    for (int i = 0; i < 200 && !(QFileInfo::exists(lock) && QFileInfo::exists(seeded)); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(QFileInfo::exists(seeded));

    TallycoinRun here = StartTallycoin(Environment());
    EXPECT_FALSE(here.window);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].main, QStringLiteral("金種計算電卓プログラムはすでに起動しています。"));

    calculator.kill();
    calculator.waitForFinished(10000);
}
