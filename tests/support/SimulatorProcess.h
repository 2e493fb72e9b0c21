#pragma once
// dorvane-sim in its own process, playing an instrument on a pseudo-terminal whose path it
// prints first. Ended (and the plug pulled) when the object goes.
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
        if (!QFileInfo::exists(exe))
            return;
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start(exe, args);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~Simulator() { stop(); }
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // The device the simulator plays on; empty when it could not start.
    QString path() const { return m_path; }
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
};

} // namespace dvtest
