#pragma once
// Splitting text files into lines the way the instrument's and the documents' files need it: at
// LF, with a CR right before the LF removed (a lone CR stays in the line). The last line needs
// no LF.
#include <QByteArrayView>

namespace dv {

struct LineSpan
{
    QByteArrayView line; // without its line end
    qsizetype next = 0;  // where the line after it begins (past the end after the last line)
};

// The line that begins at offset (offset < bytes.size()).
inline LineSpan nextLine(QByteArrayView bytes, qsizetype offset)
{
    qsizetype end = bytes.indexOf('\n', offset);
    const bool hasLf = end >= 0;
    if (!hasLf)
        end = bytes.size();
    qsizetype len = end - offset;
    if (hasLf && len > 0 && bytes[end - 1] == '\r')
        --len;
    return {bytes.sliced(offset, len), end + 1};
}

} // namespace dv
