/*
 * Reads the instrument's self-description into the session and writes the clock, serial number,
 * firm data, user data and calibration date into it. Both directions first get the model key
 * through currentModelKey, which may auto-identify, pick the link family from that key, connect,
 * and finish with closeLink of the same family. Each write is a command line followed by a payload
 * from dateTimeLines or summedText, and each needs one answer line before the next is sent.
 */
#include "InstrumentDataTransfer.h"

#include "LinkSession.h"
#include "NumberText.h"
#include "core/instrument/InstrumentTable.h"
#include "core/text/CodePage.h"

namespace dv {

namespace {

// These models need a moment before they answer a write.
constexpr int kSlowAnswerPause = 500;

// Clears what Receive fills, so that a failed receive shows nothing stale.
void clearShownFields(InstrumentData &d)
{
    // These are the fields shown in the dialog; RawIdent, InstrCode, IdentLine6, IdentLine12 and
    // FirmwareVariant keep their values here.
    for (InstrumentData::Field f : {InstrumentData::InstrName, InstrumentData::ModelName, InstrumentData::FirmwareVersion,
                                    InstrumentData::HardwareVersion, InstrumentData::DocVersion,
                                    InstrumentData::CalibrationDate, InstrumentData::SerialNumber,
                                    InstrumentData::FirmData, InstrumentData::UserData})
        d[f].clear();
}

LinkStatus receiveSingleChar(LinkSession &s)
{
    // A port that cannot be opened is reported through portUnavailable.
    if (!s.openIfClosed())
        return s.portUnavailable();
    LinkStatus st = s.connectInstrument(LinkFamily::C);
    if (!isOk(st))
        return st;
    st = s.identifySingleChar();
    // The line is closed and the cancel flag cleared whatever the identification returned, so a
    // failed read leaves the port closed.
    s.line().close();
    s.observer().clearCancelled();
    return st;
}

// One write step's answer: a result line ("SER" + code) or any other line, which counts as done.
// code: the instrument's result code when it refused the step.
LinkStatus writeStep(LinkSession &s, const QByteArray &bytes, QByteArray &code)
{
    if (!s.line().writeString(bytes))
        return LinkStatus::PortLost;
    // The model name is the one from the session's last identification.
    const QString model = s.instrument()[InstrumentData::ModelName];
    if (model == QLatin1String("KT 1690S") || model == QLatin1String("PQ4420S"))
        s.wait(kSlowAnswerPause);
    QByteArray reply;
    // Factor 1.5 gives 1296 ms through LinkTimes::lineLimit.
    const LinkStatus st = s.receiveLine(reply, 1.5);
    if (!isOk(st))
        return st;
    // "SER" with an empty code or "0" counts as accepted, as does any line not starting with
    // "SER"; "SER 5" gives code "5" and InstrumentError.
    if (reply.startsWith("SER")) {
        code = reply.mid(3).trimmed();
        if (!code.isEmpty() && code != "0")
            return LinkStatus::InstrumentError;
    }
    return LinkStatus::Ok;
}

} // namespace

LinkStatus receiveInstrumentData(LinkSession &s, QString &key)
{
    clearShownFields(s.instrument());
    LinkStatus st = s.currentModelKey(key);
    if (!isOk(st))
        return st;
    // A key that maps to no family is reported as a protocol error.
    const std::optional<LinkFamily> family = familyOfModel(key);
    if (!family)
        return LinkStatus::ProtocolError;
    switch (*family) {
    case LinkFamily::A:
        st = s.connectInstrument(LinkFamily::A);
        if (!isOk(st))
            return st;
        st = s.identifyByLines();
        // Only the line family shows the connect message here; framed failures reach the caller
        // without one.
        if (!isOk(st))
            s.inform("msgConnectError_35");
        // closeLink runs whether or not identification succeeded.
        s.closeLink(LinkFamily::A);
        return st;
    case LinkFamily::B:
        st = s.connectInstrument(LinkFamily::B);
        if (!isOk(st))
            return st;
        st = s.identifyFramed(true);
        s.closeLink(LinkFamily::B);
        return st;
    case LinkFamily::C:
        return receiveSingleChar(s);
    }
    return LinkStatus::ProtocolError;
}

const char *instrumentDataStepKey(InstrumentDataStep step)
{
    switch (step) {
    case InstrumentDataStep::Clock: return "labClock_25";
    case InstrumentDataStep::SerialNumber: return "labSerialNum_25";
    case InstrumentDataStep::FirmData: return "labFirmData_25";
    case InstrumentDataStep::UserData: return "labUserData_25";
    // CalibrationDate falls through to the label after the switch.
    case InstrumentDataStep::CalibrationDate: break;
    }
    return "labCalDate_25";
}

LinkStatus sendInstrumentData(LinkSession &s, const InstrumentDataToSend &data, QList<InstrumentDataStep> *written)
{
    QString key;
    LinkStatus st = s.currentModelKey(key);
    if (!isOk(st))
        return st;
    const std::optional<LinkFamily> family = familyOfModel(key);
    // An empty optional also differs from A; it gets no message and returns ProtocolError, like
    // the single-character family.
    if (family != LinkFamily::A) {
        if (family == LinkFamily::B)
            s.inform("msgConnectError_35");
        return LinkStatus::ProtocolError;
    }
    st = s.connectInstrument(LinkFamily::A);
    if (!isOk(st))
        return st;

    // All payloads are built before the first write, so the order is fixed whatever order the
    // fields were filled in.
    QList<std::pair<InstrumentDataStep, QByteArray>> steps;
    if (data.clock)
        steps.append({InstrumentDataStep::Clock, "MDT\r" + dateTimeLines(*data.clock)});
    if (data.serialNumber)
        steps.append({InstrumentDataStep::SerialNumber,
                      "MWN\r" + summedText(instrumentText(*data.serialNumber), data.serialCheckMask)});
    if (data.firmData) {
        QByteArray text = instrumentText(*data.firmData);
        // An empty firm data text is replaced only when firmDataDefault is set; the other texts
        // are sent as they are, empty or not.
        if (text.isEmpty() && data.firmDataDefault)
            text = "DORVANE";
        steps.append({InstrumentDataStep::FirmData, "MWF\r" + summedText(text)});
    }
    if (data.userData)
        steps.append({InstrumentDataStep::UserData, "MWU\r" + summedText(instrumentText(*data.userData))});
    if (data.calibrationDate)
        steps.append({InstrumentDataStep::CalibrationDate, "MCD\r" + dateTimeLines(*data.calibrationDate)});
    // The loop stops at the first failed step, so written lists only the steps answered Ok, in
    // order.
    for (const auto &[step, bytes] : std::as_const(steps)) {
        QByteArray code;
        st = writeStep(s, bytes, code);
        if (!isOk(st)) {
            // Which step failed, and what the instrument answered when it refused it.
            QString detail = QStringLiteral("\n\n") + s.text(instrumentDataStepKey(step));
            if (st == LinkStatus::InstrumentError)
                detail += QStringLiteral("  Error: #") + QString::fromLatin1(code);
            // For a lost port no send message is shown here.
            if (st != LinkStatus::PortLost)
                s.inform("msgSendError_35", detail);
            break;
        }
        if (written)
            written->append(step);
    }
    // The link is closed after a failure as well as after success.
    s.closeLink(LinkFamily::A);
    return st;
}

QByteArray dateTimeLines(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QByteArray out;
    // Each value goes through FormatHex and ends with CR, giving six lines, year first.
    for (int v : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()})
        out += FormatHex(v).toLatin1() + '\r';
    return out;
}

QByteArray summedText(const QByteArray &text, quint16 mask)
{
    // The sum wraps at 65536; for "AB" with mask 0 it is 0x41 + 0x42 = 0x83, so the payload is
    // 0x83, 0x00, "AB", 0x00.
    quint16 sum = 0;
    for (const char c : text)
        sum = quint16(sum + uint8_t(c));
    sum ^= mask;
    QByteArray out;
    out += char(sum & 0xFF);
    out += char(sum >> 8);
    return out + text + '\0';
}

QByteArray instrumentText(const QString &text)
{
    QString t = text;
    // CRLF is replaced first so that one Windows line break becomes one CR, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(u'\n', u'\r');
    return toCp1252(t);
}

QString incrementSerialNumber(const QString &serial)
{
    // The largest eight-digit value stays as it is.
    if (serial == QLatin1String("99999999"))
        return serial;
    // The zeros in front stay; the last digit always belongs to the number.
    qsizetype zeros = 0;
    // The loop stops one short of the end, so "0000" keeps three zeros and becomes "0001"; an
    // empty serial becomes "1".
    while (zeros + 1 < serial.size() && serial.at(zeros) == u'0')
        ++zeros;
    const qint64 number = serial.mid(zeros).toLongLong() + 1;
    QString out = serial.left(zeros) + QString::number(number);
    // A carry can add a digit: "00000099" keeps six zeros, 99 becomes 100, and the nine characters
    // lose their first zero to give "00000100".
    if (out.size() > 8)
        out.remove(0, 1);
    return out;
}

} // namespace dv
