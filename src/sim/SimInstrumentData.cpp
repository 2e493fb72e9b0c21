// The instrument's side of the instrument data: its clock ("MDT"), calibration date ("MCD"),
// serial number ("MWN"), firm and user data ("MWF", "MWU"). The texts arrive after their
// command as two check bytes, the text and a 0 byte; the dates as six hexadecimal lines.
#include "SimEngine.h"

namespace dvsim {

namespace {

constexpr int kBadCheck = 3;
// The value the instruments combine with a serial number's check sum (a setting of the build).
constexpr quint16 kSerialCheckMask = DV_SERIAL_CHECK_MASK;

quint16 textSum(const QByteArray &text)
{
    quint16 sum = 0;
    for (const char c : text)
        sum = quint16(sum + quint8(c));
    return sum;
}

// Year, month, day, hour, minute, second in hexadecimal; an invalid time when they are not.
QDateTime dateTimeOf(const QList<QByteArray> &lines)
{
    if (lines.size() < 6)
        return {};
    int v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = lines[i].trimmed().toInt(&ok, 16);
        if (!ok)
            return {};
    }
    return QDateTime(QDate(v[0], v[1], v[2]), QTime(v[3], v[4], v[5]));
}

} // namespace

std::optional<QList<SimChunk>> SimEngine::writeCommand(const QByteArray &line)
{
    // The first write command of the line: a name or text further on may hold letters that look
    // like one.
    static constexpr const char *kWriteCommands[] = {"MDT", "MCD", "MWN", "MWU", "MWF", "MCM", "MFM", "MAS"};
    qsizetype at = -1;
    QByteArray command;
    for (const char *cmd : kWriteCommands) {
        const qsizetype i = line.indexOf(cmd);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            command = cmd;
        }
    }
    if (at < 0)
        return std::nullopt;
    m_commands << QString::fromLatin1(line.mid(at));
    m_command = QString::fromLatin1(command);
    if (std::optional<QList<SimChunk>> answered = instrumentDataCommand(command))
        return answered;
    return uploadCommand(command, line.mid(at + command.size()));
}

std::optional<QList<SimChunk>> SimEngine::instrumentDataCommand(const QByteArray &command)
{
    if (command == "MDT" || command == "MCD") {
        m_collectFor = command;
        m_collected.clear();
        m_collectLines = 6;
        return QList<SimChunk>{};
    }
    if (command == "MWU" || command == "MWF" || command == "MWN") {
        m_collectFor = command;
        m_collected.clear();
        m_collectLines = -1; // two check bytes, the text, a 0 byte
        return QList<SimChunk>{};
    }
    return std::nullopt;
}

QList<SimChunk> SimEngine::collectByte(char c)
{
    m_collected += c;
    bool complete = false;
    if (m_collectLines < 0) {
        complete = m_collected.size() > 2 && c == '\0';
    } else if (c == '\r') {
        complete = m_collected.count('\r') >= m_collectLines;
    }
    if (!complete)
        return {};
    const QByteArray command = m_collectFor;
    const QByteArray data = m_collected;
    m_collectFor.clear();
    m_collected.clear();
    m_commands.last() += u' ' + QString::fromLatin1(data.toHex(' '));
    m_command = QString::fromLatin1(command);
    return answer(collected(command, data));
}

QList<SimChunk> SimEngine::collected(const QByteArray &command, const QByteArray &data)
{
    QList<QByteArray> lines = data.split('\r');
    if (command == "MAS")
        return storeOlderObject(lines);
    if (command == "MDT" || command == "MCD") {
        const QDateTime when = dateTimeOf(lines);
        if (!when.isValid())
            return {SimChunk{0, "SER" + QByteArray::number(kBadCheck) + '\r'}};
        if (command == "MDT")
            m_clockOffsetMs = QDateTime::currentDateTime().msecsTo(when);
        else
            m_instrument.ident[QStringLiteral("CalDate")] = when.date().toString(QStringLiteral("dd.MM.yyyy"));
        return {SimChunk{0, "SER\r"}};
    }
    // A summed text: low byte, high byte, the text, 0.
    const quint16 check = quint16(quint8(data[0]) | (quint8(data[1]) << 8));
    const QByteArray text = data.mid(2, data.size() - 3);
    const quint16 expected = command == "MWN" ? quint16(textSum(text) ^ kSerialCheckMask) : textSum(text);
    if (check != expected)
        return {SimChunk{0, "SER" + QByteArray::number(kBadCheck) + '\r'}};
    // The display shows line breaks where the identification reports "_".
    QByteArray shown = text;
    shown.replace('\r', '_');
    const char *key = command == "MWU" ? "UserData" : command == "MWF" ? "FirmData" : "Serial";
    m_instrument.ident[QString::fromLatin1(key)] = QString::fromLatin1(shown);
    return {SimChunk{0, "SER\r"}};
}

QDateTime SimEngine::clock() const
{
    return QDateTime::currentDateTime().addMSecs(m_clockOffsetMs);
}

} // namespace dvsim
