/*
 * Exchanges the PV module list with the instrument over line family A. Each transfer takes a
 * TransferGuard, then connects and checks the model through connectPvTester. It then trades
 * commands for reply lines, most of them followed by a "SER" acknowledge that ackWithin reads.
 * Receiving asks for the count with MNM and then for each module with MM1. Sending erases the list
 * with MCP and writes each module with MAM followed by its line. finish reports the outcome,
 * closes the link and clears the busy cursor.
 */
#include "PvModuleTransfer.h"

#include "core/download/Download.h"
#include "core/download/DownloadSteps.h"
#include "core/link/LineCrc.h"
#include "core/link/LinkSession.h"

namespace dv {
namespace {

// The sixth mismatch in a row for one module marks it corrupted.
constexpr int kRepeats = 5;        // a bad check value is asked for again this often
// A fourth timeout, or a failed reopen, ends the whole transfer with the timeout status.
constexpr int kTimeoutRetries = 3; // a silent module is asked for again after reopening the port

// Identifies the instrument on the line family and checks it is the chosen PV tester. An
// instrument that answers but is another model is named, so the user does not look for a cable
// fault.
LinkStatus connectPvTester(LinkSession &s, const QString &key)
{
    LinkStatus st = s.connectInstrument(LinkFamily::A);
    if (!isOk(st))
        return st;
    st = s.identifyByLines();
    const InstrumentData &ins = s.instrument();
    const int code = ins[InstrumentData::InstrCode].toInt();
    const QString wanted = modelCaption(key);
    const QString answered = ins[InstrumentData::ModelName].trimmed();
    // Only instrument codes 70 and 72 whose answered model name belongs to key are accepted. On
    // any other outcome, the link is closed before returning.
    if (isOk(st) && (code == 70 || code == 72) && modelBelongsToKey(answered, key))
        return LinkStatus::Ok;
    s.closeLink(LinkFamily::A);
    if (isOk(st)) {
        // It answered: say which instrument it is and which one the list needs.
        const QString model = answered.isEmpty() ? QStringLiteral("?") : answered;
        s.observer().message({LinkMessage::Information, QByteArrayLiteral("msgPVWrongModel_35"),
                              s.text("msgPVWrongModel_35").arg(model, ins[InstrumentData::InstrCode].trimmed(), wanted),
                              {}});
        return LinkStatus::ProtocolError;
    }
    // Cancelling or losing the port produces no connect-error message.
    if (st != LinkStatus::PortLost && st != LinkStatus::Cancelled)
        s.inform("msgConnectError_35");
    return st;
}

// Up to five lines until one begins "SER"; factor: each line's time limit (days × 100000).
LinkStatus ackWithin(LinkSession &s, double factor, QByteArray &code)
{
    code.clear();
    // Lines that do not begin with "SER" are discarded. After five of them, the exchange counts as
    // a protocol error.
    for (int i = 0; i < 5; ++i) {
        QByteArray line;
        const LinkStatus st = s.receiveLine(line, factor);
        if (!isOk(st))
            return st;
        if (line.startsWith("SER")) {
            // "SER 0" yields the code "0", and a bare "SER" yields an empty code. Callers treat
            // both as success.
            code = line.mid(3).trimmed();
            return LinkStatus::Ok;
        }
    }
    return LinkStatus::ProtocolError;
}

LinkStatus skipToAck(LinkSession &s)
{
    QByteArray code;
    // Reads the acknowledge with factor 1.5 and throws away its code.
    return ackWithin(s, 1.5, code);
}

// success: the key that confirms this transfer in its own words.
void finish(LinkSession &s, LinkStatus st, const char *success)
{
    // Success reports the given key. A failure gets a generic message unless it came from
    // cancelling or a lost port. The link is closed in every case.
    if (isOk(st))
        s.inform(success);
    else if (st != LinkStatus::Cancelled && st != LinkStatus::PortLost && !s.observer().cancelled())
        s.inform("msgCommunFail_35");
    s.closeLink(LinkFamily::A);
    s.observer().setBusyCursor(false);
}

} // namespace

bool keepsPvModules(const QString &key) { return modelCan(key, PvModules); }

PvModuleReceive receivePvModules(LinkSession &s, const QString &key)
{
    PvModuleReceive out;
    TransferGuard guard(s);
    if (!guard.ok() || !keepsPvModules(key)) {
        out.status = LinkStatus::ProtocolError;
        return out;
    }
    out.status = connectPvTester(s, key);
    if (!isOk(out.status))
        return out;
    s.observer().setBusyCursor(true);

    // The count, then the acknowledge.
    s.line().writeString(QByteArrayLiteral("MNM\r"));
    QByteArray line;
    LinkStatus st = s.receiveLine(line, 1.5);
    bool ok = false;
    // The count is the text before the first ";", or the whole line if there is none: "7;" reads
    // as 7.
    const int count = isOk(st) ? line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed().toInt(&ok) : 0;
    // A non-numeric or negative count ends the transfer here. The link is closed directly instead
    // of through finish.
    if (isOk(st) && (!ok || count < 0)) {
        s.inform("msgDataCorrupt_35");
        st = LinkStatus::ProtocolError;
        out.status = st;
        s.closeLink(LinkFamily::A);
        s.observer().setBusyCursor(false);
        return out;
    }
    if (isOk(st))
        st = skipToAck(s);

    QList<TPV_Modul> received;
    bool anyCorrupted = false;
    // The count is capped at kMaxInstrumentModules × 50, which is 1000 modules.
    for (int i = 1; isOk(st) && i <= qMin(count, kMaxInstrumentModules * 50); ++i) {
        int repeats = 0, timeouts = 0;
        QByteArray raw;
        bool corrupted = false;
        while (true) {
            if (s.observer().cancelled()) {
                st = LinkStatus::Cancelled;
                break;
            }
            s.line().writeString("MM1;" + QByteArray::number(i) + '\r');
            QByteArray reply;
            const LinkStatus r = s.receiveLine(reply, 5);
            // A timeout reopens the port and asks again, up to kTimeoutRetries times.
            if (r == LinkStatus::Timeout && ++timeouts <= kTimeoutRetries && download::reopenAfterTimeout(s))
                continue;
            if (!isOk(r)) {
                st = r;
                break;
            }
            // A "SER2" reply marks the module corrupted at once, without reading a further
            // acknowledge.
            if (reply.startsWith("SER2")) {
                corrupted = true;
                break;
            }
            // On a bad check value, the acknowledge is read and dropped and the module is asked
            // for again.
            if (checkLine(reply) == LineCheck::Mismatch) {
                if (++repeats > kRepeats) {
                    corrupted = true;
                    skipToAck(s);
                    break;
                }
                skipToAck(s);
                continue;
            }
            // A reply that passes the check but does not begin with "M" leaves raw empty. The
            // module is then skipped without being counted as corrupted.
            if (reply.startsWith('M'))
                raw = reply;
            skipToAck(s);
            break;
        }
        if (!isOk(st))
            break;
        anyCorrupted = anyCorrupted || corrupted;
        if (corrupted || raw.isEmpty()) {
            if (corrupted)
                ++out.corrupted;
            continue;
        }
        received.append(parsePvModuleLine(QString::fromLatin1(raw)));
    }
    // The number of corrupted modules is reported once, after the loop.
    if (isOk(st) && anyCorrupted)
        download::plain(s, s.text("msgCorruptedModules_35").arg(out.corrupted));
    out.status = st;
    // On any failure, the modules received so far are dropped; only a complete transfer returns
    // them.
    if (isOk(st))
        out.modules = received;
    finish(s, st, "msgPVReceived_35");
    return out;
}

LinkStatus sendPvModules(LinkSession &s, const QString &key, const QList<TPV_Modul> &modules)
{
    TransferGuard guard(s);
    if (!guard.ok() || !keepsPvModules(key))
        return LinkStatus::ProtocolError;
    LinkStatus st = connectPvTester(s, key);
    if (!isOk(st))
        return st;
    s.observer().setBusyCursor(true);

    // Erase the instrument's list.
    s.line().writeString(QByteArrayLiteral("MCP\r"));
    QByteArray line;
    st = s.receiveLine(line, 1.5);
    // MCP must be answered by "SER" with code "0" or no code. Any other code is reported and stops
    // the transfer before any module is sent.
    if (isOk(st) && !line.startsWith("SER")) {
        st = LinkStatus::ProtocolError;
    } else if (isOk(st)) {
        const QByteArray code = line.mid(3).trimmed();
        if (!code.isEmpty() && code != "0") {
            s.reportResultCode(code);
            st = LinkStatus::InstrumentError;
        }
    }
    for (int i = 0; isOk(st) && i < modules.size(); ++i) {
        if (s.observer().cancelled()) {
            st = LinkStatus::Cancelled;
            break;
        }
        // Modules are numbered from 1. The wait separates the MAM command from the module line.
        s.line().writeString("MAM;" + QByteArray::number(i + 1) + '\r');
        s.wait(200);
        s.line().writeString(pvModuleLine(modules[i]).toLatin1() + '\r');
        QByteArray code;
        // The acknowledge uses factor 10, a longer limit than the 1.5 used for the erase answer.
        // The first nonzero code ends the loop, so later modules stay unsent.
        st = ackWithin(s, 10, code);
        if (isOk(st)) {
            if (!code.isEmpty() && code != "0") {
                // "99" says the memory is full, anything else "Error: #" + code.
                s.reportResultCode(code);
                st = LinkStatus::InstrumentError;
            }
        }
    }
    finish(s, st, "msgPVSent_35");
    return st;
}

} // namespace dv
