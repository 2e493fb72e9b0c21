// Identification of the connected instrument: the line family's "MWH" lines, the framed family's
// "SWH" frame with the optional hardware query, and the automatic identification before a
// transfer when the model menu says "AutoFind".
#include "FirmwareVariant.h"
#include "LinkSession.h"
#include "NumberText.h"

#include <cctype>

namespace dv {

namespace {

// Identification line number -> field.
constexpr InstrumentData::Field kLineFields[] = {
    InstrumentData::InstrCode,       // 01.
    InstrumentData::InstrName,       // 02.
    InstrumentData::ModelName,       // 03.
    InstrumentData::FirmwareVersion, // 04.
    InstrumentData::HardwareVersion, // 05.
    InstrumentData::IdentLine6,      // 06.
    InstrumentData::SerialNumber,    // 07.
    InstrumentData::FirmData,        // 08.
    InstrumentData::UserData,        // 09.
    InstrumentData::DocVersion,      // 10.
    InstrumentData::CalibrationDate, // 11.
    InstrumentData::IdentLine12,     // 12.
};

// Framed text field n (1..7) -> field.
constexpr InstrumentData::Field kFramedFields[] = {
    InstrumentData::InstrName, InstrumentData::ModelName, InstrumentData::FirmwareVersion,
    InstrumentData::SerialNumber, InstrumentData::FirmData, InstrumentData::UserData,
    InstrumentData::IdentLine6,
};

// Firm and user data: control characters go, "_" is a line break.
QString multiLineText(const QByteArray &raw)
{
    // Bytes below 30 include CR and LF, so only "_" makes line breaks; "Line1_Line2\r" becomes
    // "Line1\nLine2".
    QString out;
    for (const char c : raw) {
        if (uint8_t(c) < 30)
            continue;
        out += c == '_' ? QChar(u'\n') : QChar::fromLatin1(c);
    }
    return out;
}

// The digits and points of a version text in order, points before the first digit skipped.
QString versionNumber(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // For example "V 1.10b" gives "1.10", and ".5" gives "5" because a point is kept only
        // after a digit.
        if (c.isDigit() || (c == u'.' && !out.isEmpty()))
            out += c;
    }
    return out;
}

} // namespace

void LinkSession::storeLineField(const QByteArray &line)
{
    // Only lines shaped "NN." are stored; "03.KT 1690S" puts "KT 1690S" into ModelName through the
    // table.
    if (line.size() < 3 || !std::isdigit(uint8_t(line.at(0))) || !std::isdigit(uint8_t(line.at(1))) || line.at(2) != '.')
        return;
    const int number = line.left(2).toInt();
    // "00." and numbers above twelve fall outside the table and are ignored.
    if (number < 1 || number > 12)
        return;
    const InstrumentData::Field field = kLineFields[number - 1];
    const QByteArray rest = line.mid(3);
    if (field == InstrumentData::FirmData || field == InstrumentData::UserData)
        m_instrument[field] = multiLineText(rest);
    else
        m_instrument[field] = QString::fromLatin1(rest);
}

LinkStatus LinkSession::identifyByLines()
{
    // The write result is not checked here; a write that did not reach the instrument shows up as
    // missing answer lines.
    m_line.writeString(QByteArrayLiteral("MWH\r"));
    // The loop starts at InstrCode, so RawIdent is kept; FirmwareVariant is skipped because it is
    // recomputed when "SER" arrives.
    for (int f = InstrumentData::InstrCode; f < InstrumentData::FieldCount; ++f)
        if (f != InstrumentData::FirmwareVariant)
            m_instrument[InstrumentData::Field(f)].clear();
    // An instrument sends twelve lines; far more without "SER", or lines that never end, are not
    // an identification.
    const Deadline bound(*this, m_clock.nowMs() + scaled(LinkTimes::IdentifyLinesWindow));
    LinkStatus status = LinkStatus::ProtocolError;
    // After each stored line the status goes back to ProtocolError, so a hundred lines without
    // "SER" return ProtocolError, while a failed receive returns its own status.
    for (int lines = 0; lines < 100; ++lines) {
        QByteArray line;
        status = receiveLine(line, 1.5);
        if (!isOk(status))
            break;
        if (line.startsWith("SER")) {
            // The line family takes the variant from the hardware version text; the framed family
            // uses the firmware version.
            m_instrument[InstrumentData::FirmwareVariant] =
                DeriveFirmwareVariant(m_instrument[InstrumentData::HardwareVersion], VariantTarget::Main);
            return LinkStatus::Ok;
        }
        storeLineField(line);
        status = LinkStatus::ProtocolError;
    }
    return status;
}

void LinkSession::parseFramedIdent(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    // Byte 0 is the type code, stored as decimal text; bytes 0 and 1 are skipped before the text
    // fields.
    m_instrument[InstrumentData::InstrCode] = QString::number(uint8_t(payload.at(0)));
    // Appending means successive framed identifications add up in RawIdent; identifyByLines does
    // not clear it.
    m_instrument[InstrumentData::RawIdent] += QString::fromLatin1(payload);
    QByteArray text = payload.mid(2);
    // Zero bytes and CR both separate fields; two separators in a row give an empty field, which
    // still takes its place in the table.
    text.replace('\0', '\r');
    const QList<QByteArray> parts = text.split('\r');
    for (int i = 0; i < 7 && i < parts.size(); ++i) {
        const InstrumentData::Field field = kFramedFields[i];
        const QString value = QString::fromLatin1(parts.at(i));
        if (field != InstrumentData::FirmwareVersion) {
            m_instrument[field] = value;
            continue;
        }
        // A product name matching none of these prefixes leaves FirmwareVersion as it was.
        if (m_productName.startsWith(QLatin1String("Tessaron")) || m_productName.startsWith(QLatin1String("DORVANE"))
            || m_productName.startsWith(QLatin1String("Fenlora"))) {
            m_instrument[field] = value;
        } else if (m_productName.startsWith(QLatin1String("Wendrock"))) {
            // "FW: 1.23 HW: 2" -> firmware "1.23", hardware "2"
            const qsizetype hw = value.indexOf(QLatin1String("HW"));
            if (hw >= 0) {
                // mid(4) skips "FW: " and the length hw - 5 stops before the space ahead of "HW";
                // for "FW: 1.23 HW: 2" hw is 9, giving four characters, "1.23".
                m_instrument[InstrumentData::FirmwareVersion] = value.mid(4, qMax<qsizetype>(0, hw - 1 - 4));
                m_instrument[InstrumentData::HardwareVersion] = value.mid(hw + 3);
            } else {
                m_instrument[InstrumentData::FirmwareVersion] = value.mid(4);
            }
        }
    }
}

LinkStatus LinkSession::identifyFramed(bool hardwareQuery)
{
    int length = 0;
    LinkStatus s = framedRequest(QByteArrayLiteral("MWH"), QByteArrayLiteral("SWH"), LinkFamily::B, length);
    if (!isOk(s))
        return s;
    s = readBlock(length, ' ');
    if (!isOk(s))
        return s;
    parseFramedIdent(m_buffer);
    // The variant is derived before the optional hardware query, so that query cannot change it.
    m_instrument[InstrumentData::FirmwareVariant] =
        DeriveFirmwareVariant(m_instrument[InstrumentData::FirmwareVersion], VariantTarget::Main);
    if (!hardwareQuery)
        return LinkStatus::Ok;

    QString key;
    s = currentModelKey(key);
    if (!isOk(s))
        return s;
    // Models without the HardwareQuery ability stop here with the frame's data only.
    if (!modelCan(key, HardwareQuery))
        return LinkStatus::Ok;
    // A version that gives no number, or a number below 1.1 such as "1.05", skips the hardware
    // query; "1.10" passes.
    const auto number = ParseDecimal(versionNumber(m_instrument[InstrumentData::FirmwareVersion]));
    if (!number || *number < 1.1)
        return LinkStatus::Ok;
    s = framedRequest(QByteArrayLiteral("MHW"), QByteArrayLiteral("SHW"), LinkFamily::B, length);
    if (!isOk(s))
        return s;
    s = readBlock(length, ' ');
    if (!isOk(s))
        return s;
    QByteArray hw = m_buffer;
    hw.replace('\0', '\r');
    // Only the text up to the first zero byte or CR becomes the hardware version.
    m_instrument[InstrumentData::HardwareVersion] = QString::fromLatin1(hw.left(hw.indexOf('\r') < 0 ? hw.size() : hw.indexOf('\r')));
    return LinkStatus::Ok;
}

void LinkSession::applyIdentifiedModel(const ModelMatch &match)
{
    if (!match.found())
        return;
    // The protocol variant is taken even when no menu key comes with the match; the menu is
    // updated only when there is one.
    m_protocolVariant = match.variant;
    if (!match.menuKey.isEmpty())
        m_observer->checkModel(match.menuKey, match.variant);
}

LinkStatus LinkSession::autoIdentify(QString &key)
{
    key.clear();
    // Cleared at the start of each attempt.
    m_lostReported = false;
    if (!openIfClosed())
        return portUnavailable();
    m_observer->setBusyCursor(true);
    m_observer->setGaugeVisible(false);
    m_observer->showTransfer(text("AutoIdentify_50"), false, true);
    wait(LinkTimes::BeforeIdentify);

    LinkStatus status = LinkStatus::Timeout;
    // The window is fixed once; each probe's wait is also capped by it.
    const qint64 windowEnd = m_clock.nowMs() + scaled(LinkTimes::IdentifyWindow);
    auto finish = [&](LinkStatus result, LinkFamily family) {
        // An instrument that acknowledged but could not be identified gets the same message as
        // one that never answered: no transfer follows either way. A lost line has said so.
        if (!isOk(result) && result != LinkStatus::PortLost)
            inform("msgConnectError_35");
        closeLink(family);
        m_observer->setBusyCursor(false);
        m_observer->setGaugeVisible(true);
        return result;
    };
    // Which family acknowledged within the window; the identification that follows has its own.
    enum class Acknowledged { None, LineFamily, FramedFamily } acknowledged = Acknowledged::None;
    {
        const Deadline bound(*this, windowEnd);
        // Each round probes family A and then family B, repeating until one acknowledges, the
        // window ends, Cancel is pressed or the line is lost.
        while (acknowledged == Acknowledged::None && m_clock.nowMs() <= windowEnd) {
            if (lineLost())
                break;
            // Family A: "MRD\r" answered by a "SER" line, "%" lines while busy.
            m_line.purgeAll();
            m_line.writeString(QByteArrayLiteral("MRD\r"));
            qint64 waitStart = m_clock.nowMs();
            while (m_clock.nowMs() - waitStart <= scaled(LinkTimes::Tick) && m_clock.nowMs() <= windowEnd) {
                QByteArray reply;
                const LinkStatus r = receiveLine(reply, 1.5);
                // Cancelled is kept so the outer loop stops; other failures, such as one line
                // timing out, only end this probe and move on to family B.
                if (r == LinkStatus::Cancelled)
                    status = r;
                if (!isOk(r))
                    break;
                // A "%" line means the instrument is busy, so the Tick wait restarts and a busy
                // instrument gets more time.
                if (reply.startsWith('%')) {
                    waitStart = m_clock.nowMs();
                    continue;
                }
                if (reply.size() >= 3 && reply.startsWith("SER")) {
                    acknowledged = Acknowledged::LineFamily;
                    break;
                }
            }
            if (acknowledged != Acknowledged::None || status == LinkStatus::Cancelled || lineLost())
                break;
            // Family B: "MRD" answered by at least five bytes beginning "SER".
            m_line.purgeAll();
            m_line.writeString(QByteArrayLiteral("MRD"));
            waitStart = m_clock.nowMs();
            while (m_clock.nowMs() - waitStart <= scaled(LinkTimes::Tick) && m_clock.nowMs() <= windowEnd) {
                m_observer->pump();
                if (lineLost() || m_observer->cancelled())
                    break;
                // More than four bytes waiting covers the five-byte answer; only its start is
                // checked, and any other reply ends this probe without an acknowledgement.
                if (m_line.bytesWaiting() > 4) {
                    if (m_line.readAllWaiting().startsWith("SER"))
                        acknowledged = Acknowledged::FramedFamily;
                    break;
                }
                // Idles until the probe's Tick or the window ends, whichever comes first.
                idleUntil(qMin(waitStart + scaled(LinkTimes::Tick), windowEnd));
            }
            if (acknowledged == Acknowledged::None && m_observer->cancelled()) {
                status = LinkStatus::Cancelled;
                break;
            }
        }
    }
    // Identification runs after the window's block has closed, under its own time limits.
    if (acknowledged != Acknowledged::None) {
        const bool lines = acknowledged == Acknowledged::LineFamily;
        const LinkStatus s = lines ? identifyByLines() : identifyFramed(false);
        if (isOk(s)) {
            const ModelMatch match = matchReportedModel(m_instrument[InstrumentData::ModelName], MatchUse::AutoIdentify);
            key = match.key;
            applyIdentifiedModel(match);
        }
        // finish closes the link of the family that acknowledged.
        return finish(s, lines ? LinkFamily::A : LinkFamily::B);
    }
    // Without a cancel, a lost line turns the result into PortLost; otherwise it stays Timeout or
    // Cancelled.
    if (status != LinkStatus::Cancelled && lineLost())
        status = LinkStatus::PortLost;
    // No family acknowledged, so no link was set up: the line is closed directly and the transfer
    // view torn down.
    m_line.close();
    m_buffer.clear();
    m_observer->closeTransfer();
    m_observer->setBusyCursor(false);
    m_observer->setGaugeVisible(true);
    if (status == LinkStatus::PortLost)
        portLost();
    else
        inform("msgConnectError_35");
    // The cancel flag is cleared so the next transfer does not stop at once.
    m_observer->clearCancelled();
    return status;
}

// The single-character family has no identification lines: its instrument data block ("t",
// 362 bytes) is all it tells about itself. Nine fields of 40 characters from byte 2, each ended by
// a zero byte (0xFF counts as one): firm data, name, firmware version, serial number, ...
LinkStatus LinkSession::identifySingleChar()
{
    for (int f = InstrumentData::InstrCode; f < InstrumentData::FieldCount; ++f)
        if (f != InstrumentData::FirmwareVariant)
            m_instrument[InstrumentData::Field(f)].clear();
    int length = 0;
    // The "P" request must be answered with "E" before the data block is asked for with "t".
    LinkStatus s = framedRequest(QByteArrayLiteral("P"), QByteArrayLiteral("E"), LinkFamily::C, length);
    if (!isOk(s))
        return s;
    m_observer->setGaugeVisible(false);
    m_observer->showTransfer(text("DLoadData_35"), false, false);
    m_line.writeString(QByteArrayLiteral("t"));
    s = readBlock(kSingleCharDataSize, ' ');
    m_observer->hideTransfer();
    m_observer->setGaugeVisible(true);
    if (!isOk(s))
        return s;
    QByteArray data = m_buffer;
    // 0xFF becomes a zero byte first, so either byte ends a field.
    data.replace(char(0xFF), char(0));
    auto fieldAt = [&](int n) {
        // Field n covers bytes 2 + 40n to 41 + 40n, so field 3 starts at byte 122; a field with no
        // zero byte keeps all 40 characters.
        const QByteArray raw = data.mid(2 + 40 * n, 40);
        const qsizetype end = raw.indexOf('\0');
        return QString::fromLatin1(end < 0 ? raw : raw.left(end));
    };
    QString firm = fieldAt(0);
    // Leading spaces are removed only from the firm data.
    while (firm.startsWith(u' '))
        firm.remove(0, 1);
    m_instrument[InstrumentData::FirmData] = firm;
    m_instrument[InstrumentData::InstrName] = fieldAt(1);
    m_instrument[InstrumentData::FirmwareVersion] = fieldAt(2);
    m_instrument[InstrumentData::SerialNumber] = fieldAt(3);
    return LinkStatus::Ok;
}

LinkStatus LinkSession::currentModelKey(QString &key)
{
    key = m_observer->checkedModelKey();
    // Any key other than AutoFind is returned without talking to the instrument.
    if (key != QLatin1String(kAutoFindKey))
        return LinkStatus::Ok;
    const LinkStatus s = autoIdentify(key);
    // The pause follows only a successful auto-identification.
    if (isOk(s))
        wait(LinkTimes::AfterIdentify);
    return s;
}

} // namespace dv
