/*
 * Builds the item tree of a record-path download from location lines. It makes one structure node
 * per distinct position plus every missing ancestor, then applies names from name lines, then sets
 * IDs and sibling order, then adds one measurement node per record, and finally writes each node's
 * lines. The calls run in that order on one Synthesis: buildStructureNodes, applyNameLine for each
 * name line, finishSynthesis, writeRecordPathNodes. A node is identified by its four level
 * numbers; its level is its deepest non-zero number, and its parent has the same numbers with that
 * one zeroed.
 */
#include "DownloadStructure.h"

#include "core/instrument/InstrumentTable.h"

#include <QHash>
#include <algorithm>
#include <cctype>

namespace dv {

namespace {

// Instrument location code -> item type.
const QHash<int, int> &instrumentToItem()
{
    // Each item type appears only once among the values, so the reverse lookup in
    // instrumentCodeOfItemType has a single answer.
    static const QHash<int, int> table = {
        {1, 1},   {2, 30},  {3, 2},   {4, 31},  {5, 5},   {6, 33},  {7, 42},  {8, 34},  {9, 36},
        {10, 37}, {11, 38}, {12, 39}, {13, 40}, {14, 41}, {19, 15}, {20, 16}, {21, 17}, {22, 14},
        {23, 6},  {24, 3},  {25, 4},  {26, 7},  {27, 8},  {28, 9},  {29, 10}, {30, 11}, {31, 12},
        {32, 13}, {34, 44}, {35, 45}, {36, 46}, {37, 47},
    };
    return table;
}

int fixedNumber(const QByteArray &line, int position, int length)
{
    bool ok = false;
    // position is 1-based: position 3 with length 3 reads the third to fifth characters. Anything
    // that is not a number, including an empty slice, gives -1.
    const int v = line.mid(position - 1, length).trimmed().toInt(&ok);
    return ok ? v : -1;
}

// The ";" fields of a line up to its "!"; a field counts only when a ";" follows it.
QList<QByteArray> countedFields(const QByteArray &line)
{
    QByteArray body = line;
    const qsizetype bang = body.indexOf('!');
    if (bang >= 0)
        body.truncate(bang);
    QList<QByteArray> fields = body.split(';');
    // For "P2;4;1;2;!x" the body "P2;4;1;2;" splits into five parts, and the empty last part goes,
    // leaving four fields; a line without ";" yields none.
    fields.removeLast(); // the text after the last ";"
    return fields;
}

using Numbers = std::array<int, 4>;

quint64 key(const Numbers &n)
{
    return quint64(quint16(n[0])) | quint64(quint16(n[1])) << 16 | quint64(quint16(n[2])) << 32 | quint64(quint16(n[3])) << 48;
}

qsizetype findNode(const QList<DownloadNode> &nodes, const Numbers &n)
{
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (!nodes[i].measurement && nodes[i].numbers == n)
            return i;
    return -1;
}

void addNode(QList<DownloadNode> &nodes, const Numbers &n, const QByteArray &locationLine, const Numbers &codes, int type)
{
    // A duplicate is ignored: the first node at those numbers keeps its location line, codes and
    // type.
    if (findNode(nodes, n) >= 0)
        return;
    DownloadNode node;
    node.numbers = n;
    node.codes = codes;
    node.locationLine = locationLine;
    node.type = type;
    nodes << node;
}

QString label(const TextOf &text, const char *key, int n)
{
    return text(key) + QString::number(n);
}

struct NodeLines
{
    QString name; // without "Name: "; null: no name line
    int type = -1; // -1: no type line
};

// The name and type of a structure node by the location code of its own level.
NodeLines byLocationCode(int level, int code, const Numbers &l, bool fourLevels, const NodeStyle &style, const TextOf &text)
{
    const int n = level >= 1 ? l[size_t(level - 1)] : 0;
    switch (level) {
    case 1:
        if (code == 1) return {label(text, "labObject_15", n), 1};
        if (code == 2) return {label(text, "labObject_15", n), 30};
        if (code == 16) return {text("labObject_15") + u' ' + QString::number(n), 1};
        if (code == 34 && fourLevels) return {QStringLiteral("EVSE") + QString::number(n), 44};
        break;
    case 2:
        if (code == 3) return {label(text, "labBlock_15", n), 2};
        if (code == 4) return {label(text, "labDistBoard_15", n), 31};
        if (code == 17) return {text("labLocation_15") + QStringLiteral("1  ") + QString::number(n), 12};
        if (code == 19) return {label(text, "labInverter_15", n), 15};
        if (code == 23 && fourLevels) return {QStringLiteral("DUT") + QString::number(n), 2};
        if (code == 35 && fourLevels) return {QStringLiteral("LEVEL1") + QString::number(n), 45};
        break;
    case 3: {
        static const char *const services[] = {"labEarthElectr_15", "labEarthCond_15", "labWaterServ_15", "labOilServ_15",
                                               "labLightProt_15", "labGasServ_15", "labStructSteel_15", "labOtherServ_15"};
        static const int serviceTypes[] = {42, 34, 36, 37, 38, 39, 40, 41};
        if (code == 5) return {label(text, "labFuse_15", n), 5};
        // The circuit label subtracts 8 and never goes below 0: number 11 is written as circuit 3.
        if (code == 6) return {label(text, "labCicuit_15", qMax(0, n - 8)), 33};
        // Codes 7 to 14 pick the service by code - 7, so code 9 takes the third entry; these names
        // carry no number.
        if (code >= 7 && code <= 14) return {text(services[code - 7]), serviceTypes[code - 7]};
        if (code == 18) return {text("labLocation_15") + QStringLiteral("2  ") + QString::number(n), 13};
        if (code == 20) return {label(text, "labPanel_15", n), 16};
        if (code == 21) return {label(text, "labString_15", n), 17};
        if (code == 24 && fourLevels) return {QStringLiteral("LINE") + QString::number(n), 5};
        if (code == 36 && fourLevels) return {QStringLiteral("LEVEL2") + QString::number(n), 46};
        break;
    }
    case 4: {
        const bool hungarian = style.firmwareVariant == QLatin1String("HUNGARIAN");
        // The Hungarian variant numbers connections in pairs, rounding up: 5 and 6 both give 3.
        const int c = hungarian ? (n + 1) / 2 : n;
        if (code == 20) return {label(text, "labPanel_15", n), 16};
        if (code == 22) return {label(text, "labConnection_15", c), 14};
        if (code == 33 && hungarian) return {label(text, "labFixConnection_15", c), 14};
        if (code == 37) return {QStringLiteral("LEVEL3") + QString::number(n), 47};
        break;
    }
    default:
        break;
    }
    // No match: a null name and type -1, so the writer adds neither line.
    return {};
}

} // namespace

int DownloadNode::level() const
{
    // For {2,3,0,0} the level is 2; a gap such as {2,0,4,0} still gives 3, and all zeros give 0.
    for (int i = 3; i >= 0; --i)
        if (numbers[size_t(i)] != 0)
            return i + 1;
    return 0;
}

int itemTypeOfInstrumentCode(int code)
{
    return instrumentToItem().value(code, 22);
}

int instrumentCodeOfItemType(int type)
{
    for (auto it = instrumentToItem().cbegin(); it != instrumentToItem().cend(); ++it)
        if (it.value() == type)
            return it.key();
    return -1;
}

Location parseLocationLine(const QByteArray &line)
{
    Location loc;
    // "P;" lines use fixed columns: three-character numbers at 3, 7 and 11, and two-character
    // codes at 15, 18 and 21. Unreadable or negative values become 0, and the line is valid when
    // the first number column reads as a number.
    if (line.startsWith("P;")) {
        for (int i = 0; i < 3; ++i) {
            loc.numbers[size_t(i)] = qMax(0, fixedNumber(line, 3 + 4 * i, 3));
            loc.codes[size_t(i)] = qMax(0, fixedNumber(line, 15 + 3 * i, 2));
        }
        loc.valid = fixedNumber(line, 3, 3) >= 0;
    } else if (line.startsWith("P2")) {
        const QList<QByteArray> f = countedFields(line);
        for (int i = 0; i < 4; ++i) {
            const qsizetype at = 2 + 2 * i; // fields 3, 5, 7, 9 (1-based)
            if (at < f.size())
                loc.numbers[size_t(i)] = qMax(0, f[at].trimmed().toInt());
            if (at + 1 < f.size())
                loc.codes[size_t(i)] = qMax(0, f[at + 1].trimmed().toInt());
        }
        loc.valid = f.size() > 2;
    }
    return loc;
}

Synthesis buildStructureNodes(QList<DownloadRecord> &records, const QString &identLine12)
{
    Synthesis s;
    bool ok = false;
    const int identLevels = identLine12.trimmed().toInt(&ok);
    // The ident line's number is only a fallback: the first record's format overrides it, so it
    // stands only when there are no records or the format is unknown.
    s.levels = ok ? identLevels : 3;
    // Lines of the "P3" form are "P2" lines with a longer head.
    for (DownloadRecord &r : records)
        if (r.locationLine.startsWith("P3"))
            r.locationLine = "P2" + r.locationLine.mid(8);
    if (records.isEmpty())
        return s;
    // Only the first record chooses between the three-level and four-level rules; later records
    // are parsed by their own prefix. "P2;4;..." gives four levels, and a non-digit in that place
    // gives 3.
    const QByteArray &first = records.first().locationLine;
    bool four = false;
    if (first.startsWith("P2")) {
        const char c = first.size() > 3 ? first[3] : '\0';
        s.levels = std::isdigit(uchar(c)) ? c - '0' : 3;
        four = true;
    } else if (first.startsWith("P;")) {
        s.levels = 3;
    } else {
        return s;
    }
    s.structureBuilt = true;
    s.fourLevelRules = four;
    QList<DownloadNode> &nodes = s.nodes;
    if (!four) {
        // Under the three-level rules the own node of each record comes first, then its ancestors:
        // record 1/2/3 yields {1,2,3}, {1,2,0} and {1,0,0}. Ancestors inherit the location line
        // and codes of the child that caused them.
        for (const DownloadRecord &r : records) {
            const Location loc = parseLocationLine(r.locationLine);
            addNode(nodes, {loc.numbers[0], loc.numbers[1], loc.numbers[2], 0}, r.locationLine, loc.codes, -1);
        }
        const qsizetype own = nodes.size();
        for (qsizetype i = 0; i < own; ++i) {
            const DownloadNode n = nodes[i];
            if (n.numbers[2] != 0)
                addNode(nodes, {n.numbers[0], n.numbers[1], 0, 0}, n.locationLine, n.codes, -1);
        }
        // The size is read on each round, so the level-2 nodes just added are visited too and get
        // their level-1 parents.
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const DownloadNode n = nodes[i];
            if (n.numbers[2] == 0 && n.numbers[1] != 0)
                addNode(nodes, {n.numbers[0], 0, 0, 0}, n.locationLine, n.codes, -1);
        }
    } else {
        for (const DownloadRecord &r : records) {
            const Location loc = parseLocationLine(r.locationLine);
            DownloadNode probe;
            probe.numbers = loc.numbers;
            const int level = probe.level();
            // The type is the location code of the node's own level; a position with all numbers
            // zero gets -1.
            addNode(nodes, loc.numbers, r.locationLine, loc.codes, level > 0 ? loc.codes[size_t(level - 1)] : -1);
        }
        // Deepest first: {1,2,3,4} adds {1,2,3,0} with codes[2] at up 3, then {1,2,0,0} and
        // {1,0,0,0} in later passes, because each pass rereads the list's size.
        for (int up = 3; up >= 1; --up) {
            // every node with a number on level up+1 gets its parent on level up
            for (qsizetype i = 0; i < nodes.size(); ++i) {
                const DownloadNode n = nodes[i];
                if (n.numbers[size_t(up)] == 0)
                    continue;
                Numbers p = n.numbers;
                for (int j = up; j < 4; ++j)
                    p[size_t(j)] = 0;
                addNode(nodes, p, n.locationLine, n.codes, n.codes[size_t(up - 1)]);
            }
        }
    }
    // Under the three-level rules types are cleared, so the writer derives them from location
    // codes; four-level types stay.
    for (DownloadNode &n : nodes) {
        n.name.clear();
        if (!four)
            n.type = -1;
    }
    return s;
}

bool applyNameLine(Synthesis &s, const QByteArray &line)
{
    Numbers numbers{};
    int code = -1;
    QString name;
    // "S;" uses the columns of "P;" and takes the name from the sixth ";" field; the fourth number
    // stays 0.
    if (line.startsWith("S;")) {
        for (int i = 0; i < 3; ++i)
            numbers[size_t(i)] = fixedNumber(line, 3 + 4 * i, 3);
        code = fixedNumber(line, 15, 2);
        name = QString::fromLatin1(line.split(';').value(5));
    } else if (line.startsWith("S2")) {
        const QList<QByteArray> f = countedFields(line);
        // "S2" needs eight counted fields: numbers in the third to sixth, the code in the seventh
        // and the name in the eighth. A non-number reads as 0 here.
        if (f.size() < 8)
            return false;
        for (int i = 0; i < 4; ++i)
            numbers[size_t(i)] = f[2 + i].trimmed().toInt();
        code = f[6].trimmed().toInt();
        name = QString::fromLatin1(f[7]);
    } else {
        return false;
    }
    if (std::any_of(numbers.begin(), numbers.end(), [](int n) { return n < 0; }) || numbers[0] == 0)
        return false;
    const qsizetype at = findNode(s.nodes, numbers);
    // A name line for a known position names that node; an unknown position adds a node with no
    // location line or codes. Either way named is set.
    if (at >= 0) {
        s.nodes[at].name = name;
        s.nodes[at].type = itemTypeOfInstrumentCode(code);
        s.nodes[at].named = true;
        return true;
    }
    DownloadNode n;
    n.numbers = numbers;
    n.name = name;
    n.type = itemTypeOfInstrumentCode(code);
    n.named = true;
    s.nodes << n;
    return true;
}

void numberStructureNodes(QList<DownloadNode> &nodes)
{
    QHash<quint64, int> idOf;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        nodes[i].id = int(i);
        idOf.insert(key(nodes[i].numbers), int(i));
    }
    QHash<int, QList<int>> childrenOf; // parent ID -> child positions in list order
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        DownloadNode &n = nodes[i];
        const int level = n.level();
        n.parentId = -1;
        // The parent has the same numbers with the own level zeroed. A node on level 0 or 1, or
        // one whose parent is missing, gets -1 and joins the roots.
        if (level > 1) {
            Numbers p = n.numbers;
            p[size_t(level - 1)] = 0;
            n.parentId = idOf.value(key(p), -1);
        }
        childrenOf[n.parentId] << int(i);
    }
    for (auto it = childrenOf.begin(); it != childrenOf.end(); ++it) {
        QList<int> &kids = it.value();
        // Siblings are ordered by their own-level number, and equal numbers keep list order. For
        // own numbers 3, 1, 2, the node numbered 1 gets previousId -1, node 2 gets 1's ID and node
        // 3 gets 2's.
        std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) {
            const DownloadNode &x = nodes[a];
            const DownloadNode &y = nodes[b];
            const int lx = qMax(1, x.level());
            const int ly = qMax(1, y.level());
            return x.numbers[size_t(lx - 1)] < y.numbers[size_t(ly - 1)];
        });
        int previous = -1;
        for (int k : kids) {
            nodes[k].previousId = previous;
            previous = nodes[k].id;
        }
    }
}

void appendMeasurementNode(QList<DownloadNode> &nodes, const Numbers &numbers, int k, DownloadNode m)
{
    // The parent is the first structure node at exactly the record's numbers, while every
    // structure node is counted.
    qsizetype parent = -1;
    int structureCount = 0;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes[i].measurement)
            continue;
        ++structureCount;
        if (parent < 0 && nodes[i].numbers == numbers)
            parent = i;
    }
    // Measurement IDs start at 5000; a structure that large moves them beyond its own IDs.
    const int base = qMax(5000, structureCount);
    m.measurement = true;
    m.numbers = numbers;
    // With 120 structure nodes the k-th measurement gets 5000 + k; with 6000 structure nodes it
    // gets 6000 + k.
    m.id = base + k;
    m.parentId = parent >= 0 ? nodes[parent].id : -1;
    if (parent >= 0) {
        // A measurement's previousId is one less than its parent's measurementsBelow, taken before
        // this measurement is counted.
        m.previousId = nodes[parent].measurementsBelow - 1;
        ++nodes[parent].measurementsBelow;
    }
    nodes << m;
}

void finishSynthesis(Synthesis &s, const QList<DownloadRecord> &records)
{
    // Structure IDs are fixed before measurements are added, because each measurement's parentId
    // is copied from its parent's ID.
    numberStructureNodes(s.nodes);
    int k = 0;
    for (const DownloadRecord &r : records) {
        // Records without a location line are skipped and use no k, so measurement IDs stay
        // consecutive.
        if (r.locationLine.isEmpty())
            continue;
        const Location loc = parseLocationLine(r.locationLine);
        Numbers numbers = loc.numbers;
        DownloadNode m;
        m.name = r.name;
        m.resultLine = r.resultLine;
        m.autoLine = r.autoLine;
        m.functionLines = r.functionLines;
        m.protVer = r.protVer;
        m.graphText = r.graphText;
        appendMeasurementNode(s.nodes, numbers, k++, m);
    }
}

QStringList identityLines(const DownloadNode &n)
{
    return {QStringLiteral("ID: ") + QString::number(n.id), QStringLiteral("PID: ") + QString::number(n.parentId),
            QStringLiteral("BID: ") + QString::number(n.previousId)};
}

QStringList writeRecordPathNodes(const Synthesis &s, const NodeStyle &style, const TextOf &text)
{
    QStringList out;
    const bool simple = modelCan(style.modelKey, PlainNodes);
    const bool fourLevels = s.fourLevelRules;
    int position = 0;
    // Each node writes its ID, PID and BID lines, then its name and type lines, then a separator
    // numbered by its 1-based position among all nodes.
    for (const DownloadNode &n : s.nodes) {
        out << identityLines(n);
        if (n.measurement) {
            QList<QByteArray> functions = n.functionLines;
            QByteArray graph = n.graphText;
            if (simple) {
                // Simple measurements are always type 23 and write no ProtVer, automatic result or
                // graph lines.
                out << QStringLiteral("Name: ") + n.name << QStringLiteral("Type: 23")
                    << QStringLiteral("ResText: ") + QString::fromLatin1(n.resultLine);
                for (const QByteArray &f : functions)
                    out << QStringLiteral("FP_String: ") + QString::fromLatin1(f);
            } else {
                int type = 23;
                if (!functions.isEmpty()) {
                    QByteArray &first = functions.first();
                    // The head is characters 2 to 6 of the first function line. For heads 202, 204
                    // and 206, the line is cut after its 16th, 22nd or 28th ";". The rest replaces
                    // graphText, prefixed with those three digits and ";".
                    const QByteArray head = first.mid(2, 5);
                    int cutAfter = 0;
                    if (head == "202;2")
                        cutAfter = 16;
                    else if (head == "204;2")
                        cutAfter = 22;
                    else if (head == "206;2")
                        cutAfter = 28;
                    // Type 24 for those heads, or for "66;5" at character 2, even when too few ";"
                    // leave the line uncut.
                    if (first.mid(2, 4) == "66;5" || cutAfter > 0)
                        type = 24;
                    if (cutAfter > 0) {
                        qsizetype at = -1;
                        for (int i = 0; i < cutAfter; ++i) {
                            at = first.indexOf(';', at + 1);
                            if (at < 0)
                                break;
                        }
                        if (at >= 0) {
                            graph = first.mid(2, 3) + ';' + first.mid(at + 1);
                            first.truncate(at + 1);
                        }
                    }
                }
                out << QStringLiteral("Name: ") + n.name << QStringLiteral("Type: %1").arg(type);
                if (n.protVer > 1)
                    out << QStringLiteral("ProtVer: %1").arg(n.protVer);
                out << QStringLiteral("ResText: ") + QString::fromLatin1(n.resultLine);
                if (!n.autoLine.isEmpty())
                    out << QStringLiteral("ResText: ") + QString::fromLatin1(n.autoLine);
                for (const QByteArray &f : functions)
                    out << QStringLiteral("FP_String: ") + QString::fromLatin1(f);
                if (!graph.isEmpty())
                    out << QStringLiteral("GraphString: ") + QString::fromLatin1(graph);
            }
        } else if (simple) {
            const int level = n.level();
            const int l = level >= 1 ? n.numbers[size_t(level - 1)] : 0;
            // Instrument code "53" switches levels 2 and 3 to the lightning labels and types;
            // level 0 or a fourth level writes no name or type.
            const bool lightning = style.instrCode == QLatin1String("53");
            if (level == 1)
                out << QStringLiteral("Name: ") + label(text, "labObject_15", l) << QStringLiteral("Type: 1");
            else if (level == 2)
                out << QStringLiteral("Name: ") + label(text, lightning ? "labLightRod_15" : "labBlock_15", l)
                    << (lightning ? QStringLiteral("Type: 3") : QStringLiteral("Type: 2"));
            else if (level == 3)
                out << QStringLiteral("Name: ") + label(text, lightning ? "labElectrode_15" : "labFuse_15", l)
                    << (lightning ? QStringLiteral("Type: 7") : QStringLiteral("Type: 5"));
        } else if (n.named && !n.name.isEmpty() && n.type >= 0) {
            // itemTypeOfInstrumentCode never gives a negative type, so only an empty name sends a
            // named node to the fallback below.
            out << QStringLiteral("Name: ") + n.name << QStringLiteral("Type: %1").arg(n.type);
        } else {
            const int level = n.level();
            int code = -1;
            // Four-level nodes hold their own-level code as their type. Three-level nodes reread
            // it from the location line they came from, and a fourth level has none, which writes
            // no lines.
            if (fourLevels)
                code = n.type;
            else if (level >= 1 && level <= 3)
                code = parseLocationLine(n.locationLine).codes[size_t(level - 1)];
            const NodeLines lines = byLocationCode(level, code, n.numbers, fourLevels, style, text);
            if (!lines.name.isNull())
                out << QStringLiteral("Name: ") + lines.name;
            if (lines.type >= 0)
                out << QStringLiteral("Type: %1").arg(lines.type);
        }
        out << QStringLiteral("----------") + QString::number(++position);
    }
    return out;
}

} // namespace dv
