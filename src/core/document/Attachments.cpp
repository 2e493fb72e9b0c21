/*
 * Links each item of a document to the files in its attachment folder, using only file names.
 * AttachmentItemId reads the layout name_ID_rest and RenameAttachment builds it, so every
 * operation lists the folder with attachmentFiles and picks files by the ID found in their names.
 * markAttachments sets the document's hasAttachmentFolder flag and each node's stateImage after a
 * read. deleteSubtreeAttachments clears both again when the folder ends up empty. Functions that
 * need the folder return early for a document without a path.
 */
#include "Attachments.h"

#include "Document.h"
#include "core/structure/StructureDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace dv {
namespace {
// The IDs of the node and everything below it.
QSet<qint32> subtreeIds(const StructureNode &node)
{
    QSet<qint32> ids;
    // A set, so an ID that occurs twice in the subtree is matched only once.
    node.walk([&ids](const StructureNode &n) { ids.insert(n.item.ID); });
    return ids;
}
} // namespace

QString attachmentFolderFor(const QString &documentPath)
{
    const QFileInfo fi(documentPath);
    // "/data/House.TSR" gives "/data/.House.TSR_data".
    return fi.dir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral("_data"));
}

qint32 AttachmentItemId(const QString &fileName)
{
    // For example "Pump_42_photo.jpg" gives 42, while "Pump_x_photo.jpg" and "photo.jpg" give 0.
    const qsizetype first = fileName.indexOf(u'_');
    if (first < 0)
        return 0;
    const qsizetype second = fileName.indexOf(u'_', first + 1);
    if (second < 0)
        return 0;
    bool ok = false;
    const qint32 id = fileName.mid(first + 1, second - first - 1).toInt(&ok);
    return ok ? id : 0;
}

QString RenameAttachment(const QString &fileName, const QString &itemName, qint32 id)
{
    // Path separators and NUL are replaced so that the new name cannot point outside the folder.
    QString safeName = itemName;
    safeName.replace(u'/', u'-');
    safeName.replace(u'\\', u'-');
    safeName.replace(QChar(0), u'-');
    const qsizetype first = fileName.indexOf(u'_');
    const qsizetype second = first < 0 ? -1 : fileName.indexOf(u'_', first + 1);
    // RenameAttachment("Pump_42_photo.jpg", "Valve", 7) gives "Valve_7_photo.jpg". A name without
    // two "_", such as "photo.jpg", is kept whole behind "_", which also gives
    // "Valve_7_photo.jpg".
    const QString rest = second < 0 ? QStringLiteral("_") + fileName : fileName.mid(second);
    return safeName + u'_' + QString::number(id) + rest;
}

QStringList attachmentFiles(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    // Hidden and System are included so that no attached file is left out of any match or of the
    // emptiness test.
    return dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList ListAttachments(const QString &folder, qint32 itemId)
{
    QStringList out;
    for (const QString &f : attachmentFiles(folder))
        if (AttachmentItemId(f) == itemId)
            out << f;
    return out;
}

bool DeleteFolder(const QString &path)
{
    const QFileInfo fi(path);
    // A link is removed as itself, so deletion never follows it into another folder.
    if (fi.isSymLink())
        return QFile::remove(path);
    if (!fi.exists())
        return true;
    if (!fi.isDir())
        return false;
    bool ok = true;
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink() || !e.isDir())
            ok = QFile::remove(e.absoluteFilePath()) && ok;
        else
            ok = DeleteFolder(e.absoluteFilePath()) && ok;
    }
    // rmdir succeeds only when everything inside is gone, so any failure above also makes this
    // false.
    return QDir().rmdir(path) && ok;
}

QStringList renameItemAttachments(const Document &doc, qint32 itemId, const QString &newName)
{
    QStringList errors;
    if (doc.path.isEmpty() || !doc.structure.hasAttachmentFolder)
        return errors;
    QDir dir(attachmentFolderFor(doc.path));
    for (const QString &f : ListAttachments(dir.path(), itemId)) {
        const QString renamed = RenameAttachment(f, newName, itemId);
        // A file that already exists under the new name is never overwritten; the old file is
        // reported instead.
        if (renamed != f && (dir.exists(renamed) || !dir.rename(f, renamed)))
            errors << f;
    }
    return errors;
}

bool subtreeHasAttachments(const Document &doc, const StructureNode *node)
{
    if (!node || doc.path.isEmpty())
        return false;
    const QSet<qint32> ids = subtreeIds(*node);
    // The disk is checked directly, whatever hasAttachmentFolder says.
    for (const QString &f : attachmentFiles(attachmentFolderFor(doc.path)))
        if (ids.contains(AttachmentItemId(f)))
            return true;
    return false;
}

bool deleteSubtreeAttachments(Document &doc, const StructureNode *node)
{
    if (!node || doc.path.isEmpty() || !doc.structure.hasAttachmentFolder)
        return false;
    const QDir folder(attachmentFolderFor(doc.path));
    // The folder is listed once, not once per item.
    const QSet<qint32> ids = subtreeIds(*node);
    bool removed = false;
    for (const QString &file : attachmentFiles(folder.path()))
        if (ids.contains(AttachmentItemId(file)))
            removed = QFile::remove(folder.filePath(file)) || removed;
    // The folder is listed again because files of items outside the subtree keep it alive.
    if (attachmentFiles(folder.path()).isEmpty()) {
        DeleteFolder(folder.path());
        doc.structure.hasAttachmentFolder = false;
        doc.structure.tree.walk([](StructureNode &n) { n.stateImage = -1; });
        removed = true;
    }
    return removed;
}

bool moveAttachments(const Document &source, const Document &target, const QList<AttachmentMove> &moves,
                     QStringList *errors)
{
    if (source.path.isEmpty() || target.path.isEmpty())
        return false;
    const QString from = attachmentFolderFor(source.path);
    const QString to = attachmentFolderFor(target.path);
    const QStringList files = attachmentFiles(from);
    // With nothing to move, the target folder is not created.
    if (files.isEmpty())
        return true;
    if (!QDir().mkpath(to)) {
        if (errors)
            *errors << to;
        return false;
    }
    QHash<qint32, const AttachmentMove *> byOldId;
    for (const AttachmentMove &m : moves)
        byOldId.insert(m.oldId, &m);
    for (const QString &f : files) {
        const AttachmentMove *m = byOldId.value(AttachmentItemId(f));
        if (!m)
            continue;
        // An item that keeps its ID keeps its file name unchanged.
        const QString name = m->newId == m->oldId ? f : RenameAttachment(f, m->itemName, m->newId);
        const QString dest = QDir(to).filePath(name);
        const QString src = QDir(from).filePath(f);
        // A rename across file systems fails; copy and remove then.
        const bool moved = !QFileInfo::exists(dest) && (QFile::rename(src, dest) || (QFile::copy(src, dest) && QFile::remove(src)));
        if (!moved && errors)
            *errors << f;
    }
    // True even when single files failed; those are listed in errors.
    return true;
}

void markAttachments(Document &doc)
{
    StructureDocument &s = doc.structure;
    // Cleared first, so an unsaved document, an empty tree or an empty folder ends with no mark.
    s.hasAttachmentFolder = false;
    if (doc.path.isEmpty() || s.tree.isEmpty())
        return;
    const QStringList files = attachmentFiles(attachmentFolderFor(doc.path));
    if (files.isEmpty())
        return;
    // First item (in tree order, root excluded) per ID.
    QHash<qint32, StructureNode *> byId;
    s.tree.walk([&byId](StructureNode &n) {
        if (!n.isRoot() && !byId.contains(n.item.ID))
            byId.insert(n.item.ID, &n);
    });
    s.hasAttachmentFolder = true;
    // Every node is first marked as having none. Then the first node of each ID that has a file is
    // changed to "has files".
    s.tree.walk([](StructureNode &n) { n.stateImage = kNoAttachmentsImage; });
    for (const QString &f : files)
        if (StructureNode *n = byId.value(AttachmentItemId(f)))
            n->stateImage = kHasAttachmentsImage;
}

} // namespace dv
