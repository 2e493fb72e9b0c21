/*
 * Runs a simulated instrument over a file descriptor. A poll loop reads what the program sends and
 * hands it to the SimEngine under the mutex, queuing the answer chunks. sendSome then writes those
 * chunks out, paced at the instrument's baud rate. start runs the loop on its own thread and stop
 * sets the flag and joins it. hangUp only sets flags, so the loop ends on its next turn and closes
 * the descriptors itself. The accessors lock the same mutex the loop holds around receive, so
 * other threads can read the engine while the loop runs.
 */
#include "SimHost.h"
#include "PseudoTerminal.h"

#include <QMutexLocker>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace dvsim {

namespace {
// The steady clock's epoch is unspecified, so only differences between two of these values mean
// anything, which is all the pacing uses.
qint64 nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SimHost::SimHost(int fd, SimEngine engine, bool checkBaud, int extraFd)
    : m_fd(fd), m_extraFd(extraFd), m_checkBaud(checkBaud), m_engine(std::move(engine))
{
}

SimHost::~SimHost()
{
    // The thread is joined before the descriptors are closed, so the loop never polls a descriptor
    // that is already closed.
    stop();
    closeFd(m_fd);
    closeFd(m_extraFd);
}

void SimHost::start()
{
    // The thread captures this, so the object must outlive it; the destructor's stop() joins it
    // first.
    m_thread = std::make_unique<std::thread>([this] { run(); });
}

void SimHost::stop()
{
    // The loop checks this flag at the top of each turn, so the join waits for at most one poll
    // timeout of 5 or 20 ms plus one send step.
    m_stop = true;
    if (m_thread && m_thread->joinable())
        m_thread->join();
    m_thread.reset();
}

void SimHost::hangUp()
{
    // This does not join the thread: m_hungUp makes run() close both descriptors once the loop
    // ends.
    m_hungUp = true;
    m_stop = true;
}

QStringList SimHost::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_engine.commands();
}

SimInstrument SimHost::instrument() const
{
    QMutexLocker lock(&m_mutex);
    return m_engine.instrument();
}

QDateTime SimHost::clock() const
{
    QMutexLocker lock(&m_mutex);
    return m_engine.clock();
}

int SimHost::measure()
{
    QMutexLocker lock(&m_mutex);
    return m_engine.measureNow();
}

int SimHost::age(int years)
{
    QMutexLocker lock(&m_mutex);
    m_engine.memory().age(years);
    return m_engine.memory().agedYears;
}

SimMemory SimHost::memory() const
{
    QMutexLocker lock(&m_mutex);
    return m_engine.memory();
}

QList<QByteArray> SimHost::pvModules() const
{
    QMutexLocker lock(&m_mutex);
    return m_engine.pvModules();
}

void SimHost::logLine(const QString &line)
{
    if (m_log)
        m_log(line);
}

// Sends what is due, no faster than the instrument's baud rate (ten bits a byte).
bool SimHost::sendSome()
{
    // A chunk's pause is added to m_nextSendUs once and its delayMs is then zeroed, so later calls
    // wait for that time instead of adding the pause again. With a 200 ms pause, bytes still going
    // out until 5 ms from now make the chunk start 205 ms from now.
    const qint64 now = nowUs();
    if (m_out.isEmpty() && !m_queue.isEmpty()) {
        SimChunk &head = m_queue.first();
        if (head.delayMs > 0) {
            // the pause starts when the previous bytes are out
            m_nextSendUs = qMax(m_nextSendUs, now) + qint64(head.delayMs) * 1000;
            head.delayMs = 0;
            return true;
        }
        if (now < m_nextSendUs)
            return true;
        m_out = m_queue.takeFirst().bytes;
        logLine(QStringLiteral("< ") + QString::fromLatin1(m_out.toHex(' ').toUpper()));
    }
    if (m_out.isEmpty() || now < m_nextSendUs)
        return true;
    // Rates below 300 count as 300, which also keeps the division below from using zero.
    const int baud = qMax(300, m_engine.instrument().baud);
    // About 10 ms of bytes at ten bits each: 9600 baud gives 9 bytes, 115200 gives 115, cut to 64,
    // and 300 gives 0, raised to 1.
    int piece = qBound(1, baud / 1000, 64); // about 10 ms of bytes
    const qint64 limit = m_engine.faults().disconnectAfter;
    // A negative limit means no limit. With a limit of 100 and 95 bytes sent, a 9-byte piece is
    // cut to 5. On the next call the piece is 0 and the host hangs up.
    if (limit >= 0 && m_sent + piece > limit)
        piece = int(limit - m_sent);
    if (piece <= 0) {
        logLine(QStringLiteral("# hanging up after %1 bytes").arg(qint64(m_sent)));
        return false;
    }
    // A short write leaves the rest in m_out for the next turn. A failed write changes nothing and
    // is retried.
    const ssize_t n = ::write(m_fd, m_out.constData(), size_t(qMin<qsizetype>(piece, m_out.size())));
    if (n > 0) {
        m_out.remove(0, n);
        m_sent += n;
        // The next write waits as long as the bytes take on the wire: 9 bytes at 9600 baud wait
        // 9*10*1000000/9600 = 9375 µs.
        m_nextSendUs = now + qint64(n) * 10 * 1000000 / baud;
    }
    return true;
}

void SimHost::run()
{
    char buf[4096];
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        // The program's rate is sampled on every turn. When the program closes its side right
        // after its last bytes, the rate falls back to the idle one; those bytes were sent at the
        // rate the program had open.
        int timeoutMs = m_checkBaud ? 5 : 20;
        if (m_checkBaud) {
            const int rate = ptyBaudRate(m_fd);
            // Only a rate other than the idle one is remembered, so m_openBaud keeps the last rate
            // the program had while its side was open.
            if (rate > 0 && rate != kIdleBaud)
                m_openBaud = rate;
        }
        if (!m_out.isEmpty() || !m_queue.isEmpty())
            timeoutMs = int(qBound<qint64>(qint64(0), (m_nextSendUs - nowUs()) / 1000, qint64(timeoutMs)));
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                const QByteArray in(buf, int(n));
                int programBaud = m_checkBaud ? ptyBaudRate(m_fd) : 0;
                // A rate read as failed or idle after the program closed its side falls back to
                // the rate it had open, so its last bytes are still understood.
                if (programBaud <= 0 || programBaud == kIdleBaud)
                    programBaud = m_openBaud;
                // On a pseudo-terminal, bytes at a rate other than the instrument's are only
                // logged and never reach the engine.
                if (m_checkBaud && programBaud != m_engine.instrument().baud) {
                    logLine(QStringLiteral("# noise at %1 baud: ").arg(programBaud) + QString::fromLatin1(in.toHex(' ').toUpper()));
                } else {
                    logLine(QStringLiteral("> ") + QString::fromLatin1(in.toHex(' ').toUpper()));
                    QMutexLocker lock(&m_mutex);
                    // receive may change the engine's state, so it runs under the mutex that the
                    // accessors also take.
                    m_queue += m_engine.receive(in);
                }
            } else if (n < 0 && errno != EAGAIN) {
                // Nobody has the other side open: wait for the program to open it.
                ::usleep(20000);
            }
        } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
            ::usleep(20000);
        }
        // sendSome runs on every turn, even when nothing was read, so queued answers and pauses go
        // out on time. It returns false only when the disconnect limit is reached.
        if (!sendSome()) {
            m_hungUp = true;
            break;
        }
    }
    // Descriptors are closed here only on a hang-up. After a plain stop() they stay open until the
    // destructor closes them.
    if (m_hungUp) {
        closeFd(m_fd);
        closeFd(m_extraFd);
    }
}

} // namespace dvsim
