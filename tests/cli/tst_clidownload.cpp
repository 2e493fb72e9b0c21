// dorvane-cli download against the instrument simulator: the document it writes, the archive copy
// kept in every case, progress on stderr and the exit statuses a script reads.
#include "CliRun.h"
#include "SimulatorProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one download run as the test reads it. status stays -1 when the run timed out or
// crashed, a value that no row of the status table expects.
struct Download
{
    int status = -1;
    QString err;
    QStringList archived; // files in the archive folder afterwards
    QByteArray document;
};

// Runs the download command against the simulator's port and waits at most 120000 ms, two minutes.
// On a timeout it kills the process and returns a Download with status -1 and all other fields
// empty. Otherwise it collects the exit code, stderr, the archive folder listing and the written
// document.
Download cliDownload(const QString &port, const QString &baud, const QString &model, const QString &archive, const QString &output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_ARCHIVE_DIR"), archive);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DV_CLI), {"download", "--port", port, "--baud", baud, "--model", model, "-o", output});
    Download d;
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits again after kill() so the process has ended before QProcess is destroyed.
        p.waitForFinished();
        return d;
    }
    // A crash maps to -1 rather than to its exit code, so it can never pass for one of the
    // expected statuses 0 to 5.
    d.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    d.err = QString::fromUtf8(p.readAllStandardError());
    // QDir::Files lists only regular files, so "." and ".." are not counted. A folder that was
    // never created lists as empty, which is what the rows without a document expect.
    d.archived = QDir(archive).entryList(QDir::Files);
    QFile f(output);
    // A missing output file leaves document empty, and statuses() reads an empty document as
    // "nothing written".
    if (f.open(QIODevice::ReadOnly))
        d.document = f.readAll();
    return d;
}

} // namespace

class TestCliDownload : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the simulator's options, then the baud rate and model handed to the tool, the
    // exit status a script sees, and whether a document must result. Statuses 3 and 4 still write
    // what arrived. Statuses 5 and 2 write nothing.
    void statuses_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::newRow("everything arrived") << QStringList{"--model", "NV310"} << "115200" << "NV310" << 0 << true;
        QTest::newRow("AutoFind") << QStringList{"--model", "NV310"} << "115200" << "AutoFind" << 0 << true;
        QTest::newRow("record dropped") << QStringList{"--model", "NV310", "--ser2", "3"} << "115200" << "NV310" << 3 << true;
        QTest::newRow("hang-up keeps what arrived") << QStringList{"--model", "NV310", "--disconnect-after", "2500"} << "115200"
                                                    << "NV310" << 4 << true;
        QTest::newRow("empty memory") << QStringList{"--model", "NV310", "--memory", "empty"} << "115200" << "NV310" << 5 << false;
        QTest::newRow("wrong instrument") << QStringList{"--model", "NV310"} << "115200" << "KT1540" << 2 << false;
        QTest::newRow("single characters") << QStringList{"--model", "WF3300", "--memory", "bulk:7"} << "9600" << "WF3300" << 0 << true;
    }
    void statuses()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, baud);
        QFETCH(QString, model);
        QFETCH(int, status);
        QFETCH(bool, written);
        // The simulator provides the port path. An empty path means it could not be started, which
        // fails the row instead of skipping it.
        dvtest::Simulator sim(simArgs);
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        QTemporaryDir dir;
        // The archive folder sits inside the temporary folder next to the output, so both vanish
        // with the test.
        const QString archive = dir.filePath(QStringLiteral("Downloads"));
        const QString output = dir.filePath(QStringLiteral("out.TSR"));
        const Download d = cliDownload(sim.path(), baud, model, archive, output);
        // The failure message carries the actual status and the tool's stderr, so a wrong status
        // shows why.
        QVERIFY2(d.status == status, qPrintable(QStringLiteral("status %1: %2").arg(d.status).arg(d.err)));
        QCOMPARE(!d.document.isEmpty(), written);
        // No download is ever lost: whatever was written is in the archive too.
        QCOMPARE(d.archived.size(), written ? 1 : 0);
        if (written) {
            // Every written document, even a partial one, must start with the "Version: 7" header.
            QVERIFY(d.document.startsWith("Version: 7"));
            QCOMPARE(dvtest::readAll(QDir(archive).filePath(d.archived.first())), d.document);
            // Progress goes to stderr as lines with the tool's prefix and "record".
            QVERIFY2(d.err.contains(QStringLiteral("dorvane-cli: download: record ")), qPrintable(d.err));
            // The archive file is a document the tool reads.
            const dvtest::CliRun info = dvtest::runCli({"info", QDir(archive).filePath(d.archived.first())});
            QCOMPARE(info.status, 0);
        }
        // Only the "record dropped" row expects status 3. Its message is checked as the single
        // line the tool prints.
        if (status == 3)
            QVERIFY2(d.err.contains(QStringLiteral("Recognised 1 corrupted measurements !")), qPrintable(d.err)); // one line, blanks simplified
    }
};

QTEST_GUILESS_MAIN(TestCliDownload)
#include "tst_clidownload.moc"
