#pragma once
// Import of a raw transfer log (".PTS"): the record of everything an instrument sent during a
// structure and result download. The log is converted into an exchange file in the document
// format and read back into a new document.
#include "DocumentReader.h"
#include "DocumentWriter.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace dv {

struct LogConversion
{
    QByteArray exchange;                                  // the exchange file's bytes
    std::array<QString, DocInstrument::Count> identification; // lines "01." to "11."
    bool complete = false;                                // the log reached ">P---<"
};

// resultName: the text of "Result_10", the name of a result group without a note line.
LogConversion ConvertLog(const QByteArray &log, const QString &resultName, const WriteOptions &options = {});

struct ImportLogResult
{
    enum Problem { None, FileNotExist, WriteError };
    Problem problem = None;
    QString exchangeFile; // "Results/#Import<n>#"; to be deleted at the document's first save
    ReadResult read;
    bool complete = false; // false: the log ended early and holds only the records read so far
};

// Converts the log into "#Import" + importNumber + "#" in resultsFolder (created when missing)
// and reads it into doc (which must be empty). doc's path becomes the log path with the
// extension ".TSR"; it has no file yet, so the first save asks for a name.
ImportLogResult ImportLog(const QString &logPath, const QString &resultsFolder, int importNumber, Document &doc,
                          const ReadOptions &readOptions, const QString &resultName);

// The first run of plain text of a display line whose line kind is N ("X#PN#FBKitchen" gives
// "Kitchen"); empty for other lines.
QString noteLineText(const QString &displayLine);

} // namespace dv
