// Any bytes imported as a package beside an existing document: no crash, nothing lands outside
// the package's folder, no staging folder stays, and an import that fails leaves the existing
// document and its attachment exactly as they were.
#include "core/document/PackageImport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QStringList everything(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir outer;
    const QString in = outer.filePath(QStringLiteral("in"));
    QDir().mkpath(in + QStringLiteral("/.House.TSR_data"));
    write(in + QStringLiteral("/House.TSR"), "mine");
    write(in + QStringLiteral("/.House.TSR_data/A_1_a.txt"), "attached");
    write(in + QStringLiteral("/House.TSRX"), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList before = everything(outer.path());

    dv::PackageLimits limits;
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntries = 200;
    const bool replace = size > 0 && (data[size - 1] & 1);
    const dv::PackageImportResult r =
        dv::ImportPackage(in + QStringLiteral("/House.TSRX"), [replace](const QString &) { return replace; }, limits);

    for (const QString &p : everything(outer.path())) {
        if (p != in && !p.startsWith(in + u'/'))
            std::abort(); // something landed outside the package's folder
        if (p.contains(QStringLiteral(".House.TSRX.import-")))
            std::abort(); // the staging folder stayed
    }
    if (r.problem != dv::PackageImportResult::None) {
        if (everything(outer.path()) != before || contents(in + QStringLiteral("/House.TSR")) != "mine"
            || contents(in + QStringLiteral("/.House.TSR_data/A_1_a.txt")) != "attached")
            std::abort(); // a failed import changed what was there
    }
    return 0;
}
