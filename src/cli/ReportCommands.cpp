/*
 * Produces three reports of a document from one command: the structure print as a PDF, the light
 * results report as a PDF, and the description text file. report reads the options and the date,
 * then dispatches by kind. Every kind loads the document through loadRolledUp, so statuses are
 * rolled up before anything is printed. The light report and the description share a ResultsTable
 * built for the chosen item, level and --sub. PDFs go through writePdf, while the description
 * bytes go straight through OutputTarget.
 */
#include "ReportCommands.h"
#include "CliOutput.h"

#include "CliCommands.h"
#include "CliTexts.h"
#include "DocumentCommands.h"
#include "ExportCommands.h"
#include "core/document/Document.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/ResultDecoder.h"
#include "core/table/ResultsTable.h"
#include "core/table/StatusRollUp.h"
#include "core/table/TableExport.h"
#include "print/ReportHeaderData.h"
#include "print/ReportTable.h"
#include "print/StructurePrint.h"

#include <QDate>
#include <QFile>
#include <QImage>

namespace dv::cli {

namespace {

// What report gathers from the command line; date stays today unless --date is given.
struct ReportOptions
{
    QString kind, file, output, logo;
    TableSelection table;
    QDate date = QDate::currentDate();
};

// The document with its statuses rolled up, as a window shows it.
bool loadRolledUp(const Call &call, const QString &file, const ResultTexts &texts, Document &doc)
{
    if (!loadDocument(call, file, doc))
        return false;
    // The roll-up changes the statuses in memory only; nothing here writes FILE back.
    RollUpStatus(doc.structure.tree, texts, DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child));
    return true;
}

// Writes with a default PageSetup. A failure is reported through complain and gives false, which
// callers turn into CannotWrite.
bool writePdf(const QString &path, const ReportBuilder &build, const QString &title, QTextStream &err)
{
    QString error;
    if (OutputTarget(path).writeThrough([&](const QString &file, QString *e) {
            return writeReportPdf(file, PageSetup(), build, title, e);
        }, &error))
        return true;
    complain(err, path, error);
    return false;
}

int writeStructure(const ReportOptions &o, const Call &call)
{
    const LookupResultTexts texts(call.texts.lookup());
    Document doc;
    if (!loadRolledUp(call, o.file, texts, doc))
        return BadInput;
    // The document's file name, as given, becomes the PDF title.
    return writePdf(o.output, structurePrint(doc.structure.tree, call.texts.byKey()), o.file, call.err) ? Ok : CannotWrite;
}

// The light report and the description: the table of the item at the level, as the window
// shows it.
int writeTableReport(const ReportOptions &o, const Call &call)
{
    QImage logo;
    // The logo is checked first, so a bad picture gives BadInput before the document is read; no
    // --logo leaves a null image.
    if (!o.logo.isEmpty() && !logo.load(o.logo)) {
        complain(call.err, o.logo, QStringLiteral("not a picture this program can read"));
        return BadInput;
    }
    const LookupResultTexts texts(call.texts.lookup());
    Document doc;
    if (!loadRolledUp(call, o.file, texts, doc))
        return BadInput;
    StructureNode *item = findItemByPath(doc.structure.tree, o.table.item);
    if (!item) {
        complain(call.err, o.file, QStringLiteral("no item \"%1\"").arg(o.table.item));
        return BadInput;
    }
    ResultsTable table;
    // Level and --sub are set before AssignRows fills the rows from the item, and CountRows runs
    // after that fill.
    table.setLevel(o.table.level);
    table.setShowSub(o.table.sub);
    table.AssignRows(doc.structure.tree, item);
    table.CountRows();
    // Any other kind reaching here is description, since report sends only light and description
    // to this function.
    if (o.kind == u"light") {
        const ReportBuilder build = lightReport(lightReportHeader(call.texts.byKey(), doc, o.date, logo), printedTableRows(table, texts));
        return writePdf(o.output, build, o.file, call.err) ? Ok : CannotWrite;
    }
    // The description is plain bytes, written without the PDF writer.
    const QByteArray bytes = reportDescription(table, texts, pdfDescriptionHeader(call.texts.byKey(), doc, o.date));
    QString error;
    if (!OutputTarget(o.output).write(bytes, &error)) {
        complain(call.err, o.output, error);
        return CannotWrite;
    }
    return Ok;
}

int report(const Call &call)
{
    ReportOptions o;
    o.kind = call.arguments[0];
    o.file = call.arguments[1];
    o.output = call.value(QStringLiteral("o"));
    o.logo = call.value(QStringLiteral("logo"));
    // A bad table selection returns Usage directly, without going through call.usage.
    if (!readTableSelection(call, o.table))
        return Usage;
    if (call.isSet(QStringLiteral("date"))) {
        // Only the ISO form YYYY-MM-DD parses; anything else gives an invalid date and a usage
        // error.
        o.date = QDate::fromString(call.value(QStringLiteral("date")), Qt::ISODate);
        if (!o.date.isValid())
            return call.usage(QStringLiteral("the date must be YYYY-MM-DD"));
    }
    if (o.kind == u"structure")
        return writeStructure(o, call);
    if (o.kind == u"light" || o.kind == u"description")
        return writeTableReport(o, call);
    // An unknown kind is caught only after the other options and the date have passed.
    return call.usage(QStringLiteral("unknown report ") + o.kind);
}

} // namespace

// tableOptions supplies --item, --level and --sub; the description kind writes text, not PDF, to
// --o.
const CommandDef kReportCommand{
    .names = {"report"},
    .arguments = {"light|structure|description", "FILE"},
    .required = 2,
    .options = tableOptions() + QList<OptionDef>{
        {{"date"}, "YYYY-MM-DD", "the report date (default today)"},
        {{"logo"}, "IMAGE", "a logo on the results report"},
        {{"o", "output"}, "OUT", "the PDF, or the text file of description", OptionDef::Required},
    },
    .summary = "the printed reports and the PDF description",
    .description =
        "light: the results report of the table as the program shows it for the item (default: the\n"
        "root), at the level (default full) and with or without the items below it (default --sub);\n"
        "header, comments and footer come from the document. structure: the structure print of the\n"
        "whole tree (--item, --level and --sub do not apply). description: the description file\n"
        "\"ExportForPDFPrint.txt\" that Print PRO report to PDF hands to its converter.\n"
        "Status 0 written, 1 wrong usage, 2 document missing or damaged or no such item, 3 output\n"
        "not written.\n",
    .run = report,
    .drawing = Drawing::Fonts,
};

} // namespace dv::cli
