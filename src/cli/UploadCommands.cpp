// dorvane-cli upload and instrument-data: the structure of a document into the instrument, and
// the instrument's identity, clock and user data, on the program's own link.
#include "UploadCommands.h"

#include "LinkConsole.h"
#include "document/Document.h"
#include "document/DocumentReader.h"
#include "document/ReadProblemText.h"
#include "link/InstrumentDataTransfer.h"
#include "link/ModelTable.h"
#include "upload/StructureUpload.h"

namespace dv::cli {

namespace {

constexpr int kUserDataLimit = 37;

// The console with progress on stderr: the transfer window's text once, then its gauge, at most
// every ten percent, so a script's log stays short.
class ProgressObserver : public ConsoleObserver
{
public:
    ProgressObserver(const QString &checkedKey, QTextStream &err) : ConsoleObserver(checkedKey, nullptr), m_err(err) {}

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

// Takes a flag (and its value) out of the arguments; false when a value is missing.
bool takeOption(QStringList &args, const QString &name, bool hasValue, std::optional<QString> &value, QTextStream &err,
                const QString &command)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (hasValue && a.startsWith(name + u'=')) {
            value = a.mid(name.size() + 1);
            args.removeAt(i);
            return true;
        }
        if (a != name)
            continue;
        if (!hasValue) {
            value = QString();
            args.removeAt(i);
            return true;
        }
        if (i + 1 >= args.size())
            return complain(err, command, name + QStringLiteral(" needs a value")), false;
        value = args[i + 1];
        args.remove(i, 2);
        return true;
    }
    return true;
}

} // namespace

int upload(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parseOptions(QStringLiteral("upload"), args, AllowPositional, o, err))
        return 1;
    if (o.positional.size() != 1)
        return complain(err, "upload", "give one document"), 1;
    if (o.ports.size() != 1)
        return complain(err, "upload", "give the port with --port"), 1;
    const QString path = o.positional.first();
    Document doc;
    ReadOptions read;
    read.rootCaption = texts.text("AllItems_15");
    read.unknownCaption = texts.text("UnKnown_15");
    const ReadResult loaded = readDocumentFile(path, doc, read);
    if (!loaded.ok()) {
        const QString where = loaded.line > 0 ? QStringLiteral("%1:%2").arg(path).arg(loaded.line) : path;
        complain(err, where, readProblemMessage(loaded, path, texts.text));
        return 2;
    }

    Link link(texts, o.model, nullptr);
    ProgressObserver progress(o.model, err);
    link.session.setObserver(&progress);
    link.usePort(o.ports.first(), o.baudIndex);
    // The command is the user's answer: the instrument's memory is erased before the upload.
    UploadQuestions yes;
    yes.ask = [](const char *, bool) { return UploadQuestions::Yes; };
    const UploadOutcome r = UploadStructure(link.session, doc.structure.tree, yes);
    const int status = uploadStatus(r.result);
    if (status != 0) {
        const QString shown = progress.lastMessage(texts);
        complain(err, o.ports.first(), shown.isEmpty() ? failureText(r.status, progress, texts) : shown);
    }
    out << "Items sent: " << r.itemsSent << "\n";
    if (r.itemsFailed > 0)
        out << "Items refused: " << r.itemsFailed << "\n";
    return status;
}

int instrumentData(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    std::optional<QString> setClock;
    std::optional<QString> userData;
    if (!takeOption(rest, QStringLiteral("--set-clock"), false, setClock, err, QStringLiteral("instrument-data"))
        || !takeOption(rest, QStringLiteral("--user-data"), true, userData, err, QStringLiteral("instrument-data")))
        return 1;
    Options o;
    if (!parseOptions(QStringLiteral("instrument-data"), rest, 0, o, err))
        return 1;
    if (o.ports.size() != 1)
        return complain(err, "instrument-data", "give the port with --port"), 1;
    if (userData)
        userData->replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    if (userData && userData->size() > kUserDataLimit)
        return complain(err, "instrument-data", QStringLiteral("the user data hold at most %1 characters").arg(kUserDataLimit)), 1;

    Link link(texts, o.model, nullptr);
    ProgressObserver progress(o.model, err);
    link.session.setObserver(&progress);
    link.usePort(o.ports.first(), o.baudIndex);
    if (setClock || userData) {
        if (o.model != QLatin1String(kAutoFindKey) && FamilyOfModel(o.model) != LinkFamily::A)
            return complain(err, o.ports.first(), QStringLiteral("only instruments of the line family take a clock or user data")), 4;
        InstrumentDataToSend data;
        if (setClock)
            data.clock = QDateTime::currentDateTime();
        data.userData = userData;
        const LinkStatus st = SendInstrumentData(link.session, data);
        if (!isOk(st)) {
            complain(err, o.ports.first(), failureText(st, progress, texts));
            return st == LinkStatus::ProtocolError && progress.messages().isEmpty() ? 4 : 6;
        }
        err << (setClock ? "Clock set" : "") << (setClock && userData ? ", " : "") << (userData ? "user data written" : "") << "\n";
    }
    QString key;
    const LinkStatus st = ReceiveInstrumentData(link.session, key);
    if (!isOk(st)) {
        complain(err, o.ports.first(), failureText(st, progress, texts));
        return 2;
    }
    printInstrument(link.session.instrument(), key, out);
    return 0;
}

} // namespace dv::cli
