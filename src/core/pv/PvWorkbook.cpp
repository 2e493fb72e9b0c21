/*
 * Turns the first worksheet of a spreadsheet file into rows of cell texts, choosing a reader by
 * the file's suffix. The zip-based formats (.xlsx/.xlsm and .ods) go through openZip and readPart,
 * which limit each XML part's size, and are then walked with QXmlStreamReader. For .xls, FreeXL
 * does the reading, inside a forked child on Unix. Files ending in .csv or .txt are parsed by
 * hand. The .xls, .xlsx and .ods readers place cells with putCell, which applies the row and
 * column limits and skips empty texts, and write numbers through numberText. Each reader finishes
 * a successful read with trimRows, so no result has trailing empty cells or rows.
 */
#include "PvWorkbook.h"

#include "core/text/CodePage.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <memory>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dv {
namespace {

// The XML parts of a workbook are small; anything far larger is not a module list.
constexpr zip_uint64_t kMaxPartBytes = 64u << 20;

// An attribute by its local name, whatever namespace prefix the file uses.
QStringView attr(const QXmlStreamAttributes &attributes, QStringView localName)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == localName)
            return a.value();
    return {};
}

QString numberText(double v) { return QString::number(v, 'g', 15); }

// Drops empty cells from the end of each row first, then the rows left empty at the end. Empty
// rows between filled ones stay, so later rows keep their positions.
void trimRows(QList<QStringList> &rows)
{
    for (QStringList &r : rows)
        while (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
}

// Grows the table up to the target position. A cell at row 3, column 2 in an empty table leaves
// rows 0 to 2 empty and makes row 3 two empty cells followed by the text. Empty text is never
// stored, so blanks never lengthen a row, and positions outside 0..max-1 are dropped silently.
void putCell(QList<QStringList> &rows, int row, int column, const QString &text, int maxRows, int maxColumns)
{
    if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns || text.isEmpty())
        return;
    while (rows.size() <= row)
        rows.append(QStringList());
    QStringList &r = rows[row];
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
}

// ---- .xls ------------------------------------------------------------------------------------

WorkbookRows readXls(const QString &path, int maxRows, int maxColumns)
{
    WorkbookRows out;
    const void *handle = nullptr;
    const QByteArray native = QFile::encodeName(path);
    if (freexl_open(native.constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        out.error = QStringLiteral("not an Excel 97-2003 workbook, or a damaged one");
        return out;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Sheet index 0 is the first worksheet; its dimensions and the caller's limits together bound
    // the loops below.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        out.error = QStringLiteral("the workbook has no readable first worksheet");
        return out;
    }
    for (unsigned int r = 0; r < rows && int(r) < maxRows; ++r) {
        for (unsigned short c = 0; c < columns && c < maxColumns; ++c) {
            FreeXL_CellValue cell;
            // A cell FreeXL cannot read is skipped and stays empty rather than failing the whole
            // sheet.
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                continue;
            QString text;
            // Integers and doubles are turned into text here. Text, date and time cells take
            // FreeXL's own UTF-8 text, so dates arrive as FreeXL writes them. Any other type gives
            // empty text, which putCell ignores.
            switch (cell.type) {
            case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = numberText(cell.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: text = QString::fromUtf8(cell.value.text_value); break;
            default: break;
            }
            putCell(out.rows, int(r), c, text, maxRows, maxColumns);
        }
    }
    freexl_close(handle);
    trimRows(out.rows);
    return out;
}

#if defined(Q_OS_UNIX)
// FreeXL reads past its buffers on some damaged ".xls" files and can take the whole program down
// with it, open documents and all. So on Unix it reads in a child process: the rows come back
// through a pipe, and a reader that crashes or hangs is a damaged file.
WorkbookRows readXlsApart(const QString &path, int maxRows, int maxColumns)
{
    // Twenty seconds for the whole read, counted across every poll below; after that the child is
    // treated as hung.
    constexpr int kLimitMs = 20000;
    WorkbookRows out;
    int fds[2];
    // Without a pipe or a child process, the read falls back to running in this process.
    if (::pipe(fds) != 0)
        return readXls(path, maxRows, maxColumns);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return readXls(path, maxRows, maxColumns);
    }
    // The child reads the file, serializes the rows and error text with QDataStream, and writes
    // everything into the pipe. It leaves with _exit, which skips the exit handlers and static
    // destructors of the copied parent state. Exit code 1 marks a failed write, so the parent
    // reports a damaged file instead of decoding a cut stream.
    if (child == 0) {
        ::close(fds[0]);
        const WorkbookRows rows = readXls(path, maxRows, maxColumns);
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << rows.rows << rows.error;
        const char *at = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], at, size_t(left));
            if (n <= 0)
                ::_exit(1);
            at += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent keeps reading while the child writes, because a pipe holds only a limited amount:
    // waiting for the child to exit first would leave it blocked in write on a large sheet. End of
    // file comes only because the parent closed its own copy of the write end above.
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    for (;;) {
        // Each poll waits only for the time left of the limit, so many short reads cannot stretch
        // the total past twenty seconds.
        const qint64 left = kLimitMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        // A return of zero means the limit ran out with no data. A poll error other than an
        // interruption also ends the loop but is not counted as a timeout, so the exit status
        // decides.
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes is end of file: the child has exited or closed its end.
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    // A hung child is killed before it is reaped. waitpid runs in every case so no zombie process
    // is left, and it is retried when a signal interrupts it.
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A crash shows as a signal rather than a normal exit, and a nonzero code shows a failed
    // write. Either of these, or a timeout, gives the damaged-file error.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out.error = QStringLiteral("a damaged Excel 97-2003 workbook: the reader stopped on it");
        return out;
    }
    // The child's own error text comes back too, so a file FreeXL refuses cleanly reports the same
    // message as an in-process read. A stream that does not decode is discarded whole.
    QDataStream stream(bytes);
    stream >> out.rows >> out.error;
    if (stream.status() != QDataStream::Ok) {
        out = {};
        out.error = QStringLiteral("a damaged Excel 97-2003 workbook: the reader stopped on it");
    }
    return out;
}
#else
// On other platforms, FreeXL reads in this process.
WorkbookRows readXlsApart(const QString &path, int maxRows, int maxColumns) { return readXls(path, maxRows, maxColumns); }
#endif

// ---- zip parts -------------------------------------------------------------------------------

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back, which suits archives opened
    // read-only. The unique_ptr calls it on every return path.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Reads one named part whole into out. It returns false, with a message in error, when the part is
// missing, has no known size, exceeds kMaxPartBytes, or cannot be opened or fully read. The size
// check comes before any allocation, so a part claiming a huge size never reaches resize.
bool readPart(zip_t *zip, const char *name, QByteArray *out, QString *error)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, name, 0, &st) != 0) {
        *error = QStringLiteral("the workbook has no part \"%1\"").arg(QString::fromUtf8(name));
        return false;
    }
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes) {
        *error = QStringLiteral("the part \"%1\" is too large").arg(QString::fromUtf8(name));
        return false;
    }
    zip_file_t *f = zip_fopen(zip, name, 0);
    if (!f) {
        *error = QStringLiteral("the part \"%1\" cannot be read (encrypted or damaged)").arg(QString::fromUtf8(name));
        return false;
    }
    out->resize(qsizetype(st.size));
    // An empty part skips zip_fread and succeeds with an empty array. A short read and a -1 error
    // both differ from the stat size and count as damage.
    const zip_int64_t got = st.size ? zip_fread(f, out->data(), st.size) : 0;
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) {
        *error = QStringLiteral("the part \"%1\" is damaged").arg(QString::fromUtf8(name));
        return false;
    }
    return true;
}

// Returns a null pointer with error set when libzip refuses the file; callers test the pointer,
// not the message.
ZipPtr openZip(const QString &path, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        *error = QStringLiteral("not a zip-based workbook, or a damaged one");
    return ZipPtr(z);
}

QString xmlError(const QXmlStreamReader &xml, const char *part)
{
    return QStringLiteral("the part \"%1\" is not well-formed XML (%2)").arg(QString::fromLatin1(part), xml.errorString());
}

// ---- .xlsx -----------------------------------------------------------------------------------

// "BC12" → column 54 (0-based 54), row 11.
bool cellReference(QStringView ref, int *row, int *column)
{
    // Letters build a base-26 column with A=1: "BC12" gives 2*26+3 = 55 and row 12, which are
    // returned 0-based. The 100000 cap keeps a long run of letters from overflowing int. A
    // reference with no letters or no positive row number fails and leaves row and column
    // untouched.
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 100000)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || c == 0 || r <= 0)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// Collects each si entry of the shared-string table as one string, in file order, so index k of
// the result is the k that cells of type "s" refer to. Rich text splits an entry into several t
// runs, which are joined. t runs inside rPh are phonetic guides, not cell text, and are left out.
QStringList sharedStrings(const QByteArray &xmlBytes)
{
    QStringList out;
    QXmlStreamReader xml(xmlBytes);
    QString current;
    bool inSi = false;
    bool inPhonetic = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (xml.name() == u"rPh") {
                inPhonetic = true;
            } else if (xml.name() == u"t" && inSi && !inPhonetic) {
                current += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"si") {
                out.append(current);
                inSi = false;
            } else if (xml.name() == u"rPh") {
                inPhonetic = false;
            }
        }
    }
    return out;
}

// The part name of the first worksheet, from the workbook and its relationships.
QString firstSheetPart(zip_t *zip)
{
    QByteArray workbook, rels;
    QString ignored;
    QString id;
    // Takes the relationship id of the first sheet element in workbook order, from the attribute
    // whose local name is "id", then looks that id up in the workbook's relationships.
    if (readPart(zip, "xl/workbook.xml", &workbook, &ignored)) {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd() && id.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
            }
        }
    }
    if (!id.isEmpty() && readPart(zip, "xl/_rels/workbook.xml.rels", &rels, &ignored)) {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
                && attr(xml.attributes(), u"Id") == id) {
                QString target = attr(xml.attributes(), u"Target").toString();
                // A target with a leading slash is relative to the package root. Any other target
                // is relative to the xl folder, so "worksheets/sheet1.xml" becomes
                // "xl/worksheets/sheet1.xml".
                if (target.startsWith(u'/'))
                    return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    // When either part is missing or no entry matches, the conventional first-sheet name is tried;
    // readXlsx reports an error if that part is absent too.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

WorkbookRows readXlsx(const QString &path, int maxRows, int maxColumns)
{
    WorkbookRows out;
    ZipPtr zip = openZip(path, &out.error);
    if (!zip)
        return out;
    QByteArray bytes;
    QStringList strings;
    QString ignored;
    // Shared strings are optional: a workbook with only numbers or inline strings has no such
    // part, and then every "s" cell reads as empty.
    if (readPart(zip.get(), "xl/sharedStrings.xml", &bytes, &ignored))
        strings = sharedStrings(bytes);
    const QByteArray sheetName = firstSheetPart(zip.get()).toUtf8();
    if (!readPart(zip.get(), sheetName.constData(), &bytes, &out.error))
        return out;
    QXmlStreamReader xml(bytes);
    // A row without an r attribute follows the previous row, and a cell without one follows the
    // previous cell, so files that omit references still line up. row starts at -1 so that the
    // first unnumbered row becomes row 0.
    int row = -1, nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const int r = attr(xml.attributes(), u"r").toInt(&ok);
            row = ok ? r - 1 : row + 1;
            nextColumn = 0;
        } else if (xml.name() == u"c") {
            int r = row, c = nextColumn;
            // When the reference is missing or unreadable, r and c keep the counted position.
            cellReference(attr(xml.attributes(), u"r"), &r, &c);
            nextColumn = c + 1;
            const QString type = attr(xml.attributes(), u"t").toString();
            QString value;
            // Collects the text of the v and t children up to the cell's end. Inline-string cells
            // get their text this way, and formula cells get their stored result rather than the
            // formula.
            while (!(xml.isEndElement() && xml.name() == u"c") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t"))
                    value += xml.readElementText();
            }
            // Type "s" is an index into the shared strings: "3" gives the fourth entry, and an
            // index outside the table gives empty text. Numeric cells, with no type or "n", go
            // through numberText. Error cells become empty, while other types, such as booleans
            // and strings, keep their text.
            if (type == u"s") {
                bool ok = false;
                const int k = value.toInt(&ok);
                value = ok ? strings.value(k) : QString();
            } else if (type.isEmpty() || type == u"n") {
                bool ok = false;
                const double d = value.toDouble(&ok);
                if (ok)
                    value = numberText(d);
            } else if (type == u"e") {
                value.clear();
            }
            putCell(out.rows, r, c, value, maxRows, maxColumns);
        }
    }
    // A parse error anywhere discards the rows already read, so a truncated sheet is never
    // returned as a partial list.
    if (xml.hasError()) {
        out.rows.clear();
        out.error = xmlError(xml, sheetName.constData());
        return out;
    }
    trimRows(out.rows);
    return out;
}

// ---- .ods ------------------------------------------------------------------------------------

WorkbookRows readOds(const QString &path, int maxRows, int maxColumns)
{
    WorkbookRows out;
    ZipPtr zip = openZip(path, &out.error);
    if (!zip)
        return out;
    QByteArray bytes;
    if (!readPart(zip.get(), "content.xml", &bytes, &out.error))
        return out;
    QXmlStreamReader xml(bytes);
    // tables counts the table elements seen. Only rows inside the first table are read, and its
    // end stops the parse, so later sheets are never walked.
    int tables = 0;
    int row = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"table" && tables == 1)
            break; // the first worksheet only
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"table") {
            ++tables;
        } else if (xml.name() == u"table-row" && tables == 1) {
            // ODS compresses runs: number-rows-repeated and number-columns-repeated say how many
            // times a row or cell stands. A missing or invalid count reads as 0 and is raised to
            // 1.
            const int rowRepeat = std::max(1, attr(xml.attributes(), u"number-rows-repeated").toInt());
            QStringList cells;
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == u"table-row")) {
                xml.readNext();
                // Covered cells, the ones hidden under a merged cell, count as cells too, so the
                // columns after a merge keep their positions.
                if (!xml.isStartElement()
                    || (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell"))
                    continue;
                const QXmlStreamAttributes a = xml.attributes();
                const int repeat = std::max(1, attr(a, u"number-columns-repeated").toInt());
                const QString valueType = attr(a, u"value-type").toString();
                QString text;
                QStringList paragraphs;
                while (!xml.atEnd() && !(xml.isEndElement()
                                         && (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell"))) {
                    xml.readNext();
                    // A cell's text is its p paragraphs joined by line breaks, including text in
                    // spans and links inside them.
                    if (xml.isStartElement() && xml.name() == u"p")
                        paragraphs.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
                }
                // For numeric types, the value attribute is exact while the paragraph is the
                // display form, for example a percentage shown as "12.50 %" for value 0.125. The
                // value wins, and the display text is used only when the value does not parse.
                if (valueType == u"float" || valueType == u"percentage" || valueType == u"currency") {
                    bool ok = false;
                    const double d = attr(a, u"value").toDouble(&ok);
                    text = ok ? numberText(d) : paragraphs.join(u'\n');
                } else {
                    text = paragraphs.join(u'\n');
                }
                // The column limit is applied here, so a cell repeated to the sheet's edge adds at
                // most maxColumns entries.
                for (int k = 0; k < repeat && cells.size() < maxColumns; ++k)
                    cells.append(text);
            }
            // The row number advances for every repeat, empty or not, so later rows land at their
            // true positions. For example, an empty row repeated twice followed by a filled row
            // puts that row at index 2. A huge repeat count stops at maxRows.
            for (int k = 0; k < rowRepeat && row < maxRows; ++k, ++row) {
                // Repeated empty rows (a sheet's tail) add nothing.
                if (cells.join(QString()).isEmpty())
                    continue;
                for (int c = 0; c < cells.size(); ++c)
                    putCell(out.rows, row, c, cells[c], maxRows, maxColumns);
            }
        }
    }
    if (xml.hasError()) {
        out.rows.clear();
        out.error = xmlError(xml, "content.xml");
        return out;
    }
    // A content part with no table at all is an error, while a table with no filled cells is an
    // empty success.
    if (tables == 0)
        out.error = QStringLiteral("the workbook has no worksheet");
    trimRows(out.rows);
    return out;
}

// ---- .csv ------------------------------------------------------------------------------------

WorkbookRows readCsv(const QString &path, int maxRows, int maxColumns)
{
    WorkbookRows out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = f.errorString();
        return out;
    }
    // Reading one byte beyond the limit tells a file of exactly the limit from a larger one
    // without loading the rest.
    const QByteArray bytes = f.read(kMaxPartBytes + 1);
    if (bytes.size() > qsizetype(kMaxPartBytes)) {
        out.error = QStringLiteral("the file is too large for a module list");
        return out;
    }
    // UTF-8 is tried first. Any invalid sequence makes the whole file decode with fromCp1252
    // instead, and a leading byte-order mark is dropped in either case.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromCp1252(bytes); // an older spreadsheet's ANSI export
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The delimiter is the one the heading line uses most.
    const QString first = text.section(u'\n', 0, 0);
    // Semicolon wins ties, because a rival must count strictly more: "a;b,c" keeps ';' while
    // "a;b,c,d" picks ','. Delimiters inside quoted heading text are counted too.
    QChar delimiter = u';';
    qsizetype best = first.count(u';');
    for (QChar d : {QChar(u','), QChar(u'\t')}) {
        if (first.count(d) > best) {
            best = first.count(d);
            delimiter = d;
        }
    }
    QStringList row;
    QString cell;
    bool quoted = false;
    // Closes the current cell and row. Rows past maxRows are still parsed, since quotes may span
    // lines, but they are not stored, and extra columns are cut from the end.
    auto endRow = [&] {
        row.append(cell);
        cell.clear();
        if (out.rows.size() < maxRows) {
            while (row.size() > maxColumns)
                row.removeLast();
            out.rows.append(row);
        }
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes only a doubled quote is special. Delimiters, CR and line breaks are kept
        // as cell text, so a quoted cell may span lines. Outside quotes, any quote character
        // starts quoting, even in the middle of a cell.
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == delimiter) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            endRow();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // A last line without a line break still forms a row, and a file that ends in a line break
    // adds no empty row.
    if (!cell.isEmpty() || !row.isEmpty())
        endRow();
    trimRows(out.rows);
    return out;
}

} // namespace

// Dispatches on the suffix, ignoring case: .xlsx and .xlsm, .ods, and .csv and .txt each have
// their own reader. Any other suffix, including .xls or none at all, goes to the FreeXL reader. A
// path that is not an existing regular file is refused first.
WorkbookRows readWorkbookRows(const QString &path, int maxRows, int maxColumns)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!QFileInfo(path).isFile()) {
        WorkbookRows out;
        out.error = QStringLiteral("the file does not exist");
        return out;
    }
    if (suffix == u"xlsx" || suffix == u"xlsm")
        return readXlsx(path, maxRows, maxColumns);
    if (suffix == u"ods")
        return readOds(path, maxRows, maxColumns);
    if (suffix == u"csv" || suffix == u"txt")
        return readCsv(path, maxRows, maxColumns);
    return readXlsApart(path, maxRows, maxColumns);
}

} // namespace dv
