// The port dialog and the transfer window as a user meets them, offscreen, with the instrument
// simulator (dorvane-sim) on a pseudo-terminal.
#include "GuiTestSupport.h"
#include "SimulatorProcess.h"
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "core/link/PortDiagnosis.h"
#include "gui/link/ComPortDialog.h"
#include "gui/link/GuiLinkObserver.h"
#include "gui/link/InstrumentLink.h"
#include "gui/link/TransferWindow.h"
#include "gui/shell/MessageBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QResizeEvent>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace dv;

namespace {

using dvtest::makeContext;

using dvtest::Simulator;

struct Rig
{
    dvtest::ProgramFolder folder;
    // Built during member initialisation from folder. Calling makeContext on the same folder again
    // gives a context that reads the same settings file.
    std::unique_ptr<AppContext> ctx = makeContext(folder);
    QWidget mainWindow;
    InstrumentLink link{*ctx, &mainWindow};
    QString checkedKey = QStringLiteral("AutoFind");
    // Each model the link checks, in call order, as the key and the ProtocolVariant cast to int.
    // The Auto Find test compares the last entry.
    QList<QPair<QString, int>> checked;

    Rig()
    {
        // Shortens the session's timing for the search. The check test puts it back to 1.0.
        link.session().setTimeScale(0.2);
        // The first lambda answers which key is checked. The second is called when the link checks
        // a model: it logs the call and makes that key the checked one, so a later read-back shows
        // what the link chose.
        link.setModelMenu([this] { return checkedKey; },
                          [this](const QString &k, dv::ProtocolVariant v) {
                              checked << qMakePair(k, int(v));
                              checkedKey = k;
                          });
    }
};

// The widest a window became.
struct WidthWatch : QObject
{
    // Starts at the width passed in, so it stays equal to it if no resize arrives.
    int widest;
    explicit WidthWatch(int w) : widest(w) {}
    // Installed on the dialog, it keeps the larger of widest and each new width. It records growth
    // only, so a window that shrinks and grows back to its old width still reads as unchanged.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            widest = std::max(widest, static_cast<QResizeEvent *>(e)->size().width());
        // Returning false passes the event on to the dialog, so the watch only observes it.
        return false;
    }
};

} // namespace

// Each test builds its own Rig and works against a real InstrumentLink. Message boxes never
// appear: their texts are collected in m_messages and each is answered with Ok.
class TestComPortDialog : public QObject
{
    Q_OBJECT
    QStringList m_messages;

private slots:
    // QtTest runs init before every test function, so m_messages only holds the messages of the
    // current test.
    void init()
    {
        m_messages.clear();
        // Every message request is recorded and answered Ok without showing a box, so no test
        // blocks. The Auto Find test swaps in a handler that also samples the dialog.
        setMessageHandler([this](const MessageRequest &r) {
            m_messages << r.text;
            return QMessageBox::Ok;
        });
    }

    void showsItsTextsAndTheSevenBaudRates()
    {
        Rig rig;
        ComPortDialog dlg(rig.link);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Serielle Schnittstelle")); // first start: German
        const auto radios = dlg.findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 7);
        QCOMPARE(radios.first()->text(), QStringLiteral("4800"));
        QCOMPARE(radios.last()->text(), QStringLiteral("256000"));
        // With no BaudRate stored, the first rate is the one checked.
        QVERIFY(radios.first()->isChecked());
        QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("btnAutoFind"))->text(), QStringLiteral("Automatisch suchen"));
        QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnCancelAF"))->isHidden());
        for (QWidget *w : dlg.findChildren<QWidget *>())
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                QVERIFY2(!b->text().contains(QLatin1String("**")), qPrintable(b->objectName()));
        // While the menu reports "AutoFind", the dialog shows the context's text for Auto Find.
        // After checkedKey changes and the dialog is shown, it shows "NV 310", so the dialog reads
        // the menu on show.
        QCOMPARE(dlg.modelText(), rig.ctx->text("mmInstrModelAutoFind_15"));
        rig.checkedKey = QStringLiteral("NV310");
        dlg.show();
        QCOMPARE(dlg.modelText(), QStringLiteral("NV 310"));
    }

    void typedDeviceIsOfferedStoredAndRestored()
    {
        Rig rig;
        {
            ComPortDialog dlg(rig.link);
            dlg.show();
            auto *combo = dlg.findChild<QComboBox *>(QStringLiteral("cbCOMPort"));
            combo->setEditText(QStringLiteral("/dev/null"));
            // Index 5 in the radio list. The line below then stores 5 as BaudRate, while the line
            // runs at 115200.
            dlg.findChildren<QRadioButton *>().at(5)->click();
            dlg.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        }
        QCOMPARE(rig.ctx->settings().readString(QStringLiteral("COMPort")), QStringLiteral("/dev/null"));
        QCOMPARE(rig.ctx->settings().readInt(QStringLiteral("BaudRate")), 5);
        QCOMPARE(rig.link.line().portName(), QStringLiteral("/dev/null"));
        QCOMPARE(rig.link.line().baudRate(), 115200);

        // again.link was built on again's first context. So a new InstrumentLink and dialog are
        // made on the context read from rig's folder.
        Rig again; // a new start with the same settings file
        again.ctx = makeContext(rig.folder);
        InstrumentLink link(*again.ctx, &again.mainWindow);
        ComPortDialog dlg(link);
        dlg.show();
        QCOMPARE(dlg.selectedPort(), QStringLiteral("/dev/null"));
        QCOMPARE(dlg.selectedBaudIndex(), 5);
    }

    void autoFindFindsTheSimulatorAndItsModel()
    {
        Simulator sim({QStringLiteral("--model"), QStringLiteral("NV300B")});
        QVERIFY2(sim.started(), qPrintable(sim.problem()));
        Rig rig;
        // Adds the simulator's pseudo-terminal path to the ports the search tries.
        rig.link.addDevice(sim.path());
        ComPortDialog dlg(rig.link);
        dlg.show();
        // When the result box shows, the "searching" line is gone and the dialog kept its width,
        // also while the search ran.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QApplication::processEvents(); // laid out
        // Read after the pending events are processed, so the watch starts from the laid-out
        // width.
        const int width = dlg.width();
        WidthWatch watch(width);
        // Installed before the search starts, so every resize during the search is seen.
        dlg.installEventFilter(&watch);
        bool searchingShown = true;
        int widthAtResult = 0;
        // Runs at the moment the result box would show. It records whether the AutoFinding line is
        // still visible and the width at that moment.
        setMessageHandler([&](const MessageRequest &r) {
            m_messages << r.text;
            searchingShown = dlg.findChild<QLabel *>(QStringLiteral("AutoFinding"))->isVisible();
            widthAtResult = dlg.width();
            return QMessageBox::Ok;
        });
        // autoFind runs the whole search before it returns and gives true when an instrument was
        // found. The handler above is called inside it.
        QVERIFY(dlg.autoFind());
        QVERIFY(!searchingShown);
        QCOMPARE(widthAtResult, width);
        QCOMPARE(watch.widest, width);
        QCOMPARE(dlg.selectedPort(), sim.path());
        QCOMPARE(dlg.selectedBaudIndex(), 3); // 38400
        // The found model in the model menu's words, as the dialog shows it when it opens again.
        QCOMPARE(dlg.modelText(), QStringLiteral("NV 300B"));
        dlg.hide();
        dlg.show();
        QCOMPARE(dlg.modelText(), QStringLiteral("NV 300B"));
        // The link checked NV300B through the Rig's setter, with variant 1.
        QCOMPARE(rig.checked.last(), qMakePair(QStringLiteral("NV300B"), 1));
        // Exactly one box appears: the result, which names the port and the baud rate.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().contains(sim.path()));
        QVERIFY(m_messages.first().contains(QLatin1String("38400")));
        QVERIFY(dlg.traceText().contains(QLatin1String("SUCCESS_2B")));
        QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnOK"))->isEnabled());
        // Found, but stored only with OK.
        QVERIFY(!rig.ctx->settings().contains(QStringLiteral("BaudRate")));
        dlg.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        // Only after OK are the found index 3 and the simulator's port in the settings.
        QCOMPARE(rig.ctx->settings().readInt(QStringLiteral("BaudRate")), 3);
        QCOMPARE(rig.ctx->settings().readString(QStringLiteral("COMPort")), sim.path());
    }

    void checkReportsEachPortAndAVerdict()
    {
        Simulator sim({QStringLiteral("--model"), QStringLiteral("NV300B")});
        QVERIFY2(sim.started(), qPrintable(sim.problem()));
        Rig rig;
        rig.link.session().setTimeScale(1.0); // the whole search, also on a busy machine
        const QString gone = QStringLiteral("/dev/does-not-exist-dorvane");
        // The missing device is added first, so the report also covers a port that cannot be
        // opened.
        rig.link.addDevice(gone);
        rig.link.addDevice(sim.path());
        ComPortDialog dlg(rig.link);
        dlg.show();
        // Index 3 is picked before the check so the verdict can name 38400.
        dlg.findChildren<QRadioButton *>().at(3)->click(); // 38400
        // check returns the verdict and leaves the per-port report in the trace text.
        const QString verdict = dlg.check();
        QCOMPARE(verdict, PortDiagnosis::fill(rig.ctx->text("msgDoctorFound_60"),
                                              {QStringLiteral("DORVANE NV 300 / 300 B"), sim.path(), QStringLiteral("38400")}));
        const QString report = dlg.traceText();
        // The labels in the program's language, the system's reason after "no".
        const auto label = [&rig](const char *key, const QStringList &args = {}) {
            return PortDiagnosis::fill(rig.ctx->text(key), args);
        };
        // A port's entry is its label, a newline, then the "opens" label indented by two spaces.
        QVERIFY2(report.contains(label("doctorPort_60", {sim.path()}) + "\n  " + label("doctorOpens_60") + "\n"), qPrintable(report));
        // For the missing port, "opens not" is followed by the system's reason in parentheses.
        // Then comes a line indented by four spaces holding the first line of the vanished-port
        // message.
        QVERIFY2(report.contains(label("doctorPort_60", {gone}) + "\n  " + label("doctorOpensNot_60") + " (No such file or directory)\n    "
                                 + PortDiagnosis::fill(rig.ctx->text("msgPortVanished_60"), {gone}).section(u'\n', 0, 0)),
                 qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("SUCCESS_1B")), qPrintable(report)); // the search's trace
        QVERIFY(report.endsWith(label("doctorVerdict_60", {verdict})));
        // The program starts German: so does the report, labels and verdict.
        QVERIFY2(report.contains(QString::fromUtf8("  Lässt sich öffnen: ja\n")) && report.contains(QLatin1String("\nBefund: ")),
                 qPrintable(report));
        QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnCheck"))->isEnabled());
        // After the check the dialog selects the simulator's port.
        QCOMPARE(dlg.selectedPort(), sim.path());
    }

    void cancelAFStopsWithoutErrorBox()
    {
        Simulator sim({QStringLiteral("--model"), QStringLiteral("NV310"), QStringLiteral("--silent")});
        QVERIFY2(sim.started(), qPrintable(sim.problem()));
        Rig rig;
        rig.link.addDevice(sim.path());
        ComPortDialog dlg(rig.link);
        dlg.show();
        // Index 2 is picked so the test can later see it restored after the cancel.
        dlg.findChildren<QRadioButton *>().at(2)->click();
        // The search runs inside autoFind(); the user clicks Cancel once it has tried a port.
        auto *cancelAF = dlg.findChild<QPushButton *>(QStringLiteral("btnCancelAF"));
        // Polls every 10 ms while autoFind runs its own event loop. It stops itself before
        // clicking, so Cancel is clicked only once.
        QTimer user;
        connect(&user, &QTimer::timeout, &dlg, [&] {
            if (cancelAF->isVisible() && !dlg.traceText().isEmpty()) {
                user.stop();
                cancelAF->click();
            }
        });
        user.start(10);
        // A cancelled search makes autoFind return false.
        QVERIFY(!dlg.autoFind());
        QVERIFY(!user.isActive()); // it was Cancel that ended the search
        // A cancel shows no message box at all.
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(dlg.selectedBaudIndex(), 2); // restored
        QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnCancelAF"))->isHidden());
        QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnAutoFind"))->isEnabled());
    }

    void pulledPlugEndsWithMessageAndClosedPort()
    {
        Simulator sim({QStringLiteral("--model"), QStringLiteral("NV310")});
        QVERIFY2(sim.started(), qPrintable(sim.problem()));
        Rig rig;
        rig.link.addDevice(sim.path());
        rig.link.ports().setBaudIndex(5);
        // apply sets the line to the selected index and returns the rate, which the session takes
        // as its current baud.
        rig.link.session().setCurrentBaud(rig.link.ports().apply(rig.link.line()));
        QCOMPARE(rig.link.session().connectInstrument(LinkFamily::A), LinkStatus::Ok);
        // Stopping the simulator removes the device behind its path while the link still uses it.
        sim.stop();
        // The failed identification also leaves the line closed.
        QVERIFY(!isOk(rig.link.session().identifyByLines()));
        QVERIFY(!rig.link.line().isOpen());
        QCOMPARE(rig.link.session().connectInstrument(LinkFamily::A), LinkStatus::PortUnavailable);
        // The pulled plug says so once, then that the port is gone.
        QCOMPARE(m_messages, (QStringList{rig.ctx->text("msgPortLost_35"),
                                          PortDiagnosis::fill(rig.ctx->text("msgPortVanished_60"), {sim.path()})}));
    }

    void environmentOffersDeviceAndWritesHexLog()
    {
        Simulator sim({QStringLiteral("--model"), QStringLiteral("WF3300")});
        QVERIFY2(sim.started(), qPrintable(sim.problem()));
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("link.log"));
        // Both variables are set only while Rig is built and are unset before loadSettings. The
        // port is still preselected, so the link took them when it was constructed.
        qputenv("DORVANE_PORT", sim.path().toLocal8Bit());
        qputenv("DORVANE_LINK_LOG", log.toLocal8Bit());
        Rig rig;
        qunsetenv("DORVANE_PORT");
        qunsetenv("DORVANE_LINK_LOG");
        rig.link.loadSettings();
        QCOMPARE(rig.link.ports().selectedPort(), sim.path());
        {
            ComPortDialog dlg(rig.link); // preselected also among the system's ports
            dlg.show();
            QCOMPARE(dlg.selectedPort(), sim.path());
        }
        rig.link.ports().setBaudIndex(1);
        rig.link.session().setCurrentBaud(rig.link.ports().apply(rig.link.line()));
        QCOMPARE(rig.link.session().connectInstrument(LinkFamily::C), LinkStatus::Ok);
        // The link is closed before the log file is read.
        rig.link.session().closeLink(LinkFamily::C);
        const QByteArray text = dvtest::readAll(log);
        // The log named by DORVANE_LINK_LOG was written during the exchange, one line per entry.
        QVERIFY2(text.contains("> 50\n"), text.constData());
        QVERIFY2(text.contains("< 45\n"), text.constData());
    }

    void transferWindowCancelOnlySetsTheFlag()
    {
        Rig rig;
        TransferWindow *w = rig.link.transferWindow();
        // The observer opens the transfer window; the test then drives its gauges only through the
        // observer.
        rig.link.observer().showTransfer(QStringLiteral("Übertragung"), true, true);
        QVERIFY(w->isVisible());
        rig.link.observer().setGauge(40);
        rig.link.observer().setSecondGauge(70, true);
        QCOMPARE(w->gauge()->value(), 40);
        QCOMPARE(w->secondGauge()->value(), 70);
        QVERIFY(!rig.link.observer().cancelled());
        // Cancel only sets the observer's cancelled flag. The window stays until closeTransfer is
        // called.
        w->cancelButton()->click();
        QVERIFY(rig.link.observer().cancelled());
        QVERIFY(w->isVisible()); // the transfer ends itself
        // The flag is reset before closing, so it does not carry over to the next transfer.
        rig.link.observer().clearCancelled();
        rig.link.observer().closeTransfer();
        QVERIFY(!w->isVisible());
        // The window's title is the program's own text, not the title passed to showTransfer.
        QCOMPARE(w->windowTitle(), QStringLiteral("Datenübertragung"));
    }
};

QTEST_MAIN(TestComPortDialog)
#include "tst_comportdialog.moc"
