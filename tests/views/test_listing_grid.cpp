// The listing grid: captions, row records, the hidden record column, padding rows, red balances, selection.
#include "views/widgets/ListingGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A line of -1 means that the row stands for no ledger line, as with carried balances and totals.
ListingRow Row(QChar marker, std::array<QString, 6> cells, int line = -1)
{
    ListingRow r;
    r.marker = marker;
    r.cells = std::move(cells);
    r.lineIndex = line;
    return r;
}

// Three rows and the end marker, which the grid shows as a fourth. Only row 2 belongs to a ledger
// line, number 7, and only its balance is negative; the tests below rely on both.
Listing Sample()
{
    Listing l;
    l.rows.push_back(Row(u'+', {"", "", "■前月繰越", "", "", "1,000"}));
    l.rows.push_back(Row(u'-', {"04月01日(月)", "交通費", "タクシー", "", "3,000", "-2,000"}, 7));
    l.rows.push_back(Row(u'+', {"", "", "【合  計】", "0", "3,000", ""}));
    l.endMarker = true;
    return l;
}

class ListingGridTest : public ::testing::Test {
protected:
    // The size is fixed and the window really shown, because the tests measure the viewport and
    // read pixels from it. If it is not exposed in time, the ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        grid.resize(1100, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Grid rows count from 1 and model rows from 0; the conversion is made here. The rectangle is
    // in the viewport's coordinates.
    QRect CellRect(int gridRow, int column) { return grid.visualRect(grid.model()->index(gridRow - 1, column)); }
    // Counts clearly red pixels. The limits are wide enough to take in the softened edges of
    // letters, yet leave out black text and the blue of the fixed cells. The rectangle is used
    // directly as image coordinates, which holds where one logical pixel is one image pixel.
    int RedPixels(const QRect& r)
    {
        const QImage img = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return n;
    }

    ListingGrid grid;
};

TEST_F(ListingGridTest, CaptionsAndFixedColour)
{
    const QStringList captions{"日　付", "科　目", "摘　要", "収　入", "支　出", "差引残高"};
    // Captions start at column 1; column 0 holds the marker.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal).toString(), captions[c - 1]);
    grid.setListing(Sample());
    const QImage header = grid.horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(grid.columnViewportPosition(2) + grid.columnWidth(2) - 4, 16), QColor(0, 128, 192));
    const QImage cells = grid.viewport()->grab().toImage();
    EXPECT_EQ(cells.pixelColor(CellRect(3, 0).bottomRight() - QPoint(2, 2)), QColor(0, 128, 192));
    EXPECT_EQ(grid.verticalHeader()->sectionSize(0), 20);
}

TEST_F(ListingGridTest, RecordsMarkersAndHiddenRecordColumn)
{
    const Listing l = Sample();
    grid.setListing(l);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid.rowRecord(r), l.rows[static_cast<size_t>(r - 1)].rowRecord());
    // The six cells and the ledger line's index, each followed by a semicolon. The empty income
    // still takes its place.
    EXPECT_EQ(grid.rowRecord(2), "04月01日(月);交通費;タクシー;;3,000;-2,000;7;");
    // Row 4 is the end marker: it shows "=" in the marker column but has no record.
    EXPECT_EQ(grid.rowRecord(4), "");
    EXPECT_EQ(grid.model()->index(3, 0).data().toString(), "=");
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "-");

    EXPECT_TRUE(grid.isColumnHidden(7));
    // Giving the hidden column a width must not bring it into view, and its width goes on being
    // reported as 0.
    grid.setColumnWidthAt(7, 133);
    grid.setColumnWidthAt(2, 200);
    EXPECT_TRUE(grid.isColumnHidden(7));
    EXPECT_EQ(grid.columnWidthAt(7), 0);
    EXPECT_EQ(grid.columnWidthAt(2), 200);
    // Column 3 was not touched and keeps its default width.
    EXPECT_EQ(grid.columnWidthAt(3), 169);
}

TEST_F(ListingGridTest, RowCountNeverBelowWhatFits)
{
    grid.setListing(Sample());
    // Rows are 20 pixels high. More than 4 must fit, since the sample fills 4 with its end marker
    // and the test would otherwise see no padding rows.
    const int fit = grid.viewport()->height() / 20;
    ASSERT_GT(fit, 4);
    EXPECT_EQ(grid.model()->rowCount(), fit);

    grid.resize(1100, 600);
    // Lets the resize be delivered before the rows are counted again.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), grid.viewport()->height() / 20);
    grid.resize(1100, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), fit);

    Listing many;
    // Far more rows than fit and no end marker, so the count is exactly the listing's own, without
    // padding.
    for (int i = 0; i < 100000; ++i)
        many.rows.push_back(Row(u'+', {"", "", "x", "1", "", "1"}, i));
    grid.setListing(many);
    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.rowRecord(100000), ";;x;1;;1;99999;");
}

TEST_F(ListingGridTest, NegativeBalanceRedOnlyWithTheOption)
{
    grid.setListing(Sample());
    const QRect negative = CellRect(2, 6);
    const QRect positive = CellRect(1, 6);
    grid.clearSelection(); // the selected row would sit on the highlight colour
    // Checked first with the option off, so that the red found later can only come from switching
    // it on.
    EXPECT_EQ(RedPixels(negative), 0);
    grid.setNegativeRed(true);
    EXPECT_TRUE(grid.negativeRed());
    EXPECT_GT(RedPixels(negative), 5);
    EXPECT_EQ(RedPixels(positive), 0);
    // Model row 1 is grid row 2, the one with -2,000. The row above it holds 1,000 and stays black
    // with the option on.
    EXPECT_EQ(grid.model()->index(1, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(grid.model()->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

TEST_F(ListingGridTest, RowOneSelectedAndDoubleClickNamesTheRow)
{
    grid.setListing(Sample());
    // A new listing selects row 1 by itself. That row is the carried balance, which has no ledger
    // line, hence -1.
    EXPECT_EQ(grid.currentGridRow(), 1);
    EXPECT_EQ(grid.selectedLineIndex(), -1);

    QSignalSpy spy(&grid, &ListingGrid::rowDoubleClicked);
    const QPoint p = CellRect(2, 3).center();
    // A single click comes first, as it would from a user; only the double click may send the
    // signal, and it carries the row counted from 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(grid.currentGridRow(), 2);
    EXPECT_EQ(grid.selectedLineIndex(), 7);

    // A new listing goes back to row 1 at the top.
    grid.scrollToBottom();
    grid.setListing(Sample());
    EXPECT_EQ(grid.currentGridRow(), 1);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
}

} // namespace

// A description longer than its column ends in "…" and shows whole in a tool tip; a short one and an
// amount get none.
TEST_F(ListingGridTest, ALongDescriptionIsElidedAndShownWholeInAToolTip)
{
    Listing l = Sample();
    const QString whole = QStringLiteral("東京駅から新宿の取引先まで、雨のためタクシーを利用（領収書あり）");
    l.rows[1].cells[2] = whole;
    grid.setListing(l);
    // Makes the column far too narrow for the text, so that it has to be cut.
    grid.setColumnWidth(3, 120);
    QAbstractItemDelegate* delegate = grid.itemDelegate();
    // The delegate is called directly and not through the view, so the style option has to be
    // filled here. The metrics are set along with the font because they decide whether a text
    // fits.
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.font = grid.font();
    option.fontMetrics = QFontMetrics(grid.font());
    // Tool tips come and go on timers: wait for the one asked for, or for none.
    const auto toolTipOf = [&](int gridRow, int column) {
        // A tip left from the call before would be taken for the answer to this one, so it has to
        // be gone first.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QModelIndex index = grid.model()->index(gridRow - 1, column);
        option.rect = grid.visualRect(index);
        QHelpEvent help(QEvent::ToolTip, option.rect.center(), grid.viewport()->mapToGlobal(option.rect.center()));
        delegate->helpEvent(&help, &grid, option, index);
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, 200);
        // An empty string stands for no tip, which is what the two short cells below expect.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(toolTipOf(2, 3), whole);
    EXPECT_EQ(toolTipOf(2, 2), QString()); // 交通費 fits
    EXPECT_EQ(toolTipOf(2, 5), QString());
}
