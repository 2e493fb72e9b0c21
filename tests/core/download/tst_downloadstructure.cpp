// The pieces of the download that need no instrument: function code normalisation, measurement
// names, the structure built from location lines, node naming and the single-character values.
#include "core/download/Download.h"
#include "core/download/DownloadStructure.h"

#include <QTest>

using namespace dv;

namespace {

QString key(const char *k) { return QString::fromLatin1(k); }
const TextOf kKeys = [](const char *k) { return key(k); };

// Builds a record whose only varying part is the location line; the default function line keeps it
// a plain measurement with the name "m", and a test passes its own function line only when the
// function itself is under test.
DownloadRecord record(const QByteArray &location, const QByteArray &function = "F;51;0;0;;")
{
    DownloadRecord r;
    r.locationLine = location;
    r.functionLines = {function};
    r.name = QStringLiteral("m");
    return r;
}

// Building the nodes and finishing them are separate calls because name lines are applied between
// the two (see nameLinesNameNodes); this helper is for tests that have no name lines, with the
// line-12 text empty unless given.
Synthesis synthesise(QList<DownloadRecord> records, const QString &line12 = {})
{
    Synthesis s = buildStructureNodes(records, line12);
    finishSynthesis(s, records);
    return s;
}

// Measurement nodes are skipped, so only structure nodes match the four location numbers; when
// none matches the result is null, which is why some tests QVERIFY the node before reading it.
const DownloadNode *node(const Synthesis &s, std::array<int, 4> n)
{
    for (const DownloadNode &x : s.nodes)
        if (!x.measurement && x.numbers == n)
            return &x;
    return nullptr;
}

} // namespace

class TestDownloadStructure : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the instrument code, a raw function line and the line after normalisation.
    // Only the function code field changes, except in the 16 row, where field 4 also goes from 1
    // to 5. For code 51 the sub-function decides: 6 with sub 2 becomes 61 but with sub 5 becomes
    // 62. Code 60 has no mapping and passes through unchanged.
    void normalisation_data()
    {
        QTest::addColumn<int>("instrCode");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("normalised");
        QTest::newRow("51: code 6 sub 2 is 61") << 51 << QByteArray("F;6;2;0;1") << QByteArray("F;61;2;0;1");
        QTest::newRow("51: code 10 is 64") << 51 << QByteArray("F;10;0;0;1") << QByteArray("F;64;0;0;1");
        QTest::newRow("51: code 9 is 63") << 51 << QByteArray("F;9;0;0") << QByteArray("F;63;0;0");
        QTest::newRow("51: code 6 sub 5 is 62") << 51 << QByteArray("F;6;5;0") << QByteArray("F;62;5;0");
        QTest::newRow("55: code 13 is 71") << 55 << QByteArray("F;13;0") << QByteArray("F;71;0");
        QTest::newRow("55: code 7x gets 3") << 55 << QByteArray("F;7;1") << QByteArray("F;73;1");
        QTest::newRow("70: code 11 is 65") << 70 << QByteArray("F;11;1") << QByteArray("F;65;1");
        QTest::newRow("70: others get 5") << 70 << QByteArray("F;4;1") << QByteArray("F;54;1");
        QTest::newRow("75: code 13 is 67") << 75 << QByteArray("F;13;1") << QByteArray("F;67;1");
        QTest::newRow("86: one digit gets 5") << 86 << QByteArray("F;3;10;0") << QByteArray("F;53;10;0");
        QTest::newRow("86: 16 is 113, field 4 mapped") << 86 << QByteArray("F;16;0;1;x") << QByteArray("F;113;0;5;x");
        QTest::newRow("86: 56 sub 3 is 61") << 86 << QByteArray("F;56;3;0") << QByteArray("F;61;3;0");
        QTest::newRow("86: 73 unchanged") << 86 << QByteArray("F;73;4;0") << QByteArray("F;73;4;0");
        QTest::newRow("62: code 1 is 81") << 62 << QByteArray("F;1;0") << QByteArray("F;81;0");
        QTest::newRow("62: code 2 is 80") << 62 << QByteArray("F;2;0") << QByteArray("F;80;0");
        QTest::newRow("other codes unchanged") << 60 << QByteArray("F;1;0") << QByteArray("F;1;0");
    }
    void normalisation()
    {
        QFETCH(int, instrCode);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, normalised);
        QCOMPARE(normaliseFunctionLine(line, instrCode), normalised);
    }

    // The name comes from the function code and sub-function; kKeys hands back each key unchanged,
    // so an expected name is the key text, joined with literal text where the name has both
    // ("text304 dU"). Function 73 sub 2 has no name at all.
    void measurementNames_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::newRow("Rpe (rcd)") << QByteArray("F;40;2;0;") << "Rpe (rcd)";
        QTest::newRow("line impedance dU") << QByteArray("F;52;17;0;") << "text304 dU";
        QTest::newRow("RCD automatic") << QByteArray("F;54;3;0;") << "Funct_RCD-Auto";
        QTest::newRow("ROC+") << QByteArray("F;55;6;0;") << "ROC+";
        QTest::newRow("insulation other") << QByteArray("F;55;0;0;") << "Funct_R-ISO";
        QTest::newRow("three phases") << QByteArray("F;67;2;0;") << "Funct_UIf  3 Phase_15";
        QTest::newRow("earth 4") << QByteArray("F;73;4;0;") << "Funct_EARTH";
        QTest::newRow("earth 2 has no name") << QByteArray("F;73;2;0;") << "";
        QTest::newRow("TRMS") << QByteArray("F;201;0;0;") << "Funct_VOLTAGE TRMS";
    }
    void measurementNames()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QCOMPARE(measurementName(line, kKeys), name);
    }

    // Records on the top nodes 3, 1 and 2 in this order: IDs 0, 1, 2 chained as 1, 2, 3.
    void topNodesAreOrderedByNumber()
    {
        const Synthesis s = synthesise({record("P;003;000;000;01;00;00;"), record("P;001;000;000;01;00;00;"),
                                        record("P;002;000;000;01;00;00;")});
        // IDs follow the order of the records, while previousId follows the top node numbers, so
        // node 3 keeps ID 0 yet comes last in the chain.
        QCOMPARE(node(s, {3, 0, 0, 0})->id, 0);
        QCOMPARE(node(s, {1, 0, 0, 0})->previousId, -1);
        QCOMPARE(node(s, {2, 0, 0, 0})->previousId, 1);
        QCOMPARE(node(s, {3, 0, 0, 0})->previousId, 2);
    }

    // A record on 2/3/0 without a record on 2/0/0 still gives the object and the block; two
    // records on one location give one node with two measurements.
    void parentsAreBuiltAndMeasurementsChained()
    {
        // Three identical records on 2/3/0: no record names 2/0/0 or the block, so both must be
        // created from the location alone.
        const Synthesis s = synthesise({record("P;002;003;000;01;03;00;"), record("P;002;003;000;01;03;00;"),
                                        record("P;002;003;000;01;03;00;")});
        QVERIFY(node(s, {2, 0, 0, 0}));
        const DownloadNode *block = node(s, {2, 3, 0, 0});
        QVERIFY(block);
        QCOMPARE(block->parentId, node(s, {2, 0, 0, 0})->id);
        QList<int> ids, previous;
        for (const DownloadNode &n : s.nodes)
            if (n.measurement) {
                QCOMPARE(n.parentId, block->id);
                ids << n.id;
                previous << n.previousId;
            }
        // Measurement IDs start at 5000 and keep record order, apart from the structure node IDs,
        // but previousId counts within the block: -1, 0, 1 rather than 5000 and 5001.
        QCOMPARE(ids, (QList<int>{5000, 5001, 5002}));
        QCOMPARE(previous, (QList<int>{-1, 0, 1}));
    }

    // The last location field picks the node's label key: 06 with circuit 10 gives labCicuit_152,
    // with circuit 5 labCicuit_150, and 99 gives no name or type line. The P2 form reaches a
    // connection, whose label key changes with the HUNGARIAN variant.
    void nodeNamesByLocationCode_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("lines"); // the name and type lines of the deepest node
        QTest::newRow("circuit 10") << QByteArray("P;001;001;010;01;03;06;") << "" << QStringList{"Name: labCicuit_152", "Type: 33"};
        QTest::newRow("circuit 5") << QByteArray("P;001;001;005;01;03;06;") << "" << QStringList{"Name: labCicuit_150", "Type: 33"};
        QTest::newRow("unknown code") << QByteArray("P;001;001;005;01;03;99;") << "" << QStringList{};
        QTest::newRow("connection 3") << QByteArray("P2;4;1;1;1;3;1;5;3;22;") << "" << QStringList{"Name: labConnection_153", "Type: 14"};
        QTest::newRow("connection 3, HUNGARIAN") << QByteArray("P2;4;1;1;1;3;1;5;3;22;") << "HUNGARIAN"
                                                 << QStringList{"Name: labConnection_152", "Type: 14"};
    }
    void nodeNamesByLocationCode()
    {
        QFETCH(QByteArray, location);
        QFETCH(QString, variant);
        QFETCH(QStringList, lines);
        const Synthesis s = synthesise({record(location)});
        // The second field of the instrument triple is the instrument code and the third the
        // variant; the model name plays no part in the names checked here.
        const QStringList out = writeRecordPathNodes(s, {QStringLiteral("NV310"), QStringLiteral("86"), variant}, kKeys);
        // The first node is the record's own location (the deepest one).
        const qsizetype end = out.indexOf(QRegularExpression(QStringLiteral("^----------1$")));
        // The name and type lines are taken from index 3 up to the first node's separator; for an
        // unknown code the separator sits at index 3 and the slice is empty.
        QCOMPARE(out.mid(3, end - 3), lines);
    }

    // applyNameLine runs between building and finishing, so a name line can rename an existing
    // node and can also add a location no record used; finishSynthesis then gives the added node
    // its parent.
    void nameLinesNameNodes()
    {
        QList<DownloadRecord> records{record("P;001;002;000;01;03;00;")};
        Synthesis s = buildStructureNodes(records, {});
        QVERIFY(applyNameLine(s, "S;001;002;000;03;Main board;"));
        QVERIFY(applyNameLine(s, "S2;4;1;2;5;0;5;F5;")); // a location no record used is added
        finishSynthesis(s, records);
        QCOMPARE(node(s, {1, 2, 0, 0})->name, QStringLiteral("Main board"));
        QCOMPARE(node(s, {1, 2, 0, 0})->type, 2);
        QCOMPARE(node(s, {1, 2, 5, 0})->type, 5);
        QCOMPARE(node(s, {1, 2, 5, 0})->parentId, node(s, {1, 2, 0, 0})->id);
    }

    // The function line is F;202;2;0 followed by the values 0 to 19. Values 0 to 11 stay in the
    // FP_String, which gives 3 + 12 + 1 = 16 semicolons with the trailing one, and values 12 to 19
    // move to a GraphString prefixed with the function code 202.
    void graphTextIsSplitOff()
    {
        QByteArray f = "F;202;2;0";
        for (int i = 0; i < 20; ++i)
            f += ';' + QByteArray::number(i);
        f += ';';
        DownloadRecord r = record("P;001;000;000;01;00;00;", f);
        const Synthesis s = synthesise({r});
        const QStringList out = writeRecordPathNodes(s, {QStringLiteral("KT1650"), QStringLiteral("86"), {}}, kKeys);
        QVERIFY(out.contains(QStringLiteral("Type: 24")));
        const QString fp = out.filter(QStringLiteral("FP_String: ")).value(0);
        QCOMPARE(fp.count(u';'), 16);
        QVERIFY(out.contains(QStringLiteral("GraphString: 202;12;13;14;15;16;17;18;19;")));
    }

    // The exchange file keeps every item line to one line: a line feed the instrument sent inside
    // a name becomes a blank, so the rest of the name cannot pass for a line of its own.
    void exchangeFileKeepsValuesToTheirLine()
    {
        dv::DownloadOutcome out;
        out.started = true;
        out.itemLines = {"ID: 1", "PID: -1", "Name: F3\nType: 23", "Type: 5", "----------1"};
        const QByteArray bytes = dv::exchangeFileBytes(out);
        // Item lines are joined with CR LF, so a bare LF left inside a value could read as a line
        // break; the check shows it became a blank instead.
        QVERIFY(bytes.contains("\r\nName: F3 Type: 23\r\nType: 5\r\n"));
        QVERIFY(!bytes.contains("\nType: 23"));
    }

    // Each value is three bytes, and the rows tie byte patterns to texts: the digit bytes 0x12
    // 0x34 read as 1234, with the point placed by the first byte (123.4V or .1234V). Filler bytes
    // 0xaa give stars and 0xbb underscores. With 0xb8 in place of 0x38 the overflow drops its
    // unit, and digits get a leading ">". 0x12 0xf0 shows only 12.
    void singleCharacterValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("no value") << QByteArray("\x00\xff\xff", 3) << "";
        QTest::newRow("overflow") << QByteArray("\x38\xaa\xaa", 3) << "*****MOhm";
        QTest::newRow("overflow, greater") << QByteArray("\xb8\xaa\xaa", 3) << "*****";
        QTest::newRow("underflow") << QByteArray("\x30\xbb\xbb", 3) << "____mOhm";
        QTest::newRow("one decimal") << QByteArray("\x09\x12\x34", 3) << "123.4V";
        QTest::newRow("four decimals") << QByteArray("\x0c\x12\x34", 3) << ".1234V";
        QTest::newRow("greater, short") << QByteArray("\xb8\x12\xf0", 3) << ">12MOhm";
    }
    void singleCharacterValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(singleCharValue(value), text);
    }

    void singleCharacterSettings_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("limit");
        QTest::newRow("3") << 3 << "0.4MOhm";
        QTest::newRow("10") << 10 << "2MOhm";
        QTest::newRow("20") << 20 << "30MOhm";
    }
    // Only the setting byte changes between rows, and it alone selects the limit text; the name
    // comes back through the out parameter.
    void singleCharacterSettings()
    {
        QFETCH(int, setting);
        QFETCH(QString, limit);
        // A 21-byte record of zeros, with bytes 0, 4 and 6 set and the nine bytes from offset 12
        // replaced by a fixed value block.
        QByteArray rec(21, '\0');
        rec[0] = 1;
        rec[4] = 4;
        rec[6] = char(setting);
        rec.replace(12, 9, QByteArray("\x38\x01\x00\x08\x10\x00\x00\xff\xff", 9));
        QString name;
        const QString line = singleCharLine(rec, kKeys, name);
        QCOMPARE(name, QStringLiteral("MOhm_16"));
        QCOMPARE(line, QStringLiteral("F;304;0100MOhm;1000V;;%1;500V;;").arg(limit));
    }
};

QTEST_GUILESS_MAIN(TestDownloadStructure)
#include "tst_downloadstructure.moc"
