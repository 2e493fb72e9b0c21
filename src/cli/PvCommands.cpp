#include "PvCommands.h"
#include "CliOutput.h"
#include "CliCommands.h"

#include "document/Document.h"
#include "i18n/TextLookup.h"
#include "link/FirmwareVariant.h"
#include "pv/PvAnalysis.h"
#include "results/ResultDecoder.h"

namespace dv::cli {

const char *const kPvAnalyseHelp =
    "Usage: dorvane-cli pv-analyse FILE [--mode iu|panel] -o OUT.txt [--xlsx OUT.xlsx]\n"
    "Writes the PV analysis table of the document FILE as the program's PV Analyse writes it: one\n"
    "line per raw result line of every result node, a TAB-separated column per measured quantity,\n"
    "CR LF line ends, \",\" as decimal separator in the data lines. --mode iu forces the I-U columns,\n"
    "--mode panel the power columns; without it the first PV result of the document decides.\n"
    "--xlsx also writes the table as a workbook (numbers as numbers). A document without result\n"
    "nodes gives an empty file. Status 2 when FILE is missing or has no PV result to choose a mode.\n";

int pvAnalyse(const QStringList &args, const TextLookup &lookup, const DocumentLoader &load, QTextStream &out,
              QTextStream &err)
{
    Q_UNUSED(out);
    auto usage = [&err](const QString &why) {
        err << "dorvane-cli: pv-analyse: " << why << "\n" << kPvAnalyseHelp;
        return Usage;
    };
    QString file, outPath, xlsxPath, modeName;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString *target) {
            if (i + 1 >= args.size())
                return false;
            *target = args[++i];
            return true;
        };
        if (a == u"-o" || a == u"--output") {
            if (!value(&outPath))
                return usage(QStringLiteral("-o needs a file"));
        } else if (a == u"--xlsx") {
            if (!value(&xlsxPath))
                return usage(QStringLiteral("--xlsx needs a file"));
        } else if (a == u"--mode") {
            if (!value(&modeName) || (modeName != u"iu" && modeName != u"panel"))
                return usage(QStringLiteral("--mode takes iu or panel"));
        } else if (a.startsWith(u'-')) {
            return usage(QStringLiteral("unknown option ") + a);
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("more than one file given"));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("no document given"));
    if (outPath.isEmpty())
        return usage(QStringLiteral("-o is required"));

    Document doc;
    if (!load(file, doc, kWrapColumns))
        return BadInput;
    LookupResultTexts texts(lookup);
    const QString variant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    PvAnalysisMode mode = modeName == u"panel" ? PvAnalysisMode::Panel : PvAnalysisMode::CurrentVoltage;
    if (modeName.isEmpty()) {
        bool found = false;
        for (const StructureNode *n : doc.structure.tree.nodesInTreeOrder()) {
            if ((n->item.Type == 23 || n->item.Type == 24)
                && pvAnalysisModeFor(pvSubModeOf(n->item, texts, variant), &mode)) {
                found = true;
                break;
            }
        }
        if (!found) {
            err << "dorvane-cli: " << file << ": no PV I-U or panel result to choose the analysis; give --mode\n";
            return BadInput;
        }
    }
    const PvAnalysisTable table = BuildAnalysisTable(doc, texts, variant, mode);
    QString error;
    if (!OutputTarget(outPath).writeThrough([&](const QString &path, QString *e) { return WriteAnalysisTable(path, table, e); },
                                            &error)) {
        err << "dorvane-cli: " << outPath << ": " << error << "\n";
        return CannotWrite;
    }
    if (!xlsxPath.isEmpty() && table.hasResultNode
        && !OutputTarget(xlsxPath).writeThrough([&](const QString &path, QString *e) { return WriteAnalysisWorkbook(path, table, e); },
                                                &error)) {
        err << "dorvane-cli: " << xlsxPath << ": " << error << "\n";
        return CannotWrite;
    }
    return Ok;
}

} // namespace dv::cli
