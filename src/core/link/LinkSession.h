#pragma once
// The instrument link: one serial line, the command layer on it and the identified instrument.
// All of it is synchronous code: it polls the line and the clock and reports to an observer,
// which keeps the interface alive, shows progress and messages and says whether the user
// cancelled. One session exists for the whole program; at most one transfer runs at a time.
#include "InstrumentData.h"
#include "LinkClock.h"
#include "LinkObserver.h"
#include "LinkStatus.h"
#include "SerialLine.h"
#include "core/instrument/ReportedModelNames.h"

#include <QByteArray>
#include <functional>

namespace dv {

class TextLookup;

class LinkSession
{
public:
    LinkSession(SerialLine &line, LinkClock &clock, LinkObserver *observer = nullptr);

    SerialLine &line() { return m_line; }
    LinkClock &clock() { return m_clock; }
    LinkObserver &observer() { return *m_observer; }
    void setObserver(LinkObserver *observer);

    // Texts of messages; without a lookup the keys themselves are shown.
    void setTexts(const TextLookup *texts) { m_texts = texts; }
    QString text(const char *key) const;
    // The edition's product name: decides how the framed identification reads its version field.
    void setProductName(const QString &name) { m_productName = name; }
    QString productName() const { return m_productName; }
    // The "debug" word on the command line: a failed line read shows what had arrived.
    void setDebug(bool on) { m_debug = on; }
    // Shortens every time limit (tests); 1 keeps the real limits.
    void setTimeScale(double scale) { m_scale = scale; }
    double timeScale() const { return m_scale; }
    int scaled(int realMs) const;

    // The baud rate last applied to the line; sizes the block read allowance.
    int currentBaud() const { return m_currentBaud; }
    void setCurrentBaud(int baud) { m_currentBaud = baud; }
    ProtocolVariant protocolVariant() const { return m_protocolVariant; }
    void setProtocolVariant(ProtocolVariant variant) { m_protocolVariant = variant; }

    InstrumentData &instrument() { return m_instrument; }
    const InstrumentData &instrument() const { return m_instrument; }
    // The receive buffer of block reads.
    const QByteArray &buffer() const { return m_buffer; }

    // While a transfer runs, no other command may start.
    bool transferRunning() const { return m_transfer; }
    bool beginTransfer();
    void endTransfer();

    // --- The line and the wake-up ---------------------------------------------------------
    // Opens the line when closed; false when it cannot be opened.
    bool openIfClosed();
    // Opens the line and wakes the instrument with its family's probe; the line stays open on
    // success. Shows "msgNotAvailPort_35" or "msgConnectError_35" on failure (not after Cancel).
    LinkStatus connectInstrument(LinkFamily family);
    // Ends the link: "MEX" for the families A and B, then closes the transfer window and the line.
    void closeLink(LinkFamily family);
    // Waits, keeping the interface alive. realMs is scaled.
    void wait(int realMs);

    // --- Commands and replies --------------------------------------------------------------
    // A command that takes a number, written as the protocol variant wants it.
    static QByteArray commandWithNumber(const QByteArray &command, qint64 number, ProtocolVariant variant);
    // One reply line up to CR (not stored). factor/100000 day is the limit (1.5 -> 1.296 s).
    LinkStatus receiveLine(QByteArray &line, double factor);
    // The request/reply step of the framed families: writes the command until a header with the
    // expected tag arrives (2.592 s). length: the payload length the header announces.
    LinkStatus framedRequest(const QByteArray &command, const QByteArray &tag, LinkFamily family, int &length);
    // Reads length bytes into buffer(). kind 'S' drives the transfer gauge.
    LinkStatus readBlock(int length, char kind = ' ');
    // A text stream ending in LF CR "#EOF;"; an optional first line "#n;" announces n records.
    LinkStatus receiveTextStream(QByteArray &text);
    // Reads up to five lines until one begins "SER"; code: the rest of that line.
    LinkStatus awaitAck(QByteArray &code);
    // Reports a result code: empty or "0" is done, "99" memory full, others "Error: #" + code.
    LinkStatus reportResultCode(const QByteArray &code);
    // awaitAck followed by reportResultCode.
    LinkStatus awaitResult();

    // Retries a step that ended by a time-out or a protocol error, purging the input before each
    // new try, until it succeeds, fails otherwise, or the window (real ms, scaled) has passed.
    LinkStatus retryWithin(int windowMs, const std::function<LinkStatus()> &step);

    // --- Identification -----------------------------------------------------------------
    LinkStatus identifyByLines();
    LinkStatus identifyFramed(bool hardwareQuery);
    // The single-character family's instrument data ("t", 362 bytes): firm data, name, firmware
    // version and serial number. The link must be open and acknowledged.
    LinkStatus identifySingleChar();
    static constexpr int kSingleCharDataSize = 362;
    // Identifies whatever instrument answers (families A and B); key: the model key, empty when
    // the reported model is not known.
    LinkStatus autoIdentify(QString &key);
    // The checked model key; when "AutoFind" is checked, the key of the identified instrument.
    LinkStatus currentModelKey(QString &key);

    // Shows a message of the link (unless Cancel is set).
    void inform(const char *key, const QString &suffix = {});
    // The port could not be opened: closes the line and says why. Returns PortUnavailable.
    LinkStatus portUnavailable();
    // After identifying the instrument on the line for a transfer it cannot do (another model
    // than the chosen one, a kind that does not take the transfer): says which instrument
    // answered; when none did (identified is not Ok), that the instrument does not answer.
    // Nothing after a lost line, which has said so already.
    void informOtherInstrument(LinkStatus identified);
    // The line vanished (device unplugged, instrument hung up): says so once per transfer, in the
    // same words whichever step noticed it, and returns PortLost.
    LinkStatus portLost();

    // Bounds every wait of an operation by an end (clock ms): line reads end there at the latest,
    // whatever the instrument sends. Nested bounds keep the earlier end.
    class Deadline
    {
    public:
        Deadline(LinkSession &s, qint64 endMs);
        ~Deadline() { m_session.m_deadline = m_previous; }
        Deadline(const Deadline &) = delete;
        Deadline &operator=(const Deadline &) = delete;

    private:
        LinkSession &m_session;
        qint64 m_previous;
    };

private:
    bool lineLost() const { return !m_line.isOpen(); }
    // Sleeps on the line until bytes arrive, endMs passes or a slice is over (never spins).
    void idleUntil(qint64 endMs);
    qint64 boundedEnd(qint64 endMs) const { return m_deadline >= 0 ? qMin(endMs, m_deadline) : endMs; }
    LinkStatus waitForHeader(const QByteArray &command, const QByteArray &tag, int &length, bool &sawWrongTag);
    void storeLineField(const QByteArray &line);
    void parseFramedIdent(const QByteArray &payload);
    void applyIdentifiedModel(const ModelMatch &match);

    SerialLine &m_line;
    LinkClock &m_clock;
    LinkObserver m_nullObserver;
    LinkObserver *m_observer;
    const TextLookup *m_texts = nullptr;
    QString m_productName = QStringLiteral("DORVANE PC-Win NV 310");
    bool m_debug = false;
    double m_scale = 1.0;
    int m_currentBaud = 4800;
    ProtocolVariant m_protocolVariant = ProtocolVariant::Unknown;
    InstrumentData m_instrument;
    QByteArray m_buffer;
    QByteArray m_lastReply;
    bool m_ack = false;
    bool m_lostReported = false;
    qint64 m_deadline = -1;
    bool m_framedCancel = false;
    bool m_transfer = false;
};

// Marks a transfer as running for its lifetime; check ok() before doing anything.
class TransferGuard
{
public:
    explicit TransferGuard(LinkSession &s) : m_session(s), m_ok(s.beginTransfer()) {}
    ~TransferGuard() { if (m_ok) m_session.endTransfer(); }
    bool ok() const { return m_ok; }
    TransferGuard(const TransferGuard &) = delete;
    TransferGuard &operator=(const TransferGuard &) = delete;

private:
    LinkSession &m_session;
    bool m_ok;
};

} // namespace dv
