// The print pages show a session's state and hand the user's actions back.
#include "print/widgets/PreviewPane.h"
#include "print/widgets/PrintPages.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "components/GradientButton.h"

namespace {

// Puts a PrintSession into a chosen state, hands it to the settings page with showSession, and
// reads the controls back. In the other direction it clicks or fills the controls and reads the
// signals sent or the values offsets() returns. The report source answers with empty pages,
// because these checks turn on the kind, paper and months and not on ledger rows. The preview page
// is driven by itself, without a session.
struct NoSource final : ReportSource {
    BookPageData bookPages(int, const PrintSettings&) override { return {}; }
    MonthlyListData monthlyPages(const PrintSettings&) override { return {}; }
    FiguresPageData figuresPages() override { return {}; }
    BalancePageData balancePages() override { return {}; }
};

// The session is built from tmp and source, so both must be declared before it. A position in
// fiscal is also the number of a month box: 0 is April, 9 is January.
struct PrintPagesTest : ::testing::Test {
    TempDir tmp;
    NoSource source;
    PrintSession session{tmp.path("work"), &source};
    PrintSettingsPage page;
    const std::array<int, 12> fiscal{4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
};

TEST_F(PrintPagesTest, SettingsPageShowsTheKindsChoicesAndThePaperRows)
{
    session.open(BankBookReport, 6, fiscal);
    session.setPaper(1);
    // isVisible() is false for any child of a hidden window, so the page must be shown before the
    // visibility checks below mean anything.
    page.show();
    page.showSession(session);
    QStringList papers;
    for (int i = 0; i < page.paperSel()->count(); ++i)
        papers << page.paperSel()->itemText(i);
    EXPECT_EQ(papers, (QStringList{"A4用紙", "コクヨ勘定帳", "コクヨ経費帳"}));
    EXPECT_EQ(page.paperSel()->currentIndex(), 1);
    EXPECT_FALSE(page.fontSel()->isEnabled());
    EXPECT_TRUE(page.evenFirstBox()->isVisible());
    EXPECT_TRUE(page.offsetBox(2)->isVisible());
    EXPECT_EQ(page.oddCaption()->text(), QStringLiteral("奇数ページ"));
    EXPECT_EQ(page.monthBox(0)->text(), QStringLiteral("4"));
    EXPECT_EQ(page.monthBox(9)->text(), QStringLiteral("1"));
    EXPECT_TRUE(page.monthBox(2)->isChecked());  // June, the listed month
    EXPECT_FALSE(page.monthBox(1)->isChecked());

    // Nothing here connects the session to the page, so the change of paper reaches the controls
    // through a second showSession.
    session.setPaper(0);
    page.showSession(session);
    EXPECT_FALSE(page.evenFirstBox()->isVisible());
    EXPECT_FALSE(page.offsetBox(2)->isVisible());
    EXPECT_TRUE(page.fontSel()->isEnabled());
    EXPECT_EQ(page.oddCaption()->text(), QStringLiteral("全体位置調整"));
}

TEST_F(PrintPagesTest, ControlsReportTheMonthOfTheirBoxAndTheOffsetsAsTheirShortestText)
{
    session.open(CashBookReport, 4, fiscal);
    page.showSession(session);
    // The spy starts after showSession, so signals sent while the controls are filled would not be
    // counted.
    QSignalSpy months(&page, &PrintSettingsPage::monthToggled);
    page.monthBox(10)->click(); // the eleventh fiscal month is February
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months[0][0].toInt(), 2);
    EXPECT_TRUE(months[0][1].toBool());

    QSignalSpy pages(&page, &PrintSettingsPage::pagesChanged);
    page.pagesButton(2)->click();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][0].toInt(), 2);

    // The boxes hold doubles but the header takes text: -1.5 keeps its decimal, while 12 becomes
    // "12" with no trailing zeros.
    page.offsetBox(0)->setValue(-1.5);
    page.offsetBox(1)->setValue(12);
    const StyleHeaderValues v = page.offsets();
    EXPECT_EQ(v.oddX, QStringLiteral("-1.5"));
    EXPECT_EQ(v.oddY, QStringLiteral("12"));
    EXPECT_EQ(v.evenX, QStringLiteral("0"));
    EXPECT_EQ(page.offsetBox(0)->minimum(), -100);
    EXPECT_EQ(page.offsetBox(0)->maximum(), 100);
}

TEST(PrintPreviewPageTest, ZoomButtonsPageButtonsAndThePrintingPanel)
{
    PrintPreviewPage preview;
    preview.show();
    QSignalSpy zoom(&preview, &PrintPreviewPage::zoomChosen);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(preview.zoomButton(i), Qt::LeftButton);
    ASSERT_EQ(zoom.size(), 4);
    // The signal carries the zoom in percent, not the button's index: the fourth button gives 200,
    // not 3.
    EXPECT_EQ(zoom[3][0].toInt(), 200);
    EXPECT_EQ(preview.zoomButton(0)->text(), QStringLiteral("50%"));

    QSignalSpy next(&preview, &PrintPreviewPage::nextPage), first(&preview, &PrintPreviewPage::firstPage);
    preview.nextButton()->click();
    preview.firstButton()->click();
    EXPECT_EQ(next.size(), 1);
    EXPECT_EQ(first.size(), 1);

    preview.setTabs({"4月", "5月", "6月"}, 1);
    EXPECT_EQ(preview.tabs()->currentIndex(), 1);
    // Made after setTabs, so that selecting tab 1 there is not taken for a user's choice.
    QSignalSpy tab(&preview, &PrintPreviewPage::tabChosen);
    QTest::mouseClick(preview.tabs(), Qt::LeftButton, {}, preview.tabs()->tabRect(2).center());
    ASSERT_EQ(tab.size(), 1);
    EXPECT_EQ(tab[0][0].toInt(), 2);

    preview.setPageButtonsVisible(false);
    EXPECT_FALSE(preview.nextButton()->isVisible());
    EXPECT_FALSE(preview.pageLabel()->isVisible());

    preview.setPrinting(true);
    EXPECT_TRUE(preview.printingShown());
    EXPECT_FALSE(preview.pane()->isVisible());
    preview.setPrinting(false);
    EXPECT_TRUE(preview.pane()->isVisible());
}

} // namespace
