// Any bytes as a PV tester's answers when its module list is received or sent: the wake-up, the
// identification, the count, each module line and each acknowledge.
//
// Input: one byte choosing receive or send and the instrument (KT 1470, KT 1480), then the
// instrument's answers (tests/fuzz/ScriptedLink.h). Checked:
// - every wait ends;
// - receive: success (the status and "received") only with every module taken from a module line
//   the instrument sent with a good check value, no more modules than it announced; a failure
//   keeps no modules and says nothing of success;
// - send: success (the status and "sent") only when the erase and every module line were
//   acknowledged with a result line that says done; a failure never says "sent".
#include "PvModulesToSend.h"
#include "ScriptedLink.h"

#include "core/link/LineCrc.h"
#include "core/pv/PvModuleTransfer.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const bool send = choice & 1;
    const QString key = (choice & 2) ? QStringLiteral("KT1480") : QStringLiteral("KT1470");
    dvfuzz::ScriptedLine line(dvfuzz::splitAnswers(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    dvfuzz::RunningClock clock;
    dvfuzz::KeepingObserver observer(key);
    dv::LinkSession session(line, clock, &observer);
    session.setTimeScale(0.05);

    if (!send) {
        const dv::PvModuleReceive r = dv::receivePvModules(session, key);
        const bool said = observer.keys.contains(QStringLiteral("msgPVReceived_35"));
        DV_FUZZ_CHECK(said == dv::isOk(r.status), "\"received\" is said exactly when the list arrived");
        if (!dv::isOk(r.status)) {
            DV_FUZZ_CHECK(r.modules.isEmpty(), "a failed receive keeps no modules");
            return 0;
        }
        const QList<dvfuzz::Reply> replies = dvfuzz::repliesOf(line.log());
        int announced = -1;
        QList<QByteArray> moduleLines;
        for (const dvfuzz::Reply &reply : replies) {
            if (reply.written == "MNM\r" && !reply.lines.isEmpty()) {
                const QByteArray &count = reply.lines[0];
                announced = count.left(count.indexOf(';') < 0 ? count.size() : count.indexOf(';')).trimmed().toInt();
            } else if (reply.written.startsWith("MM1;")) {
                for (const QByteArray &l : reply.lines)
                    if (l.startsWith('M') && dv::checkLine(l) != dv::LineCheck::Mismatch)
                        moduleLines << l;
            }
        }
        DV_FUZZ_CHECK(announced >= 0, "received: the instrument announced a count");
        DV_FUZZ_CHECK(r.modules.size() + r.corrupted <= announced, "received: no more modules than announced");
        for (const dv::TPV_Modul &m : r.modules)
            DV_FUZZ_CHECK(moduleLines.contains(m.ModLine.toLatin1()), "received: each module is a module line the instrument sent");
        return 0;
    }

    const QList<dv::TPV_Modul> modules = dvfuzz::modulesToSend();
    const dv::LinkStatus st = dv::sendPvModules(session, key, modules);
    const bool said = observer.keys.contains(QStringLiteral("msgPVSent_35"));
    DV_FUZZ_CHECK(said == dv::isOk(st), "\"sent\" is said exactly when the list was sent");
    if (!dv::isOk(st))
        return 0;
    const QList<dvfuzz::Reply> replies = dvfuzz::repliesOf(line.log());
    int moduleWrites = 0;
    bool erased = false;
    for (const dvfuzz::Reply &reply : replies) {
        if (reply.written == "MCP\r") {
            erased = !reply.lines.isEmpty() && dvfuzz::isDoneAck(reply.lines[0]);
        } else if (reply.written.startsWith("M;")) {
            ++moduleWrites;
            DV_FUZZ_CHECK(!reply.lines.isEmpty() && dvfuzz::isDoneAck(reply.lines.last()),
                          "sent: each module line was acknowledged as done");
        }
    }
    DV_FUZZ_CHECK(erased, "sent: the instrument's list was erased first");
    DV_FUZZ_CHECK(moduleWrites == modules.size(), "sent: every module was written once");
    return 0;
}
