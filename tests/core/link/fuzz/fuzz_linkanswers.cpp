// Any bytes as an instrument's answers: the link's identification, header, block, stream and
// acknowledge readers take them without crashing and every wait ends.
//
// Input: one byte choosing the conversation, then the instrument's answers separated by the two
// bytes FF FF. Each time the link writes (a probe, a command) the next answer arrives; a purge
// drops only what has arrived. Time passes by itself (a millisecond each time the link looks at
// the clock), so a silent or endlessly busy instrument runs into the link's time limits at once.
#include "link/LinkSession.h"

#include <QList>

namespace {

class ScriptedLine : public dv::SerialLine
{
public:
    explicit ScriptedLine(QList<QByteArray> answers) : m_answers(std::move(answers)) {}

    void setPortName(const QString &name) override { m_name = name; }
    QString portName() const override { return m_name; }
    void setBaudRate(int baud) override { m_baud = baud; }
    int baudRate() const override { return m_baud; }
    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool writeString(const QByteArray &) override { return release(); }
    bool writeByte(char) override { return release(); }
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
    void purgeReceive() override { m_queue.clear(); }
    void purgeAll() override { m_queue.clear(); }
    QString errorString() const override { return {}; }

private:
    bool release()
    {
        if (!m_open)
            return false;
        if (m_next < m_answers.size())
            m_queue += m_answers[m_next++];
        return true;
    }

    QList<QByteArray> m_answers;
    qsizetype m_next = 0;
    QByteArray m_queue;
    QString m_name = QStringLiteral("fuzz");
    int m_baud = 115200;
    bool m_open = false;
};

class RunningClock : public dv::LinkClock
{
public:
    qint64 nowMs() const override { return ++m_now; }
    void sleepMs(int ms) override { m_now += std::max(ms, 1); }

private:
    mutable qint64 m_now = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<QByteArray> answers;
    for (qsizetype from = 0;;) {
        const qsizetype at = body.indexOf("\xFF\xFF", from);
        answers << body.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + 2;
    }
    ScriptedLine line(answers);
    RunningClock clock;
    dv::LinkObserver quiet;
    dv::LinkSession session(line, clock, &quiet);
    session.setTimeScale(0.05);
    const uint8_t choice = data[0];
    switch (choice % 8) {
    case 0: // line family: wake-up, then the identification lines
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::A)))
            session.identifyByLines();
        session.closeLink(dv::LinkFamily::A);
        break;
    case 1: // framed family: wake-up, then the identification record
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::B)))
            session.identifyFramed(choice & 8);
        session.closeLink(dv::LinkFamily::B);
        break;
    case 2: { // whatever answers: line or framed
        QString key;
        session.autoIdentify(key);
        break;
    }
    case 3: { // a framed request and the block it announces
        static const char *const commands[] = {"MNU", "MRE", "MWH", "MHW"};
        const QByteArray command = commands[(choice >> 3) % 4];
        line.open();
        int length = 0;
        if (dv::isOk(session.framedRequest(command, command, dv::LinkFamily::B, length)))
            session.readBlock(std::min(length, 70000), 'S');
        break;
    }
    case 4: { // a text stream ending in "#EOF;"
        line.open();
        line.writeString("S");
        QByteArray text;
        session.receiveTextStream(text);
        break;
    }
    case 5: // acknowledge and result code
        line.open();
        line.writeString("C");
        session.awaitResult();
        break;
    case 6: { // lines as they come
        line.open();
        line.writeString("L");
        for (int i = 0; i < 50; ++i) {
            QByteArray reply;
            if (!dv::isOk(session.receiveLine(reply, 5)))
                break;
        }
        break;
    }
    default: // single-character family
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::C)))
            session.closeLink(dv::LinkFamily::C);
        break;
    }
    return 0;
}
