#pragma once
// Files attached to items live in a folder beside the document: for /data/House.TSR the folder
// /data/.House.TSR_data. A file belongs to the item whose ID is embedded in its name:
// item name, "_", ID, "_", and the rest (usually the file's name before it was attached).
#include <QString>
#include <QList>
#include <QStringList>

namespace dv {

struct Document;
class StructureNode;

QString attachmentFolderFor(const QString &documentPath);

// The ID between the first and the second "_"; 0 when it is not a number or there is no second "_".
qint32 AttachmentItemId(const QString &fileName);

// Everything from the second "_" on, behind the item name, "_" and the ID. Characters of the
// item name that would lead out of the folder (path separators) become "-".
QString RenameAttachment(const QString &fileName, const QString &itemName, qint32 id);

// The files (no subfolders) of the folder that belong to the item, sorted by name.
QStringList ListAttachments(const QString &folder, qint32 itemId);
// Every file of the folder, sorted by name.
QStringList attachmentFiles(const QString &folder);

// Deletes the folder with everything in it. Links inside are removed, never followed.
bool DeleteFolder(const QString &path);

// An item was renamed: its files take the new name in front (same folder, same ID). Returns the
// files that could not be renamed.
QStringList renameItemAttachments(const Document &doc, qint32 itemId, const QString &newName);

// Does the item or anything below it have files in the document's attachment folder?
bool subtreeHasAttachments(const Document &doc, const StructureNode *node);

// The item and everything below it are deleted: their files go. When that leaves the folder
// empty, the folder goes too and the document has none (every item's mark is cleared). Returns
// whether anything was removed; file errors are not reported.
bool deleteSubtreeAttachments(Document &doc, const StructureNode *node);

// One item that arrives in another document: its files are found by its old ID in the source
// folder and leave under the new ID.
struct AttachmentMove
{
    qint32 oldId;
    qint32 newId;
    QString itemName;
};

// Moves the files of arriving items from the source document's folder into the target's. The
// target folder is created when missing, unless the target was never saved (no path); returns
// false (and moves nothing) then. Files that could not be moved are listed in errors.
bool moveAttachments(const Document &source, const Document &target, const QList<AttachmentMove> &moves,
                     QStringList *errors = nullptr);

// After reading: marks items with files (76) and, when any file was found, all others (77);
// sets the document's attachment flag accordingly.
void markAttachments(Document &doc);

} // namespace dv
