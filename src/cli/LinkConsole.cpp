#include "LinkConsole.h"

#include "link/ModelTable.h"
#include "i18n/TextLookup.h"
#include "link/PortChoice.h"
#include "shell/EditionProfile.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace dv::cli {

void complain(QTextStream &err, const QString &where, QString message)
{
    message.replace(u'\n', u' ');
    err << "dorvane-cli: " << where << ": " << message.simplified() << "\n";
}

void ConsoleObserver::trace(const QString &line)
{
    if (m_traceTo) {
        *m_traceTo << line << "\n";
        m_traceTo->flush();
    }
}

QString ConsoleObserver::textOf(const LinkMessage &m, const LinkTexts &texts)
{
    // The link's own text, unless the language file lacked the key: then the tool's built-in one.
    if (m.key.isEmpty() || !(m.text.isEmpty() || m.text == m.suffix || m.text.startsWith(QLatin1StringView(TextLookup::kMissing))))
        return m.text;
    return texts.text(m.key.constData()) + m.suffix;
}

QString ConsoleObserver::lastMessage(const LinkTexts &texts) const
{
    return m_messages.isEmpty() ? QString() : textOf(m_messages.last(), texts);
}

namespace {

volatile std::sig_atomic_t g_interrupt = 0;

extern "C" void noteInterrupt(int signal)
{
    g_interrupt = signal;
}

struct sigaction g_oldInt, g_oldTerm;

} // namespace

InterruptAsCancel::InterruptAsCancel()
{
    struct sigaction sa = {};
    sa.sa_handler = noteInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no restart: a wait on the line returns and sees the Cancel
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
}

InterruptAsCancel::~InterruptAsCancel()
{
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
}

int InterruptAsCancel::signal()
{
    return g_interrupt;
}

void InterruptAsCancel::endAsInterrupted()
{
    const int s = g_interrupt;
    std::signal(s, SIG_DFL);
    ::raise(s);
    ::_exit(128 + s);
}

namespace {

QString baudList()
{
    QStringList rates;
    for (int r : PortChoice::kBaudRates)
        rates << QString::number(r);
    return rates.join(u", ");
}

} // namespace

bool parseOptions(const QString &command, const QStringList &args, int flags, Options &o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        const qsizetype eq = name.indexOf(u'=');
        const bool takesValue = name.startsWith(u"--port") || name.startsWith(u"--baud") || name.startsWith(u"--model")
            || ((flags & AllowOutput) && (name == u"-o" || name.startsWith(u"--output")));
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
        } else if (name == u"--verbose" && (flags & AllowVerbose)) {
            o.verbose = true;
        } else if ((name == u"-o" || name == u"--output") && (flags & AllowOutput)) {
            o.output = value;
        } else if (!name.startsWith(u'-') && (flags & AllowPositional)) {
            o.positional << name;
        } else {
            return complain(err, command, QStringLiteral("unknown argument ") + args[i]), false;
        }
    }
    return true;
}

Link::Link(const LinkTexts &texts, const QString &model, QTextStream *traceTo) : observer(model, traceTo)
{
    session.setTexts(texts.lookup);
    session.setProductName(QString::fromLatin1(EditionProfile::ProductName));
    session.setProtocolVariant(ModelVariant(model));
}

void Link::usePort(const QString &port, int baudIndex)
{
    line.setPortName(port);
    const int baud = PortChoice::kBaudRates[qMax(0, baudIndex)];
    line.setBaudRate(baud);
    session.setCurrentBaud(baud);
}

PortChoice searchChoice(const Options &o)
{
    PortChoice choice;
    choice.rebuild(QtSerialLine::systemPortNames());
    for (const QString &p : o.ports)
        choice.addDevice(p);
    if (!o.ports.isEmpty())
        choice.selectName(o.ports.first());
    choice.setBaudIndex(qMax(0, o.baudIndex));
    return choice;
}

// The message for a failed step that showed none itself (identification after the wake-up).
QString failureText(LinkStatus status, const ConsoleObserver &observer, const LinkTexts &texts)
{
    const QString shown = observer.lastMessage(texts);
    if (!shown.isEmpty())
        return shown;
    if (status == LinkStatus::PortUnavailable)
        return texts.text("msgNotAvailPort_35");
    if (status == LinkStatus::PortLost)
        return texts.text("msgPortLost_35");
    return texts.text(status == LinkStatus::Timeout ? "msgConnectError_35" : "msgCommunFail_35");
}


} // namespace dv::cli
