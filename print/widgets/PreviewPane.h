// The print preview: the sheet at the chosen zoom with the printable area on it, drawn by the
// style renderer exactly as the printer page is.
#pragma once

#include "print/logic/PageGeometry.h"
#include "print/logic/StyleFile.h"
#include "print/render/Pictures.h"
#include "print/render/StyleRenderer.h"

#include <QScrollArea>

class PreviewPane : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    // The page to show; `styleFile` names it in messages. Repaints.
    void showPage(const StyleLines& lines, const PageSetup& page, const QString& styleFile);
    // Back to the state before the first style: a blank sheet.
    void clearPage();
    void setMetrics(const PrinterMetrics& metrics);
    const PrinterMetrics& metrics() const { return m_metrics; }
    // 5 to 200 percent.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    PictureCache& pictures() { return m_pictures; }
    // The geometry of the last layout, for the window and the tests.
    const PreviewLayout& layout() const { return m_layout; }
    QWidget* surface() const;

signals:
    // A line of the style could not be drawn; said once per page shown, after the paint that found it.
    void drawProblem(const QString& message);

private:
    class Surface;
    friend class Surface;
    void LayoutPreview();
    void PaintPreview(QPainter& painter);

    QWidget* m_paper = nullptr;
    Surface* m_surface = nullptr;
    PrinterMetrics m_metrics;
    PreviewLayout m_layout;
    int m_zoom = 100;
    StyleLines m_lines;
    PageSetup m_page;
    QString m_styleFile;
    bool m_drawable = false;
    bool m_problemSaid = false;
    PictureCache m_pictures;
};
