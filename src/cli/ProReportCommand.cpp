/*
 * Prints the German PRO report of one Object of a document as a PDF. reportPro loads the document
 * and finds the Object with findObject. It then either fills the report sheets afresh from the
 * program's stored settings (--create) or takes the sheets the document already holds. The sheets
 * are written through OutputTarget with a print setup also read from settings. With --save, which
 * requires --create, the filled document is written back over FILE only after the PDF has been
 * written, so a failed PDF leaves FILE as it was.
 */
#include "ProReportCommand.h"
#include "CliOutput.h"

#include "CliCommands.h"
#include "CliTexts.h"
#include "DocumentCommands.h"
#include "core/app/EditionProfile.h"
#include "core/document/Document.h"
#include "core/document/DocumentWriter.h"
#include "core/i18n/TextLookup.h"
#include "core/link/FirmwareVariant.h"
#include "core/proreport/ProReportFill.h"
#include "core/settings/SettingsStore.h"
#include "core/structure/ItemType.h"
#include "print/ProReportPrint.h"

namespace dv::cli {

namespace {

// An empty path gives the root's first child of type Object. Otherwise the path's names are
// followed from the root, and if that breaks off, the whole path is taken as an Object's own name
// anywhere in the tree. The node found is handed to objectOf and its result returned; null when
// nothing matches.
StructureNode *findObject(const StructureTree &tree, const QString &path)
{
    StructureNode *root = tree.root();
    if (!root)
        return nullptr;
    // Only the root's direct children are searched here, so an Object deeper down is never picked
    // by an empty path.
    if (path.isEmpty()) {
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->item.Type == ItemType::Object)
                return root->child(i);
        return nullptr;
    }
    StructureNode *n = root;
    // SkipEmptyParts makes "a//b" and a leading or trailing slash act as "a/b". On each level the
    // first child with the name wins, so of two siblings with the same name only the first is
    // reachable by path.
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts)) {
        StructureNode *next = nullptr;
        for (int i = 0; n && i < n->childCount() && !next; ++i)
            if (n->child(i)->item.Name == name)
                next = n->child(i);
        n = next;
        if (!n)
            break;
    }
    // A path such as "Hall 2" with no slash still finds the Object of that name at any depth. A
    // path containing '/' matches here only if an Object's name holds the slash itself.
    if (!n) {
        // The Object's name alone.
        tree.walk([&](StructureNode &c) {
            // The !n test keeps the first match in walk order, since the walk itself does not
            // stop.
            if (!n && c.item.Type == ItemType::Object && c.item.Name == path)
                n = &c;
        });
    }
    return n ? objectOf(n) : nullptr;
}

// Status: a usage error for --save without --create, BadInput when the document does not load or
// has no such Object, CannotWrite when the PDF or the saved document fails, Ok otherwise.
int reportPro(const Call &call)
{
    const QString file = call.arguments[0];
    const QString output = call.value(QStringLiteral("o"));
    const QString objectPath = call.value(QStringLiteral("object"));
    const bool create = call.isSet(QStringLiteral("create"));
    const bool save = call.isSet(QStringLiteral("save"));
    // Checked before the document is loaded, so the wrong combination costs no file access.
    if (save && !create)
        return call.usage(QStringLiteral("--save keeps what --create filled in; give both"));
    QTextStream &err = call.err;

    const auto doc = std::make_shared<Document>();
    if (!loadDocument(call, file, *doc))
        return BadInput;
    StructureTree &tree = doc->structure.tree;
    StructureNode *object = findObject(tree, objectPath);
    if (!object) {
        err << "dorvane-cli: " << file << ": "
            << (objectPath.isEmpty() ? QStringLiteral("the document has no Object")
                                     : QStringLiteral("no Object at ") + objectPath)
            << "\n";
        return BadInput;
    }

    // Read under the product's name; the create branch and the print setup below both use it.
    const SettingsStore settings(QString::fromLatin1(EditionProfile::ProductName));
    QList<TPageData_DE> sheets;
    if (create) {
        // As the program's Create, with the values the program keeps in its settings.
        LookupResultTexts texts(call.texts.lookup());
        ResultDocument results(texts);
        results.firmwareVariant = DeriveFirmwareVariant(doc->firmwareVariantSource(), VariantTarget::Child);
        ProReportInputs in;
        // When LoadTexts was never stored, last used texts are loaded.
        in.loadLastUsed = settings.readBool(QStringLiteral("LoadTexts"), true);
        // Both lookups give nullopt for a key missing from the settings, so createProReportData
        // can tell "never stored" from a stored empty string or false.
        in.lastUsedText = [&settings](const QString &n) -> std::optional<QString> {
            return settings.contains(n) ? std::optional<QString>(settings.readString(n)) : std::nullopt;
        };
        in.lastUsedFlag = [&settings](const QString &n) -> std::optional<bool> {
            return settings.contains(n) ? std::optional<bool>(settings.readBool(n)) : std::nullopt;
        };
        in.instrumentModel = doc->instrumentField(DocInstrument::Model);
        in.instrumentSerial = doc->instrumentField(DocInstrument::SerialNumber);
        // Reads the setting stored+row, e.g. "Connect_0"; when it is absent, the default is the
        // tool's text language+(row+1), e.g. "Connect_1". Rows 19 and beyond default to an empty
        // string.
        auto named = [&](const char *stored, const char *language, int row) {
            const QString key = QString::fromLatin1(stored) + QString::number(row);
            const QString fallback = row < 19 ? call.texts.text(QByteArray(language + QByteArray::number(row + 1)).constData())
                                              : QString();
            return settings.readString(key, fallback);
        };
        for (int r = 0; r < kSheet3Rows; ++r)
            in.connectionNames << named("Connect_", "Connect_", r);
        for (int c = 0; c < kSheet3Columns; ++c)
            in.locationNames << named("Location_", "Location_", c);
        // This changes the loaded tree, so with --save the new numbers are kept in FILE.
        numberUnindexedItems(tree);
        sheets = createProReportData(results, tree, *object, in);
    } else {
        // A report never created still prints, as empty sheets; the warning goes to stderr and the
        // exit status is not affected.
        if (!object->item.ProtData_DE.Created)
            err << "dorvane-cli: " << file << ": the report of \"" << object->item.Name
                << "\" has not been created; the sheets are printed empty (--create fills them)\n";
        sheets = buildSheetList(tree, object, false);
    }

    ProPrintSetup setup;
    // A stored 2 selects the OVE form; any other value, or none, the ZVEH form.
    setup.form = settings.readInt(QStringLiteral("CertType_ZVEH_SiNa_OVE"), 0) == 2 ? ProForm::Ove : ProForm::Zveh;
    setup.margins = storedMargins(settings);
    const QString logo = settings.readString(QStringLiteral("LogoImage_Z"));
    if (!logo.isEmpty())
        setup.logo = QImage(logo);
    // Keys are turned into Latin-1 bytes for the tool's text lookup.
    setup.lookup = [&call](const QString &key) { return call.texts.lookup().lookup(key.toLatin1()); };
    QString error;
    if (!OutputTarget(output).writeThrough([&](const QString &path, QString *e) {
            return writeProReportPdf(path, tree, sheets, setup, e);
        }, &error)) {
        err << "dorvane-cli: " << output << ": " << error << "\n";
        return CannotWrite;
    }
    if (save) {
        // Only reached after the PDF was written; the system's reason fills the cliNotWritten_60
        // text.
        const SaveResult saved = saveDocument(*doc, file);
        if (!saved.ok) {
            err << "dorvane-cli: " << file << ": " << call.texts.text("cliNotWritten_60").arg(saved.systemError) << "\n";
            return CannotWrite;
        }
    }
    return Ok;
}

} // namespace

// --o is required, and --object defaults to the first Object. Drawing::Fonts makes main start a
// GUI application, off screen unless QT_QPA_PLATFORM is set, rather than a core one.
const CommandDef kProReportCommand{
    .names = {"report pro"},
    .arguments = {"FILE"},
    .required = 1,
    .options = {
        {{"object"}, "PATH", "names from the top or its name (default: the first)"},
        {{"create"}, {}, "fill it first as Create PRO report does (no questions)"},
        {{"save"}, {}, "with --create: keep the filled document in FILE"},
        {{"o", "output"}, "OUT.pdf", "the PDF to write", OptionDef::Required},
    },
    .summary = "the German PRO report",
    .description =
        "The German PRO report of the Object, every sheet one page. --create takes the last used\n"
        "contents, the margins and the form from the program's settings.\n",
    .run = reportPro,
    .drawing = Drawing::Fonts,
};

} // namespace dv::cli
