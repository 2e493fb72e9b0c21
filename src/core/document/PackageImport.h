#pragma once
// Import of a document package (".TSRX"): a zip archive holding a document of the same name
// without the final "X" and its attachment folder. The archive is checked as a whole before
// anything is written: an entry that would land outside the package's folder (an absolute path,
// "..", a link) or an archive larger than the limits refuses the whole package.
#include <QString>

#include <functional>

namespace dv {

struct PackageLimits
{
    qint64 maxTotalBytes = qint64(4) << 30; // all entries together, uncompressed
    qint64 maxEntries = 100000;
};

struct PackageImportResult
{
    enum Problem {
        None,
        FileNotExist,  // the package, or after extraction the document in it, does not exist
        Declined,      // the user kept the existing document
        NotAnArchive,  // unreadable or damaged archive
        UnsafeEntry,   // an entry would land outside the folder; nothing was extracted
        TooLarge,      // beyond the limits or the free space; nothing was extracted
        ExtractError,  // a file could not be written; files this import created are removed again
    };
    Problem problem = None;
    QString documentPath; // the document inside the package (House.TSR for House.TSRX)
    QString detail;       // the offending entry or the system's reason
};

// confirmOverwrite(document file name) is asked when the document exists already; yes deletes
// its attachment folder before extracting.
PackageImportResult ImportPackage(const QString &packagePath,
                                  const std::function<bool(const QString &)> &confirmOverwrite,
                                  const PackageLimits &limits = {});

} // namespace dv
