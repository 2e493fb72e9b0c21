/*
 * Runs the document commands and holds the reading of documents that other commands share.
 * loadDocument takes the root and unknown captions from the language's texts and, unless
 * --no-decode is given, a decoder chain; a failed read becomes one message naming the file and
 * line. saveTo hands the output name to OutputTarget and reports attachment files that were not
 * carried over. The CommandDef constants at the end bind each command's names, arguments and
 * options to its run function and help text.
 */
#include "DocumentCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"

#include "core/document/DocumentReader.h"
#include "core/document/DocumentWriter.h"
#include "core/document/LogImport.h"
#include "core/document/PackageImport.h"
#include "core/document/ReadProblemText.h"
#include "core/graphs/ItemGraphs.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/DisplayLines.h"
#include "core/results/RenderingDecoder.h"
#include "core/structure/ItemType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dv::cli {
namespace {

// Lists the set bits among 0 to 39 as numbers joined by commas: bits 2 and 5 give "2,5". An empty
// mask gives an empty text, which dumpFields skips.
QString maskText(const MeasureMask &mask)
{
    QStringList bits;
    for (int b = 0; b < 40; ++b)
        if (mask.test(b))
            bits << QString::number(b);
    return bits.join(u',');
}

void dumpFields(const TStructItemData &item, const QString &indent, QTextStream &out)
{
    // The names follow ItemSetting's order, so setting i is printed under kSettingNames[i].
    static const char *kSettingNames[kItemSettingCount] = {"Phase", "CrossSection", "WiringType", "InsulationType",
                                                           "CircuitBreaker", "TripOutTime", "RcdType",
                                                           "NominalCurrent", "DiffCurrent"};
    // An empty value prints nothing, so only fields with content appear.
    auto field = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            out << indent << "- " << name << ": " << value << "\n";
    };
    for (int i = 0; i < kItemSettingCount; ++i)
        field(kSettingNames[i], item.setting(ItemSetting(i)));
    // Number is shown only when it differs from "1". ProtVer and ShowIndex are shown only when
    // nonzero, and Created only when set.
    if (item.Number != u"1")
        field("Number", item.Number);
    field("Comment", item.Comment);
    field("MeasureMask", maskText(item.MeasureMask));
    if (item.ProtVer)
        field("ProtVer", QString::number(item.ProtVer));
    if (item.ShowIndex)
        field("ShowIndex", QString::number(item.ShowIndex));
    if (item.ProtData_DE.Created)
        field("Created", QStringLiteral("True"));
    if (!item.GraphString.isEmpty())
        field("GraphString", item.GraphString);
}

int dump(const Call &call)
{
    Document doc;
    // The tree is still printed after a failed read, whose message has already been written; the
    // status is then BadInput.
    const bool ok = loadDocument(call, call.arguments[0], doc);
    const bool fields = call.isSet(QStringLiteral("fields"));
    QTextStream &out = call.out;
    // walk visits the root too, unlike info's counts, and each level adds two blanks of indent.
    doc.structure.tree.walk([&](StructureNode &n) {
        const QString indent(n.level() * 2, u' ');
        out << indent << n.item.ID << ' ' << n.item.Type << ' ' << n.item.Name << "\n";
        const QString inner = indent + QStringLiteral("  ");
        // The fields come before the display lines ("| ") and the raw lines ("> "), all one step
        // further in than the item.
        if (fields)
            dumpFields(n.item, inner, out);
        for (const QString &line : n.item.ResText)
            out << inner << "| " << line << "\n";
        for (const QString &line : n.item.FP_Strings)
            out << inner << "> " << line << "\n";
    });
    return ok ? Ok : BadInput;
}

int info(const Call &call)
{
    Document d;
    // A document that cannot be read has no facts to print: only the message.
    if (!loadDocument(call, call.arguments[0], d))
        return BadInput;
    QTextStream &out = call.out;
    out << "Version: " << d.version << "\n";
    out << "CodePage: " << d.codePage << "\n";
    // Indexed by field number minus one, because instrumentField counts from 1.
    static const char *kInstrument[] = {"Type code", "Name", "Model", "Firmware", "Hardware", "Field 6",
                                        "Serial number", "Firm data", "User data", "Doc. ver.", "Cal. date"};
    for (int k = 1; k <= DocInstrument::Count; ++k)
        if (!d.instrumentField(k).isEmpty())
            out << "Instrument " << kInstrument[k - 1] << ": " << d.instrumentField(k) << "\n";
    // header and headerInstrument are zero-based arrays, printed with numbers from 1.
    for (int k = 1; k <= DocHeader::Count; ++k)
        if (!d.header[size_t(k - 1)].isEmpty())
            out << "Header " << k << ": " << d.header[size_t(k - 1)] << "\n";
    for (int k = 1; k <= DocHeaderInstr::Count; ++k)
        if (!d.headerInstrument[size_t(k - 1)].isEmpty())
            out << "Header instrument " << k << ": " << d.headerInstrument[size_t(k - 1)] << "\n";
    out << "Report comment lines: " << d.reportComments.size() << "\n";
    int items = 0, results = 0, rawLines = 0;
    // The root is left out of every count. results counts the items of a measurement type, and
    // rawLines adds up the raw result lines of all items.
    d.structure.tree.walk([&](StructureNode &n) {
        if (n.isRoot())
            return;
        ++items;
        if (isMeasurementType(n.item.Type))
            ++results;
        rawLines += int(n.item.FP_Strings.size());
    });
    out << "Items: " << items << "\n";
    out << "Result nodes: " << results << "\n";
    out << "Raw result lines: " << rawLines << "\n";
    return Ok;
}

// Saves a document as the output named on the command line: a regular file safely (with its
// attachments), anything else (standard output, a device, a FIFO) written directly.
int saveTo(Document &doc, const QString &given, const Call &call)
{
    SaveResult result;
    const OutputTarget target(given);
    // writeThrough calls the callback with the path to write. Its return value replaces the
    // callback's ok, so a failure of the target itself also counts, with its error in systemError.
    result.ok = target.writeThrough([&](const QString &path, QString *error) {
        result = saveDocument(doc, path);
        *error = result.systemError;
        return result.ok;
    }, &result.systemError);
    if (!result.ok) {
        complain(call.err, given, call.texts.text("cliNotWritten_60").arg(result.systemError));
        return CannotWrite;
    }
    // Lost attachments are reported but do not change the status, because the document itself was
    // written.
    for (const QString &f : result.attachmentErrors)
        complain(call.err, f, QStringLiteral("attachment file not carried over"));
    return Ok;
}

int convert(const Call &call)
{
    // The output may be the second argument or -o. "convert a b" and "save a -o b" both give two
    // files; "convert a b -o c" gives three and "convert a" one, both wrong usage.
    const QStringList files = call.arguments + call.options.values(QStringLiteral("o"));
    if (files.size() != 2)
        return call.usage(QStringLiteral("give an input and an output file"));
    Document doc;
    if (!loadDocument(call, files[0], doc))
        return BadInput;
    return saveTo(doc, files[1], call);
}

int importLog(const Call &call)
{
    const QString logPath = call.arguments[0];
    QFile log(logPath);
    // A folder, a missing file and a file that does not open all get the same message.
    if (!QFileInfo(logPath).isFile() || !log.open(QIODevice::ReadOnly)) {
        complain(call.err, logPath, call.texts.text("cliNoSuchFile_60"));
        return BadInput;
    }
    const LogConversion conversion = ConvertLog(log.readAll(), call.texts.text("Result_10"));
    Document doc;
    ReadOptions options;
    options.rootCaption = call.texts.text("AllItems_15");
    options.unknownCaption = call.texts.text("UnKnown_15");
    // The converted exchange text is read like a document file. Its instrument fields are then
    // replaced by the log's identification.
    ReadDocument(conversion.exchange, doc, options);
    doc.instrument = conversion.identification;
    // The document is written before completeness is checked, so an incomplete log still leaves
    // what was read in the output and then returns BadInput. Because -o is Required, parseCommand
    // has already made sure it has a value.
    if (const int status = saveTo(doc, call.value(QStringLiteral("o")), call); status != Ok)
        return status;
    if (!conversion.complete) {
        complain(call.err, logPath, call.texts.text("cliLogIncomplete_60"));
        return BadInput;
    }
    return Ok;
}

int importPackage(const Call &call)
{
    const QString path = call.arguments[0];
    // --yes answers every question about replacing an existing file.
    const bool yes = call.isSet(QStringLiteral("yes"));
    // The callback is asked about each file to replace and answers with whether --yes was given.
    const PackageImportResult r = ImportPackage(path, [&](const QString &) { return yes; });
    if (r.problem == PackageImportResult::Declined) {
        // r.detail is joined to the package's folder, so the message names the existing file by
        // its full path.
        complain(call.err, QDir(QFileInfo(path).absolutePath()).filePath(r.detail),
                 "exists already; give --yes to replace it (a document with its attachments); nothing was changed");
        return Usage;
    }
    if (r.problem != PackageImportResult::None) {
        complain(call.err, path, packageProblemMessage(r, path, call.texts.byKey()));
        return BadInput;
    }
    call.out << r.documentPath << "\n";
    return Ok;
}

} // namespace

bool loadDocument(const Call &call, const QString &path, Document &doc, int columns)
{
    const Texts &texts = call.texts;
    ReadOptions options;
    options.rootCaption = texts.text("AllItems_15");
    options.unknownCaption = texts.text("UnKnown_15");
    // With --no-decode no decoder is set, and display lines stay as stored.
    if (call.decode)
        options.decoderFor = [&texts, columns](const Document &read) -> std::unique_ptr<ResultLineDecoder> {
            return std::make_unique<GraphingDecoder>(std::make_unique<RenderingDecoder>(
                texts.lookup(), std::make_unique<FixedTextWidth>(columns),
                DeriveFirmwareVariant(read.firmwareVariantSource(), VariantTarget::Child)));
        };
    const ReadResult result = readDocumentFile(path, doc, options);
    if (result.ok())
        return true;
    // A known line is appended, as in "a.TSR:12"; otherwise only the path is named.
    const QString where = result.line > 0 ? QStringLiteral("%1:%2").arg(path).arg(result.line) : path;
    // One short line after the file's name: the reason, the system's where it has one.
    QString reason;
    // None shares EndedEarly's text, so a failed read without a named problem still gets a reason.
    switch (result.problem) {
    case ReadProblem::CannotOpen:
        reason = texts.text("cliCannotRead_60").arg(result.systemError);
        break;
    case ReadProblem::NotANumber:
        reason = texts.text("cliNotANumber_60");
        break;
    case ReadProblem::EndedEarly:
    case ReadProblem::None:
        reason = texts.text("cliEndedEarly_60");
        break;
    }
    complain(call.err, where, reason);
    return false;
}

const CommandDef kInfoCommand{
    .names = {"info"},
    .arguments = {"FILE"},
    .required = 1,
    .summary = "version, instrument, header, comments and item counts of a document",
    .description = "Prints the document version, the instrument and report header lines, the number of\n"
                   "report comment lines, items and result nodes.\n",
    .run = info,
};

const CommandDef kDumpCommand{
    .names = {"dump"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {{{"fields"}, {}, "also settings, comment, check-list and report index"}},
    .summary = "the items in tree order with their display and raw result lines",
    .description = "Prints the tree in tree order, root first, one item per line: two blanks per level,\n"
                   "the ID, the type code and the name. Below an item, two blanks further in, come its\n"
                   "display lines, each after \"| \", then its raw result lines, each after \"> \".\n"
                   "--fields adds the item's settings, comment, check-list and report index after \"- \".\n",
    .run = dump,
};

// required is 1 because OUT may come from -o instead; convert checks that there are two files in
// all.
const CommandDef kConvertCommand{
    .names = {"convert", "save"},
    .arguments = {"IN", "OUT"},
    .required = 1,
    .options = {{{"o", "output"}, "OUT", "the document to write (instead of OUT)"}},
    .summary = "read IN and write it again as OUT (also: save IN -o OUT)",
    .description = "Reads the document IN and writes it as OUT in the format this program saves:\n"
                   "items are numbered by tree position and attachment files follow to OUT's folder.\n"
                   "A damaged IN is not converted.\n",
    .run = convert,
};

// -o is Required, so the synopsis shows it and parseCommand refuses a call without it.
const CommandDef kImportLogCommand{
    .names = {"import-log"},
    .arguments = {"LOG.PTS"},
    .required = 1,
    .options = {{{"o", "output"}, "OUT.TSR", "the document to write", OptionDef::Required}},
    .summary = "convert an instrument transfer log into a document",
    .description = "Converts a transfer log (identification, structure and results of a download) into\n"
                   "a document. A log without its end mark gives the records read so far and status 2.\n",
    .run = importLog,
};

const CommandDef kImportPackageCommand{
    .names = {"import-package"},
    .arguments = {"PKG.TSRX"},
    .required = 1,
    .options = {{{"yes"}, {}, "replace existing files"}},
    .summary = "extract a document package beside it",
    .description = "Extracts the package into its own folder: the document PKG.TSR and its attachment\n"
                   "folder. An existing document is replaced only with --yes. A package with an entry\n"
                   "that would land outside the folder is refused and nothing is extracted.\n",
    .run = importPackage,
};

} // namespace dv::cli
