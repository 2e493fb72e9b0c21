#pragma once
// "Auto Find": searches the ports, baud rates and link families for an instrument. First each
// family of the checked model is tried once on the chosen port and baud rate; then on every
// port of the list, every baud rate from the fastest down. The first answer ends the search; a
// line instrument and a framed instrument are then identified and their model checked.
#include "LinkSession.h"
#include "PortChoice.h"

#include <QStringList>
#include <atomic>
#include <functional>

namespace dv {

class AutoFinder
{
public:
    struct Result
    {
        LinkStatus status = LinkStatus::Timeout;
        LinkFamily family = LinkFamily::A;
        QString port;
        int baud = 0;
        QString modelKey;  // the identified model's menu item; empty when none was identified
        QString label;     // what the dialog shows for the found model
        bool found() const { return status == LinkStatus::Ok; }
    };

    // systemPorts: the system's port names, read at the start of the search.
    AutoFinder(LinkSession &session, PortChoice &choice, std::function<QStringList()> systemPorts);

    // Runs the search for the checked model key and leaves the found port and baud selected in
    // the choice (or the previous ones restored). Shows the result box or "msgConnectError_35".
    Result run(const QString &checkedKey);

    // "Cancel AF": stops the search at its next probe; asked before run(), the search stops at
    // its first. Safe from another thread.
    void requestCancel() { m_cancel = true; }

    // The trace of the last search, one line per open, probe and examined answer.
    QStringList trace() const { return m_trace; }

private:
    LinkStatus tryFamily(LinkFamily family, int portIndex);
    LinkStatus tryBaud(LinkFamily family, bool secondPass, int portIndex, int baudIndex);
    bool openLogged(int step, LinkFamily family);
    void log(const QString &line);
    void identifyFound(LinkFamily family, Result &result);

    LinkSession &m_session;
    PortChoice &m_choice;
    std::function<QStringList()> m_systemPorts;
    std::atomic<bool> m_cancel{false};
    QStringList m_trace;
};

} // namespace dv
