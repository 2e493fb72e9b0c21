#pragma once
// Carries a simulated instrument's conversation over a real line: the master side of a
// pseudo-terminal or a serial device. Paces its answers at the instrument's baud rate (a
// pseudo-terminal has none, but the program should see real transfer times), and on a
// pseudo-terminal only understands the program when it talks at the instrument's rate: at
// another rate the bytes are noise, as on a real cable.
#include "SimEngine.h"

#include <QMutex>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace dvsim {

class SimHost
{
public:
    // fd: the line (taken over, closed at the end). checkBaud: compare the program's baud rate
    // (pseudo-terminals). extraFd: a further descriptor closed on hang-up (the slave kept open).
    SimHost(int fd, SimEngine engine, bool checkBaud, int extraFd = -1);
    ~SimHost();
    SimHost(const SimHost &) = delete;
    SimHost &operator=(const SimHost &) = delete;

    // A hex log line for every chunk received and sent (called on the simulator's thread).
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }

    void start();       // runs on its own thread
    void run();         // runs on the calling thread until stop() or a hang-up
    void stop();
    void hangUp();      // closes the line now, as a pulled plug

    bool hungUp() const { return m_hungUp; }
    qint64 bytesSent() const { return m_sent; }
    QStringList commands() const;
    // The instrument as it is now (its user and firm data as written) and its clock.
    SimInstrument instrument() const;
    QDateTime clock() const;
    // "Measures" on the stored structure now; returns how many results were added.
    int measure();
    // Ages the installation (SimMemory::age); returns how many years older it is now.
    int age(int years);
    // A copy of what the instrument holds now (structure and results).
    SimMemory memory() const;
    // A copy of a PV tester's module list.
    QList<QByteArray> pvModules() const;

private:
    void logLine(const QString &line);
    bool sendSome();

    int m_fd;
    int m_extraFd;
    bool m_checkBaud;
    SimEngine m_engine;
    mutable QMutex m_mutex;
    std::function<void(const QString &)> m_log;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hungUp{false};
    std::atomic<qint64> m_sent{0};
    std::unique_ptr<std::thread> m_thread;

    QByteArray m_out;          // bytes due to be sent
    QList<SimChunk> m_queue;   // chunks waiting for their pause
    qint64 m_nextSendUs = 0;   // when the next bytes may go
    int m_openBaud = 0;        // the rate of the program's side when it last had it open
};

} // namespace dvsim
