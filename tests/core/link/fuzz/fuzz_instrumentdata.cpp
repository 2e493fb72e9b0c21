// Any bytes as the instrument's answers when its data are received (line, framed and
// single-character families) or written (clock, firm and user data, calibration date; the serial
// number of the calibration lab takes the same steps with the build's check value).
//
// Input: one byte choosing receive or send and the instrument, then the instrument's answers
// (tests/fuzz/ScriptedLink.h). Checked:
// - every wait ends;
// - receive: a failure is said to the user (the dialog then shows nothing new);
// - send: a step counts as written only when the instrument answered it with a line that is not
//   a refusal; success only with every step written; a failure names the step
//   ("msgSendError_35") unless the line was lost, and nothing is written after the failed step.
#include "ScriptedLink.h"

#include "core/link/InstrumentDataTransfer.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kReceiveModels[] = {"NV310", "NV300B", "WF3300", "KT1690M"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const bool send = choice & 1;
    const QString key = send ? QStringLiteral("NV310") : QString::fromLatin1(kReceiveModels[(choice >> 1) % std::size(kReceiveModels)]);
    dvfuzz::ScriptedLine line(dvfuzz::splitAnswers(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    dvfuzz::RunningClock clock;
    dvfuzz::KeepingObserver observer(key);
    dv::LinkSession session(line, clock, &observer);
    session.setTimeScale(0.05);

    if (!send) {
        QString used;
        const dv::LinkStatus st = dv::receiveInstrumentData(session, used);
        DV_FUZZ_CHECK(used == key, "the checked model is received");
        if (!dv::isOk(st) && st != dv::LinkStatus::Cancelled)
            DV_FUZZ_CHECK(!observer.keys.isEmpty(), "a failed receive is said to the user");
        return 0;
    }

    const QDateTime when(QDate(2026, 12, 14), QTime(10, 22, 33), Qt::UTC);
    dv::InstrumentDataToSend toSend;
    toSend.clock = when;
    toSend.firmData = QStringLiteral("Elektro Lindner\nWerkstatt 2");
    toSend.userData = QStringLiteral("Anna");
    toSend.calibrationDate = when;
    const QList<dv::InstrumentDataStep> all = {dv::InstrumentDataStep::Clock, dv::InstrumentDataStep::FirmData, dv::InstrumentDataStep::UserData,
                                               dv::InstrumentDataStep::CalibrationDate};
    QList<dv::InstrumentDataStep> written;
    const dv::LinkStatus st = dv::sendInstrumentData(session, toSend, &written);

    static const char *const kCommands[] = {"MDT\r", "MWN\r", "MWF\r", "MWU\r", "MCD\r"};
    QList<dvfuzz::Reply> steps;
    for (const dvfuzz::Reply &r : dvfuzz::repliesOf(line.log()))
        for (const char *c : kCommands)
            if (r.written.startsWith(c))
                steps << r;
    DV_FUZZ_CHECK(written == all.mid(0, written.size()), "steps are written in their order");
    for (qsizetype i = 0; i < written.size(); ++i)
        DV_FUZZ_CHECK(i < steps.size() && !steps[i].lines.isEmpty() && !dvfuzz::isRefusal(steps[i].lines[0]),
                      "a step counts as written only when the instrument answered it without refusing");
    if (dv::isOk(st)) {
        DV_FUZZ_CHECK(written == all, "success: every step was written");
        DV_FUZZ_CHECK(!observer.keys.contains(QStringLiteral("msgSendError_35")), "success: no error is said");
    } else {
        DV_FUZZ_CHECK(written.size() < all.size(), "a failure leaves a step unwritten");
        DV_FUZZ_CHECK(steps.size() <= written.size() + 1, "nothing is sent after the failed step");
        if (st != dv::LinkStatus::PortLost && st != dv::LinkStatus::Cancelled)
            DV_FUZZ_CHECK(!observer.keys.isEmpty(), "a failure is said to the user");
    }
    return 0;
}
