/*
 * Console side of the link for the command-line tool. ConsoleObserver collects link messages and
 * can trace them, with kCliForms swapping texts that speak of windows for texts that name options.
 * InterruptAsCancel turns SIGINT and SIGTERM into a flag the link can poll, and can end the
 * process as the signal would. linkOptions and readLinkOptions define and parse --port, --baud and
 * --model; Link and searchChoice set up a session and a search start. failureText and
 * complainOfFailure turn a failed status into one error line.
 */
#include "LinkConsole.h"
#include "CliOutput.h"

#include "core/app/EditionProfile.h"
#include "core/i18n/TextLookup.h"
#include "core/instrument/InstrumentTable.h"
#include "core/link/PortChoice.h"

#include <QHash>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace dv::cli {

void ConsoleObserver::trace(const QString &line)
{
    // The flush after each line keeps the trace in step with the transfer instead of waiting for
    // the buffer to fill.
    if (m_traceTo) {
        *m_traceTo << line << "\n";
        m_traceTo->flush();
    }
}

namespace {

// The link's messages that speak of the program's windows ("under Config, Serial Port") have a
// short form of the tool's own that names its options instead.
const QHash<QByteArray, const char *> kCliForms = {
    {"msgConnectError_35", "cliNoAnswer_60"},
    {"msgPortLost_35", "cliPortLost_60"},
    {"msgCommunFail_35", "cliCommunFail_60"},
    {"msgOtherInstrument_50", "cliOtherInstrument_60"},
};

// Maps a link key to the tool's replacement when there is one, else looks the key up as it is.
QString linkText(const char *key, const Texts &texts)
{
    const auto form = kCliForms.constFind(QByteArray(key));
    return texts.text(form == kCliForms.cend() ? key : *form);
}

} // namespace

// A replaced message keeps the link's suffix after the tool's own text.
QString ConsoleObserver::textOf(const LinkMessage &m, const Texts &texts)
{
    if (const auto form = kCliForms.constFind(m.key); form != kCliForms.cend())
        return texts.text(*form) + m.suffix;
    // The link's own text, unless the language file lacked the key: then the tool's built-in one.
    if (m.key.isEmpty() || !(m.text.isEmpty() || m.text == m.suffix || m.text.startsWith(QLatin1StringView(TextLookup::kMissing))))
        return m.text;
    return texts.text(m.key.constData()) + m.suffix;
}

QString ConsoleObserver::lastMessage(const Texts &texts) const
{
    // Empty when no message was collected, which lets failureText fall back to a text chosen by
    // status.
    return m_messages.isEmpty() ? QString() : textOf(m_messages.last(), texts);
}

namespace {

// sig_atomic_t is the type a signal handler may write; volatile makes each poll read it afresh.
volatile std::sig_atomic_t g_interrupt = 0;

extern "C" void noteInterrupt(int signal)
{
    // The signal number is stored, not just a flag, so endAsInterrupted can raise the same signal
    // again.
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
    // The previous handlers are kept in globals so the destructor can put them back.
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
}

InterruptAsCancel::~InterruptAsCancel()
{
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
}

// Zero until SIGINT or SIGTERM arrives while an instance is alive.
int InterruptAsCancel::signal()
{
    return g_interrupt;
}

// Needs a signal to have arrived. Restoring the default action and raising the signal ends the
// process by that signal. _exit runs only if raise returns, and gives the shell-style status 128
// plus the number.
void InterruptAsCancel::endAsInterrupted()
{
    const int s = g_interrupt;
    std::signal(s, SIG_DFL);
    ::raise(s);
    ::_exit(128 + s);
}

namespace {

// Gives the rates in table order, separated by single spaces, for help texts and usage messages.
QString baudList()
{
    QStringList rates;
    for (int r : PortChoice::kBaudRates)
        rates << QString::number(r);
    return rates.join(u' ');
}

} // namespace

// portFlags decides whether --port is required or repeatable for the command using these options.
QList<OptionDef> linkOptions(int portFlags)
{
    return {
        {{"port"}, "P", "the serial device (a pseudo-terminal too)", portFlags},
        {{"baud"}, "B", QStringLiteral("the baud rate: %1 (default 4800)").arg(baudList())},
        {{"model"}, "KEY|AutoFind", "the model's key (default AutoFind: whoever answers)"},
    };
}

// Empty --port values are dropped. o.baudIndex stays negative when no rate matches, so an unknown
// --baud is refused.
bool readLinkOptions(const Call &call, Options &o)
{
    o.ports = call.options.values(QStringLiteral("port"));
    o.ports.removeAll(QString());
    if (call.isSet(QStringLiteral("baud"))) {
        const QString value = call.value(QStringLiteral("baud"));
        for (int b = 0; b < PortChoice::kBaudCount; ++b)
            if (value == QString::number(PortChoice::kBaudRates[b]))
                o.baudIndex = b;
        if (o.baudIndex < 0)
            return call.usage(QStringLiteral("the baud rate must be one of ") + baudList()), false;
    }
    if (call.isSet(QStringLiteral("model"))) {
        const QString value = call.value(QStringLiteral("model"));
        const QStringList keys = QStringList(QString::fromLatin1(kAutoFindKey)) + allModelKeys();
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const QString &key) {
            return key.compare(value, Qt::CaseInsensitive) == 0;
        });
        if (found == keys.end())
            return call.usage(QStringLiteral("unknown model %1; known: %2").arg(value, keys.join(u' '))), false;
        // The model is matched without regard to case. The exact spelling is kept when it is
        // itself a key; otherwise the key's own spelling is stored, so "autofind" becomes the
        // auto-find key.
        o.model = keys.contains(value) ? value : *found;
    }
    return true;
}

// The observer gets the model and the optional trace stream; the session gets the lookup texts,
// the product name and the model's protocol variant.
Link::Link(const Texts &texts, const QString &model, QTextStream *traceTo) : observer(model, traceTo)
{
    session.setTexts(&texts.lookup());
    session.setProductName(QString::fromLatin1(EditionProfile::ProductName));
    session.setProtocolVariant(modelVariant(model));
}

// As in identify, an unset baud index maps to the first rate, and the line and session are told
// the same rate.
void Link::usePort(const QString &port, int baudIndex)
{
    line.setPortName(port);
    const int baud = PortChoice::kBaudRates[qMax(0, baudIndex)];
    line.setBaudRate(baud);
    session.setCurrentBaud(baud);
}

// The system ports come first, then the devices given with --port; the first given device is
// selected as the start of the search.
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
QString failureText(LinkStatus status, const ConsoleObserver &observer, const Texts &texts)
{
    const QString shown = observer.lastMessage(texts);
    if (!shown.isEmpty())
        return shown;
    if (status == LinkStatus::PortUnavailable)
        return texts.text("msgNotAvailPort_35");
    if (status == LinkStatus::PortLost)
        return linkText("msgPortLost_35", texts);
    return linkText(status == LinkStatus::Timeout ? "msgConnectError_35" : "msgCommunFail_35", texts);
}

// Any status but PortUnavailable gets the general failure text. An unopenable port prefers the
// system error, else the first line of the diagnosis, and always adds the hint.
void complainOfFailure(QTextStream &err, const QString &port, LinkStatus status, const SerialLine &line,
                       const ConsoleObserver &observer, const Texts &texts)
{
    if (status != LinkStatus::PortUnavailable) {
        complain(err, port, failureText(status, observer, texts));
        return;
    }
    const PortDiagnosis d = line.openFailure();
    const QString reason = d.systemError.isEmpty() ? d.text(texts.byKey()).section(u'\n', 0, 0) : d.systemError;
    complain(err, texts.text("cliCannotOpen_60").arg(port), reason + QStringLiteral("; ") + texts.text("cliDoctorHint_60"));
}

} // namespace dv::cli
