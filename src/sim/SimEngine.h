#pragma once
// The instrument's side of the conversation: bytes from the program go in, the instrument's
// answers come out, each with the pause the instrument takes before it. No time passes here and
// no device is touched; SimHost carries the bytes over a real line.
#include "SimInstrument.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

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

    // The payload of the framed identification and the single-character instrument data.
    QByteArray framedIdentPayload() const;
    QByteArray singleCharData() const;

private:
    QList<SimChunk> lineCommand(const QByteArray &line);
    QList<SimChunk> framedCommand(const QByteArray &command);
    QList<SimChunk> singleChar(char c);
    QList<SimChunk> answer(QList<SimChunk> chunks);
    QByteArray field(const char *key) const { return m_instrument.value(key).toLatin1(); }

    SimInstrument m_instrument;
    SimFaults m_faults;
    QByteArray m_pending;
    bool m_recordByteNext = false;
    bool m_ended = false;
    QStringList m_commands;
};

} // namespace dvsim
