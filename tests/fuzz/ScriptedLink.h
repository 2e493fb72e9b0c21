#pragma once
// The instrument's side of a link for the fuzz targets: a serial line that answers each write
// with the next answer of a script, a clock that runs by itself, and an observer that keeps the
// messages. No real time passes: a silent or endlessly busy instrument runs into the link's time
// limits at once.
//
// A script is the fuzz input after its selector byte: the answers, separated by kAnswerBreak.
// Each time the program writes (a probe, a command, an item) the next answer arrives; a purge
// drops only what has arrived. The line keeps a log of what was written and of the lines the
// program read (up to each CR), so that a target can check what the program concluded against
// what the instrument actually said.
#include "FuzzCheck.h"
#include "core/link/LinkObserver.h"
#include "core/link/LinkSession.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace dvfuzz {

// Between two answers. Not two FF bytes: binary records hold FF FF as an empty value.
inline const QByteArray kAnswerBreak = QByteArrayLiteral("\xFE\xFF\xFE");

inline QList<QByteArray> splitAnswers(const QByteArray &script, const QByteArray &separator = kAnswerBreak)
{
    QList<QByteArray> answers;
    for (qsizetype from = 0;;) {
        const qsizetype at = script.indexOf(separator, from);
        answers << script.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + separator.size();
    }
    return answers;
}

// One thing that happened on the line: the program wrote bytes, or it read a whole line (the
// bytes up to a CR, without it).
struct LineEvent
{
    enum Kind { Write, LineRead } kind;
    QByteArray bytes;
};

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
    bool writeString(const QByteArray &bytes) override { return release(bytes); }
    bool writeByte(char byte) override { return release(QByteArray(1, byte)); }
    int bytesWaiting() override { return int(m_queue.size()); }
    QByteArray readAllWaiting() override
    {
        consumed(m_queue);
        return std::exchange(m_queue, {});
    }
    bool readByte(char &byte) override
    {
        if (m_queue.isEmpty())
            return false;
        byte = m_queue.front();
        m_queue.remove(0, 1);
        consumed(QByteArrayView(&byte, 1));
        return true;
    }
    int readBytes(char *buffer, int n) override
    {
        const int k = std::min(n, int(m_queue.size()));
        std::copy_n(m_queue.constData(), k, buffer);
        m_queue.remove(0, k);
        consumed(QByteArrayView(buffer, k));
        return k;
    }
    void purgeReceive() override { m_queue.clear(); }
    void purgeAll() override { m_queue.clear(); }
    QString errorString() const override { return {}; }

    const QList<LineEvent> &log() const { return m_log; }
    // Whether the script has answers left (an instrument that still talks).
    bool answersLeft() const { return m_next < m_answers.size(); }

private:
    bool release(const QByteArray &bytes)
    {
        if (!m_open)
            return false;
        m_log.append({LineEvent::Write, bytes});
        m_partial.clear(); // a line is read after the write that asked for it
        if (m_next < m_answers.size())
            m_queue += m_answers[m_next++];
        return true;
    }
    void consumed(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (c == '\r')
                m_log.append({LineEvent::LineRead, std::exchange(m_partial, {})});
            else if (m_partial.size() <= kMaxLogLine)
                m_partial.append(c);
        }
    }

    static constexpr qsizetype kMaxLogLine = 300 * 1024; // beyond the link's longest line
    QList<QByteArray> m_answers;
    qsizetype m_next = 0;
    QByteArray m_queue;
    QByteArray m_partial;
    QList<LineEvent> m_log;
    QString m_name = QStringLiteral("fuzz");
    int m_baud = 115200;
    bool m_open = false;
};

// A millisecond passes each time the link looks at the clock; a sleep passes at once.
class RunningClock : public dv::LinkClock
{
public:
    qint64 nowMs() const override { return ++m_now; }
    void sleepMs(int ms) override { m_now += std::max(ms, 1); }

private:
    mutable qint64 m_now = 0;
};

// Keeps the messages the program would show and names the model that is checked in the menu.
class KeepingObserver : public dv::LinkObserver
{
public:
    explicit KeepingObserver(QString modelKey = QStringLiteral("AutoFind")) : m_key(std::move(modelKey)) {}
    QString checkedModelKey() const override { return m_key; }
    void message(const dv::LinkMessage &m) override { keys << (m.key.isEmpty() ? m.text : QString::fromLatin1(m.key)); }

    QStringList keys; // language keys of the messages, or their texts when they have none

private:
    QString m_key;
};

// Each write with the lines the program read after it, before the next write: the instrument's
// reply to that write as the program saw it.
struct Reply
{
    QByteArray written;
    QList<QByteArray> lines;
};
inline QList<Reply> repliesOf(const QList<LineEvent> &log)
{
    QList<Reply> out;
    for (const LineEvent &e : log) {
        if (e.kind == LineEvent::Write)
            out.append({e.bytes, {}});
        else if (!out.isEmpty())
            out.last().lines.append(e.bytes);
    }
    return out;
}

// A result line: "SER" and a code; empty or "0" says done.
inline bool isRefusal(const QByteArray &line)
{
    if (!line.startsWith("SER"))
        return false;
    const QByteArray code = line.mid(3).trimmed();
    return !code.isEmpty() && code != "0";
}
inline bool isDoneAck(const QByteArray &line) { return line.startsWith("SER") && !isRefusal(line); }

} // namespace dvfuzz
