#pragma once
// Writes a structure document. WriteDocument produces the file's bytes; saveDocument puts them
// on disk safely (a temporary file in the same folder replaces the document only when it is
// complete), then lets the attachment files follow the new item IDs.
#include "Document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace dv {

struct WriteOptions
{
    // The version lines to write; this edition writes 7.
    QList<int> versionLines = {7};
    // Added to every written ID (and so to every PID and BID): a save that renumbers attachment
    // files writes the document once under IDs that no file or item uses yet.
    qint32 idOffset = 0;
    // Replace the file even when another program changed it since this document was read or
    // saved (the user was asked).
    bool replaceChangedFile = false;
};

// The document as the file holds it. Items are numbered by their position in tree order (root
// 0, the first written item 1); the tree itself is not changed.
QByteArray WriteDocument(const Document &doc, const WriteOptions &options = {});

struct SaveResult
{
    bool ok = false;
    QString systemError; // why the file could not be written
    QStringList attachmentErrors; // attachment files that could not be carried over
    // Nothing was written because another program is saving the file right now (holder: who,
    // "dorvane-cli, process 4711", when known) ...
    bool inUse = false;
    QString holder;
    // ... or because another program changed it since this document was read or saved: saving
    // would silently drop that change. Saving again with replaceChangedFile overwrites it.
    bool changedOnDisk = false;
};

// Saves the document at path. On success: every item's ID becomes its tree position, the
// attachment files are renamed (same folder) or copied (another folder) to follow, and the
// document takes the path, has a file and is unmodified. On failure nothing on disk or in the
// document changes; the caller shows "msgWriteError_35".
//
// One program saves a file at a time (a lock file beside it, see WriterLock); a save waits a
// few seconds for another one to finish before it gives up with inUse.
//
// The steps are ordered so that a program stopped between any two of them leaves a document
// whose every attachment file belongs to its own item (files that belong to no item may be left
// over); the next save of that document removes what such a stop left behind: its temporary
// files, and the files named in its renumbering journal that belong to no item.
SaveResult saveDocument(Document &doc, const QString &path, const WriteOptions &options = {});

// Called before each step of a save that changes something on disk (numbered from 0); a test
// returns false to stop the save there as if the program had been killed: nothing is cleaned up,
// and only what is on disk counts (the document in memory may be half renumbered).
void setSaveStepHook(std::function<bool(int step)> hook);

} // namespace dv
