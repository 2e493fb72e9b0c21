#include "CliCommands.h"
#include "ArchiveCommands.h"
#include "CliOutput.h"
#include "DoctorCommand.h"
#include "ExportCommands.h"
#include "GraphCommands.h"
#include "PvCommands.h"
#include "LinkCommands.h"
#include "ProReportCommand.h"
#include "ReportCommands.h"
#include "UploadCommands.h"

#include "document/DocumentReader.h"
#include "document/DocumentWriter.h"
#include "document/LogImport.h"
#include "document/PackageImport.h"
#include "document/ReadProblemText.h"
#include "graphs/ItemGraphs.h"
#include "i18n/TextLookup.h"
#include "link/FirmwareVariant.h"
#include "results/DisplayLines.h"
#include "results/RenderingDecoder.h"
#include "settings/AppPaths.h"
#include "settings/SettingsStore.h"
#include "text/CodePage.h"
#include "text/IniFile.h"
#include "shell/EditionProfile.h"
#include "structure/ItemType.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace dv::cli {
namespace {

const char *kUsage =
    "Usage: dorvane-cli [--language en|de|FILE] [--settings FILE] [--no-decode] COMMAND ...\n"
    "\n"
    "Commands:\n"
    "  info FILE            version, instrument, header, comments and item counts of a document\n"
    "  dump [--fields] FILE the items in tree order with their display and raw result lines\n"
    "  convert IN OUT       read IN and write it again as OUT (also: save IN -o OUT)\n"
    "  import-log LOG.PTS -o OUT.TSR   convert an instrument transfer log into a document\n"
    "  import-package [--yes] PKG.TSRX extract a document package beside it\n"
    "  export FILE [--item PATH] [--level L] [--format text|csv|json] ... -o OUT   the results table\n"
    "  pv-analyse FILE [--mode iu|panel] -o OUT.txt [--xlsx OUT.xlsx]   the PV analysis table\n"
    "  ports                the serial ports of the system, as the port list shows them\n"
    "  identify --port P [--baud B] [--model KEY|AutoFind]   identify the instrument on a port\n"
    "  autofind [--model KEY|AutoFind] [--baud B] [--port P]... [--verbose]   search for the instrument\n"
    "  doctor [--port P]... [--model KEY|AutoFind] [--baud B]   check the ports and search, with a verdict\n"
    "  report light|structure|description FILE ... -o OUT   the printed reports and the PDF description\n"
    "  report pro FILE [--object PATH] [--create [--save]] -o OUT.pdf   the German PRO report\n"
    "  graph FILE --item PATH -o OUT.png|svg|pdf [--size WxH] [--scale N]   draw an item's graph\n"
    "  graph-table FILE --item PATH   print the measurement table of an item's time series\n"
    "  download --port P [--baud B] --model KEY|AutoFind -o FILE.TSR   download the stored results\n"
    "  upload FILE.TSR --port P [--baud B] --model KEY   send a document's structure to the instrument\n"
    "  instrument-data --port P [--baud B] [--model KEY] [--set-clock] [--user-data TEXT]\n"
    "                       read the instrument data; set the clock, write the user data\n"
    "  archive index DIR... | archive search [--object T] [--serial N] [--failed] [--since D] [--until D]\n"
    "                       the archive index of inspections: fill it, search it\n"
    "  history FILE --item PATH [--quantity NAME]   every earlier result of an item\n"
    "  compare OLD NEW [--format text|csv|json] [-o OUT] [--pdf OUT]   two inspections side by side\n"
    "\n"
    "--language: the language of the messages and reports (default: the program's language);\n"
    "--settings: the program's settings from FILE; --no-decode keeps a document's display lines as\n"
    "stored instead of building them from its raw result lines. These options may also follow the\n"
    "command. -o - writes to standard output.\n"
    "Exit status: 0 done, 1 wrong usage, 2 input missing or damaged or no instrument answered,\n"
    "3 output not written; upload and instrument-data: 4 refused before sending, 5 instrument\n"
    "memory full, 6 transfer failed or incomplete; compare: 7 something deteriorated.\n"
    "'dorvane-cli help COMMAND' or 'dorvane-cli COMMAND --help' describes one command;\n"
    "'dorvane-cli --version' prints the version.\n";

const QHash<QString, QString> kCommandHelp = {
    {"info", "Usage: dorvane-cli info FILE\n"
             "Prints the document version, the instrument and report header lines, the number of\n"
             "report comment lines, items and result nodes.\n"},
    {"dump", "Usage: dorvane-cli dump [--fields] FILE\n"
             "Prints the tree in tree order, root first, one item per line: two blanks per level,\n"
             "the ID, the type code and the name. Below an item, two blanks further in, come its\n"
             "display lines, each after \"| \", then its raw result lines, each after \"> \".\n"
             "--fields adds the item's settings, comment, check-list and report index after \"- \".\n"},
    {"convert", "Usage: dorvane-cli convert IN OUT   (or: dorvane-cli save IN -o OUT)\n"
                "Reads the document IN and writes it as OUT in the format this program saves:\n"
                "items are numbered by tree position and attachment files follow to OUT's folder.\n"
                "A damaged IN is not converted.\n"},
    {"import-log", "Usage: dorvane-cli import-log LOG.PTS -o OUT.TSR\n"
                   "Converts a transfer log (identification, structure and results of a download) into\n"
                   "a document. A log without its end mark gives the records read so far and status 2.\n"},
    {"import-package", "Usage: dorvane-cli import-package [--yes] PKG.TSRX\n"
                       "Extracts the package into its own folder: the document PKG.TSR and its attachment\n"
                       "folder. An existing document is replaced only with --yes. A package with an entry\n"
                       "that would land outside the folder is refused and nothing is extracted.\n"},
    {"ports", "Usage: dorvane-cli ports\n"
              "Prints the serial ports the system lists, one per line, sorted as the port list shows them.\n"
              "Pseudo-terminals are not listed; give them to identify or autofind with --port.\n"},
    {"identify", "Usage: dorvane-cli identify --port P [--baud B] [--model KEY|AutoFind]\n"
                 "Opens the port P (any serial device, also a pseudo-terminal) at B baud (default 4800),\n"
                 "wakes the instrument of the model's link family, reads its identification and ends\n"
                 "the link. AutoFind (the default) identifies whichever instrument answers. Prints one\n"
                 "\"Field: value\" line per field: Type code, Name, Model, Firmware, Hardware, Serial\n"
                 "number, Firm data, User data, Line 6, Doc. ver., Cal. date, Line 12, Model key and\n"
                 "Firmware variant (line breaks in a value as \\n). Status 2 when no instrument answered.\n"},
    {"upload", "Usage: dorvane-cli upload FILE.TSR --port P [--baud B] --model KEY|AutoFind\n"
               "Sends the structure of the document (its items without measurements) into the instrument,\n"
               "as Instrument, Send Structure does. The instrument's memory (structure and results) is\n"
               "erased first. Progress goes to stderr; prints \"Items sent: \" n (and \"Items refused: \" n).\n"
               "Status 0 sent, 2 document unreadable or no instrument, 4 refused before sending (more\n"
               "levels than the instrument takes, more than 199 children, a model without structures),\n"
               "5 instrument memory full, 6 transfer failed or items refused.\n"},
    {"instrument-data", "Usage: dorvane-cli instrument-data --port P [--baud B] [--model KEY|AutoFind]\n"
                        "                  [--set-clock] [--user-data TEXT]\n"
                        "Reads what the instrument reports about itself and prints it as identify does.\n"
                        "--set-clock sets the instrument's clock to the computer's, --user-data writes TEXT\n"
                        "(at most 37 characters, \\n for a line break) as its user data; both only on\n"
                        "instruments of the line family. Status 0 done, 2 no instrument, 4 the model takes no\n"
                        "data, 6 writing failed.\n"},
    {"autofind", "Usage: dorvane-cli autofind [--model KEY|AutoFind] [--baud B] [--port P]... [--verbose]\n"
                 "Searches as the port dialog's Auto Find does: first the first port given (else the\n"
                 "first system port) at B baud (default 4800), then every port and baud rate. Ports\n"
                 "given with --port are searched besides the system's. Prints \"Port: \", \"Baud: \",\n"
                 "\"Family: \", \"Model key: \" and \"Model: \" lines; --verbose prints the search trace\n"
                 "to stderr. Status 0 found, 2 not found.\n"},
    {"doctor", "Usage: dorvane-cli doctor [--port P]... [--model KEY|AutoFind] [--baud B]\n"
               "The connection doctor. Prints each port the system lists and each port given with\n"
               "--port: its description, USB vendor and product and serial number, whether it opens\n"
               "and, when not, why (no permission, in use by another program, unplugged). Then runs\n"
               "Auto Find with its trace and ends with a line \"Verdict: \" saying where the instrument\n"
               "was found or the most likely reason it was not. Status 0 found, 2 not found.\n"},
    {"graph", "Usage: dorvane-cli graph FILE --item PATH -o OUT.png|svg|pdf [--size WxH] [--scale N]\n"
              "Draws the item's time graph (insulation, diagnostic or step-voltage series) or its PV\n"
              "I-U and P-U charts as the program's graph window does, into a PNG, SVG or PDF file.\n"
              "PATH is the item's names from the top of the tree separated by \"/\", or its ID as dump\n"
              "prints it. --size is the picture in pixels (default 921x560, PV 861x770); --scale\n"
              "multiplies a PNG's pixels (2 for a sharp picture on a 200 % screen). Status 2 when the\n"
              "item has no graph.\n"},
    {"graph-table", "Usage: dorvane-cli graph-table FILE --item PATH\n"
                    "Prints the measurement table of the item's time series: time, resistance and voltage\n"
                    "at 15 s, 30 s and every minute to 10 min, from the sample within 5 s of each instant\n"
                    "(\"----\" when there is none). PATH as for graph.\n"},
    {"download", "Usage: dorvane-cli download --port P [--baud B] --model KEY|AutoFind -o FILE.TSR\n"
                 "Downloads the results stored in the instrument on port P as the program's DownLoad\n"
                 "does (the path of the model: records, structure, framed or single characters) and\n"
                 "writes them as the structure document FILE.TSR. A copy always goes into the downloads\n"
                 "archive (the \"Downloads\" folder of the user's data). Progress and messages go to\n"
                 "stderr, one line each (\"dorvane-cli: download: record 12/40\").\n"
                 "Status: 0 everything arrived; 1 wrong usage; 2 nothing written (no answer, wrong\n"
                 "instrument, file not writable); 3 written, but corrupted records were dropped; 4 written,\n"
                 "but the transfer ended early (time-out, hang-up): the file holds what arrived;\n"
                 "5 the instrument holds no results (nothing written).\n"},
};

// Built-in texts for a missing language file, so that a message is never just "**".
const QHash<QByteArray, QString> kFallback = {
    {"AllItems_15", "All items"},
    {"UnKnown_15", "Items without a parent"},
    {"cliCannotRead_60", "cannot be read: %1"},
    {"cliNotANumber_60", "damaged: the line should hold a whole number"},
    {"cliEndedEarly_60", "ends before it is complete (damaged or cut short)"},
    {"cliNotWritten_60", "not written: %1"},
    {"cliNoSuchFile_60", "no such file"},
    {"cliLogIncomplete_60", "the transfer log ends before its end mark; the records before it were converted"},
    {"Result_10", "Result"},
    {"msgFileNotExist_35", "The file does not exist. Check its name and folder."},
    {"msgPackageNoDocument_35", "The package \"%1\" holds no document (no file ending in \".TSR\"). Nothing was changed."},
    {"msgPackageSeveral_35", "The package \"%1\" holds several documents (%2) and none is named like the package. Nothing was changed."},
    {"msgPackageUnsafe_35", "The package \"%1\" contains a file that would be placed outside its folder (%2). Nothing was extracted."},
    {"msgPackageTooLarge_35", "The package \"%1\" is too large to extract here (%2)."},
    {"msgPackageDamaged_35", "The package \"%1\" is not a readable zip archive (%2)."},
    {"msgPackageExtract_35", "A file of the package \"%1\" could not be written (%2)."},
    {"msgNotAvailPort_35", "The serial port cannot be opened. Check that it exists and that no other program uses it."},
    {"msgDoctorFound_60", "%1 found on %2 at %3 baud"},
    {"msgDoctorSilent_60", "No instrument answered on any port at any baud rate."},
    {"msgConnectError_35", "The instrument does not answer. Check the cable, the port, that the instrument is switched on and the baud rate."},
    {"msgOtherInstrument_50", "Another instrument answered than the model chosen. It reports itself as:"},
    {"msgPortLost_35", "The connection to the instrument was interrupted: the port was closed or unplugged, or the instrument was switched off."},
    {"msgCommunFail_35", "The connection to the instrument was interrupted or the instrument sent an unexpected answer."},
};

// The language file of the language the program is set to (Config, Language), read without
// writing anything to its settings.
QString programLanguageFile(const AppPaths &paths)
{
    const SettingsStore settings(QString::fromLatin1(EditionProfile::ProductName));
    const QString section = settings.readString(QStringLiteral("Language"), QStringLiteral("ENGLISH"));
    IniFile mainIni;
    mainIni.load(paths.dataFile(QString::fromLatin1(EditionProfile::MainIniName)));
    const QByteArray file = mainIni.value(toCp1252(section), "file");
    return file.isEmpty() ? QStringLiteral("English.ini") : fromCp1252(file);
}

class Texts
{
public:
    // language: "en", "de", a language file, or empty for the language the program is set to
    // (its settings; English when it was never started). problem tells why a language given
    // explicitly cannot be used.
    Texts(const QString &language, QString *problem)
    {
        const AppPaths paths = AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName));
        QString file = language;
        if (language == u"en")
            file = QStringLiteral("English.ini");
        else if (language == u"de")
            file = QStringLiteral("Deutsch.ini");
        else if (language.isEmpty())
            file = programLanguageFile(paths);
        else if (!language.contains(u'/') && !language.endsWith(QLatin1StringView(".ini"), Qt::CaseInsensitive)) {
            *problem = QStringLiteral("unknown language %1 (en, de or a language file)").arg(language);
            return;
        }
        if (!file.contains(u'/'))
            file = paths.dataFile(file);
        if (!language.isEmpty() && !QFileInfo(file).isFile()) {
            *problem = QStringLiteral("%1: no such language file").arg(file);
            return;
        }
        m_lookup.setLanguageFile(file);
    }
    const TextLookup &lookup() const { return m_lookup; }
    QString text(const char *key) const
    {
        QString t = m_lookup.languageFileExists() ? m_lookup.lookup(key) : QString();
        if (t.isEmpty() || t == QLatin1StringView(TextLookup::kMissing))
            t = kFallback.value(QByteArray(key), QString::fromLatin1(key));
        return t;
    }

private:
    TextLookup m_lookup;
};

bool g_decodeResults = true;

// Messages are one line: the file (and line), then the text.
void complain(QTextStream &err, const QString &where, QString message)
{
    message.replace(u'\n', u' ');
    err << "dorvane-cli: " << where << ": " << message.simplified() << "\n";
}

struct Loaded
{
    Document doc;
    ReadResult result;
};

bool load(const QString &path, const Texts &texts, Document &doc, ReadResult &result, QTextStream &err, int columns = 70)
{
    ReadOptions options;
    options.rootCaption = texts.text("AllItems_15");
    options.unknownCaption = texts.text("UnKnown_15");
    if (g_decodeResults)
        options.decoderFor = [&texts, columns](const Document &doc) -> std::unique_ptr<ResultLineDecoder> {
            return std::make_unique<GraphingDecoder>(std::make_unique<RenderingDecoder>(
                texts.lookup(), std::make_unique<FixedTextWidth>(columns),
                DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child)));
        };
    result = readDocumentFile(path, doc, options);
    if (result.ok())
        return true;
    const QString where = result.line > 0 ? QStringLiteral("%1:%2").arg(path).arg(result.line) : path;
    // One short line after the file's name: the reason, the system's where it has one.
    QString reason;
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
    complain(err, where, reason);
    return false;
}

bool load(const QString &path, const Texts &texts, Loaded &loaded, QTextStream &err)
{
    return load(path, texts, loaded.doc, loaded.result, err);
}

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
    static const char *kSettingNames[kItemSettingCount] = {"Phase", "CrossSection", "WiringType", "InsulationType",
                                                           "CircuitBreaker", "TripOutTime", "RcdType",
                                                           "NominalCurrent", "DiffCurrent"};
    auto field = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            out << indent << "- " << name << ": " << value << "\n";
    };
    for (int i = 0; i < kItemSettingCount; ++i)
        field(kSettingNames[i], item.setting(ItemSetting(i)));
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

// An argument that looks like an option but is none of the command's ("-" alone names standard
// output). Named as such rather than taken for a file.
bool isUnknownOption(const QString &a)
{
    return a.size() > 1 && a.startsWith(u'-');
}

int unknownOption(QTextStream &err, const char *command, const QString &option)
{
    complain(err, QString::fromLatin1(command), QStringLiteral("unknown option ") + option);
    return Usage;
}

int dump(const QStringList &args, const Texts &texts, QTextStream &out, QTextStream &err)
{
    bool fields = false;
    QString path;
    for (const QString &a : args) {
        if (a == u"--fields")
            fields = true;
        else if (isUnknownOption(a))
            return unknownOption(err, "dump", a);
        else if (path.isEmpty())
            path = a;
        else
            return complain(err, "dump", "more than one file given"), Usage;
    }
    if (path.isEmpty())
        return complain(err, "dump", "no file given"), Usage;
    Loaded l;
    const bool ok = load(path, texts, l, err);
    l.doc.structure.tree.walk([&](StructureNode &n) {
        const QString indent(n.level() * 2, u' ');
        out << indent << n.item.ID << ' ' << n.item.Type << ' ' << n.item.Name << "\n";
        const QString inner = indent + QStringLiteral("  ");
        if (fields)
            dumpFields(n.item, inner, out);
        for (const QString &line : n.item.ResText)
            out << inner << "| " << line << "\n";
        for (const QString &line : n.item.FP_Strings)
            out << inner << "> " << line << "\n";
    });
    return ok ? Ok : BadInput;
}

int info(const QStringList &args, const Texts &texts, QTextStream &out, QTextStream &err)
{
    for (const QString &a : args)
        if (isUnknownOption(a))
            return unknownOption(err, "info", a);
    if (args.size() != 1)
        return complain(err, "info", "give exactly one file"), Usage;
    Loaded l;
    // A document that cannot be read has no facts to print: only the message.
    if (!load(args[0], texts, l, err))
        return BadInput;
    const Document &d = l.doc;
    out << "Version: " << d.version << "\n";
    out << "CodePage: " << d.codePage << "\n";
    static const char *kInstrument[] = {"Type code", "Name", "Model", "Firmware", "Hardware", "Field 6",
                                        "Serial number", "Firm data", "User data", "Doc. ver.", "Cal. date"};
    for (int k = 1; k <= DocInstrument::Count; ++k)
        if (!d.instrumentField(k).isEmpty())
            out << "Instrument " << kInstrument[k - 1] << ": " << d.instrumentField(k) << "\n";
    for (int k = 1; k <= DocHeader::Count; ++k)
        if (!d.header[size_t(k - 1)].isEmpty())
            out << "Header " << k << ": " << d.header[size_t(k - 1)] << "\n";
    for (int k = 1; k <= DocHeaderInstr::Count; ++k)
        if (!d.headerInstrument[size_t(k - 1)].isEmpty())
            out << "Header instrument " << k << ": " << d.headerInstrument[size_t(k - 1)] << "\n";
    out << "Report comment lines: " << d.reportComments.size() << "\n";
    int items = 0, results = 0, rawLines = 0;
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
SaveResult saveTo(Document &doc, const QString &given)
{
    SaveResult result;
    const OutputTarget target(given);
    result.ok = target.writeThrough([&](const QString &path, QString *error) {
        result = saveDocument(doc, path);
        *error = result.systemError;
        return result.ok;
    }, &result.systemError);
    return result;
}

int convert(const QStringList &args, const Texts &texts, QTextStream &err)
{
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"-o" && i + 1 < args.size() && files.size() == 1)
            files << args[++i];
        else if (isUnknownOption(args[i]))
            return unknownOption(err, "convert", args[i]);
        else
            files << args[i];
    }
    if (files.size() != 2)
        return complain(err, "convert", "give an input and an output file"), Usage;
    Loaded l;
    if (!load(files[0], texts, l, err))
        return BadInput;
    const SaveResult r = saveTo(l.doc, files[1]);
    if (!r.ok) {
        complain(err, files[1], texts.text("cliNotWritten_60").arg(r.systemError));
        return CannotWrite;
    }
    for (const QString &f : r.attachmentErrors)
        complain(err, f, QStringLiteral("attachment file not carried over"));
    return Ok;
}

int importLog(const QStringList &args, const Texts &texts, QTextStream &err)
{
    for (qsizetype i = 0; i < args.size(); ++i)
        if (isUnknownOption(args[i]) && args[i] != u"-o")
            return unknownOption(err, "import-log", args[i]);
    if (args.size() != 3 || args[1] != u"-o")
        return complain(err, "import-log", "give the log and -o with the document to write"), Usage;
    const QString logPath = args[0];
    QFile log(logPath);
    if (!QFileInfo(logPath).isFile() || !log.open(QIODevice::ReadOnly)) {
        complain(err, logPath, texts.text("cliNoSuchFile_60"));
        return BadInput;
    }
    const LogConversion conversion = ConvertLog(log.readAll(), texts.text("Result_10"));
    Document doc;
    ReadOptions options;
    options.rootCaption = texts.text("AllItems_15");
    options.unknownCaption = texts.text("UnKnown_15");
    ReadDocument(conversion.exchange, doc, options);
    doc.instrument = conversion.identification;
    const SaveResult r = saveTo(doc, args[2]);
    if (!r.ok) {
        complain(err, args[2], texts.text("cliNotWritten_60").arg(r.systemError));
        return CannotWrite;
    }
    if (!conversion.complete) {
        complain(err, logPath, texts.text("cliLogIncomplete_60"));
        return BadInput;
    }
    return Ok;
}

int importPackage(const QStringList &args, const Texts &texts, QTextStream &out, QTextStream &err)
{
    bool yes = false;
    QString path;
    for (const QString &a : args) {
        if (a == u"--yes")
            yes = true;
        else if (isUnknownOption(a))
            return unknownOption(err, "import-package", a);
        else if (path.isEmpty())
            path = a;
        else
            return complain(err, "import-package", "more than one package given"), Usage;
    }
    if (path.isEmpty())
        return complain(err, "import-package", "no package given"), Usage;
    // --yes answers every question about replacing an existing file.
    const PackageImportResult r = ImportPackage(path, [&](const QString &) { return yes; });
    if (r.problem == PackageImportResult::Declined) {
        complain(err, QDir(QFileInfo(path).absolutePath()).filePath(r.detail),
                 "exists already; give --yes to replace it (a document with its attachments); nothing was changed");
        return Usage;
    }
    if (r.problem != PackageImportResult::None) {
        complain(err, path,
                 packageProblemMessage(r, path, [&texts](const char *k) { return texts.text(k); }));
        return BadInput;
    }
    out << r.documentPath << "\n";
    return Ok;
}

} // namespace

GlobalOptions parseGlobalOptions(const QStringList &args)
{
    GlobalOptions g;
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--")
            options = false;
        auto value = [&](const char *name, QString *to) {
            const QString option = QLatin1StringView(name);
            if (a.startsWith(QString(option + u'='))) {
                *to = a.mid(option.size() + 1);
                return true;
            }
            if (a != option)
                return false;
            if (i + 1 < args.size())
                *to = args[++i];
            else
                g.problem = option + QStringLiteral(" needs a value");
            return true;
        };
        if (!options) {
            g.rest << a;
        } else if (value("--language", &g.language) || value("--settings", &g.settings)) {
        } else if (a == u"--no-decode") {
            g.decode = false;
        } else if (a == u"--version") {
            g.version = true;
        } else if (g.command.isEmpty() && (a == u"--help" || a == u"-h")) {
            g.help = true;
        } else if (g.command.isEmpty() && a.startsWith(u'-')) {
            if (g.problem.isEmpty())
                g.problem = QStringLiteral("unknown option ") + a;
        } else if (g.command.isEmpty()) {
            g.command = a;
        } else {
            g.rest << a;
        }
    }
    if (g.language.isEmpty() && args.contains(QStringLiteral("--language")) && g.problem.isEmpty())
        g.problem = QStringLiteral("--language needs a value");
    return g;
}

int run(const QStringList &argsIn, QTextStream &out, QTextStream &err)
{
    const GlobalOptions global = parseGlobalOptions(argsIn);
    if (global.version) {
        out << "dorvane-cli " << QCoreApplication::applicationVersion() << "\n";
        return Ok;
    }
    if (!global.problem.isEmpty()) {
        complain(err, "dorvane-cli", global.problem);
        err << kUsage;
        return Usage;
    }
    if (global.help) {
        out << kUsage;
        return Ok;
    }
    if (global.command.isEmpty()) {
        err << kUsage;
        return Usage;
    }
    g_decodeResults = global.decode;
    if (!global.settings.isEmpty())
        qputenv("DORVANE_SETTINGS", QFile::encodeName(global.settings));
    QStringList args = global.rest;
    QString command = global.command;
    // "help COMMAND" is "COMMAND --help".
    if (command == u"help" && !args.isEmpty()) {
        command = args.takeFirst();
        args = QStringList{QStringLiteral("--help")};
    } else if (command == u"help") {
        out << kUsage;
        return Ok;
    }
    if (command == u"save")
        command = QStringLiteral("convert");
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        if (command == u"report") {
            out << kReportHelp << kProReportHelp;
            return Ok;
        }
        if (command == u"export") {
            out << kExportHelp;
            return Ok;
        }
        if (command == u"pv-analyse") {
            out << kPvAnalyseHelp;
            return Ok;
        }
        if (command == u"archive" || command == u"history" || command == u"compare") {
            out << (command == u"archive" ? kArchiveHelp : command == u"history" ? kHistoryHelp : kCompareHelp);
            return Ok;
        }
        if (!kCommandHelp.contains(command)) {
            err << kUsage;
            return Usage;
        }
        out << kCommandHelp.value(command);
        return Ok;
    }
    QString languageProblem;
    const Texts texts(global.language, &languageProblem);
    if (!languageProblem.isEmpty()) {
        complain(err, "--language", languageProblem);
        return Usage;
    }
    if (command == u"dump")
        return dump(args, texts, out, err);
    if (command == u"info")
        return info(args, texts, out, err);
    if (command == u"convert")
        return convert(args, texts, err);
    if (command == u"import-log")
        return importLog(args, texts, err);
    if (command == u"import-package")
        return importPackage(args, texts, out, err);
    if (command == u"ports")
        return ports(args, out, err);
    if (command == u"export" || command == u"report") {
        const DocumentLoader loader = [&](const QString &path, Document &doc, int columns) {
            ReadResult result;
            return load(path, texts, doc, result, err, columns);
        };
        if (command == u"report")
            return report(args, {[&texts](const char *key) { return texts.text(key); }, &texts.lookup(), loader}, out, err);
        return exportResults(args, texts.lookup(), loader, out, err);
    }
    if (command == u"graph" || command == u"graph-table") {
        const GraphContext graphs{[&](const QString &path, Document &doc) {
                                      ReadResult result;
                                      return load(path, texts, doc, result, err);
                                  },
                                  [&texts](const QByteArray &key) { return texts.text(key.constData()); }};
        return command == u"graph" ? graph(args, graphs, out, err) : graphTable(args, graphs, out, err);
    }
    if (command == u"pv-analyse") {
        const DocumentLoader loader = [&](const QString &path, Document &doc, int columns) {
            ReadResult result;
            return load(path, texts, doc, result, err, columns);
        };
        return pvAnalyse(args, texts.lookup(), loader, out, err);
    }
    if (command == u"archive" || command == u"history" || command == u"compare") {
        const ArchiveContext context{&texts.lookup(), [&texts](const char *key) { return texts.text(key); }};
        return command == u"archive" ? archive(args, context, out, err)
               : command == u"history" ? history(args, context, out, err) : compare(args, context, out, err);
    }
    const LinkTexts linkTexts{&texts.lookup(), [&texts](const char *key) { return texts.text(key); }};
    if (command == u"identify")
        return identify(args, linkTexts, out, err);
    if (command == u"autofind")
        return autofind(args, linkTexts, out, err);
    if (command == u"doctor")
        return doctor(args, linkTexts, out, err);
    if (command == u"download")
        return download(args, linkTexts, out, err);
    if (command == u"upload")
        return upload(args, linkTexts, out, err);
    if (command == u"instrument-data")
        return instrumentData(args, linkTexts, out, err);
    complain(err, command, "unknown command");
    err << kUsage;
    return Usage;
}

} // namespace dv::cli
