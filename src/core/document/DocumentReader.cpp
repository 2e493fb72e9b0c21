#include "DocumentReader.h"

#include "Attachments.h"
#include "DocumentVersion.h"
#include "ReportValues.h"
#include "ResultLines.h"
#include "core/structure/ItemType.h"
#include "core/text/CodePage.h"
#include "core/text/NextLine.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace dv {
namespace {

// The file's lines (split by nextLine), found and decoded one at a time: a list of every line
// would cost more memory than the lines' text. Reads either bytes in memory or a device, a chunk
// at a time, so that a file's bytes and the document made from them are not held at once.
class LineCursor
{
public:
    explicit LineCursor(const QByteArray &bytes) : m_view(bytes) {}
    explicit LineCursor(QIODevice *device) : m_device(device) {}

    void setCodePage(CodePage cp) { m_cp = cp; }
    bool atEnd()
    {
        if (m_pending || m_offset < m_view.size())
            return false;
        return !refill();
    }
    QString next()
    {
        ++m_lineNumber;
        if (m_pending)
            return *std::exchange(m_pending, std::nullopt);
        LineSpan span = nextLine(m_view, m_offset);
        // A line that runs to the end of the chunk may go on in the next one.
        while (span.next > m_view.size() && refill())
            span = nextLine(m_view, m_offset);
        m_offset = span.next;
        return decodeCodePage(span.line, m_cp);
    }
    // Back to the first line; possible until keepOnlyFromHere() is called.
    void rewind()
    {
        m_offset = m_lineNumber = 0;
        m_pending.reset();
    }
    // The lines before the current one will not be read again: a device's chunks may go.
    void keepOnlyFromHere() { m_mayRewind = false; }
    int lineNumber() const { return int(m_lineNumber); } // of the line last returned

    // Skips lines until one starts with one of the markers; returns which (its index), or -1 at
    // the end of the file. A search never runs past the structure marker: a file that lacks an
    // optional section still shows its items (-2, the marker stays unread).
    int skipUntil(std::initializer_list<const char *> markers)
    {
        while (!atEnd()) {
            QString line = next();
            if (line.startsWith(u"$StructureItems%") && std::data(markers)[0] != std::string_view("$StructureItems%")) {
                m_pending = std::move(line);
                --m_lineNumber;
                return -2;
            }
            int i = 0;
            for (const char *m : markers) {
                if (line.startsWith(QLatin1StringView(m)))
                    return i;
                ++i;
            }
        }
        return -1;
    }

private:
    // Appends the device's next chunk after the unread rest; false when nothing more came.
    bool refill()
    {
        if (!m_device || m_device->atEnd())
            return false;
        if (!m_mayRewind && m_offset > 0) {
            m_buffer.remove(0, m_offset);
            m_offset = 0;
        }
        constexpr qsizetype kChunk = 1 << 20;
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + kChunk);
        const qint64 got = m_device->read(m_buffer.data() + had, kChunk);
        m_buffer.resize(had + qMax<qint64>(got, 0));
        m_view = m_buffer;
        return got > 0;
    }

    QIODevice *m_device = nullptr;
    QByteArray m_buffer; // a device's chunks not yet read through
    QByteArrayView m_view; // the bytes in memory, or m_buffer
    qsizetype m_offset = 0;
    qsizetype m_lineNumber = 0;
    std::optional<QString> m_pending; // a line given back by skipUntil
    bool m_mayRewind = true;
    CodePage m_cp = CodePage::Cp1252;
};

const QString kEndSection = QStringLiteral("------");
const QString kTerminator = QStringLiteral("----------");

struct Abort
{
    ReadResult result;
};

std::optional<qint32> parseInt(const QString &text)
{
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

// Value after "Key:" and one blank; nullopt when the line does not carry the key.
// A record line "Key: value", split once at its first colon; the one space after the colon is not
// part of the value. A line without a colon has no key.
class KeyedLine
{
public:
    explicit KeyedLine(const QString &line) : m_line(line)
    {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            return;
        m_key = QStringView(line).left(colon);
        m_from = colon + 1;
        if (m_from < line.size() && line[m_from] == u' ')
            ++m_from;
    }
    bool is(QLatin1StringView key) const { return m_from > 0 && m_key == key; }
    QString value() const { return m_line.mid(m_from); }

private:
    const QString &m_line;
    QStringView m_key;
    qsizetype m_from = 0;
};

class Reader
{
public:
    Reader(LineCursor lines, Document &doc, const ReadOptions &options)
        : m_lines(std::move(lines)), m_doc(doc), m_options(options)
    {
    }

    ReadResult run();

private:
    qint32 intValue(const QString &value)
    {
        if (const auto v = parseInt(value))
            return *v;
        throw Abort{{ReadProblem::NotANumber, m_lines.lineNumber(), m_currentLine, {}}};
    }
    bool readHeader(); // false: the file ended before the structure
    bool readItemRecord(TStructItemData &item, bool *terminated);
    void readGermanKey(TStructItemData &item, const QString &line);

    LineCursor m_lines;
    Document &m_doc;
    const ReadOptions &m_options;
    DocumentVersionTraits m_traits{};
    QString m_currentLine;
    std::vector<std::unique_ptr<StructureNode>> m_nodes; // read, not yet placed
};

ReadResult Reader::run()
{
    StructureTree &tree = m_doc.structure.tree;
    ReadResult result;
    bool rootMade = false;
    try {
        if (!readHeader()) {
            result.problem = ReadProblem::EndedEarly;
            return result;
        }
        if (m_lines.skipUntil({"$StructureItems%", "------"}) != 0) {
            if (m_lines.atEnd())
                result.problem = ReadProblem::EndedEarly;
            return result;
        }
        m_doc.structure.LastItemId = -1;
        TStructItemData root;
        root.Type = ItemType::Root;
        root.Name = m_options.rootCaption;
        root.ID = 0;
        root.ShowIndex = -1;
        tree.createRoot(root);
        rootMade = true;
        std::unique_ptr<ResultLineDecoder> made;
        ResultLineDecoder *decoder = m_options.decoder;
        if (!decoder && m_options.decoderFor) {
            made = m_options.decoderFor(m_doc);
            decoder = made.get();
        }
        while (true) {
            // Each record is read straight into its node: a record is large, and moving it
            // twice (into a list, then into the tree) cost more than the reading itself.
            auto node = std::make_unique<StructureNode>();
            TStructItemData &item = node->item;
            bool terminated = false;
            const bool gotKey = readItemRecord(item, &terminated);
            if (!gotKey)
                break;
            if (!terminated)
                result.problem = ReadProblem::EndedEarly;
            // A result node without results is not created (nor one whose lines would all be
            // dropped when saving, so that a saved document reads back the same).
            if (isMeasurementType(item.Type) && item.FP_Strings.isEmpty() && displayLinesToWrite(item).isEmpty())
                continue;
            decodeResultLines(item, decoder, &m_doc.newFunctionFound);
            item.ResultCount = countLevel1Lines(item.ResText);
            item.FP_Strings.squeeze(); // no room kept for lines that will not come
            item.ResText.squeeze();
            m_nodes.push_back(std::move(node));
            if (!terminated)
                break;
        }
    } catch (const Abort &abort) {
        result = abort.result;
    }
    if (rootMade) {
        RebuildHierarchy(tree, std::move(m_nodes), m_options.unknownCaption);
        tree.root()->expanded = true;
        m_doc.structure.LastItemId = tree.count() - 1;
        markAttachments(m_doc);
    }
    return result;
}

bool Reader::readHeader()
{
    Document &d = m_doc;
    // Version: the first non-empty line, when it is a version line.
    d.version = 1;
    bool versionLine = false;
    while (!m_lines.atEnd()) {
        m_currentLine = m_lines.next();
        if (m_currentLine.isEmpty())
            continue;
        versionLine = m_currentLine.startsWith(u"Version");
        if (versionLine)
            d.version = intValue(m_currentLine.mid(9));
        break;
    }
    if (!versionLine)
        m_lines.rewind();
    m_lines.keepOnlyFromHere();
    m_traits = documentVersionTraits(d.version);

    // The code-page line; consumed whatever it holds.
    if (m_lines.atEnd())
        return false;
    m_currentLine = m_lines.next();
    if (m_currentLine.startsWith(u"CodePage")) {
        const qsizetype colon = m_currentLine.indexOf(u':');
        if (const auto cp = parseInt(colon < 0 ? QString() : m_currentLine.mid(colon + 1)))
            d.codePage = *cp;
    }
    m_lines.setCodePage(codePageFromNumber(d.codePage));

    const bool numbered = d.version >= 2;
    if (numbered) {
        const int found = m_lines.skipUntil({"$InstrumentData%", "------"});
        if (found == -1)
            return false;
        if (found == 0) {
            while (true) {
                if (m_lines.atEnd())
                    return false;
                const QString line = m_lines.next();
                if (line.startsWith(kEndSection))
                    break;
                if (line.size() < 2 || !line[0].isDigit())
                    continue;
                if (line[1] == u':' && line[0] != u'0')
                    d.instrumentField(line[0].digitValue()) = line.mid(3);
                else if (line.startsWith(u"10") || line.startsWith(u"11"))
                    d.instrumentField(line.left(2).toInt()) = line.mid(4);
            }
        }
    }

    int found = m_lines.skipUntil({"$HeaderOperator%", "****"});
    if (found == -1)
        return false;
    if (found == 0) {
        static const int kPositional[] = {DocHeader::Operator1, DocHeader::Operator2, DocHeader::Site1,
                                          DocHeader::Site2, DocHeader::Footer};
        int n = 0;
        while (!m_lines.atEnd()) {
            const QString line = m_lines.next();
            if (line.startsWith(kEndSection))
                break;
            if (!numbered) {
                d.headerField(kPositional[n++ % 5]) = line;
                continue;
            }
            if (line.size() >= 2 && line[0] >= u'1' && line[0] <= u'7')
                d.headerField(line[0].digitValue()) = line.mid(3);
        }
    }

    found = m_lines.skipUntil({"$HeaderInstrData%", "------"});
    if (found == 0) {
        static const int kPositional[] = {DocHeaderInstr::Name, DocHeaderInstr::Model, DocHeaderInstr::SerialNumber,
                                          DocHeaderInstr::FirmData};
        int n = 0;
        while (!m_lines.atEnd()) {
            const QString line = m_lines.next();
            if (line.startsWith(kEndSection))
                break;
            if (!numbered) {
                d.headerInstrumentField(kPositional[n++ % 4]) = line;
                continue;
            }
            if (line.isEmpty() || !line[0].isDigit())
                break;
            if (line[0] >= u'1' && line[0] <= u'4')
                d.headerInstrumentField(line[0].digitValue()) = line.mid(3);
        }
    }

    if (numbered) {
        const int endTable = m_lines.skipUntil({"$EndTableData%"});
        if (endTable == -1)
            return false;
        if (endTable == 0 && m_lines.skipUntil({"------"}) == -1)
            return false;
    }

    auto readComments = [this](const char *marker, QStringList &into) {
        // Only a found marker opens a comment list; without one nothing is taken as comments.
        if (m_lines.skipUntil({marker, "------"}) != 0)
            return;
        while (!m_lines.atEnd()) {
            const QString line = m_lines.next();
            if (line.startsWith(kEndSection))
                break;
            into << line;
        }
    };
    if (m_traits.reportComments)
        readComments("$ReportComments%", d.reportComments);
    if (m_traits.reportCommentLists) {
        readComments("$ReportComments_1%", d.reportCommentLists[0]);
        readComments("$ReportComments_2%", d.reportCommentLists[1]);
        readComments("$ReportComments_3%", d.reportCommentLists[2]);
        readComments("$ReportComments_4%", d.reportCommentLists[3]);
    }
    return true;
}

bool Reader::readItemRecord(TStructItemData &item, bool *terminated)
{
    // item is a fresh record.
    item.Type = -1;
    item.ProtVer = 0;
    item.StatusSource = 5;
    *terminated = false;
    bool gotKey = false;
    while (!m_lines.atEnd()) {
        const QString line = m_lines.next();
        m_currentLine = line;
        if (line.startsWith(kTerminator)) {
            *terminated = true;
            break;
        }
        if (line.isEmpty())
            continue;
        const KeyedLine kv(line);
        if (kv.is(QLatin1StringView("ID"))) {
            item.ID = intValue(kv.value());
            gotKey = true;
        } else if (kv.is(QLatin1StringView("PID"))) {
            item.PID = intValue(kv.value());
        } else if (kv.is(QLatin1StringView("BID"))) {
            item.BID = intValue(kv.value());
        } else if (kv.is(QLatin1StringView("Name"))) {
            item.Name = kv.value();
        } else if (kv.is(QLatin1StringView("Type"))) {
            item.Type = intValue(kv.value());
            gotKey = true;
        } else if (kv.is(QLatin1StringView("ProtVer"))) {
            item.ProtVer = intValue(kv.value());
        } else if (kv.is(QLatin1StringView("ResText"))) {
            QString text = kv.value();
            if (text.startsWith(u'D')) {
                text = dateRecordToDisplayLine(text);
            } else if (text.startsWith(u'A')) {
                const int status = autoSeqStatus(text);
                if (status >= 0)
                    item.StatusSource = quint8(status);
            }
            item.ResText << text;
        } else if (kv.is(QLatin1StringView("FP_String"))) {
            // Every raw line is kept (only those beginning with "F" are decoded); lines of an
            // item that turns out not to be a result node are dropped below.
            item.FP_Strings << kv.value();
        } else if (kv.is(QLatin1StringView("GraphString"))) {
            if (m_traits.graphString)
                item.GraphString = kv.value();
        } else if (m_traits.germanReport) {
            readGermanKey(item, line);
        }
    }
    // Raw lines belong to result nodes only, whichever comes first in the record: the type or the
    // lines.
    if (!isMeasurementType(item.Type))
        item.FP_Strings.clear();
    return gotKey;
}

void Reader::readGermanKey(TStructItemData &item, const QString &line)
{
    TProtocolData_DE &de = item.ProtData_DE;
    auto edits = [&de](const QString &value, int offset, int limit) {
        const QStringList values = splitReportValues(value);
        for (int k = 0; k < values.size() && k < limit; ++k)
            de.setEditText(offset + k + 1, DecodeLineBreaks(values[k]));
    };
    auto checks = [&de](const QString &value, int offset, int limit) {
        const QStringList values = splitReportValues(value);
        for (int k = 0; k < values.size() && k < limit; ++k) {
            if (values[k] == u"1")
                de.setCheckFlag(offset + k + 1, 1);
            else if (values[k] == u"0")
                de.setCheckFlag(offset + k + 1, 0);
        }
    };
    const int type = item.Type;
    const KeyedLine kv(line);
    if (kv.is(QLatin1StringView("ShowIndex"))) {
        item.ShowIndex = intValue(kv.value());
        return;
    }
    if (kv.is(QLatin1StringView("Created"))) {
        const QString created = kv.value();
        if (created == u"True")
            de.Created = true;
        else if (created == u"False")
            de.Created = false;
        return;
    }
    if (type == ItemType::Object) {
        if (kv.is(QLatin1StringView("EditBox_DE_P1")))
            edits(kv.value(), 0, 29);
        else if (kv.is(QLatin1StringView("CheckBox_DE_P1")))
            checks(kv.value(), 0, 84);
        else if (kv.is(QLatin1StringView("EditBox_DE_P4")))
            edits(kv.value(), 94, 4);
        return;
    }
    if (type != ItemType::Block)
        return;
    if (kv.is(QLatin1StringView("EditBox_DE_P2"))) {
        edits(kv.value(), 29, 5);
    } else if (kv.is(QLatin1StringView("CheckBox_DE_P2"))) {
        checks(kv.value(), 77, 2);
    } else if (kv.is(QLatin1StringView("EditBox_DE_P3"))) {
        edits(kv.value(), 34, 60);
    } else if (kv.is(QLatin1StringView("CheckBox_DE_P3"))) {
        checks(kv.value(), 79, 8);
    } else if (kv.is(QLatin1StringView("DeviceArr_DE_P3"))) {
        const QList<QStringList> rows = splitDeviceRows(kv.value());
        for (int r = 0; r < rows.size() && r < TProtocolData_DE::kDeviceRows; ++r)
            for (int c = 0; c < rows[r].size() && c < TProtocolData_DE::kDeviceColumns; ++c)
                de.setDeviceCell(r, c, DecodeLineBreaks(rows[r][c]));
    } else if (line.startsWith(u"ArrProtVals_DE_P2")) {
        const qsizetype colon = line.indexOf(u':');
        const auto row = parseInt(line.mid(17, colon - 17));
        if (colon < 0 || !row || *row != de.Rows.size())
            return;
        qsizetype from = colon + 1;
        if (from < line.size() && line[from] == u' ')
            ++from;
        const QStringList values = splitReportValues(line.mid(from));
        TFuseRCD_PrVal_DE r;
        for (int k = 0; k < values.size(); ++k) {
            const QString cell = DecodeLineBreaks(values[k]);
            if (k < 19)
                r.Columns[size_t(k)] = cell;
            else if (k == 19)
                r.CircuitKey = parseInt(cell).value_or(0);
            else if (k == 20)
                r.NumberText = cell;
        }
        de.Rows << r;
    }
}

} // namespace

ReadResult ReadDocument(const QByteArray &bytes, Document &doc, const ReadOptions &options)
{
    Reader reader(LineCursor(bytes), doc, options);
    return reader.run();
}

ReadResult readDocumentFile(const QString &path, Document &doc, const ReadOptions &options)
{
    // Taken before the read: a file replaced meanwhile looks changed at the next save.
    const FileStamp stamp = FileStamp::of(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.problem = ReadProblem::CannotOpen;
        r.systemError = f.errorString();
        return r;
    }
    // Read a chunk at a time: the file's bytes are not kept beside the document made of them.
    doc.path = path;
    doc.hasFile = true;
    Reader reader(LineCursor(&f), doc, options);
    ReadResult r = reader.run();
    if (f.error() != QFileDevice::NoError) {
        // Unreadable part way through: nothing of it is taken for the document.
        doc.structure.tree.clear();
        doc.path.clear();
        doc.hasFile = false;
        r = ReadResult{};
        r.problem = ReadProblem::CannotOpen;
        r.systemError = f.errorString();
        return r;
    }
    doc.diskStamp = stamp;
    doc.modified = false;
    return r;
}

void RebuildHierarchy(StructureTree &tree, std::vector<std::unique_ptr<StructureNode>> nodes,
                      const QString &unknownCaption)
{
    StructureNode *root = tree.root();
    if (!root)
        return;
    const int n = int(nodes.size());
    // Only the keys are read while the order is worked out; the records move with their nodes.
    auto items = [&nodes](size_t i) -> const TStructItemData & { return nodes[i]->item; };
    constexpr int kRoot = -1, kUnknown = -2;

    QHash<qint32, int> firstById;
    firstById.reserve(n);
    for (int i = 0; i < n; ++i)
        if (!firstById.contains(items(size_t(i)).ID))
            firstById.insert(items(size_t(i)).ID, i);

    std::vector<int> parent(size_t(n), kRoot);
    for (int i = 0; i < n; ++i) {
        const qint32 pid = items(size_t(i)).PID;
        if (pid == -1)
            continue;
        const int p = firstById.value(pid, kUnknown);
        parent[size_t(i)] = p == i ? kUnknown : p;
    }

    // A chain of parents that runs in a circle: the item met last in the file would have to go
    // inside its own subtree, so it goes to the substitute instead.
    std::vector<char> state(size_t(n), 0); // 0 new, 1 on the current path, 2 settled
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        int at = i;
        path.clear();
        while (at >= 0 && state[size_t(at)] == 0) {
            state[size_t(at)] = 1;
            path.push_back(at);
            at = parent[size_t(at)];
        }
        if (at >= 0 && state[size_t(at)] == 1) {
            // The circle is the part of the path from 'at' on.
            int last = at;
            for (auto it = std::find(path.begin(), path.end(), at); it != path.end(); ++it)
                last = std::max(last, *it);
            parent[size_t(last)] = kUnknown;
        }
        for (int p : path)
            state[size_t(p)] = 2;
    }

    // Children of every item (and of the root and the substitute) in file order; an item's
    // children are one run in a single list (no list per item: a document has many items).
    std::vector<int> firstChild(size_t(n) + 1, 0);
    std::vector<int> childList(static_cast<size_t>(n));
    std::vector<int> rootChildren, unknownChildren;
    for (int i = 0; i < n; ++i)
        if (const int p = parent[size_t(i)]; p >= 0)
            ++firstChild[size_t(p) + 1];
    for (size_t i = 0; i < size_t(n); ++i)
        firstChild[i + 1] += firstChild[i];
    {
        std::vector<int> filled(firstChild.begin(), firstChild.end() - 1);
        for (int i = 0; i < n; ++i) {
            const int p = parent[size_t(i)];
            if (p >= 0)
                childList[size_t(filled[size_t(p)]++)] = i;
            else
                (p == kRoot ? rootChildren : unknownChildren).push_back(i);
        }
    }
    auto children = [&](int i) {
        return std::span<const int>(childList.data() + firstChild[size_t(i)],
                                    size_t(firstChild[size_t(i) + 1] - firstChild[size_t(i)]));
    };

    // Sibling order by the previous-sibling chain.
    auto ordered = [&items](std::span<const int> kids) {
        if (kids.size() < 2)
            return std::vector<int>(kids.begin(), kids.end());
        QHash<qint32, int> byBid; // first child in file order with that previous-sibling ID
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            byBid.insert(items(size_t(*it)).BID, int(it.base() - kids.begin() - 1));
        std::vector<int> out;
        std::vector<char> placed(kids.size(), 0);
        qint32 previous = -1;
        while (out.size() < kids.size()) {
            const auto it = byBid.constFind(previous);
            if (it == byBid.constEnd() || placed[size_t(*it)])
                break;
            placed[size_t(*it)] = 1;
            out.push_back(kids[size_t(*it)]);
            previous = items(size_t(kids[size_t(*it)])).ID;
        }
        for (size_t k = 0; k < kids.size(); ++k)
            if (!placed[k])
                out.push_back(kids[k]);
        return out;
    };

    // Build depth first without recursion.
    std::vector<std::pair<int, StructureNode *>> stack;
    auto push = [&](std::span<const int> kids, StructureNode *into) {
        const std::vector<int> order = ordered(kids);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            stack.emplace_back(*it, into);
    };
    auto drain = [&] {
        while (!stack.empty()) {
            const auto [i, into] = stack.back();
            stack.pop_back();
            StructureNode *node = tree.adoptChild(into, std::move(nodes[size_t(i)]));
            push(children(i), node);
        }
    };
    if (!unknownChildren.empty()) {
        TStructItemData data;
        data.Type = ItemType::Root;
        data.Name = unknownCaption;
        data.ID = -1;
        push(unknownChildren, tree.addChild(root, data));
        drain();
    }
    push(rootChildren, root);
    drain();
}

} // namespace dv
