#include "ExportCommands.h"
#include "CliOutput.h"
#include "CliCommands.h"

#include "document/Document.h"
#include "i18n/TextLookup.h"
#include "link/FirmwareVariant.h"
#include "results/ResultDecoder.h"
#include "results/CachedTexts.h"
#include "table/ResultsTable.h"
#include "table/StatusRollUp.h"
#include "table/TableExport.h"


namespace dv::cli {

const char *const kExportHelp =
    "Usage: dorvane-cli export FILE [--item PATH] [--level full|medium|low] [--sub|--no-sub]\n"
    "                          [--delimiter tab|semicolon] [--eol crlf|cr|lf] [--format text|csv|json]\n"
    "                          [--wrap COLUMNS] [--pretty] -o OUT\n"
    "Writes the results table of the document FILE as the program's File, Export writes it for the\n"
    "same selection: the item PATH (its names from the root's children down, separated by \"/\";\n"
    "default the root), the detail level (default full) and \"SUB Items\" (default on).\n"
    "text: the table's text rows, no quoting, in the document's code page (default TAB, CR LF).\n"
    "csv:  one record per table row (Item, No, Row, Level, Status, Text), RFC 4180, UTF-8.\n"
    "json: the item with its results and sub-items, display lines and decoded values, UTF-8,\n"
    "      compact; --pretty indents it for people.\n"
    "--wrap lays long inspection texts out to COLUMNS characters (default 70); the program lays them\n"
    "out to the width of its table, so a file with such texts matches the program's where both fit.\n"
    "A table without results gives an empty text file. Status 2 when FILE or PATH is not found.\n";

int exportResults(const QStringList &args, const TextLookup &lookup, const DocumentLoader &load, QTextStream &out,
                  QTextStream &err)
{
    Q_UNUSED(out);
    auto usage = [&err](const QString &why) {
        err << "dorvane-cli: export: " << why << "\n" << kExportHelp;
        return Usage;
    };
    QString file, outPath, itemPath;
    DetailLevel level = DetailLevel::Full;
    bool sub = true;
    int columns = 70;
    ExportOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString *target) {
            if (i + 1 >= args.size())
                return false;
            *target = args[++i];
            return true;
        };
        QString v;
        if (a == u"-o" || a == u"--output") {
            if (!value(&outPath))
                return usage(QStringLiteral("-o needs a file"));
        } else if (a == u"--item") {
            if (!value(&itemPath))
                return usage(QStringLiteral("--item needs a path"));
        } else if (a == u"--level") {
            if (!value(&v) || !detailLevelFromName(v, &level))
                return usage(QStringLiteral("--level takes full, medium or low"));
        } else if (a == u"--wrap") {
            bool ok = false;
            if (!value(&v) || (columns = v.toInt(&ok), !ok) || columns < 10)
                return usage(QStringLiteral("--wrap takes a number of characters (10 or more)"));
        } else if (a == u"--sub") {
            sub = true;
        } else if (a == u"--no-sub") {
            sub = false;
        } else if (a == u"--delimiter") {
            if (!value(&v) || (v != u"tab" && v != u"semicolon"))
                return usage(QStringLiteral("--delimiter takes tab or semicolon"));
            options.delimiter = v == u"tab" ? QStringLiteral("\t") : QStringLiteral(";");
        } else if (a == u"--eol") {
            if (!value(&v) || (v != u"crlf" && v != u"cr" && v != u"lf"))
                return usage(QStringLiteral("--eol takes crlf, cr or lf"));
            options.lineEnd = v == u"crlf" ? QStringLiteral("\r\n") : v == u"cr" ? QStringLiteral("\r") : QStringLiteral("\n");
        } else if (a == u"--pretty") {
            options.prettyJson = true;
        } else if (a == u"--format") {
            if (!value(&v) || !exportFormatFromName(v, &options.format))
                return usage(QStringLiteral("--format takes text, csv or json"));
        } else if (a.startsWith(u'-')) {
            return usage(QStringLiteral("unknown option ") + a);
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("more than one file given"));
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("no file given"));
    if (outPath.isEmpty())
        return usage(QStringLiteral("no output file given (-o OUT)"));

    Document doc;
    if (!load(file, doc, columns))
        return BadInput;
    const LookupResultTexts lookupTexts(lookup);
    const CachedTexts texts(lookupTexts);
    options.codePage = doc.codePage;
    options.firmwareVariant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    StructureTree &tree = doc.structure.tree;
    RollUpStatus(tree, texts, options.firmwareVariant);
    StructureNode *item = findItemByPath(tree, itemPath);
    if (!item) {
        err << "dorvane-cli: " << file << ": no item \"" << itemPath << "\"\n";
        return BadInput;
    }
    ResultsTable table;
    table.setLevel(level);
    table.setShowSub(sub);
    table.AssignRows(tree, item);
    table.CountRows();
    const QByteArray bytes = ExportTable(table, texts, options);

    QString error;
    if (!OutputTarget(outPath).write(bytes, &error)) {
        err << "dorvane-cli: " << outPath << ": " << error << "\n";
        return CannotWrite;
    }
    return Ok;
}

} // namespace dv::cli
