/*
 * Implements the export command. It parses the table selection and the text, CSV or JSON options,
 * then loads FILE and rolls status up over its structure tree. It then builds a results table for
 * the chosen item and writes the exported bytes to the output target. Every option is checked
 * before the document is read, so a bad value returns Usage without touching FILE. A missing item
 * returns BadInput, and a failed write returns CannotWrite.
 */
#include "ExportCommands.h"
#include "CliCommands.h"
#include "CliOutput.h"
#include "CliTexts.h"
#include "DocumentCommands.h"

#include "core/document/Document.h"
#include "core/i18n/TextLookup.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/CachedTexts.h"
#include "core/results/ResultDecoder.h"
#include "core/table/StatusRollUp.h"
#include "core/table/TableExport.h"

namespace dv::cli {

QList<OptionDef> tableOptions()
{
    return {
        {{"item"}, "PATH", "names from the top, \"/\" between (default: the root)"},
        {{"level"}, "full|medium|low", "the detail level (default full)"},
        {{"sub"}, {}, "with the items below it (the default)"},
        {{"no-sub"}, {}, "without the items below it"},
    };
}

// Only --level can fail here: an unknown name prints a usage message and returns false, with
// s.item already filled. The isSet check keeps the Full default when --level is absent.
bool readTableSelection(const Call &call, TableSelection &s)
{
    s.item = call.value(QStringLiteral("item"));
    if (call.isSet(QStringLiteral("level")) && !detailLevelFromName(call.value(QStringLiteral("level")), &s.level)) {
        call.usage(QStringLiteral("--level takes full, medium or low"));
        return false;
    }
    // --sub itself is never read, so the table shows sub-items unless --no-sub is given, even when
    // both options appear.
    s.sub = !call.isSet(QStringLiteral("no-sub"));
    return true;
}

namespace {

// Validation order is selection, delimiter, line end, format, then wrap width; the first bad
// option ends the command with its usage message.
int exportResults(const Call &call)
{
    TableSelection selection;
    if (!readTableSelection(call, selection))
        return Usage;
    ExportOptions options;
    const QString delimiter = call.value(QStringLiteral("delimiter"));
    // An empty value means the option was not given, and the defaults of ExportOptions stay in
    // place.
    if (!delimiter.isEmpty() && delimiter != u"tab" && delimiter != u"semicolon")
        return call.usage(QStringLiteral("--delimiter takes tab or semicolon"));
    if (!delimiter.isEmpty())
        options.delimiter = delimiter == u"tab" ? QStringLiteral("\t") : QStringLiteral(";");
    const QString eol = call.value(QStringLiteral("eol"));
    if (!eol.isEmpty() && eol != u"crlf" && eol != u"cr" && eol != u"lf")
        return call.usage(QStringLiteral("--eol takes crlf, cr or lf"));
    if (!eol.isEmpty())
        options.lineEnd = eol == u"crlf" ? QStringLiteral("\r\n") : eol == u"cr" ? QStringLiteral("\r") : QStringLiteral("\n");
    if (call.isSet(QStringLiteral("format")) && !exportFormatFromName(call.value(QStringLiteral("format")), &options.format))
        return call.usage(QStringLiteral("--format takes text, csv or json"));
    options.prettyJson = call.isSet(QStringLiteral("pretty"));
    // --wrap must parse as an integer of at least 10. For example, --wrap 9 or --wrap wide is
    // refused, while --wrap 10 is the narrowest accepted width.
    int columns = kWrapColumns;
    if (call.isSet(QStringLiteral("wrap"))) {
        bool ok = false;
        columns = call.value(QStringLiteral("wrap")).toInt(&ok);
        if (!ok || columns < 10)
            return call.usage(QStringLiteral("--wrap takes a number of characters (10 or more)"));
    }

    // The command declares one required argument, so arguments[0] is present when this runs.
    const QString file = call.arguments[0];
    Document doc;
    if (!loadDocument(call, file, doc, columns))
        return BadInput;
    const LookupResultTexts lookupTexts(call.texts.lookup());
    const CachedTexts texts(lookupTexts);
    options.codePage = doc.codePage;
    // The variant derived from the document is used both by the status roll-up and by the export.
    options.firmwareVariant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    StructureTree &tree = doc.structure.tree;
    // Status is rolled up over the whole tree before the item is looked up and before any table
    // row is built from it.
    RollUpStatus(tree, texts, options.firmwareVariant);
    StructureNode *item = findItemByPath(tree, selection.item);
    if (!item) {
        complain(call.err, file, QStringLiteral("no item \"%1\"").arg(selection.item));
        return BadInput;
    }
    ResultsTable table;
    table.setLevel(selection.level);
    table.setShowSub(selection.sub);
    // The level and sub settings are set before AssignRows, and CountRows follows it; exportTable
    // reads only the finished table.
    table.AssignRows(tree, item);
    table.CountRows();
    const QByteArray bytes = exportTable(table, texts, options);

    const QString outPath = call.value(QStringLiteral("o"));
    QString error;
    // "-" as OUT selects standard output, as the option's help says; any write failure is reported
    // against OUT and returns CannotWrite.
    if (!OutputTarget(outPath).write(bytes, &error)) {
        complain(call.err, outPath, error);
        return CannotWrite;
    }
    return Ok;
}

} // namespace

// Options are the shared table options followed by the export-only ones, and -o is marked
// required.
const CommandDef kExportCommand{
    .names = {"export"},
    .arguments = {"FILE"},
    .required = 1,
    .options = tableOptions() + QList<OptionDef>{
        {{"delimiter"}, "tab|semicolon", "the column separator of text (default tab)"},
        {{"eol"}, "crlf|cr|lf", "the line end of text (default crlf)"},
        {{"format"}, "text|csv|json", "the file's format (default text)"},
        {{"wrap"}, "COLUMNS", "lay long inspection texts out to COLUMNS (default 70)"},
        {{"pretty"}, {}, "indent JSON for people"},
        {{"o", "output"}, "OUT", "the file to write (\"-\": standard output)", OptionDef::Required},
    },
    .summary = "the results table as File, Export writes it",
    .description =
        "Writes the results table of the document FILE as the program's File, Export writes it for the\n"
        "same selection: the item, the detail level and \"SUB Items\".\n"
        "text: the table's text rows, no quoting, in the document's code page (default TAB, CR LF).\n"
        "csv:  one record per table row (Item, No, Row, Level, Status, Text), RFC 4180, UTF-8.\n"
        "json: the item with its results and sub-items, display lines and decoded values, UTF-8,\n"
        "      compact unless --pretty.\n"
        "The program lays long inspection texts out to the width of its table, so a file with such\n"
        "texts matches the program's where both fit. A table without results gives an empty text\n"
        "file. Status 2 when FILE or the item is not found.\n",
    .run = exportResults,
};

} // namespace dv::cli
