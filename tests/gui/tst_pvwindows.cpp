// The PV commands of the main window: PV Analyse on a document with an I-U result, and the PV
// module list dialog with its private database and a simulated KT 1470.
#include "MainWindowRig.h"

#include "core/document/DocumentWriter.h"
#include "core/link/PortChoice.h"
#include "gui/link/InstrumentLink.h"
#include "gui/pv/PvModulesDialog.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;

namespace {

// Stored unchanged as the only FP_Strings entry of the I-U result node built below; runPvAnalysis
// reads its curve from there, so the written table gets a data line for this result.
const char *kCurveLine = "F;66;5;0;40.1;38.2;9.1;8.7;33.5;2;3;4;5;6;7;8;9;10;PANEL-X;250;1;1;1;1;1;1;1;1;1;1;1;1;1;1;"
                         "2;1;0;0;0;2;10.5;20.5;8.1;7.9;11;21;8.2;8.0;85;162;0.09k;0.17k;";

// Fills only Type and Name; callers set ID and PID themselves so they match the parent links the
// tree gets from createRoot and addChild.
TStructItemData item(int type, const QString &name)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    return d;
}

// A document: root > Object "Roof" > result "IU" with one I-U curve.
QString writePvDocument(const QString &folder)
{
    Document doc;
    StructureTree &tree = doc.structure.tree;
    StructureNode *root = tree.createRoot(item(0, QStringLiteral("Root")));
    // IDs and parent IDs mirror the tree: Roof has PID 1, the root's ID, and IU has PID 2, Roof's
    // ID, so item fields and tree shape agree when the file is read back.
    root->item.ID = 1;
    StructureNode *object = tree.addChild(root, item(1, QStringLiteral("Roof")));
    object->item.ID = 2;
    object->item.PID = 1;
    // The type 23 node is the result; Roof, of type 1, is the node on which PV Analyse must stay
    // disabled.
    TStructItemData curve = item(23, QStringLiteral("IU"));
    curve.ID = 3;
    curve.PID = 2;
    curve.ProtVer = 3;
    curve.ResText = {QStringLiteral("X#P101.02.2026 10:00")};
    curve.FP_Strings = {QString::fromLatin1(kCurveLine)};
    tree.addChild(object, curve);
    // LastItemId matches the highest ID handed out, 3.
    doc.structure.LastItemId = 3;
    const QString path = folder + QStringLiteral("/pv.TSR");
    QFile f(path);
    // An empty path means the file could not be opened or written; the test checks for it before
    // opening the document.
    if (!f.open(QIODevice::WriteOnly) || f.write(WriteDocument(doc)) < 0)
        return {};
    return path;
}

// Walks the open document's tree and returns the first node with that name, or null; the !found
// check keeps later matches from replacing the first.
StructureNode *findByName(DocumentWindow *d, const QString &name)
{
    StructureNode *found = nullptr;
    d->document().structure.tree.walk([&](StructureNode &n) {
        if (!found && n.item.Name == name)
            found = &n;
    });
    return found;
}

} // namespace

class TestPvWindows : public QObject
{
    Q_OBJECT
private slots:
    // Test: PV Analyse is enabled only on a result node, writes the table into the folder named by
    // PVFolder, and tells the user what it could and could not open.
    void pvAnalyseWritesTheTable()
    {
        QTemporaryDir dir;
        dvtest::MainWindowRig rig;
        // PVFolder points into the temporary folder, so the table's path is known in advance:
        // PV/IV_Analyse.txt under it.
        rig.ctx->settings().writeString(QStringLiteral("PVFolder"), dir.filePath(QStringLiteral("PV")));
        MainWindow &w = rig.window();
        QList<QUrl> opened;
        // The URL opener is replaced by one that records each URL and reports success, so no
        // external program starts.
        w.setUrlOpener([&opened](const QUrl &u) {
            opened << u;
            return true;
        });
        const QString path = writePvDocument(dir.path());
        QVERIFY(!path.isEmpty());
        DocumentWindow *d = w.documentController().openDocument(path);
        QVERIFY(d);
        w.action(QStringLiteral("mmConfigShowAll"))->setChecked(true); // the edition hides the PV commands
        QAction *analyse = w.action(QStringLiteral("mmFilePVAnalyse"));
        d->selectNode(findByName(d, QStringLiteral("Roof")));
        QVERIFY(!analyse->isEnabled()); // not a result node
        d->selectNode(findByName(d, QStringLiteral("IU")));
        QVERIFY(analyse->isEnabled());

        // runPvAnalysis returns the path of the table it wrote.
        const QString written = w.runPvAnalysis();
        QCOMPARE(written, dir.filePath(QStringLiteral("PV/IV_Analyse.txt")));
        QFile table(written);
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QByteArray bytes = table.readAll();
        QVERIFY(bytes.contains("Date/Time\t"));
        // The CRLF before Roof shows a data line after the header line, starting with the path of
        // the result.
        QVERIFY(bytes.contains("\r\nRoof\t")); // a data line with the path of the result
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("PV/IV_Analyse.xlsx"))));
        // Without the analysis workbook the program says so and offers the table itself.
        QVERIFY(rig.messages.texts.contains(QStringLiteral("PV Analyse application does not exist!")));
        // While the opener succeeds, only the workbook URL is asked for.
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(dir.filePath(QStringLiteral("PV/IV_Analyse.xlsx")))}));

        // No spreadsheet program: the user learns where the table is and may open its folder.
        opened.clear();
        // Now every open fails: the workbook is asked for first, then its folder.
        w.setUrlOpener([&opened](const QUrl &u) {
            opened << u;
            return false;
        });
        rig.messages.texts.clear();
        w.runPvAnalysis();
        const QString workbook = dir.filePath(QStringLiteral("PV/IV_Analyse.xlsx"));
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(workbook), QUrl::fromLocalFile(QFileInfo(workbook).absolutePath())}));
        // Four messages on this run; the third, at index 2, names the workbook path with native
        // separators.
        QVERIFY2(rig.messages.texts.size() == 4, qPrintable(rig.messages.texts.join(u'|')));
        QVERIFY(rig.messages.texts[2].contains(QDir::toNativeSeparators(workbook)));
    }

    // Test: the module list dialog loads the private database, receives modules from the simulated
    // instrument, edits the list and sends it, and a fresh receive brings back the same names in
    // the same order.
    void moduleListWithDatabaseAndInstrument()
    {
        // The shipped KT 1470 example, started as a user starts it (slow wake-up included).
        dvtest::MainWindowRig rig;
        // PVPrivateDB points at a workbook in the test data; loading it yields 2 modules and one
        // out-of-range warning.
        rig.ctx->settings().writeString(QStringLiteral("PVPrivateDB"), QStringLiteral(DV_TEST_DATA "/pv/modules.xlsx"));
        // startSimulator returns false when the simulated instrument cannot start, and
        // simulatorProblem() gives the reason.
        QVERIFY2(rig.startSimulator({QStringLiteral("--model"), QStringLiteral("KT1470")}), qPrintable(rig.simulatorProblem()));
        MainWindow &w = rig.window();
        // The program's own time limits, as a user has them.
        rig.useBaud(4); // 57600, the KT 1470's rate
        w.action(QStringLiteral("mmConfigShowAll"))->setChecked(true);
        w.instrumentCommands().chooseModel(QStringLiteral("KT1470"));
        // With all commands shown and the model chosen, the PV module command is enabled.
        QVERIFY(w.action(QStringLiteral("mmInstrPVModuls"))->isEnabled());

        PvModulesDialog *dlg = w.instrumentCommands().pvModulesDialog();
        dlg->show();
        // Showing the dialog loads the database: exactly one message, 2 database modules, and an
        // empty instrument list until the first receive.
        QCOMPARE(rig.messages.texts, QStringList({"One or more modules contain out of range data!"}));
        QCOMPARE(dlg->databaseModules().size(), 2);
        QVERIFY(dlg->instrumentModules().isEmpty());

        dlg->receive();
        // The receive fills 3 modules and ends with the msgPVReceived_35 text.
        QVERIFY2(dlg->instrumentModules().size() == 3, qPrintable(rig.messages.texts.join(u'|')));
        QCOMPARE(rig.messages.texts.last(), rig.ctx->text("msgPVReceived_35"));
        // Traced: moveLeft appends the current database row to the instrument list, 3 to 4
        // modules, as the last one; moveUp moves it from index 3 to 2; deleteModule then removes
        // one, 4 back to 3.
        dlg->moveLeft(); // the current database row: the first module
        QCOMPARE(dlg->instrumentModules().size(), 4);
        QCOMPARE(dlg->instrumentModules().last().ModName(), QStringLiteral("SunPower 300"));
        dlg->moveUp();
        QCOMPARE(dlg->instrumentModules()[2].ModName(), QStringLiteral("SunPower 300"));
        dlg->deleteModule();
        QCOMPARE(dlg->instrumentModules().size(), 3);
        // The list as sent is kept to compare with what the instrument returns.
        const QList<TPV_Modul> sent = dlg->instrumentModules();
        dlg->send();
        QCOMPARE(rig.messages.texts.last(), rig.ctx->text("msgPVSent_35"));
        // The dialog's list is emptied first, so the comparison proves the modules came back from
        // the instrument and not from the dialog.
        dlg->setInstrumentModules({});
        dlg->receive();
        QCOMPARE(dlg->instrumentModules().size(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(dlg->instrumentModules()[i].ModName(), sent[i].ModName());
        // A picture of the dialog is saved only when DV_SCREENSHOT_DIR is set; nothing is checked
        // on it.
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
            dlg->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/pv-modules.png"));
    }

    // Test: a PVPrivateDB path to a file that does not exist gives one message on show and leaves
    // the database list empty.
    void missingDatabaseIsReported()
    {
        QTemporaryDir dir;
        dvtest::MainWindowRig rig;
        rig.ctx->settings().writeString(QStringLiteral("PVPrivateDB"), dir.filePath(QStringLiteral("none.xls")));
        MainWindow &w = rig.window();
        w.instrumentCommands().pvModulesDialog()->show();
        // The exact text is compared, so any change to the message's wording or spacing fails this
        // test.
        QCOMPARE(rig.messages.texts, QStringList({"Privat DB  does not exist!"}));
        QVERIFY(w.instrumentCommands().pvModulesDialog()->databaseModules().isEmpty());
    }
};

QTEST_MAIN(TestPvWindows)
#include "tst_pvwindows.moc"
