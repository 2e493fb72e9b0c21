#include "PackageImport.h"

#include "Attachments.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <sys/stat.h>

namespace dv {
namespace {

using Problem = PackageImportResult::Problem;

PackagePlacementHook &placementHook()
{
    static PackagePlacementHook hook;
    return hook;
}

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
    QString name; // relative path inside the folder, '/' separated
    bool directory;
    zip_uint64_t size;
};

// Longest name of one folder or file, and of a whole path, that file systems take.
constexpr int kMaxNamePart = 255;
constexpr int kMaxPath = 4000;

// What is wrong with a stored name, None when it can be used.
Problem nameProblem(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':' && name[0].isLetter()))
        return Problem::UnsafeEntry;
    for (const QChar c : name)
        if (c == u'\\' || c.unicode() < 0x20 || c == u':')
            return Problem::BadName;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".." || part == u".")
            return Problem::UnsafeEntry;
        if (part.toUtf8().size() > kMaxNamePart)
            return Problem::NameTooLong;
    }
    return Problem::None;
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

bool existsOrIsLink(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The moves that put the package in place, undone in reverse order when one of them fails.
class Placement
{
public:
    ~Placement()
    {
        if (!m_done)
            undo();
    }

    // Creates the missing folders above path, remembering each to remove it again.
    bool makeParents(const QString &path)
    {
        QStringList missing;
        for (QString dir = QFileInfo(path).absolutePath(); !QFileInfo(dir).isDir(); dir = QFileInfo(dir).absolutePath()) {
            if (existsOrIsLink(dir))
                return false; // a file where a folder must be
            missing.prepend(dir);
        }
        for (const QString &dir : std::as_const(missing)) {
            if (!QDir().mkdir(dir))
                return false;
            m_steps.append({Step::MadeFolder, dir, {}});
        }
        return true;
    }

    // Moves target (a file, a link or a folder) aside to backup.
    bool moveAside(const QString &target, const QString &backup)
    {
        if (!step() || !QDir().mkpath(QFileInfo(backup).absolutePath()) || !QDir().rename(target, backup))
            return false;
        m_steps.append({Step::MovedAside, target, backup});
        return true;
    }

    // Moves the staged file or folder to target, where nothing is.
    bool place(const QString &staged, const QString &target)
    {
        if (!step() || !makeParents(target) || !QDir().rename(staged, target))
            return false;
        m_steps.append({Step::Placed, target, staged});
        return true;
    }

    void commit() { m_done = true; }

private:
    struct Step
    {
        enum Kind { MadeFolder, MovedAside, Placed } kind;
        QString path;
        QString other;
    };

    bool step()
    {
        const PackagePlacementHook &hook = placementHook();
        return !hook || hook(m_count++);
    }

    void undo()
    {
        for (auto it = m_steps.crbegin(); it != m_steps.crend(); ++it) {
            switch (it->kind) {
            case Step::MadeFolder:
                QDir().rmdir(it->path);
                break;
            case Step::MovedAside:
                QDir().rename(it->other, it->path);
                break;
            case Step::Placed:
                QDir().rename(it->path, it->other);
                break;
            }
        }
    }

    QList<Step> m_steps;
    int m_count = 0;
    bool m_done = false;
};

// Unpacks one entry into the file at target, checking what it holds against what it declares.
Problem extractEntry(zip_t *z, const Entry &e, const QString &target, QString *detail)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, e.index, 0));
    if (!in) {
        const int code = zip_error_code_zip(zip_get_error(z));
        *detail = e.name;
        if (code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD)
            return Problem::Encrypted;
        if (code == ZIP_ER_COMPNOTSUPP)
            return Problem::Unsupported;
        return Problem::Damaged;
    }
    QFile out(target);
    if (!out.open(QIODevice::NewOnly)) {
        *detail = out.errorString();
        return Problem::ExtractError;
    }
    char buffer[65536];
    zip_uint64_t got = 0;
    while (true) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            *detail = e.name;
            return Problem::Damaged; // a wrong check sum shows here, at the end of the entry
        }
        if (n == 0)
            break;
        got += zip_uint64_t(n);
        if (got > e.size) {
            *detail = e.name;
            return Problem::SizeMismatch;
        }
        if (out.write(buffer, n) != n) {
            *detail = out.errorString();
            return Problem::ExtractError;
        }
    }
    if (!out.flush()) {
        *detail = out.errorString();
        return Problem::ExtractError;
    }
    return Problem::None;
}

} // namespace

void setPackagePlacementHook(PackagePlacementHook hook)
{
    placementHook() = std::move(hook);
}

PackageImportResult ImportPackage(const QString &packagePath, const std::function<bool(const QString &)> &confirmOverwrite,
                                  const PackageLimits &limits)
{
    PackageImportResult result;
    auto fail = [&result](Problem p, const QString &detail = {}) {
        result.problem = p;
        result.detail = detail;
        return result;
    };
    const QFileInfo package(packagePath);
    if (!package.isFile())
        return fail(Problem::FileNotExist);
    const QString folder = package.absolutePath();
    // The document named like the package; a package renamed afterwards holds one of another name.
    QString documentName = QFileInfo(packagePath.left(packagePath.size() - 1)).fileName();

    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(packagePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return fail(Problem::NotAnArchive, reason);
    }

    // 1. Check every entry's name, kind and size before writing anything.
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0 || count > limits.maxEntries)
        return fail(Problem::TooLarge, QString::number(count));
    QList<Entry> entries;
    qint64 total = 0;
    bool hasDocument = false;
    QStringList documents; // documents at the top of the package
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(Problem::NotAnArchive, QString::number(i));
        const QString name = QString::fromUtf8(st.name);
        if (const Problem p = nameProblem(name); p != Problem::None)
            return fail(p, name);
        // Names not marked as UTF-8 come through the DOS code page, which shows control
        // characters as pictures; the stored bytes decide.
        if (const char *raw = zip_get_name(z.get(), i, ZIP_FL_ENC_RAW))
            for (const char *c = raw; *c; ++c)
                if (uint8_t(*c) < 0x20)
                    return fail(Problem::BadName, name);
        if (isLinkEntry(z.get(), i))
            return fail(Problem::UnsafeEntry, name);
        if (QDir(folder).filePath(name).toUtf8().size() > kMaxPath)
            return fail(Problem::NameTooLong, name);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail(Problem::Encrypted, name);
        if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
            return fail(Problem::Unsupported, name);
        const bool dir = name.endsWith(u'/');
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const zip_uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : size;
        if (qint64(size) > limits.ratioFloorBytes && size / std::max<zip_uint64_t>(packed, 1) > zip_uint64_t(limits.maxRatio))
            return fail(Problem::ExpandsTooMuch,
                        QStringLiteral("%1: %2 MiB from %3 KiB").arg(name).arg(size >> 20).arg(packed >> 10));
        total += qint64(size);
        if (total > limits.maxTotalBytes)
            return fail(Problem::TooLarge, name);
        if (name == documentName)
            hasDocument = true;
        if (!name.contains(u'/') && name.endsWith(QLatin1String(".TSR"), Qt::CaseInsensitive))
            documents << name;
        entries.append({i, name, dir, size});
    }
    // Without a document a package is refused before anything lands beside it; with several
    // and none named like the package it cannot say which one to open.
    if (!hasDocument) {
        if (documents.isEmpty())
            return fail(Problem::NoDocument);
        if (documents.size() > 1)
            return fail(Problem::SeveralDocuments, documents.join(QStringLiteral(", ")));
        documentName = documents.first();
    }
    result.documentPath = QDir(folder).filePath(documentName);
    const QString attachmentName = QFileInfo(attachmentFolderFor(result.documentPath)).fileName();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && total > storage.bytesAvailable())
        return fail(Problem::NoSpace, folder);

    // 2. Extract everything into a staging folder beside the package (the same file system, so
    // that the files can later be moved into place at once). It goes away on every failure.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".%1.import-XXXXXX").arg(package.fileName())));
    if (!staging.isValid())
        return fail(Problem::ExtractError, staging.errorString());
    const QString fresh = staging.filePath(QStringLiteral("package"));
    const QString aside = staging.filePath(QStringLiteral("replaced"));
    for (const Entry &e : std::as_const(entries)) {
        const QString target = QDir(fresh).filePath(e.name);
        if (!QDir().mkpath(e.directory ? target : QFileInfo(target).absolutePath()))
            return fail(Problem::ExtractError, e.name);
        if (e.directory)
            continue;
        QString detail;
        if (const Problem p = extractEntry(z.get(), e, target, &detail); p != Problem::None)
            return fail(p, detail);
    }

    // 3. What goes where: the document's attachment folder as a whole (the files of the
    // document it replaces belong to other items), every other file by itself, the document last.
    QStringList files; // relative to the folder, outside the attachment folder
    QDirIterator it(fresh, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(fresh).relativeFilePath(it.next());
        if (rel != documentName && !rel.startsWith(attachmentName + u'/'))
            files << rel;
    }
    files.sort();
    QStringList emptyFolders; // folders of the package that hold no file, made as they are
    QDirIterator dirs(fresh, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext()) {
        const QString rel = QDir(fresh).relativeFilePath(dirs.next());
        if (rel != attachmentName && !rel.startsWith(attachmentName + u'/') && QDir(QDir(fresh).filePath(rel)).isEmpty())
            emptyFolders << rel;
    }
    const QString attachmentTarget = QDir(folder).filePath(attachmentName);
    const bool packageHasAttachments = QFileInfo(QDir(fresh).filePath(attachmentName)).isDir();

    // Nothing may be placed through a link that leads out of the folder.
    const QStringList placed = QStringList(files) << emptyFolders << documentName;
    for (const QString &rel : placed)
        if (!staysInside(folder, QDir(folder).filePath(rel)))
            return fail(Problem::ExtractError, rel);
    if (packageHasAttachments) {
        QDirIterator inside(QDir(fresh).filePath(attachmentName), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (inside.hasNext()) {
            const QString rel = QDir(fresh).relativeFilePath(inside.next());
            if (!staysInside(folder, QDir(folder).filePath(rel)))
                return fail(Problem::ExtractError, rel);
        }
    }

    // 4. Ask before replacing anything: the document (its answer covers its attachments), else
    // the attachment files a new document would take over, then every other file.
    QStringList replaced;
    if (existsOrIsLink(result.documentPath))
        replaced << documentName;
    else if (QFileInfo(attachmentTarget).isDir())
        for (const QString &f : attachmentFiles(attachmentTarget))
            replaced << attachmentName + u'/' + f;
    for (const QString &rel : std::as_const(files))
        if (existsOrIsLink(QDir(folder).filePath(rel)))
            replaced << rel;
    for (const QString &name : std::as_const(replaced))
        if (!confirmOverwrite || !confirmOverwrite(name))
            return fail(Problem::Declined, name);

    // 5. Move into place, undoing every move when one fails.
    Placement placement;
    auto placeOne = [&](const QString &rel) {
        const QString target = QDir(folder).filePath(rel);
        if (existsOrIsLink(target) && !placement.moveAside(target, QDir(aside).filePath(rel)))
            return false;
        return placement.place(QDir(fresh).filePath(rel), target);
    };
    for (const QString &rel : std::as_const(files))
        if (!placeOne(rel))
            return fail(Problem::ExtractError, rel);
    for (const QString &rel : std::as_const(emptyFolders)) {
        const QString target = QDir(folder).filePath(rel);
        if (!existsOrIsLink(target) && !placeOne(rel))
            return fail(Problem::ExtractError, rel);
    }
    if (existsOrIsLink(attachmentTarget) && !placement.moveAside(attachmentTarget, QDir(aside).filePath(attachmentName)))
        return fail(Problem::ExtractError, attachmentName);
    if (packageHasAttachments && !placement.place(QDir(fresh).filePath(attachmentName), attachmentTarget))
        return fail(Problem::ExtractError, attachmentName);
    if (!placeOne(documentName))
        return fail(Problem::ExtractError, documentName);
    placement.commit();
    // What was replaced goes with the staging folder.
    return result;
}

} // namespace dv
