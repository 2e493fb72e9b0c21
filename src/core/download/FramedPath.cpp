// The framed path of family B: "MNU" counts the records, "MRE" (installation testers) or "MRG"
// (high-voltage testers, optionally followed by a text stream of graph points) fetches each one;
// the binary records become raw result lines through the record converters.
#include "DownloadSteps.h"
#include "DownloadStructure.h"

#include "core/results/RecordConverters.h"

#include <algorithm>

namespace dv {

using namespace download;

namespace {

// Reads a big-endian 16-bit value and returns 0 when fewer than two bytes remain, e.g. bytes 0x01
// 0x02 give 258. Installation records keep their three location numbers at offsets 0, 2 and 4.
int be16(const QByteArray &b, int at)
{
    return b.size() > at + 1 ? int(uchar(b[at])) << 8 | int(uchar(b[at + 1])) : 0;
}

// The extra key's text is appended after a space even when there is no title key, so the title can
// then start with a space.
QString titleOf(const ConvertedRecord &r, const TextOf &text)
{
    QString title = r.titleKey.isEmpty() ? QString() : text(r.titleKey.constData());
    if (!r.titleExtraKey.isEmpty())
        title += u' ' + text(r.titleExtraKey.constData());
    return title;
}

// Skipped groups of the high-voltage converter are not shown one by one during a download.
struct QuietMessages : ConverterMessages
{
    // Messages are dropped; conversion of the record goes on regardless.
    void converterMessage(const QString &) override {}
};

} // namespace

DownloadOutcome runFramedPath(DownloadContext &ctx, const QString &key)
{
    LinkSession &s = ctx.session;
    DownloadOutcome out;
    out.modelKey = key;
    out.path = DownloadPath::Framed;
    out.status = s.connectInstrument(LinkFamily::B);
    if (!isOk(out.status))
        return out;
    s.wait(300);
    showProgress(ctx, "DLoadResults_35");
    out.status = s.identifyFramed(true);
    const InstrumentData &ins = s.instrument();
    // When identification succeeded but the model does not belong to the key, the status is forced
    // to ProtocolError so the caller sees a failure. The original status goes to
    // informOtherInstrument.
    if (!isOk(out.status) || !modelBelongsToKey(ins[InstrumentData::ModelName], key)) {
        const LinkStatus identified = out.status;
        if (isOk(out.status))
            out.status = LinkStatus::ProtocolError;
        s.closeLink(LinkFamily::B);
        s.informOtherInstrument(identified);
        return out;
    }
    out.instrument = ins;
    const bool highVoltage = modelCan(key, HighVoltage);

    int count = 0;
    out.status = s.framedRequest(QByteArrayLiteral("MNU"), QByteArrayLiteral("SNU"), LinkFamily::B, count);
    if (!isOk(out.status)) {
        s.closeLink(LinkFamily::B);
        return out;
    }
    s.wait(300);
    // With nothing stored, the outcome keeps the OK status of the count request and is left
    // without counted set.
    if (count == 0) {
        s.inform("msgNoDataToDownL_35");
        s.closeLink(LinkFamily::B);
        return out;
    }
    out.counted = count;
    s.observer().showTransfer(s.text("DLoadResults_35"), true, true);

    // N + 1 requests; the last answer closes the list and is not stored.
    QList<QByteArray> records;
    const QByteArray command = highVoltage ? QByteArrayLiteral("MRG") : QByteArrayLiteral("MRE");
    const QByteArray tag = highVoltage ? QByteArrayLiteral("SRG") : QByteArrayLiteral("SRE");
    // Asks count + 1 times, and only the first count answers are stored. A failed request keeps
    // the records that arrived before it.
    for (int r = 0; r <= count; ++r) {
        if (s.observer().cancelled()) {
            s.line().writeString(QByteArrayLiteral("MEX"));
            out.cancelled = true;
            break;
        }
        int length = 0;
        LinkStatus st = s.framedRequest(command, tag, LinkFamily::B, length);
        if (isOk(st))
            st = s.readBlock(length, ' ');
        QByteArray record = s.buffer();
        // A high-voltage record holding the bytes 0 and 'G' at or after offset 5 announces graph
        // points. The following text stream is appended to the same record, and decoding below
        // splits it off at the same marker.
        if (isOk(st) && highVoltage && record.indexOf(QByteArray("\0G", 2), 5) >= 0) {
            s.observer().setSecondGauge(0, true);
            QByteArray stream;
            st = s.receiveTextStream(stream);
            s.observer().setSecondGauge(0, false);
            record += stream;
        }
        if (st == LinkStatus::Cancelled) {
            s.line().writeString(QByteArrayLiteral("MEX"));
            out.cancelled = true;
            break;
        }
        if (!isOk(st)) {
            // Everything that arrived before the failed request is kept.
            s.line().writeString(QByteArrayLiteral("MEX"));
            out.status = st;
            out.endedEarly = true;
            break;
        }
        if (r < count)
            records << record;
        setProgress(ctx, QStringLiteral("record"), r + 1, count);
    }
    // Covers cancellation and a failed request alike. If nothing at all was stored, the path ends
    // without decoding and started stays unset.
    if (records.size() < count)
        warn(s, "msgDLoadNotCompl_50");
    if (records.isEmpty()) {
        s.closeLink(LinkFamily::B);
        out.endedEarly = true;
        return out;
    }
    out.started = true;

    // Decoding and the structure.
    QList<DownloadNode> nodes;
    QList<DownloadNode> measurements;
    QList<std::array<int, 4>> where;
    int rejected = 0;
    QuietMessages quiet;
    const QByteArray instrCode = ins[InstrumentData::InstrCode].toLatin1();
    // The record is taken by value, so the truncation below does not touch the stored list.
    for (QByteArray rec : records) {
        // High-voltage records carry no location numbers here; all of them go under the top node
        // {1,0,0,0}.
        std::array<int, 4> numbers{1, 0, 0, 0};
        DownloadNode m;
        ConvertedRecord c;
        if (highVoltage) {
            const qsizetype g = rec.indexOf(QByteArray("\0G", 2), 5);
            if (g >= 0) {
                // The graph text starts 4 bytes after the marker's position, is cut at "*#", and
                // has each "\n\r" turned into the byte 0x14. Example: a marker at 10 gives text
                // from 14 on.
                QByteArray graph = rec.mid(g + 4);
                const qsizetype end = graph.indexOf("*#");
                if (end >= 0)
                    graph.truncate(end);
                graph.replace("\n\r", "\x14");
                m.graphText = graph;
                m.protVer = -1; // marks "has graph text" below
                rec.truncate(g);
            }
            c = ConvertHVRecord(rec, &quiet);
        } else {
            // A rejected record is skipped before anything is appended, so measurements and where
            // stay index-aligned.
            numbers = {be16(rec, 0), be16(rec, 2), be16(rec, 4), 0};
            c = ConvertInstallRecord(rec, instrCode);
            if (!c.ok) {
                ++rejected;
                continue;
            }
        }
        m.name = titleOf(c, ctx.text);
        m.functionLines = {c.line.toLatin1()};
        measurements << m;
        where << numbers;
    }
    // Three-level nodes: the records' own locations, their blocks, their top nodes.
    auto has = [&](const std::array<int, 4> &n) {
        return std::any_of(nodes.begin(), nodes.end(), [&](const DownloadNode &x) { return x.numbers == n; });
    };
    auto add = [&](const std::array<int, 4> &n) {
        if (!has(n)) {
            DownloadNode x;
            x.numbers = n;
            nodes << x;
        }
    };
    for (const auto &n : where)
        add(n);
    const qsizetype own = nodes.size();
    // The second pass adds the block {l1,l2,0,0} of each third-level location. The third pass also
    // walks nodes appended during it and adds the top node of each second-level node. Example:
    // {2,3,1,0} brings {2,3,0,0} and then {2,0,0,0}.
    for (qsizetype i = 0; i < own; ++i)
        if (nodes[i].numbers[2] != 0)
            add({nodes[i].numbers[0], nodes[i].numbers[1], 0, 0});
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].numbers[2] == 0 && nodes[i].numbers[1] != 0)
            add({nodes[i].numbers[0], 0, 0, 0});
    // Structure nodes are numbered before any measurement node is appended. k counts kept
    // measurements only, because rejected records were skipped.
    numberStructureNodes(nodes);
    for (int k = 0; k < measurements.size(); ++k)
        appendMeasurementNode(nodes, where[k], k, measurements[k]);
    if (rejected > 0)
        plain(s, QStringLiteral("Found corrupted measurement data!   %1").arg(rejected));
    out.received = int(measurements.size());
    out.dropped = rejected;
    out.endedEarly = out.endedEarly || out.cancelled || records.size() < count;

    const QString code = ins[InstrumentData::InstrCode];
    int position = 0;
    for (const DownloadNode &n : nodes) {
        out.itemLines << identityLines(n);
        if (n.measurement) {
            // protVer -1 was set above only for records that had graph text. Such high-voltage
            // measurements get type 24, and all others get 23. Every high-voltage measurement
            // writes a GraphString line, which is empty without a graph.
            const bool graph = n.protVer == -1;
            out.itemLines << QStringLiteral("Name: ") + n.name
                          << QStringLiteral("Type: %1").arg(highVoltage && graph ? 24 : 23)
                          << QStringLiteral("FP_String: ") + QString::fromLatin1(n.functionLines.value(0));
            if (highVoltage)
                out.itemLines << QStringLiteral("GraphString: ") + QString::fromLatin1(n.graphText);
        } else {
            // Level 2 gets a block name for codes 20 and 26, a distribution-board name for 24 and
            // 25, and no Name line for other codes. Level 3 and deeper are named by the third
            // number with type 5.
            const int level = n.level();
            if (level <= 1) {
                out.itemLines << QStringLiteral("Name: ") + label(ctx.text, "labObject_15", n.numbers[0]) << QStringLiteral("Type: 1");
            } else if (level == 2) {
                if (code == QLatin1String("20") || code == QLatin1String("26"))
                    out.itemLines << QStringLiteral("Name: ") + label(ctx.text, "labBlock_15", n.numbers[1]);
                else if (code == QLatin1String("24") || code == QLatin1String("25"))
                    out.itemLines << QStringLiteral("Name: ") + label(ctx.text, "labDistBoard_15", n.numbers[1]);
                out.itemLines << QStringLiteral("Type: 2");
            } else {
                out.itemLines << QStringLiteral("Name: ") + label(ctx.text, "labFuse_15", n.numbers[2]) << QStringLiteral("Type: 5");
            }
        }
        out.itemLines << QStringLiteral("----------%1").arg(++position);
    }
    s.closeLink(LinkFamily::B);
    return out;
}

} // namespace dv
