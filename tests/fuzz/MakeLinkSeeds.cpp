// Records the seeds of the link fuzz targets: each conversation runs the program's side against
// the simulated instrument (the simulator's engine, no line and no real time), and the
// instrument's answer to each write is kept in the fuzz targets' script form: the selector
// byte, then the answers separated by kAnswerBreak (ScriptedLink.h).
//
//   make_link_seeds OUTPUT_FOLDER
// writes OUTPUT_FOLDER/<target>/<conversation> for downloads, uploadacks, pvmodules and
// instrumentdata; copy them into the targets' corpus folders.
#include "HouseStructure.h"
#include "PvModulesToSend.h"
#include "ScriptedLink.h"

#include "core/download/Download.h"
#include "core/link/InstrumentDataTransfer.h"
#include "core/pv/PvModuleTransfer.h"
#include "core/structure/StructureTree.h"
#include "core/upload/StructureUpload.h"
#include "sim/SimEngine.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

// A line to the simulator's engine that keeps each answer.
class CaptureLine : public dv::SerialLine
{
public:
    // The engine is moved in and owned by the line; it is fed every write, and its reply is queued
    // for reading at once.
    explicit CaptureLine(dvsim::SimEngine engine) : m_engine(std::move(engine)) {}

    // There is no port: the name is ignored and always reads "sim".
    void setPortName(const QString &) override {}
    QString portName() const override { return QStringLiteral("sim"); }
    void setBaudRate(int baud) override { m_baud = baud; }
    int baudRate() const override { return m_baud; }
    // Opening always succeeds; writes before it fail and reach no engine.
    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    // Both writes go through write, so a single byte is a write of its own and gets its own entry
    // in answers, just as ScriptedLine gives one answer per write.
    bool writeString(const QByteArray &bytes) override { return write(bytes); }
    bool writeByte(char byte) override { return write(QByteArray(1, byte)); }
    int bytesWaiting() override { return int(m_queue.size()); }
    QByteArray readAllWaiting() override { return std::exchange(m_queue, {}); }
    bool readByte(char &byte) override
    {
        if (m_queue.isEmpty())
            return false;
        byte = m_queue.front();
        m_queue.remove(0, 1);
        return true;
    }
    int readBytes(char *buffer, int n) override
    {
        const int k = std::min(n, int(m_queue.size()));
        std::copy_n(m_queue.constData(), k, buffer);
        m_queue.remove(0, k);
        return k;
    }
    // A purge drops only queued bytes; what the engine said is still in answers and so in the
    // seed.
    void purgeReceive() override { m_queue.clear(); }
    void purgeAll() override { m_queue.clear(); }
    QString errorString() const override { return {}; }

    // One entry per write, in order and kept even when empty, so entry i is the answer
    // ScriptedLine releases on write i of the replay.
    QList<QByteArray> answers;

private:
    // The chunks of the engine's reply are joined; where they split is not kept.
    bool write(const QByteArray &bytes)
    {
        if (!m_open)
            return false;
        QByteArray answer;
        for (const dvsim::SimChunk &c : m_engine.receive(bytes))
            answer += c.bytes;
        answers << answer;
        m_queue += answer;
        return true;
    }

    dvsim::SimEngine m_engine;
    QByteArray m_queue;
    int m_baud = 115200;
    bool m_open = false;
};

// A key with no example ends the whole run through qFatal.
dvsim::SimInstrument example(const char *key)
{
    dvsim::SimInstrument ins;
    if (!dvsim::SimInstrument::example(QString::fromLatin1(key), ins))
        qFatal("no example instrument %s", key);
    return ins;
}

// Set once in main from the command line; g_written counts the seeds saved.
QString g_out;
int g_written = 0;

void save(const char *target, const char *name, uint8_t selector, QList<QByteArray> answers)
{
    // Empty answers at the end are dropped: a script that has run out and one that ends in empty
    // answers deliver the same bytes to the program.
    while (!answers.isEmpty() && answers.last().isEmpty())
        answers.removeLast();
    // An answer holding kAnswerBreak would be split in two on replay, moving every later answer
    // onto a later write.
    for (const QByteArray &a : answers)
        if (a.contains(dvfuzz::kAnswerBreak))
            qFatal("%s/%s: an answer holds the separator", target, name);
    // The seed is the selector byte followed by the answers joined with kAnswerBreak, the form
    // splitAnswers takes apart.
    QByteArray bytes(1, char(selector));
    bytes += answers.join(dvfuzz::kAnswerBreak);
    const QString dir = g_out + u'/' + QString::fromLatin1(target);
    QDir().mkpath(dir);
    QFile f(dir + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    std::printf("%s/%s: %lld bytes, %lld answers\n", target, name, qlonglong(bytes.size()), qlonglong(answers.size()));
    ++g_written;
}

// Runs one conversation against an instrument and saves it.
void record(const char *target, const char *name, uint8_t selector, const dvsim::SimInstrument &ins, const QString &key,
            dvsim::SimFaults faults, dvsim::SimMemory memory, const std::function<void(dv::LinkSession &)> &talk)
{
    // Each conversation gets a fresh engine, clock, observer and session, so no state carries from
    // one seed to the next; the time scale is the one the upload target uses.
    CaptureLine line(dvsim::SimEngine(ins, faults, std::move(memory)));
    dvfuzz::RunningClock clock;
    dvfuzz::KeepingObserver observer(key);
    dv::LinkSession session(line, clock, &observer);
    session.setTimeScale(0.05);
    talk(session);
    save(target, name, selector, line.answers);
}

dvsim::SimMemory smallHouse()
{
    // The demo house with its results thinned out: a seed of a few KB.
    dvsim::SimMemory m = dvsim::SimMemory::demoHouse(false);
    // Every fourth result is kept, at indices 0, 4, 8 and so on: ten results leave three.
    QList<dvsim::SimResult> kept;
    for (qsizetype i = 0; i < m.results.size(); i += 4)
        kept << m.results[i];
    m.results = kept;
    return m;
}

void downloads()
{
    // Selector: the index of the model in the target's list.
    struct Case
    {
        const char *name;
        uint8_t selector;
        const char *key;
        dvsim::SimFaults faults;
        bool empty;
    };
    // Each fault set changes only the fields assigned here; the others keep the defaults of
    // SimFaults, as {} does for the fault-free cases.
    dvsim::SimFaults ser2, badCheck, stall, silent, garbled, cut;
    ser2.ser2Record = 2;
    ser2.ser2Times = 2;
    badCheck.badCheckRecord = 1;
    badCheck.badCheckTimes = 1;
    stall.stallRecord = 2;
    stall.stallTimes = 1;
    silent.silent = true;
    garbled.garbleReplies = 3;
    cut.cut = QStringList{QStringLiteral("MR1")};
    const Case cases[] = {
        {"record-nv310", 0, "NV310", {}, false},
        {"record-nv310-ser2", 0, "NV310", ser2, false},
        {"record-nv310-badcheck", 0, "NV310", badCheck, false},
        {"record-nv310-stall", 0, "NV310", stall, false},
        {"record-nv310-empty", 0, "NV310", {}, true},
        {"record-nv310-garbled", 0, "NV310", garbled, false},
        {"record-kt1470", 1, "KT1470", {}, false},
        {"structure-kt1440", 2, "KT1440", {}, false},
        {"structure-kt1440-empty", 2, "KT1440", {}, true},
        {"framed-nv300b", 3, "NV300B", {}, false},
        {"framed-nv300b-garbled", 3, "NV300B", garbled, false},
        {"framed-kt1610", 4, "KT1610", {}, false},
        {"singlechar-wf3300", 5, "WF3300", {}, false},
        {"singlechar-wf3300-empty", 5, "WF3300", {}, true},
        {"silent", 0, "NV310", silent, false},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Empty cases start from a default SimMemory, WF3300 from bulk(4), and every other model
        // from the thinned house.
        dvsim::SimMemory memory = c.empty ? dvsim::SimMemory() : key == u"WF3300" ? dvsim::SimMemory::bulk(4) : smallHouse();
        record("downloads", c.name, c.selector, example(c.key), key, c.faults, memory, [&](dv::LinkSession &s) {
            s.setProtocolVariant(dv::modelVariant(key));
            // The lookup hands back each message key as its own text.
            dv::DownloadContext ctx{s, [](const char *k) { return QString::fromLatin1(k); }};
            dv::runDownload(ctx);
        });
    }
}

void uploads()
{
    // Selector: model index (NV310, KT1470, KT1440) + 4 × answer (Yes, No, Cancel).
    struct Case
    {
        const char *name;
        uint8_t selector;
        const char *key;
        dvsim::SimFaults faults;
        bool stored;
    };
    dvsim::SimFaults full, refuse, garbled, silent, muteMas;
    full.memoryFullAfter = 3;
    refuse.refuseItems = 2;
    garbled.garbleReplies = 2;
    silent.silent = true;
    // The cut names MAS, the command whose writes the upload target counts as item writes.
    muteMas.cut = QStringList{QStringLiteral("MAS")};
    const Case cases[] = {
        {"numbered-nv310", 0, "NV310", {}, false},
        {"numbered-nv310-stored", 0, "NV310", {}, true},
        {"numbered-nv310-no", 4, "NV310", {}, false},
        {"numbered-nv310-full", 0, "NV310", full, false},
        {"numbered-nv310-refused", 0, "NV310", refuse, false},
        {"numbered-nv310-garbled", 0, "NV310", garbled, false},
        {"numbered-nv310-cut", 0, "NV310", muteMas, false},
        {"numbered-kt1470", 1, "KT1470", {}, false},
        {"older-kt1440", 2, "KT1440", {}, false},
        {"older-kt1440-stored-yes", 2, "KT1440", {}, true},
        {"older-kt1440-stored-no", 6, "KT1440", {}, true},
        {"older-kt1440-stored-cancel", 10, "KT1440", {}, true},
        {"older-kt1440-full", 2, "KT1440", full, false},
        {"older-kt1440-refused", 2, "KT1440", refuse, false},
        {"silent", 0, "NV310", silent, false},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Decoded from the selector exactly as the upload target does, so the recorded
        // conversation answered the questions as its replay will: selector 6 gives (6 >> 2) % 3 =
        // 1, and selector 10 gives 2.
        const auto answer = dv::UploadQuestions::Answer((c.selector >> 2) % 3);
        // Stored cases give the simulator the thinned house already in memory; the others get an
        // empty memory.
        record("uploadacks", c.name, c.selector, example(c.key), key, c.faults,
               c.stored ? smallHouse() : dvsim::SimMemory(), [&](dv::LinkSession &s) {
                   s.setProtocolVariant(dv::modelVariant(key));
                   dv::StructureTree tree;
                   dvfuzz::buildHouse(tree);
                   dv::UploadQuestions q;
                   // The same asking rule as the target's: the fixed answer, except that Cancel
                   // becomes No for a question that offers no cancel.
                   q.ask = [answer](const char *, bool withCancel) {
                       return answer == dv::UploadQuestions::Cancel && !withCancel ? dv::UploadQuestions::No : answer;
                   };
                   // The outcome is not needed; only the answers the line caught are saved.
                   dv::uploadStructure(s, tree, q);
               });
    }
}

void pvModules()
{
    // Selector: bit 0 send, bit 1 KT 1480.
    dvsim::SimInstrument kt1480 = example("KT1470");
    kt1480.ident[QStringLiteral("Model")] = QStringLiteral("KT 1480");
    kt1480.ident[QStringLiteral("Code")] = QStringLiteral("72");
    dvsim::SimFaults full, garbled, silent, muteModule;
    full.memoryFullAfter = 2;
    garbled.garbleReplies = 4;
    silent.silent = true;
    muteModule.mute = QStringList{QStringLiteral("MM1")};
    struct Case
    {
        const char *name;
        uint8_t selector;
        dvsim::SimFaults faults;
    };
    const Case cases[] = {
        {"receive-kt1470", 0, {}}, {"receive-kt1480", 2, {}},         {"receive-garbled", 0, garbled},
        {"receive-mute", 0, muteModule}, {"send-kt1470", 1, {}},      {"send-kt1480", 3, {}},
        {"send-full", 1, full},       {"send-garbled", 1, garbled},   {"silent", 0, silent},
    };
    for (const Case &c : cases) {
        const bool send = c.selector & 1;
        // The key follows bit 1 as the instrument does: selector 3, for one, sends to the KT 1480.
        const QString key = (c.selector & 2) ? QStringLiteral("KT1480") : QStringLiteral("KT1470");
        record("pvmodules", c.name, c.selector, (c.selector & 2) ? kt1480 : example("KT1470"), key, c.faults, {},
               [&](dv::LinkSession &s) {
                   if (send)
                       dv::sendPvModules(s, key, dvfuzz::modulesToSend());
                   else
                       dv::receivePvModules(s, key);
               });
    }
}

void instrumentData()
{
    // Selector: bit 0 send (NV310); receive: (selector >> 1) indexes NV310, NV300B, WF3300.
    dvsim::SimFaults garbled, silent, muteUser, cutFirm;
    garbled.garbleReplies = 3;
    silent.silent = true;
    muteUser.mute = QStringList{QStringLiteral("MWU")};
    cutFirm.cut = QStringList{QStringLiteral("MWF")};
    struct Case
    {
        const char *name;
        uint8_t selector;
        const char *key;
        dvsim::SimFaults faults;
    };
    const Case cases[] = {
        {"receive-nv310", 0, "NV310", {}},   {"receive-nv300b", 2, "NV300B", {}}, {"receive-wf3300", 4, "WF3300", {}},
        {"receive-garbled", 0, "NV310", garbled}, {"send-nv310", 1, "NV310", {}},  {"send-mute-user", 1, "NV310", muteUser},
        {"send-cut-firm", 1, "NV310", cutFirm}, {"send-garbled", 1, "NV310", garbled}, {"silent", 1, "NV310", silent},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        record("instrumentdata", c.name, c.selector, example(c.key), key, c.faults, {}, [&](dv::LinkSession &s) {
            if (c.selector & 1) {
                // Fixed values, so the send conversation and its seed come out the same on every
                // run.
                const QDateTime when(QDate(2026, 12, 14), QTime(10, 22, 33), Qt::UTC);
                dv::InstrumentDataToSend d;
                d.clock = when;
                d.firmData = QStringLiteral("Elektro Lindner\nWerkstatt 2");
                d.userData = QStringLiteral("Anna");
                d.calibrationDate = when;
                dv::sendInstrumentData(s, d);
            } else {
                QString used;
                dv::receiveInstrumentData(s, used);
            }
        });
    }
}

} // namespace

// Exactly one argument, the output folder; any other count prints usage and returns 2. Any seed
// that cannot be recorded or written stops the run through qFatal before the count is printed.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_link_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    downloads();
    uploads();
    pvModules();
    instrumentData();
    std::printf("%d seeds written\n", g_written);
    return 0;
}
