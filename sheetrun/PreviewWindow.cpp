#include "sheetrun/PreviewWindow.h"

#include "print/render/PaperSizes.h"
#include "print/render/PrinterMetrics.h"
#include "print/widgets/PreviewPane.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString WithLineBreaks(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The sheet of a PDF file: the whole paper can be drawn on.
PrinterMetrics PdfMetrics(const QPageLayout& layout, int screenDpiX, int screenDpiY)
{
    PrinterMetrics m;
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    m.printerDpiX = m.printerDpiY = Currency::fromYen(1200);
    m.physicalWmm = m.printableWmm = int(std::lround(mm.width()));
    m.physicalHmm = m.printableHmm = int(std::lround(mm.height()));
    m.screenDpiX = Currency::fromYen(screenDpiX);
    m.screenDpiY = Currency::fromYen(screenDpiY);
    return m;
}

void SetUpPrinter(QPrinter& printer, const LoadedSheet& sheet)
{
    const QPageLayout layout = SheetPageLayout(sheet);
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
}

} // namespace

bool PreviewWindow::HavePrinter() { return !QPrinterInfo::availablePrinters().isEmpty(); }

PreviewWindow::PreviewWindow(LoadedSheet sheet, QWidget* parent) : QWidget(parent), FSheet(std::move(sheet))
{
    setObjectName(QStringLiteral("PreviewWindow"));
    const QString dataTitle = FSheet.conf.dataTitle.isEmpty() ? QStringLiteral("印刷") : FSheet.conf.dataTitle;
    setWindowTitle(FSheet.conf.applicationTitle.isEmpty() ? dataTitle
                                                          : dataTitle + QStringLiteral(" - ") + FSheet.conf.applicationTitle);
    if (!FSheet.conf.iconFile.isEmpty() && QFileInfo::exists(FSheet.conf.iconFile))
        setWindowIcon(QIcon(FSheet.conf.iconFile));

    const bool printer = HavePrinter();
    FPrint = new QPushButton(printer ? QStringLiteral("印刷(&P)") : QStringLiteral("PDF に保存(&P)"), this);
    FPrint->setObjectName(QStringLiteral("printButton"));
    FPrint->setDefault(true);
    connect(FPrint, &QPushButton::clicked, this, &PreviewWindow::printSheet);
    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    FZoom = new QComboBox(this);
    for (int percent : {50, 75, 100, 125, 150, 200})
        FZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    FZoom->setCurrentIndex(1);
    connect(FZoom, &QComboBox::currentIndexChanged, this, &PreviewWindow::ZoomChange);

    auto* bar = new QHBoxLayout;
    bar->addWidget(FPrint);
    bar->addWidget(new QLabel(QStringLiteral("倍率"), this));
    bar->addWidget(FZoom);
    bar->addStretch();
    if (!printer)
        bar->addWidget(new QLabel(QStringLiteral("プリンターがありません。PDF ファイルに保存します。"), this));
    bar->addWidget(close);

    FPane = new PreviewPane(this);
    connect(FPane, &PreviewPane::drawProblem, this, [this](const QString& message) {
        QMessageBox::critical(this, windowTitle(), WithLineBreaks(message));
    });
    if (printer) {
        QPrinter measured(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().constFirst()
                                                                  : QPrinterInfo::defaultPrinter(),
                          QPrinter::HighResolution);
        SetUpPrinter(measured, FSheet);
        FPane->setMetrics(MeasurePrinter(measured, logicalDpiX(), logicalDpiY()));
    } else {
        FPane->setMetrics(PdfMetrics(SheetPageLayout(FSheet), logicalDpiX(), logicalDpiY()));
    }
    FPane->setZoom(75);
    FPane->showPage(FSheet.lines, FSheet.page, FSheet.file);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(FPane, 1);

    QSize size(720, 960);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

void PreviewWindow::ZoomChange() { FPane->setZoom(FZoom->currentData().toInt()); }

void PreviewWindow::printSheet()
{
    QString problem;
    if (!HavePrinter()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString suggested = folder + u'/' + QFileInfo(FSheet.file).completeBaseName() + QStringLiteral(".pdf");
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF に保存"), suggested,
                                                          QStringLiteral("PDF ファイル (*.pdf)"));
        if (path.isEmpty())
            return;
        if (!PrintToPdf(FSheet, path, problem)) {
            QMessageBox::critical(this, windowTitle(), WithLineBreaks(problem));
            return;
        }
        close();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, FSheet);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PrintToPrinter(FSheet, printer, problem)) {
        QMessageBox::critical(this, windowTitle(), WithLineBreaks(problem));
        return;
    }
    close();
}
