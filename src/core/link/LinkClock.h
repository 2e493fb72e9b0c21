#pragma once
// The clock of the link's waits. The instruments' time limits are fixed (0.864 s, 2.16 s, 8.64 s
// ...); a time scale shortens all of them at once, so that tests against a simulated instrument
// need not wait for real time-outs. The default scale is 1: the real limits.
#include <QElapsedTimer>
#include <QtGlobal>

namespace dv {

class LinkClock
{
public:
    virtual ~LinkClock() = default;
    // Milliseconds since an arbitrary start, monotonic.
    virtual qint64 nowMs() const = 0;
    // Waits without pumping anything.
    virtual void sleepMs(int ms) = 0;
};

class SteadyClock : public LinkClock
{
public:
    SteadyClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }
    void sleepMs(int ms) override;

private:
    QElapsedTimer m_timer;
};

// Every time limit of the link, as the instruments need them. Milliseconds.
struct LinkTimes
{
    static constexpr int DayMs = 86400000;
    static constexpr int Tick = 864;              // 0.00001 day: one probe or header wait
    static constexpr int ConnectWindow = 8640;    // 0.0001 day: the wake-up handshake
    static constexpr int FramedWindow = 2592;     // 0.00003 day: a framed request, a block
    static constexpr int StreamSilence = 1296;    // 0.000015 day: a text stream without a byte
    static constexpr int IdentifyWindow = 4320;   // 0.00005 day: auto-identification
    static constexpr int IdentifyLinesWindow = 8640; // all lines of one "MWH" identification
    static constexpr int FindWindow = 2160;       // 0.000025 day: one baud rate of auto-find
    static constexpr int FindAnswer = 605;        // 0.000007 day: an answer during auto-find
    static constexpr int SettleBeforeOpen = 200;
    static constexpr int SettleFamilyC = 400;
    static constexpr int AfterConnect = 1000;
    static constexpr int AfterIdentify = 1000;
    static constexpr int BeforeIdentify = 300;
    static constexpr int GaugeFullPause = 400;
    // The longest a waiting loop sleeps on the line before it keeps the interface alive and looks
    // at Cancel again; not a protocol time.
    static constexpr int IdleSlice = 40;
    // factor/100000 day: ReceiveLine's limit for a time-out factor (1.5 -> 1296 ms).
    static constexpr int lineLimit(double factor) { return int(factor * 864.0 + 0.5); }
};

} // namespace dv
