// The instrument's side of the download paths: its memory as record lines ("MR1"), names
// ("MN1"), the object stream ("MST") and result blocks ("MRA") of the older models, framed binary
// records ("MRE"/"MRG") and 21-byte single-character records. The faults of stored records
// (SER2, wrong check values, a record broken off) are played here.
#include "SimEngine.h"
#include "SimLineCheck.h"

#include <QHash>

namespace dvsim {

namespace {

QByteArray hex(int value)
{
    QByteArray h = QByteArray::number(value, 16).toUpper();
    return h.size() < 2 ? h.rightJustified(2, '0') : h;
}

QByteArray withCheck(const QByteArray &line) { return withLineCheck(line); }

QByteArray withWrongCheck(const QByteArray &line) { return withWrongLineCheck(line); }

QByteArray three(int n)
{
    return QByteArray::number(n).rightJustified(3, '0');
}

QByteArray two(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// Instrument type code -> item type, as the older models store an object's type.
int itemTypeOf(int code)
{
    static const QHash<int, int> table = {
        {1, 1},   {2, 30},  {3, 2},   {4, 31},  {5, 5},   {6, 33},  {7, 42},  {8, 34},  {9, 36},
        {10, 37}, {11, 38}, {12, 39}, {13, 40}, {14, 41}, {19, 15}, {20, 16}, {21, 17}, {22, 14},
        {23, 6},  {24, 3},  {25, 4},  {26, 7},  {27, 8},  {28, 9},  {29, 10}, {30, 11}, {31, 12},
        {32, 13}, {34, 44}, {35, 45}, {36, 46}, {37, 47},
    };
    return table.value(code, 22);
}

// A title the older models show in the note line of a result block.
QByteArray functionTitle(const QByteArray &functionLine)
{
    switch (functionLine.split(';').value(1).toInt()) {
    case 51: return "Voltage";
    case 52: return "Line impedance";
    case 53: return "Loop impedance";
    case 54: return "RCD";
    case 55: return "Insulation";
    case 56: return "Continuity";
    case 73: return "Earth resistance";
    default: return "Measurement";
    }
}

quint8 bcd(int v)
{
    return quint8(((v / 10) % 10) << 4 | (v % 10));
}

// A measured value of the single-character family: unit code, decimals, four digits.
QByteArray charValue(int unit, int decimals, int digits, bool greater = false)
{
    QByteArray v(3, '\0');
    v[0] = char((greater ? 0x80 : 0) | (unit & 0x0F) << 3 | (decimals & 0x07));
    v[1] = char(bcd(digits / 100));
    v[2] = char(bcd(digits % 100));
    return v;
}

} // namespace

// Rewrites a function line into the numbering of the instrument played: those that prefix "5"
// to the functions 51..59 leave it away.
QByteArray SimEngine::instrumentFunctionLine(const QByteArray &line) const
{
    QByteArray l = line.endsWith(';') ? line.chopped(1) : line;
    const int code = m_instrument.value("Code").toInt();
    const bool prefixes = (code >= 51 && code <= 54) || code == 70 || code == 72 || code == 73 || (code >= 80 && code <= 86);
    if (prefixes && l.size() > 4 && l[2] == '5' && l[3] >= '1' && l[3] <= '9' && l[4] == ';')
        l.remove(2, 1);
    return l;
}

QByteArray SimEngine::recordLines(int index)
{
    if (index < 0 || index >= m_memory.results.size())
        return "SER2\r";
    const SimResult &r = m_memory.results[index];
    const QList<const SimLocation *> path = m_memory.path(r.locationId);
    if (path.isEmpty())
        return "SER2\r";
    const SimLocation &loc = *path.last();
    auto codeAt = [&](int level) { return level < path.size() ? path[level]->code : 0; };
    QList<QByteArray> lines;
    if (m_memory.levels >= 4) {
        QByteArray p = "P2;" + QByteArray::number(m_memory.levels) + ';';
        for (int i = 0; i < 4; ++i)
            p += QByteArray::number(loc.numbers[size_t(i)]) + ';' + QByteArray::number(loc.numbers[size_t(i)] ? codeAt(i) : 0) + ';';
        lines << withCheck(p);
    } else {
        QByteArray p = "P;";
        for (int i = 0; i < 3; ++i)
            p += three(loc.numbers[size_t(i)]) + ';';
        for (int i = 0; i < 3; ++i)
            p += two(loc.numbers[size_t(i)] ? codeAt(i) : 0) + ';';
        lines << withCheck(p);
    }
    const bool newLines = m_instrument.variant >= 3;
    if (newLines && r.protVer > 1)
        lines << "V;" + QByteArray::number(r.protVer);
    if (newLines) {
        lines << r.dateLine;
    } else {
        const QList<QByteArray> d = r.dateLine.split(';');
        lines << (r.displayLine.isEmpty() ? "X#PD" + d.value(1) + '.' + d.value(2) + '.' + d.value(3) + "  " + d.value(4) + ':'
                                                + d.value(5) + ':' + d.value(6)
                                          : r.displayLine);
    }
    if (!r.autoLine.isEmpty())
        lines << r.autoLine;
    for (const QByteArray &f : r.functionLines)
        lines << withCheck(instrumentFunctionLine(f));

    // Faults asked for, each shown its number of times for its record.
    const int record = index + 1;
    auto due = [&](int faultRecord, int times, int kind) {
        if (faultRecord != record)
            return false;
        int &shown = m_faultCounts[record * 4 + kind];
        if (shown >= times)
            return false;
        ++shown;
        return true;
    };
    if (due(m_faults.ser2Record, m_faults.ser2Times, 0))
        return "SER2\r";
    if (due(m_faults.badCheckRecord, m_faults.badCheckTimes, 1)) {
        QByteArray &f = lines.last();
        f = withWrongCheck(f.left(f.lastIndexOf(";!")));
    }
    if (due(m_faults.stallRecord, m_faults.stallTimes, 2))
        return lines.first() + '\r'; // and then nothing: the instrument stalled
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + '\r';
    return out;
}

QByteArray SimEngine::nameLine(int index) const
{
    if (index < 0 || index >= m_memory.locations.size())
        return "SER2";
    const SimLocation &l = m_memory.locations[index];
    const QByteArray name = l.name.toLatin1().replace(';', ',');
    if (m_memory.levels >= 4) {
        QByteArray s = "S2;" + QByteArray::number(m_memory.levels) + ';';
        for (int i = 0; i < 4; ++i)
            s += QByteArray::number(l.numbers[size_t(i)]) + ';';
        return withCheck(s + QByteArray::number(l.code) + ';' + name + ';');
    }
    return withCheck("S;" + three(l.numbers[0]) + ';' + three(l.numbers[1]) + ';' + three(l.numbers[2]) + ';' + two(l.code) + ';'
                     + name + ';');
}

QList<SimChunk> SimEngine::recordCommand(const QByteArray &command, int number)
{
    QList<SimChunk> out;
    if (command == "MNU") {
        // A new download after a complete one finds the installation older, when asked for.
        if (m_downloadComplete && m_instrument.agePerDownload > 0)
            m_memory.age(m_instrument.agePerDownload);
        m_downloadComplete = false;
        out << SimChunk{0, QByteArray::number(m_memory.results.size()) + "\rSER\r"};
    } else if (command == "MR1") {
        if (number == m_memory.results.size())
            m_downloadComplete = true;
        out << SimChunk{0, recordLines(number - 1)};
    } else if (command == "MNN") {
        out << SimChunk{0, QByteArray::number(m_memory.locations.size()) + "\rSER\r"};
    } else if (command == "MN1") {
        out << SimChunk{0, nameLine(number - 1) + '\r'};
    } else if (command == "MNS") {
        out << SimChunk{0, QByteArray::number(m_memory.locations.size()) + "\rSER\r"};
    } else if (command == "MPR") {
        out << SimChunk{0, "SER\r"};
    } else if (command == "MST" || command == "MRA") {
        m_stream = command;
        m_streamPos = -1;
        return structureStreamAnswer(true);
    } else {
        out << SimChunk{0, "0\rSER\r"};
    }
    return out;
}

// The next object of "MST" (five lines) or the next result block of "MRA"; "+" asks for it,
// "-" stops the stream.
QList<SimChunk> SimEngine::structureStreamAnswer(bool go)
{
    if (!go) {
        m_stream.clear();
        return {};
    }
    ++m_streamPos;
    if (m_stream == "MST") {
        if (m_streamPos >= m_memory.locations.size()) {
            m_stream.clear();
            return {SimChunk{0, "SER\r"}};
        }
        const SimLocation &l = m_memory.locations[m_streamPos];
        int previous = -1;
        for (const SimLocation *sibling : m_memory.children(l.parentId)) {
            if (sibling->id == l.id)
                break;
            previous = sibling->id;
        }
        QByteArray settings = l.settings.isEmpty() ? QByteArray(5, '\0') : l.settings.left(5).leftJustified(5, '\0');
        QByteArray typeLine = hex(itemTypeOf(l.code));
        for (const char b : settings)
            typeLine += hex(quint8(b));
        const QByteArray text = hex(l.id) + '\r' + (l.parentId < 0 ? QByteArray("FFFF") : hex(l.parentId)) + '\r'
            + (previous < 0 ? QByteArray("FFFF") : hex(previous)) + '\r' + l.name.left(16).toLatin1() + '\r' + typeLine + '\r';
        return {SimChunk{0, text}};
    }
    // "MRA": one block per stored result.
    if (m_streamPos >= m_memory.results.size()) {
        m_stream.clear();
        return {SimChunk{0, "H---\r"}};
    }
    const SimResult &r = m_memory.results[m_streamPos];
    QByteArray text = "H" + hex(r.locationId) + '\r';
    text += "X#PN" + functionTitle(r.functionLines.value(0)) + '\r';
    for (const QByteArray &f : r.functionLines)
        text += (f.endsWith(';') ? f.chopped(1) : f) + '\r';
    text += "-\r";
    return {SimChunk{0, text}};
}

// A framed record: the location (three big-endian numbers) and the binary groups of an
// installation tester; the high-voltage testers' records carry their own four-byte header.
QByteArray SimEngine::framedRecord(int index) const
{
    if (index < 0 || index >= m_memory.results.size())
        return {};
    const SimResult &r = m_memory.results[index];
    const bool hv = m_instrument.value("Model").startsWith(QLatin1String("KT 16"));
    if (hv) {
        const QByteArray value = QByteArray::number(100 + 7 * index) + ".5 ";
        return QByteArray("\0\0\0\0\x02" "R\0\0" "1\0" "R\x01\x03" "  ", 15) + value + QByteArray("\0" "R\x02\x01" "500\0" "P@\x0d" "0.5\0", 15)
            + QByteArray("T10:20:30\0D13.12.2026\0", 22) + QByteArray("Rc\0x\0R\x02M1\0", 10);
    }
    QByteArray rec;
    const SimLocation *loc = m_memory.find(r.locationId);
    for (int i = 0; i < 3; ++i) {
        const int n = loc ? loc->numbers[size_t(i)] : 0;
        rec += char((n >> 8) & 0xFF);
        rec += char(n & 0xFF);
    }
    if (index % 3 == 2) {
        // phase sequence
        rec += QByteArray("!R\x10\0" "2.1.3\0" "P\0>x\0" "R\0\0" "NEIN!\0" "R\xf3\x01" "0.2\0", 31);
    } else {
        // RCD trip time
        const QByteArray trip = QByteArray::number(18 + index % 20);
        rec += QByteArray("\x07" "P\0?\0" "PW\x09" "30\0" "PY \0" "P[C\0" "R\0\0" "Pass\0" "R\x1e\x0a", 30) + trip
            + QByteArray("\0" "R \x01" "4.5\0", 8);
    }
    return rec;
}

// A 21-byte record of the single-character family; zeros after the last one.
QByteArray SimEngine::singleCharRecord(int index) const
{
    QByteArray rec(21, '\0');
    if (index < 0 || index >= m_memory.results.size())
        return rec;
    const int kind = index % 5 + 1;
    rec[0] = 1;
    rec[1] = char(index / 5 + 1); // machine number
    rec[2] = char(((index + 1) >> 8) & 0xFF);
    rec[3] = char((index + 1) & 0xFF);
    rec[4] = char(kind);
    rec[5] = char(kind == 4 ? 1 : 0);
    rec[6] = char(kind == 1 ? 12 : kind == 3 ? 20 : kind == 4 ? 3 : 2);
    rec[7] = char(bcd(10));
    rec[8] = char(bcd(20 + index % 40));
    rec[9] = char(bcd(13));
    rec[10] = char(bcd(12));
    rec[11] = char(bcd(26));
    QByteArray values;
    switch (kind) {
    case 1: values = charValue(7, 0, 1200 + index) + charValue(2, 3, 1000) + charValue(4, 2, 25); break;
    case 2: values = charValue(1, 2, 123 + index) + QByteArray("\0\xff\xff", 3) + QByteArray("\0\xff\xff", 3); break;
    case 3: values = charValue(6, 0, 45 + index) + charValue(3, 1, 100) + QByteArray("\0\xff\xff", 3); break;
    case 4: values = QByteArray("\xb8\xaa\xaa", 3) + charValue(1, 0, 1000) + QByteArray("\0\xff\xff", 3); break;
    default: values = charValue(8, 2, 150 + index) + QByteArray("\0\xff\xff", 3) + QByteArray("\0\xff\xff", 3); break;
    }
    rec.replace(12, 9, values);
    return rec;
}

} // namespace dvsim
