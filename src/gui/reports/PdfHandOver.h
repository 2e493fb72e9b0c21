#pragma once
// "Print PRO report to PDF": writes the report description "ExportForPDFPrint.txt" into the
// "PDF_Report" folder, runs the converter on it (our dorvane-pdf unless the setting
// "PdfConverter" names another program that reads the same file), waits for it while the
// window stays responsive, and opens "ExportForPDFPrint.pdf" with the desktop's viewer.
#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace dv {

class AppContext;

class PdfHandOver
{
public:
    // NotOpened: the PDF was written but no viewer took it (the user was told where it is).
    enum class Outcome { NoTable, PdfInUse, NoDescription, NoPdf, Opened, NotOpened };

    PdfHandOver(AppContext &ctx, QWidget *parent);

    // The converter the setting names, else dorvane-pdf beside the program.
    QString converterPath() const;
    QString folder() const; // "PDF_Report", created when missing

    // tableVisible: the document's results table is shown; describe gives the description's
    // bytes (empty when the table shows no result node).
    Outcome run(bool tableVisible, const std::function<QByteArray()> &describe);

    // Tests see what would be opened (the PDF, or its folder) instead of a viewer starting; the
    // hook answers whether a program took it.
    static void setOpenHook(std::function<bool(const QString &path)> hook);

private:
    AppContext &m_ctx;
    QWidget *m_parent;
};

// Whether another program holds the file open so that it cannot be replaced.
bool fileInUse(const QString &path);

} // namespace dv
