/*
 * Shows one print page on a paper-coloured sheet inside a scroll area. The setters store the page,
 * the printer metrics or the zoom and then run LayoutPreview, which works out the geometry, sizes
 * the two nested widgets and asks for a repaint. The inner widget's paint event comes back to
 * PaintPreview, which draws from the stored state.
 */
#include "print/widgets/PreviewPane.h"

#include <QPainter>
#include <QPaintEvent>

class PreviewPane::Surface final : public QWidget {
public:
    Surface(PreviewPane* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        // Qt does not erase the background of an opaque widget, so PaintPreview has to fill the
        // whole rectangle on each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_owner->PaintPreview(painter);
    }

private:
    PreviewPane* m_owner;
};

PreviewPane::PreviewPane(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PreviewPane"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    m_paper = new QWidget;
    m_paper->setObjectName(QStringLiteral("paperpanel"));
    m_paper->setAutoFillBackground(true);
    QPalette palette = m_paper->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    m_paper->setPalette(palette);
    m_surface = new Surface(this, m_paper);
    m_surface->setObjectName(QStringLiteral("PaintBox1"));
    setWidget(m_paper);
    setWidgetResizable(false);
    LayoutPreview();
}

QWidget* PreviewPane::surface() const
{
    return m_surface;
}

void PreviewPane::showPage(const StyleLines& lines, const PageSetup& page, const QString& styleFile)
{
    m_lines = lines;
    m_page = page;
    m_styleFile = styleFile;
    m_drawable = true;
    // A new page may report its own problem; a repaint or a zoom of the same page does not repeat
    // it.
    m_problemSaid = false;
    LayoutPreview();
}

void PreviewPane::clearPage()
{
    m_lines = NewBlankStyle();
    m_page = PageSetup();
    m_styleFile.clear();
    m_drawable = false;
    m_problemSaid = false;
    LayoutPreview();
}

void PreviewPane::setMetrics(const PrinterMetrics& metrics)
{
    m_metrics = metrics;
    LayoutPreview();
}

void PreviewPane::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 5, 200);
    LayoutPreview();
}

void PreviewPane::LayoutPreview()
{
    PrinterMetrics m = m_metrics;
    // The screen resolution goes into a copy, so m_metrics stays as the caller gave it.
    m.screenDpiX = Currency::fromYen(logicalDpiX());
    m.screenDpiY = Currency::fromYen(logicalDpiY());
    // Without the leading :: the name would find this member function instead of the free one.
    m_layout = ::LayoutPreview(m, m_zoom);
    m_paper->setFixedSize(m_layout.paper);
    m_surface->setGeometry(m_layout.surface);
    m_paper->update();
    m_surface->update();
}

void PreviewPane::PaintPreview(QPainter& painter)
{
    painter.fillRect(m_surface->rect(), Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the width and height given, so the right and
    // bottom edges would fall outside the widget without the -1.
    painter.drawRect(m_surface->rect().adjusted(0, 0, -1, -1));
    if (!m_drawable)
        return;
    RenderTarget target = RenderTarget::preview(logicalDpiX(), m_zoom);
    target.screenDpiY = Currency::fromYen(logicalDpiY());
    // Whole-number division drops the fraction: 96 dpi at 5 percent gives 4, not 4.8.
    target.previewDpiY = logicalDpiY() * m_zoom / 100;
    target.dpiY = Currency::fromYen(target.previewDpiY);
    // The template is measured from the sheet's corner, as the printer takes it: the surface shows the
    // printable part of the sheet where it lies.
    painter.translate(-m_layout.surface.topLeft());
    const DrawOutcome outcome = DrawPage(painter, target, m_lines, m_page, 0, &m_pictures);
    if (!outcome.ok() && !m_problemSaid) {
        // Set before the message is queued, so that another paint in between does not queue a
        // second one.
        m_problemSaid = true;
        // Said once the paint is over: a message box opened inside it would paint with this painter active.
        const QString problem = StyleLineProblem(m_styleFile, outcome.failedLine, outcome.detail);
        // With this pane as the context object, Qt drops the queued call if the pane is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this, problem] { emit drawProblem(problem); }, Qt::QueuedConnection);
    }
}
