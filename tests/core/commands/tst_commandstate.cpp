// The rules that enable commands, without windows: each case is a snapshot of the program's state
// and the full list of commands it leaves enabled, so a rule that starts to enable one command too
// many fails as well as one that forgets one.
#include "core/commands/CommandState.h"

#include <QTest>

using namespace dv;

Q_DECLARE_METATYPE(dv::CommandSnapshot)

namespace {
// With no document and nothing running: what the instrument allows without a structure.
const QStringList kIdle{"mmConfigPort", "mmInstrDownLoad", "mmInstrInstrData", "mmInstrModel", "tbnDownLoad"};
// A document open: file, print, structure and the data commands (no item selected).
const QStringList kDocument{"mmFileClose", "mmFileSave", "mmFileSaveAs", "tbnSave", "mmFilePreview",
                            "mmFileStructPrint", "mmFilePrintPROreporttoPDF", "tbnViewStructure",
                            "tbnViewLightRep", "tbnMoveUpDn", "mmStructAddItem", "mmStructRedefineAll"};
const QStringList kDataCommands{"tbnGraph", "mmFileDrawGraph", "tbnTableGr", "mmFileShowTable", "tbnPVAnalyse",
                                "mmFilePVAnalyse"};
const QStringList kSend{"tbnSend", "mmInstrSendStruct"};
const QStringList kReports{"tbnCreateRep", "tbnPreviewRep", "mmFileCreatPROrep", "mmFilePrevPROrep"};

CommandSnapshot anyModel(CommandSnapshot s)
{
    s.modelSendsFromButton = s.modelSendsFromMenu = true;
    return s;
}

CommandSnapshot openDocument()
{
    return anyModel({.documentOpen = true, .activeDocument = true});
}

CommandSnapshot selected(int level, bool curves, bool table, bool pv)
{
    CommandSnapshot s = openDocument();
    s.hasSelection = true;
    s.selectedLevel = level;
    s.selectedHasCurveData = curves;
    s.selectedHasTableData = table;
    s.selectedIsPvAnalysable = pv;
    return s;
}

QStringList without(QStringList list, const QStringList &gone)
{
    for (const QString &g : gone)
        list.removeAll(g);
    return list;
}
} // namespace

class TestCommandState : public QObject
{
    Q_OBJECT
private slots:
    void enabledCommands_data()
    {
        QTest::addColumn<CommandSnapshot>("snapshot");
        QTest::addColumn<QStringList>("enabled");
        const QStringList doc = kIdle + kDocument + kDataCommands + kSend + QStringList{"mmFileCompare"};

        QTest::newRow("no document") << CommandSnapshot{} << kIdle;
        // Send needs a structure, whatever the model allows.
        QTest::newRow("no document, model sends and lists PV modules")
            << [] { CommandSnapshot s = anyModel({}); s.modelHasPvModuleList = true; return s; }()
            << kIdle + QStringList{"mmInstrPVModuls"};
        QTest::newRow("document without objects") << openDocument() << doc;
        QTest::newRow("document with objects")
            << [] { CommandSnapshot s = openDocument(); s.hasObjectItems = true; return s; }() << doc + kReports;
        // Documents open, none of them active (a cascade in between): no comparison, and what
        // is claimed of the active document counts for nothing.
        QTest::newRow("documents open, none active")
            << [] {
                   CommandSnapshot s = openDocument();
                   s.activeDocument = false;
                   s.canUndo = s.hasObjectItems = true;
                   s.hasSelection = true;
                   s.selectedLevel = 2;
                   return s;
               }()
            << without(doc, {"mmFileCompare"});
        QTest::newRow("model sends from neither")
            << [] { CommandSnapshot s = openDocument(); s.modelSendsFromButton = s.modelSendsFromMenu = false; return s; }()
            << without(doc, kSend);
        QTest::newRow("model sends from the menu only")
            << [] { CommandSnapshot s = openDocument(); s.modelSendsFromButton = false; return s; }()
            << without(doc, {"tbnSend"});
        // A transfer shuts every instrument command; the document's own stay.
        QTest::newRow("transfer running")
            << [] { CommandSnapshot s = openDocument(); s.transferRunning = true; s.modelHasPvModuleList = true; return s; }()
            << without(doc, kIdle + kSend);
        QTest::newRow("transfer running, no document")
            << [] { CommandSnapshot s = anyModel({}); s.transferRunning = true; return s; }() << QStringList{};
        // An open port takes the button's Send and the download; the menu's Send stays.
        QTest::newRow("port open")
            << [] { CommandSnapshot s = openDocument(); s.portOpen = true; s.modelHasPvModuleList = true; return s; }()
            << without(doc, {"tbnSend", "tbnDownLoad", "mmInstrDownLoad"}) + QStringList{"mmInstrPVModuls"};
        QTest::newRow("undo") << [] { CommandSnapshot s = openDocument(); s.canUndo = true; return s; }()
                              << doc + QStringList{"mmEditUndo"};
        QTest::newRow("redo") << [] { CommandSnapshot s = openDocument(); s.canRedo = true; return s; }()
                              << doc + QStringList{"mmEditRedo"};
        // The root selected: no delete, no history; only the data the root has.
        QTest::newRow("root selected, table data")
            << selected(0, false, true, false) << without(doc, {"tbnGraph", "mmFileDrawGraph", "tbnPVAnalyse", "mmFilePVAnalyse"});
        QTest::newRow("item selected, curves")
            << selected(3, true, false, false)
            << without(doc, {"tbnTableGr", "mmFileShowTable", "tbnPVAnalyse", "mmFilePVAnalyse"})
                   + QStringList{"mmStructDelete", "mmResultsHistory"};
        QTest::newRow("item selected, PV curves")
            << selected(4, true, true, true) << doc + QStringList{"mmStructDelete", "mmResultsHistory"};
        QTest::newRow("item selected without data")
            << selected(1, false, false, false) << without(doc, kDataCommands) + QStringList{"mmStructDelete", "mmResultsHistory"};
        // Copy and Select All work in the results table only while it has the focus.
        QTest::newRow("results table shown")
            << [] { CommandSnapshot s = openDocument(); s.resultsTableVisible = true; return s; }()
            << doc + QStringList{"mmFileExport"};
        QTest::newRow("results table shown and focused")
            << [] { CommandSnapshot s = openDocument(); s.resultsTableVisible = s.resultsTableFocused = true; return s; }()
            << doc + QStringList{"mmFileExport", "mmEditCopy", "mmEditSelectAll"};
        QTest::newRow("focus without a table") << [] { CommandSnapshot s = openDocument(); s.resultsTableFocused = true; return s; }()
                                               << doc;
        // A window that is closing no longer counts as open, its table still follows it.
        QTest::newRow("closing window with its table")
            << [] { CommandSnapshot s; s.resultsTableVisible = s.resultsTableFocused = true; return s; }()
            << kIdle + QStringList{"mmFileExport", "mmEditCopy", "mmEditSelectAll"};
    }
    void enabledCommands()
    {
        QFETCH(CommandSnapshot, snapshot);
        QFETCH(QStringList, enabled);
        const CommandStates states = commandStates(snapshot);
        enabled.sort();
        enabled.removeDuplicates();
        QCOMPARE(states.enabledNames(), enabled);
        // Every command named here is decided, on or off, so no state is left over from before.
        for (const QString &n : kIdle + kDocument + kDataCommands + kSend + kReports)
            QVERIFY2(states.decides(n), qPrintable(n));
        QCOMPARE(states.releaseMoveUpDown, !snapshot.documentOpen);
    }

    void addItemCommands()
    {
        AddItemControls c;
        c.enabledAddTypes = {2, 3};
        c.deleteEnabled = true;
        AddItemCommandStates s = addItemCommandStates(c);
        QVERIFY(s.isAddEnabled(2) && s.isAddEnabled(3) && !s.isAddEnabled(1));
        for (const char *n : {"tbnDeleteInst", "tbnDeleteGen", "tbnDelete_AN"})
            QVERIFY2(s.enabled.value(QString::fromLatin1(n)), n);
        QVERIFY(s.enabled.contains("mmStructAddAllMainPrCond") && !s.enabled.value("mmStructAddAllMainPrCond"));
        // Nothing selected: everything off.
        s = addItemCommandStates(AddItemControls{});
        QVERIFY(s.enabledAddTypes.isEmpty());
        QCOMPARE(s.enabled.size(), 4);
        for (bool on : std::as_const(s.enabled))
            QVERIFY(!on);
    }
};

QTEST_MAIN(TestCommandState)
#include "tst_commandstate.moc"
