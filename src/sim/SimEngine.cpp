/*
 * Turns the program's bytes into the simulated instrument's answers, parsed according to the
 * instrument's family. Family 'A' collects CR-ended lines, or hands bytes to the data collection
 * of a write command. Family 'B' matches the last three bytes against the framed commands. Any
 * other family treats each byte as a command. Every handler records the command in m_command and
 * m_commands and passes its chunks through answer(), where the requested faults are applied. State
 * carried between calls lets a command span two lines: a number still due, a PV module slot, or a
 * running "+"/"-" stream.
 */
#include "SimEngine.h"

namespace dvsim {

namespace {

// lineCommand answers whichever of these begins latest in the line, so "xxMWHMRD" is answered as
// "MRD".
constexpr const char *kLineCommands[] = {"MRD", "MWH", "MEX", "MNU", "MNN", "MNS", "MNM", "MR1", "MN1",
                                         "MST", "MPR", "MRA", "MM1", "MCP", "MAM"};
// Commands of the line family that take a number (after ";" or on the next line).
constexpr const char *kNumberedCommands[] = {"MR1", "MN1", "MPR"};
// All are three bytes long, the size of the window receive keeps for family 'B'.
constexpr const char *kFramedCommands[] = {"MRD", "MWH", "MHW", "MEX", "MNU", "MRE", "MRG"};

// The tag, then the payload size as two big-endian bytes, then the payload: a 300-byte payload
// gets 0x01 0x2C.
QByteArray frame(const char *tag, const QByteArray &payload)
{
    QByteArray out(tag);
    out += char((payload.size() >> 8) & 0xFF);
    out += char(payload.size() & 0xFF);
    return out + payload;
}

} // namespace

SimEngine::SimEngine(SimInstrument instrument, SimFaults faults, SimMemory memory)
    : m_instrument(std::move(instrument)), m_faults(faults), m_memory(std::move(memory))
{
    // -1 means the instrument's own number of busy lines.
    if (m_faults.busyLines < 0)
        m_faults.busyLines = m_instrument.busyLines;
    // The PV module list starts from the defaults only on instruments that keep one.
    if (keepsPvModules())
        m_pvModules = defaultPvModules();
}

QList<SimChunk> SimEngine::receive(const QByteArray &bytes)
{
    QList<SimChunk> out;
    for (const char c : bytes) {
        switch (m_instrument.family) {
        case 'A':
            if (!m_collectFor.isEmpty()) {
                out += collectByte(c); // the data of a write command
            } else if (c == '\r') {
                out += lineCommand(m_pending);
                m_pending.clear();
            } else if (c != '\n') {
                m_pending += c;
                // A line of more than 4096 bytes without a CR is dropped, so endless noise cannot
                // grow the buffer.
                if (m_pending.size() > 4096)
                    m_pending.clear();
            }
            break;
        case 'B':
            m_pending += c;
            // Only the last three bytes are kept, so "xMRD" still matches "MRD"; the window is
            // cleared after a match.
            if (m_pending.size() > 3)
                m_pending.remove(0, m_pending.size() - 3);
            for (const char *cmd : kFramedCommands) {
                if (m_pending == cmd) {
                    out += framedCommand(m_pending);
                    m_pending.clear();
                    break;
                }
            }
            break;
        default:
            // Every byte here is a command of its own, or the argument of a preceding 'R'.
            out += singleChar(c);
            break;
        }
    }
    return out;
}

// A damaged answer keeps its length and line ends, so it looks like an answer that went wrong on
// the line rather than silence.
QList<SimChunk> SimEngine::answer(QList<SimChunk> chunks)
{
    // A muted or silent answer returns before the garble step, so it does not use up a garbled
    // reply.
    if (m_faults.silent || m_faults.mute.contains(m_command))
        return {};
    // Half the total bytes are kept, in order: chunks of 6 and 4 bytes keep 5, all taken from the
    // first chunk, and the second is dropped.
    if (m_faults.cut.contains(m_command)) {
        qsizetype total = 0;
        for (const SimChunk &chunk : chunks)
            total += chunk.bytes.size();
        qsizetype keep = total / 2;
        QList<SimChunk> kept;
        for (SimChunk chunk : chunks) {
            if (keep <= 0)
                break;
            chunk.bytes.truncate(keep);
            keep -= chunk.bytes.size();
            kept << chunk;
        }
        chunks = kept;
    }
    // XOR 0x20 flips the case of letters but leaves each CR in place; each non-empty answer uses
    // up one of the counted replies.
    if (m_faults.garbleReplies > 0 && !chunks.isEmpty()) {
        --m_faults.garbleReplies;
        for (SimChunk &chunk : chunks)
            for (char &b : chunk.bytes)
                if (b != '\r')
                    b = char(b ^ 0x20);
    }
    return chunks;
}

QList<SimChunk> SimEngine::lineCommand(const QByteArray &line)
{
    // After "MAM;" i the module line to store comes on its own line.
    if (m_pvModuleSlot > 0) {
        m_command = QStringLiteral("MAM");
        return answer(pvModuleLine(line));
    }
    // The number of a command of the older line models comes on its own line.
    if (!m_awaitingNumber.isEmpty()) {
        const QByteArray command = m_awaitingNumber;
        m_awaitingNumber.clear();
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        // A line that is not a number clears the wait and falls through to be parsed as a command.
        if (ok) {
            m_command = QString::fromLatin1(command);
            return answer(recordCommand(command, number));
        }
    }
    // The program's answer to each object or block of a stream.
    if (!m_stream.isEmpty() && (line == "+" || line == "-")) {
        m_command = QString::fromLatin1(m_stream);
        return answer(structureStreamAnswer(line == "+"));
    }
    // Bytes that arrived before the command (probes of other families, noise) are ignored: the
    // command is the last one the line holds.
    qsizetype at = -1;
    QByteArray command;
    for (const char *cmd : kLineCommands) {
        const qsizetype i = line.lastIndexOf(cmd);
        if (i > at) {
            at = i;
            command = cmd;
        }
    }
    // Commands that write into the instrument (SimUpload.cpp, SimInstrumentData.cpp).
    if (std::optional<QList<SimChunk>> written = writeCommand(line))
        return answer(*written);
    if (at < 0)
        return {};
    // The log keeps the line from the command on, without the bytes before it.
    m_commands << QString::fromLatin1(line.mid(at));
    m_command = QString::fromLatin1(command);
    QList<SimChunk> out;
    if (command == "MRD") {
        // With busyLines 3 the lines are "%25", "%50", "%75", the first at once and each later one
        // after the busy interval, then "SER".
        for (int i = 0; i < m_faults.busyLines; ++i)
            out << SimChunk{i == 0 ? 0 : m_instrument.busyIntervalMs, "%" + QByteArray::number((i + 1) * 100 / (m_faults.busyLines + 1)) + "\r"};
        out << SimChunk{m_faults.busyLines > 0 ? m_instrument.busyIntervalMs : 0, "SER\r"};
    } else if (command == "MWH") {
        static constexpr const char *order[] = {"Code", "Name", "Model", "Firmware", "Hardware", "Line6",
                                                "Serial", "FirmData", "UserData", "DocVersion", "CalDate", "Line12"};
        QByteArray text;
        // Twelve lines "01." to "12.", each holding one instrument field in the order above.
        for (int i = 0; i < 12; ++i)
            text += QByteArray::number(i + 1).rightJustified(2, '0') + '.' + field(order[i]) + '\r';
        out << SimChunk{0, text + "SER\r"};
    } else if (command == "MEX") {
        // Ends the link and the upload; nothing is sent back.
        m_ended = true;
        uploadEnded();
    } else if (keepsPvModules() && (command == "MNM" || command == "MM1" || command == "MCP" || command == "MAM")) {
        out = pvModuleCommand(command, line.mid(at + command.size()));
    } else {
        // -1 is passed for commands without a number; for "MR1" that gives index -2, which
        // recordLines answers with "SER2".
        int number = -1;
        for (const char *numbered : kNumberedCommands) {
            if (command != numbered)
                continue;
            const QByteArray rest = line.mid(at + command.size());
            if (rest.startsWith(';')) {
                number = rest.mid(1).trimmed().toInt();
            } else {
                // Without ";" the number comes on the next line, and nothing is sent back until it
                // arrives.
                m_awaitingNumber = command; // the number follows on the next line
                return {};
            }
        }
        out = recordCommand(command, number);
    }
    return answer(out);
}

QByteArray SimEngine::framedIdentPayload() const
{
    QByteArray p;
    // The instrument code's low byte and a zero byte, then seven NUL-terminated fields.
    p += char(m_instrument.value("Code").toInt() & 0xFF);
    p += char(0);
    for (const char *key : {"Name", "Model", "Firmware", "Serial", "FirmData", "UserData", "Line6"})
        p += field(key) + '\0';
    return p;
}

QList<SimChunk> SimEngine::framedCommand(const QByteArray &command)
{
    m_commands << QString::fromLatin1(command);
    m_command = QString::fromLatin1(command);
    QList<SimChunk> out;
    if (command == "MRD") {
        out << SimChunk{0, QByteArray("SER\0\0", 5)};
    } else if (command == "MWH") {
        out << SimChunk{0, frame("SWH", framedIdentPayload())};
    } else if (command == "MHW") {
        // Instruments without a hardware query stay silent, as a real one would.
        if (!m_instrument.hardwareQuery)
            return {};
        out << SimChunk{0, frame("SHW", field("Hardware") + '\r')};
    } else if (command == "MEX") {
        // Unlike the line-family "MEX", this does not call uploadEnded.
        m_ended = true;
    } else if (command == "MNU") {
        const int n = int(m_memory.results.size());
        out << SimChunk{0, QByteArray("SNU\0", 4) + char((n >> 8) & 0xFF) + char(n & 0xFF)};
        // The record position is reset, so the next "MRE"/"MRG" sends the first record.
        m_framedPos = 0;
    } else if (command == "MRE" || command == "MRG") {
        const QByteArray record = framedRecord(m_framedPos++);
        QByteArray head = command == "MRE" ? QByteArray("SRE") : QByteArray("SRG");
        // The length byte is capped at 255, and the record is cut to match it.
        head += char(qMin<qsizetype>(record.size(), 255));
        out << SimChunk{0, head + record.left(255)};
    }
    return answer(out);
}

QByteArray SimEngine::singleCharData() const
{
    // The code, a zero byte, then nine 40-byte slots from offset 2 (2 + 9 × 40 = 362); each field
    // takes at most 39 bytes and a NUL, and the rest of its slot stays 0xFF.
    QByteArray data(362, char(0xFF));
    data[0] = char(m_instrument.value("Code").toInt() & 0xFF);
    data[1] = 0;
    int at = 2;
    for (const char *key : {"FirmData", "Name", "Firmware", "Serial", "UserData", "Hardware", "Line6", "CalDate", "DocVersion"}) {
        const QByteArray text = field(key).left(39);
        data.replace(at, text.size(), text);
        data[at + text.size()] = 0;
        at += 40;
    }
    return data;
}

QList<SimChunk> SimEngine::singleChar(char c)
{
    if (m_recordByteNext) {
        m_recordByteNext = false;
        m_commands << QStringLiteral("R%1").arg(uint8_t(c), 2, 16, QChar(u'0'));
        const int n = int(m_memory.results.size());
        // 0xFF asks for the count: 0x02, then the number of results as two big-endian bytes.
        if (uint8_t(c) == 0xFF)
            return answer({SimChunk{0, QByteArray(1, '\x02') + char((n >> 8) & 0xFF) + char(n & 0xFF)}});
        // 0 restarts at the first record, and any other byte moves one on, so R00, R05, R01 give
        // records 0, 1, 2.
        m_framedPos = uint8_t(c) == 0 ? 0 : m_framedPos + 1;
        return answer({SimChunk{0, singleCharRecord(m_framedPos)}});
    }
    m_command = QString(QChar::fromLatin1(c));
    switch (c) {
    case 'P':
        m_commands << QStringLiteral("P");
        return answer({SimChunk{0, "E"}});
    case 'u':
        m_commands << QStringLiteral("u");
        m_ended = true;
        // The link is ended without an answer, and answer() is bypassed.
        return {};
    case 't':
        m_commands << QStringLiteral("t");
        return answer({SimChunk{0, singleCharData()}});
    case 'R':
        // The next byte is taken as the record argument, not as a command.
        m_recordByteNext = true;
        return {};
    default:
        return {};
    }
}

} // namespace dvsim
