#include "ReportCommands.h"
#include "CliOutput.h"

#include "CliCommands.h"
#include "ProReportCommand.h"
#include "document/Document.h"
#include "link/FirmwareVariant.h"
#include "reports/ReportHeaderData.h"
#include "reports/ReportTable.h"
#include "reports/StructurePrint.h"
#include "results/ResultDecoder.h"
#include "table/ResultsTable.h"
#include "table/StatusRollUp.h"
#include "table/TableExport.h"

#include <QDate>
#include <QFile>
#include <QImage>

namespace dv::cli {

const char *const kReportHelp =
    "Usage: dorvane-cli report light FILE [--item PATH] [--level full|medium|low] [--sub|--no-sub]\n"
    "                          [--date YYYY-MM-DD] [--logo IMAGE] -o OUT.pdf\n"
    "       dorvane-cli report structure FILE -o OUT.pdf\n"
    "       dorvane-cli report description FILE [--item PATH] [--level L] [--sub|--no-sub]\n"
    "                          [--date YYYY-MM-DD] -o OUT.txt\n"
    "light: the results report of the table as the program shows it for the item PATH (names from\n"
    "the root's children down, separated by \"/\"; default: the root), at the level (default full)\n"
    "and with or without the items below it (default --sub); header, comments and footer come from\n"
    "the document. structure: the structure print of the whole tree. description: the description\n"
    "file \"ExportForPDFPrint.txt\" that Print PRO report to PDF hands to its converter.\n"
    "--date sets the report date (default today). Status 0 written, 1 wrong usage, 2 document\n"
    "missing or damaged or no such item, 3 output not written.\n";

namespace {

struct ReportOptions
{
    QString kind, file, output, item, level = QStringLiteral("full"), logo;
    bool sub = true;
    QDate date = QDate::currentDate();
};

int usage(QTextStream &err, const QString &what)
{
    err << "dorvane-cli: report: " << what << "\n" << kReportHelp;
    return Usage;
}

// Long inspection texts are laid out to this many characters, as the export does by default.

// The document with its statuses rolled up, as a window shows it.
bool loadDocument(const ReportOptions &o, const ReportEnvironment &env, const ResultTexts &texts, Document &doc)
{
    if (!env.load(o.file, doc, kWrapColumns))
        return false;
    RollUpStatus(doc.structure.tree, texts, DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child));
    return true;
}

bool writePdf(const QString &path, const ReportBuilder &build, const QString &title, QTextStream &err)
{
    QString error;
    if (OutputTarget(path).writeThrough([&](const QString &file, QString *e) {
            return writeReportPdf(file, PageSetup(), build, title, e);
        }, &error))
        return true;
    err << "dorvane-cli: " << path << ": " << error << "\n";
    return false;
}

int writeStructure(const ReportOptions &o, const ReportEnvironment &env, QTextStream &err)
{
    const LookupResultTexts texts(*env.lookup);
    Document doc;
    if (!loadDocument(o, env, texts, doc))
        return BadInput;
    return writePdf(o.output, structurePrint(doc.structure.tree, env.text), o.file, err) ? Ok : CannotWrite;
}

// The light report and the description: the table of the item at the level, as the window
// shows it.
int writeTableReport(const ReportOptions &o, const ReportEnvironment &env, QTextStream &err)
{
    DetailLevel level;
    if (!detailLevelFromName(o.level, &level))
        return usage(err, QStringLiteral("--level takes full, medium or low"));
    QImage logo;
    if (!o.logo.isEmpty() && !logo.load(o.logo)) {
        err << "dorvane-cli: " << o.logo << ": not a picture this program can read\n";
        return BadInput;
    }
    const LookupResultTexts texts(*env.lookup);
    Document doc;
    if (!loadDocument(o, env, texts, doc))
        return BadInput;
    StructureNode *item = findItemByPath(doc.structure.tree, o.item);
    if (!item) {
        err << "dorvane-cli: " << o.file << ": no item \"" << o.item << "\"\n";
        return BadInput;
    }
    ResultsTable table;
    table.setLevel(level);
    table.setShowSub(o.sub);
    table.AssignRows(doc.structure.tree, item);
    table.CountRows();
    if (o.kind == u"light") {
        const ReportBuilder build = lightReport(lightReportHeader(env.text, doc, o.date, logo), printedTableRows(table, texts));
        return writePdf(o.output, build, o.file, err) ? Ok : CannotWrite;
    }
    const QByteArray bytes = reportDescription(table, texts, pdfDescriptionHeader(env.text, doc, o.date));
    QString error;
    if (!OutputTarget(o.output).write(bytes, &error)) {
        err << "dorvane-cli: " << o.output << ": " << error << "\n";
        return CannotWrite;
    }
    return Ok;
}

} // namespace

int report(const QStringList &argsIn, const ReportEnvironment &env, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out);
    if (!argsIn.isEmpty() && argsIn.first() == u"pro")
        return reportPro(argsIn.mid(1), env, out, err);
    QStringList args = argsIn;
    ReportOptions o;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        auto value = [&](QString &into) {
            if (args.isEmpty())
                return false;
            into = args.takeFirst();
            return true;
        };
        bool ok = true;
        if (a == u"-o" || a == u"--output")
            ok = value(o.output);
        else if (a == u"--item")
            ok = value(o.item);
        else if (a == u"--level")
            ok = value(o.level);
        else if (a == u"--logo")
            ok = value(o.logo);
        else if (a == u"--sub")
            o.sub = true;
        else if (a == u"--no-sub")
            o.sub = false;
        else if (a == u"--date") {
            QString d;
            ok = value(d);
            o.date = QDate::fromString(d, Qt::ISODate);
            if (!o.date.isValid())
                return usage(err, QStringLiteral("the date must be YYYY-MM-DD"));
        } else if (a.startsWith(u'-'))
            return usage(err, QStringLiteral("unknown option ") + a);
        else if (o.kind.isEmpty())
            o.kind = a;
        else if (o.file.isEmpty())
            o.file = a;
        else
            return usage(err, QStringLiteral("too many arguments"));
        if (!ok)
            return usage(err, a + QStringLiteral(" needs a value"));
    }
    if (o.kind.isEmpty() || o.file.isEmpty() || o.output.isEmpty())
        return usage(err, QStringLiteral("a report kind, a document and -o OUT are needed"));
    if (o.kind == u"structure")
        return writeStructure(o, env, err);
    if (o.kind == u"light" || o.kind == u"description")
        return writeTableReport(o, env, err);
    return usage(err, QStringLiteral("unknown report ") + o.kind);
}

} // namespace dv::cli
