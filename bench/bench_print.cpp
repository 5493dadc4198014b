// The page templates: parsing every shipped style, and drawing the busiest one, filled, on a 1200 dpi
// image and into a PDF.
#include "print/logic/StyleElement.h"
#include "print/logic/StyleFile.h"
#include "print/render/PrintJob.h"
#include "print/render/StyleRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace {

// The build has to define ZENICHO_STYLE_FOLDER as a string literal, because QStringLiteral accepts
// nothing else.
const QString Folder = QStringLiteral(ZENICHO_STYLE_FOLDER);

// A template as loaded, under its bare file name. Users work on copies of the lines, so all
// benchmarks start from the same text.
struct Shipped {
    QString name;
    StyleLines lines;
};

// Loaded on the first call and kept. The benchmarks call it before their timing loops, which keeps
// file reading out of the figures.
const std::vector<Shipped>& shipped()
{
    static const std::vector<Shipped> all = [] {
        std::vector<Shipped> out;
        for (const QString& name : QDir(Folder).entryList({QStringLiteral("*.sle"), QStringLiteral("*.slf")}, QDir::Files, QDir::Name))
            out.push_back({name, LoadStyle(QDir(Folder).filePath(name))});
        return out;
    }();
    return all;
}

const Shipped& busiest()
{
    const auto& all = shipped();
    // The folder must hold a template, since the end iterator of an empty list must not be
    // dereferenced. With equal line counts the first by name wins.
    return *std::max_element(all.begin(), all.end(), [](const Shipped& a, const Shipped& b) { return a.lines.size() < b.lines.size(); });
}

// Every placeholder filled with a long figure, as a page of large amounts would be.
StyleLines filled(StyleLines lines)
{
    // The two-digit suffix belongs to the match, so #abc, #abc07 and #abc_07 each become one
    // figure. A single digit does not: #abc7 turns into 12,345,6787.
    static const QRegularExpression placeholder(QStringLiteral("#[A-Za-z]+(_\\d\\d|\\d\\d)?"));
    static const QRegularExpression maxline(QStringLiteral("#maxline=\\d+"));
    for (QString& line : lines) {
        // This has to go first. The placeholder pattern also matches #maxline, and #maxline=20
        // would be left as 12,345,678=20.
        line.replace(maxline, QString());
        line.replace(placeholder, QStringLiteral("12,345,678"));
    }
    return lines;
}

void parseAll(const StyleLines& lines)
{
    // The header call gets a copy, so every iteration parses the same input. The copying is part
    // of the measured time.
    StyleLines copy = lines;
    benchmark::DoNotOptimize(ConvertAndReadHeader(copy));
    for (qsizetype i = 1; i < copy.size() && !copy[i].isEmpty(); ++i)
        benchmark::DoNotOptimize(ParseStyleElement(copy[i]));
}

void BM_ParseBusiestStyle(benchmark::State& state)
{
    const Shipped& style = busiest();
    for (auto _ : state)
        parseAll(style.lines);
    state.SetLabel(style.name.toStdString() + ", " + std::to_string(style.lines.size()) + " lines");
}
BENCHMARK(BM_ParseBusiestStyle)->Unit(benchmark::kMicrosecond);

// The mean over all shipped templates, each parsed once per iteration.
void BM_ParseEveryShippedStyle(benchmark::State& state)
{
    const auto& all = shipped();
    for (auto _ : state)
        for (const Shipped& style : all)
            parseAll(style.lines);
    // Counts templates, not passes: 10 iterations over 40 templates are 400 items, while the
    // reported time is for one pass over all 40.
    state.SetItemsProcessed(state.iterations() * int64_t(all.size()));
    state.SetLabel(std::to_string(all.size()) + " templates");
}
BENCHMARK(BM_ParseEveryShippedStyle)->Unit(benchmark::kMillisecond);

// Callers must draw the same object they pass here, because the header call receives it by
// reference and may convert it.
PageSetup setupOf(StyleLines& lines)
{
    PageSetup page;
    page.header = ConvertAndReadHeader(lines);
    return page;
}

void BM_DrawBusiestFilledOnImage1200(benchmark::State& state)
{
    StyleLines lines = filled(busiest().lines);
    const PageSetup page = setupOf(lines);
    const QRect pixels = WholeSheetLayout(page.header).fullRectPixels(1200);
    // Allocated and filled once, untimed. A sheet of 8 by 11 inches has 9600 by 13200 pixels,
    // about 507 MB at four bytes each.
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const RenderTarget target = RenderTarget::printer(1200);
    for (auto _ : state) {
        QPainter painter(&image);
        const DrawOutcome outcome = DrawPage(painter, target, lines, page);
        if (!outcome.ok())
            state.SkipWithError("the style did not draw");
    }
    state.SetLabel(busiest().name.toStdString() + " " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()));
}
BENCHMARK(BM_DrawBusiestFilledOnImage1200)->Unit(benchmark::kMillisecond);

void BM_DrawBusiestFilledIntoPdf(benchmark::State& state)
{
    StyleLines lines = filled(busiest().lines);
    const PageSetup page = setupOf(lines);
    const RenderTarget target = RenderTarget::printer(1200);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        // Resolution and layout must be set before the painter starts, because that begins the
        // first page.
        writer.setPageLayout(WholeSheetLayout(page.header));
        QPainter painter(&writer);
        DrawPage(painter, target, lines, page);
        // Ending the painter completes the PDF, so the size is read from a finished document.
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_DrawBusiestFilledIntoPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come before
    // it. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
