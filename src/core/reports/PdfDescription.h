#pragma once
// "ExportForPDFPrint.txt": the description of a results report that a converter program turns
// into "ExportForPDFPrint.pdf". UTF-8 without byte-order mark, CR LF after every line but the
// last: the header lines ("Title_caption: " … "Page_caption: ", "PageOf_caption: " and, with a
// logo, "Logo_value: "), the separator "===" and the rows
// of the results table, their cells joined with TAB. The numbers of result headers carry their
// header colour (" #EBA056", " #F0D575", " #FFFFC8") so the converter can shade them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

inline constexpr char kPdfDescriptionFile[] = "ExportForPDFPrint.txt";
inline constexpr char kPdfReportFile[] = "ExportForPDFPrint.pdf";

struct PdfDescriptionHeader
{
    QString titleCaption;
    QString operatorCaption, operator1, operator2;
    QString testSiteCaption, testSite1, testSite2;
    QString instrumentsCaption;
    QString typeCaption, typeValue;
    QString modelCaption, modelValue;
    QString serialCaption, serialValue;
    QString producerCaption, producerValue;
    QString dateCaption, dateValue;
    QString commentCaption;
    QStringList comments;
    QString footer;
    QString pageCaption;
    // Beyond the header lines above, after "Page_caption: ": the page count's form ("Page %1 of
    // %2", written as "PageOf_caption: ") and the header logo's picture file ("Logo_value: ",
    // only when a logo is set). A converter that does not know them skips them.
    QString pageOfCaption;
    QString logoPath;
};

// The whole file. tableRows holds the table from its title row ("No_3", "Results_10") on.
// A table that shows no result node gives an empty file.
QByteArray pdfDescriptionBytes(const PdfDescriptionHeader &header, const QList<QStringList> &tableRows,
                               bool anyResultShown);

// What a converter reads back.
struct PdfDescription
{
    // Header lines by key, without ": " ("Title_caption", "Operator value_1", …).
    QList<QPair<QString, QString>> fields;
    QStringList comments; // "Comment_value_1" … in order
    QList<QStringList> tableRows;

    QString value(const QString &key) const;
};
PdfDescription parsePdfDescription(const QByteArray &bytes);
// Why bytes are no description a converter should print (empty when they are one): a
// description is UTF-8 text without NUL bytes that starts with the title line and has the "==="
// line before the table; an empty file (a table that showed no result) is one too. Random bytes
// or another text are refused rather than printed as a blank page.
QString pdfDescriptionProblem(const QByteArray &bytes);

// A table cell's colour suffix: the cell without it and the colour ("#EBA056"; empty for none).
QPair<QString, QString> splitColourSuffix(const QString &cell);

} // namespace dv
