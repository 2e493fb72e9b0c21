#pragma once
// No download is ever lost: before the exchange file is read back (and whatever happens after),
// a copy goes into the downloads archive, a folder of the user's data ("Downloads"), named by
// date, time, model and serial number: "2026-12-13 10-22-33 NV310 12345678.TSR". The archive is
// never cleaned up by the program; its files are documents like any other.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace dv {

class AppPaths;

// The archive folder: "Downloads" in the writable folder of the program's paths (the user's data
// folder of an installed program), or the folder DORVANE_ARCHIVE_DIR names.
QString downloadArchiveFolder(const AppPaths &paths);

QString archiveFileName(const QDateTime &when, const QString &modelKey, const QString &serialNumber);

struct SavedFile
{
    QString path;  // where the bytes are now
    QString error; // why they could not be written (path empty then)
    bool ok() const { return !path.isEmpty(); }
};

// Writes the download into folder (created when missing) under its archive name; an existing
// file of that name is never replaced (" (2)", " (3)" ... are added).
SavedFile archiveDownload(const QString &folder, const QByteArray &bytes, const QDateTime &when, const QString &modelKey,
                          const QString &serialNumber);
// Writes the exchange file "#DownLoad" + n + "#" into the results folder.
SavedFile writeExchangeFile(const QString &resultsFolder, int downloadNumber, const QByteArray &bytes);

} // namespace dv
