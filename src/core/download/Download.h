#pragma once
// The result download: reads the stored results (and the instrument's structure) of the
// connected instrument on the path of its model, and builds the items of a new document from
// them. The conversation runs synchronously on a LinkSession; messages, progress and Cancel go
// through the session's observer.
//
//   runDownload -> DownloadOutcome (item lines, counts) -> exchangeFileBytes -> the exchange file
//   "#DownLoad<n>#" in "Results" and a copy in the downloads archive -> read back into a window.
#include "FunctionCodes.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/InstrumentData.h"
#include "core/link/LinkSession.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace dv {

DownloadPath pathOfModel(const QString &modelKey);
// Whether the reported model name belongs to the model key (the names a transfer accepts for
// it in the reported-name table).
bool modelBelongsToKey(const QString &modelName, const QString &modelKey);

struct DownloadOutcome
{
    LinkStatus status = LinkStatus::Ok; // how the conversation ended
    QString modelKey;                   // the key downloaded from (after auto-identification)
    DownloadPath path = DownloadPath::None;
    bool started = false;               // the download document was created: there is a file
    QStringList itemLines;              // the lines after "$StructureItems%"
    InstrumentData instrument;          // the identified instrument, copied into the document
    int counted = 0;                    // results the instrument announced
    int received = 0;                   // results kept
    int dropped = 0;                    // results given up as corrupted or rejected
    bool cancelled = false;
    bool endedEarly = false;            // time-out, hang-up, Cancel or fewer records than counted

    // Everything the instrument announced arrived and was kept.
    bool namesIncomplete = false;       // Cancel while the names of the locations were read
    bool complete() const { return started && !endedEarly && !cancelled && dropped == 0; }
    // Every counted result arrived (the names of locations may still be missing).
    bool allResults() const { return started && received == counted && dropped == 0; }
};

// Progress of the download for a console (the observer gets the gauges as usual).
struct DownloadProgress
{
    virtual ~DownloadProgress() = default;
    virtual void step(const QString &what, int done, int total) { Q_UNUSED(what); Q_UNUSED(done); Q_UNUSED(total); }
};

struct DownloadContext
{
    LinkSession &session;
    TextOf text;                        // language texts (measurement and node names)
    DownloadProgress *progress = nullptr;
};

// Determines the model key (identifying the instrument when "AutoFind" is checked) and runs the
// path of the model. A key of no path downloads nothing and shows nothing.
DownloadOutcome runDownload(DownloadContext &ctx);
// The paths, for a known model key.
DownloadOutcome runRecordPath(DownloadContext &ctx, const QString &modelKey);
DownloadOutcome runStructurePath(DownloadContext &ctx, const QString &modelKey);
DownloadOutcome runFramedPath(DownloadContext &ctx, const QString &modelKey);
DownloadOutcome runSingleCharPath(DownloadContext &ctx, const QString &modelKey);

// The single-character family's records: a three-byte measured value as text, and a 21-byte
// record as a raw result line (name: the measurement's name).
QString singleCharValue(const QByteArray &value);
QString singleCharLine(const QByteArray &record, const TextOf &text, QString &name);

// The complete exchange file: version lines, the instrument data of the outcome, the empty header
// and comment sections, "$StructureItems%" and the item lines.
QByteArray exchangeFileBytes(const DownloadOutcome &outcome, const QList<int> &versionLines = {7});

} // namespace dv
