// Auto Find against simulated instruments: which families are tried for the checked model, the
// two passes over ports and baud rates, the trace, cancel and the restore after a failure.
#include "LinkRig.h"
#include "core/link/AutoFinder.h"

using dv::AutoFinder;
using dv::LinkFamily;
using dv::LinkStatus;

namespace {

struct FindRig
{
    // Extra ports are added before the rig's own path, so they come first in the choice. The baud
    // index is reset to 0, whose rate (4800, per the unopenable-port test) the first pass uses
    // unless a test changes the index after construction. The rig runs at time scale 0.2.
    explicit FindRig(const dvsim::SimInstrument &ins, dvsim::SimFaults faults = {}, QStringList extraPorts = {})
        : rig(ins, faults, 0.2)
    {
        for (const QString &p : extraPorts)
            choice.addDevice(p);
        choice.addDevice(rig.path());
        choice.setBaudIndex(0);
    }
    AutoFinder::Result run(const QString &checkedKey)
    {
        // The observer's checked key is set before the search, so the observer compares what
        // identification reports against the same key the finder was given.
        rig.observer.checkedKey = checkedKey;
        return finder.run(checkedKey);
    }
    // Keeps only the trace lines containing the given text. Entries read like "BR:38400
    // SUCCESS_2B", where the digit is the pass and the letter the family, so "_1C" matches every
    // first-pass attempt of family C.
    QStringList traceWith(const QString &part) const
    {
        QStringList out;
        for (const QString &l : finder.trace())
            if (l.contains(part))
                out << l;
        return out;
    }

    dvtest::LinkRig rig;
    dv::PortChoice choice;
    // Declared after rig and choice because members are built in declaration order and this
    // initializer uses rig.session and choice; the finder's third argument is a callback that
    // returns an empty list.
    AutoFinder finder{rig.session, choice, [] { return QStringList(); }};
};

} // namespace

class TestAutoFind : public QObject
{
    Q_OBJECT
private slots:
    void findsFramedInstrumentAtAnotherBaudRate()
    {
        FindRig f(dvtest::example("NV300B")); // talks at 38400
        const AutoFinder::Result r = f.run(QStringLiteral("AutoFind"));
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(r.family, LinkFamily::B);
        QCOMPARE(r.port, f.rig.path());
        QCOMPARE(r.baud, 38400);
        QCOMPARE(f.choice.baud(), 38400);
        QCOMPARE(f.choice.selectedPort(), f.rig.path());
        QCOMPARE(r.modelKey, QStringLiteral("NV300B"));
        QCOMPARE(r.label, QStringLiteral("DORVANE NV 300 / 300 B"));
        // The last model the observer was asked to check is the identified key, paired with 1.
        QCOMPARE(f.rig.observer.checkedModels.last(), qMakePair(QStringLiteral("NV300B"), 1));
        QCOMPARE(f.rig.observer.messages.size(), 1);
        QVERIFY(f.rig.observer.messages.first().text.contains(f.rig.path()));
        QVERIFY(f.rig.observer.messages.first().text.contains(QLatin1String("38400")));
        // After success the link is closed again, and the choice has taken over the port and baud
        // rate that answered.
        QVERIFY(!f.rig.line.isOpen());
        // Family A was tried first, on every baud rate, before family B.
        const QStringList trace = f.finder.trace();
        QVERIFY(trace.indexOf(QStringLiteral("MRD #13")) < trace.indexOf(QStringLiteral("  MRD")));
        QVERIFY(!f.traceWith(QStringLiteral("BR:256000   SUCCESS_2A")).isEmpty());
        QVERIFY(!f.traceWith(QStringLiteral("BR:38400   SUCCESS_2B")).isEmpty());
        QVERIFY(trace.contains(QStringLiteral("   SER")));
        QVERIFY(!f.traceWith(QStringLiteral("_1C")).isEmpty()); // first pass: every family once
        QVERIFY(f.traceWith(QStringLiteral("_2C")).isEmpty());  // found before family C's second pass
        // QTRY_COMPARE polls, because the simulated host sees the closing command after run() has
        // returned; the last command it received must be MEX.
        QTRY_COMPARE(f.rig.host()->commands().last(), QStringLiteral("MEX"));
    }

    void findsLineInstrumentAndItsModel()
    {
        FindRig f(dvtest::example("NV310"));
        const AutoFinder::Result r = f.run(QStringLiteral("NV310"));
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(r.family, LinkFamily::A);
        QCOMPARE(r.baud, 115200);
        QCOMPARE(r.label, QStringLiteral("DORVANE NV 310"));
        QCOMPARE(f.rig.session.protocolVariant(), dv::ProtocolVariant::NewLines);
        QVERIFY(f.traceWith(QStringLiteral("  MRD")).isEmpty()); // NV310 is a line instrument: B never tried
        QVERIFY(f.rig.host()->commands().contains(QStringLiteral("MWH")));
    }

    void firstPassUsesTheChosenPortAndBaud()
    {
        FindRig f(dvtest::example("KT1440")); // 9600
        // Index 1 selects 9600, the rate KT1440 talks at, so the instrument answers in the first
        // pass and no 256000 probe of a second pass ever appears.
        f.choice.setBaudIndex(1);
        const AutoFinder::Result r = f.run(QStringLiteral("KT1440"));
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(r.baud, 9600);
        QVERIFY(f.traceWith(QStringLiteral("BR:256000")).isEmpty()); // no second pass
        QVERIFY(!f.traceWith(QStringLiteral("BR:9600   SUCCESS_1A")).isEmpty());
    }

    void singleCharacterModelTriesOnlyFamilyC()
    {
        FindRig f(dvtest::example("WF3300"));
        const AutoFinder::Result r = f.run(QStringLiteral("WF3300"));
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(r.family, LinkFamily::C);
        QCOMPARE(r.baud, 9600);
        QVERIFY(r.modelKey.isEmpty()); // no identification for family C
        QVERIFY(f.rig.observer.checkedModels.isEmpty());
        QVERIFY(f.traceWith(QStringLiteral("MRD")).isEmpty());
        QVERIFY(f.finder.trace().contains(QStringLiteral("  P")));
        QVERIFY(f.finder.trace().contains(QStringLiteral("   E")));
        QTRY_COMPARE(f.rig.host()->commands().last(), QStringLiteral("u"));
    }

    void unopenablePortIsRecordedAndSkipped()
    {
        FindRig f(dvtest::example("KT1610"), {}, {QStringLiteral("/dev/dorvane-no-such-port")});
        // Selects the nonexistent extra port, so the first pass tries it first; the trace records
        // the failed open as EXCEPT_1B at 4800, and the search goes on to the rig's path.
        f.choice.select(0);
        const AutoFinder::Result r = f.run(QStringLiteral("KT1610"));
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(r.port, f.rig.path());
        QVERIFY(!f.traceWith(QStringLiteral("COM:/dev/dorvane-no-such-port / BR:4800   EXCEPT_1B")).isEmpty());
    }

    void silentInstrumentRestoresTheChoice()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        FindRig f(dvtest::example("NV310"), faults);
        f.choice.setBaudIndex(2);
        const AutoFinder::Result r = f.run(QStringLiteral("NV310"));
        // After a timeout, everything is put back: baud index 2, the selected port, the line at
        // 19200, and a single msgConnectError_35 message, with the line closed.
        QCOMPARE(r.status, LinkStatus::Timeout);
        QCOMPARE(f.choice.baudIndex(), 2);
        QCOMPARE(f.choice.selectedPort(), f.rig.path());
        QCOMPARE(f.rig.line.baudRate(), 19200);
        QCOMPARE(f.rig.observer.messageKeys(), QStringList{"msgConnectError_35"});
        QVERIFY(!f.rig.line.isOpen());
    }

    void cancelStopsWithoutErrorBox()
    {
        dvsim::SimFaults faults;
        faults.silent = true;
        FindRig f(dvtest::example("NV310"), faults);
        f.choice.setBaudIndex(3);
        // onPump runs while the finder waits for replies; once the trace has six lines, it
        // requests a cancel. The search must then stop before twelve lines, with no message and
        // the chosen baud index kept.
        f.rig.observer.onPump = [&] {
            if (f.finder.trace().size() >= 6)
                f.finder.requestCancel();
        };
        const AutoFinder::Result r = f.run(QStringLiteral("AutoFind"));
        QCOMPARE(r.status, LinkStatus::Cancelled);
        QVERIFY(f.rig.observer.messages.isEmpty());
        QCOMPARE(f.choice.baudIndex(), 3);
        QVERIFY(f.finder.trace().size() < 12);
    }

    // A Cancel that arrives while the dialog is still setting the search up (before run()) is
    // not lost: the search stops at its first probe. The next search starts without it.
    void cancelBeforeTheStartIsKept()
    {
        FindRig f(dvtest::example("NV310"));
        f.finder.requestCancel();
        const AutoFinder::Result cancelled = f.run(QStringLiteral("NV310"));
        QCOMPARE(cancelled.status, LinkStatus::Cancelled);
        QVERIFY(f.rig.observer.messages.isEmpty());
        QVERIFY(f.finder.trace().size() <= 2);
        QCOMPARE(f.run(QStringLiteral("NV310")).status, LinkStatus::Ok);
    }
};

QTEST_GUILESS_MAIN(TestAutoFind)
#include "tst_autofind.moc"
