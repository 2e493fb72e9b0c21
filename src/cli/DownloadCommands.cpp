// dorvane-cli download: the program's result download on the real serial line, written as a
// structure document, with a copy in the downloads archive. Progress and messages go to stderr,
// one line each; the exit status tells a script whether everything arrived.
#include "CliOutput.h"
#include "LinkConsole.h"

#include "core/app/EditionProfile.h"
#include "core/download/Download.h"
#include "core/download/DownloadArchive.h"
#include "core/settings/AppPaths.h"

#include <QDateTime>

namespace dv::cli {

namespace {

// Progress lines: each tenth of the way, and the last step.
struct ConsoleProgress : DownloadProgress
{
    explicit ConsoleProgress(QTextStream &err) : m_err(err) {}
    // Prints when the step's name changes, when done reaches another tenth of total, or at the
    // last step. m_tenth starts at -1, so the first call always prints. With total 40, done 1
    // prints (tenth 0), 2 and 3 do not, 4 prints (tenth 1) and 40 prints. A total of zero counts
    // as tenth 0.
    void step(const QString &what, int done, int total) override
    {
        const int tenth = total > 0 ? done * 10 / total : 0;
        if (what == m_what && tenth == m_tenth && done != total)
            return;
        m_what = what;
        m_tenth = tenth;
        m_err << "dorvane-cli: download: " << what << ' ' << done << '/' << total << "\n";
        // Flushed after each line, so a script sees progress while the transfer runs.
        m_err.flush();
    }
    QTextStream &m_err;
    QString m_what;
    int m_tenth = -1;
};

int download(const Call &call)
{
    Options o;
    if (!readLinkOptions(call, o))
        return DownloadUsage;
    const Texts &texts = call.texts;
    QTextStream &err = call.err;
    const QString output = call.value(QStringLiteral("o"));
    // Only the first port given is used.
    const QString port = o.ports.first();
    // No trace stream is given; the messages that link.observer collects are printed after the
    // run.
    Link link(texts, o.model, nullptr);
    link.usePort(port, o.baudIndex);
    ConsoleProgress progress(err);
    DownloadContext ctx{link.session, texts.byKey(), &progress};
    // Ctrl+C is Cancel: what arrived is written and archived before the program ends.
    const InterruptAsCancel interrupt;
    const DownloadOutcome r = runDownload(ctx);
    // Ends the program as interrupted only when a signal arrived. stderr is flushed first, so
    // every message already written reaches it.
    const auto endIfInterrupted = [&err] {
        if (InterruptAsCancel::signal() == 0)
            return;
        err.flush();
        InterruptAsCancel::endAsInterrupted();
    };

    // A port that cannot be used before anything started gets the detailed failure report and
    // nothing else.
    if (!r.started && r.status == LinkStatus::PortUnavailable) {
        complainOfFailure(err, port, r.status, link.line, link.observer, texts);
        return DownloadFailed;
    }
    // Each message the observer collected is printed against the port before the outcome is
    // judged.
    for (const LinkMessage &m : link.observer.messages())
        complain(err, port, ConsoleObserver::textOf(m, texts));
    if (!r.started) {
        if (InterruptAsCancel::signal() != 0) {
            complain(err, port, QStringLiteral("interrupted before anything arrived; nothing written"));
            endIfInterrupted();
        }
        // An accepted status with no model key means this model has no download. Other failures
        // get a status text only when no observer message has explained them already.
        if (r.modelKey.isEmpty() && isOk(r.status) && link.observer.messages().isEmpty())
            complain(err, port, QStringLiteral("no download for this model"));
        else if (link.observer.messages().isEmpty())
            complain(err, port, failureText(r.status, link.observer, texts));
        // An ok status for a model with a download path means the instrument answered but held no
        // results, which gives DownloadEmpty. Anything else is DownloadFailed.
        const bool empty = isOk(r.status) && !r.modelKey.isEmpty() && pathOfModel(r.modelKey) != DownloadPath::None;
        return empty ? DownloadEmpty : DownloadFailed;
    }

    const QByteArray bytes = exchangeFileBytes(r);
    // The archive first: whatever happens to the output file, the download is kept.
    const AppPaths paths = AppPaths::forApplication(QString::fromLatin1(EditionProfile::MainIniName));
    // The archive copy is named from the current time, the model key and the instrument's serial
    // number. If it cannot be written, that is reported and the output is still written.
    const SavedFile archived = archiveDownload(downloadArchiveFolder(paths), bytes,
                                               QDateTime::currentDateTime(), r.modelKey, r.instrument[InstrumentData::SerialNumber]);
    if (archived.ok())
        err << "dorvane-cli: download: archived as " << archived.path << "\n";
    else
        complain(err, "download", QStringLiteral("the archive copy could not be written: ") + archived.error);
    QString error;
    // A failed output write returns DownloadFailed, even when the archive copy exists.
    if (!OutputTarget(output).write(bytes, &error)) {
        complain(err, output, texts.text("cliNotWritten_60").arg(error));
        endIfInterrupted();
        return DownloadFailed;
    }
    // The summary line says whether Ctrl+C cut the transfer short and sets received results
    // against counted ones.
    if (InterruptAsCancel::signal() != 0)
        err << "dorvane-cli: download: interrupted; ";
    else
        err << "dorvane-cli: download: ";
    err << r.received << " of " << r.counted << " results written to " << output;
    if (r.dropped > 0)
        err << ", " << r.dropped << " dropped as corrupted";
    err << "\n";
    endIfInterrupted();
    // Dropped records come before an early end: a transfer with both returns DownloadDropped.
    if (r.dropped > 0)
        return DownloadDropped;
    if (!r.complete())
        return DownloadIncomplete;
    return DownloadComplete;
}

} // namespace

const CommandDef kDownloadCommand{
    .names = {"download"},
    .options = linkOptions(OptionDef::Required) + QList<OptionDef>{
        {{"o", "output"}, "FILE.TSR", "the document to write (\"-\": standard output)", OptionDef::Required},
    },
    .summary = "download the stored results",
    .description =
        "Downloads the results stored in the instrument on port P as the program's DownLoad\n"
        "does (the path of the model: records, structure, framed or single characters) and\n"
        "writes them as the structure document FILE.TSR. A copy always goes into the downloads\n"
        "archive (the \"Downloads\" folder of the user's data). Progress and messages go to\n"
        "stderr, one line each (\"dorvane-cli: download: record 12/40\"). Ctrl+C (or SIGTERM)\n"
        "is Cancel: what arrived is written and archived.\n"
        "Status: 0 everything arrived; 1 wrong usage; 2 nothing written (no answer, wrong\n"
        "instrument, file not writable); 3 written, but corrupted records were dropped; 4 written,\n"
        "but the transfer ended early (time-out, hang-up): the file holds what arrived;\n"
        "5 the instrument holds no results (nothing written).\n",
    .run = download,
};

} // namespace dv::cli
