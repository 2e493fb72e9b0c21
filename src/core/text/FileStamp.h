#pragma once
// What a file looks like on disk right now: enough to tell that it was replaced, edited or
// removed since it was last read, without reading it.
#include <QString>
#include <cstdint>

namespace dv {

struct FileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

} // namespace dv
