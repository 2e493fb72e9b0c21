#pragma once
// A list of text lines kept as one block of UTF-8 bytes: a result node's raw result lines
// ("F;101;1;0;0.12;ohm;...", the file's own bytes for the plain ASCII an instrument sends) and its
// display lines ("X#PR#L1..."). A large document holds hundreds of thousands of each; as one block
// they take a third of the memory of a list of strings. A line is decoded when it is read; the
// list reads like a QStringList.
#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

namespace dv {

class LineBlock
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        QString operator*() const;
        const_iterator &operator++()
        {
            m_at = next(m_bytes, m_at);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_at == b.m_at; }

    private:
        friend class LineBlock;
        const_iterator(const QByteArray *bytes, qsizetype at) : m_bytes(bytes), m_at(at) {}
        const QByteArray *m_bytes = nullptr;
        qsizetype m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = QString;

    LineBlock() = default;
    LineBlock(const QStringList &lines); // NOLINT: reads like the list it replaces
    LineBlock(std::initializer_list<QString> lines);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    qsizetype size() const; // walks the lines
    qsizetype count() const { return size(); }
    void clear();
    void append(QStringView line);
    void append(const QStringList &lines)
    {
        for (const QString &line : lines)
            append(line);
    }
    LineBlock &operator+=(const QStringList &lines)
    {
        append(lines);
        return *this;
    }
    LineBlock &operator<<(QStringView line)
    {
        append(line);
        return *this;
    }
    // Gives back the room kept for more lines.
    void squeeze() { m_bytes.squeeze(); }

    QString first() const { return *begin(); }
    QString at(qsizetype i) const; // 0 <= i < size(); walks the lines before it
    QString operator[](qsizetype i) const { return at(i); }
    QString value(qsizetype i) const; // an empty string past the end
    QString join(QChar separator) const;
    QStringList toList() const;

    // Calls f(const QString &line) for each line in turn, decoded into one string that is reused
    // (no allocation per line): for readers that look at every line and keep few. f may return
    // false to stop.
    template <typename F>
    void forEachLine(F &&f) const
    {
        QString line;
        for (qsizetype at = 0; at < m_bytes.size();) {
            const qsizetype length = lineLength(&m_bytes, &at);
            decodeInto(line, m_bytes.constData() + at, length);
            at += length;
            if constexpr (std::is_same_v<std::invoke_result_t<F &, const QString &>, bool>) {
                if (!f(std::as_const(line)))
                    return;
            } else {
                f(std::as_const(line));
            }
        }
    }
    // The number of lines that contain text (plain ASCII), found in the bytes without decoding.
    int countContaining(QLatin1StringView text) const;

    const_iterator begin() const { return {&m_bytes, 0}; }
    const_iterator end() const { return {&m_bytes, m_bytes.size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    friend bool operator==(const LineBlock &, const LineBlock &) = default;
    friend bool operator==(const LineBlock &a, const QStringList &b) { return a == LineBlock(b); }

private:
    // Each line is its length (7 bits a byte, low bits first, the high bit set while more
    // follow) and its UTF-8 bytes.
    static qsizetype next(const QByteArray *bytes, qsizetype at);
    static qsizetype lineLength(const QByteArray *bytes, qsizetype *at);
    static void decodeInto(QString &out, const char *bytes, qsizetype length);

    QByteArray m_bytes;
};

} // namespace dv
