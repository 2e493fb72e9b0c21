// dorvane-cli graph and graph-table: pictures of each graph kind in each format and size, the
// measurement table as text, and the messages for items without graphs and bad arguments.
#include "CliRun.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = dvtest::CliRun;
// Thin wrapper so the test reads as calls of the tool.
Run cli(const QStringList &args) { return dvtest::runCli(args); }

const QString kFixture = dvtest::testData("graphs/graphs.TSR");

// A PNG's size from its header (this test links no GUI library).
QSize pngSize(const QByteArray &png)
{
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return {};
    // Reads a big-endian 32-bit value. The quint8 casts stop a negative char from sign-extending
    // into the upper bits; for example, bytes 00 00 03 99 give 921.
    auto be32 = [&png](int at) {
        return int((quint8(png[at]) << 24) | (quint8(png[at + 1]) << 16) | (quint8(png[at + 2]) << 8) | quint8(png[at + 3]));
    };
    // Width and height are the first two fields of the IHDR chunk, at byte offsets 16 and 20.
    return QSize(be32(16), be32(20));
}

} // namespace

class TestCliGraph : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        // Items are chosen by path or by ID ("2"). --size 800x500 with --scale 2 yields a
        // 1600x1000 PNG, the size multiplied by the scale. The SVG and PDF rows leave size invalid
        // because only PNGs are measured.
        QTest::newRow("insulation, default size") << "OBJECT1/Insulation" << QStringList{} << "ins.png" << QSize(921, 560);
        QTest::newRow("insulation by ID, 200 %")
            << "2" << QStringList{"--size", "800x500", "--scale", "2"} << "ins2.png" << QSize(1600, 1000);
        QTest::newRow("step voltage") << "OBJECT1/Step voltage" << QStringList{} << "step.png" << QSize(921, 560);
        QTest::newRow("pv, default size") << "OBJECT1/PV curve" << QStringList{} << "pv.png" << QSize(861, 770);
        QTest::newRow("pv svg") << "OBJECT1/PV curve" << QStringList{} << "pv.svg" << QSize();
        QTest::newRow("insulation pdf") << "OBJECT1/Insulation" << QStringList{} << "ins.pdf" << QSize();
    }
    void pictures()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, options);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        // When DV_SCREENSHOT_DIR is set, the pictures are written there with a "cli-" prefix and
        // outlive the test. Otherwise they go to the temporary folder.
        const QString out = qEnvironmentVariableIsEmpty("DV_SCREENSHOT_DIR")
                                ? dir.filePath(file)
                                : qEnvironmentVariable("DV_SCREENSHOT_DIR") + QStringLiteral("/cli-") + file;
        const Run r = cli(QStringList{"graph", kFixture, "--item", item, "-o", out} + options);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // A successful run prints no message with the tool's prefix.
        QVERIFY2(!r.err.contains(QStringLiteral("dorvane-cli")), qPrintable(r.err));
        const QByteArray bytes = dvtest::readAll(out);
        if (file.endsWith(u".png"))
            QCOMPARE(pngSize(bytes), size);
        else if (file.endsWith(u".svg"))
            QVERIFY(bytes.contains("<svg") && bytes.contains("Current"));
        else
            QVERIFY(bytes.startsWith("%PDF"));
    }

    void table()
    {
        const Run r = cli({"graph-table", kFixture, "--item", "OBJECT1/Insulation"});
        QCOMPARE(r.status, 0);
        // SkipEmptyParts drops the empty piece after the final newline, so the count is the header
        // plus 12 measurement rows.
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[0], QStringLiteral("No.   Time  [hh:mm:ss]   Resistance   Voltage"));
        // The columns are fixed-width. The number is right-aligned in three characters and the
        // values are padded so the units line up, as the 1.51 and 1.8 rows show.
        QCOMPARE(lines[1], QStringLiteral("  1   00:00:15           1.51  GOhm   1.001  kV"));
        QCOMPARE(lines[2], QStringLiteral("  2   00:00:30           1.8  GOhm    1.002  kV"));
        QVERIFY(lines[12].startsWith(QStringLiteral(" 12   00:10:00")));
    }

    // Status 1 is for argument errors (format, missing -o, --size "9"), 2 for an item or document
    // that cannot give what is asked, and 3 for an unwritable output. A step-voltage series and a
    // PV curve can be drawn but have no measurement table.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no graph") << QStringList{"graph", kFixture, "--item", "OBJECT1/No curve", "-o", "x.png"} << 2
                                  << "has no time series or PV curve";
        QTest::newRow("no such item") << QStringList{"graph", kFixture, "--item", "OBJECT1/Nothing", "-o", "x.png"} << 2
                                      << "no item";
        QTest::newRow("missing file") << QStringList{"graph", "/nonexistent.TSR", "--item", "1", "-o", "x.png"} << 2
                                      << "nonexistent";
        QTest::newRow("unknown format") << QStringList{"graph", kFixture, "--item", "2", "-o", "x.bmp"} << 1
                                        << ".png, .svg or .pdf";
        QTest::newRow("no output") << QStringList{"graph", kFixture, "--item", "2"} << 1 << "-o OUT";
        QTest::newRow("bad size") << QStringList{"graph", kFixture, "--item", "2", "-o", "x.png", "--size", "9"} << 1
                                  << "--size";
        QTest::newRow("output not writable")
            << QStringList{"graph", kFixture, "--item", "2", "-o", "/nonexistent/dir/x.png"} << 3 << "x.png";
        QTest::newRow("table of a step-voltage series")
            << QStringList{"graph-table", kFixture, "--item", "OBJECT1/Step voltage"} << 2 << "no measurement table";
        QTest::newRow("table of a PV curve") << QStringList{"graph-table", kFixture, "--item", "4"} << 2
                                             << "no measurement table";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        const Run r = cli(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Refusals print only to stderr; stdout stays empty.
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("x.png")));
    }
};

QTEST_GUILESS_MAIN(TestCliGraph)
#include "tst_cligraph.moc"
