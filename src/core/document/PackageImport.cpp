#include "PackageImport.h"

#include "Attachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <zip.h>

#include <memory>
#include <sys/stat.h>

namespace dv {
namespace {

struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

struct Entry
{
    zip_uint64_t index;
    QString name;   // relative path inside the folder, '/' separated
    bool directory;
    zip_uint64_t size;
};

// A stored name is safe when it is relative and none of its parts leaves the folder.
bool safeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u'\\')
        || name.contains(QChar(0)) || (name.size() >= 2 && name[1] == u':'))
        return false;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts))
        if (part == u".." || part == u".")
            return false;
    return true;
}

bool isLinkEntry(zip_t *z, zip_uint64_t i)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Is path (existing or not) inside root once links on the way are resolved?
bool staysInside(const QString &root, const QString &path)
{
    QFileInfo fi(path);
    // The nearest existing folder decides where the path really leads.
    QString dir = fi.absolutePath();
    while (!QFileInfo::exists(dir))
        dir = QFileInfo(dir).absolutePath();
    const QString real = QFileInfo(dir).canonicalFilePath();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    return real == realRoot || real.startsWith(realRoot + u'/');
}

} // namespace

PackageImportResult ImportPackage(const QString &packagePath, const std::function<bool(const QString &)> &confirmOverwrite,
                                  const PackageLimits &limits)
{
    PackageImportResult result;
    const QFileInfo package(packagePath);
    if (!package.isFile()) {
        result.problem = PackageImportResult::FileNotExist;
        return result;
    }
    result.documentPath = packagePath.left(packagePath.size() - 1);
    const QString folder = package.absolutePath();

    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        result.problem = PackageImportResult::NotAnArchive;
        result.detail = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return result;
    }

    // Check every entry before writing anything.
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0 || count > limits.maxEntries) {
        result.problem = PackageImportResult::TooLarge;
        result.detail = QString::number(count);
        return result;
    }
    QList<Entry> entries;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            result.problem = PackageImportResult::NotAnArchive;
            return result;
        }
        const QString name = QString::fromUtf8(st.name);
        if (!safeName(name) || isLinkEntry(z.get(), i)) {
            result.problem = PackageImportResult::UnsafeEntry;
            result.detail = name;
            return result;
        }
        const bool dir = name.endsWith(u'/');
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        total += qint64(size);
        if (total > limits.maxTotalBytes) {
            result.problem = PackageImportResult::TooLarge;
            result.detail = name;
            return result;
        }
        entries.append({i, name, dir, size});
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && total > storage.bytesAvailable()) {
        result.problem = PackageImportResult::TooLarge;
        result.detail = folder;
        return result;
    }

    if (QFileInfo::exists(result.documentPath)) {
        if (!confirmOverwrite || !confirmOverwrite(QFileInfo(result.documentPath).fileName())) {
            result.problem = PackageImportResult::Declined;
            return result;
        }
        DeleteFolder(attachmentFolderFor(result.documentPath));
    }

    QStringList written;
    auto fail = [&](const QString &detail) {
        for (const QString &f : written)
            QFile::remove(f);
        result.problem = PackageImportResult::ExtractError;
        result.detail = detail;
        return result;
    };
    QDir root(folder);
    for (const Entry &e : entries) {
        const QString target = root.filePath(e.name);
        if (!staysInside(folder, target))
            return fail(e.name);
        if (e.directory) {
            if (!QDir().mkpath(target))
                return fail(e.name);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !staysInside(folder, target))
            return fail(e.name);
        // Never write through a link that is already there.
        if (QFileInfo(target).isSymLink())
            QFile::remove(target);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z.get(), e.index, 0));
        // Each file replaces an existing one only when it was written completely.
        QSaveFile out(target);
        if (!in || !out.open(QIODevice::WriteOnly))
            return fail(e.name);
        char buffer[65536];
        zip_uint64_t got = 0;
        while (true) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
            if (n < 0)
                return fail(e.name);
            if (n == 0)
                break;
            got += zip_uint64_t(n);
            // An entry may not grow beyond the size it declared.
            if (got > e.size || out.write(buffer, n) != n)
                return fail(e.name);
        }
        if (!out.commit())
            return fail(e.name);
        written << target;
    }

    if (!QFileInfo::exists(result.documentPath))
        result.problem = PackageImportResult::FileNotExist;
    return result;
}

} // namespace dv
