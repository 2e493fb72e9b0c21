#pragma once
// Import of a document package (".TSRX"): a zip archive holding a document of the same name
// without the final "X" (or, when the package was renamed, its one document of another name)
// and its attachment folder. The archive is checked as a whole before
// anything is written: an entry that would land outside the package's folder (an absolute path,
// "..", a link), an unusable name, an encrypted or implausibly compressed entry, or an archive
// larger than the limits refuses the whole package. What passes is extracted into a staging
// folder beside the package and checked once more (check sums, sizes); only then, and after the
// user agreed to replace each existing file, are the files moved into place. Whatever fails
// leaves every existing file as it was and no folder behind.
#include <QString>

#include <functional>

namespace dv {

struct PackageLimits
{
    qint64 maxTotalBytes = qint64(4) << 30; // all entries together, uncompressed
    qint64 maxEntries = 100000;
    // An entry larger than ratioFloorBytes may expand at most maxRatio times its packed size;
    // documents and pictures pack to far less, only a crafted archive expands further.
    qint64 ratioFloorBytes = qint64(4) << 20;
    qint64 maxRatio = 200;
};

struct PackageImportResult
{
    enum Problem {
        None,
        FileNotExist,  // the package does not exist
        NoDocument,    // the package holds no document
        SeveralDocuments, // several documents, none named like the package (detail: their names)
        Declined,      // the user kept an existing file (detail: its name)
        NotAnArchive,  // unreadable archive
        UnsafeEntry,   // an entry would land outside the folder (absolute, "..", a link)
        BadName,       // an entry name with a backslash or a control character
        NameTooLong,   // an entry name longer than the file system takes
        Encrypted,     // an encrypted entry
        Unsupported,   // an entry packed with a method this program cannot unpack
        ExpandsTooMuch, // an entry would expand beyond maxRatio
        TooLarge,      // beyond maxTotalBytes or maxEntries
        NoSpace,       // more than the free space of the disk
        Damaged,       // an entry's contents do not match its check sum, or cannot be unpacked
        SizeMismatch,  // an entry holds more data than it declares
        ExtractError,  // a file could not be written or moved into place
    };
    Problem problem = None;
    QString documentPath; // the document inside the package (House.TSR for House.TSRX), beside it
    QString detail;       // the offending entry, file or the system's reason
};

// confirmOverwrite(name) is asked once for each existing file the package would replace, the
// document first (its answer covers the files attached to it); a name outside the package's
// folder never comes up. The first no declines the whole import and nothing changes. Without a
// function every replacement is declined.
PackageImportResult ImportPackage(const QString &packagePath,
                                  const std::function<bool(const QString &)> &confirmOverwrite,
                                  const PackageLimits &limits = {});

// A step of the move into place; tests stop an import there to see that it can be undone.
// Returns false to fail the import at that step.
using PackagePlacementHook = std::function<bool(int step)>;
void setPackagePlacementHook(PackagePlacementHook hook);

} // namespace dv
