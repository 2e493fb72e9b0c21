#include "ProReportCommand.h"
#include "CliOutput.h"

#include "CliCommands.h"
#include "document/Document.h"
#include "document/DocumentWriter.h"
#include "i18n/TextLookup.h"
#include "link/FirmwareVariant.h"
#include "protocol/ProReportFill.h"
#include "protocol/ProReportPrint.h"
#include "settings/SettingsStore.h"
#include "shell/EditionProfile.h"
#include "structure/ItemType.h"

namespace dv::cli {

const char *const kProReportHelp =
    "       dorvane-cli report pro FILE [--object PATH] [--create [--save]] -o OUT.pdf\n"
    "pro: the German PRO report of the Object PATH (names from the root's children down, separated\n"
    "by \"/\", or the Object's name; default: the first Object), every sheet one page. --create first\n"
    "fills it as Create PRO report does, without asking (last used contents, margins and the form\n"
    "come from the program's settings); --save then keeps the filled document in FILE.\n";

namespace {

StructureNode *findObject(const StructureTree &tree, const QString &path)
{
    StructureNode *root = tree.root();
    if (!root)
        return nullptr;
    if (path.isEmpty()) {
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->item.Type == ItemType::Object)
                return root->child(i);
        return nullptr;
    }
    StructureNode *n = root;
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts)) {
        StructureNode *next = nullptr;
        for (int i = 0; n && i < n->childCount() && !next; ++i)
            if (n->child(i)->item.Name == name)
                next = n->child(i);
        n = next;
        if (!n)
            break;
    }
    if (!n) {
        // The Object's name alone.
        tree.walk([&](StructureNode &c) {
            if (!n && c.item.Type == ItemType::Object && c.item.Name == path)
                n = &c;
        });
    }
    return n ? objectOf(n) : nullptr;
}

} // namespace

int reportPro(const QStringList &argsIn, const ReportEnvironment &env, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(out);
    QStringList args = argsIn;
    QString file, output, objectPath;
    bool create = false;
    bool save = false;
    auto usage = [&err](const QString &what) {
        err << "dorvane-cli: report pro: " << what << "\n" << kProReportHelp;
        return int(Usage);
    };
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"-o" || a == u"--output" || a == u"--object") {
            if (args.isEmpty())
                return usage(a + QStringLiteral(" needs a value"));
            (a == u"--object" ? objectPath : output) = args.takeFirst();
        } else if (a == u"--create") {
            create = true;
        } else if (a == u"--save") {
            save = true;
        } else if (a.startsWith(u'-')) {
            return usage(QStringLiteral("unknown option ") + a);
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return usage(QStringLiteral("too many arguments"));
        }
    }
    if (file.isEmpty() || output.isEmpty())
        return usage(QStringLiteral("a document and -o OUT.pdf are needed"));
    if (save && !create)
        return usage(QStringLiteral("--save keeps what --create filled in; give both"));

    const auto doc = std::make_shared<Document>();
    if (!env.load(file, *doc, kWrapColumns))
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

    const SettingsStore settings(QString::fromLatin1(EditionProfile::ProductName));
    QList<TPageData_DE> sheets;
    if (create) {
        // As the program's Create, with the values the program keeps in its settings.
        LookupResultTexts texts(*env.lookup);
        ResultDocument results(texts);
        results.firmwareVariant = DeriveFirmwareVariant(doc->firmwareVariantSource(), VariantTarget::Child);
        ProReportInputs in;
        in.loadLastUsed = settings.readBool(QStringLiteral("LoadTexts"), true);
        in.lastUsedText = [&settings](const QString &n) -> std::optional<QString> {
            return settings.contains(n) ? std::optional<QString>(settings.readString(n)) : std::nullopt;
        };
        in.lastUsedFlag = [&settings](const QString &n) -> std::optional<bool> {
            return settings.contains(n) ? std::optional<bool>(settings.readBool(n)) : std::nullopt;
        };
        in.instrumentModel = doc->instrumentField(DocInstrument::Model);
        in.instrumentSerial = doc->instrumentField(DocInstrument::SerialNumber);
        auto named = [&](const char *stored, const char *language, int row) {
            const QString key = QString::fromLatin1(stored) + QString::number(row);
            const QString fallback = row < 19 ? env.text(QByteArray(language + QByteArray::number(row + 1)).constData())
                                              : QString();
            return settings.readString(key, fallback);
        };
        for (int r = 0; r < kSheet3Rows; ++r)
            in.connectionNames << named("Connect_", "Connect_", r);
        for (int c = 0; c < kSheet3Columns; ++c)
            in.locationNames << named("Location_", "Location_", c);
        NumberUnindexedItems(tree);
        sheets = CreateProReportData(results, tree, *object, in);
    } else {
        if (!object->item.ProtData_DE.Created)
            err << "dorvane-cli: " << file << ": the report of \"" << object->item.Name
                << "\" has not been created; the sheets are printed empty (--create fills them)\n";
        sheets = BuildSheetList(tree, object, false);
    }

    ProPrintSetup setup;
    setup.form = settings.readInt(QStringLiteral("CertType_ZVEH_SiNa_OVE"), 0) == 2 ? ProForm::Ove : ProForm::Zveh;
    setup.margins = storedMargins(settings);
    const QString logo = settings.readString(QStringLiteral("LogoImage_Z"));
    if (!logo.isEmpty())
        setup.logo = QImage(logo);
    setup.lookup = [&env](const QString &key) { return env.lookup->lookup(key.toLatin1()); };
    QString error;
    if (!OutputTarget(output).writeThrough([&](const QString &path, QString *e) {
            return writeProReportPdf(path, tree, sheets, setup, e);
        }, &error)) {
        err << "dorvane-cli: " << output << ": " << error << "\n";
        return CannotWrite;
    }
    if (save) {
        const SaveResult saved = saveDocument(*doc, file);
        if (!saved.ok) {
            err << "dorvane-cli: " << file << ": " << env.text("cliNotWritten_60").arg(saved.systemError) << "\n";
            return CannotWrite;
        }
    }
    return Ok;
}

} // namespace dv::cli
