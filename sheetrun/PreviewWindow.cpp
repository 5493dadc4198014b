/*
 * Shows a loaded sheet at a chosen zoom and sends it to a printer or, when none is installed, to a
 * PDF file. The constructor gives the pane the metrics of the likely target, then the zoom, then
 * the page, so the preview is measured for that paper before it is shown. Both the measuring and
 * the printing take paper and orientation from SheetPageLayout. The drawing itself is left to
 * PrintToPdf and PrintToPrinter, which report through a `problem` text shown in a message box.
 */
#include "sheetrun/PreviewWindow.h"

#include "print/render/PaperSizes.h"
#include "print/render/PrinterMetrics.h"
#include "print/widgets/PreviewPane.h"
#include "print/widgets/PrinterSetup.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Problem texts may carry CR LF; the message boxes here get plain LF.
QString WithLineBreaks(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The sheet of a PDF file: the whole paper can be drawn on.
PrinterMetrics PdfMetrics(const QPageLayout& layout, int screenDpiX, int screenDpiY)
{
    // The 1200 equals PdfDpi in sheetrun/SheetRunner.cpp, which PrintToPdf draws with; change both
    // together, or the preview is measured for another resolution than the file. Sizes are rounded
    // to whole millimetres.
    PrinterMetrics m;
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    m.printerDpiX = m.printerDpiY = Currency::fromYen(1200);
    m.physicalWmm = m.printableWmm = int(std::lround(mm.width()));
    m.physicalHmm = m.printableHmm = int(std::lround(mm.height()));
    m.screenDpiX = Currency::fromYen(screenDpiX);
    m.screenDpiY = Currency::fromYen(screenDpiY);
    return m;
}

// Used for the measured printer and for the one printed on, so both start from the same paper and
// orientation.
void SetUpPrinter(QPrinter& printer, const LoadedSheet& sheet)
{
    const QPageLayout layout = SheetPageLayout(sheet);
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
}

} // namespace

bool PreviewWindow::HavePrinter() { return !QPrinterInfo::availablePrinters().isEmpty(); }

PreviewWindow::PreviewWindow(LoadedSheet sheet, QWidget* parent) : QWidget(parent), m_sheet(std::move(sheet))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // With no data title the window reads "印刷"; the application title follows after " - " only
    // when there is one.
    const QString dataTitle = m_sheet.conf.dataTitle.isEmpty() ? QStringLiteral("印刷") : m_sheet.conf.dataTitle;
    setWindowTitle(m_sheet.conf.applicationTitle.isEmpty() ? dataTitle
                                                          : dataTitle + QStringLiteral(" - ") + m_sheet.conf.applicationTitle);
    if (!m_sheet.conf.iconFile.isEmpty() && QFileInfo::exists(m_sheet.conf.iconFile))
        setWindowIcon(QIcon(m_sheet.conf.iconFile));

    const bool printer = HavePrinter();
    m_print = new QPushButton(printer ? QStringLiteral("印刷(&P)") : QStringLiteral("PDF に保存(&P)"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::printSheet);
    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Each item carries its percentage as item data, which applyZoom reads back, so the caption
    // text is never parsed.
    m_zoom = new QComboBox(this);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Index 1 is 75%, the value given to setZoom below. It is set before the signal is connected
    // because applyZoom uses m_pane, which is still null here.
    m_zoom->setCurrentIndex(1);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &PreviewWindow::applyZoom);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addWidget(new QLabel(QStringLiteral("倍率"), this));
    bar->addWidget(m_zoom);
    bar->addStretch();
    if (!printer)
        bar->addWidget(new QLabel(QStringLiteral("プリンターがありません。PDF ファイルに保存します。"), this));
    bar->addWidget(close);

    m_pane = new PreviewPane(this);
    // Connected before showPage, so that a problem signalled from the first display on reaches the
    // user.
    connect(m_pane, &PreviewPane::drawProblem, this, [this](const QString& message) {
        QMessageBox::critical(this, windowTitle(), WithLineBreaks(message));
    });
    if (printer) {
        // This printer serves only for measuring and ends with the block; printSheet builds its
        // own. Without a default printer the first available one stands in, and HavePrinter has
        // just found the list not empty.
        QPrinter measured(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().constFirst()
                                                                  : QPrinterInfo::defaultPrinter(),
                          QPrinter::HighResolution);
        SetUpPrinter(measured, m_sheet);
        m_pane->setMetrics(MeasurePrinter(measured, logicalDpiX(), logicalDpiY()));
    } else {
        m_pane->setMetrics(PdfMetrics(SheetPageLayout(m_sheet), logicalDpiX(), logicalDpiY()));
    }
    m_pane->setZoom(75);
    m_pane->showPage(m_sheet.lines, m_sheet.page, m_sheet.file);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_pane, 1);

    // At most 720 × 960, less on a small screen: an available area of 1366 × 728 gives 720 × 668.
    QSize size(720, 960);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

void PreviewWindow::applyZoom() { m_pane->setZoom(m_zoom->currentData().toInt()); }

// The window closes only after a successful run. A cancelled dialog or a failure leaves it open,
// so the user can try again.
void PreviewWindow::printSheet()
{
    QString problem;
    if (!HavePrinter()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // completeBaseName cuts only the last suffix: "page.v2.txt" suggests "page.v2.pdf".
        const QString suggested = folder + u'/' + QFileInfo(m_sheet.file).completeBaseName() + QStringLiteral(".pdf");
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF に保存"), suggested,
                                                          QStringLiteral("PDF ファイル (*.pdf)"));
        if (path.isEmpty())
            return;
        if (!PrintToPdf(m_sheet, path, problem)) {
            QMessageBox::critical(this, windowTitle(), WithLineBreaks(problem));
            return;
        }
        close();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, m_sheet);
    if (!RunPrinterSetup(printer, this))
        return;
    if (!PrintToPrinter(m_sheet, printer, problem)) {
        QMessageBox::critical(this, windowTitle(), WithLineBreaks(problem));
        return;
    }
    close();
}
