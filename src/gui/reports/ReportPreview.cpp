#include "ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace dv {
namespace {
ReportPreviewHook &previewHook()
{
    static ReportPreviewHook hook;
    return hook;
}
} // namespace

void setReportPreviewHook(ReportPreviewHook hook)
{
    previewHook() = std::move(hook);
}

void preparePrinter(QPrinter &printer, const PageSetup &setup)
{
    printer.setFullPage(true);
    printer.setPageLayout(setup.pageLayout());
}

QPrintPreviewDialog *makeReportPreview(QPrinter &printer, QWidget *parent, const QString &title, const PageSetup &setup,
                                       const ReportBuilder &build)
{
    preparePrinter(printer, setup);
    printer.setDocName(title);
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(title);
    // The page set-up dialog of the preview may change the paper; the report keeps its own
    // A4 layout in millimetres, so each repaint puts the printer back into full-page mode.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [setup, build](QPrinter *p) {
        p->setFullPage(true);
        renderReport(*p, setup, build);
    });
    dialog->resize(900, 1000);
    return dialog;
}

void showReportPreview(QWidget *parent, const QString &title, const PageSetup &setup, const ReportBuilder &build)
{
    if (previewHook()) {
        previewHook()(title, setup, build);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(makeReportPreview(printer, parent, title, setup, build));
    dialog->exec();
}

} // namespace dv
