// The structure path of the older line-protocol models: the instrument's own object tree
// ("MNS", "MST", each object answered "+"), then its results object by object ("MNU", "MPR",
// "MRA", each block answered "+").
#include "DownloadSteps.h"

#include "core/document/LogImport.h"
#include "core/link/NumberText.h"

#include <QHash>

#include <limits>

namespace dv {

using namespace download;

namespace {

// Older packed functions: the fifth field holds several answers at fixed places.
struct Piece
{
    // This is a 1-based character offset into the fifth field.
    int start; // 1-based
    int length;
};
struct Packed
{
    int code;
    QList<Piece> pieces;
};
const QList<Packed> &packedFunctions()
{
    // Maps a function code to the fixed slices its fifth field is cut into.
    static const QList<Packed> table = {
        {22, {{1, 8}, {9, 5}, {14, 16}, {30, 29}, {59, 16}}},
        {23, {{1, 7}, {8, 3}, {11, 8}, {19, 29}, {48, 13}}},
        {24, {{1, 2}}},
        {30, {{1, 7}, {8, 7}, {15, 3}, {18, 2}, {20, 11}, {31, 5}, {36, 5}, {41, 2}}},
        {31, {{1, 7}, {8, 5}, {13, 2}, {15, 11}, {26, 5}, {31, 5}, {36, 2}}},
        {32, {{1, 7}, {8, 4}, {12, 2}, {14, 8}, {22, 3}, {25, 5}, {30, 2}}},
        {36, {{1, 7}, {8, 3}, {11, 9}, {20, 29}, {49, 13}}},
        {37, {{1, 34}, {35, 29}, {64, 37}}},
        {38, {{1, 8}, {9, 5}, {14, 16}, {30, 29}, {59, 16}}},
        {39, {{1, 47}, {48, 45}, {93, 54}}},
    };
    return table;
}

QList<QByteArray> unpack(const QByteArray &line)
{
    // Example: "F;24;a;b;07x;" with code 24 and piece {1,2} gives "F;24;a;b;07;1;". Fields after
    // the fifth are not carried into the pieces.
    const QList<QByteArray> f = line.split(';');
    if (f.size() >= 5) {
        bool ok = false;
        const int code = f[1].trimmed().toInt(&ok);
        for (const Packed &p : packedFunctions()) {
            // A code that does not read as a number matches no entry, so the line is returned
            // whole.
            if (!ok || p.code != code)
                continue;
            const QByteArray head = f.mid(0, 4).join(';') + ';';
            QList<QByteArray> out;
            int n = 0;
            for (const Piece &piece : p.pieces)
                out << head + f[4].mid(piece.start - 1, piece.length) + ';' + QByteArray::number(++n) + ';';
            return out;
        }
    }
    return {line};
}

qint64 hexOrNone(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    // A blank field or "FFFF" in any case means no reference and becomes -1.
    if (t.isEmpty() || t.compare("FFFF", Qt::CaseInsensitive) == 0)
        return -1;
    return ParseHex(t);
}

} // namespace

DownloadOutcome runStructurePath(DownloadContext &ctx, const QString &key)
{
    LinkSession &s = ctx.session;
    DownloadOutcome out;
    out.modelKey = key;
    out.path = DownloadPath::Structure;
    out.status = s.connectInstrument(LinkFamily::A);
    if (!isOk(out.status))
        return out;
    out.status = s.identifyByLines();
    const InstrumentData &ins = s.instrument();
    // Identification must succeed, report instrument code "50" and match key's model.
    if (!isOk(out.status) || ins[InstrumentData::InstrCode] != QLatin1String("50")
        || !modelBelongsToKey(ins[InstrumentData::ModelName], key)) {
        const LinkStatus identified = out.status;
        if (isOk(out.status))
            out.status = LinkStatus::ProtocolError;
        s.closeLink(LinkFamily::A);
        s.informOtherInstrument(identified);
        return out;
    }
    out.instrument = ins;
    const ProtocolVariant variant = modelVariant(key);

    // The number of objects.
    int objects = 0;
    s.observer().pump();
    s.observer().pump();
    s.wait(200);
    LinkStatus st = readCount(s, QByteArrayLiteral("MNS\r"), objects);
    if (!isOk(st)) {
        out.status = st;
        if (st == LinkStatus::ProtocolError)
            s.inform("msgDataCorrupt_35");
        s.closeLink(LinkFamily::A);
        return out;
    }
    // With zero objects the link is closed and started stays false while the status stays Ok.
    if (objects == 0) {
        s.inform("msgNoStructObj_35");
        s.closeLink(LinkFamily::A);
        return out;
    }
    out.started = true;
    showProgress(ctx, "DLoadStructure_35");

    // The object tree.
    s.line().writeString(QByteArrayLiteral("MST\r"));
    int position = 0;
    // IDs from 10000 upward are shared by blank-ID objects and remapped IDs, so the two never
    // collide with each other.
    int unnamedId = 10000;
    // The document keeps IDs in 32 bits. A damaged ID that does not fit gets a number of its
    // own, the same wherever it is named, so that the objects and results under it still find
    // it (and the document reads back).
    QHash<qint64, qint64> tooLarge;
    // -1 and 0..INT32_MAX pass through unchanged. Any other value is mapped once and then reused,
    // so a parent reference finds its remapped object.
    auto documentId = [&](qint64 id) {
        if (id >= -1 && id <= std::numeric_limits<qint32>::max())
            return id;
        auto it = tooLarge.constFind(id);
        if (it == tooLarge.constEnd())
            it = tooLarge.insert(id, unnamedId++);
        return *it;
    };
    bool structureFailed = false;
    for (;;) {
        QByteArray fields[5];
        QByteArray first;
        // The first line is either the "SER" end marker or the next object's ID.
        st = s.receiveLine(first, 1.5);
        if (!isOk(st)) {
            structureFailed = true;
            break;
        }
        if (first.startsWith("SER")) {
            const QByteArray code = first.mid(3).trimmed();
            // Only an empty code or "0" counts as a complete tree. Any other code warns, but the
            // results are still read.
            if (!code.isEmpty() && code != "0")
                warn(s, "msgDLoadNotCompl_50");
            break;
        }
        fields[0] = first;
        // The next four lines are the parent ID, the BID, the name and the type field. Reading
        // stops at the first failure.
        for (int i = 1; i < 5 && isOk(st); ++i)
            st = s.receiveLine(fields[i], 1.5);
        if (!isOk(st)) {
            structureFailed = true;
            break;
        }
        const qint64 id = fields[0].trimmed().isEmpty() ? unnamedId++ : documentId(ParseHex(fields[0].trimmed()));
        // The type is the first two hex characters; values outside 1..42 become 22.
        int type = int(ParseHex(fields[4].left(2)));
        if (type < 1 || type > 42)
            type = 22;
        out.itemLines << QStringLiteral("ID: %1").arg(id) << QStringLiteral("PID: %1").arg(documentId(hexOrNone(fields[1])))
                      << QStringLiteral("BID: %1").arg(documentId(hexOrNone(fields[2])))
                      << QStringLiteral("Name: ") + QString::fromLatin1(fields[3]) << QStringLiteral("Type: %1").arg(type)
                      << QStringLiteral("----------%1").arg(position);
        ++position;
        setProgress(ctx, QStringLiteral("object"), position, objects);
        if (s.observer().cancelled()) {
            // Every object is answered: "-" stops the tree and "+" requests the next object.
            s.line().writeString(QByteArrayLiteral("-\r"));
            st = LinkStatus::Cancelled;
            structureFailed = true;
            break;
        }
        s.line().writeString(QByteArrayLiteral("+\r"));
    }
    // A broken or cancelled tree ends the download before any results are requested.
    if (structureFailed) {
        out.status = st;
        out.cancelled = st == LinkStatus::Cancelled;
        out.endedEarly = true;
        if (out.cancelled)
            warn(s, "msgDLoadNotCompl_50");
        else
            reportCommunicationEnd(s, st);
        s.closeLink(LinkFamily::A);
        return out;
    }

    // The results, object by object.
    int count = 0;
    st = readCount(s, QByteArrayLiteral("MNU\r"), count);
    if (!isOk(st)) {
        out.status = st;
        out.endedEarly = true;
        reportCommunicationEnd(s, st);
        s.closeLink(LinkFamily::A);
        return out;
    }
    out.counted = count;
    if (count > 0) {
        s.observer().showTransfer(s.text("DLoadResults_35"), true, true);
        s.line().writeString(LinkSession::commandWithNumber(QByteArrayLiteral("MPR"), 1, variant));
        // Up to five reply lines to "MPR" are read and discarded, stopping early at a failure or
        // "SER".
        for (int i = 0; i < 5; ++i) {
            QByteArray l;
            if (!isOk(s.receiveLine(l, 1.5)) || l.startsWith("SER"))
                break;
        }
        s.line().writeString(QByteArrayLiteral("MRA\r"));
        // Result IDs and their separators run from 5000, so the progress value running-4999 starts
        // at 1.
        int running = 5000;
        LinkStatus streamEnd = LinkStatus::Ok;
        for (;;) {
            QByteArray header;
            streamEnd = s.receiveLine(header, 1.5);
            if (!isOk(streamEnd))
                break;
            // After the header's first character, "---" ends the stream; otherwise that text is
            // the parent's hex ID. It passes through documentId so it matches a remapped tree ID.
            if (header.mid(1) == "---")
                break;
            const qint64 parent = documentId(ParseHex(header.mid(1).trimmed()));
            QList<QByteArray> kept;
            for (;;) {
                QByteArray l;
                streamEnd = s.receiveLine(l, 1.5);
                // A block runs until a "-" line; of its lines, only those starting with X, D or F
                // are kept.
                if (!isOk(streamEnd) || l == "-")
                    break;
                if (l.startsWith('X') || l.startsWith('D') || l.startsWith('F'))
                    kept << l;
            }
            if (!isOk(streamEnd))
                break;
            QString name = s.text("Result_10");
            for (const QByteArray &l : kept) {
                // The first "#PN" line with a non-empty note names the result; later ones are
                // ignored.
                if (l.contains("#PN")) {
                    const QString note = noteLineText(QString::fromLatin1(l));
                    if (!note.isEmpty())
                        name = note;
                    break;
                }
            }
            QStringList lines;
            for (const QByteArray &l : kept) {
                // The NewLines variant shows D lines as result text, and every other variant shows
                // X lines.
                if ((variant != ProtocolVariant::NewLines && l.startsWith('X')) || (variant == ProtocolVariant::NewLines && l.startsWith('D')))
                    lines << QStringLiteral("ResText: ") + QString::fromLatin1(l);
            }
            for (const QByteArray &l : kept)
                if (l.startsWith('F'))
                    for (const QByteArray &piece : unpack(l))
                        lines << QStringLiteral("FP_String: ") + QString::fromLatin1(piece);
            if (lines.isEmpty()) {
                // A result without a single result line (a damaged block): nothing to show, so it
                // counts as dropped rather than received.
                ++out.dropped;
            } else {
                out.itemLines << QStringLiteral("ID: %1").arg(running) << QStringLiteral("PID: %1").arg(parent)
                              << QStringLiteral("Name: ") + name << QStringLiteral("Type: 23") << lines
                              << QStringLiteral("----------%1").arg(running);
                ++out.received;
            }
            // Progress counts every block, including dropped ones.
            setProgress(ctx, QStringLiteral("result"), running - 4999, count);
            ++running;
            // Cancel is checked after the block is stored, so the block just read is kept.
            if (s.observer().cancelled()) {
                s.line().writeString(QByteArrayLiteral("-\r"));
                warn(s, "msgDLoadNotCompl_50");
                out.cancelled = true;
                streamEnd = LinkStatus::Cancelled;
                break;
            }
            s.line().writeString(QByteArrayLiteral("+\r"));
        }
        if (out.dropped > 0)
            plain(s, s.text("msgCorruptedMeas_35").arg(out.dropped));
        // A cancel is not reported as a failure; out.status keeps the value from the MNU count.
        if (!isOk(streamEnd) && streamEnd != LinkStatus::Cancelled) {
            out.status = streamEnd;
            out.endedEarly = true;
            reportCommunicationEnd(s, streamEnd);
        }
    }
    // Example: a count of 10 with 8 received and 1 dropped gives 9 < 10, so the download is marked
    // as ended early.
    out.endedEarly = out.endedEarly || out.cancelled || out.received + out.dropped < out.counted;
    s.closeLink(LinkFamily::A);
    return out;
}

} // namespace dv
