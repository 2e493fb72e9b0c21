// Any bytes as the instrument's answers to a structure upload: the wake-up, the identification,
// the erase and each item's acknowledge, in both dialects.
//
// Input: one byte choosing the instrument (two of the numbered dialect, one of the older) and
// the answer to the upload's questions, then the instrument's answers (tests/fuzz/ScriptedLink.h).
// Checked:
// - every wait ends;
// - an item counts as sent only when the instrument acknowledged it: the items sent are exactly
//   the item writes whose reply was not a refusal (older dialect: an object ID line, then the
//   result line; or a result line that says done);
// - "sent" (the result and the success message) only when every structure item was taken and
//   the erase before it was acknowledged; every other result says it was not.
#include "HouseStructure.h"
#include "ScriptedLink.h"

#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"
#include "core/upload/StructureUpload.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kModels[] = {"NV310", "KT1470", "KT1440"};

// Whether the instrument took an item, by its reply as the program read it.
bool taken(const dvfuzz::Reply &r, bool older)
{
    if (r.lines.isEmpty())
        return false;
    const QByteArray &first = r.lines[0];
    if (!older || first.startsWith("SER"))
        return !dvfuzz::isRefusal(first);
    return r.lines.size() >= 2 && !dvfuzz::isRefusal(r.lines[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const QString key = QString::fromLatin1(kModels[choice % std::size(kModels)]);
    const bool older = dv::uploadDialectOf(key) == dv::UploadDialect::Older;
    const auto answer = dv::UploadQuestions::Answer((choice >> 2) % 3);
    dvfuzz::ScriptedLine line(dvfuzz::splitAnswers(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    dvfuzz::RunningClock clock;
    dvfuzz::KeepingObserver observer(key);
    dv::LinkSession session(line, clock, &observer);
    session.setTimeScale(0.05);
    session.setProtocolVariant(dv::modelVariant(key));
    dv::StructureTree tree;
    dvfuzz::buildHouse(tree);
    dv::UploadQuestions questions;
    questions.ask = [answer](const char *, bool withCancel) {
        return answer == dv::UploadQuestions::Cancel && !withCancel ? dv::UploadQuestions::No : answer;
    };
    const dv::UploadOutcome out = dv::uploadStructure(session, tree, questions);

    const QList<dvfuzz::Reply> replies = dvfuzz::repliesOf(line.log());
    int acknowledged = 0;
    int itemWrites = 0;
    const dvfuzz::Reply *erase = nullptr;
    for (const dvfuzz::Reply &r : replies) {
        if (r.written.startsWith(older ? QByteArray("MAS\r") : QByteArray("MAS;"))) {
            ++itemWrites;
            acknowledged += taken(r, older) ? 1 : 0;
        } else if (r.written == "MCM\r") {
            erase = &r;
        }
    }
    DV_FUZZ_CHECK(out.itemsSent == acknowledged, "the items sent are the items the instrument acknowledged");
    DV_FUZZ_CHECK(out.itemsSent + out.itemsFailed <= dvfuzz::kHouseItems, "no item is counted twice");
    const bool success = observer.keys.contains(QStringLiteral("msgSuccesExec_35"));
    if (out.result == dv::UploadResult::Sent) {
        DV_FUZZ_CHECK(out.itemsSent == dvfuzz::kHouseItems && out.itemsFailed == 0, "sent: every structure item was taken");
        DV_FUZZ_CHECK(success, "sent: the user is told so");
        DV_FUZZ_CHECK(older || erase, "sent: the numbered dialect erased first");
        if (erase)
            DV_FUZZ_CHECK(!erase->lines.isEmpty() && dvfuzz::isDoneAck(erase->lines.last()), "sent: the erase was acknowledged");
    } else {
        DV_FUZZ_CHECK(!success, "not sent: no success message");
        if (out.result == dv::UploadResult::Incomplete)
            DV_FUZZ_CHECK(out.itemsFailed > 0 && out.itemsSent + out.itemsFailed == dvfuzz::kHouseItems,
                          "incomplete: every item was tried, some refused");
    }
    if (out.result == dv::UploadResult::NoInstrument || out.result == dv::UploadResult::NothingSent
        || out.result == dv::UploadResult::Refused)
        DV_FUZZ_CHECK(itemWrites == 0, "nothing sent: no item was written");
    return 0;
}
