#pragma once
// What the instrument commands of dorvane-cli share: the console in place of the windows, the
// options --port, --baud, --model, a session on the real serial line, and the one-line message of
// a failure.
#include "CliTexts.h"
#include "LinkCommands.h"

#include "core/link/LinkObserver.h"
#include "core/link/LinkSession.h"
#include "core/link/PortChoice.h"
#include "core/serial/QtSerialLine.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

namespace dv::cli {

// While it lives, SIGINT (Ctrl+C) and SIGTERM act as the transfer window's Cancel: the transfer
// ends at its next step and keeps what arrived. Without it they end the program as usual.
class InterruptAsCancel
{
public:
    InterruptAsCancel();
    ~InterruptAsCancel();
    InterruptAsCancel(const InterruptAsCancel &) = delete;
    InterruptAsCancel &operator=(const InterruptAsCancel &) = delete;
    // The signal that arrived, 0 for none.
    static int signal();
    // Ends the program as that signal would have (the shell then sees an interrupted command).
    static void endAsInterrupted();
};

// The console in place of the windows: the model given on the command line is the checked
// menu item, messages are kept for the one line printed on failure, the trace goes to stderr
// when asked for. Cancel is a signal caught by InterruptAsCancel.
class ConsoleObserver : public LinkObserver
{
public:
    ConsoleObserver(QString checkedKey, QTextStream *traceTo) : m_checkedKey(std::move(checkedKey)), m_traceTo(traceTo) {}

    QString checkedModelKey() const override { return m_checkedKey; }
    void checkModel(const QString &menuKey, ProtocolVariant) override { m_checkedKey = menuKey; }
    void message(const LinkMessage &message) override { m_messages << message; }
    bool cancelled() const override { return InterruptAsCancel::signal() != 0; }
    void trace(const QString &line) override;

    // The text of a message, from the tool's texts when it has a key, with what the link put
    // after it (the error number a support call asks for).
    static QString textOf(const LinkMessage &m, const Texts &texts);
    // The text of the last message; empty when none was shown.
    QString lastMessage(const Texts &texts) const;
    const QList<LinkMessage> &messages() const { return m_messages; }

private:
    QString m_checkedKey;
    QTextStream *m_traceTo;
    QList<LinkMessage> m_messages;
};

// --port, --baud and --model as an instrument command reads them.
struct Options
{
    QStringList ports;
    int baudIndex = -1;
    QString model = QString::fromLatin1(kAutoFindKey);
};

// The options --port P (flags: OptionDef::Required, ::Repeatable), --baud B and --model KEY.
QList<OptionDef> linkOptions(int portFlags);
// Reads them; false after a usage message (a baud rate or model the program does not know).
bool readLinkOptions(const Call &call, Options &o);

// A session on the serial line with the program's texts and edition.
struct Link
{
    QtSerialLine line;
    SteadyClock clock;
    ConsoleObserver observer;
    LinkSession session{line, clock, &observer};

    Link(const Texts &texts, const QString &model, QTextStream *traceTo);
    ~Link() { line.close(); }
    // Sets the port and the baud rate (the first rate of the list when none was given).
    void usePort(const QString &port, int baudIndex);
};

// The ports a search goes through: the system's and the given ones, starting on the first port
// given at the baud rate given (else the first of each).
PortChoice searchChoice(const Options &o);

// The message for a failed step: the last message the link showed, else one by the status.
QString failureText(LinkStatus status, const ConsoleObserver &observer, const Texts &texts);
// The one line of a step that failed on the port: "cannot open PORT: " and the system's reason
// when the port did not open, else the port and failureText().
void complainOfFailure(QTextStream &err, const QString &port, LinkStatus status, const SerialLine &line,
                       const ConsoleObserver &observer, const Texts &texts);

} // namespace dv::cli
