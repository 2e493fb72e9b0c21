#pragma once
// The light report (TfrmReport): the results table of a document as it is shown, printed as a
// banded A4 report — the title on every page, operator, test site, instrument and date on the
// first, the column captions on every page, one band per table row drawn by the table's own cell
// renderer, the comments after the last row, the footer and the page number on every page.
//
// The header dialog measures the footer and the comment lines with the fonts and band width of
// this report (lightReportFits), so what it accepts is what prints on one line.
#include "BandReport.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace dv {

// The table rows the report prints; rows are numbered from 1 as in the table.
class LightReportRows
{
public:
    virtual ~LightReportRows() = default;
    virtual int rowCount() const = 0;
    virtual int shownNodeCount() const = 0;
    // The shown results whose status is a fail.
    virtual int failedNodeCount() const { return 0; }
    // The printed height of a row in millimetres, 0 for a row with nothing visible at the level.
    virtual double rowHeight(ReportCanvas &canvas, int row) = 0;
    // A result node's header row, printed together with the row after it.
    virtual bool isHeaderRow(int row) const { return false; }
    // The header row of the result a row belongs to; 0 for a header row or none.
    virtual int headerRowOf(int row) const { return 0; }
    // Draws a row: column 0 (the node number) and column 1 (the results).
    virtual void paintRow(ReportCanvas &canvas, const QRectF &column0, const QRectF &column1, int row) = 0;
};

struct LightReportHeader
{
    // Captions (language texts).
    QString title, operatorCaption, testSiteCaption, instrumentsCaption, typeCaption, modelCaption,
        serialCaption, producerCaption, dateCaption, commentCaption, pageCaption, numberCaption,
        resultsCaption;
    QString pageOfCaption; // "Page %1 of %2"; empty: the caption and the page number alone
    QString countForm;     // "Results: %1, failed: %2"; empty: no count after the table
    QString continuedCaption; // marks a result's header repeated on a new page ("(cont.)")
    QString placeDateCaption, signatureCaption; // the lines to sign under; empty: none
    // Values.
    QString operator1, operator2, testSite1, testSite2, type, model, serialNumber, producer, date, footer;
    QStringList comments; // the comments of the summary
    QImage logo;
};

// The fonts of the report's labels.
QFont lightReportFont(); // the report font: the footer, the comments, the page caption
QFont lightReportGridFont(bool bold = false); // the table's default font at its default size
QFont lightReportValueFont(int line); // operator and test-site lines 1 and 2 (also the dialog's edits)

enum class LightBand { Footer, Summary };
// Whether text fits on one line in share (0..1) of the band's width.
bool lightReportFits(LightBand band, const QString &text, double share);

// The outcome of checking the footer and comments before printing or on confirming the header.
struct LightHeaderCheck
{
    bool footerTooLong = false;
    bool commentsTooLong = false;
    bool ok() const { return !footerTooLong && !commentsTooLong; }
    // "msgFotComLong_35", "msgComentLong_35" or "msgFooterLong_35"; nullptr when all fits.
    const char *messageKey() const;
};
LightHeaderCheck checkLightHeader(const QString &footer, const QStringList &comments, double share);

// The report: rows may be null (a table that shows nothing).
ReportBuilder lightReport(LightReportHeader header, std::shared_ptr<LightReportRows> rows);

} // namespace dv
