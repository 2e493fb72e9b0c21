// The result download end to end: the simulated instrument's memory travels over a
// pseudo-terminal with the real serial line, becomes an exchange file and is read back into a
// document whose tree and display lines are checked; each path, and the faults of the record loop.
#include "LinkRig.h"
#include "TestSupport.h"

#include "core/document/DocumentReader.h"
#include "core/download/Download.h"
#include "core/download/DownloadArchive.h"
#include "core/i18n/TextLookup.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/RenderingDecoder.h"

#include <QTemporaryDir>

using dv::LinkStatus;

namespace {

// Loads the built English language file once. fn() returns a lookup that captures this, so it must
// not outlive the Texts it came from.
struct Texts
{
    dv::TextLookup lookup;
    Texts() { lookup.setLanguageFile(dvtest::builtFile(QStringLiteral("English.ini"))); }
    dv::TextOf fn() const
    {
        return [this](const char *key) { return lookup.lookup(key); };
    }
};

// Reads the exchange file as the program does, with every result decoded.
struct ReadBack
{
    dv::Document doc;
    dv::ReadResult result;
    QStringList names;        // every item's name, tree order, indented by level
    int measurements = 0;
    int withDisplayLines = 0;

    // texts is captured by reference in the decoder factory, which ReadDocument uses only while
    // this constructor runs.
    ReadBack(const QByteArray &bytes, const Texts &texts)
    {
        dv::ReadOptions options;
        // For each document read, builds a RenderingDecoder with fixed text widths and the
        // firmware variant derived from the document's variant source for child items.
        options.decoderFor = [&texts](const dv::Document &d) -> std::unique_ptr<dv::ResultLineDecoder> {
            return std::make_unique<dv::RenderingDecoder>(texts.lookup, std::make_unique<dv::FixedTextWidth>(),
                                                          dv::DeriveFirmwareVariant(d.firmwareVariantSource(), dv::VariantTarget::Child));
        };
        result = dv::ReadDocument(bytes, doc, options);
        // Walks the tree in order and skips the root. A level-1 item gets no indent and each
        // deeper level adds two spaces, so a level-3 item reads "    Q1 RCD 40A 30mA". Items of
        // Type 23 or 24 count as measurements, and those with ResText also count as having display
        // lines.
        doc.structure.tree.walk([&](dv::StructureNode &n) {
            if (n.isRoot())
                return;
            names << QString(2 * (n.level() - 1), u' ') + n.item.Name;
            if (n.item.Type == 23 || n.item.Type == 24) {
                ++measurements;
                if (!n.item.ResText.isEmpty())
                    ++withDisplayLines;
            }
        });
    }
};

struct Run
{
    dv::DownloadOutcome outcome;
    QByteArray bytes;
};

// Points the session at the key under test (checked key, texts and protocol variant) and runs the
// download. Exchange-file bytes are built only if the download started; otherwise bytes stays
// empty.
Run download(dvtest::LinkRig &rig, const Texts &texts, const QString &key)
{
    rig.observer.checkedKey = key;
    rig.session.setTexts(&texts.lookup);
    rig.session.setProtocolVariant(dv::modelVariant(key));
    dv::DownloadContext ctx{rig.session, texts.fn()};
    Run r;
    r.outcome = dv::runDownload(ctx);
    if (r.outcome.started)
        r.bytes = dv::exchangeFileBytes(r.outcome);
    return r;
}

int resultCount(const dvsim::SimMemory &m) { return int(m.results.size()); }

} // namespace

class TestDownload : public QObject
{
    Q_OBJECT
private slots:
    void eachPathDownloadsTheMemory_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("fourLevels");
        QTest::addColumn<QStringList>("expectedNames"); // the first items, tree order
        QTest::newRow("record path, three levels") << "NV310" << false
            << QStringList{"House Lindenweg 5", "  Main board", "    Q1 RCD 40A 30mA"};
        QTest::newRow("record path, four levels") << "NV310" << true
            << QStringList{"House Lindenweg 5", "  Main board", "    Q1 RCD 40A 30mA"};
        QTest::newRow("record path, KT 1470") << "KT1470" << false
            << QStringList{"House Lindenweg 5", "  Main board", "    Q1 RCD 40A 30mA"};
        // The older models keep 16 characters of a name.
        QTest::newRow("structure path") << "KT1440" << false
            << QStringList{"House Lindenweg", "  Main board", "    Q1 RCD 40A 30mA"};
        // Blocks of this instrument code have no name line.
        QTest::newRow("framed path") << "NV300B" << false << QStringList{"Object1", "", "    Fuse1"};
        QTest::newRow("framed path, high voltage") << "KT1610" << false << QStringList{"Object1"};
        QTest::newRow("single-character path") << "WF3300" << false << QStringList{"Machine1"};
    }
    void eachPathDownloadsTheMemory()
    {
        QFETCH(QString, model);
        QFETCH(bool, fourLevels);
        QFETCH(QStringList, expectedNames);
        Texts texts;
        // WF3300 gets a bulk memory of 12 results; every other model gets the demo house, with or
        // without the fourth level.
        const dvsim::SimMemory memory = model == u"WF3300" ? dvsim::SimMemory::bulk(12) : dvsim::SimMemory::demoHouse(fourLevels);
        // Time scale 1.0 keeps the protocol's real timing for the end-to-end run.
        dvtest::LinkRig rig(dvtest::example(model.toLatin1().constData()), memory, {}, 1.0);
        const Run r = download(rig, texts, model);
        QCOMPARE(r.outcome.status, LinkStatus::Ok);
        // On failure, the joined message keys are printed so the cause shows in the test log.
        QVERIFY2(r.outcome.complete(), qPrintable(rig.observer.messageKeys().join(u'|')));
        QCOMPARE(r.outcome.received, resultCount(memory));
        QCOMPARE(r.outcome.dropped, 0);
        QVERIFY2(rig.observer.messages.isEmpty(), qPrintable(rig.observer.messageKeys().join(u'|')));
        ReadBack back(r.bytes, texts);
        QVERIFY(back.result.ok());
        QCOMPARE(back.measurements, resultCount(memory));
        QCOMPARE(back.withDisplayLines, back.measurements); // every result decodes into display lines
        QVERIFY(!back.doc.newFunctionFound);
        for (int i = 0; i < expectedNames.size(); ++i)
            QCOMPARE(back.names.value(i).left(expectedNames[i].size() + 1).trimmed(), expectedNames[i].trimmed());
        // The model written into the document must equal the simulated instrument's Model value.
        QCOMPARE(back.doc.instrumentField(dv::DocInstrument::Model), dvtest::example(model.toLatin1().constData()).value("Model"));
        if (model == u"NV310")
            QVERIFY2(back.names.join(u'\n').contains(QStringLiteral("AUTO TN (rcd)")), qPrintable(back.names.join(u'\n')));
        if (fourLevels)
            QVERIFY(back.names.contains(QStringLiteral("      Socket 1")));
    }

    // Faults of single records: asked again, given up after six bad answers, retried after a
    // time-out, and what arrived is kept.
    void recordFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("SER2 once is asked again") << "ser2" << 1 << 0 << true << QStringList{};
        QTest::newRow("SER2 six times is dropped") << "ser2" << 6 << 1 << false
                                                   << QStringList{"Recognised   1  corrupted measurements !"};
        QTest::newRow("wrong check value is asked again") << "check" << 2 << 0 << true << QStringList{};
        QTest::newRow("time-out mid-record retried") << "stall" << 2 << 0 << true << QStringList{};
        QTest::newRow("third time-out keeps what arrived") << "stall" << 3 << 0 << false
                                                           << QStringList{"msgCommunFail_35", "msgCorectRecData_35"};
    }
    void recordFaults()
    {
        QFETCH(QString, fault);
        QFETCH(int, times);
        QFETCH(int, dropped);
        QFETCH(bool, complete);
        QFETCH(QStringList, messages);
        Texts texts;
        const dvsim::SimMemory memory = dvsim::SimMemory::demoHouse(false);
        // Record 4 carries the fault, and times says how many of its answers are faulty.
        const int faultRecord = 4;
        dvsim::SimFaults faults;
        if (fault == u"ser2") {
            faults.ser2Record = faultRecord;
            faults.ser2Times = times;
        } else if (fault == u"check") {
            faults.badCheckRecord = faultRecord;
            faults.badCheckTimes = times;
        } else {
            faults.stallRecord = faultRecord;
            faults.stallTimes = times;
        }
        dvtest::LinkRig rig(dvtest::example("NV310"), memory, faults, 0.25);
        const Run r = download(rig, texts, QStringLiteral("NV310"));
        QCOMPARE(r.outcome.complete(), complete);
        QCOMPARE(r.outcome.dropped, dropped);
        QCOMPARE(rig.observer.messageKeys(), messages);
        // When the third stall ends the download, only the three records before record 4 arrive;
        // otherwise every record arrives except the dropped ones.
        const int expectedReceived = fault == u"stall" && !complete ? faultRecord - 1 : resultCount(memory) - dropped;
        QCOMPARE(r.outcome.received, expectedReceived);
        QVERIFY(r.outcome.started);
        ReadBack back(r.bytes, texts);
        QVERIFY(back.result.ok());
        QCOMPARE(back.measurements, expectedReceived);
        const QString ask = QStringLiteral("MR1;%1").arg(faultRecord);
        // Counts the requests "MR1;4": one per faulty answer, plus the final good one unless the
        // record was dropped. SER2 once gives 2, and six times gives 6. Stalls are not counted.
        if (fault != u"stall")
            QCOMPARE(rig.host()->commands().count(ask), times + (dropped ? 0 : 1));
    }

    void cancelKeepsWhatArrived()
    {
        Texts texts;
        const dvsim::SimMemory memory = dvsim::SimMemory::demoHouse(false);
        dvtest::LinkRig rig(dvtest::example("NV310"), memory, {}, 0.25);
        // Cancel is raised from the pump once the host has seen the request for record 6, so at
        // least four results, but not all, have arrived.
        rig.observer.onPump = [&] {
            if (rig.host()->commands().contains(QStringLiteral("MR1;6")))
                rig.observer.cancel = true;
        };
        const Run r = download(rig, texts, QStringLiteral("NV310"));
        QVERIFY(r.outcome.cancelled);
        QVERIFY(!r.outcome.complete());
        QVERIFY(r.outcome.received >= 4 && r.outcome.received < resultCount(memory));
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgDLoadNotCompl_50"});
        // It says how much arrived.
        QVERIFY2(rig.observer.messages.first().text.endsWith(
                     QStringLiteral("\n\nResults received: %1 of %2.").arg(r.outcome.received).arg(resultCount(memory))),
                 qPrintable(rig.observer.messages.first().text));
        // Waits until the instrument has received a closing command, either "-" or MEX.
        QTRY_VERIFY(rig.host()->commands().contains(QStringLiteral("-")) || rig.host()->commands().contains(QStringLiteral("MEX")));
        ReadBack back(r.bytes, texts);
        QCOMPARE(back.measurements, r.outcome.received);
    }

    // Cancel after the last result, while the names of the locations are read: every result is
    // kept and the message says so instead of calling the results incomplete.
    void cancelWhileReadingNamesKeepsEveryResult()
    {
        Texts texts;
        const dvsim::SimMemory memory = dvsim::SimMemory::demoHouse(false);
        dvtest::LinkRig rig(dvtest::example("NV310"), memory, {}, 0.25);
        // Cancel is raised once the host sees MN1;2, a names request that comes after every
        // record. All results are kept, and the message key changes to msgNamesNotCompl_50, with
        // both counts equal.
        rig.observer.onPump = [&] {
            if (rig.host()->commands().contains(QStringLiteral("MN1;2")))
                rig.observer.cancel = true;
        };
        const Run r = download(rig, texts, QStringLiteral("NV310"));
        QVERIFY(r.outcome.cancelled);
        QCOMPARE(r.outcome.received, resultCount(memory));
        QVERIFY(r.outcome.allResults());
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgNamesNotCompl_50"});
        QVERIFY(rig.observer.messages.first().text.endsWith(QStringLiteral("Results received: %1 of %1.").arg(resultCount(memory))));
        ReadBack back(r.bytes, texts);
        QCOMPARE(back.measurements, resultCount(memory));
    }

    void hangUpKeepsWhatArrived()
    {
        Texts texts;
        dvsim::SimFaults faults;
        faults.disconnectAfter = 2500; // identification, count and a few records
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory::demoHouse(false), faults, 0.25);
        const Run r = download(rig, texts, QStringLiteral("NV310"));
        // The simulated hang-up gives PortLost. The download had started but is incomplete, two
        // messages follow, and the exchange file holds exactly what arrived.
        QCOMPARE(r.outcome.status, LinkStatus::PortLost);
        QVERIFY(r.outcome.started && !r.outcome.complete());
        QVERIFY(r.outcome.received > 0);
        QCOMPARE(rig.observer.messageKeys(), (QStringList{"msgPortLost_35", "msgCorectRecData_35"}));
        ReadBack back(r.bytes, texts);
        QCOMPARE(back.measurements, r.outcome.received);
    }

    // The model chosen is not the instrument on the line: the message names the one that answered.
    void anotherInstrumentAnsweredSaysWhich_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("record path") << "NV310" << "KT1470";
        QTest::newRow("structure path") << "NV310" << "KT1440";
        QTest::newRow("framed path") << "NV300B" << "KT1610";
    }
    void anotherInstrumentAnsweredSaysWhich()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, chosen);
        Texts texts;
        const dvsim::SimInstrument ins = dvtest::example(instrument.toLatin1().constData());
        dvtest::LinkRig rig(ins, dvsim::SimMemory::demoHouse(false), {}, 0.25);
        // The download runs with the chosen key while a different instrument answers: nothing
        // starts, and one msgOtherInstrument_50 ends with a space and the answering instrument's
        // Model.
        const Run r = download(rig, texts, chosen);
        QVERIFY(!r.outcome.started);
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgOtherInstrument_50"});
        QVERIFY2(rig.observer.messages.first().text.endsWith(u' ' + ins.value("Model")), qPrintable(rig.observer.messages.first().text));
    }

    void emptyMemorySaysSo()
    {
        Texts texts;
        // A default SimMemory holds no results, so the download never starts.
        dvtest::LinkRig rig(dvtest::example("NV310"), dvsim::SimMemory(), {}, 0.25);
        const Run r = download(rig, texts, QStringLiteral("NV310"));
        QVERIFY(!r.outcome.started);
        QCOMPARE(rig.observer.messageKeys(), QStringList{"msgNoDataToDownL_35"});
    }

    void archiveNamesAndNeverReplaces()
    {
        QTemporaryDir dir;
        const QDateTime when(QDate(2026, 12, 13), QTime(10, 22, 33));
        // The name is the date, the time with '-' separators, the model, the serial and ".TSR";
        // '/' and ':' in the serial become '_'.
        QCOMPARE(dv::archiveFileName(when, QStringLiteral("NV310"), QStringLiteral("12345678")),
                 QStringLiteral("2026-12-13 10-22-33 NV310 12345678.TSR"));
        QCOMPARE(dv::archiveFileName(when, QStringLiteral("KT1440"), QStringLiteral("a/b:c")),
                 QStringLiteral("2026-12-13 10-22-33 KT1440 a_b_c.TSR"));
        // Archiving twice with the same name and time keeps both files: the second gets " (2)"
        // before the extension, and the first keeps its content "one".
        const dv::SavedFile a = dv::archiveDownload(dir.filePath(QStringLiteral("Downloads")), "one", when, "NV310", "1");
        const dv::SavedFile b = dv::archiveDownload(dir.filePath(QStringLiteral("Downloads")), "two", when, "NV310", "1");
        QVERIFY(a.ok() && b.ok());
        QVERIFY(a.path != b.path);
        QVERIFY(b.path.endsWith(QStringLiteral(" (2).TSR")));
        QCOMPARE(dvtest::readAll(a.path), QByteArray("one"));
    }
};

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
