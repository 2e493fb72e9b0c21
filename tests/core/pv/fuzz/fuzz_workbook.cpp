// Fuzz target for the private PV module workbooks a user picks: ".xls" (FreeXL), ".xlsx" and
// ".ods" (zip files of XML) and ".csv". Whatever the file holds, the reader returns at most the
// rows and columns asked for, an error or rows (never a crash or a hang), and the same file read
// twice gives the same answer.
//
// Input: a first byte choosing the form, then the file. Forms 0 to 3 take the rest as the file
// itself (".xls", ".ods", ".xlsx", ".csv"); forms 4 and 5 take the rest as the XML parts of an
// ".xlsx" (the sheet, then after a 0x00 byte the shared strings) or an ".ods" (content.xml), put
// into a well-formed zip here, so that the XML readers are reached past the zip's check sums.
// One scratch folder serves every input. Seeds in corpus/workbook.
#include "core/pv/PvWorkbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxRows = 200;
constexpr int kMaxColumns = 16;

#define require(condition)                                                                          \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "fuzz_workbook: line %d: %s does not hold\n", __LINE__, #condition); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A zip of the given parts (name, bytes), stored without compression.
bool writeZip(const QString &path, const QList<std::pair<const char *, QByteArray>> &parts)
{
    QFile::remove(path);
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto &[name, bytes] : parts) {
        zip_source_t *src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

const QString &scratch()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int form = data[0] % 6;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static const char *const kSuffix[] = {".xls", ".ods", ".xlsx", ".csv", ".xlsx", ".ods"};
    const QString path = QDir(scratch()).filePath(QStringLiteral("book") + QLatin1String(kSuffix[form]));
    bool written = false;
    if (form < 4) {
        written = writeFile(path, body);
    } else if (form == 4) {
        const qsizetype split = body.indexOf('\0');
        written = writeZip(path, {{"xl/worksheets/sheet1.xml", split < 0 ? body : body.left(split)},
                                  {"xl/sharedStrings.xml", split < 0 ? QByteArray() : body.mid(split + 1)}});
    } else {
        written = writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", body}});
    }
    if (!written)
        return 0;

    const dv::WorkbookRows first = dv::readWorkbookRows(path, kMaxRows, kMaxColumns);
    require(first.ok() || first.rows.isEmpty());
    require(first.rows.size() <= kMaxRows);
    for (const QStringList &row : first.rows)
        require(row.size() <= kMaxColumns);
    const dv::WorkbookRows second = dv::readWorkbookRows(path, kMaxRows, kMaxColumns);
    require(second.rows == first.rows && second.error == first.error);
    QFile::remove(path);
    return 0;
}
