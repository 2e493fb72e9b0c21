#pragma once
// A link to a simulated instrument over a pseudo-terminal that the test opens itself: the real
// QSerialPort line on the slave side, the simulator (or raw bytes the test writes) on the master
// side. Time limits are scaled down unless a test asks for the real ones.
#include "core/link/LinkSession.h"
#include "core/serial/QtSerialLine.h"
#include "sim/PseudoTerminal.h"
#include "sim/SimHost.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace dvtest {

struct TestObserver : dv::LinkObserver
{
    QList<dv::LinkMessage> messages;
    QStringList traces;
    QString checkedKey = QStringLiteral("AutoFind");
    QList<QPair<QString, int>> checkedModels;
    int pumps = 0;
    bool cancel = false;
    bool transferShown = false;
    QList<int> secondGauge;
    std::function<void()> onPump;

    void pump() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    bool cancelled() const override { return cancel; }
    void clearCancelled() override { cancel = false; }
    void showTransfer(const QString &, bool, bool) override { transferShown = true; }
    void hideTransfer() override { transferShown = false; }
    void setSecondGauge(int percent, bool visible) override
    {
        if (visible)
            secondGauge << percent;
    }
    void message(const dv::LinkMessage &m) override { messages << m; }
    QString checkedModelKey() const override { return checkedKey; }
    void checkModel(const QString &key, dv::ProtocolVariant variant) override { checkedModels << qMakePair(key, int(variant)); }
    void trace(const QString &line) override { traces << line; }

    QStringList messageKeys() const
    {
        QStringList keys;
        for (const auto &m : messages)
            keys << (m.key.isEmpty() ? m.text : QString::fromLatin1(m.key));
        return keys;
    }
};

inline dvsim::SimInstrument example(const char *key)
{
    dvsim::SimInstrument ins;
    if (!dvsim::SimInstrument::example(QString::fromLatin1(key), ins))
        qFatal("no example instrument %s", key);
    return ins;
}

class LinkRig
{
public:
    // With a simulated instrument on the master side.
    LinkRig(const dvsim::SimInstrument &instrument, dvsim::SimFaults faults = {}, double timeScale = 0.25)
        : LinkRig(instrument, dvsim::SimMemory(), faults, timeScale)
    {
    }
    // With a simulated instrument holding a memory.
    LinkRig(const dvsim::SimInstrument &instrument, dvsim::SimMemory memory, dvsim::SimFaults faults = {}, double timeScale = 0.25)
    {
        openPty();
        m_host = std::make_unique<dvsim::SimHost>(m_pty.master, dvsim::SimEngine(instrument, faults, std::move(memory)), true);
        m_pty.master = -1; // the host owns it now
        m_host->start();
        setup(instrument.baud, timeScale);
    }
    // With the test itself on the master side (raw()).
    explicit LinkRig(int baud, double timeScale = 0.25)
    {
        openPty();
        setup(baud, timeScale);
    }
    ~LinkRig()
    {
        stopScript();
        line.close();
        m_host.reset();
        dvsim::closeFd(m_pty.master);
        dvsim::closeFd(m_pty.slave);
    }

    QString path() const { return m_pty.path; }
    dvsim::SimHost *host() { return m_host.get(); }

    // Raw peer: bytes the "instrument" sends, and what it received so far.
    void send(const QByteArray &bytes) { QVERIFY(::write(m_pty.master, bytes.constData(), size_t(bytes.size())) == bytes.size()); }
    QByteArray received(int waitMs = 50)
    {
        QByteArray out;
        char buf[1024];
        pollfd p{m_pty.master, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_pty.master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
            waitMs = 20;
        }
        return out;
    }
    void closePeer() { dvsim::closeFd(m_pty.master); }

    // A scripted instrument on the master side: waits for each expected request, then answers.
    struct Step
    {
        QByteArray expect; // bytes to wait for (empty: none)
        QByteArray answer;
        int pauseMs = 0;   // before answering; with bytePauseMs the answer goes byte by byte
        int bytePauseMs = 0;
    };
    void script(QList<Step> steps)
    {
        stopScript();
        m_scriptStop = false;
        const int fd = m_pty.master;
        m_script = std::thread([this, fd, steps] {
            QByteArray seen;
            for (const Step &step : steps) {
                while (!step.expect.isEmpty() && !seen.contains(step.expect)) {
                    if (m_scriptStop)
                        return;
                    char buf[256];
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                        const ssize_t n = ::read(fd, buf, sizeof buf);
                        if (n > 0) {
                            seen.append(buf, int(n));
                            m_scriptSeen += QByteArray(buf, int(n));
                        }
                    }
                }
                seen.clear();
                ::usleep(useconds_t(step.pauseMs) * 1000);
                if (step.bytePauseMs > 0) {
                    for (const char c : step.answer) {
                        if (m_scriptStop)
                            return;
                        if (::write(fd, &c, 1) != 1)
                            return;
                        ::usleep(useconds_t(step.bytePauseMs) * 1000);
                    }
                } else if (!step.answer.isEmpty() && ::write(fd, step.answer.constData(), size_t(step.answer.size())) < 0) {
                    return;
                }
            }
            // Afterwards keep reading, so that what the program sends can be checked.
            while (!m_scriptStop) {
                char buf[256];
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                    const ssize_t n = ::read(fd, buf, sizeof buf);
                    if (n > 0)
                        m_scriptSeen += QByteArray(buf, int(n));
                }
            }
        });
    }
    void stopScript()
    {
        m_scriptStop = true;
        if (m_script.joinable())
            m_script.join();
    }
    // What the program sent while the script ran (after stopScript()).
    QByteArray scriptSeen() const { return m_scriptSeen; }

    dv::QtSerialLine line;
    dv::SteadyClock clock;
    TestObserver observer;
    dv::LinkSession session{line, clock, &observer};

private:
    void openPty()
    {
        QString error;
        if (!dvsim::openPseudoTerminal(m_pty, error))
            qFatal("openpty: %s", qPrintable(error));
    }
    void setup(int baud, double timeScale)
    {
        line.setPortName(m_pty.path);
        line.setBaudRate(baud);
        session.setCurrentBaud(baud);
        session.setTimeScale(timeScale);
    }

    dvsim::PseudoTerminal m_pty;
    std::unique_ptr<dvsim::SimHost> m_host;
    std::thread m_script;
    std::atomic<bool> m_scriptStop{false};
    QByteArray m_scriptSeen;
};

} // namespace dvtest
