/*
 * Finds the download path for the connected instrument's model and runs it, then turns the outcome
 * into the bytes of a complete exchange file. It builds that file by writing an empty document
 * head and appending the item lines. The helpers in download serve the paths: they post messages
 * and progress through the session's observer, read a count reply and reopen the line after a
 * time-out.
 */
#include "Download.h"
#include "DownloadSteps.h"

#include "core/document/Document.h"
#include "core/document/DocumentWriter.h"

namespace dv {

DownloadPath pathOfModel(const QString &key)
{
    const InstrumentModel *m = modelByKey(key);
    return m ? m->download : DownloadPath::None;
}

bool modelBelongsToKey(const QString &modelName, const QString &key)
{
    // An empty key never matches, even when the reported name resolves to an empty key.
    return !key.isEmpty() && matchReportedModel(modelName, MatchUse::Transfer).key == key;
}

DownloadOutcome runDownload(DownloadContext &ctx)
{
    QString key;
    DownloadOutcome none;
    // When the model key cannot be determined, the outcome carries only that status.
    none.status = ctx.session.currentModelKey(key);
    if (!isOk(none.status))
        return none;
    none.modelKey = key;
    switch (pathOfModel(key)) {
    case DownloadPath::Record: return runRecordPath(ctx, key);
    case DownloadPath::Structure: return runStructurePath(ctx, key);
    case DownloadPath::Framed: return runFramedPath(ctx, key);
    case DownloadPath::SingleChar: return runSingleCharPath(ctx, key);
    case DownloadPath::None: break;
    }
    // Reached for DownloadPath::None: the status is Ok and the key is set, but started stays
    // false, so the outcome says no file was begun.
    return none;
}

QByteArray exchangeFileBytes(const DownloadOutcome &outcome, const QList<int> &versionLines)
{
    // The head as the document writer writes it, with the identified instrument in its section,
    // so that the file (and its archived copy) is a complete document on its own.
    Document head;
    const InstrumentData &d = outcome.instrument;
    // The k-th instrument slot of the document takes fields[k], so this order must follow the slot
    // order of DocInstrument.
    const InstrumentData::Field fields[DocInstrument::Count] = {
        InstrumentData::InstrCode,       InstrumentData::InstrName,    InstrumentData::ModelName,
        InstrumentData::FirmwareVersion, InstrumentData::HardwareVersion, InstrumentData::IdentLine6,
        InstrumentData::SerialNumber,    InstrumentData::FirmData,     InstrumentData::UserData,
        InstrumentData::DocVersion,      InstrumentData::CalibrationDate,
    };
    for (int k = 0; k < DocInstrument::Count; ++k)
        head.instrument[size_t(k)] = d[fields[k]];
    WriteOptions options;
    options.versionLines = versionLines;
    QByteArray bytes = WriteDocument(head, options);
    // Everything after the marker and its line ending is dropped, and the item lines take its
    // place. When the writer used CRLF anywhere, the appended lines use it too. If the marker is
    // missing, the whole head is kept and the items follow it.
    const QByteArray marker = "$StructureItems%";
    const qsizetype at = bytes.indexOf(marker);
    const QByteArray eol = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    if (at >= 0)
        bytes.truncate(at + marker.size() + eol.size());
    // A value keeps to its line, as the document writer keeps any value: a line feed the
    // instrument sent inside a name or a result line becomes a blank, so that it cannot end the
    // line early and make the rest of it a line of its own.
    for (const QString &line : outcome.itemLines) {
        QByteArray bytesOfLine = line.toLatin1();
        if (bytesOfLine.contains('\n'))
            bytesOfLine.replace("\r\n", " ").replace('\n', ' ');
        bytes += bytesOfLine + eol;
    }
    return bytes;
}

namespace download {

void warn(LinkSession &s, const char *key, const QString &suffix)
{
    s.observer().message({LinkMessage::Warning, QByteArray(key), s.text(key) + suffix, suffix});
}

QString arrivedText(LinkSession &s, int received, int counted)
{
    return QStringLiteral("\n\n") + s.text("msgResultsArrived_35").arg(received).arg(counted);
}

void plain(LinkSession &s, const QString &text)
{
    s.observer().message({LinkMessage::Plain, {}, text, {}});
}

void reportCommunicationEnd(LinkSession &s, LinkStatus status)
{
    // Nothing is reported after a Cancel, whether the status or the observer says so; a lost port
    // skips only the failure message.
    if (status == LinkStatus::Cancelled || s.observer().cancelled())
        return;
    if (status != LinkStatus::PortLost)
        s.inform("msgCommunFail_35");
    s.inform("msgCorectRecData_35");
}

LinkStatus readCount(LinkSession &s, const QByteArray &command, int &count)
{
    // count stays -1 on every failed return, so callers can test it as well as the status.
    count = -1;
    s.line().writeString(command);
    QByteArray line;
    LinkStatus st = s.receiveLine(line, 5);
    if (!isOk(st))
        return st;
    bool ok = false;
    const int n = line.trimmed().toInt(&ok);
    // Up to five more lines are drained, stopping early at a line starting with "SER" or at the
    // first failed receive; that failure does not change the result.
    for (int i = 0; i < 5; ++i) {
        QByteArray more;
        st = s.receiveLine(more, 5);
        if (!isOk(st) || more.startsWith("SER"))
            break;
    }
    if (!ok)
        return LinkStatus::ProtocolError;
    count = n;
    return LinkStatus::Ok;
}

bool reopenAfterTimeout(LinkSession &s)
{
    s.line().close();
    s.wait(500);
    if (!s.openIfClosed())
        return false;
    s.wait(500);
    return true;
}

void showProgress(DownloadContext &ctx, const char *key)
{
    LinkObserver &o = ctx.session.observer();
    o.setGauge(0);
    o.setGaugeVisible(true);
    o.showTransfer(ctx.session.text(key), true, true);
}

void setProgress(DownloadContext &ctx, const QString &what, int done, int total)
{
    // Percent by integer division, capped at 100: 7 of 20 gives 35. A total of zero leaves the
    // gauge alone but still reaches the console progress.
    if (total > 0)
        ctx.session.observer().setGauge(qMin(100, done * 100 / total));
    if (ctx.progress)
        ctx.progress->step(what, done, total);
}

} // namespace download

} // namespace dv
