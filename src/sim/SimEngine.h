#pragma once
// The instrument's side of the conversation: bytes from the program go in, the instrument's
// answers come out, each with the pause the instrument takes before it. No time passes here and
// no device is touched; SimHost carries the bytes over a real line.
#include "SimInstrument.h"
#include "SimMemory.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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
    QStringList mute;            // commands the instrument ignores ("MWH", "t", ...)
    QStringList cut;             // commands whose answer breaks off halfway
    // Faults of stored records (record numbers from 1): answered "SER2", answered with a wrong
    // check value, or broken off after the first line (a time-out mid-record), each the given
    // number of times before the record is sent as it should be.
    int ser2Record = 0;
    int ser2Times = 0;
    int badCheckRecord = 0;
    int badCheckTimes = 0;
    int stallRecord = 0;
    int stallTimes = 0;
    // The memory is full after this many uploaded items or PV modules ("SER99"; -1: never), and
    // the next n uploaded item lines are refused with a result code.
    int memoryFullAfter = -1;
    int refuseItems = 0;
};

struct SimChunk
{
    int delayMs = 0; // pause before these bytes, after the previous chunk was sent
    QByteArray bytes;
};

class SimEngine
{
public:
    explicit SimEngine(SimInstrument instrument, SimFaults faults = {}, SimMemory memory = {});

    // Feeds bytes the program sent; returns what the instrument answers.
    QList<SimChunk> receive(const QByteArray &bytes);

    const SimInstrument &instrument() const { return m_instrument; }
    const SimFaults &faults() const { return m_faults; }
    const SimMemory &memory() const { return m_memory; }
    SimMemory &memory() { return m_memory; }
    // The PV testers' module list, as module lines "M;…;" without check values.
    const QList<QByteArray> &pvModules() const { return m_pvModules; }
    static QList<QByteArray> defaultPvModules();
    // The commands the instrument understood, in order (for tests and the log).
    QStringList commands() const { return m_commands; }
    // True after the program ended the link ("MEX", or "u" for family C).
    bool linkEnded() const { return m_ended; }

    // The instrument's clock: the time set by the last "MDT", running on from there.
    QDateTime clock() const;
    // "Measures" on the stored structure now, dated by the instrument's clock; returns how many
    // results were added. With the instrument's MeasureAfterUpload it happens after each upload.
    int measureNow();

    // The payload of the framed identification and the single-character instrument data.
    QByteArray framedIdentPayload() const;
    QByteArray singleCharData() const;

private:
    QList<SimChunk> lineCommand(const QByteArray &line);
    QList<SimChunk> framedCommand(const QByteArray &command);
    QList<SimChunk> singleChar(char c);
    // The memory's side of the download paths (SimDownloadAnswers.cpp).
    QList<SimChunk> recordCommand(const QByteArray &command, int number);
    QList<SimChunk> structureStreamAnswer(bool go);
    QByteArray recordLines(int index);
    QByteArray nameLine(int index) const;
    QByteArray instrumentFunctionLine(const QByteArray &line) const;
    QByteArray framedRecord(int index) const;
    QByteArray singleCharRecord(int index) const;
    QList<SimChunk> answer(QList<SimChunk> chunks);
    // Commands that write into the instrument: nothing when the line holds none of them.
    std::optional<QList<SimChunk>> writeCommand(const QByteArray &line);
    std::optional<QList<SimChunk>> instrumentDataCommand(const QByteArray &command);
    std::optional<QList<SimChunk>> uploadCommand(const QByteArray &command, const QByteArray &rest);
    QList<SimChunk> storeOlderObject(const QList<QByteArray> &lines);
    // The end of an upload (structure mode off, or the end of the link).
    void uploadEnded();
    // Bytes that follow a write command as its data: lines, or a summed text ended by a 0 byte.
    QList<SimChunk> collectByte(char c);
    QList<SimChunk> collected(const QByteArray &command, const QByteArray &data);
    // The PV testers' module list (SimPvModules.cpp).
    bool keepsPvModules() const;
    QList<SimChunk> pvModuleCommand(const QByteArray &command, const QByteArray &rest);
    QList<SimChunk> pvModuleLine(const QByteArray &line);
    QByteArray field(const char *key) const { return m_instrument.value(key).toLatin1(); }

    SimInstrument m_instrument;
    SimFaults m_faults;
    QByteArray m_pending;
    bool m_recordByteNext = false;
    SimMemory m_memory;
    QByteArray m_awaitingNumber;   // older line models: the command whose number comes next
    QByteArray m_stream;           // "MST" or "MRA" while the program answers "+" / "-"
    int m_streamPos = 0;
    int m_framedPos = 0;           // the next framed or single-character record
    QHash<int, int> m_faultCounts; // record -> faults shown so far, per kind
    bool m_ended = false;
    QString m_command;          // the command being answered
    QByteArray m_collectFor;    // the write command whose data arrive now
    QByteArray m_collected;
    int m_collectLines = 0;     // lines still due; -1: two check bytes, a text and a 0 byte
    qint64 m_clockOffsetMs = 0; // the instrument's clock against the computer's
    int m_itemsStored = 0;      // items uploaded since the last erase
    bool m_uploaded = false;    // an upload stored items since it last ended
    bool m_downloadComplete = false; // the last record was sent since the last "MNU"
    QStringList m_commands;
    QList<QByteArray> m_pvModules;
    int m_pvModuleSlot = 0;        // "MAM;" i was received: the module line for slot i comes next
};

} // namespace dvsim
