#pragma once
// A translation table from a wire text to a number or a text, written as in the code tables:
// "0:0,1:5,2:1,3:2" (one text each), "10-21:4-15" (a run of texts to a run of numbers),
// "2-9:0" (a run to one value), "*:0" (any other text), "0:=" (accepted, leaves the target),
// "0:Plug,1:Universal" (texts out). Wire texts match only in their plain decimal form.
#include <QList>
#include <QString>

namespace dv {

class CodeMap
{
public:
    enum class Result { Unknown, Keep, Value };

    CodeMap() = default;
    // Parses a table; on a syntax error returns an empty map and sets *error.
    static CodeMap parse(QStringView table, QString *error = nullptr);

    Result lookup(const QString &wire, QString *out) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry
    {
        bool any = false;
        int lo = 0, hi = 0;
        bool keep = false;
        bool outRange = false;
        int outLo = 0;
        QString out;
    };
    QList<Entry> m_entries;
};

// The decimal number a wire text stands for, only when the text is its plain form ("7", not
// "07" or " 7").
bool plainNumber(const QString &text, int *out);

} // namespace dv
