// dorvane-cli upload and instrument-data against dorvane-sim, run as a script would run them.
#include "CliRun.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dvtest::runCli;
using dvtest::Simulator;

namespace {

// Writes small structure documents and uploads them with dorvane-cli upload to a dorvane-sim
// instance, then reads back instrument data, checking stdout, progress on stderr and exit
// statuses. Item is one structure entry: its id, the parent's id, the id of the preceding sibling,
// a name and a type number, with -1 meaning none. kHouse is a House with a board holding two
// circuits, F2 following F1; kDeep nests further, and the too deep row expects it refused with
// status 4. Each test starts its own Simulator, whose path is the port the CLI uses; an empty path
// means the simulator was not built.
struct Item
{
    int id;
    int parent;
    int previous;
    const char *name;
    int type;
};

// A small document as the program writes it.
QString writeDocument(const QTemporaryDir &dir, const QString &name, const QList<Item> &items)
{
    // The header and five empty sections come first, each closed by a dash line, then the
    // structure items.
    QByteArray text = "Version: 7\r\nCodePage: 1252\r\n\r\n";
    for (const char *section : {"$InstrumentData%", "$HeaderOperator%", "$HeaderInstrData%", "$EndTableData%", "$ReportComments%"})
        text += QByteArray(section) + "\r\n------\r\n\r\n";
    text += "$StructureItems%\r\n";
    int n = 0;
    for (const Item &item : items) {
        text += "ID: " + QByteArray::number(item.id) + "\r\nPID: " + QByteArray::number(item.parent) + "\r\nBID: "
            + QByteArray::number(item.previous) + "\r\nName: " + item.name + "\r\nType: " + QByteArray::number(item.type)
            + "\r\n----------" + QByteArray::number(++n) + "\r\n";
    }
    const QString path = dir.filePath(name);
    QFile f(path);
    // A failed or short write stops the whole test run with qFatal rather than returning a path to
    // a broken file.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

const QList<Item> kHouse = {{1, -1, -1, "House", 1}, {2, 1, -1, "Board", 2}, {3, 2, -1, "F1", 5}, {4, 2, 3, "F2", 5}};
const QList<Item> kDeep = {{1, -1, -1, "A", 1}, {2, 1, -1, "B", 2}, {3, 2, -1, "C", 5}, {4, 3, -1, "D", 14}, {5, 4, -1, "E", 14}};

// The simulator's path serves as the serial port, at 115200 baud with model NV310.
QStringList portArgs(const Simulator &sim) { return {"--port", sim.path(), "--baud", "115200", "--model", "NV310"}; }

} // namespace

class TestCliUpload : public QObject
{
    Q_OBJECT
private slots:
    void uploadThenInstrumentData()
    {
        QTemporaryDir dir;
        Simulator sim({"--model", "NV310", "--memory", "empty"});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const QString doc = writeDocument(dir, "house.TSR", kHouse);
        // Upload reports the count on stdout, here the four items of kHouse.
        const auto up = runCli(QStringList{"upload", doc} + portArgs(sim));
        QCOMPARE(up.status, 0);
        QCOMPARE(up.out, QStringLiteral("Items sent: 4\n"));
        QVERIFY2(up.err.contains(QStringLiteral("100%")), qPrintable(up.err)); // progress on stderr

        // "\\n" is a backslash and an n as typed, and the output repeats it in that same form.
        const auto set = runCli(QStringList{"instrument-data", "--set-clock", "--user-data", "Elektro Muster\\nBerlin"} + portArgs(sim));
        QCOMPARE(set.status, 0);
        QVERIFY(set.out.contains(QStringLiteral("User data: Elektro Muster\\nBerlin\n")));
        // The model is shown as NV 310, although NV310 was passed.
        QVERIFY(set.out.contains(QStringLiteral("Model: NV 310\n")));
        QVERIFY(set.err.contains(QStringLiteral("Clock set")));
    }

    void uploadStatuses_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // Statuses: 4 for a structure too deep, 5 when the simulator reports full memory after two
        // items, 2 when it never answers; out holds how many items were sent first.
        QTest::newRow("too deep") << QStringList{} << true << 4 << "Items sent: 0\n";
        QTest::newRow("memory full") << QStringList{"--memory-full-after", "2"} << false << 5 << "Items sent: 2\n";
        QTest::newRow("no answer") << QStringList{"--silent"} << false << 2 << "Items sent: 0\n";
    }
    void uploadStatuses()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(bool, deep);
        QFETCH(int, status);
        QFETCH(QString, out);
        QTemporaryDir dir;
        Simulator sim(QStringList{"--model", "NV310"} + simArgs);
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const QString doc = writeDocument(dir, "doc.TSR", deep ? kDeep : kHouse);
        const auto r = runCli(QStringList{"upload", doc} + portArgs(sim));
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, out);
        QVERIFY(r.err.contains(QStringLiteral("dorvane-cli: ")));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("upload without port") << QStringList{"upload", "x.TSR", "--model", "NV310"} << 1;
        QTest::newRow("upload of a missing file") << QStringList{"upload", "/nonexistent/x.TSR", "--port", "/dev/null"} << 2;
        // 38 characters of user data is over the limit, a usage error (1).
        QTest::newRow("user data too long") << QStringList{"instrument-data", "--port", "/dev/null", "--user-data", QString(38, u'x')} << 1;
        QTest::newRow("user data without text") << QStringList{"instrument-data", "--port", "/dev/null", "--user-data"} << 1;
        // Setting the clock is refused for NV300B with 4, not treated as a usage error.
        QTest::newRow("clock of a framed model") << QStringList{"instrument-data", "--port", "/dev/null", "--model", "NV300B", "--set-clock"} << 4;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QCOMPARE(runCli(args).status, status);
    }
};

QTEST_GUILESS_MAIN(TestCliUpload)
#include "tst_cliupload.moc"
