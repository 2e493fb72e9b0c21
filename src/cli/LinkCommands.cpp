#include "LinkCommands.h"

#include "link/AutoFinder.h"
#include "link/LinkSession.h"
#include "link/ModelTable.h"
#include "link/PortChoice.h"
#include "serial/QtSerialLine.h"

#include <algorithm>
#include "shell/EditionProfile.h"

namespace dv::cli {
namespace {

void complain(QTextStream &err, const QString &where, QString message)
{
    message.replace(u'\n', u' ');
    err << "dorvane-cli: " << where << ": " << message.simplified() << "\n";
}

// The console in place of the windows: the model given on the command line is the checked
// menu item, messages are kept for the one line printed on failure, the trace goes to stderr
// when asked for. There is no Cancel; Ctrl+C ends the program.
class ConsoleObserver : public LinkObserver
{
public:
    ConsoleObserver(QString checkedKey, QTextStream *traceTo) : m_checkedKey(std::move(checkedKey)), m_traceTo(traceTo) {}

    QString checkedModelKey() const override { return m_checkedKey; }
    void checkModel(const QString &menuKey, int) override { m_checkedKey = menuKey; }
    void message(const LinkMessage &message) override { m_messages << message; }
    void trace(const QString &line) override
    {
        if (m_traceTo) {
            *m_traceTo << line << "\n";
            m_traceTo->flush();
        }
    }

    // The text of the last message, from the tool's texts when it has a key.
    QString lastMessage(const LinkTexts &texts) const
    {
        if (m_messages.isEmpty())
            return {};
        const LinkMessage &m = m_messages.last();
        return m.key.isEmpty() ? m.text : texts.text(m.key.constData());
    }

private:
    QString m_checkedKey;
    QTextStream *m_traceTo;
    QList<LinkMessage> m_messages;
};

struct Options
{
    QStringList ports;
    int baudIndex = -1;
    QString model = QString::fromLatin1(kAutoFindKey);
    bool verbose = false;
};

QString baudList()
{
    QStringList rates;
    for (int r : PortChoice::kBaudRates)
        rates << QString::number(r);
    return rates.join(u", ");
}

// Reads the options of identify and autofind; false after a usage message.
bool parseOptions(const QString &command, const QStringList &args, bool allowVerbose, Options &o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        const qsizetype eq = name.indexOf(u'=');
        const bool takesValue = name.startsWith(u"--port") || name.startsWith(u"--baud") || name.startsWith(u"--model");
        if (takesValue && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        } else if (takesValue) {
            if (i + 1 >= args.size())
                return complain(err, command, name + QStringLiteral(" needs a value")), false;
            value = args[++i];
        }
        if (name == u"--port" && !value.isEmpty()) {
            o.ports << value;
        } else if (name == u"--baud") {
            o.baudIndex = -1;
            for (int b = 0; b < PortChoice::kBaudCount; ++b)
                if (value == QString::number(PortChoice::kBaudRates[b]))
                    o.baudIndex = b;
            if (o.baudIndex < 0)
                return complain(err, command, QStringLiteral("the baud rate must be one of ") + baudList()), false;
        } else if (name == u"--model") {
            const QStringList keys = QStringList(QString::fromLatin1(kAutoFindKey)) + AllModelKeys();
            const qsizetype k = keys.indexOf(value, 0);
            const auto found = std::find_if(keys.begin(), keys.end(), [&](const QString &key) {
                return key.compare(value, Qt::CaseInsensitive) == 0;
            });
            if (k < 0 && found == keys.end())
                return complain(err, command, QStringLiteral("unknown model %1; known: %2").arg(value, keys.join(u' '))), false;
            o.model = k >= 0 ? value : *found;
        } else if (name == u"--verbose" && allowVerbose) {
            o.verbose = true;
        } else {
            return complain(err, command, QStringLiteral("unknown argument ") + args[i]), false;
        }
    }
    return true;
}

// A session on the serial line with the program's texts and edition.
struct Link
{
    QtSerialLine line;
    SteadyClock clock;
    ConsoleObserver observer;
    LinkSession session{line, clock, &observer};

    Link(const LinkTexts &texts, const QString &model, QTextStream *traceTo) : observer(model, traceTo)
    {
        session.setTexts(texts.lookup);
        session.setProductName(QString::fromLatin1(EditionProfile::ProductName));
        session.setProtocolVariant(ModelVariant(model));
    }
    ~Link() { line.close(); }
};

// Newlines of a multi-line field as "\n", so that every field stays on one line.
QString oneLine(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.remove(u'\r');
    return value;
}

struct FieldLabel
{
    InstrumentData::Field field;
    const char *label;
};

// The printed fields in this order; the firmware variant follows the model key at the end.
constexpr FieldLabel kFields[] = {
    {InstrumentData::InstrCode, "Type code"},      {InstrumentData::InstrName, "Name"},
    {InstrumentData::ModelName, "Model"},          {InstrumentData::FirmwareVersion, "Firmware"},
    {InstrumentData::HardwareVersion, "Hardware"}, {InstrumentData::SerialNumber, "Serial number"},
    {InstrumentData::FirmData, "Firm data"},       {InstrumentData::UserData, "User data"},
    {InstrumentData::IdentLine6, "Line 6"},        {InstrumentData::DocVersion, "Doc. ver."},
    {InstrumentData::CalibrationDate, "Cal. date"}, {InstrumentData::IdentLine12, "Line 12"},
};

// The message for a failed step that showed none itself (identification after the wake-up).
QString failureText(LinkStatus status, const ConsoleObserver &observer, const LinkTexts &texts)
{
    const QString shown = observer.lastMessage(texts);
    if (!shown.isEmpty())
        return shown;
    if (status == LinkStatus::PortUnavailable)
        return texts.text("msgNotAvailPort_35");
    return texts.text(status == LinkStatus::Timeout ? "msgConnectError_35" : "msgCommunFail_35");
}

} // namespace

int ports(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty())
        return complain(err, "ports", "takes no arguments"), 1;
    PortChoice choice;
    choice.rebuild(QtSerialLine::systemPortNames());
    for (const QString &port : choice.entries())
        out << port << "\n";
    return 0;
}

int identify(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parseOptions(QStringLiteral("identify"), args, false, o, err))
        return 1;
    if (o.ports.size() != 1)
        return complain(err, "identify", "give the port with --port"), 1;
    const QString port = o.ports.first();
    Link link(texts, o.model, nullptr);
    link.line.setPortName(port);
    const int baud = PortChoice::kBaudRates[qMax(0, o.baudIndex)];
    link.line.setBaudRate(baud);
    link.session.setCurrentBaud(baud);

    QString key = o.model;
    LinkStatus status = LinkStatus::Ok;
    if (key == QLatin1String(kAutoFindKey)) {
        // As before a transfer: whichever family answers is identified, then the link is closed.
        status = link.session.currentModelKey(key);
    } else {
        const LinkFamily family = FamiliesFor(key).value(0, LinkFamily::A);
        status = link.session.connectInstrument(family);
        if (isOk(status)) {
            // Family C instruments have no identification: the answered wake-up is all there is.
            if (family == LinkFamily::A)
                status = link.session.identifyByLines();
            else if (family == LinkFamily::B)
                status = link.session.identifyFramed(true);
            link.session.closeLink(family);
        }
    }
    if (!isOk(status)) {
        complain(err, port, failureText(status, link.observer, texts));
        return 2;
    }
    const InstrumentData &d = link.session.instrument();
    for (const FieldLabel &f : kFields)
        out << f.label << ": " << oneLine(d[f.field]) << "\n";
    out << "Model key: " << key << "\n";
    out << "Firmware variant: " << d[InstrumentData::FirmwareVariant] << "\n";
    return 0;
}

int autofind(const QStringList &args, const LinkTexts &texts, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parseOptions(QStringLiteral("autofind"), args, true, o, err))
        return 1;
    Link link(texts, o.model, o.verbose ? &err : nullptr);
    PortChoice choice;
    // The search starts on the first port given, else on the first port of the list.
    choice.rebuild(QtSerialLine::systemPortNames());
    for (const QString &p : o.ports)
        choice.addDevice(p);
    if (!o.ports.isEmpty())
        choice.selectName(o.ports.first());
    if (choice.entries().isEmpty())
        return complain(err, "autofind", "the system lists no serial port; give a device with --port"), 2;
    choice.setBaudIndex(qMax(0, o.baudIndex));
    link.session.setCurrentBaud(choice.apply(link.line));

    AutoFinder finder(link.session, choice, [] { return QtSerialLine::systemPortNames(); });
    const AutoFinder::Result r = finder.run(o.model);
    if (!r.found()) {
        complain(err, "autofind", failureText(r.status, link.observer, texts));
        return 2;
    }
    out << "Port: " << r.port << "\n";
    out << "Baud: " << r.baud << "\n";
    out << "Family: " << QChar(r.family == LinkFamily::A ? u'A' : r.family == LinkFamily::B ? u'B' : u'C') << "\n";
    out << "Model key: " << r.modelKey << "\n";
    out << "Model: " << r.label << "\n";
    return 0;
}

} // namespace dv::cli
