// The PV testers' module list over a pseudo-terminal against the simulated KT 1470: receive, send
// and read back, and the faults the transfer must survive or report.
#include "LinkRig.h"
#include "TestSupport.h"
#include "core/i18n/TextLookup.h"
#include "core/pv/PvModuleTransfer.h"

#include <QtTest>

using namespace dv;
using dvtest::LinkRig;

namespace {

// The shipped KT 1470 example, answering the wake-up at once (busy lines are tested with the
// link itself and by the test of the example as started below).
dvsim::SimInstrument pvTester() { return dvtest::example("KT1470"); }

// Keeps every other fault passed in and only clears the busy lines, so the wake-up is answered at
// once. With no argument it gives the default faults with no busy lines.
dvsim::SimFaults quick(dvsim::SimFaults f = {})
{
    f.busyLines = 0;
    return f;
}

// Sets field 1 (the name) and field 4 from the arguments and fixed values in fields 5 to 13.
// Fields 2 and 3 are left as a default TPV_Modul has them.
TPV_Modul module(const QString &name, const QString &pmax)
{
    TPV_Modul m;
    m.field(1) = name;
    m.field(4) = pmax;
    m.field(5) = QStringLiteral("30.00");
    m.field(6) = QStringLiteral("8.00");
    m.field(7) = QStringLiteral("37.00");
    m.field(8) = QStringLiteral("8.50");
    m.field(9) = QStringLiteral("45.0");
    m.field(10) = QStringLiteral("4.250000");
    m.field(11) = QStringLiteral("-0.130");
    m.field(12) = QStringLiteral("-0.440");
    m.field(13) = QStringLiteral("0.50");
    return m;
}

// Gives the modules' names in list order, so one comparison checks both which modules arrived and
// in what order.
QStringList names(const QList<TPV_Modul> &list)
{
    QStringList out;
    for (const TPV_Modul &m : list)
        out << m.ModName();
    return out;
}

} // namespace

class TestPvModuleList : public QObject
{
    Q_OBJECT
private slots:
    void receiveTheInstrumentsList()
    {
        LinkRig rig(pvTester(), quick());
        const PvModuleReceive r = receivePvModules(rig.session, QStringLiteral("KT1470"));
        QCOMPARE(r.status, LinkStatus::Ok);
        // The three modules of the example's list, in the order the instrument holds them.
        QCOMPARE(names(r.modules), QStringList({"SunPower 300", "Poly 250", "Thin 120"}));
        QCOMPARE(r.modules.first().field(4), QStringLiteral("300.00"));
        QCOMPARE(r.modules.first().field(9), QStringLiteral("45.0"));
        QCOMPARE(r.modules.first().field(10), QStringLiteral("0.00290")); // the received field less its last character
        // Exactly one message, the success key, so no retry or fault was reported on the way.
        QCOMPARE(rig.observer.messageKeys(), QStringList({"msgPVReceived_35"}));
        // QTRY_VERIFY keeps polling until the host has logged MEX or the wait runs out, rather
        // than checking once.
        QTRY_VERIFY(rig.host()->commands().contains(QStringLiteral("MEX"))); // the last command may still be on its way
    }

    void sendThenReceiveTheSameList()
    {
        LinkRig rig(pvTester(), quick());
        const QList<TPV_Modul> list = {module(QStringLiteral("Roof A"), QStringLiteral("310.00")),
                                       module(QStringLiteral("Roof B"), QStringLiteral("255.50"))};
        QCOMPARE(sendPvModules(rig.session, QStringLiteral("KT1470"), list), LinkStatus::Ok);
        QCOMPARE(rig.observer.messageKeys(), QStringList({"msgPVSent_35"}));
        const QList<QByteArray> stored = rig.host()->pvModules();
        QCOMPARE(stored.size(), 2);
        // Worked trace of Roof B as stored: name, field 4 (255.50), a 12, then field 9 (45.0)
        // ahead of fields 5 and 6. Field 8 (8.50) comes before field 7 (37.00). Field 10 goes out
        // as 4.250000 / 1000 = 0.004250, followed by fields 11 to 13.
        QCOMPARE(stored[1], QByteArray("M;Roof B;255.50;12;45.0;30.00;8.00;8.50;37.00;0.004250;-0.130;-0.440;0.50;"));
        const PvModuleReceive back = receivePvModules(rig.session, QStringLiteral("KT1470"));
        QCOMPARE(back.status, LinkStatus::Ok);
        QCOMPARE(names(back.modules), QStringList({"Roof A", "Roof B"}));
        // Reading the list back gives the same names and the same field 4, so send and receive
        // agree on the record layout.
        QCOMPARE(back.modules[1].field(4), QStringLiteral("255.50"));
    }

    void faults_data()
    {
        QTest::addColumn<int>("kind"); // 0 bad check once, 1 SER2 always, 2 silent once
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QString>("message");
        // Record 2 fails its check once; asked for again, it arrives, and the receive ends with
        // the normal success key.
        QTest::newRow("wrong check value asked again") << 0 << QStringList({"SunPower 300", "Poly 250", "Thin 120"}) << "msgPVReceived_35";
        // Record 2 answers SER2 to every request, up to 100, so that module is left out. The
        // expected entry here is the English sentence with the count 1, not a key.
        QTest::newRow("SER2 drops the module") << 1 << QStringList({"SunPower 300", "Thin 120"}) << "Recognised   1  corrupted modules !";
        QTest::newRow("time-out retried after reopening") << 2 << QStringList({"SunPower 300", "Poly 250", "Thin 120"}) << "msgPVReceived_35";
    }
    void faults()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expectedNames);
        QFETCH(QString, message);
        dvsim::SimFaults f;
        // Every fault hits record 2, the middle module of the three.
        if (kind == 0) {
            f.badCheckRecord = 2;
            f.badCheckTimes = 1;
        } else if (kind == 1) {
            f.ser2Record = 2;
            f.ser2Times = 100;
        } else {
            f.stallRecord = 2;
            f.stallTimes = 1;
        }
        LinkRig rig(pvTester(), quick(f));
        dv::TextLookup english; // the count of corrupted modules reads as the English text has it
        english.setLanguageFile(dvtest::builtFile(QStringLiteral("English.ini")));
        rig.session.setTexts(&english);
        const PvModuleReceive r = receivePvModules(rig.session, QStringLiteral("KT1470"));
        // Every case still ends Ok: the fault is either absorbed or the bad module is dropped,
        // never reported as a failed link.
        QCOMPARE(r.status, LinkStatus::Ok);
        QCOMPARE(names(r.modules), expectedNames);
        // The message is searched for among all keys, since retries may add others. On failure,
        // the keys seen are printed joined by |.
        QVERIFY2(rig.observer.messageKeys().contains(message), qPrintable(rig.observer.messageKeys().join(u'|')));
    }

    void memoryFullStopsTheSend()
    {
        dvsim::SimFaults f;
        // The simulated memory takes one module and then reports that it is full.
        f.memoryFullAfter = 1;
        LinkRig rig(pvTester(), quick(f));
        const QList<TPV_Modul> list = {module(QStringLiteral("A"), QStringLiteral("100.00")),
                                       module(QStringLiteral("B"), QStringLiteral("100.00")),
                                       module(QStringLiteral("C"), QStringLiteral("100.00"))};
        // The send stops with InstrumentError after module A and does not carry on with B or C.
        QCOMPARE(sendPvModules(rig.session, QStringLiteral("KT1470"), list), LinkStatus::InstrumentError);
        const QStringList keys = rig.observer.messageKeys();
        QVERIFY(keys.contains(QStringLiteral("msgMemoryFull_35")));
        QVERIFY(keys.contains(QStringLiteral("msgCommunFail_35")));
        QCOMPARE(rig.host()->pvModules().size(), 1); // nothing after the full memory
    }

    void anotherInstrumentIsNamed_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("named");
        // Another model answers with its own identification; an empty code leaves that
        // identification as the example has it.
        QTest::newRow("another model") << "NV310" << "" << "NV 310";
        // Same model name, but the example's Code is replaced by 62, so the name alone does not
        // pass the check.
        QTest::newRow("a KT 1470 with a foreign type code") << "KT1470" << "62" << "KT 1470";
    }
    void anotherInstrumentIsNamed()
    {
        QFETCH(QString, example);
        QFETCH(QString, code);
        QFETCH(QString, named);
        dvsim::SimInstrument ins = dvtest::example(example.toLatin1().constData());
        if (!code.isEmpty())
            ins.ident[QStringLiteral("Code")] = code;
        LinkRig rig(ins, quick());
        // The English texts as the program has them.
        const TextLookup english(dvtest::builtFile(QStringLiteral("English.ini")));
        rig.session.setTexts(&english);
        const PvModuleReceive r = receivePvModules(rig.session, QStringLiteral("KT1470"));
        // When the identification does not match, the receive fails and hands back no modules.
        QVERIFY(!isOk(r.status));
        QVERIFY(r.modules.isEmpty());
        // It answered: the user is told what answered, not that nothing did.
        QCOMPARE(rig.observer.messageKeys(), QStringList({"msgPVWrongModel_35"}));
        const QString text = rig.observer.messages.first().text;
        QVERIFY2(text.contains(named) && text.contains(QStringLiteral("KT 1470")) && !text.contains(QStringLiteral("not answer")),
                 qPrintable(text));
        // MNM never goes out: the check stops the receive before any module is asked for.
        QVERIFY(!rig.host()->commands().contains(QStringLiteral("MNM")));
        // A send to the same instrument is refused with ProtocolError, and MCP is never sent.
        QCOMPARE(sendPvModules(rig.session, QStringLiteral("KT1470"), {module(QStringLiteral("A"), QStringLiteral("100.00"))}),
                 LinkStatus::ProtocolError);
        QVERIFY(!rig.host()->commands().contains(QStringLiteral("MCP")));
    }
};

QTEST_GUILESS_MAIN(TestPvModuleList)
#include "tst_pvmodulelist.moc"
