// dorvane-cli upload and instrument-data: the structure of a document into the instrument, and
// the instrument's identity, clock and user data, on the program's own link.
#include "UploadCommands.h"

#include "CliOutput.h"
#include "DocumentCommands.h"
#include "LinkConsole.h"
#include "core/document/Document.h"
#include "core/document/DocumentReader.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/InstrumentDataTransfer.h"
#include "core/upload/StructureUpload.h"

namespace dv::cli {

namespace {

// Counted after each typed \n has become one line break, so "ab\ncd" typed as six characters
// counts as five.
constexpr int kUserDataLimit = 37;

// The console with progress on stderr: the transfer window's text once, then its gauge, at most
// every ten percent, so a script's log stays short.
class ProgressObserver : public ConsoleObserver
{
public:
    // No trace stream: progress on stderr takes the trace's place.
    ProgressObserver(const QString &checkedKey, QTextStream &err) : ConsoleObserver(checkedKey, nullptr), m_err(err) {}

    // A repeated text only updates whether the gauge shows. A new text is printed and resets
    // m_shown to -1, so the next gauge value may print again.
    void showTransfer(const QString &text, bool gaugeVisible, bool) override
    {
        m_gauge = gaugeVisible;
        if (text == m_text)
            return;
        m_text = text;
        m_shown = -1;
        m_err << text << "\n";
        m_err.flush();
    }
    void setGauge(int percent) override
    {
        // Prints when the gauge shows and the percent is at least ten above the last one printed,
        // or when it is 100 and above the last one printed. E.g. 0, 3, 12, 15, 25, 100 prints 12,
        // 25 and 100, and a repeated 100 prints once.
        if (!m_gauge || (percent < m_shown + 10 && percent < 100) || percent <= m_shown)
            return;
        m_shown = percent;
        m_err << "  " << percent << "%\n";
        m_err.flush();
    }

private:
    QTextStream &m_err;
    QString m_text;
    bool m_gauge = false;
    int m_shown = -1;
};

// The exit status of an upload.
int uploadStatus(UploadResult r)
{
    // Maps each outcome onto the statuses in the command's description; the return after the
    // switch gives 6 for any value outside the listed cases.
    switch (r) {
    case UploadResult::Sent: return 0;
    case UploadResult::NoInstrument: return 2;
    case UploadResult::NothingSent:
    case UploadResult::Refused: return 4;
    case UploadResult::MemoryFull: return 5;
    case UploadResult::EraseFailed:
    case UploadResult::Incomplete:
    case UploadResult::Failed:
    case UploadResult::Cancelled: return 6;
    }
    return 6;
}

int upload(const Call &call)
{
    // 1 for a usage error and 2 for an unreadable document, as the command's status list says.
    Options o;
    if (!readLinkOptions(call, o))
        return 1;
    const Texts &texts = call.texts;
    Document doc;
    if (!loadDocument(call, call.arguments[0], doc))
        return 2;

    Link link(texts, o.model, nullptr);
    ProgressObserver progress(o.model, call.err);
    // The session now reports to progress instead of the link's own observer, so complainOfFailure
    // reads the messages from progress.
    link.session.setObserver(&progress);
    // Only the first --port is used; linkOptions was given OptionDef::Required for it.
    link.usePort(o.ports.first(), o.baudIndex);
    // The command is the user's answer: the instrument's memory is erased before the upload.
    UploadQuestions yes;
    // Every question the upload asks, including the one about erasing memory, is answered Yes
    // whatever its text.
    yes.ask = [](const char *, bool) { return UploadQuestions::Yes; };
    const UploadOutcome r = uploadStructure(link.session, doc.structure.tree, yes);
    const int status = uploadStatus(r.result);
    // The reason goes to stderr, yet the item counts below still print to stdout.
    if (status != 0)
        complainOfFailure(call.err, o.ports.first(), r.status, link.line, progress, texts);
    QTextStream &out = call.out;
    out << "Items sent: " << r.itemsSent << "\n";
    if (r.itemsFailed > 0)
        out << "Items refused: " << r.itemsFailed << "\n";
    return status;
}

int instrumentData(const Call &call)
{
    Options o;
    if (!readLinkOptions(call, o))
        return 1;
    const Texts &texts = call.texts;
    QTextStream &err = call.err;
    const bool setClock = call.isSet(QStringLiteral("set-clock"));
    std::optional<QString> userData;
    if (call.isSet(QStringLiteral("user-data")))
        userData = call.value(QStringLiteral("user-data")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    if (userData && userData->size() > kUserDataLimit)
        return call.usage(QStringLiteral("the user data hold at most %1 characters").arg(kUserDataLimit));

    Link link(texts, o.model, nullptr);
    ProgressObserver progress(o.model, call.err);
    link.session.setObserver(&progress);
    link.usePort(o.ports.first(), o.baudIndex);
    if (setClock || userData) {
        // The line-family check applies only to a named model; with the auto-find model the send
        // is tried whatever the instrument is.
        if (o.model != QLatin1String(kAutoFindKey) && familyOfModel(o.model) != LinkFamily::A)
            return complain(err, o.ports.first(), QStringLiteral("only instruments of the line family take a clock or user data")), 4;
        InstrumentDataToSend data;
        if (setClock)
            data.clock = QDateTime::currentDateTime();
        data.userData = userData;
        const LinkStatus st = sendInstrumentData(link.session, data);
        if (!isOk(st)) {
            complainOfFailure(err, o.ports.first(), st, link.line, progress, texts);
            // A protocol error with no message from the link counts as a model that takes no data
            // (4); any other failure is a failed write (6).
            return st == LinkStatus::ProtocolError && progress.messages().isEmpty() ? 4 : 6;
        }
        // Prints "Clock set", "user data written", or both joined by ", ".
        err << (setClock ? "Clock set" : "") << (setClock && userData ? ", " : "") << (userData ? "user data written" : "") << "\n";
    }
    QString key;
    // Read after any write, so the printed data come from the instrument after the change.
    const LinkStatus st = receiveInstrumentData(link.session, key);
    if (!isOk(st)) {
        complainOfFailure(err, o.ports.first(), st, link.line, progress, texts);
        // Any failed read gives status 2, the status for no instrument.
        return 2;
    }
    printInstrument(link.session.instrument(), key, call.out);
    return 0;
}

} // namespace

const CommandDef kUploadCommand{
    .names = {"upload"},
    .arguments = {"FILE.TSR"},
    .required = 1,
    .options = linkOptions(OptionDef::Required),
    .summary = "send a document's structure to the instrument",
    .description =
        "Sends the structure of the document (its items without measurements) into the instrument,\n"
        "as Instrument, Send Structure does. The instrument's memory (structure and results) is\n"
        "erased first. Progress goes to stderr; prints \"Items sent: \" n (and \"Items refused: \" n).\n"
        "Status 0 sent, 2 document unreadable or no instrument, 4 refused before sending (more\n"
        "levels than the instrument takes, more than 199 children, a model without structures),\n"
        "5 instrument memory full, 6 transfer failed or items refused.\n",
    .run = upload,
};

// Takes no FILE argument; --port is required, as for upload.
const CommandDef kInstrumentDataCommand{
    .names = {"instrument-data"},
    .options = linkOptions(OptionDef::Required) + QList<OptionDef>{
        {{"set-clock"}, {}, "set the instrument's clock to the computer's"},
        {{"user-data"}, "TEXT", "the user data: 37 characters at most, \\n a line break"},
    },
    .summary = "read the instrument data; set the clock, write the user data",
    .description =
        "Reads what the instrument reports about itself and prints it as identify does.\n"
        "--set-clock and --user-data work only on instruments of the line family. Status 0 done,\n"
        "2 no instrument, 4 the model takes no data, 6 writing failed.\n",
    .run = instrumentData,
};

} // namespace dv::cli
