// The structure upload end to end: the program's upload on the real serial line against the
// simulated instrument, which stores what arrives in its memory.
#include "LinkRig.h"
#include "TestSupport.h"
#include "core/download/Download.h"
#include "core/i18n/TextLookup.h"
#include "core/structure/StructureTree.h"
#include "core/upload/StructureUpload.h"

using dv::StructureNode;
using dv::StructureTree;
using dv::TStructItemData;
using dv::UploadOutcome;
using dv::UploadQuestions;
using dv::UploadResult;

namespace {

// Item data with only a type and a name set; everything else keeps the TStructItemData defaults.
TStructItemData itemOf(int type, const QString &name)
{
    TStructItemData d;
    d.Type = type;
    d.Name = name;
    return d;
}

// House > Board > F1, a measurement, F2; House > RCD; Garage.
void buildHouse(StructureTree &tree)
{
    // The root is not sent. Its six location items are House, Board, F1, F2, RCD and Garage. The
    // type 23 item under Board is a measurement, not a location.
    StructureNode *root = tree.createRoot(itemOf(0, QStringLiteral("All")));
    StructureNode *house = tree.addChild(root, itemOf(1, QStringLiteral("House")));
    StructureNode *board = tree.addChild(house, itemOf(2, QStringLiteral("Board")));
    tree.addChild(board, itemOf(5, QStringLiteral("F1")));
    tree.addChild(board, itemOf(23, QStringLiteral("Loop")));
    tree.addChild(board, itemOf(5, QStringLiteral("F2")));
    tree.addChild(house, itemOf(6, QStringLiteral("RCD")));
    tree.addChild(root, itemOf(1, QStringLiteral("Garage")));
}

// Records the key of every question the upload asks and gives each the same answer, which is Yes
// unless a test changes it.
struct Asked
{
    QStringList keys;
    UploadQuestions::Answer answer = UploadQuestions::Yes;
    UploadQuestions questions()
    {
        UploadQuestions q;
        // The callback captures this, so the Asked object must outlive the upload that uses the
        // returned questions. The bool argument is ignored.
        q.ask = [this](const char *key, bool) {
            keys << QString::fromLatin1(key);
            return answer;
        };
        return q;
    }
};

// Counts commands by prefix, so a command logged with more fields after the prefix still counts.
int countStartingWith(const QStringList &commands, const QString &prefix)
{
    int n = 0;
    for (const QString &c : commands)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

class TestStructureUploadSim : public QObject
{
    Q_OBJECT
private slots:
    void numberedUploadStoresTheStructure()
    {
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory::demoHouse(false));
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        // Only one question, the send confirmation, is asked before the structure goes out.
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        QCOMPARE(int(r.result), int(UploadResult::Sent));
        // Six items go out: the six locations, but neither the root nor the measurement.
        QCOMPARE(r.itemsSent, 6);
        QCOMPARE(asked.keys, QStringList{QStringLiteral("msgSendStructure_35")});
        QVERIFY(rig.observer.messageKeys().contains(QStringLiteral("msgSuccesExec_35")));

        const QStringList commands = rig.host()->commands();
        // MCM erases the memory and must come before MFM;1 switches structure mode on. MFM;0 is
        // sent exactly once, at the end.
        const qsizetype erase = commands.indexOf(QStringLiteral("MCM"));
        QVERIFY(erase >= 0);
        QVERIFY(commands.indexOf(QStringLiteral("MFM;1")) > erase);
        QCOMPARE(commands.count(QStringLiteral("MFM;0")), 1);

        // The instrument's memory holds the structure and nothing of what was there before.
        const dvsim::SimMemory memory = rig.host()->memory();
        // The erase removed the demo house's results.
        QVERIFY(memory.results.isEmpty());
        QCOMPARE(memory.locations.size(), 6);
        // The numbers give a position per level. F2 is House 1, Board 1, its second location 2,
        // and it keeps code 5.
        const dvsim::SimLocation *f2 = memory.findByNumbers({1, 1, 2, 0});
        QVERIFY(f2);
        QCOMPARE(f2->name, QStringLiteral("F2"));
        QCOMPARE(f2->code, 5);
        // RCD is House's second child; its type 6 is stored as code 23.
        const dvsim::SimLocation *rcd = memory.findByNumbers({1, 2, 0, 0});
        QVERIFY(rcd);
        QCOMPARE(rcd->code, 23);
        QVERIFY(memory.findByNumbers({2, 0, 0, 0}));
        // The document's items know their location numbers now.
        QCOMPARE(tree.root()->child(0)->child(0)->child(2)->item.Locations[3], QStringLiteral("2"));
    }

    void fourLevelInstrument()
    {
        dvsim::SimInstrument ins = dvtest::example("NV310");
        ins.ident[QStringLiteral("Line12")] = QStringLiteral("4");
        dvsim::SimMemory memory;
        memory.levels = 4;
        dvtest::LinkRig rig(ins, memory);
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        buildHouse(tree);
        StructureNode *f1 = tree.root()->child(0)->child(0)->child(0);
        tree.addChild(f1, itemOf(14, QStringLiteral("Socket")));
        Asked asked;
        QVERIFY(dv::uploadStructure(rig.session, tree, asked.questions()).ok());
        const QStringList commands = rig.host()->commands();
        // The Socket goes out exactly once with four location numbers and code 22 for its type 14,
        // followed by its name and 00.
        QVERIFY(countStartingWith(commands, QStringLiteral("MAS;1;1;1;1;22;Socket;00;!")) == 1);
        const dvsim::SimLocation *socket = rig.host()->memory().findByNumbers({1, 1, 1, 1});
        QVERIFY(socket);
        QCOMPARE(socket->name, QStringLiteral("Socket"));
    }

    void refusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("children");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("connects");
        // Four levels fail only once the identification shows a three-level instrument, so MWH is
        // sent first.
        QTest::newRow("four levels on a three-level instrument") << 4 << 1
            << "\rStructure includes more than three levels !    It can not be sent to the instrument !\r" << true;
        // Five levels are refused without contacting the instrument.
        QTest::newRow("five levels") << 5 << 1
            << "\rStructure includes more than four levels !    It can not be sent to the instrument !\r" << false;
        // This is refused before connecting as well; the message gives 199 as the most children
        // allowed.
        QTest::newRow("200 children") << 2 << 200 << "Maximum 199 Childs of any structure Item is allowed!" << false;
    }
    void refusedBeforeAnythingIsSent()
    {
        QFETCH(int, depth);
        QFETCH(int, children);
        QFETCH(QString, message);
        QFETCH(bool, connects);
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory::demoHouse(false));
        rig.observer.checkedKey = QStringLiteral("NV310");
        dv::TextLookup english;
        english.setLanguageFile(dvtest::builtFile(QStringLiteral("English.ini")));
        rig.session.setTexts(&english);
        StructureTree tree;
        StructureNode *node = tree.createRoot(itemOf(0, QStringLiteral("All")));
        // Builds a chain of depth items below the root; the first is type 1 and the rest are type
        // 5.
        for (int level = 1; level <= depth; ++level)
            node = tree.addChild(node, itemOf(level == 1 ? 1 : 5, QStringLiteral("L%1").arg(level)));
        // Adds children-1 siblings beside L2, so L1 ends with the requested count. For 200, that
        // is L2 plus B1 to B199.
        for (int i = 1; i < children; ++i)
            tree.addChild(tree.root()->child(0), itemOf(2, QStringLiteral("B%1").arg(i)));
        Asked asked;
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        QCOMPARE(int(r.result), int(UploadResult::Refused));
        // No question is asked before the refusal.
        QVERIFY(asked.keys.isEmpty());
        // The refusal alone: nothing was written, so there is nothing to check on the instrument.
        QCOMPARE(rig.observer.messageKeys(), QStringList{message});
        const QStringList commands = rig.host()->commands();
        // MWH is seen only when the check needs the instrument's level count.
        QCOMPARE(commands.contains(QStringLiteral("MWH")), connects);
        for (const QString &c : commands)
            QVERIFY2(!c.startsWith(u"MCM") && !c.startsWith(u"MAS") && !c.startsWith(u"MFM"), qPrintable(c));
        // The instrument's memory is untouched.
        QCOMPARE(rig.host()->memory().results.size(), dvsim::SimMemory::demoHouse(false).results.size());
    }

    void memoryFullDuringUpload()
    {
        dvsim::SimFaults faults;
        // The simulated memory fills after two items.
        faults.memoryFullAfter = 2;
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory(), faults);
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        QCOMPARE(int(r.result), int(UploadResult::MemoryFull));
        // Two items were stored before the full memory stopped the upload, and the memory holds
        // just those two.
        QCOMPARE(r.itemsSent, 2);
        const QStringList keys = rig.observer.messageKeys();
        QVERIFY(keys.contains(QStringLiteral("msgMemoryFull_35")));
        // The not-sent message follows the memory-full one, and no communication failure is
        // reported.
        QVERIFY(keys.indexOf(QStringLiteral("msgStrucNotSendSucces")) > keys.indexOf(QStringLiteral("msgMemoryFull_35")));
        QVERIFY(!keys.contains(QStringLiteral("msgCommunFail_35")));
        QCOMPARE(rig.host()->memory().locations.size(), 2);
        // Structure mode is switched off again.
        QCOMPARE(rig.host()->commands().count(QStringLiteral("MFM;0")), 1);
    }

    void resultCodeRetriesTheItem_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("result");
        // After two refusals, the third write of House is taken.
        QTest::newRow("taken at the third write") << 2 << 3 << int(UploadResult::Sent);
        // All seven writes are refused: House is given up after seven writes and the result is
        // Incomplete, not Sent.
        QTest::newRow("refused seven times") << 7 << 7 << int(UploadResult::Incomplete);
    }
    void resultCodeRetriesTheItem()
    {
        QFETCH(int, refusals);
        QFETCH(int, writes);
        QFETCH(int, result);
        dvsim::SimFaults faults;
        faults.refuseItems = refusals;
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory(), faults);
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        tree.createRoot(itemOf(0, QStringLiteral("All")));
        tree.addChild(tree.root(), itemOf(1, QStringLiteral("House")));
        tree.addChild(tree.root(), itemOf(1, QStringLiteral("Garage")));
        Asked asked;
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        QCOMPARE(int(r.result), result);
        // The number of times House was written equals the expected number of writes.
        QCOMPARE(countStartingWith(rig.host()->commands(), QStringLiteral("MAS;1;0;0;1;House;!")), writes);
        // Garage is stored in both cases, so giving up on House does not stop the upload.
        QVERIFY(rig.host()->memory().findByNumbers({2, 0, 0, 0}));
        // Refusals are answered with result codes, so they are not reported as a lost link.
        QVERIFY(!rig.observer.messageKeys().contains(QStringLiteral("msgCommunFail_35")));
    }

    void olderDialectNamesParentsByObjectId()
    {
        dvsim::SimMemory stored;
        // A KT1440 with one stored object: the upload asks the delete question instead of the send
        // question.
        stored.storeObject(-1, 1, QStringLiteral("Old"));
        dvtest::LinkRig rig(dvtest::example("KT1440"), stored);
        rig.observer.checkedKey = QStringLiteral("KT1440");
        StructureTree tree;
        buildHouse(tree);
        // The first item's MeasureMask bytes end up as the House location's settings.
        tree.root()->child(0)->item.MeasureMask.bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
        Asked asked;
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        QCOMPARE(int(r.result), int(UploadResult::Sent));
        QCOMPARE(asked.keys, QStringList{QStringLiteral("msgDeleteStructure_70")});
        const dvsim::SimMemory memory = rig.host()->memory();
        QCOMPARE(memory.locations.size(), 6);
        // House is the first location stored, so the old object is gone.
        const dvsim::SimLocation &house = memory.locations.first();
        QCOMPARE(house.name, QStringLiteral("House"));
        QCOMPARE(house.settings, QByteArray("\x01\x02\x03\x04\x05"));
        // F1 hangs under Board, Board under House, by the IDs the instrument gave them.
        const QList<const dvsim::SimLocation *> board = memory.children(house.id);
        QCOMPARE(board.size(), 2);
        QCOMPARE(board.first()->name, QStringLiteral("Board"));
        QCOMPARE(memory.children(board.first()->id).size(), 2);
        QCOMPARE(memory.children(board.first()->id).last()->name, QStringLiteral("F2"));
    }

    void olderDialectCancelKeepsTheInstrument()
    {
        dvsim::SimMemory stored;
        stored.storeObject(-1, 1, QStringLiteral("Old"));
        dvtest::LinkRig rig(dvtest::example("KT1440"), stored);
        rig.observer.checkedKey = QStringLiteral("KT1440");
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        // Answering Cancel to the delete question keeps the old object and sends no MAS.
        asked.answer = UploadQuestions::Cancel;
        QCOMPARE(int(dv::uploadStructure(rig.session, tree, asked.questions()).result), int(UploadResult::NothingSent));
        QCOMPARE(rig.host()->memory().locations.size(), 1);
        QCOMPARE(countStartingWith(rig.host()->commands(), QStringLiteral("MAS")), 0);
    }

    void eraseRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        // SER7 after a busy line gives the error with code 7, then the not-sent message.
        QTest::newRow("result code") << QByteArray("%50\rSER7\r")
                                     << QStringList{QStringLiteral("Error: #7"), QStringLiteral("msgStructNotSent_70")};
        // An answer that is not SER counts as a communication failure.
        QTest::newRow("garbled") << QByteArray("%50\rXYZ\r")
                                 << QStringList{QStringLiteral("msgCommunFail_35"), QStringLiteral("msgStructNotSent_70")};
        // A busy line with nothing after it gives only the not-sent message.
        QTest::newRow("silent") << QByteArray("%50\r") << QStringList{QStringLiteral("msgStructNotSent_70")};
    }
    void eraseRefused()
    {
        // A scripted instrument: it wakes, identifies as an NV 310 and then fails the erase.
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        // A rig at 115200 baud with no simulated instrument; the script supplies every reply.
        dvtest::LinkRig rig(115200);
        rig.observer.checkedKey = QStringLiteral("NV310");
        // Each pair is a command and the bytes answered to it.
        rig.script({{"MRD\r", "SER\r"},
                    {"MWH\r", "01.86\r02.Installation tester\r03.NV 310\r12.3\rSER\r"},
                    {"MCM\r", answer}});
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        const UploadOutcome r = dv::uploadStructure(rig.session, tree, asked.questions());
        // The script is stopped before what it saw is checked.
        rig.stopScript();
        QCOMPARE(int(r.result), int(UploadResult::EraseFailed));
        QCOMPARE(rig.observer.messageKeys(), messages);
        // After the failed erase, no item is written and structure mode is never switched.
        QVERIFY(!rig.scriptSeen().contains("MAS"));
        QVERIFY(!rig.scriptSeen().contains("MFM"));
    }

    void measuresAfterTheUpload()
    {
        dvsim::SimInstrument ins = dvtest::example("NV310");
        // The simulated instrument records measurements on the uploaded locations once the upload
        // ends.
        ins.measureAfterUpload = true;
        dvtest::LinkRig rig(ins, dvsim::SimMemory());
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        QVERIFY(dv::uploadStructure(rig.session, tree, asked.questions()).ok());
        const dvsim::SimMemory memory = rig.host()->memory();
        QVERIFY(memory.results.size() >= 3);
        QStringList functions;
        for (const dvsim::SimResult &result : memory.results) {
            // Every result is tied to a location that exists in the memory.
            QVERIFY(memory.find(result.locationId));
            for (const QByteArray &line : result.functionLines)
                functions << QString::fromLatin1(line.split(';').value(1));
        }
        functions.removeDuplicates();
        // At least two distinct functions, read from field 1 of each function line.
        QVERIFY2(functions.size() >= 2, qPrintable(functions.join(u',')));
    }

    void uploadThenDownloadReturnsTheStructureWithResults()
    {
        dvsim::SimInstrument ins = dvtest::example("NV310");
        ins.measureAfterUpload = true;
        dvtest::LinkRig rig(ins, dvsim::SimMemory::demoHouse(false));
        rig.observer.checkedKey = QStringLiteral("NV310");
        StructureTree tree;
        buildHouse(tree);
        Asked asked;
        QVERIFY(dv::uploadStructure(rig.session, tree, asked.questions()).ok());

        // The text lookup returns each key unchanged.
        dv::DownloadContext ctx{rig.session, [](const char *key) { return QString::fromLatin1(key); }};
        const dv::DownloadOutcome d = dv::runDownload(ctx);
        QVERIFY(d.complete());
        QVERIFY(d.received >= 3);
        // Joined into one text so each name can be matched together with its type line. The
        // received count must equal the number of Type 23 and Type 24 lines.
        const QString lines = d.itemLines.join(u'\n');
        // The uploaded names and types come back (the demo house before the upload is gone) ...
        for (const char *name : {"Name: House\nType: 1", "Name: Board\nType: 2", "Name: F1\nType: 5",
                                 "Name: F2\nType: 5", "Name: RCD\nType: 6", "Name: Garage\nType: 1"})
            QVERIFY2(lines.contains(QLatin1String(name)), name);
        // ... with measurements under them.
        QCOMPARE(d.itemLines.count(QStringLiteral("Type: 23")) + d.itemLines.count(QStringLiteral("Type: 24")), d.received);
    }
};

QTEST_GUILESS_MAIN(TestStructureUploadSim)
#include "tst_structureupload_sim.moc"
