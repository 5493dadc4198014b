#include "print/widgets/PrinterSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <vector>

namespace {

bool SameSheet(const QPageLayout& a, const QPageLayout& b)
{
    return a.pageSize().id() == b.pageSize().id() && a.pageSize().sizePoints() == b.pageSize().sizePoints()
           && a.orientation() == b.orientation();
}

// What the dialog gives for `queue` when the user changes nothing. Qt's dialog lists a queue's papers
// from the driver's default on, so that an untouched dialog hands back the default paper (A4) in place
// of ledger paper; an unshown dialog accepted at once tells which paper that is.
QPageLayout UntouchedLayout(const QString& queue, const QPageLayout& start)
{
    QPrinter probe(QPrinter::HighResolution);
    probe.setPrinterName(queue);
    probe.setPageLayout(start);
    QPrintDialog dialog(&probe);
    dialog.accept();
    return probe.pageLayout();
}

// Puts the template's paper in the paper list of the dialog's printer properties when they first
// show, for each queue chosen, so that the user sees the paper the job will have.
class ShowTemplatePaper final : public QObject {
public:
    explicit ShowTemplatePaper(QPageSize paper)
        : m_paper(std::move(paper))
    {
        qApp->installEventFilter(this);
    }
    ~ShowTemplatePaper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->inherits("QPrintPropertiesDialog"))
            return false;
        for (const QPointer<QObject>& seen : m_seen)
            if (seen == watched)
                return false;
        m_seen.emplace_back(watched);
        auto* papers = watched->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (!papers)
            return false;
        for (int k = 0; k < papers->count(); ++k) {
            const QPageSize listed = papers->itemData(k).value<QPageSize>();
            if (listed.isValid() && listed.id() == m_paper.id() && listed.id() != QPageSize::Custom) {
                papers->setCurrentIndex(k);
                break;
            }
        }
        return false;
    }

private:
    QPageSize m_paper;
    std::vector<QPointer<QObject>> m_seen;
};

} // namespace

bool RunPrinterSetup(QPrinter& printer, QWidget* parent)
{
    const QPageLayout start = printer.pageLayout();
    const ShowTemplatePaper showPaper(start.pageSize());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::NativeFormat
        && SameSheet(printer.pageLayout(), UntouchedLayout(printer.printerName(), start))) {
        QPageLayout kept = printer.pageLayout();
        kept.setPageSize(start.pageSize());
        kept.setOrientation(start.orientation());
        printer.setPageLayout(kept);
    }
    return true;
}
