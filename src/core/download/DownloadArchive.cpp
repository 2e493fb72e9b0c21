/*
 * Saves downloaded bytes twice: as the numbered exchange file in the results folder, and as an
 * archive copy named from the time, model key and serial number. Each returns a SavedFile holding
 * either the final path or an error text.
 */
#include "DownloadArchive.h"

#include "core/settings/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace dv {

namespace {

// Characters that cannot stand in a file name on any of the systems the program runs on.
QString fileNamePart(QString text)
{
    // Each forbidden or control character becomes '_', then the text is trimmed and inner runs of
    // whitespace collapse: "  NV/310 " gives "NV_310". An empty part is left out of the archive
    // name.
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : text)
        if (bad.contains(c) || c.unicode() < 32)
            c = u'_';
    return text.simplified();
}

SavedFile writeNew(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes aside and replaces the file only on commit, so an existing exchange file of
    // that name is overwritten whole or not at all.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {{}, f.errorString()};
    if (f.write(bytes) != bytes.size() || !f.commit())
        return {{}, f.errorString()};
    return {path, {}};
}

} // namespace

QString downloadArchiveFolder(const AppPaths &paths)
{
    // A non-empty DORVANE_ARCHIVE_DIR wins over the program's own folder.
    const QString chosen = qEnvironmentVariable("DORVANE_ARCHIVE_DIR");
    return chosen.isEmpty() ? paths.writableFolder(QStringLiteral("Downloads")) : chosen;
}

QString archiveFileName(const QDateTime &when, const QString &modelKey, const QString &serialNumber)
{
    QString name = when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString model = fileNamePart(modelKey);
    const QString serial = fileNamePart(serialNumber);
    if (!model.isEmpty())
        name += u' ' + model;
    if (!serial.isEmpty())
        name += u' ' + serial;
    return name + QStringLiteral(".TSR");
}

SavedFile archiveDownload(const QString &folder, const QByteArray &bytes, const QDateTime &when, const QString &modelKey,
                          const QString &serialNumber)
{
    if (!QDir().mkpath(folder))
        return {{}, QStringLiteral("cannot create the folder %1").arg(folder)};
    const QString name = archiveFileName(when, modelKey, serialNumber);
    // Complete under a temporary name first, then given its name by a rename that never replaces
    // a file: two programs archiving in the same second each keep their own copy.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".archiving-XXXXXX")));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        return {{}, temp.errorString()};
    temp.close();
    // The first try uses the plain name; later tries strip ".TSR" and add " (n).TSR", so at most
    // 999 names are tried before giving up.
    for (int n = 1; n < 1000; ++n) {
        const QString path = QDir(folder).filePath(n == 1 ? name : name.chopped(4) + QStringLiteral(" (%1).TSR").arg(n));
        if (!QFileInfo::exists(path) && QFile::rename(temp.fileName(), path)) {
            temp.setAutoRemove(false);
            return {path, {}};
        }
    }
    return {{}, QStringLiteral("no free name for %1 in %2").arg(name, folder)};
}

SavedFile writeExchangeFile(const QString &resultsFolder, int downloadNumber, const QByteArray &bytes)
{
    if (!QDir().mkpath(resultsFolder))
        return {{}, QStringLiteral("cannot create the folder %1").arg(resultsFolder)};
    // Download number 7 gives the name "#DownLoad7#".
    return writeNew(QDir(resultsFolder).filePath(QStringLiteral("#DownLoad%1#").arg(downloadNumber)), bytes);
}

} // namespace dv
