// A print run as the window and the cli send it: pages drawn one after another, stopped on request.
#include "print/render/PrintJob.h"
#include "print/render/StyleRenderer.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>

// The user's "キャンセル" stops a run after the page in hand; the pages sent are counted.
TEST(PrintJob, ARunStopsWhenTheProgressSaysSo)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const RunPlan plan = PlanAllPagesRun(10, false);
    ASSERT_EQ(plan.pages.size(), 10u);
    std::vector<std::pair<int, int>> asked;
    const PrintJobResult result = PrintPages(
        writer, RenderTarget::printer(300), plan, PageSetup{}, QStringLiteral("s.sle"),
        [](const RunPage& p) {
            ReportPage page;
            page.pageNumber = p.page;
            page.lines = {QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"), QStringLiteral("0;0;0;0;line;10;10;50;10;0;実線;0;0;")};
            return page;
        },
        nullptr,
        [&](int sent, int planned) {
            asked.emplace_back(sent, planned);
            return sent < 3;
        });
    EXPECT_EQ(result.pagesSent, 3);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.problem, PrintCancelled);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 10}, {2, 10}, {3, 10}}));
}
