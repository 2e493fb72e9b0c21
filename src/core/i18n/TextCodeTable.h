#pragma once
// Row n holds the language text of key "text" + n (n = 0..600); rows 20, 22 and 23 take the
// texts of "text20_B", "text22_B" and "text23_B" instead. Display lines refer to these rows by
// number ("#K" codes).
#include <QStringList>

namespace dv {

class TextLookup;

class TextCodeTable
{
public:
    static constexpr int kLastRow = 600;

    void fill(const TextLookup &texts);
    QString text(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QString(); }
    int rowCount() const { return int(m_rows.size()); }

private:
    QStringList m_rows;
};

} // namespace dv
