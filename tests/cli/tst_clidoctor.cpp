// dorvane-cli doctor against the instrument simulator (dorvane-sim) and against ports that
// cannot be used: each reason a port does not open gets its own message and verdict, found by
// the real serial code on real pseudo-terminals.
#include "CliRun.h"
#include "SimulatorProcess.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using Run = dvtest::CliRun;
using dvtest::Simulator;

// A pseudo-terminal with nothing behind it: a port that opens and never answers.
class SilentPort
{
public:
    SilentPort()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~SilentPort()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;
    QString path() const { return m_path; }

private:
    int m_master = -1;
    QString m_path;
};

// Runs the tool as the unprivileged user "nobody" (without groups), so that the permissions of
// a device count: root opens every device.
Run asNobody(const QStringList &args)
{
    return dvtest::runProgram(QStringLiteral("setpriv"),
                              QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", QStringLiteral(DV_CLI)} + args);
}

QString verdictOf(const Run &r)
{
    const qsizetype at = r.out.lastIndexOf(QLatin1String("Verdict: "));
    return at < 0 ? QString() : r.out.mid(at).trimmed();
}

} // namespace

class TestCliDoctor : public QObject
{
    Q_OBJECT

private slots:
    void findsTheSimulator_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("found");
        QTest::newRow("line family, identified") << "NV310" << "MRD #13\n   SER\n" << "115200" << "DORVANE NV 310";
        // This family answers the probe without identifying itself: it has one model only.
        QTest::newRow("single-model family") << "WF3300" << "  P\n   E\n" << "9600" << "WF 3300";
    }
    void findsTheSimulator()
    {
        QFETCH(QString, model);
        QFETCH(QString, trace);
        QFETCH(QString, baud);
        QFETCH(QString, found);
        Simulator sim({"--model", model});
        if (sim.path().isEmpty())
            QFAIL("dorvane-sim is not built");
        const Run r = dvtest::runCli({"doctor", "--port", sim.path(), "--baud", baud});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("Port " + sim.path() + "\n") || r.out.contains("\nPort " + sim.path() + "\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("Port " + sim.path() + "\n  Opens: yes\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("Auto Find (AutoFind):\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains(trace), qPrintable(r.out)); // the search's trace
        QCOMPARE(verdictOf(r), "Verdict: " + found + " found on " + sim.path() + " at " + baud + " baud");
    }

    void vanishedPort()
    {
        QString path;
        {
            Simulator sim({"--model", "NV310"});
            if (sim.path().isEmpty())
                QFAIL("dorvane-sim is not built");
            path = sim.path();
        } // the simulator ends: its pseudo-terminal goes, as a pulled plug takes the device file
        QVERIFY(!QFileInfo::exists(path));
        const Run r = dvtest::runCli({"doctor", "--port", path, "--model", "NV310"});
        QCOMPARE(r.status, 2);
        const QString message = "The serial port " + path + " no longer exists: the cable or USB adapter was unplugged.";
        QVERIFY2(r.out.contains("Port " + path + "\n  Opens: no (No such file or directory)\n    " + message + "\n"), qPrintable(r.out));
        QVERIFY2(verdictOf(r).startsWith("Verdict: " + message), qPrintable(r.out));
    }

    // The report's labels and verdict in the language asked for.
    void germanReport()
    {
        const QString path = QStringLiteral("/nonexistent/ttyDorvane");
        const Run r = dvtest::runProgram(QStringLiteral("env"),
                                         {"LC_ALL=C", DV_CLI, "--language", "de", "doctor", "--port", path, "--model", "NV310"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.out.contains("Schnittstelle " + path + "\n  Lässt sich öffnen: nein (No such file or directory)\n"
                                "    Die serielle Schnittstelle " + path + " ist nicht mehr vorhanden"),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains("\nAutomatische Suche (NV310):\n"), qPrintable(r.out));
        QVERIFY2(verdictOf(r).isEmpty() && r.out.contains("\nBefund: Die serielle Schnittstelle " + path), qPrintable(r.out));
    }

    void silentInstrument()
    {
        SilentPort port;
        if (port.path().isEmpty())
            QSKIP("no pseudo-terminal");
        const Run r = dvtest::runCli({"doctor", "--port", port.path(), "--model", "NV310"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.out.contains("Port " + port.path() + "\n  Opens: yes\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("MRD #13\n"), qPrintable(r.out)); // probed, never answered
        QVERIFY2(!r.out.contains("   SER"), qPrintable(r.out));
        QVERIFY2(verdictOf(r).startsWith("Verdict: No instrument answered on any port at any baud rate."), qPrintable(r.out));
    }

    // Joining the device's group is the advice only where that group may read and write the
    // device and is not root's; otherwise a udev rule (or another user) is.
    void portWithoutPermission_data()
    {
        QTest::addColumn<QString>("group");  // the device's group
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("joinGroup"); // the advice is to join that group
        QTest::newRow("dialout, rw for the group") << "dialout" << 0660 << true;
        QTest::newRow("root's group") << "root" << 0660 << false;
        QTest::newRow("tty, only writable for the group") << "tty" << 0620 << false;
        QTest::newRow("dialout, owner only") << "dialout" << 0600 << false;
    }
    void portWithoutPermission()
    {
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(bool, joinGroup);
        if (::geteuid() != 0)
            QSKIP("needs root to run the tool as another user");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is not installed");
        const struct group *g = ::getgrnam(group.toLocal8Bit().constData());
        if (!g)
            QSKIP("the group does not exist here");
        // A pseudo-terminal of root with the group and mode of the row: nobody cannot open it.
        SilentPort port;
        if (port.path().isEmpty())
            QSKIP("no pseudo-terminal");
        const QByteArray device = QFile::encodeName(port.path());
        QVERIFY(::chown(device.constData(), 0, g->gr_gid) == 0);
        QVERIFY(::chmod(device.constData(), mode_t(mode)) == 0);
        const Run r = asNobody({"doctor", "--port", port.path(), "--model", "NV310"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.out.contains("Port " + port.path() + "\n  Opens: no (Permission denied)\n    The serial port " + port.path()
                                + " cannot be opened: permission denied."),
                 qPrintable(r.out + r.err));
        if (joinGroup) {
            const QString message = "The device belongs to the group \"" + group + "\", and the user nobody is not a member.";
            QVERIFY2(r.out.contains(message), qPrintable(r.out));
            QVERIFY2(r.out.contains("\n        sudo usermod -aG " + group
                                    + " nobody\n    and log in again: the new group applies only after a new login.\n"),
                     qPrintable(r.out));
            QVERIFY2(verdictOf(r).contains(" sudo usermod -aG " + group + " nobody and log in again"), qPrintable(r.out));
        } else {
            QVERIFY2(r.out.contains("Only its owner root may read and write the device"), qPrintable(r.out));
            QVERIFY2(r.out.contains("\n        KERNEL==\"" + QFileInfo(port.path()).fileName() + "\", GROUP=\"dialout\", MODE=\"0660\"\n"),
                     qPrintable(r.out));
            QVERIFY2(!r.out.contains("belongs to the group"), qPrintable(r.out));
        }
        // A transfer on that port says the same in one line, with the system's reason.
        const Run transfer = asNobody({"identify", "--port", port.path(), "--model", "NV310"});
        QCOMPARE(transfer.status, 2);
        QCOMPARE(transfer.err, "dorvane-cli: cannot open " + port.path()
                                   + ": Permission denied; dorvane-cli doctor tells why and what to do\n");
    }

    void portHeldByAnotherProgram()
    {
        SilentPort port;
        if (port.path().isEmpty())
            QSKIP("no pseudo-terminal");
        // Another dorvane-cli waits on the port for an instrument that does not answer.
        QProcess holder;
        holder.start(QStringLiteral(DV_CLI), {"identify", "--port", port.path(), "--model", "NV310"});
        QVERIFY(holder.waitForStarted());
        const qint64 pid = holder.processId();
        const QString fd0 = QStringLiteral("/proc/%1/fd").arg(pid);
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            const QDir fds(fd0);
            for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
                if (QFile::symLinkTarget(fds.filePath(fd)) == port.path())
                    return true;
            return false;
        }(), 5000);
        const Run r = dvtest::runCli({"doctor", "--port", port.path(), "--model", "NV310"});
        const QString message = QStringLiteral("The serial port %1 is in use by another program: dorvane-cli (process ID %2).")
                                    .arg(port.path())
                                    .arg(pid);
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(r.status, 2);
        QVERIFY2(r.out.contains("Port " + port.path() + "\n  Opens: no (") && r.out.contains(")\n    " + message + "\n"), qPrintable(r.out));
        QVERIFY2(verdictOf(r).startsWith("Verdict: " + message), qPrintable(r.out));
    }

    void usage()
    {
        const Run r = dvtest::runCli({"doctor", "--frobnicate"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("doctor: unknown option --frobnicate"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliDoctor)
#include "tst_clidoctor.moc"
