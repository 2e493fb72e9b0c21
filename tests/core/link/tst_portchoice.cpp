// The port list, the selection and the two settings that keep the choice.
#include "TestSupport.h"
#include "core/link/PortChoice.h"
#include "core/link/SerialLine.h"
#include "core/settings/SettingsStore.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Remembers what was set on it; the port choice only sets names and rates.
struct SettingsOnlyLine : dv::SerialLine
{
    // The name starts as "unchanged" so a test can see whether apply set a port name at all; baud
    // starts at 0 for the same reason.
    QString name = QStringLiteral("unchanged");
    int baud = 0;
    void setPortName(const QString &n) override { name = n; }
    QString portName() const override { return name; }
    void setBaudRate(int b) override { baud = b; }
    int baudRate() const override { return baud; }
    // Opening, writing and reading all fail or do nothing, so the port choice can set the name and
    // rate but never exchange data.
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    bool writeString(const QByteArray &) override { return false; }
    bool writeByte(char) override { return false; }
    int bytesWaiting() override { return 0; }
    QByteArray readAllWaiting() override { return {}; }
    bool readByte(char &) override { return false; }
    int readBytes(char *, int) override { return 0; }
    void purgeReceive() override {}
    void purgeAll() override {}
    QString errorString() const override { return {}; }
};
} // namespace

// Covers sorting the system's ports, keeping the selection across rebuilds, loading and saving
// COMPort and BaudRate, and handing the choice to a serial line.
class TestPortChoice : public QObject
{
    Q_OBJECT
private slots:
    void sorting_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("list");
        // COM ports sort by their number. A COM number seen twice, even in other case, is kept
        // once in its first spelling. Other names follow in natural order, with exact duplicates
        // dropped.
        QTest::newRow("by number, not by text") << QStringList{"COM10", "COM3", "COM1"} << QStringList{"COM1", "COM3", "COM10"};
        QTest::newRow("same number once, the earlier kept") << QStringList{"COM3", "COM1", "com3"} << QStringList{"COM1", "COM3"};
        QTest::newRow("names after numbers, natural order")
            << QStringList{"/dev/ttyUSB10", "/dev/ttyS0", "COM2", "/dev/ttyUSB2", "/dev/ttyS0"}
            << QStringList{"COM2", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void sorting()
    {
        QFETCH(QStringList, system);
        QFETCH(QStringList, list);
        QCOMPARE(dv::PortChoice::sortedPorts(system), list);
    }

    // addDevice appends an entry and selects it. A rebuild keeps added devices after the sorted
    // system ports and keeps the selection while its name is still listed.
    void rebuildKeepsSelectionAndAddedDevices()
    {
        dv::PortChoice c;
        c.rebuild({QStringLiteral("COM1"), QStringLiteral("COM4")});
        QCOMPARE(c.selected(), 0);
        c.addDevice(QStringLiteral("/dev/pts/7"));
        QCOMPARE(c.selectedPort(), QStringLiteral("/dev/pts/7"));
        c.rebuild({QStringLiteral("COM4"), QStringLiteral("COM2")});
        QCOMPARE(c.entries(), (QStringList{"COM2", "COM4", "/dev/pts/7"}));
        QCOMPARE(c.selectedPort(), QStringLiteral("/dev/pts/7"));
        c.select(1);
        c.rebuild({QStringLiteral("COM1")});
        QCOMPARE(c.selectedPort(), QStringLiteral("COM1")); // COM4 went: the first entry
    }

    void settings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        // A stored number n selects COM(n+1), so "2" selects COM3. A number with no such port, or
        // no stored value, selects the first port; any other text is taken as a device name.
        QTest::newRow("COMPort 2 selects COM3") << "2" << "COM3";
        QTest::newRow("COMPort 5 missing: first port") << "5" << "COM1";
        QTest::newRow("device name") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("absent: first port") << "" << "COM1";
    }
    void settings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        dv::SettingsStore store(QStringLiteral("x"), dir.filePath(QStringLiteral("s.conf")));
        if (!stored.isEmpty())
            store.writeString(QStringLiteral("COMPort"), stored);
        dv::PortChoice c;
        c.rebuild({QStringLiteral("COM1"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0")});
        c.load(store);
        QCOMPARE(c.selectedPort(), selected);
        // Nothing writes BaudRate here, so the baud index stays 0.
        QCOMPARE(c.baudIndex(), 0);
    }

    void saveAndLoadRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.conf"));
        QTemporaryDir devDir; // a device the system does not list, chosen by path
        const QString device = devDir.filePath(QStringLiteral("ttyFAKE"));
        QVERIFY(dvtest::writeFile(device, {}));
        {
            dv::SettingsStore store(QStringLiteral("x"), file);
            dv::PortChoice c;
            c.rebuild({QStringLiteral("COM3")});
            // Index 5 is stored as BaudRate 5 and reads back as 115200 after the reload below.
            c.setBaudIndex(5);
            c.save(store);
            // COMPort holds the port number minus one: COM3 is saved as 2, matching what the
            // settings test loads.
            QCOMPARE(store.readInt(QStringLiteral("COMPort")), 2);
            QCOMPARE(store.readInt(QStringLiteral("BaudRate")), 5);
            // Once a device path is selected, the next save writes COMPort as that path instead of
            // a number.
            c.addDevice(device);
            c.save(store);
            QCOMPARE(store.readString(QStringLiteral("COMPort")), device);
        }
        // A second store on the same file, after the first has gone out of scope, shows that both
        // values were kept in the file.
        dv::SettingsStore store(QStringLiteral("x"), file);
        dv::PortChoice again;
        again.rebuild({QStringLiteral("COM3")});
        again.load(store);
        QCOMPARE(again.selectedPort(), device); // the choice survives a restart
        QCOMPARE(again.baud(), 115200);
    }

    void apply()
    {
        SettingsOnlyLine line;
        dv::PortChoice c;
        // apply returns the rate it set; index 0 gives 4800. With no entries the port name is not
        // set.
        QCOMPARE(c.apply(line), 4800);
        QCOMPARE(line.name, QStringLiteral("unchanged")); // empty list: port left as it was
        c.rebuild({QStringLiteral("COM2"), QStringLiteral("COM5")});
        // With no selection apply uses the first entry, and index 6 gives 256000.
        c.select(-1);
        c.setBaudIndex(6);
        QCOMPARE(c.apply(line), 256000);
        QCOMPARE(line.name, QStringLiteral("COM2")); // nothing selected: the first entry
        c.select(1);
        // The rate set by apply stays 256000 because index 6 is kept.
        c.setBaudIndex(9); // out of range: ignored
        c.apply(line);
        QCOMPARE(line.name, QStringLiteral("COM5"));
        // Selecting index 1 still takes effect, so the port becomes COM5 in the same call.
        QCOMPARE(line.baud, 256000);
    }
};

QTEST_GUILESS_MAIN(TestPortChoice)
#include "tst_portchoice.moc"
