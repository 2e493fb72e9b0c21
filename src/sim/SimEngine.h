#pragma once
// The instrument's side of the conversation: bytes from the program go in, the instrument's
// answers come out, each with the pause the instrument takes before it. No time passes here and
// no device is touched; SimHost carries the bytes over a real line.
#include "SimInstrument.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace dvsim {

// Faults the simulated instrument can show on request.
struct SimFaults
{
    bool silent = false;         // never answers (switched off, wrong cable)
    int garbleReplies = 0;       // the next n answers arrive with damaged bytes
    int busyLines = -1;          // "%" lines before a wake-up acknowledge (-1: the instrument's own)
    qint64 disconnectAfter = -1; // hangs up after this many bytes were sent (-1: never)
};

struct SimChunk
{
    int delayMs = 0; // pause before these bytes, after the previous chunk was sent
    QByteArray bytes;
};

class SimEngine
{
public:
    explicit SimEngine(SimInstrument instrument, SimFaults faults = {});

    // Feeds bytes the program sent; returns what the instrument answers.
    QList<SimChunk> receive(const QByteArray &bytes);

    const SimInstrument &instrument() const { return m_instrument; }
    const SimFaults &faults() const { return m_faults; }
    // The commands the instrument understood, in order (for tests and the log).
    QStringList commands() const { return m_commands; }
    // True after the program ended the link ("MEX", or "u" for family C).
    bool linkEnded() const { return m_ended; }

    // The instrument's clock: the time set by the last "MDT", running on from there.
    QDateTime clock() const;

    // The payload of the framed identification and the single-character instrument data.
    QByteArray framedIdentPayload() const;
    QByteArray singleCharData() const;

private:
    QList<SimChunk> lineCommand(const QByteArray &line);
    QList<SimChunk> framedCommand(const QByteArray &command);
    QList<SimChunk> singleChar(char c);
    QList<SimChunk> answer(QList<SimChunk> chunks);
    // Commands that write into the instrument: nothing when the line holds none of them.
    std::optional<QList<SimChunk>> writeCommand(const QByteArray &line);
    std::optional<QList<SimChunk>> instrumentDataCommand(const QByteArray &command);
    // Bytes that follow a write command as its data: lines, or a summed text ended by a 0 byte.
    QList<SimChunk> collectByte(char c);
    QList<SimChunk> collected(const QByteArray &command, const QByteArray &data);
    QByteArray field(const char *key) const { return m_instrument.value(key).toLatin1(); }

    SimInstrument m_instrument;
    SimFaults m_faults;
    QByteArray m_pending;
    bool m_recordByteNext = false;
    bool m_ended = false;
    QString m_command;          // the command being answered
    QByteArray m_collectFor;    // the write command whose data arrive now
    QByteArray m_collected;
    int m_collectLines = 0;     // lines still due; -1: two check bytes, a text and a 0 byte
    qint64 m_clockOffsetMs = 0; // the instrument's clock against the computer's
    QStringList m_commands;
};

} // namespace dvsim
