// Command states: after every step of a user's main paths (new, modify, undo, save, close, open,
// model change, Auto Find) every watched command has the state the table says, without any
// menu being opened. Shortcuts have one owner each.
#include "GuiTestSupport.h"
#include "SimulatorProcess.h"
#include "core/structure/ItemType.h"
#include "gui/link/ComPortDialog.h"
#include "gui/link/InstrumentLink.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"
#include "gui/structure/StructureTreeView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QUndoStack>

using namespace dv;

namespace {
const char *const kWatched[] = {
    "mmFileClose", "mmFileSave", "mmFileSaveAs", "tbnSave", "mmEditUndo", "mmEditRedo",
    "mmStructAddItem", "mmStructDelete", "tbnMoveUpDn", "mmInstrSendStruct", "tbnSend",
    "mmInstrDownLoad", "tbnDownLoad", "mmInstrInstrData", "mmConfigPort", "mmInstrModel",
};

QStringList enabledOf(MainWindow &w)
{
    QStringList on;
    for (const char *n : kWatched)
        if (w.action(QString::fromLatin1(n))->isEnabled())
            on << QString::fromLatin1(n);
    return on;
}

const QStringList kNoDocument{"mmInstrDownLoad", "tbnDownLoad", "mmInstrInstrData", "mmConfigPort", "mmInstrModel"};
const QStringList kDocument = kNoDocument + QStringList{"mmFileClose", "mmFileSave", "mmFileSaveAs", "tbnSave",
                                                        "mmStructAddItem", "mmStructDelete", "tbnMoveUpDn",
                                                        "mmInstrSendStruct"};
} // namespace

class TestCommandStates : public QObject
{
    Q_OBJECT
private slots:
    void everyStepAgainstTheTable()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        MainWindow w(*ctx);
        w.resize(1200, 800);
        w.show();
        // The instrument commands get their windows elsewhere; here they only need a handler,
        // so that their rules show (without one they stay off, see below).
        for (const char *n : {"mmInstrSendStruct", "tbnSend", "mmInstrDownLoad", "tbnDownLoad", "mmInstrInstrData"})
            connect(w.action(QString::fromLatin1(n)), &QAction::triggered, this, [] {});
        w.updateMainControls();
        const QString file = pf.file(QStringLiteral("plant.TSR"));

        struct Step
        {
            const char *name;
            std::function<void()> run;
            QStringList enabled;
        };
        DocumentWindow *doc = nullptr;
        const std::vector<Step> steps = {
            {"start", [] {}, kNoDocument},
            {"new", [&] { doc = w.documentController().newStructure(); }, kDocument},
            {"modify", [&] { doc->addItem(ItemType::Block); }, kDocument + QStringList{"mmEditUndo"}},
            {"undo", [&] { w.action("mmEditUndo")->trigger(); }, kDocument + QStringList{"mmEditRedo"}},
            {"redo", [&] { w.action("mmEditRedo")->trigger(); }, kDocument + QStringList{"mmEditUndo"}},
            {"save", [&] { w.documentController().presetFileDialogAnswer(file); w.action("mmFileSave")->trigger(); },
             kDocument + QStringList{"mmEditUndo"}},
            {"close", [&] { w.action("mmFileClose")->trigger(); QTRY_COMPARE(w.documents().size(), 0); }, kNoDocument},
            // An opened document shows its root selected, which cannot be deleted.
            {"open", [&] { doc = w.documentController().openDocument(file); }, kDocument.filter(QRegularExpression("^(?!mmStructDelete$)"))},
            // NV 300B: the menu's Send stays, the Send button does not take a structure.
            {"model NV 300B", [&] { w.action("NV300B")->trigger(); },
             kDocument.filter(QRegularExpression("^(?!mmStructDelete$)"))},
            {"model NV 310", [&] { w.action("NV310")->trigger(); },
             kDocument.filter(QRegularExpression("^(?!mmStructDelete$)")) + QStringList{"tbnSend"}},
            {"model Auto Find", [&] { w.action("AutoFind")->trigger(); },
             kDocument.filter(QRegularExpression("^(?!mmStructDelete$)"))},
        };
        for (const Step &s : steps) {
            s.run();
            QStringList expected = s.enabled;
            QStringList actual = enabledOf(w);
            expected.sort();
            actual.sort();
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1: enabled %2, expected %3")
                                                        .arg(QString::fromLatin1(s.name), actual.join(u' '), expected.join(u' '))));
        }
        QVERIFY(!doc->isModified());
    }

    void autoFindLeavesTheInstrumentCommandsOn()
    {
        dvtest::Simulator sim({QStringLiteral("--model"), QStringLiteral("NV310")});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        MainWindow w(*ctx);
        for (const char *n : {"mmInstrSendStruct", "tbnSend", "mmInstrDownLoad", "tbnDownLoad", "mmInstrInstrData"})
            connect(w.action(QString::fromLatin1(n)), &QAction::triggered, this, [] {});
        w.documentController().newStructure();
        w.instrumentCommands().link().session().setTimeScale(0.2);
        w.instrumentCommands().link().addDevice(sim.path());
        ComPortDialog *dlg = w.instrumentCommands().comPortDialog();
        dlg->show();
        // While the search runs, no instrument command may start.
        bool offWhileSearching = false;
        bool showsTheTry = false; // the progress line names the port it tries
        auto *progress = dlg->findChild<QLabel *>(QStringLiteral("AutoFinding"));
        QSet<int> widths;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            showsTheTry = showsTheTry || progress->text().contains(sim.path());
            widths.insert(dlg->width());
            if (w.instrumentCommands().link().session().transferRunning())
                offWhileSearching = !w.action("mmInstrDownLoad")->isEnabled() && !w.action("mmConfigPort")->isEnabled();
        });
        probe.start(5);
        QVERIFY(dlg->autoFind());
        probe.stop();
        QVERIFY(offWhileSearching);
        QVERIFY(showsTheTry);
        QVERIFY2(widths.size() == 1, qPrintable(QString::number(widths.size()))); // one size while it searches
        QCOMPARE(w.instrumentCommands().checkedModelKey(), QStringLiteral("NV310"));
        for (const char *n : {"mmInstrSendStruct", "tbnSend", "mmInstrDownLoad", "tbnDownLoad", "mmInstrInstrData",
                              "mmConfigPort", "mmInstrModel"})
            QVERIFY2(w.action(QString::fromLatin1(n))->isEnabled(), n);
        // The dialog names the model as it does when opened again.
        const QString shown = dlg->modelText();
        dlg->hide();
        dlg->show();
        QCOMPARE(dlg->modelText(), shown);
        QVERIFY(shown.contains(QStringLiteral("310")));
    }

    void aCommandWithoutAHandlerStaysOff()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        MainWindow w(*ctx);
        w.documentController().newStructure();
        // A command knows whether anything carries it out; the main window keeps one without a
        // handler off (every command of this edition has one now).
        CommandAction spare;
        QVERIFY(!spare.isWired());
        connect(&spare, &QAction::triggered, this, [] {});
        QVERIFY(spare.isWired());
        QAction *print = w.action("mmFileStructPrint");
        QVERIFY(print->isEnabled());
    }

    void shortcutsHaveOneOwner()
    {
        dvtest::ProgramFolder pf;
        auto ctx = dvtest::makeContext(pf);
        dvtest::MessageRecorder messages;
        MainWindow w(*ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.documentController().newStructure();
        DocumentWindow *second = w.documentController().newStructure();
        QHash<QKeySequence, QStringList> owners;
        for (QAction *a : w.findChildren<QAction *>())
            for (const QKeySequence &k : a->shortcuts())
                owners[k] << (a->objectName().isEmpty() ? a->text() : a->objectName());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key().toString() + u' ' + it.value().join(u',')));
        // Ctrl+W closes the active document (answering No to its save question).
        messages.answers = {QMessageBox::No};
        QTest::keyClick(second->tree(), Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(w.documents().size(), 1);
        // Ctrl+S saves without opening the File menu first.
        w.documentController().presetFileDialogAnswer(pf.file(QStringLiteral("first.TSR")));
        QTest::keyClick(w.activeDocument()->tree(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFileInfo::exists(pf.file(QStringLiteral("first.TSR"))));
    }
};

QTEST_MAIN(TestCommandStates)
#include "tst_commandstates.moc"
