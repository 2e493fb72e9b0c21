/*
 * Saves a file so that a stop at any moment leaves either the old or the new content on disk.
 * writeFileAtomically writes the bytes into a randomly named temporary file in the target's own
 * folder, pushes them to disk, gives the file its final permissions and closes it, then renames it
 * over the target in one call. The optional callback runs just before that rename and can stop the
 * save there. temporaryPrefix is shared with removeStaleTemporaries, so the cleanup matches
 * exactly the names the writer creates. linkOrCopy gives an existing file a second name through a
 * hard link, or a copy when linking fails.
 */
#include "AtomicFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace dv {
namespace {

QString temporaryPrefix(const QString &path)
{
    // For "/data/House.TSR" the prefix is ".House.TSR.saving-"; the leading dot hides the file on
    // Unix-like systems.
    return QStringLiteral(".") + QFileInfo(path).fileName() + QStringLiteral(".saving-");
}

bool replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite the document, and MOVEFILE_WRITE_THROUGH
    // makes the call return only once the move has reached the disk.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    // On POSIX, rename replaces an existing target in one step; both names are in the same folder,
    // so they are on the same file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

} // namespace

AtomicWrite writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error,
                                const std::function<bool()> &beforeReplace)
{
    const QFileInfo target(path);
    // QTemporaryFile replaces the trailing XXXXXX with random characters, so two saves of the same
    // path do not collide.
    QTemporaryFile temp(target.dir().filePath(temporaryPrefix(path) + QStringLiteral("XXXXXX")));
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return AtomicWrite::Failed;
    };
    if (!target.dir().exists())
        return failed(QStringLiteral("%1: %2").arg(target.absolutePath(), QStringLiteral("No such file or directory")));
    if (!temp.open())
        return failed(temp.errorString());
    // A short write counts as a failure; the temporary file is still set to be removed
    // automatically, so nothing is left behind and the target is never touched.
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return failed(temp.errorString());
#ifndef Q_OS_WIN
    // The bytes must be on disk before the rename; otherwise a crash just after the rename could
    // leave a replaced but incomplete document.
    if (::fsync(temp.handle()) != 0)
        return failed(QStringLiteral("fsync"));
#endif
    // The document keeps the permissions it had; a new one gets the usual ones, not the
    // temporary file's private ones.
    temp.setPermissions(target.exists() ? target.permissions()
                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    temp.close();
    if (beforeReplace && !beforeReplace()) {
        // Kept on purpose, as a stopped program would leave it; removeStaleTemporaries deletes it
        // later.
        temp.setAutoRemove(false);
        return AtomicWrite::Interrupted;
    }
    if (!replaceFile(temp.fileName(), target.absoluteFilePath()))
        return failed(QStringLiteral("%1: cannot replace the file").arg(target.absoluteFilePath()));
    temp.setAutoRemove(false); // it is the document now
    return AtomicWrite::Written;
}

void removeStaleTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = temporaryPrefix(path);
    const QDir dir = target.dir();
    // Hidden is needed because the names begin with a dot. The length check accepts only the
    // prefix plus the six random characters, such as ".House.TSR.saving-a1B2c3".
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix) && name.size() == prefix.size() + 6)
            QFile::remove(dir.filePath(name));
}

bool linkOrCopy(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    if (CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()), nullptr))
        return true;
#else
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
#endif
    // This runs when the link fails, for example across file systems. QFile::copy also refuses an
    // existing target.
    return QFile::copy(from, to);
}

} // namespace dv
