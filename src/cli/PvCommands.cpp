/*
 * Writes the PV analysis table of a document as text, and optionally as a workbook. pvAnalyse
 * checks --mode and loads the document. With no mode given, it takes the mode from the first node
 * in tree order that pvAnalysisModeOf accepts. It then builds the table once and hands that same
 * table to both writers.
 */
#include "PvCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"
#include "DocumentCommands.h"

#include "core/document/Document.h"
#include "core/i18n/TextLookup.h"
#include "core/link/FirmwareVariant.h"
#include "core/pv/PvAnalysis.h"
#include "core/results/ResultDecoder.h"

namespace dv::cli {
namespace {

// Status: usage for a --mode other than iu or panel; BadInput when FILE fails to load or no mode
// can be chosen; CannotWrite when either output fails; Ok otherwise.
int pvAnalyse(const Call &call)
{
    const QString modeName = call.value(QStringLiteral("mode"));
    // isSet tells an absent --mode from a given one, so an explicitly empty value is rejected here
    // too.
    if (call.isSet(QStringLiteral("mode")) && modeName != u"iu" && modeName != u"panel")
        return call.usage(QStringLiteral("--mode takes iu or panel"));
    const QString file = call.arguments[0];
    Document doc;
    if (!loadDocument(call, file, doc))
        return BadInput;
    LookupResultTexts texts(call.texts.lookup());
    const QString variant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    // CurrentVoltage is only a starting value; without --mode the search below decides.
    PvAnalysisMode mode = modeName == u"panel" ? PvAnalysisMode::Panel : PvAnalysisMode::CurrentVoltage;
    if (modeName.isEmpty()) {
        bool found = false;
        for (const StructureNode *n : doc.structure.tree.nodesInTreeOrder()) {
            // The first node for which pvAnalysisModeOf returns true sets mode and ends the
            // search.
            if (pvAnalysisModeOf(doc, *n, texts, &mode)) {
                found = true;
                break;
            }
        }
        if (!found) {
            complain(call.err, file, QStringLiteral("no PV I-U or panel result to choose the analysis; give --mode"));
            return BadInput;
        }
    }
    const PvAnalysisTable table = buildAnalysisTable(doc, texts, variant, mode);
    const QString outPath = call.value(QStringLiteral("o"));
    QString error;
    if (!OutputTarget(outPath).writeThrough([&](const QString &path, QString *e) { return WriteAnalysisTable(path, table, e); },
                                            &error)) {
        complain(call.err, outPath, error);
        return CannotWrite;
    }
    // The workbook is written only when the table has a result node. Otherwise --xlsx is skipped
    // without a message and the status stays Ok.
    const QString xlsxPath = call.value(QStringLiteral("xlsx"));
    if (!xlsxPath.isEmpty() && table.hasResultNode
        && !OutputTarget(xlsxPath).writeThrough([&](const QString &path, QString *e) { return writeAnalysisWorkbook(path, table, e); },
                                                &error)) {
        complain(call.err, xlsxPath, error);
        return CannotWrite;
    }
    return Ok;
}

} // namespace

const CommandDef kPvAnalyseCommand{
    .names = {"pv-analyse"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {
        {{"mode"}, "iu|panel", "I-U or power columns (default: as the first PV result)"},
        {{"o", "output"}, "OUT.txt", "the table to write (\"-\": standard output)", OptionDef::Required},
        {{"xlsx"}, "OUT.xlsx", "also write the table as a workbook (numbers as numbers)"},
    },
    .summary = "the PV analysis table",
    .description =
        "Writes the PV analysis table of the document FILE as the program's PV Analyse writes it: one\n"
        "line per raw result line of every result node, a TAB-separated column per measured quantity,\n"
        "CR LF line ends, \",\" as decimal separator in the data lines. A document without result\n"
        "nodes gives an empty file. Status 2 when FILE is missing or has no PV result to choose a mode.\n",
    .run = pvAnalyse,
};

} // namespace dv::cli
