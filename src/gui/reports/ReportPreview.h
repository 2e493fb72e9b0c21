#pragma once
// The reports' standard preview: Qt's print preview dialog showing a band report, from which the
// user prints to any printer or to a PDF file. Every report of the program opens through here.
#include "print/BandReport.h"

#include <functional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace dv {

// Gives a printer the report's page (A4 portrait by default) with the origin at the paper's
// corner, as the report engine expects.
void preparePrinter(QPrinter &printer, const PageSetup &setup);

// The preview dialog of a report, not yet shown; printer must outlive it.
QPrintPreviewDialog *makeReportPreview(QPrinter &printer, QWidget *parent, const QString &title, const PageSetup &setup,
                                       const ReportBuilder &build);

// Opens the preview modally. Returns when the user closes it.
void showReportPreview(QWidget *parent, const QString &title, const PageSetup &setup, const ReportBuilder &build);

// Tests replace the modal preview: the hook receives what the preview would show.
using ReportPreviewHook = std::function<void(const QString &title, const PageSetup &, const ReportBuilder &)>;
void setReportPreviewHook(ReportPreviewHook hook);

} // namespace dv
