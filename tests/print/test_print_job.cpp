// A print run as the window and the cli send it: pages drawn one after another, stopped on request.
#include "print/render/PrintJob.h"
#include "print/render/StyleRenderer.h"

#include "support/TempDir.h"

#include <QBuffer>
#include <QImage>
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

// A picture is decoded once a run: the PDF holds it once however many pages draw it (the PDF writer
// shares an image only when it is the very same decoded picture).
TEST(PrintJob, APictureIsDecodedOnceForTheWholeRun)
{
    TempDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.path(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const PrintJobResult result = PrintPages(writer, RenderTarget::printer(300), PlanAllPagesRun(3, false), PageSetup{},
                                             QStringLiteral("s.sle"), [&](const RunPage& p) {
                                                 ReportPage page;
                                                 page.pageNumber = p.page;
                                                 page.lines = {QStringLiteral("header;Ver1.1;0;0;9;0;0;100;"),
                                                               QStringLiteral("1;0;0;0;image;20;10;20;10;1;0;0;%1;").arg(path)};
                                                 return page;
                                             });
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    EXPECT_EQ(result.pagesSent, 3);
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
}
