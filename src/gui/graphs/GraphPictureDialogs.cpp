/*
 * Wraps the shared picture functions in user dialogs. Save As asks for a path and passes it to
 * savePicture, and Print sets up a printer and hands it to printPicture once the dialog is
 * accepted.
 */
#include "GraphPictureDialogs.h"

#include "charts/GraphPicture.h"
#include "core/app/AppContext.h"
#include "gui/shell/MessageBoxes.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace dv {

void askSavePicture(QWidget *parent, const AppContext &ctx, const QList<QWidget *> &widgets)
{
    // The menu caption is reused as the dialog title, with its accelerator ampersand removed.
    const QString path = QFileDialog::getSaveFileName(parent, ctx.text("gmGraphSaveAs_15").remove(u'&'), QString(),
                                                      QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"));
    // A cancelled dialog gives an empty path, so nothing is saved and nothing is reported.
    if (path.isEmpty())
        return;
    QString error;
    if (!savePicture(widgets, path, 2, &error))
        warnUser(parent, ctx.text("msgGraphNotSaved_35").arg(path, error));
}

void askPrintPicture(QWidget *parent, const QList<QWidget *> &widgets, bool landscape)
{
    QPrinter printer(QPrinter::ScreenResolution); // the charts' own units, as for a PDF
    if (landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        printPicture(widgets, printer);
}

} // namespace dv
