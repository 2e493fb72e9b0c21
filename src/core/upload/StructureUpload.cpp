/*
 * Sends a tree of structure items to the connected instrument. uploadStructure builds an Upload,
 * whose run first looks up the model's dialect and numbers the tree's items; numbering writes
 * their locations back into the nodes. For the numbered dialect it then checks the shape. It then
 * opens and identifies the link and sends in one of two ways. The numbered dialect erases the
 * instrument and sends one "MAS;" line per item. The older dialect offers to erase stored objects
 * and sends a multi-line form in which children name their parent by the object ID the instrument
 * returned for it. Steps record the link status and result in out, and the link is closed on each
 * return after it is opened.
 */
#include "StructureUpload.h"

#include "core/download/Download.h"
#include "core/download/DownloadStructure.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/LineCrc.h"
#include "core/link/NumberText.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"
#include "core/text/CodePage.h"

#include <QHash>
#include <algorithm>

namespace dv {

namespace {

// Instrument type codes of the instruments that take a structure.
constexpr int kStructureInstrumentCodes[] = {50, 51, 52, 53, 54, 55, 60, 61, 62, 65, 66, 70,
                                             72, 73, 75, 80, 81, 82, 83, 85, 86};

// The most structure children a parent may have; any location number above it makes the shape
// TooWide.
constexpr int kMaxChildren = 199;
// An item the instrument answers with a result code is written this many more times.
constexpr int kItemRetries = 6;
constexpr int kStructureModePause = 200;
constexpr int kEndPause = 300;

// A trimmed empty code or "0" means success, so " 0 " counts but "00" does not.
bool isDoneCode(const QByteArray &code)
{
    const QByteArray c = code.trimmed();
    return c.isEmpty() || c == "0";
}

// One upload: the session, the questions and what the user has been told so far.
class Upload
{
public:
    Upload(LinkSession &session, const UploadQuestions &questions) : s(session), q(questions), obs(session.observer()) {}

    UploadOutcome run(StructureTree &tree);

private:
    // With no ask callback every question is answered Yes, so the numbered upload proceeds and the
    // older dialect erases stored objects without asking.
    UploadQuestions::Answer ask(const char *key, bool withCancel) const
    {
        return q.ask ? q.ask(key, withCancel) : UploadQuestions::Yes;
    }
    // A message that shows also after Cancel (the closing "not sent" texts).
    void tell(const char *key) { obs.message({LinkMessage::Information, QByteArray(key), s.text(key), {}}); }
    void tellText(LinkMessage::Kind kind, const QString &text) { obs.message({kind, {}, text, {}}); }
    std::function<QString(const char *)> textOf() const
    {
        // The lambda captures this, so it stays usable only while this Upload lives;
        // uploadShapeText calls it at once.
        return [this](const char *key) { return s.text(key); };
    }
    bool cancelled() const { return obs.cancelled(); }

    bool instrumentTakesStructure(const QString &key) const;
    UploadResult readStoredObjects(int &count);
    UploadResult erase();
    UploadResult sendNumbered();
    UploadResult sendOlder();
    // Writes an item until the instrument takes it; false in ok when it refused it every time.
    UploadResult writeItem(const QByteArray &bytes, bool withObjectId, int &objectId, bool &taken);
    void finishTransfer(UploadResult result);

    LinkSession &s;
    const UploadQuestions &q;
    LinkObserver &obs;
    QList<UploadItem> items;
    UploadOutcome out;
    // Set when the user has already been told why the transfer failed.
    bool told = false;
};

bool Upload::instrumentTakesStructure(const QString &key) const
{
    const InstrumentData &d = s.instrument();
    bool codeOk = false;
    // The type code must parse as an integer and be one of kStructureInstrumentCodes; only then is
    // the model name checked against the key.
    const int code = d[InstrumentData::InstrCode].trimmed().toInt(&codeOk);
    if (!codeOk || !std::count(std::begin(kStructureInstrumentCodes), std::end(kStructureInstrumentCodes), code))
        return false;
    return modelBelongsToKey(d[InstrumentData::ModelName], key);
}

UploadOutcome Upload::run(StructureTree &tree)
{
    QString key;
    LinkStatus st = s.currentModelKey(key);
    if (!isOk(st)) {
        out.status = st;
        // Cancel gives Cancelled; every other failure gives NoInstrument, with the link status
        // kept in out.status.
        out.result = st == LinkStatus::Cancelled ? UploadResult::Cancelled : UploadResult::NoInstrument;
        return out;
    }
    const UploadDialect dialect = uploadDialectOf(key);
    if (dialect == UploadDialect::None) {
        out.result = UploadResult::NothingSent;
        return out;
    }
    // The framed dialect is refused with a message before the link is opened.
    if (dialect == UploadDialect::Framed) {
        s.inform("msgConnectError_35");
        out.result = UploadResult::NoInstrument;
        return out;
    }

    items = numberUploadItems(tree);
    // A shape no instrument can take is refused before the link is even opened; whether three
    // levels are too many only the identified instrument can say.
    if (dialect == UploadDialect::Numbered) {
        // Checked first against four levels, the most any instrument takes. A tree too deep or too
        // wide even for that is refused without connecting, and levelCount is reported as 4.
        const UploadShape shape = checkUploadShape(items, 4);
        if (shape != UploadShape::Fits) {
            // Refused before anything was written: the refusal is all there is to say.
            tellText(shape == UploadShape::TooDeep ? LinkMessage::Information : LinkMessage::Plain, uploadShapeText(shape, 4, textOf()));
            out.levelCount = 4;
            out.result = UploadResult::Refused;
            return out;
        }
    }

    st = s.connectInstrument(LinkFamily::A);
    if (!isOk(st)) {
        out.status = st;
        out.result = st == LinkStatus::Cancelled ? UploadResult::Cancelled : UploadResult::NoInstrument;
        return out;
    }
    st = s.identifyByLines();
    // Both a failed identification and an instrument that does not take this model's structure end
    // here, after closing the link.
    if (!isOk(st) || !instrumentTakesStructure(key)) {
        s.closeLink(LinkFamily::A);
        s.informOtherInstrument(st);
        out.status = st;
        out.result = UploadResult::NoInstrument;
        return out;
    }
    if (dialect == UploadDialect::IdentifyOnly) {
        s.closeLink(LinkFamily::A);
        out.result = UploadResult::NothingSent;
        return out;
    }
    out.levelCount = s.instrument()[InstrumentData::IdentLine12].trimmed() == QLatin1String("4") ? 4 : 3;

    UploadResult r = UploadResult::Sent;
    if (dialect == UploadDialect::Numbered) {
        // Checked again with the instrument's real depth: a level-4 item passes the first check
        // but is TooDeep here when the instrument reports 3.
        const UploadShape shape = checkUploadShape(items, out.levelCount);
        if (shape != UploadShape::Fits) {
            tellText(shape == UploadShape::TooDeep ? LinkMessage::Information : LinkMessage::Plain,
                     uploadShapeText(shape, out.levelCount, textOf()));
            s.closeLink(LinkFamily::A);
            out.result = UploadResult::Refused;
            return out;
        }
        if (ask("msgSendStructure_35", false) != UploadQuestions::Yes) {
            s.closeLink(LinkFamily::A);
            out.result = UploadResult::NothingSent;
            return out;
        }
        // The numbered dialect always erases before sending. On failure, erase has already closed
        // the link and told the user, and nothing is sent.
        r = erase();
        if (r == UploadResult::Sent) {
            obs.setGauge(0);
            obs.showTransfer(s.text("SendStructure_35"), true, true);
            // Models with the NewLines variant are switched with "MFM;1" before sending and back
            // with "MFM;0" afterwards. The switch back is sent only while the line is still open.
            const bool structureMode = modelVariant(key) == ProtocolVariant::NewLines;
            if (structureMode) {
                s.line().writeString(QByteArrayLiteral("MFM;1\r"));
                s.wait(kStructureModePause);
            }
            r = sendNumbered();
            finishTransfer(r);
            if (structureMode && s.line().isOpen()) {
                s.line().writeString(QByteArrayLiteral("MFM;0\r"));
                s.wait(kStructureModePause);
            }
        }
    } else {
        int stored = 0;
        // The older dialect sends on top of what is stored unless the user agrees to erase. The
        // question comes only when at least one object is stored; Cancel ends with NothingSent.
        r = readStoredObjects(stored);
        if (r == UploadResult::Sent && stored > 0) {
            switch (ask("msgDeleteStructure_70", true)) {
            case UploadQuestions::Yes: r = erase(); break;
            case UploadQuestions::No: break;
            case UploadQuestions::Cancel: r = UploadResult::NothingSent; break;
            }
        }
        if (r == UploadResult::Sent) {
            obs.setGauge(0);
            obs.showTransfer(s.text("SendStructure_35"), true, true);
            r = sendOlder();
            finishTransfer(r);
        }
    }
    out.result = r;
    // Runs after every outcome of both dialects, even when erase already closed the link.
    s.closeLink(LinkFamily::A);
    obs.hideTransfer();
    obs.clearCancelled();
    return out;
}

// The number of objects the instrument already holds ("MNS"): a count line and one more line.
UploadResult Upload::readStoredObjects(int &count)
{
    // Zeroed first, so the caller sees 0 stored objects on any failure.
    count = 0;
    s.line().writeString(QByteArrayLiteral("MNS\r"));
    obs.pump();
    obs.pump();
    s.wait(200);
    QByteArray countLine;
    QByteArray more;
    // The second line is received only to take it off the line; its content is not used.
    LinkStatus st = s.receiveLine(countLine, 5);
    if (isOk(st))
        st = s.receiveLine(more, 5);
    if (!isOk(st)) {
        out.status = st;
        s.inform("msgCommunFail_35");
        return UploadResult::Failed;
    }
    bool number = false;
    // A count line that is not an integer counts as corrupt data, not as zero objects.
    count = countLine.trimmed().toInt(&number);
    if (!number) {
        out.status = LinkStatus::ProtocolError;
        s.inform("msgDataCorrupt_35");
        return UploadResult::Failed;
    }
    return UploadResult::Sent;
}

// "MCM": the instrument erases its structure and results, reporting progress in "%" lines.
UploadResult Upload::erase()
{
    s.line().writeString(QByteArrayLiteral("MCM\r"));
    obs.setGauge(0);
    obs.showTransfer(s.text("msgDeleting_70"), true, true);
    for (;;) {
        QByteArray line;
        // Each reply must arrive within 1.5 (in receiveLine's unit). A timeout or a lost link ends
        // the erase as failed.
        const LinkStatus st = s.receiveLine(line, 1.5);
        if (!isOk(st)) {
            out.status = st;
            s.closeLink(LinkFamily::A);
            obs.hideTransfer();
            tell("msgStructNotSent_70");
            return UploadResult::EraseFailed;
        }
        if (line.startsWith('%')) {
            // "%42" sets the gauge to 42. Values are clamped to 0..100, and text that does not
            // parse gives 0.
            obs.setGauge(qBound(0, line.mid(1).trimmed().toInt(), 100));
            // Cancel is noticed only between progress lines, while the instrument is still
            // erasing.
            if (cancelled()) {
                out.status = LinkStatus::Cancelled;
                obs.hideTransfer();
                tell("msgStructNotSent_70");
                return UploadResult::Cancelled;
            }
            continue;
        }
        // "SER" with an empty or "0" code ends the erase successfully; any other code is shown to
        // the user as "Error: #code".
        if (line.startsWith("SER")) {
            const QByteArray code = line.mid(3).trimmed();
            if (isDoneCode(code))
                return UploadResult::Sent;
            out.status = LinkStatus::InstrumentError;
            tellText(LinkMessage::Plain, QStringLiteral("Error: #") + QString::fromLatin1(code));
            obs.hideTransfer();
            tell("msgStructNotSent_70");
            return UploadResult::EraseFailed;
        }
        // Any line that is neither progress nor a result is treated as a protocol error.
        out.status = LinkStatus::ProtocolError;
        s.inform("msgCommunFail_35");
        obs.hideTransfer();
        tell("msgStructNotSent_70");
        return UploadResult::EraseFailed;
    }
}

UploadResult Upload::writeItem(const QByteArray &bytes, bool withObjectId, int &objectId, bool &taken)
{
    taken = false;
    // With kItemRetries 6, an item is written at most seven times.
    for (int attempt = 0; attempt <= kItemRetries; ++attempt) {
        if (!s.line().writeString(bytes)) {
            out.status = LinkStatus::PortLost;
            return UploadResult::Failed;
        }
        QByteArray reply;
        LinkStatus st = LinkStatus::Ok;
        if (withObjectId) {
            st = s.receiveLine(reply, 5);
            // In the older dialect the instrument first answers with the new object's ID, parsed
            // with ParseHex, and then with the result line. A reply already starting with "SER" is
            // taken as the result itself, and objectId is left unchanged.
            if (isOk(st) && !reply.startsWith("SER")) {
                objectId = int(ParseHex(reply.trimmed()));
                st = s.receiveLine(reply, 10);
            }
        } else {
            st = s.receiveLine(reply, 10);
        }
        if (!isOk(st)) {
            out.status = st;
            return UploadResult::Failed;
        }
        // Anything but a result line counts as taken.
        if (!reply.startsWith("SER") || isDoneCode(reply.mid(3))) {
            taken = true;
            return UploadResult::Sent;
        }
        // Code 99 stops the whole upload at once, and told keeps finishTransfer from adding a
        // communication error message.
        if (reply.mid(3).trimmed() == "99") {
            out.status = LinkStatus::InstrumentError;
            s.inform("msgMemoryFull_35");
            told = true;
            return UploadResult::MemoryFull;
        }
    }
    // Refused on every attempt: the result is still Sent, with taken false, so the caller counts a
    // failed item and goes on.
    return UploadResult::Sent;
}

UploadResult Upload::sendNumbered()
{
    const int total = int(items.size());
    for (int i = 0; i < total; ++i) {
        const UploadItem &item = items[i];
        // Measurement items are never written but still advance the gauge.
        if (!item.measurement) {
            const QByteArray line = numberedItemLine(item.location, instrumentCodeOfItemType(item.node->item.Type),
                                                     instrumentItemName(item.node->item.Name), out.levelCount);
            int unused = 0;
            bool taken = false;
            const UploadResult r = writeItem(line + '\r', false, unused, taken);
            if (r != UploadResult::Sent)
                return r;
            // Exactly one of the two counters is incremented, depending on taken.
            ++(taken ? out.itemsSent : out.itemsFailed);
        }
        // total is at least 1 inside the loop; for example, with total 3 the first item sets the
        // gauge to 33.
        obs.setGauge((i + 1) * 100 / total);
        if (cancelled()) {
            // "-" is sent before returning, and finishTransfer then reports the upload as not
            // sent.
            s.line().writeString(QByteArrayLiteral("-\r"));
            out.status = LinkStatus::Cancelled;
            return UploadResult::Cancelled;
        }
    }
    // Incomplete when the instrument refused any item, even though the rest were sent.
    return out.itemsFailed > 0 ? UploadResult::Incomplete : UploadResult::Sent;
}

UploadResult Upload::sendOlder()
{
    // The object ID the instrument gave each item, so that its children can name their parent.
    QHash<int, int> objectIds;
    const int total = int(items.size());
    for (int i = 0; i < total; ++i) {
        const UploadItem &item = items[i];
        if (!item.measurement) {
            // item.parent is an index into items, and objectIds has an entry only for items the
            // instrument took. A refused or skipped parent therefore makes its children, and in
            // turn their descendants, fail too.
            const bool parentMissing = item.parent >= 0 && !objectIds.contains(item.parent);
            if (parentMissing) {
                // The instrument refused the parent: there is nothing to hang this item on.
                ++out.itemsFailed;
            } else {
                const TStructItemData &data = item.node->item;
                // Top-level items pass -1, which olderItemLines writes as "FFFF".
                const QByteArray bytes = "MAS\r" + olderItemLines(item.parent < 0 ? -1 : objectIds.value(item.parent),
                                                                  instrumentItemName(data.Name), data.Type, data.MeasureMask.bytes);
                int objectId = 0;
                bool taken = false;
                const UploadResult r = writeItem(bytes, true, objectId, taken);
                if (r != UploadResult::Sent)
                    return r;
                if (taken) {
                    objectIds.insert(i, objectId);
                    ++out.itemsSent;
                } else {
                    ++out.itemsFailed;
                }
            }
        }
        obs.setGauge((i + 1) * 100 / total);
        if (cancelled()) {
            s.line().writeString(QByteArrayLiteral("-\r"));
            out.status = LinkStatus::Cancelled;
            return UploadResult::Cancelled;
        }
    }
    return out.itemsFailed > 0 ? UploadResult::Incomplete : UploadResult::Sent;
}

void Upload::finishTransfer(UploadResult result)
{
    // Waits before hiding the transfer and reporting.
    s.wait(kEndPause);
    obs.hideTransfer();
    if (result == UploadResult::Sent) {
        s.inform("msgSuccesExec_35");
        return;
    }
    // Items the instrument refused, a full memory and Cancel have said what happened already.
    if (result == UploadResult::Failed && !told)
        s.inform("msgCommunFail_35");
    tell("msgStrucNotSendSucces");
}

} // namespace

UploadDialect uploadDialectOf(const QString &modelKey)
{
    const InstrumentModel *m = modelByKey(modelKey);
    // A key with no known model gives None, which run turns into NothingSent.
    return m ? m->upload : UploadDialect::None;
}

QList<UploadItem> numberUploadItems(StructureTree &tree)
{
    QList<UploadItem> items;
    QHash<const StructureNode *, int> index;
    QHash<const StructureNode *, int> structureChildren; // counted so far, per parent
    // A parent's index is found only if the parent was visited before the child. The root is
    // skipped, so its children get parent -1.
    for (StructureNode *node : tree.nodesInTreeOrder()) {
        if (node->isRoot())
            continue;
        UploadItem item;
        item.node = node;
        item.level = node->level();
        item.measurement = isMeasurementType(node->item.Type);
        item.parent = index.value(node->parent(), -1);
        // A child starts from its parent's location and then fills its own level's slot. For a
        // parent at 2, its third structure child at level 2 gets 2 in slot 1 and 3 in slot 2.
        if (item.parent >= 0)
            item.location = items[item.parent].location;
        if (!item.measurement) {
            // Only structure children are counted, so measurements take no number. An item below
            // level 4 is counted but has no slot, and checkUploadShape refuses it as too deep.
            const int n = ++structureChildren[node->parent()];
            if (item.level <= 4)
                item.location[size_t(item.level - 1)] = n;
            // The numbers are written into the node's data, so the tree changes even when the
            // upload is refused afterwards.
            TStructItemData &d = node->item;
            d.Locations.set(1, QString::number(item.location[0]));
            d.Locations.set(2, QString::number(item.location[1]));
            d.Locations.set(3, QString::number(item.location[2]));
            d.Locations.set(4, QString::number(item.location[3]));
        }
        index.insert(node, int(items.size()));
        items << item;
    }
    return items;
}

UploadShape checkUploadShape(const QList<UploadItem> &items, int levelCount)
{
    // Depth is checked before width, so a tree both too deep and too wide is reported as TooDeep.
    for (const UploadItem &item : items)
        if (!item.measurement && item.level > levelCount)
            return UploadShape::TooDeep;
    for (const UploadItem &item : items)
        for (int n : item.location)
            if (!item.measurement && n > kMaxChildren)
                return UploadShape::TooWide;
    return UploadShape::Fits;
}

QString uploadShapeText(UploadShape shape, int levelCount, const std::function<QString(const char *)> &text)
{
    switch (shape) {
    case UploadShape::Fits: return {};
    case UploadShape::TooDeep:
        return u'\r' + text(levelCount >= 4 ? "msgStructFourLevels_50" : "msgStructThreeLevels_50") + u'\r';
    case UploadShape::TooWide: return text("msgStructChildren_50");
    }
    return {};
}

QByteArray numberedItemLine(const std::array<int, 4> &location, int instrumentCode, const QByteArray &name, int levelCount)
{
    QByteArray line = "MAS";
    // Three location numbers unless the instrument has four levels; the four-level form also ends
    // in ";00".
    const int numbers = levelCount >= 4 ? 4 : 3;
    for (int i = 0; i < numbers; ++i)
        line += ';' + QByteArray::number(location[size_t(i)]);
    line += ';' + (instrumentCode >= 0 ? QByteArray::number(instrumentCode) : QByteArray()) + ';' + name;
    if (numbers == 4)
        line += ";00";
    // The checksum covers the line built so far; it is formatted with FormatHex and left-padded
    // with '0' to at least four characters.
    return line + ";!" + FormatHex(LineCrc(line)).toLatin1().rightJustified(4, '0');
}

QByteArray olderItemLines(int parentObject, const QByteArray &name, int type, const std::array<quint8, 5> &mask)
{
    // The type and then the five mask bytes are each formatted with FormatHex and joined without
    // separators.
    QByteArray code = FormatHex(type).toLatin1();
    for (const quint8 b : mask)
        code += FormatHex(b).toLatin1();
    // Only the first 16 bytes of the name are sent.
    return "FFF0\r" + (parentObject < 0 ? QByteArray("FFFF") : FormatHex(parentObject).toLatin1()) + "\rFFF0\r"
        + name.left(16) + '\r' + code + '\r';
}

QByteArray instrumentItemName(const QString &name)
{
    // ';' separates the fields of a numbered line and CR ends every line, so neither may appear
    // inside a name.
    QString safe = name;
    safe.replace(u';', u',');
    safe.replace(u'\r', u' ');
    safe.replace(u'\n', u' ');
    // Characters not held by code page 1252 become '?'.
    return toCp1252(safe);
}

UploadOutcome uploadStructure(LinkSession &session, StructureTree &tree, const UploadQuestions &questions)
{
    Upload upload(session, questions);
    return upload.run(tree);
}

} // namespace dv
