/*
 * Real-time sleep; zero or negative waits return at once.
 */
#include "LinkClock.h"

#include <QThread>

namespace dv {

void SteadyClock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace dv
