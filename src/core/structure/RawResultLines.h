#pragma once
// The raw result lines of a result node ("F;101;1;0;0.12;ohm;..."), as the instrument sent them.
// A large document holds hundreds of thousands; kept as one block of UTF-8 bytes (the file's own
// bytes for the plain ASCII an instrument sends) they take a third of the memory of a list of
// strings. A line is decoded when it is read; the list reads like a QStringList.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>

namespace dv {

class RawResultLines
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
        friend class RawResultLines;
        const_iterator(const QByteArray *bytes, qsizetype at) : m_bytes(bytes), m_at(at) {}
        const QByteArray *m_bytes = nullptr;
        qsizetype m_at = 0;
    };
    using iterator = const_iterator;
    using value_type = QString;

    RawResultLines() = default;
    RawResultLines(const QStringList &lines); // NOLINT: reads like the list it replaces
    RawResultLines(std::initializer_list<QString> lines);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    qsizetype size() const; // walks the lines
    qsizetype count() const { return size(); }
    void clear();
    void append(QStringView line);
    RawResultLines &operator<<(QStringView line)
    {
        append(line);
        return *this;
    }
    // Gives back the room kept for more lines.
    void squeeze() { m_bytes.squeeze(); }

    QString first() const { return *begin(); }
    QString at(qsizetype i) const; // 0 <= i < size(); walks the lines before it
    QString operator[](qsizetype i) const { return at(i); }
    QStringList toList() const;

    const_iterator begin() const { return {&m_bytes, 0}; }
    const_iterator end() const { return {&m_bytes, m_bytes.size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    friend bool operator==(const RawResultLines &, const RawResultLines &) = default;
    friend bool operator==(const RawResultLines &a, const QStringList &b) { return a == RawResultLines(b); }

private:
    // Each line is its length (7 bits a byte, low bits first, the high bit set while more
    // follow) and its UTF-8 bytes.
    static qsizetype next(const QByteArray *bytes, qsizetype at);
    static qsizetype lineLength(const QByteArray *bytes, qsizetype *at);

    QByteArray m_bytes;
};

} // namespace dv
