#pragma once
// The graph windows' Save As and Print: the file and print dialogs around the chart pictures.
#include <QList>

class QWidget;

namespace dv {

class AppContext;

// Save As of a graph window: asks for a PNG, SVG or PDF file and saves the picture there (PNG at
// twice the size); a failure is told with the text of "msgGraphNotSaved_35".
void askSavePicture(QWidget *parent, const AppContext &ctx, const QList<QWidget *> &widgets);
// Print of a graph window: the print dialog, then the picture on the page.
void askPrintPicture(QWidget *parent, const QList<QWidget *> &widgets, bool landscape);

} // namespace dv
