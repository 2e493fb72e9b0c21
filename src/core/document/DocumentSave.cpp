// Saving a document with its attachment files.
//
// The file is written beside the document and put in its place in one step. When attachment
// files must follow renumbered items, neither the old names nor the new ones can stand beside
// the other document: item 3 may become 2 while item 2 becomes 3. So the save goes through IDs
// that nothing uses yet ("fresh" IDs, far above every ID of the items and the files):
//
//   1. a journal beside the document names every file this save may leave over;
//   2. each file gets its fresh name too (a hard link, or a copy into another folder);
//   3. the document is written under the fresh IDs;
//   4. the old names go (into another folder: whatever the folder held before);
//   5. each file gets its new name (its tree position) too;
//   6. the document is written under the new IDs;
//   7. the fresh names go, then the journal.
//
// Between any two steps, the document on disk is the old one, the fresh one or the new one, and
// each has its files under its own IDs; the other names belong to no item of it. The next save
// finds the journal and removes those of its files that belong to no item.
#include "AtomicFiles.h"
#include "Attachments.h"
#include "DocumentWriter.h"
#include "core/text/WriterLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace dv {
namespace {

std::function<bool(int)> &stepHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

// Counts the steps of one save and asks the test hook before each.
class Steps
{
public:
    bool next()
    {
        const auto &hook = stepHook();
        return !hook || hook(m_n++);
    }

private:
    int m_n = 0;
};

QString journalPathFor(const QString &documentPath)
{
    const QFileInfo fi(documentPath);
    return fi.dir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".renumbering"));
}

QSet<qint32> itemIds(const Document &doc)
{
    QSet<qint32> ids;
    doc.structure.tree.walk([&ids](StructureNode &n) {
        if (!n.isRoot())
            ids.insert(n.item.ID);
    });
    return ids;
}

// What a save that was stopped left for this document: its temporary files, and the files of
// its journal that belong to none of the document's items (the document in memory is the one on
// disk, read after the stop).
void finishInterruptedSave(const Document &doc, const QString &path)
{
    removeStaleTemporaries(path);
    const QString journal = journalPathFor(path);
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QStringList names = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    f.close();
    const QDir folder(attachmentFolderFor(path));
    const QSet<qint32> ids = itemIds(doc);
    for (const QString &name : names) {
        // Only plain names of files in the document's own folder, whatever the journal holds.
        if (name.contains(u'/') || name.contains(u'\\') || name == u".." || name == u".")
            continue;
        if (QFileInfo(folder.filePath(name)).isFile() && !ids.contains(AttachmentItemId(name)))
            QFile::remove(folder.filePath(name));
    }
    QFile::remove(journal);
}

// The highest ID in the lines "ID: n" of a document file (0 when there is none).
qint32 highestIdInFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint32 highest = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("ID:"))
            highest = std::max(highest, line.mid(3).trimmed().toInt());
    }
    return highest;
}

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// One attachment file on its way: its name in the old folder, under the fresh ID and under the
// new ID (in the new folder).
struct Carried
{
    QString old;
    QString fresh;
    QString renamed;
};

void setIds(const std::vector<StructureNode *> &nodes, qint32 offset)
{
    for (size_t pos = 0; pos < nodes.size(); ++pos)
        nodes[pos]->item.ID = offset + qint32(pos);
}

void finishSave(Document &doc, const QString &path, int count)
{
    doc.structure.LastItemId = std::max(doc.structure.LastItemId, qint32(count - 1));
    doc.path = path;
    doc.hasFile = true;
    doc.modified = false;
    doc.diskStamp = FileStamp::of(path);
}

// Whether the file at path is no longer the one this document last read or wrote there. A file
// that is gone now loses nothing when written again.
bool changedSinceRead(const Document &doc, const QString &path)
{
    if (!doc.hasFile || !doc.diskStamp.exists
        || QDir::cleanPath(QFileInfo(doc.path).absoluteFilePath()) != QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
        return false;
    const FileStamp now = FileStamp::of(path);
    return now.exists && now != doc.diskStamp;
}

} // namespace

void setSaveStepHook(std::function<bool(int step)> hook)
{
    stepHook() = std::move(hook);
}

SaveResult saveDocument(Document &doc, const QString &path, const WriteOptions &options)
{
    SaveResult result;
    Steps steps;
    auto interrupted = [&result] {
        result.systemError = QStringLiteral("interrupted");
        return result;
    };
    const WriterLock lock(path);
    if (lock.heldElsewhere()) {
        result.inUse = true;
        result.holder = lock.holder();
        result.systemError = result.holder.isEmpty() ? QStringLiteral("another program is saving it")
                                                     : QStringLiteral("%1 is saving it").arg(result.holder);
        return result;
    }
    if (!options.replaceChangedFile && changedSinceRead(doc, path)) {
        result.changedOnDisk = true;
        result.systemError = QStringLiteral("another program changed it since it was read");
        return result;
    }
    if (QFileInfo(path).dir().exists())
        finishInterruptedSave(doc, path);

    StructureDocument &s = doc.structure;
    const std::vector<StructureNode *> nodes = s.tree.nodesInTreeOrder();
    const int count = int(nodes.size());
    const QString oldFolder = doc.path.isEmpty() ? QString() : attachmentFolderFor(doc.path);
    const QString newFolder = attachmentFolderFor(path);
    const bool carry = s.hasAttachmentFolder && !oldFolder.isEmpty() && QFileInfo(oldFolder).isDir();
    const bool intoOtherFolder = carry && !sameFolder(oldFolder, newFolder);

    // Which files follow which item: the first item (in tree order) with a file's ID owns it.
    QList<std::pair<QString, int>> owned; // old file name, new ID (the item's position)
    qint32 highest = std::max(s.LastItemId, qint32(count));
    if (carry) {
        QHash<qint32, QStringList> filesById;
        for (const QString &f : attachmentFiles(oldFolder)) {
            filesById[AttachmentItemId(f)] << f;
            highest = std::max(highest, AttachmentItemId(f));
        }
        for (int pos = 1; pos < count; ++pos) {
            highest = std::max(highest, nodes[size_t(pos)]->item.ID);
            const auto it = filesById.find(nodes[size_t(pos)]->item.ID);
            if (it == filesById.end())
                continue;
            for (const QString &f : std::as_const(*it))
                owned.append({f, pos});
            filesById.erase(it);
        }
    }
    bool renames = intoOtherFolder;
    for (const auto &[f, pos] : std::as_const(owned))
        renames = renames || RenameAttachment(f, nodes[size_t(pos)]->item.Name, pos) != f;

    if (!renames) {
        const QByteArray bytes = WriteDocument(doc, options);
        switch (writeFileAtomically(path, bytes, &result.systemError, [&steps] { return steps.next(); })) {
        case AtomicWrite::Failed:
            return result;
        case AtomicWrite::Interrupted:
            return interrupted();
        case AtomicWrite::Written:
            break;
        }
        result.ok = true;
        setIds(nodes, 0);
        finishSave(doc, path, count);
        if (carry)
            markAttachments(doc);
        return result;
    }

    // Fresh IDs lie above every ID of the items, the files and a document being replaced.
    if (intoOtherFolder) {
        highest = std::max(highest, highestIdInFile(path));
        for (const QString &f : attachmentFiles(newFolder))
            highest = std::max(highest, AttachmentItemId(f));
    }
    const qint32 freshBase = highest + 1 + (1 << 20);
    QList<Carried> carried;
    for (const auto &[f, pos] : std::as_const(owned)) {
        const QString &name = nodes[size_t(pos)]->item.Name;
        carried.append({f, RenameAttachment(f, name, freshBase + pos), RenameAttachment(f, name, pos)});
    }
    const QStringList replacedFiles = intoOtherFolder ? attachmentFiles(newFolder) : QStringList();

    // 1. The journal.
    QStringList journal;
    for (const Carried &c : std::as_const(carried)) {
        journal << c.fresh << c.renamed;
        if (!intoOtherFolder)
            journal << c.old;
    }
    journal << replacedFiles;
    const QString journalPath = journalPathFor(path);
    switch (writeFileAtomically(journalPath, journal.join(u'\n').toUtf8(), &result.systemError,
                                [&steps] { return steps.next(); })) {
    case AtomicWrite::Failed:
        return result;
    case AtomicWrite::Interrupted:
        return interrupted();
    case AtomicWrite::Written:
        break;
    }
    const QDir from(oldFolder);
    const QDir to(newFolder);
    // Undoes steps 1 and 2 when the first write of the document fails: nothing else changed.
    auto abandon = [&] {
        for (const Carried &c : std::as_const(carried))
            QFile::remove(to.filePath(c.fresh));
        QFile::remove(journalPath);
        return result;
    };

    // 2. Fresh names.
    if (intoOtherFolder && !QDir().mkpath(newFolder)) {
        result.systemError = QStringLiteral("%1: cannot create the folder").arg(newFolder);
        return abandon();
    }
    for (const Carried &c : std::as_const(carried)) {
        if (!steps.next())
            return interrupted();
        // Another document's folder gets copies of its own, never a second name of these files.
        const bool ok = intoOtherFolder ? QFile::copy(from.filePath(c.old), to.filePath(c.fresh))
                                        : linkOrCopy(from.filePath(c.old), to.filePath(c.fresh));
        if (!ok)
            result.attachmentErrors << c.old;
    }

    // 3. The document under the fresh IDs.
    WriteOptions freshOptions = options;
    freshOptions.idOffset = freshBase;
    switch (writeFileAtomically(path, WriteDocument(doc, freshOptions), &result.systemError,
                                [&steps] { return steps.next(); })) {
    case AtomicWrite::Failed:
        return abandon();
    case AtomicWrite::Interrupted:
        return interrupted();
    case AtomicWrite::Written:
        break;
    }
    result.ok = true;
    setIds(nodes, freshBase);
    nodes.front()->item.ID = 0;
    finishSave(doc, path, count);

    // 4. The old names, or what the other folder held.
    for (const QString &name : intoOtherFolder ? replacedFiles : QStringList()) {
        if (!steps.next())
            return interrupted();
        if (!QFile::remove(to.filePath(name)))
            result.attachmentErrors << name;
    }
    if (!intoOtherFolder)
        for (const Carried &c : std::as_const(carried)) {
            if (!steps.next())
                return interrupted();
            QFile::remove(from.filePath(c.old));
        }

    // 5. New names.
    bool complete = result.attachmentErrors.isEmpty();
    for (const Carried &c : std::as_const(carried)) {
        if (!steps.next())
            return interrupted();
        if (QFileInfo::exists(to.filePath(c.renamed)) || !linkOrCopy(to.filePath(c.fresh), to.filePath(c.renamed))) {
            result.attachmentErrors << c.renamed;
            complete = false;
        }
    }
    if (!complete) {
        // The document stays under the fresh IDs, where every file still has its name; the
        // journal lets the next save tidy up.
        markAttachments(doc);
        return result;
    }

    // 6. The document under the new IDs.
    switch (writeFileAtomically(path, WriteDocument(doc, options), &result.systemError,
                                [&steps] { return steps.next(); })) {
    case AtomicWrite::Failed:
        result.ok = false;
        doc.modified = true;
        markAttachments(doc);
        return result;
    case AtomicWrite::Interrupted:
        return interrupted();
    case AtomicWrite::Written:
        break;
    }
    setIds(nodes, 0);
    doc.diskStamp = FileStamp::of(path); // the file is this document again, under its new IDs

    // 7. Fresh names and the journal go.
    for (const Carried &c : std::as_const(carried)) {
        if (!steps.next())
            return interrupted();
        QFile::remove(to.filePath(c.fresh));
    }
    if (!steps.next())
        return interrupted();
    QFile::remove(journalPath);
    markAttachments(doc);
    return result;
}

} // namespace dv
