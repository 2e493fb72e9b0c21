// The record path of the newer and older line-protocol models: "MNU" counts the stored results,
// "MR1" reads each record (location, result, auto and function lines, each line checked), "MNN"/
// "MN1" read the instrument's names of its locations, and the structure is built from the
// records' location numbers.
#include "DownloadSteps.h"
#include "DownloadStructure.h"

#include "core/link/LineCrc.h"

#include <cctype>

namespace dv {

using namespace download;

namespace {

// Type codes this path accepts; any other identified code is treated as another instrument.
const int kInstrumentCodes[] = {51, 52, 53, 54, 55, 60, 61, 62, 65, 66, 70, 72, 73, 75, 80, 81, 82, 83, 85, 86};
// A record or name is asked for again at most this often for each kind of fault.
constexpr int kGiveUpAfter = 6;
// The timeouts counter is never reset, so these retries cover the whole record loop, not each
// record.
constexpr int kTimeoutRetries = 2;

// Prefixes a record line may start with; any other line makes the record be asked for again.
bool knownBeginning(const QByteArray &line)
{
    static const char *const heads[] = {"P;", "P2", "P3", "X;", "X#", "D;", "V;", "F;", "A;"};
    for (const char *h : heads)
        if (line.startsWith(h))
            return true;
    return false;
}

// Done: all expected lines read. Repeat: ask for the same record again. Cancelled and Failed end
// the loop unless a failure is retried.
enum class RecordEnd { Done, Repeat, Cancelled, Failed };

// For records a single Counters lasts the whole loop, so faults spread over several records add
// up. For names a fresh one is used per name.
struct Counters
{
    int badBeginnings = 0;
    int badChecks = 0;
};

} // namespace

DownloadOutcome runRecordPath(DownloadContext &ctx, const QString &key)
{
    LinkSession &s = ctx.session;
    DownloadOutcome out;
    out.modelKey = key;
    out.path = DownloadPath::Record;
    out.status = s.connectInstrument(LinkFamily::A);
    if (!isOk(out.status))
        return out;
    out.status = s.identifyByLines();
    const InstrumentData &ins = s.instrument();
    bool codeKnown = false;
    const int instrCode = ins[InstrumentData::InstrCode].toInt();
    for (int c : kInstrumentCodes)
        codeKnown = codeKnown || c == instrCode;
    if (!isOk(out.status) || !codeKnown || !modelBelongsToKey(ins[InstrumentData::ModelName], key)) {
        const LinkStatus identified = out.status;
        if (isOk(out.status))
            out.status = LinkStatus::ProtocolError;
        s.closeLink(LinkFamily::A);
        s.informOtherInstrument(identified);
        return out;
    }
    out.instrument = ins;
    // A line variant the session knows wins over the model's.
    const bool lineVariant = s.protocolVariant() == ProtocolVariant::OldLines || s.protocolVariant() == ProtocolVariant::NewLines;
    // Decides the number format of each MR1/MN1 request and which result line ("X" or "D") is
    // accepted.
    const ProtocolVariant variant = lineVariant ? s.protocolVariant() : modelVariant(key);
    s.wait(500);
    out.started = true;
    showProgress(ctx, "DLoadResults_35");

    // The count.
    int count = 0;
    const LinkStatus countStatus = readCount(s, QByteArrayLiteral("MNU\r"), count);
    // A ProtocolError with a negative count means a corrupt answer and is reported as such; any
    // other failure is reported as the end of communication.
    if (countStatus == LinkStatus::ProtocolError && count < 0) {
        s.inform("msgDataCorrupt_35");
        out.status = countStatus;
        out.endedEarly = true;
        s.closeLink(LinkFamily::A);
        return out;
    }
    if (!isOk(countStatus)) {
        out.status = countStatus;
        out.endedEarly = true;
        reportCommunicationEnd(s, countStatus);
        s.closeLink(LinkFamily::A);
        return out;
    }
    if (count < 1) {
        s.inform("msgNoDataToDownL_35");
        out.started = false;
        s.closeLink(LinkFamily::A);
        return out;
    }
    out.counted = count;

    // The records.
    QList<DownloadRecord> records;
    Counters bad;
    int corrupted = 0;
    int timeouts = 0;
    LinkStatus loopEnd = LinkStatus::Ok;
    const bool autoNames = instrCode >= 80 && instrCode != 84;
    for (int k = 1; k <= count; ++k) {
        // Purging first keeps lines left over from a repeated or failed request out of this
        // record.
        s.line().purgeAll();
        s.line().writeString(LinkSession::commandWithNumber(QByteArrayLiteral("MR1"), k, variant));
        DownloadRecord r;
        // Three lines are read by default. A "V" line raises this to at least 4, and an "A" line
        // adds its second field (clamped to 0..64). Example: P, V2, D, "A;2;...", F, F gives 3,
        // then 4, then 6 lines, with protVer 2.
        int expected = 3;
        RecordEnd end = RecordEnd::Done;
        LinkStatus readStatus = LinkStatus::Ok;
        for (int read = 0; read < expected; ++read) {
            QByteArray line;
            readStatus = s.receiveLine(line, 5);
            if (readStatus == LinkStatus::Cancelled || s.observer().cancelled()) {
                end = RecordEnd::Cancelled;
                break;
            }
            if (!isOk(readStatus)) {
                end = RecordEnd::Failed;
                break;
            }
            if (line.startsWith("SER2") || !knownBeginning(line)) {
                ++bad.badBeginnings;
                end = RecordEnd::Repeat;
                break;
            }
            const LineCheck check = checkLine(line);
            if (check == LineCheck::Mismatch) {
                ++bad.badChecks;
                end = RecordEnd::Repeat;
                break;
            }
            // The check served the transfer; the stored line is the measurement itself.
            line = stripLineCheck(line);
            if (line.startsWith('P')) {
                r.locationLine = line;
            } else if (variant != ProtocolVariant::NewLines && line.startsWith('X')) {
                r.resultLine = line;
            } else if (variant == ProtocolVariant::NewLines && line.startsWith('D')) {
                r.resultLine = line;
            } else if (variant == ProtocolVariant::NewLines && line.startsWith('V')) {
                expected = qMax(expected, 4);
                r.protVer = line.size() > 2 && std::isdigit(uchar(line[2])) ? line[2] - '0' : 1;
            } else if (line.startsWith('A')) {
                r.autoLine = line;
                expected += qBound(0, line.split(';').value(1).trimmed().toInt(), 64);
            } else if (line.startsWith('F')) {
                const QByteArray f = normaliseFunctionLine(line, instrCode) + ';';
                r.functionLines << f;
                const QString name = measurementName(f, ctx.text);
                // A recognised name replaces the current one, and an empty name only fills an
                // empty one, so the last recognised function line names the record.
                if (!name.isEmpty() || r.name.isEmpty())
                    r.name = name;
            }
        }
        if (end == RecordEnd::Cancelled) {
            s.line().writeString(QByteArrayLiteral("-\r"));
            // Given-up placeholders have no location line and are not counted as arrived.
            const auto arrived = std::count_if(records.cbegin(), records.cend(),
                                               [](const DownloadRecord &d) { return !d.locationLine.isEmpty(); });
            warn(s, "msgDLoadNotCompl_50", arrivedText(s, int(arrived), count));
            out.cancelled = true;
            loopEnd = LinkStatus::Cancelled;
            break;
        }
        if (end == RecordEnd::Failed) {
            // Unless the port is lost, a failed read reopens the link and asks for the same
            // record, at most kTimeoutRetries times in total.
            if (readStatus != LinkStatus::PortLost && ++timeouts <= kTimeoutRetries && reopenAfterTimeout(s)) {
                --k; // the same record again
                continue;
            }
            loopEnd = readStatus;
            break;
        }
        if (end == RecordEnd::Repeat) {
            // At six faults of one kind the record is given up: an empty placeholder stands for it
            // and only that kind's counter restarts. Below that, --k asks for the same record
            // again.
            if (bad.badBeginnings >= kGiveUpAfter || bad.badChecks >= kGiveUpAfter) {
                // Given up: the record is dropped and counted; the loop goes on.
                if (bad.badBeginnings >= kGiveUpAfter)
                    bad.badBeginnings = 0;
                else
                    bad.badChecks = 0;
                ++corrupted;
                records << DownloadRecord{};
                setProgress(ctx, QStringLiteral("record"), k, count);
                continue;
            }
            --k;
            continue;
        }
        // More than one function line marks an automatic test. With autoNames the name depends on
        // the "A" line and is empty without one.
        if (r.functionLines.size() > 1) {
            if (instrCode == 73)
                r.name = QStringLiteral("AUTO SEQUENCE");
            else if (autoNames)
                r.name = autoTestName(r.autoLine);
            else
                r.name = QStringLiteral("AUTOTEST");
        }
        records << r;
        setProgress(ctx, QStringLiteral("record"), k, count);
    }
    if (corrupted > 0) {
        plain(s, s.text("msgCorruptedMeas_35").arg(corrupted));
    }
    // Drops the placeholders and any record that arrived without a location line.
    records.removeIf([](const DownloadRecord &r) { return r.locationLine.isEmpty(); });
    out.dropped = corrupted;
    out.received = int(records.size());
    const bool loopFailed = loopEnd != LinkStatus::Ok && loopEnd != LinkStatus::Cancelled;
    if (loopFailed) {
        out.status = loopEnd;
        out.endedEarly = true;
    }
    // Also counts as ended early when fewer records arrived or were dropped than the instrument
    // counted.
    out.endedEarly = out.endedEarly || out.cancelled || out.received + out.dropped < out.counted;

    // The structure and the instrument's names of its locations.
    Synthesis synthesis = buildStructureNodes(records, ins[InstrumentData::IdentLine12]);
    if (!loopFailed && !out.cancelled && modelCan(key, NameLoop) && s.line().isOpen()) {
        int names = 0;
        const LinkStatus st = readCount(s, QByteArrayLiteral("MNN\r"), names);
        // A failed name count only warns; the results already received are kept.
        if (!isOk(st)) {
            warn(s, "msgDLoadNotCompl_50");
        } else {
            s.observer().showTransfer(s.text("DLoadStructure_35"), true, true);
            int nameTimeouts = 0;
            for (int k = 1; k <= names; ++k) {
                Counters badName;
                bool done = false;
                while (!done) {
                    s.line().writeString(LinkSession::commandWithNumber(QByteArrayLiteral("MN1"), k, variant));
                    QByteArray line;
                    const LinkStatus rs = s.receiveLine(line, 5);
                    if (rs == LinkStatus::Cancelled || s.observer().cancelled()) {
                        // Every result is in; only names of locations are missing.
                        s.line().writeString(QByteArrayLiteral("-\r"));
                        warn(s, "msgNamesNotCompl_50", u' ' + s.text("msgResultsArrived_35").arg(out.received).arg(out.counted));
                        out.cancelled = true;
                        out.namesIncomplete = true;
                        // Setting k to names makes the outer loop end after this name's progress
                        // is shown.
                        k = names;
                        break;
                    }
                    if (!isOk(rs)) {
                        // A failed read resends MN1 without reopening. nameTimeouts spans all
                        // names, so after two such failures in total the name loop stops.
                        if (rs != LinkStatus::PortLost && ++nameTimeouts <= kTimeoutRetries)
                            continue;
                        out.endedEarly = true;
                        k = names;
                        break;
                    }
                    const bool beginning = line.startsWith("S;") || line.startsWith("S2");
                    const LineCheck check = beginning ? checkLine(line) : LineCheck::None;
                    if (!beginning || check == LineCheck::Mismatch) {
                        // A line that does not start with "S;" or "S2" counts as a bad beginning,
                        // and a failed check counts as a bad check. At six of either kind this
                        // name is skipped.
                        int &counter = beginning ? badName.badChecks : badName.badBeginnings;
                        if (++counter >= kGiveUpAfter)
                            done = true; // this name is given up
                        continue;
                    }
                    applyNameLine(synthesis, stripLineCheck(line));
                    done = true;
                }
                setProgress(ctx, QStringLiteral("name"), k, names);
                if (k < names)
                    s.wait(200);
            }
        }
    }
    // Runs after the name loop so that nodes appended by name lines also get IDs, parents and
    // sibling order.
    finishSynthesis(synthesis, records);
    const NodeStyle style{key, ins[InstrumentData::InstrCode], ins[InstrumentData::FirmwareVariant]};
    out.itemLines = writeRecordPathNodes(synthesis, style, ctx.text);
    // Reported after the items are written, so whatever arrived is still returned with the failure
    // status.
    if (loopFailed)
        reportCommunicationEnd(s, loopEnd);
    s.closeLink(LinkFamily::A);
    return out;
}

} // namespace dv
