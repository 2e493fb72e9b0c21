/*
 * Turns a Document into the bytes of a structure file. LineWriter gathers lines encoded in the
 * document's code page, each ended by CR LF, and the helpers above WriteDocument each write one
 * section through it. WriteDocument writes the version and code page lines, the numbered header
 * sections, the comment sections the last version line calls for, then one record per structure
 * item. Items are numbered in two walks over the tree: the first maps every node to its walk
 * position, so the second can write parent and previous sibling IDs from that map.
 */
#include "DocumentWriter.h"

#include "DocumentVersion.h"
#include "ReportValues.h"
#include "ResultLines.h"
#include "core/structure/ItemType.h"
#include "core/text/CodePage.h"

#include <QHash>

namespace dv {
namespace {

// Holds the output buffer and the code page for one document; every text goes through
// appendEncoded.
class LineWriter
{
public:
    explicit LineWriter(CodePage cp) : m_cp(cp) {}
    void line(const QString &text)
    {
        appendEncoded(m_out, text, m_cp);
        m_out += "\r\n";
    }
    // "Key: value" lines, the key given as it is written; a value keeps to its line (line feeds,
    // which only texts typed in the program can hold, become blanks).
    void field(const char *key, QStringView value)
    {
        m_out += key;
        // Start of the value's bytes, so that the line-feed pass leaves the key untouched.
        const qsizetype at = m_out.size();
        appendEncoded(m_out, value, m_cp);
        // Tested on the source text, so a value without line feeds skips the byte pass.
        if (value.contains(u'\n'))
            keepToOneLine(at);
        m_out += "\r\n";
    }
    void field(const char *key, qint64 value)
    {
        m_out += key;
        m_out += QByteArray::number(value);
        m_out += "\r\n";
    }
    void empty() { m_out += "\r\n"; }
    QByteArray take() { return std::move(m_out); }
    void reserve(qsizetype n) { m_out.reserve(n); }

private:
    // The bytes from 'from' on as oneLine() makes the text: CR LF and LF each become one blank.
    void keepToOneLine(qsizetype from)
    {
        // Compacts in place: 'to' never passes 'i', so a write never overtakes the read. For the
        // bytes a, CR, LF, b the CR is dropped and the LF becomes a blank, giving "a b"; a CR not
        // followed by LF stays.
        qsizetype to = from;
        for (qsizetype i = from; i < m_out.size(); ++i) {
            const char c = m_out[i];
            if (c == '\r' && i + 1 < m_out.size() && m_out[i + 1] == '\n')
                continue;
            m_out[to++] = c == '\n' ? ' ' : c;
        }
        m_out.truncate(to);
    }

    CodePage m_cp;
    QByteArray m_out;
};

// A value that must stay on its line: line feeds (which only texts typed in the program can
// hold) become blanks.
QString oneLine(QString value)
{
    if (value.contains(u'\n')) {
        // CR LF goes first; replacing single LFs first would leave the CR in place, giving "a\r b"
        // instead of "a b".
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        value.replace(u'\n', u' ');
    }
    return value;
}

// Fields are numbered from 1 and empty ones are skipped, so the numbers can have gaps: {"A", "",
// "C"} writes "1: A" and "3: C". fields must hold count entries.
void numberedSection(LineWriter &w, const char *marker, const QString *fields, int count)
{
    w.line(QString::fromLatin1(marker));
    for (int k = 1; k <= count; ++k)
        if (!fields[k - 1].isEmpty())
            w.line(QString::number(k) + QStringLiteral(": ") + oneLine(fields[k - 1]));
    w.line(QStringLiteral("------"));
    w.empty();
}

void commentSection(LineWriter &w, const QString &marker, const QStringList &lines)
{
    w.line(marker);
    for (const QString &l : lines)
        w.line(oneLine(l));
    w.line(QStringLiteral("------"));
    w.empty();
}

// from is the first 1-based index passed to editText; editValues(de, 1, 29) covers indexes 1 to
// 29.
QString editValues(const TProtocolData_DE &de, int from, int count)
{
    QStringList values;
    for (int k = from; k < from + count; ++k)
        values << EncodeLineBreaks(de.editText(k));
    return joinReportValues(values);
}

QString checkValues(const TProtocolData_DE &de, int from, int count)
{
    QStringList values;
    for (int k = from; k < from + count; ++k)
        values << (de.checkFlag(k) ? QStringLiteral("1") : QStringLiteral("0"));
    return joinReportValues(values);
}

// Objects and blocks each write their own index ranges of the protocol data; items of any other
// type write only the ShowIndex part.
void germanReport(LineWriter &w, const TStructItemData &item)
{
    const TProtocolData_DE &de = item.ProtData_DE;
    if (item.Type == ItemType::Object) {
        w.line(QStringLiteral("EditBox_DE_P1: ") + editValues(de, 1, 29));
        w.line(QStringLiteral("CheckBox_DE_P1: ") + checkValues(de, 1, 84));
        w.line(QStringLiteral("EditBox_DE_P4: ") + editValues(de, 95, 4));
    } else if (item.Type == ItemType::Block) {
        w.line(QStringLiteral("EditBox_DE_P2: ") + editValues(de, 30, 5));
        w.line(QStringLiteral("CheckBox_DE_P2: ") + checkValues(de, 78, 2));
        // Each row gets its own key with its 0-based index appended, so the first row is
        // "ArrProtVals_DE_P20: "; its values are the columns, then the circuit key and the number
        // text.
        for (qsizetype i = 0; i < de.Rows.size(); ++i) {
            const TFuseRCD_PrVal_DE &r = de.Rows[i];
            QStringList values;
            for (const QString &c : r.Columns)
                values << EncodeLineBreaks(c);
            values << QString::number(r.CircuitKey) << EncodeLineBreaks(r.NumberText);
            w.line(QStringLiteral("ArrProtVals_DE_P2") + QString::number(i) + QStringLiteral(": ")
                   + joinReportValues(values));
        }
        w.line(QStringLiteral("EditBox_DE_P3: ") + editValues(de, 35, 60));
        w.line(QStringLiteral("CheckBox_DE_P3: ") + checkValues(de, 80, 8));
        QString device;
        for (int r = 0; r < TProtocolData_DE::kDeviceRows; ++r) {
            QStringList row;
            for (int c = 0; c < TProtocolData_DE::kDeviceColumns; ++c)
                row << EncodeLineBreaks(de.deviceCell(r, c));
            // Each row is joined by joinDeviceRow and the rows are concatenated into one value.
            device += joinDeviceRow(row);
        }
        w.line(QStringLiteral("DeviceArr_DE_P3: ") + device);
    }
    // ShowIndex and Created are written only for a non-zero ShowIndex.
    if (item.ShowIndex != 0) {
        w.line(QStringLiteral("ShowIndex: ") + QString::number(item.ShowIndex));
        w.line(QStringLiteral("Created: ") + (de.Created ? QStringLiteral("True") : QStringLiteral("False")));
    }
}

} // namespace

QByteArray WriteDocument(const Document &doc, const WriteOptions &options)
{
    // An empty list falls back to {7}.
    const QList<int> versions = options.versionLines.isEmpty() ? QList<int>{7} : options.versionLines;
    // The last version line decides the sections: lines {3, 35} use version 35, which writes both
    // the comments and the four comment lists.
    const DocumentVersionTraits traits = documentVersionTraits(versions.last());
    // Exact equality: {3, 7} writes no German keys even though its last line is 7.
    const bool germanKeys = versions == QList<int>{7};
    LineWriter w(codePageFromNumber(doc.codePage));

    for (int v : versions)
        w.line(QStringLiteral("Version: ") + QString::number(v));
    w.line(QStringLiteral("CodePage: ") + QString::number(doc.codePage));
    for (int i = 0; i < 4; ++i)
        w.empty();
    numberedSection(w, "$InstrumentData%", doc.instrument.data(), DocInstrument::Count);
    numberedSection(w, "$HeaderOperator%", doc.header.data(), DocHeader::Count);
    // The report header's instrument lines are the instrument's name, model, serial number and
    // firm data; a section read from a file fills in what the instrument data lacks.
    std::array<QString, DocHeaderInstr::Count> headerInstrument;
    // Header line k takes this instrument field; the instrument's value wins when it is not empty,
    // otherwise the header's own value stays.
    static constexpr int kInstrumentLine[DocHeaderInstr::Count] = {DocInstrument::Name, DocInstrument::Model,
                                                                  DocInstrument::SerialNumber, DocInstrument::FirmData};
    for (int k = 0; k < DocHeaderInstr::Count; ++k) {
        const QString &fromInstrument = doc.instrumentField(kInstrumentLine[k]);
        headerInstrument[size_t(k)] = fromInstrument.isEmpty() ? doc.headerInstrument[size_t(k)] : fromInstrument;
    }
    numberedSection(w, "$HeaderInstrData%", headerInstrument.data(), DocHeaderInstr::Count);
    w.line(QStringLiteral("$EndTableData%"));
    w.line(QStringLiteral("------"));
    w.empty();
    if (traits.reportComments)
        commentSection(w, QStringLiteral("$ReportComments%"), doc.reportComments);
    if (traits.reportCommentLists)
        for (int i = 0; i < 4; ++i)
            commentSection(w, QStringLiteral("$ReportComments_%1%").arg(i + 1), doc.reportCommentLists[size_t(i)]);
    w.line(QStringLiteral("$StructureItems%"));

    const StructureTree &tree = doc.structure.tree;
    const qint32 offset = options.idOffset;
    QHash<const StructureNode *, int> position;
    position.reserve(tree.count());
    int pos = 0;
    // First walk: every node, the root included, gets its walk position.
    tree.walk([&](StructureNode &n) { position.insert(&n, pos++); });
    tree.walk([&](StructureNode &n) {
        if (n.isRoot())
            return;
        const TStructItemData &item = n.item;
        // With idOffset 1000 the item at walk position 1 gets ID 1001; PID and BID are shifted the
        // same way.
        const qint32 id = offset + position.value(&n);
        const StructureNode *parent = n.parent();
        const StructureNode *previous = n.previousSibling();
        w.field("ID: ", id);
        // Children of the root get PID -1, and a first child gets BID -1.
        w.field("PID: ", parent->isRoot() ? -1 : offset + position.value(parent));
        w.field("BID: ", previous ? offset + position.value(previous) : -1);
        w.field("Name: ", item.Name);
        w.field("Type: ", item.Type);
        if (item.ProtVer > 1)
            w.field("ProtVer: ", item.ProtVer);
        for (const QString &line : displayLinesToWrite(item))
            w.field("ResText: ", line);
        // Every raw line is kept, also records this program does not decode (a file written
        // elsewhere may hold them).
        if (isMeasurementType(item.Type))
            for (const QString &raw : item.FP_Strings)
                w.field("FP_String: ", raw);
        if (traits.graphString && !item.GraphString.isEmpty())
            w.field("GraphString: ", item.GraphString);
        if (germanKeys)
            germanReport(w, item);
        // The record closes with its own ID after the dashes.
        w.field("----------", id);
    });
    return w.take();
}

} // namespace dv
