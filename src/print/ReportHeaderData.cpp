/*
 * Fills the two report header structures from a document and a text lookup. Captions come from
 * language keys through the ReportText callback. Operator, test-site and footer lines come from
 * the document's header texts, the instrument data from its instrument, and the date is written in
 * a checked format. The light header also drops a footer or comments that checkLightHeader finds
 * too long, and carries the logo; the PDF header keeps both texts as they are.
 */
#include "ReportHeaderData.h"

#include "core/document/Document.h"
#include "core/reports/ReportHeader.h"


namespace dv {

QString reportDateFormat(const ReportText &text)
{
    // The form is accepted only when it holds all three of dd, MM and yyyy, in any order:
    // "MM/dd/yyyy" passes as it is, while an empty result from a missing key contains none of them
    // and falls back.
    const QString f = text("fmtReportDate_12");
    // A language file without the key, or with a form that drops the century, writes dd.MM.yyyy.
    return f.contains(QLatin1String("dd")) && f.contains(QLatin1String("MM")) && f.contains(QLatin1String("yyyy"))
        ? f
        : QStringLiteral("dd.MM.yyyy");
}

QString reportDateText(const QDate &date, const ReportText &text)
{
    // QDate::toString gives an empty string for an invalid date, so an unset date prints as
    // nothing.
    return date.toString(reportDateFormat(text));
}

LightReportHeader lightReportHeader(const ReportText &text, const Document &doc, const QDate &date, const QImage &logo)
{
    // The header texts and the instrument are read once up front; every field below is a plain
    // copy of a lookup or of these values.
    const ReportHeaderTexts t = headerTextsOf(doc);
    const HeaderInstrument instrument = headerInstrumentOf(doc);
    LightReportHeader h;
    h.title = text("qrlPageHeader_50");
    h.operatorCaption = text("qrlOperator_30");
    h.testSiteCaption = text("qrlTestSite_30");
    h.instrumentsCaption = text("qrlInstrumentsData_30");
    h.typeCaption = text("qrlType_8");
    h.modelCaption = text("qrlModel_8");
    h.serialCaption = text("qrlSerNo_12");
    h.producerCaption = text("qrlProducer_12");
    h.dateCaption = text("qrlTestDate_30");
    h.commentCaption = text("Comment_15");
    h.pageCaption = text("qrlPage_12");
    h.pageOfCaption = text("qrlPageOf_12");
    h.countForm = text("qrlResultCount_50");
    h.continuedCaption = text("qrlContinued_15");
    h.placeDateCaption = text("qrlPlaceDate_30");
    h.signatureCaption = text("qrlSignature_30");
    h.numberCaption = text("No_3");
    h.resultsCaption = text("Results_10");
    h.operator1 = t[HeaderText::Operator1];
    h.operator2 = t[HeaderText::Operator2];
    h.testSite1 = t[HeaderText::TestSite1];
    h.testSite2 = t[HeaderText::TestSite2];
    h.type = instrument.type;
    h.model = instrument.model;
    h.serialNumber = instrument.serialNumber;
    h.producer = instrument.producer;
    h.date = reportDateText(date, text);
    h.footer = t[HeaderText::Footer];
    h.comments = doc.reportComments;
    // What does not fit one printed line is left out, as the header dialog reported.
    const LightHeaderCheck check = checkLightHeader(h.footer, h.comments, HeaderLimits::kFooterOnConfirm);
    // The check uses the confirm-time footer limit, and a text over it is cleared whole rather
    // than shortened.
    if (check.footerTooLong)
        h.footer.clear();
    if (check.commentsTooLong)
        h.comments.clear();
    // The logo is taken as passed; a null image stays null in the header.
    h.logo = logo;
    return h;
}

PdfDescriptionHeader pdfDescriptionHeader(const ReportText &text, const Document &doc, const QDate &date)
{
    const ReportHeaderTexts t = headerTextsOf(doc);
    const HeaderInstrument instrument = headerInstrumentOf(doc);
    PdfDescriptionHeader h;
    h.titleCaption = text("qrlPageHeader_50");
    h.operatorCaption = text("qrlOperator_30");
    h.operator1 = t[HeaderText::Operator1];
    h.operator2 = t[HeaderText::Operator2];
    h.testSiteCaption = text("qrlTestSite_30");
    h.testSite1 = t[HeaderText::TestSite1];
    h.testSite2 = t[HeaderText::TestSite2];
    h.instrumentsCaption = text("qrlInstrumentsData_30");
    h.typeCaption = text("qrlType_8");
    h.typeValue = instrument.type;
    h.modelCaption = text("qrlModel_8");
    h.modelValue = instrument.model;
    h.serialCaption = text("qrlSerNo_12");
    h.serialValue = instrument.serialNumber;
    h.producerCaption = text("qrlProducer_12");
    h.producerValue = instrument.producer;
    h.dateCaption = text("qrlTestDate_30");
    h.dateValue = reportDateText(date, text);
    // This caption comes from "qrlComment_30", while the light header uses "Comment_15", so the
    // two comment captions can differ.
    h.commentCaption = text("qrlComment_30");
    h.comments = doc.reportComments;
    // Unlike the light header, the footer and comments are not checked against any length limit
    // here.
    h.footer = t[HeaderText::Footer];
    h.pageCaption = text("qrlPage_12");
    h.pageOfCaption = text("qrlPageOf_12");
    return h;
}

} // namespace dv
