// Instrument, Instrument data and Send Structure from the main window, against a simulated
// NV 310 in its own process.
#include "MainWindowRig.h"

#include "core/link/PortChoice.h"
#include "core/upload/StructureUpload.h"
#include "gui/link/InstrumentDataDialog.h"
#include "gui/link/InstrumentLink.h"
#include "gui/shell/MainWindow.h"
#include "gui/structure/DocumentWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace dv;

namespace {

// A main window talking to the simulator at the NV 310's rate with the model checked.
MainWindow &attach(dvtest::MainWindowRig &rig)
{
    // The time scale is set on the link's session before the baud and model are chosen, so every
    // later exchange with the simulator runs at that scale.
    rig.link().session().setTimeScale(0.2);
    rig.useBaud(5); // 115200
    // Choosing NV310 instead of leaving Auto Find fixes the protocol. The main window test shows
    // this key selects ProtocolVariant::NewLines and stores NV310 as InstrModel.
    rig.window().instrumentCommands().chooseModel(QStringLiteral("NV310"));
    return rig.window();
}

} // namespace

// Each slot builds its own rig and, where needed, its own simulator process. No link, window or
// message state carries from one slot to the next.
class TestInstrumentDataDialog : public QObject
{
    Q_OBJECT
private slots:
    // This is a round trip. It reads everything from the simulated instrument, writes new user
    // data, then reads again. The user data must come back as written and the firm data must be
    // unchanged.
    void receiveThenSendUserData()
    {
        dvtest::MainWindowRig rig;
        // If the simulator process cannot be started, the rig's problem text becomes the failure
        // message instead of a bare false.
        QVERIFY2(rig.startSimulator({QStringLiteral("--model"), QStringLiteral("NV310")}), qPrintable(rig.simulatorProblem()));
        MainWindow &w = attach(rig);
        // The dialog here is the one the main window's instrument commands hold. In this state the
        // serial number cannot be edited, and the increment button and calibration date stay
        // hidden. The lab test below checks the opposite.
        InstrumentDataDialog *dlg = w.instrumentCommands().instrumentDataDialog();
        dlg->show();
        QVERIFY(dlg->sendButton()->isEnabled());
        QVERIFY(dlg->serialEdit()->isReadOnly());
        QVERIFY(!dlg->incrementButton()->isVisible());
        QVERIFY(!dlg->calibrationDateEdit()->isVisible());

        dlg->receive();
        // Any text the rig's message recorder caught means a box was raised during the read.
        // Joining the texts with '|' puts all of them into the failure output.
        QVERIFY2(rig.messages.texts.isEmpty(), qPrintable(rig.messages.texts.join(u'|')));
        const QString memo = dlg->instrumentMemo()->toPlainText();
        // Only the start and the end of the instrument memo are pinned, so the lines between them
        // are not checked here.
        QVERIFY(memo.startsWith(QStringLiteral("Name:      Installation tester\nModel:     NV 310\nFW ver.:   1.08")));
        QVERIFY(memo.endsWith(QStringLiteral("Cal. date: 14.03.2026")));
        QCOMPARE(dlg->serialEdit()->text(), QStringLiteral("23100417"));
        QCOMPARE(dlg->firmDataMemo()->toPlainText(), QStringLiteral("DORVANE Messtechnik\nAm Hang 3\nMusterstadt"));

        // The user data hold at most 37 characters.
        dlg->userDataMemo()->setPlainText(QStringLiteral("Elektro Muster\nHauptstrasse 1 and much more text"));
        // Worked example: the text set just above has 48 characters, counting the line break. Only
        // 37 remain in the memo, so the dialog itself enforces the limit.
        QCOMPARE(dlg->userDataMemo()->toPlainText().size(), 37);
        dlg->userDataMemo()->setPlainText(QStringLiteral("Elektro Muster\nHauptstrasse 1"));
        // The sent label is checked empty before sending, so the text compared after send() can
        // only have come from that send.
        QVERIFY(dlg->sentLabel()->text().isEmpty());
        dlg->send();
        QVERIFY2(rig.messages.texts.isEmpty(), qPrintable(rig.messages.texts.join(u'|')));
        // Receive is enabled again once the send returns, so the read-back below can run at once.
        QVERIFY(dlg->receiveButton()->isEnabled());
        // Said in the dialog, without a box to click away.
        QCOMPARE(dlg->sentLabel()->text(), QStringLiteral("In das Messger\u00e4t geschrieben: Datum und Uhrzeit, Firmendaten, Benutzerdaten"));

        // The memo is cleared first, so the comparison after receive() can pass only if the text
        // was read back from the instrument.
        dlg->userDataMemo()->clear();
        dlg->receive();
        QCOMPARE(dlg->userDataMemo()->toPlainText(), QStringLiteral("Elektro Muster\nHauptstrasse 1"));
        // The firm data went back as they came.
        QCOMPARE(dlg->firmDataMemo()->toPlainText(), QStringLiteral("DORVANE Messtechnik\nAm Hang 3\nMusterstadt"));
        // A screenshot is saved only when DV_SCREENSHOT_DIR is set and non-empty. The file name
        // differs from the lab test's file, so neither overwrites the other.
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
            dlg->grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/instrument-data.png"));
    }

    // Both service flags are set. The serial number becomes editable, and the increment button and
    // calibration date appear. A new serial and date are written, then read back from the
    // simulator.
    void calibrationLabMode()
    {
        dvtest::MainWindowRig rig;
        QVERIFY2(rig.startSimulator({QStringLiteral("--model"), QStringLiteral("NV310")}), qPrintable(rig.simulatorProblem()));
        MainWindow &w = attach(rig);
        ServiceModes modes;
        modes.calibrationLab = true;
        modes.calibrationDate = true;
        // The dialog is built directly, not taken from the main window, so the chosen modes apply.
        // It is parented to the window and the braces argument is left default.
        InstrumentDataDialog dlg(w.instrumentCommands().link(), modes, {}, &w);
        dlg.show();
        QVERIFY(!dlg.serialEdit()->isReadOnly());
        QVERIFY(dlg.incrementButton()->isVisible());
        QVERIFY(dlg.calibrationDateEdit()->isVisible());
        dlg.receive();
        dlg.serialEdit()->setText(QStringLiteral("00000999"));
        // Worked carry: incrementing 00000999 gives 00001000. The eight-digit width and the
        // leading zeros survive a carry across three digits.
        dlg.increment();
        QCOMPARE(dlg.serialEdit()->text(), QStringLiteral("00001000"));
        // Only digits go into the serial number.
        QTest::keyClicks(dlg.serialEdit(), QStringLiteral("x"));
        // The typed "x" is sent as a real key press and the text is unchanged, so the edit rejects
        // anything but digits.
        QCOMPARE(dlg.serialEdit()->text(), QStringLiteral("00001000"));
        dlg.calibrationDateEdit()->setDate(QDate(2027, 5, 4));
        dlg.send();
        QVERIFY2(rig.messages.texts.isEmpty(), qPrintable(rig.messages.texts.join(u'|')));
        dlg.receive();
        QCOMPARE(dlg.serialEdit()->text(), QStringLiteral("00001000"));
        // The date set as 2027-05-04 is read back and appears in the memo as 04.05.2027.
        QVERIFY(dlg.instrumentMemo()->toPlainText().endsWith(QStringLiteral("Cal. date: 04.05.2027")));
        if (!qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR"))
            dlg.grab().save(qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/instrument-data-lab.png"));
    }

    // This slot needs no rig. It exercises only how ServiceModes reads command-line arguments.
    void serviceWords()
    {
        // A plain structure file name is not a service word, so no mode is set and any() is false.
        const ServiceModes none = ServiceModes::fromArguments({QStringLiteral("plant.TSR")});
        QVERIFY(!none.any());
        QVERIFY(!ServiceModes::isServiceWord(QStringLiteral("plant.TSR")));
        QVERIFY(ServiceModes::isServiceWord(QStringLiteral(DV_SERVICE_WORD_CALDATE)));
        // The service words are used through their macros, so this test follows whatever words the
        // build defines.
        const ServiceModes both = ServiceModes::fromArguments({QStringLiteral(DV_SERVICE_WORD_LAB), QStringLiteral(DV_SERVICE_WORD_CALDATE)});
        QVERIFY(both.calibrationLab && both.calibrationDate);
        // The lab word counts only in first place.
        QVERIFY(!ServiceModes::fromArguments({QStringLiteral("x"), QStringLiteral(DV_SERVICE_WORD_LAB)}).calibrationLab);
    }

    // Send Structure is tested against a simulator started with an empty memory, from a brand-new
    // document.
    void sendStructureOfANewDocument()
    {
        dvtest::MainWindowRig rig;
        QVERIFY2(rig.startSimulator({QStringLiteral("--model"), QStringLiteral("NV310"), QStringLiteral("--memory"), QStringLiteral("empty")}),
                 qPrintable(rig.simulatorProblem()));
        MainWindow &w = attach(rig);
        // Send is off with no document open and turns on as soon as a new structure exists.
        QVERIFY(!w.action(QStringLiteral("tbnSend"))->isEnabled());
        DocumentWindow *doc = w.documentController().newStructure();
        QVERIFY(doc);
        QVERIFY(w.action(QStringLiteral("tbnSend"))->isEnabled());
        // sendStructure() returns its outcome directly. If the outcome is not ok, the recorded
        // message texts explain why.
        const UploadOutcome r = w.instrumentCommands().sendStructure();
        QVERIFY2(r.ok(), qPrintable(rig.messages.texts.join(u'|')));
        QCOMPARE(r.itemsSent, 1); // the new document's Object
        QCOMPARE(rig.messages.texts.size(), 2); // the question, then the success
        // The success text is compared with the language entry, not with a literal, so the check
        // holds in either language.
        QCOMPARE(rig.messages.texts.last(), rig.ctx->text("msgSuccesExec_35"));
        // Send stays enabled after a successful upload, so the structure can be sent again.
        QVERIFY(w.action(QStringLiteral("tbnSend"))->isEnabled());
    }
};

QTEST_MAIN(TestInstrumentDataDialog)
#include "tst_instrumentdatadialog.moc"
