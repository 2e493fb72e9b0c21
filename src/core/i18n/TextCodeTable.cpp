/*
 * Rows for keys "text0" to "text600" are appended first, so indices 20, 22 and 23 exist before
 * their "_B" texts overwrite them.
 */
#include "TextCodeTable.h"

#include "TextLookup.h"

namespace dv {

void TextCodeTable::fill(const TextLookup &texts)
{
    m_rows.clear();
    m_rows.reserve(kLastRow + 1);
    for (int n = 0; n <= kLastRow; ++n)
        m_rows.append(texts.lookup("text" + QByteArray::number(n)));
    m_rows[20] = texts.lookup("text20_B");
    m_rows[22] = texts.lookup("text22_B");
    m_rows[23] = texts.lookup("text23_B");
}

} // namespace dv
