#include "DocumentWriter.h"

#include "Attachments.h"
#include "DocumentVersion.h"
#include "ReportValues.h"
#include "ResultLines.h"
#include "structure/ItemType.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace dv {
namespace {

class LineWriter
{
public:
    explicit LineWriter(CodePage cp) : m_cp(cp) {}
    void line(const QString &text)
    {
        m_out += encodeCodePage(text, m_cp);
        m_out += "\r\n";
    }
    void empty() { m_out += "\r\n"; }
    QByteArray take() { return std::move(m_out); }
    void reserve(qsizetype n) { m_out.reserve(n); }

private:
    CodePage m_cp;
    QByteArray m_out;
};

// A value that must stay on its line: line feeds (which only texts typed in the program can
// hold) become blanks.
QString oneLine(QString value)
{
    if (value.contains(u'\n')) {
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        value.replace(u'\n', u' ');
    }
    return value;
}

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
            device += joinDeviceRow(row);
        }
        w.line(QStringLiteral("DeviceArr_DE_P3: ") + device);
    }
    if (item.ShowIndex != 0) {
        w.line(QStringLiteral("ShowIndex: ") + QString::number(item.ShowIndex));
        w.line(QStringLiteral("Created: ") + (de.Created ? QStringLiteral("True") : QStringLiteral("False")));
    }
}

} // namespace

QByteArray WriteDocument(const Document &doc, const WriteOptions &options)
{
    const QList<int> versions = options.versionLines.isEmpty() ? QList<int>{7} : options.versionLines;
    const DocumentVersionTraits traits = documentVersionTraits(versions.last());
    const bool germanKeys = versions == QList<int>{7};
    LineWriter w(codePageFromNumber(doc.codePage));

    for (int v : versions)
        w.line(QStringLiteral("Version: ") + QString::number(v));
    w.line(QStringLiteral("CodePage: ") + QString::number(doc.codePage));
    for (int i = 0; i < 4; ++i)
        w.empty();
    numberedSection(w, "$InstrumentData%", doc.instrument.data(), DocInstrument::Count);
    numberedSection(w, "$HeaderOperator%", doc.header.data(), DocHeader::Count);
    numberedSection(w, "$HeaderInstrData%", doc.headerInstrument.data(), DocHeaderInstr::Count);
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
    QHash<const StructureNode *, int> position;
    int pos = 0;
    tree.walk([&](StructureNode &n) { position.insert(&n, pos++); });
    tree.walk([&](StructureNode &n) {
        if (n.isRoot())
            return;
        const TStructItemData &item = n.item;
        const int id = position.value(&n);
        const StructureNode *parent = n.parent();
        const StructureNode *previous = n.previousSibling();
        w.line(QStringLiteral("ID: ") + QString::number(id));
        w.line(QStringLiteral("PID: ") + QString::number(parent->isRoot() ? -1 : position.value(parent)));
        w.line(QStringLiteral("BID: ") + QString::number(previous ? position.value(previous) : -1));
        w.line(QStringLiteral("Name: ") + oneLine(item.Name));
        w.line(QStringLiteral("Type: ") + QString::number(item.Type));
        if (item.ProtVer > 1)
            w.line(QStringLiteral("ProtVer: ") + QString::number(item.ProtVer));
        for (const QString &line : displayLinesToWrite(item))
            w.line(QStringLiteral("ResText: ") + oneLine(line));
        if (isMeasurementType(item.Type))
            for (const QString &raw : item.FP_Strings)
                if (raw.startsWith(u'F'))
                    w.line(QStringLiteral("FP_String: ") + oneLine(raw));
        if (traits.graphString && !item.GraphString.isEmpty())
            w.line(QStringLiteral("GraphString: ") + oneLine(item.GraphString));
        if (germanKeys)
            germanReport(w, item);
        w.line(QStringLiteral("----------") + QString::number(id));
    });
    return w.take();
}

namespace {

// Lets the attachment files follow the items' new IDs. planned: old file name -> new name.
void carryAttachments(const QString &oldFolder, const QString &newFolder, const QHash<QString, QString> &planned,
                      QStringList &errors)
{
    if (QDir::cleanPath(QFileInfo(oldFolder).absoluteFilePath()) != QDir::cleanPath(QFileInfo(newFolder).absoluteFilePath())) {
        DeleteFolder(newFolder);
        if (!QDir().mkpath(newFolder)) {
            errors << newFolder;
            return;
        }
        for (auto it = planned.constBegin(); it != planned.constEnd(); ++it) {
            const QString target = QDir(newFolder).filePath(it.value());
            QFile::remove(target);
            if (!QFile::copy(QDir(oldFolder).filePath(it.key()), target))
                errors << it.key();
        }
        return;
    }
    // Same folder: first every file to a name of its own, then to its new name, so that no file
    // is renamed twice or overwritten when IDs swap (item 3 becoming 2 while item 2 becomes 3).
    QDir dir(oldFolder);
    QList<std::pair<QString, QString>> staged;
    int n = 0;
    for (auto it = planned.constBegin(); it != planned.constEnd(); ++it) {
        if (it.key() == it.value())
            continue;
        const QString temp = QStringLiteral(".renumbering-%1-%2").arg(n++).arg(it.value());
        if (dir.rename(it.key(), temp))
            staged.append({temp, it.value()});
        else
            errors << it.key();
    }
    for (const auto &[temp, target] : staged) {
        if (dir.exists(target) || !dir.rename(temp, target)) {
            // A file of that name is not one of ours: keep ours under a free name.
            errors << target;
            QString free = target;
            for (int k = 1; dir.exists(free); ++k)
                free = QStringLiteral("%1 (%2)").arg(target).arg(k);
            dir.rename(temp, free);
        }
    }
}

} // namespace

SaveResult saveDocument(Document &doc, const QString &path, const WriteOptions &options)
{
    SaveResult result;
    const QByteArray bytes = WriteDocument(doc, options);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.systemError = file.errorString();
        file.cancelWriting();
        return result;
    }
    result.ok = true;

    StructureDocument &s = doc.structure;
    const QString oldFolder = doc.path.isEmpty() ? QString() : attachmentFolderFor(doc.path);
    const QString newFolder = attachmentFolderFor(path);
    const bool carry = s.hasAttachmentFolder && !oldFolder.isEmpty() && QFileInfo(oldFolder).isDir();
    QHash<qint32, QStringList> filesById;
    if (carry)
        for (const QString &f : attachmentFiles(oldFolder))
            filesById[AttachmentItemId(f)] << f;

    // Renumber: every item's ID becomes its position in tree order.
    QHash<QString, QString> planned;
    int pos = 0;
    s.tree.walk([&](StructureNode &n) {
        const int id = pos++;
        if (!n.isRoot() && carry) {
            const auto it = filesById.find(n.item.ID);
            if (it != filesById.end()) {
                for (const QString &f : *it)
                    planned.insert(f, RenameAttachment(f, n.item.Name, id));
                filesById.erase(it); // the first item with that ID owns the files
            }
        }
        n.item.ID = id;
    });
    s.LastItemId = std::max(s.LastItemId, qint32(pos - 1));
    if (carry)
        carryAttachments(oldFolder, newFolder, planned, result.attachmentErrors);

    doc.path = path;
    doc.hasFile = true;
    doc.modified = false;
    if (carry)
        markAttachments(doc);
    return result;
}

} // namespace dv
