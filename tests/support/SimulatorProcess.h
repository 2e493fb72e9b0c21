#pragma once
// dorvane-sim in its own process, playing an instrument on a pseudo-terminal whose path it
// prints first. Ended (and the plug pulled) when the object goes. A test that needs it fails
// when it did not start: QVERIFY2(sim.started(), qPrintable(sim.problem())).
#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace dvtest {

class Simulator
{
public:
    explicit Simulator(const QStringList &args)
    {
        const QString exe = builtFile(QStringLiteral("dorvane-sim"));
        if (!QFileInfo::exists(exe)) {
            m_problem = QStringLiteral("dorvane-sim is not built (%1)").arg(exe);
            return;
        }
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(exe, args);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (m_path.isEmpty())
            m_problem = QStringLiteral("dorvane-sim %1 named no device: %2 %3")
                            .arg(args.join(u' '), m_process.errorString(), QString::fromLocal8Bit(m_process.readAllStandardError()));
    }
    ~Simulator() { stop(); }
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // The device the simulator plays on; empty when it could not start.
    QString path() const { return m_path; }
    bool started() const { return !m_path.isEmpty(); }
    // Why it did not start; empty when it did.
    QString problem() const { return m_problem; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
    QString m_path;
    QString m_problem;
};

} // namespace dvtest
