#include "FileStamp.h"

#include <QFileInfo>
#include <QDateTime>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace dv {

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
#if defined(Q_OS_UNIX)
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.device = std::uint64_t(st.st_dev);
    s.inode = std::uint64_t(st.st_ino);
    s.size = std::int64_t(st.st_size);
    s.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
#else
    const QFileInfo fi(path);
    if (!fi.isFile())
        return s;
    s.exists = true;
    s.size = fi.size();
    // Windows has no inode here; the creation time tells a replaced file from an edited one.
    s.modifiedNs = fi.lastModified().toMSecsSinceEpoch() * 1000000LL;
    s.inode = std::uint64_t(fi.birthTime().toMSecsSinceEpoch());
#endif
    return s;
}

} // namespace dv
