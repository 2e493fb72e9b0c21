/*
 * Runs the serial dialogue with an instrument: the wake-up handshake, reading CR-ended lines,
 * framed replies (a tagged header, then a block of given length) and text streams, and the "SER"
 * acknowledgement with its result code. Bytes go through SerialLine, time through LinkClock, and
 * window, message and trace work through the LinkObserver, which falls back to a do-nothing
 * observer. Every wait is scaled by m_scale and loops in short slices that pump events and check
 * Cancel, so the interface stays alive. A Deadline narrows m_deadline, which receiveLine honours
 * as well as its own limit; m_lostReported makes a lost port be reported once per opening.
 */
#include "LinkSession.h"

#include "core/i18n/TextLookup.h"

#include <QRegularExpression>
#include <cmath>

namespace dv {

namespace {

// Family A and B send the same probe and differ only by the trailing CR; family C sends the single
// byte "P". A family outside the switch gets an empty probe.
QByteArray probeOf(LinkFamily family)
{
    switch (family) {
    case LinkFamily::A: return QByteArrayLiteral("MRD\r");
    case LinkFamily::B: return QByteArrayLiteral("MRD");
    case LinkFamily::C: return QByteArrayLiteral("P");
    }
    return {};
}

// Which ";" field of a long point line carries the point count, by line beginning.
int pointCountField(const QByteArray &line)
{
    // Called from receiveLine at the third ';', when the line holds exactly one of these prefixes.
    // For "F;204;2;" the count is the text between the 35th and 36th ';'. A result of 0 marks the
    // line as not a point line, and the check is not repeated.
    if (line.startsWith("F;202;2;"))
        return 29;
    if (line.startsWith("F;204;2;"))
        return 35;
    if (line.startsWith("F;206;2;"))
        return 41;
    return 0;
}

// Longer than any result line an instrument sends (a full point list is a few kilobytes).
constexpr qsizetype kMaxLineBytes = 256 * 1024;
// Longer than any text stream of a framed record.
constexpr qsizetype kMaxStreamBytes = 4 * 1024 * 1024;

} // namespace

// A null observer is replaced by the built-in one, so every member calls m_observer without a null
// check.
LinkSession::LinkSession(SerialLine &line, LinkClock &clock, LinkObserver *observer)
    : m_line(line), m_clock(clock), m_observer(observer ? observer : &m_nullObserver)
{
}

void LinkSession::setObserver(LinkObserver *observer)
{
    m_observer = observer ? observer : &m_nullObserver;
}

// Without a text table the key itself is the shown text.
QString LinkSession::text(const char *key) const
{
    return m_texts ? m_texts->lookup(key) : QString::fromLatin1(key);
}

// For example, a scale of 0.01 turns 250 ms into lround(2.5) = 3. The result is never below 1, so
// a scaled wait never becomes zero. A scale of exactly 1.0 returns the value unchanged.
int LinkSession::scaled(int realMs) const
{
    if (m_scale == 1.0)
        return realMs;
    return qMax(1, int(std::lround(realMs * m_scale)));
}

// Refuses a second transfer while one runs. The observer hears only of real changes of state, both
// here and in endTransfer.
bool LinkSession::beginTransfer()
{
    if (m_transfer)
        return false;
    m_transfer = true;
    m_observer->transferStateChanged(true);
    return true;
}

void LinkSession::endTransfer()
{
    if (!m_transfer)
        return;
    m_transfer = false;
    m_observer->transferStateChanged(false);
}

// Nothing is shown once Cancel is set, so a cancelled operation does not end with an error box as
// well.
void LinkSession::inform(const char *key, const QString &suffix)
{
    if (m_observer->cancelled())
        return;
    m_observer->message({LinkMessage::Information, QByteArray(key), text(key) + suffix, suffix});
}

LinkStatus LinkSession::portUnavailable()
{
    // The diagnosis is taken before the line is closed.
    const PortDiagnosis d = m_line.openFailure();
    m_line.close();
    if (!m_observer->cancelled())
        m_observer->message({LinkMessage::Information, QByteArray(d.key()), d.text([this](const char *k) { return text(k); }),
                             d.suffix()});
    return LinkStatus::PortUnavailable;
}

void LinkSession::informOtherInstrument(LinkStatus identified)
{
    // A lost port has already been reported by portLost.
    if (identified == LinkStatus::PortLost)
        return;
    const QString model = m_instrument[InstrumentData::ModelName].trimmed();
    // An identified instrument with a name gets the "other instrument" text with the name
    // appended; any other outcome gets the general connect error.
    if (isOk(identified) && !model.isEmpty())
        inform("msgOtherInstrument_50", u' ' + model);
    else
        inform("msgConnectError_35");
}

LinkStatus LinkSession::portLost()
{
    // Reported once until openIfClosed or connectInstrument clears the flag.
    if (!m_lostReported) {
        m_lostReported = true;
        inform("msgPortLost_35");
    }
    return LinkStatus::PortLost;
}

LinkSession::Deadline::Deadline(LinkSession &s, qint64 endMs) : m_session(s), m_previous(s.m_deadline)
{
    // A negative m_deadline means no deadline. Otherwise the earlier end wins: an outer end at
    // 5000 with a new end at 8000 stays 5000.
    s.m_deadline = m_previous >= 0 ? qMin(m_previous, endMs) : endMs;
}

void LinkSession::idleUntil(qint64 endMs)
{
    // Waits for data for at most one IdleSlice and returns at once when the end has passed.
    // Callers loop so they can pump, check Cancel and re-check their limits between slices.
    const qint64 left = boundedEnd(endMs) - m_clock.nowMs();
    if (left > 0)
        m_line.waitForData(int(qMin<qint64>(left, LinkTimes::IdleSlice)));
}

// Pumps events at least every 10 ms instead of sleeping once, so the window keeps responding. The
// line is not read meanwhile.
void LinkSession::wait(int realMs)
{
    const qint64 end = m_clock.nowMs() + scaled(realMs);
    while (m_clock.nowMs() < end) {
        m_observer->pump();
        m_clock.sleepMs(int(qMin<qint64>(10, end - m_clock.nowMs())));
    }
}

bool LinkSession::openIfClosed()
{
    if (m_line.isOpen())
        return true;
    // A newly opened line may report its own loss again.
    m_lostReported = false;
    return m_line.open();
}

// The wake-up handshake: probe until the instrument acknowledges, within 8.64 s. A family A
// instrument that is busy answers "%" lines, each of which gives it another 0.864 s, but never
// beyond the window: an instrument that stays busy is one that does not answer.
LinkStatus LinkSession::connectInstrument(LinkFamily family)
{
    // Clears the acknowledgement and the last reply of an earlier attempt, so neither is taken for
    // this one.
    m_ack = false;
    m_lastReply.clear();
    m_lostReported = false;
    if (!openIfClosed())
        return portUnavailable();
    m_observer->setGauge(0);
    m_observer->setGaugeVisible(false);
    m_observer->showTransfer(text("ConnectInstr_35"), false, true);
    m_observer->pump();
    wait(LinkTimes::SettleBeforeOpen);

    LinkStatus status = LinkStatus::Timeout;
    // The 8.64 s window starts after the settle wait, not when the port opens.
    const qint64 windowEnd = m_clock.nowMs() + scaled(LinkTimes::ConnectWindow);
    // Stale bytes are dropped so that an old reply is not read as the acknowledgement.
    if (m_line.bytesWaiting() > 0)
        m_line.purgeReceive();
    const QByteArray probe = probeOf(family);
    {
        // Bounds receiveLine inside the loop by windowEnd, even where its own line limit would run
        // longer.
        const Deadline bound(*this, windowEnd);
        while (!m_ack && m_clock.nowMs() <= windowEnd) {
            if (lineLost())
                break;
            // The probe is sent again at the start of each tick until the instrument acknowledges.
            m_line.writeString(probe);
            if (m_observer->cancelled()) {
                m_observer->closeTransfer();
                status = LinkStatus::Cancelled;
                break;
            }
            qint64 waitStart = m_clock.nowMs();
            // One tick per probe. For family A a "%" line moves waitStart forward and lengthens
            // the tick, but the windowEnd test still ends it.
            while (!m_ack && m_clock.nowMs() - waitStart <= scaled(LinkTimes::Tick) && m_clock.nowMs() <= windowEnd) {
                m_observer->pump();
                if (lineLost())
                    break;
                if (m_observer->cancelled()) {
                    status = LinkStatus::Cancelled;
                    break;
                }
                if (family == LinkFamily::A) {
                    QByteArray reply;
                    // A timeout of this read ends the tick, so the probe is sent again. A cancel
                    // is kept as the status.
                    const LinkStatus r = receiveLine(reply, 1.5);
                    if (r == LinkStatus::Cancelled)
                        status = r;
                    if (!isOk(r))
                        break;
                    m_lastReply = reply;
                    if (reply.startsWith('%'))
                        waitStart = m_clock.nowMs();
                    else if (reply.size() >= 3 && reply.startsWith("SER"))
                        m_ack = true;
                } else {
                    // A family C acknowledgement is a single byte starting with 'E'; family B
                    // needs five bytes starting with "SER".
                    const int need = family == LinkFamily::C ? 1 : 5;
                    if (m_line.bytesWaiting() >= need) {
                        m_lastReply = m_line.readAllWaiting();
                        if (family == LinkFamily::C ? m_lastReply.startsWith('E') : m_lastReply.startsWith("SER"))
                            m_ack = true;
                    } else {
                        idleUntil(qMin(waitStart + scaled(LinkTimes::Tick), windowEnd));
                    }
                }
            }
            if (status == LinkStatus::Cancelled)
                break;
        }
    }
    // An acknowledgement wins over any other status. The lost-port check runs only when the user
    // did not cancel.
    if (m_ack)
        status = LinkStatus::Ok;
    else if (status != LinkStatus::Cancelled && lineLost())
        status = LinkStatus::PortLost;

    m_observer->pump();
    // The pause after connecting is skipped when the port is gone.
    if (status != LinkStatus::PortLost)
        wait(LinkTimes::AfterConnect);
    // Whatever followed the acknowledgement is dropped, so it does not reach the next command.
    m_line.purgeAll();
    m_observer->setBusyCursor(false);
    m_observer->hideTransfer();
    m_observer->setGaugeVisible(true);
    if (isOk(status))
        return status;

    // On failure the line closes. After a cancel the connect error is not shown, because inform
    // checks Cancel, and the flag is then cleared for the next operation.
    m_line.close();
    m_observer->closeTransfer();
    if (status == LinkStatus::PortLost)
        portLost();
    else
        inform("msgConnectError_35");
    m_observer->clearCancelled();
    return status;
}

void LinkSession::closeLink(LinkFamily family)
{
    // Family C is closed without an exit command.
    if (family == LinkFamily::A)
        m_line.writeString(QByteArrayLiteral("MEX\r"));
    else if (family == LinkFamily::B)
        m_line.writeString(QByteArrayLiteral("MEX"));
    m_observer->closeTransfer();
    m_line.close();
    m_observer->clearCancelled();
}

QByteArray LinkSession::commandWithNumber(const QByteArray &command, qint64 number, ProtocolVariant variant)
{
    // For example, "MRG" with 12 becomes "MRG;12\r" for NewLines and "MRG\r12\r" for any other
    // variant.
    if (variant == ProtocolVariant::NewLines)
        return command + ';' + QByteArray::number(number) + '\r';
    return command + '\r' + QByteArray::number(number) + '\r';
}

// Reads bytes one at a time up to CR. Long result lines of some models arrive slowly: for them the
// limit is a silence limit and the second gauge follows the line's fields.
LinkStatus LinkSession::receiveLine(QByteArray &line, double factor)
{
    line.clear();
    // The model is looked up from the reported model name on each call. A slow model uses a
    // silence limit from the first byte; a point model switches to one once a positive point count
    // has been read.
    const InstrumentModel *reported =
        modelByKey(matchReportedModel(m_instrument[InstrumentData::ModelName], MatchUse::Transfer).key);
    const bool slowModel = reported && reported->can(SlowLines);
    const bool pointModel = reported && reported->can(PointLines);
    bool silenceLimit = slowModel;
    bool gaugeShown = false;
    bool paused = false;
    int semicolons = 0;
    int countField = -1; // which ";" opens the point count; 0: not a point line
    int countStart = 0;  // index in line where the count begins
    int points = -1;
    int fieldsAfterCount = 0;
    // The line limit is scaled and multiplied by factor (1.5 during the handshake and in
    // awaitAck).
    const int limit = scaled(LinkTimes::lineLimit(factor));
    qint64 start = m_clock.nowMs();

    // Hides the second gauge if it was shown. In debug mode it also shows the text received so
    // far.
    auto fail = [&](LinkStatus status) {
        if (gaugeShown)
            m_observer->setSecondGauge(0, false);
        if (m_debug)
            m_observer->message({LinkMessage::Debug, {}, QStringLiteral("Prejeti string: ") + QString::fromLatin1(line), {}});
        return status;
    };

    for (;;) {
        char c = 0;
        if (m_line.readByte(c)) {
            // The CR ends the line and is not stored, so an empty line is returned as Ok.
            if (c == '\r') {
                if (gaugeShown)
                    m_observer->setSecondGauge(0, false);
                return LinkStatus::Ok;
            }
            line.append(c);
            // A silence limit restarts with every byte; a line that never ends is not an answer.
            if (line.size() > kMaxLineBytes)
                return fail(LinkStatus::ProtocolError);
            if (silenceLimit)
                start = m_clock.nowMs();
            if (c != ';')
                continue;
            ++semicolons;
            // For example, 421 semicolons give (42100 − 3700) / 768 = 50 %. The gauge is 0 up to
            // 37 semicolons and full from about 805.
            if (slowModel && line.startsWith("F;12;5;")) {
                const int percent = qBound(0, int(std::lround((semicolons * 100.0 - 3700.0) / 768.0)), 100);
                m_observer->setSecondGauge(percent, true);
                gaugeShown = true;
            }
            if (pointModel) {
                if (countField < 0 && semicolons >= 3)
                    countField = pointCountField(line);
                if (countField > 0 && semicolons == countField) {
                    countStart = int(line.size());
                } else if (countField > 0 && semicolons == countField + 1) {
                    bool ok = false;
                    // The count is the text between the two semicolons, without the ';' just
                    // appended. Text that is not a number gives -1, and no progress is then shown.
                    points = line.mid(countStart, line.size() - 1 - countStart).trimmed().toInt(&ok);
                    if (!ok)
                        points = -1;
                    // With zero points the call returns Ok at once, without waiting for the CR, so
                    // the rest of the line stays unread.
                    if (points == 0)
                        return LinkStatus::Ok;
                    if (points > 0)
                        silenceLimit = true;
                } else if (points > 0) {
                    ++fieldsAfterCount;
                    // The gauge counts three fields per point. For example, 10 points and 15
                    // fields give 50 %.
                    const int percent = qMin(100, fieldsAfterCount * 100 / (3 * points));
                    m_observer->setSecondGauge(percent, true);
                    gaugeShown = true;
                    // The pause happens once, when the gauge first fills. The timer then restarts,
                    // so the pause does not count as silence.
                    if (percent >= 100 && !paused) {
                        paused = true;
                        wait(LinkTimes::GaugeFullPause);
                        start = m_clock.nowMs();
                    }
                }
            }
            continue;
        }
        if (lineLost())
            return fail(portLost());
        const qint64 now = m_clock.nowMs();
        // Two limits apply: the line's own limit and any session deadline.
        if (now - start > limit || (m_deadline >= 0 && now > m_deadline))
            return fail(LinkStatus::Timeout);
        if (m_observer->cancelled())
            return fail(LinkStatus::Cancelled);
        m_observer->pump();
        idleUntil(start + limit);
    }
}

LinkStatus LinkSession::retryWithin(int windowMs, const std::function<LinkStatus()> &step)
{
    // step always runs at least once. Only retryable statuses are tried again, and only while the
    // scaled window lasts. The status of the last try is returned.
    const qint64 start = m_clock.nowMs();
    LinkStatus status = LinkStatus::Timeout;
    bool first = true;
    while (first || m_clock.nowMs() - start <= scaled(windowMs)) {
        // Bytes left over from the previous try are dropped before the next one.
        if (!first)
            m_line.purgeReceive();
        first = false;
        status = step();
        if (!isRetryable(status))
            return status;
    }
    return status;
}

namespace {

enum class HeaderShape { Count6, Record4, Five, OneByte, RecordCount3 };

struct HeaderRule
{
    HeaderShape shape;
    int size;     // bytes read as the header
    bool atLeast; // true: read when at least size bytes wait; false: when more than size wait
};

HeaderRule headerRuleFor(const QByteArray &command)
{
    if (command == "MNU")
        return {HeaderShape::Count6, 6, true};
    if (command == "MRE" || command == "MRG")
        return {HeaderShape::Record4, 4, true};
    if (command == "P")
        return {HeaderShape::OneByte, 1, true};
    // The second byte of this two-byte command is 0xFF.
    if (command.size() == 2 && command.at(0) == 'R' && uint8_t(command.at(1)) == 0xFF)
        return {HeaderShape::RecordCount3, 3, true};
    // With atLeast false, a five-byte header is read only once six or more bytes are waiting.
    return {HeaderShape::Five, 5, false}; // "MHW", "MWH" and every other three-letter command
}

} // namespace

// Waits one tick for a reply header. Ok with the length; Timeout when no header with the expected
// tag came (sawWrongTag tells that one with another tag did). A damaged header does not end the
// tick: what follows it is discarded until the tick is over, so a line that garbles every answer
// is asked once a tick, not as fast as the answers come back.
LinkStatus LinkSession::waitForHeader(const QByteArray &command, const QByteArray &tag, int &length, bool &sawWrongTag)
{
    const HeaderRule rule = headerRuleFor(command);
    const qint64 start = m_clock.nowMs();
    while (m_clock.nowMs() - start <= scaled(LinkTimes::Tick)) {
        m_observer->pump();
        if (lineLost())
            return portLost();
        if (m_observer->cancelled())
            return LinkStatus::Cancelled;
        const int waiting = m_line.bytesWaiting();
        // For example, the Five rule with exactly five bytes waiting keeps waiting.
        if (rule.atLeast ? waiting < rule.size : waiting <= rule.size) {
            idleUntil(start + scaled(LinkTimes::Tick));
            continue;
        }
        QByteArray header(rule.size, '\0');
        m_line.readBytes(header.data(), rule.size);
        const auto byte = [&](int i) { return int(uint8_t(header.at(i))); };
        // Only the first byte or first three bytes are compared with the expected tag.
        const int tagSize = (rule.shape == HeaderShape::OneByte || rule.shape == HeaderShape::RecordCount3) ? 1 : 3;
        if (header.left(tagSize) != tag.left(tagSize)) {
            sawWrongTag = true;
            m_lastReply = header;
            // The wrong header is kept as the last reply, the rest is dropped, and waiting goes on
            // within the same tick.
            m_line.purgeReceive();
            continue;
        }
        switch (rule.shape) {
        // Lengths are big-endian. For example, bytes 0x01 and 0x2C give 300.
        case HeaderShape::Count6: length = byte(4) * 256 + byte(5); break;
        case HeaderShape::Record4: length = byte(3); break;
        case HeaderShape::Five: length = byte(3) * 256 + byte(4); break;
        case HeaderShape::OneByte: length = 0; break;
        case HeaderShape::RecordCount3: length = byte(1) * 256 + byte(2); break;
        }
        return LinkStatus::Ok;
    }
    return LinkStatus::Timeout;
}

LinkStatus LinkSession::framedRequest(const QByteArray &command, const QByteArray &tag, LinkFamily family, int &length)
{
    Q_UNUSED(family);
    length = 0;
    // Starts with empty buffers. Each try then writes the command once and waits one tick for the
    // header.
    m_line.purgeAll();
    int writes = 0;
    bool sawWrongTag = false;
    const LinkStatus status = retryWithin(LinkTimes::FramedWindow, [&] {
        if (lineLost())
            return portLost();
        m_line.writeString(command);
        ++writes;
        if (m_observer->cancelled())
            return LinkStatus::Cancelled;
        bool wrongTag = false;
        const LinkStatus s = waitForHeader(command, tag, length, wrongTag);
        sawWrongTag = sawWrongTag || wrongTag;
        // Firmware without a hardware query stays silent: after the second try that is the
        // answer, an empty hardware version.
        if (s == LinkStatus::Timeout && command == "MHW" && writes >= 2 && !wrongTag) {
            length = 0;
            return LinkStatus::Ok;
        }
        return s;
    });
    if (isOk(status))
        return status;
    // A cancel or a lost port gets no communication error box; a lost port has already been
    // reported.
    if (status != LinkStatus::Cancelled && status != LinkStatus::PortLost)
        inform("msgCommunFail_35", QStringLiteral("   Error #2C"));
    m_observer->hideTransfer();
    // A wrong tag with no correct one turns the timeout into ProtocolError. This tells an
    // instrument answering something else apart from one that is silent.
    if (status == LinkStatus::Timeout && sawWrongTag)
        return LinkStatus::ProtocolError;
    return status;
}

LinkStatus LinkSession::readBlock(int length, char kind)
{
    m_buffer.clear();
    const qint64 start = m_clock.nowMs();
    // The allowance grows with length and falls with the baud rate, with a floor of FramedWindow.
    // qMax keeps a baud of 0 from dividing by zero.
    const qint64 byBaud = qint64(length) * 4 * LinkTimes::DayMs / (qint64(qMax(1, m_currentBaud)) * 10000);
    const qint64 allowance = scaled(int(qMax<qint64>(byBaud, LinkTimes::FramedWindow)));
    for (;;) {
        if (m_observer->cancelled()) {
            m_observer->closeTransfer();
            // Marks the cancel for later steps of the framed transfer and closes the transfer
            // window.
            m_framedCancel = true;
            return LinkStatus::Cancelled;
        }
        const int waiting = m_line.bytesWaiting();
        // For kind 'S' the first gauge shows the share of the block already waiting.
        if (kind == 'S' && length > 0)
            m_observer->setGauge(qMin(100, waiting * 100 / length));
        if (waiting >= length) {
            m_buffer.resize(length);
            // Exactly length bytes are read; any bytes beyond them stay in the receive buffer.
            m_line.readBytes(m_buffer.data(), length);
            return LinkStatus::Ok;
        }
        if (lineLost())
            return portLost();
        if (m_clock.nowMs() - start > allowance) {
            inform("msgCommunFail_35", QStringLiteral("   Error #3"));
            return LinkStatus::Timeout;
        }
        m_observer->pump();
        idleUntil(start + allowance);
    }
}

LinkStatus LinkSession::receiveTextStream(QByteArray &text)
{
    // The stream ends with this marker, which stays in the returned text.
    static const QByteArray kEnd = QByteArrayLiteral("\n\r#EOF;");
    static const QRegularExpression kCountLine(QStringLiteral("^#(\\d+);$"));
    text.clear();
    int records = -1;
    int carriageReturns = 0;
    qint64 lastByte = m_clock.nowMs();
    for (;;) {
        if (m_observer->cancelled())
            return LinkStatus::Cancelled;
        char c = 0;
        if (m_line.readByte(c)) {
            lastByte = m_clock.nowMs();
            text.append(c);
            if (text.size() > kMaxStreamBytes) {
                inform("msgCommunFail_35", QStringLiteral("   Error #4"));
                return LinkStatus::ProtocolError;
            }
            if (c == '\r') {
                if (records < 0) {
                    // Only the first line is checked. A "#N;" line gives the record count and is
                    // removed from the text.
                    const auto m = kCountLine.match(QString::fromLatin1(text.trimmed()));
                    if (m.hasMatch()) {
                        records = m.captured(1).toInt();
                        text.clear();
                        continue;
                    }
                    records = 0; // no count line: no progress to show
                }
                ++carriageReturns;
                // Progress counts CRs after the first. For example, 20 records and 11 CRs give 50
                // %.
                if (records > 0 && carriageReturns > 1)
                    m_observer->setSecondGauge(qMin(100, (carriageReturns - 1) * 100 / records), true);
            }
            if (text.endsWith(kEnd)) {
                m_observer->setSecondGauge(0, false);
                return LinkStatus::Ok;
            }
            continue;
        }
        if (lineLost())
            return portLost();
        // This is a silence limit: every byte restarts it.
        if (m_clock.nowMs() - lastByte > scaled(LinkTimes::StreamSilence)) {
            inform("msgCommunFail_35", QStringLiteral("   Error #4"));
            return LinkStatus::Timeout;
        }
        m_observer->pump();
        idleUntil(lastByte + scaled(LinkTimes::StreamSilence));
    }
}

LinkStatus LinkSession::awaitAck(QByteArray &code)
{
    code.clear();
    // Up to five lines that do not start with "SER" are skipped. The code is whatever follows
    // "SER".
    for (int i = 0; i < 5; ++i) {
        QByteArray line;
        const LinkStatus s = receiveLine(line, 1.5);
        if (!isOk(s))
            return s;
        if (line.startsWith("SER")) {
            code = line.mid(3);
            return LinkStatus::Ok;
        }
    }
    return LinkStatus::ProtocolError;
}

LinkStatus LinkSession::reportResultCode(const QByteArray &code)
{
    const QByteArray c = code.trimmed();
    // An empty code or "0" means success. "99" gets the memory-full text; any other code gets a
    // plain box "Error: #" plus the code, unless Cancel is set. Both cases return InstrumentError.
    if (c.isEmpty() || c == "0")
        return LinkStatus::Ok;
    if (c == "99") {
        inform("msgMemoryFull_35");
    } else if (!m_observer->cancelled()) {
        m_observer->message({LinkMessage::Plain, {}, QStringLiteral("Error: #") + QString::fromLatin1(c), {}});
    }
    return LinkStatus::InstrumentError;
}

LinkStatus LinkSession::awaitResult()
{
    // A failed receive is returned as it is; only an acknowledgement goes on to have its code
    // judged.
    QByteArray code;
    const LinkStatus s = awaitAck(code);
    if (!isOk(s))
        return s;
    return reportResultCode(code);
}

} // namespace dv
