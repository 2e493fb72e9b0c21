/*
 * Turns a transfer log into exchange-file text and reads that text into a document. ConvertLog
 * decodes the log as Cp1252 lines and walks them with one forward-only cursor: identification
 * after ">>MWH<<", five-line structure records after ">>MST<<", result groups after ">>MRA<<".
 * Because the cursor never goes back, the blocks must come in this order, and a missing marker
 * consumes the rest of the log. ImportLog saves the converted bytes, then reads them into the
 * document and sets its identification and path.
 */
#include "LogImport.h"

#include "core/text/CodePage.h"
#include "core/text/NextLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace dv {
namespace {

QStringList splitLines(const QByteArray &bytes)
{
    // nextLine yields one line and where the next one starts; empty input gives no lines.
    QStringList lines;
    for (qsizetype start = 0; start < bytes.size();) {
        const LineSpan span = nextLine(bytes, start);
        lines << decodeCodePage(span.line, CodePage::Cp1252);
        start = span.next;
    }
    return lines;
}

std::optional<qint32> parseHex(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Base 16: "1A" gives 26; empty or non-hex text gives no value.
    const qint32 v = qint32(t.toUInt(&ok, 16));
    return ok ? std::optional<qint32>(v) : std::nullopt;
}

// Parent and sibling references: "FFFF", empty or unreadable mean none.
qint32 parseReference(const QString &text)
{
    // "FFFF" is tested first because parseHex would read it as 65535.
    if (text.trimmed().compare(u"FFFF", Qt::CaseInsensitive) == 0)
        return -1;
    return parseHex(text).value_or(-1);
}

struct Piece
{
    // Read with mid(start - 1, length).
    int start; // 1-based
    int length;
};

struct ChecklistSplit
{
    int code;
    int count;
    Piece pieces[8];
};

// Checklist records carry several answers in their fifth field, at fixed positions.
const ChecklistSplit kChecklists[] = {
    {22, 5, {{1, 8}, {9, 5}, {14, 16}, {30, 29}, {59, 16}}},
    {23, 5, {{1, 7}, {8, 3}, {11, 8}, {19, 29}, {48, 13}}},
    {24, 1, {{1, 2}}},
    {30, 8, {{1, 7}, {8, 7}, {15, 3}, {18, 2}, {20, 11}, {31, 5}, {36, 5}, {41, 2}}},
    {31, 7, {{1, 7}, {8, 5}, {13, 2}, {15, 11}, {26, 5}, {31, 5}, {36, 2}}},
    {32, 7, {{1, 7}, {8, 4}, {12, 2}, {14, 8}, {22, 3}, {25, 5}, {30, 2}}},
};

// For a code in kChecklists, one line per piece: the first four fields, the piece, then its
// 1-based number. With code 22 the first line holds characters 1 to 8 of the fifth field, followed
// by ";1;". Other lines come back unchanged.
QStringList splitChecklist(const QString &line)
{
    const QStringList fields = line.split(u';');
    if (fields.size() >= 5) {
        bool ok = false;
        const int code = fields[1].trimmed().toInt(&ok);
        for (const ChecklistSplit &c : kChecklists) {
            if (!ok || c.code != code)
                continue;
            const QString prefix = fields.mid(0, 4).join(u';') + u';';
            QStringList out;
            int n = 0;
            for (int k = 0; k < c.count; ++k) {
                const Piece &p = c.pieces[k];
                out << prefix + fields[4].mid(p.start - 1, p.length) + u';' + QString::number(++n) + u';';
            }
            return out;
        }
    }
    return {line};
}

bool isMarker(const QString &line, const char *marker) { return line.trimmed() == QLatin1StringView(marker); }

} // namespace

QString noteLineText(const QString &displayLine)
{
    if (!displayLine.contains(u"#PN"))
        return {};
    qsizetype i = displayLine.startsWith(u'X') ? 1 : 0;
    // Skip the formatting codes in front of the text.
    while (i + 1 < displayLine.size() && displayLine[i] == u'#') {
        const QChar code = displayLine[i + 1];
        if (code == u'#')
            break;
        i += (code == u'K' || code == u'S') ? 5 : 3;
    }
    QString text;
    for (; i < displayLine.size(); ++i) {
        if (displayLine[i] == u'#') {
            // "##" gives one '#'; a single '#' starts the next code and ends the text.
            if (i + 1 < displayLine.size() && displayLine[i + 1] == u'#') {
                text += u'#';
                ++i;
                continue;
            }
            break;
        }
        text += displayLine[i];
    }
    return text;
}

LogConversion ConvertLog(const QByteArray &log, const QString &resultName, const WriteOptions &options)
{
    LogConversion result;
    const QStringList lines = splitLines(log);
    qsizetype at = 0;
    auto atEnd = [&] { return at >= lines.size(); };
    // Consumes lines up to and including the marker; when none is found the cursor is left at the
    // end.
    auto skipTo = [&](const char *marker) {
        while (!atEnd())
            if (isMarker(lines[at++], marker))
                return true;
        return false;
    };

    QStringList out;
    for (int v : options.versionLines.isEmpty() ? QList<int>{7} : options.versionLines)
        out << QStringLiteral("Version: ") + QString::number(v);
    out << QString();
    // Five sections left empty, each closed by "------" and a blank line.
    for (const char *section : {"$InstrumentData%", "$HeaderOperator%", "$HeaderInstrData%", "$EndTableData%",
                                "$ReportComments%"})
        out << QString::fromLatin1(section) << QStringLiteral("------") << QString();
    out << QStringLiteral("$StructureItems%");

    // Identification.
    if (skipTo(">>MWH<<")) {
        while (!atEnd()) {
            const QString line = lines[at++];
            if (line.contains(u">>>SER"))
                break;
            // Lines are "NN.value" with a 1-based number, so "03.ABC" stores "ABC" at index 2; a
            // repeated number overwrites.
            if (line.size() < 3 || line[2] != u'.')
                continue;
            bool ok = false;
            const int k = line.left(2).toInt(&ok);
            if (!ok || k < 1 || k > DocInstrument::Count)
                continue;
            QString value = line.mid(3);
            // In these two fields '_' becomes a line feed, then every character below code 30
            // except the line feed is removed.
            if (k == DocInstrument::FirmData || k == DocInstrument::UserData) {
                value.replace(u'_', u'\n');
                QString kept;
                for (QChar c : value)
                    if (c == u'\n' || c.unicode() >= 30)
                        kept += c;
                value = kept;
            }
            result.identification[size_t(k - 1)] = value;
        }
    }

    // Structure.
    qint32 idCounter = 10000;
    if (skipTo(">>MST<<")) {
        int sequence = 0;
        while (!atEnd()) {
            QStringList record;
            bool blockEnd = false;
            // Collects the next five lines; ">>>SER" inside a record ends the block and drops the
            // partial record.
            while (record.size() < 5 && !atEnd()) {
                const QString line = lines[at++];
                if (line.contains(u">>>SER")) {
                    blockEnd = true;
                    break;
                }
                record << line;
            }
            if (record.size() == 5) {
                const auto id = parseHex(record[0]);
                // The type is the first two characters of the fifth line read as hex, so "17"
                // gives 23; an unreadable type or one outside 1 to 42 becomes 22.
                const auto typeCode = parseHex(record[4].trimmed().left(2));
                int type = typeCode.value_or(0);
                if (type <= 0 || type > 42)
                    type = 22;
                // The name is the fourth line as it stands; the record closes with its 0-based
                // sequence number.
                out << QStringLiteral("ID: ") + QString::number(id ? *id : idCounter++)
                    << QStringLiteral("PID: ") + QString::number(parseReference(record[1]))
                    << QStringLiteral("BID: ") + QString::number(parseReference(record[2]))
                    << QStringLiteral("Name: ") + record[3] << QStringLiteral("Type: ") + QString::number(type)
                    << QStringLiteral("----------") + QString::number(sequence++);
            }
            if (blockEnd || record.size() < 5)
                break;
            // Up to and including the record separator.
            while (!atEnd()) {
                const QString line = lines[at++];
                if (isMarker(line, ">+<"))
                    break;
                if (line.contains(u">>>SER")) {
                    blockEnd = true;
                    break;
                }
            }
            if (blockEnd)
                break;
        }
    }

    // Results.
    if (skipTo(">>MRA<<")) {
        qint32 resultId = 5000;
        while (!atEnd()) {
            const QString header = lines[at++];
            // ">P---<" in place of a group header ends the results and marks the log complete.
            if (isMarker(header, ">P---<")) {
                result.complete = true;
                break;
            }
            if (header.trimmed().isEmpty())
                continue;
            // The header's first character is dropped and the rest is read as the parent's hex ID;
            // unreadable gives -1.
            const qint32 parentId = parseHex(header.mid(1)).value_or(-1);
            QStringList collected;
            bool ended = false;
            while (!atEnd()) {
                const QString line = lines[at++];
                if (isMarker(line, ">-<"))
                    break;
                if (isMarker(line, ">P---<")) {
                    ended = true;
                    result.complete = true;
                    break;
                }
                // X and D lines are kept as they are, F lines are split by splitChecklist, and all
                // other lines are dropped.
                if (line.startsWith(u'X') || line.startsWith(u'D'))
                    collected << line;
                else if (line.startsWith(u'F'))
                    collected += splitChecklist(line);
            }
            QString name;
            for (const QString &line : collected) {
                // The first X line with a note code names the group; an empty text falls back to
                // resultName.
                if (line.startsWith(u'X') && line.contains(u"#PN")) {
                    name = noteLineText(line);
                    break;
                }
            }
            if (name.isEmpty())
                name = resultName;
            const qint32 id = resultId++;
            out << QStringLiteral("ID: ") + QString::number(id) << QStringLiteral("PID: ") + QString::number(parentId)
                << QStringLiteral("Name: ") + name << QStringLiteral("Type: 23");
            // F pieces become FP_String lines and the rest ResText, in log order.
            for (const QString &line : collected)
                out << (line.startsWith(u'F') ? QStringLiteral("FP_String: ") : QStringLiteral("ResText: ")) + line;
            out << QStringLiteral("----------") + QString::number(id);
            if (ended)
                break;
            // Lines between ">-<" and the next ">+<" are skipped; ">P---<" there also completes
            // the log.
            while (!atEnd()) {
                const QString line = lines[at++];
                if (isMarker(line, ">+<"))
                    break;
                if (isMarker(line, ">P---<")) {
                    result.complete = true;
                    ended = true;
                    break;
                }
            }
            if (ended)
                break;
        }
    }

    for (const QString &l : out) {
        result.exchange += toCp1252(l);
        result.exchange += "\r\n";
    }
    return result;
}

ImportLogResult ImportLog(const QString &logPath, const QString &resultsFolder, int importNumber, Document &doc,
                          const ReadOptions &readOptions, const QString &resultName)
{
    ImportLogResult result;
    QFile log(logPath);
    if (!QFileInfo(logPath).isFile()) {
        result.problem = ImportLogResult::FileNotExist;
        return result;
    }
    if (!log.open(QIODevice::ReadOnly)) {
        result.problem = ImportLogResult::WriteError;
        return result;
    }
    const LogConversion conversion = ConvertLog(log.readAll(), resultName);
    result.complete = conversion.complete;

    QDir().mkpath(resultsFolder);
    result.exchangeFile = QDir(resultsFolder).filePath(QStringLiteral("#Import%1#").arg(importNumber));
    QSaveFile exchange(result.exchangeFile);
    // QSaveFile replaces the target only on commit; a short write or a failed commit leaves no
    // exchange file, and exchangeFile is cleared so that no file is named for deletion.
    if (!exchange.open(QIODevice::WriteOnly) || exchange.write(conversion.exchange) != conversion.exchange.size()
        || !exchange.commit()) {
        result.problem = ImportLogResult::WriteError;
        result.exchangeFile.clear();
        return result;
    }

    result.read = ReadDocument(conversion.exchange, doc, readOptions);
    // Set after reading, so the log's identification replaces whatever reading put there.
    doc.instrument = conversion.identification;
    const QFileInfo fi(logPath);
    // completeBaseName keeps all but the last suffix: "run.1.PTS" becomes "run.1.TSR" in the log's
    // folder.
    doc.path = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".TSR"));
    doc.hasFile = false;
    doc.modified = false;
    return result;
}

} // namespace dv
