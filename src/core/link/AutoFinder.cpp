/*
 * Searches the serial ports for an instrument. run probes each family that familiesFor allows for
 * the checked entry, first on the port and baud already chosen, then on every port. On each port
 * the baud indices are tried from the last down to 0. tryFamily prepares the port, and tryBaud
 * repeatedly sends the family's probe within a time window and watches the replies for the
 * family's answer marker. On success identifyFound asks the instrument for its model and has the
 * observer check that menu entry; on failure the previous port and baud are restored. m_cancel is
 * polled throughout and cleared when run ends.
 */
#include "AutoFinder.h"

namespace dv {

namespace {

// Family A's probe ends with CR, B's has no terminator, and C's is the single byte "P".
QByteArray probeOf(LinkFamily family)
{
    switch (family) {
    case LinkFamily::A: return QByteArrayLiteral("MRD\r");
    case LinkFamily::B: return QByteArrayLiteral("MRD");
    case LinkFamily::C: return QByteArrayLiteral("P");
    }
    return {};
}

QString probeTrace(LinkFamily family)
{
    switch (family) {
    case LinkFamily::A: return QStringLiteral("MRD #13");
    case LinkFamily::B: return QStringLiteral("  MRD");
    case LinkFamily::C: return QStringLiteral("  P");
    }
    return {};
}

// The log shows 'B' for family B even though that enum value holds 'E'.
QChar familyLetter(LinkFamily family)
{
    switch (family) {
    case LinkFamily::A: return u'A';
    case LinkFamily::B: return u'B';
    case LinkFamily::C: return u'C';
    }
    return u'?';
}

} // namespace

AutoFinder::AutoFinder(LinkSession &session, PortChoice &choice, std::function<QStringList()> systemPorts)
    : m_session(session), m_choice(choice), m_systemPorts(std::move(systemPorts))
{
}

// m_trace keeps the lines of the current run (cleared when run starts), and each line also goes to
// the observer.
void AutoFinder::log(const QString &line)
{
    m_trace << line;
    m_session.observer().trace(line);
}

// Opens the line when closed and records the try: "COM:3 / BR:9600   SUCCESS_2A".
bool AutoFinder::openLogged(int step, LinkFamily family)
{
    // An open line returns at once without logging, so the trace only shows real open attempts;
    // step is 1 from tryFamily and 2 or 3 from tryBaud, and a port name without a number is logged
    // as it is.
    SerialLine &line = m_session.line();
    if (line.isOpen())
        return true;
    const bool ok = line.open();
    const QString port = line.portName();
    const int number = PortChoice::portNumber(port);
    log(QStringLiteral("COM:%1 / BR:%2   %3_%4%5")
            .arg(number >= 0 ? QString::number(number) : port)
            .arg(m_session.currentBaud())
            .arg(ok ? QStringLiteral("SUCCESS") : QStringLiteral("EXCEPT"))
            .arg(step)
            .arg(familyLetter(family)));
    return ok;
}

LinkStatus AutoFinder::tryBaud(LinkFamily family, bool secondPass, int portIndex, int baudIndex)
{
    SerialLine &line = m_session.line();
    LinkObserver &obs = m_session.observer();
    obs.pump();
    // In the second pass each baud reopens the line with the port and baud index applied, and the
    // baud the apply call returns becomes the session's current one.
    if (secondPass) {
        line.close();
        m_choice.select(portIndex);
        m_choice.setBaudIndex(baudIndex);
        m_session.setCurrentBaud(m_choice.apply(line));
    }
    m_session.wait(family == LinkFamily::C ? LinkTimes::SettleFamilyC : LinkTimes::SettleBeforeOpen);
    // The result of step 2 is ignored; after the purge, step 3 only opens if step 2 left the line
    // closed, and failing there gives PortUnavailable.
    openLogged(2, family);
    // The window is measured from here, before the purge, and bounds all probe rounds at this
    // baud.
    const qint64 start = m_session.clock().nowMs();
    line.purgeAll();
    if (!openLogged(3, family))
        return LinkStatus::PortUnavailable;

    const QByteArray probe = probeOf(family);
    // "%" lines extend the wait for an answer, never the window of the baud rate.
    const qint64 windowEnd = start + m_session.scaled(LinkTimes::FindWindow);
    const LinkSession::Deadline bound(m_session, windowEnd);
    // Each round purges, sends the probe and waits up to the scaled FindAnswer time, never past
    // windowEnd; a round that ends without the answer sends the probe again.
    while (m_session.clock().nowMs() <= windowEnd) {
        if (!line.isOpen())
            break;
        line.purgeAll();
        if (family != LinkFamily::A)
            obs.pump();
        line.writeString(probe);
        log(probeTrace(family));
        if (m_cancel)
            return LinkStatus::Cancelled;
        qint64 waitStart = m_session.clock().nowMs();
        while (m_session.clock().nowMs() - waitStart <= m_session.scaled(LinkTimes::FindAnswer)
               && m_session.clock().nowMs() <= windowEnd) {
            obs.pump();
            if (m_cancel)
                return LinkStatus::Cancelled;
            if (family == LinkFamily::A) {
                QByteArray reply;
                // A failed receive ends this round's wait, so the probe is sent again.
                if (!isOk(m_session.receiveLine(reply, 1.5)))
                    break;
                log(QStringLiteral("   ") + QString::fromLatin1(reply.left(3)));
                // Restarting waitStart lengthens only the answer wait; the outer windowEnd check
                // still applies.
                if (reply.startsWith('%')) {
                    waitStart = m_session.clock().nowMs();
                    continue;
                }
                if (reply.startsWith("SER"))
                    return LinkStatus::Ok;
            } else {
                // B reads only once 5 bytes are waiting and C once 1 is; fewer bytes wait one
                // IdleSlice and then test the time limits again.
                const int need = family == LinkFamily::C ? 1 : 5;
                if (line.bytesWaiting() < need) {
                    line.waitForData(LinkTimes::IdleSlice);
                    continue;
                }
                const QByteArray reply = line.readAllWaiting();
                log(QStringLiteral("   ") + QString::fromLatin1(reply.left(family == LinkFamily::C ? 1 : 3)));
                // Replies without the marker are ignored, and waiting goes on until the round's
                // time runs out.
                if (family == LinkFamily::C ? reply.startsWith('E') : reply.startsWith("SER"))
                    return LinkStatus::Ok;
            }
        }
    }
    // The window has run out or the line was closed.
    line.close();
    return LinkStatus::Timeout;
}

// portIndex < 0: the first pass, on the port and baud rate already chosen.
LinkStatus AutoFinder::tryFamily(LinkFamily family, int portIndex)
{
    // The first pass makes one tryBaud on the current settings. The second selects the port and
    // opens at baud index 0, then tries indices kBaudCount - 1 down to 0. It stops only on Ok or
    // Cancelled, so PortUnavailable at one baud moves on to the next.
    SerialLine &line = m_session.line();
    const bool secondPass = portIndex >= 0;
    line.close();
    if (secondPass) {
        m_choice.select(portIndex);
        m_choice.setBaudIndex(0);
    }
    m_session.setCurrentBaud(m_choice.apply(line));
    m_session.observer().pump();
    m_session.wait(LinkTimes::SettleBeforeOpen);
    openLogged(1, family);
    if (!secondPass)
        return tryBaud(family, false, -1, m_choice.baudIndex());
    for (int baud = PortChoice::kBaudCount - 1; baud >= 0; --baud) {
        const LinkStatus s = tryBaud(family, true, portIndex, baud);
        if (s == LinkStatus::Ok || s == LinkStatus::Cancelled)
            return s;
    }
    return LinkStatus::Timeout;
}

void AutoFinder::identifyFound(LinkFamily family, Result &result)
{
    LinkObserver &obs = m_session.observer();
    // A match that was not found leaves result unchanged; modelKey takes menuKey, so a name
    // without a menu item still sets the variant and label but leaves modelKey empty.
    auto adopt = [&](const ModelMatch &match) {
        if (!match.found())
            return;
        result.modelKey = match.menuKey;
        result.label = match.label;
        m_session.setProtocolVariant(match.variant);
        obs.checkModel(match.menuKey, match.variant);
    };
    switch (family) {
    case LinkFamily::A:
        if (isOk(m_session.identifyByLines()))
            adopt(matchReportedModel(m_session.instrument()[InstrumentData::ModelName], MatchUse::AutoFind));
        m_session.closeLink(LinkFamily::A);
        break;
    case LinkFamily::B:
        // For the product name prefix tested here, the KT1610 entry is checked before
        // identification.
        if (m_session.productName().startsWith(QLatin1String("Wendrock")))
            obs.checkModel(QStringLiteral("KT1610"), ProtocolVariant::Framed);
        if (isOk(m_session.identifyFramed(false))) {
            ModelMatch match = matchReportedModel(m_session.instrument()[InstrumentData::ModelName], MatchUse::AutoFind);
            // The reported name only picks the model; a framed link always means the Framed
            // variant.
            if (match.found())
                match.variant = ProtocolVariant::Framed;
            adopt(match);
        }
        m_session.closeLink(LinkFamily::B);
        break;
    case LinkFamily::C:
        // Family C identifies no model, so result.modelKey and label stay as they were.
        m_session.line().writeByte('u');
        obs.pump();
        m_session.closeLink(LinkFamily::C);
        break;
    }
}

AutoFinder::Result AutoFinder::run(const QString &checkedKey)
{
    LinkObserver &obs = m_session.observer();
    SerialLine &line = m_session.line();
    obs.setBusyCursor(true);
    // Without a port source the list is rebuilt empty; the prior port name and baud index are kept
    // for a failed search.
    m_choice.rebuild(m_systemPorts ? m_systemPorts() : QStringList());
    const QString previousPort = m_choice.selectedPort();
    const int previousBaud = m_choice.baudIndex();
    m_trace.clear();

    Result result;
    const QList<LinkFamily> families = familiesFor(checkedKey);
    LinkStatus status = LinkStatus::Timeout;
    // Each family is first tried only on the current settings. All ports are scanned only when
    // none of them answered and no cancel came. An unknown checked key gives no families, so
    // status stays Timeout and the search fails at once.
    for (LinkFamily family : families) {
        status = tryFamily(family, -1);
        if (status == LinkStatus::Ok || status == LinkStatus::Cancelled) {
            result.family = family;
            break;
        }
    }
    if (status != LinkStatus::Ok && status != LinkStatus::Cancelled) {
        for (LinkFamily family : families) {
            for (int port = 0; port < m_choice.entries().size(); ++port) {
                status = tryFamily(family, port);
                if (status == LinkStatus::Ok || status == LinkStatus::Cancelled)
                    break;
            }
            if (status == LinkStatus::Ok || status == LinkStatus::Cancelled) {
                result.family = family;
                break;
            }
        }
    }
    // Any result other than Ok, including PortUnavailable from a first pass, becomes Cancelled
    // when a cancel was asked and Timeout otherwise.
    result.status = status == LinkStatus::Ok ? status : (m_cancel ? LinkStatus::Cancelled : LinkStatus::Timeout);

    if (result.found()) {
        // Port and baud are read before identifyFound closes the link; the message shows them.
        result.port = m_choice.selectedPort();
        result.baud = m_choice.baud();
        identifyFound(result.family, result);
        obs.message({LinkMessage::Information, QByteArray("rgComPort_10"),
                     m_session.text("rgComPort_10").trimmed() + QStringLiteral(":  ") + result.port + QStringLiteral("\n\n")
                         + m_session.text("rgBaudRate_15").trimmed() + QStringLiteral(":  ") + QString::number(result.baud), {}});
    } else {
        line.close();
        // The previous port is restored by name, or else the first entry (-1 when there is none).
        // After a cancel no error message is shown.
        if (!m_choice.selectName(previousPort))
            m_choice.select(m_choice.entries().isEmpty() ? -1 : 0);
        m_choice.setBaudIndex(previousBaud);
        if (!m_cancel)
            obs.message({LinkMessage::Information, QByteArray("msgConnectError_35"), m_session.text("msgConnectError_35"), {}});
    }
    // Runs on both paths so the line's settings match the choice, whether found or restored.
    m_session.setCurrentBaud(m_choice.apply(line));
    obs.setBusyCursor(false);
    // A cancel ends the search it was asked during (or the one about to start); the next starts
    // without it.
    m_cancel = false;
    return result;
}

} // namespace dv
