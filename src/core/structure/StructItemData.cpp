/*
 * Reads and writes the item record's sparse parts. Each part keeps its values in a HeapValue that
 * is read through get() and written through edit(). The setters skip edit() when an empty, zero or
 * "0" value would only repeat what the unset state already reads, so a record with no real values
 * keeps nothing stored. The German report lists grow to their full fixed size on the first value
 * that is kept. The getters check the index against the stored size, so a shorter or absent list
 * reads as empty.
 */
#include "StructItemData.h"

namespace dv {

QString TProtocolData_DE::editText(int k) const
{
    const QStringList &edits = m_entries.get().edits;
    // k counts from 1, and a list that is still empty or shorter than k gives an empty text: k = 5
    // with no edits yields QString().
    return k >= 1 && k <= edits.size() ? edits[k - 1] : QString();
}

void TProtocolData_DE::setEditText(int k, const QString &text)
{
    if (k < 1 || k > kEditTextCount)
        return;
    // An empty text past the stored list changes nothing, so the block stays unallocated. The
    // first non-empty text sizes the list to all 98 entries at once, so later writes index it
    // directly.
    if (m_entries.get().edits.size() < k) {
        if (text.isEmpty())
            return;
        m_entries.edit().edits.resize(kEditTextCount);
    }
    m_entries.edit().edits[k - 1] = text;
}

quint8 TProtocolData_DE::checkFlag(int k) const
{
    const QByteArray &checks = m_entries.get().checks;
    return k >= 1 && k <= checks.size() ? quint8(checks[k - 1]) : 0;
}

void TProtocolData_DE::setCheckFlag(int k, quint8 value)
{
    if (k < 1 || k > kCheckFlagCount)
        return;
    // Works like the edit texts: a zero flag past the stored bytes is dropped, and the first
    // non-zero flag fills all 87 bytes with zeros before it is written.
    if (m_entries.get().checks.size() < k) {
        if (!value)
            return;
        m_entries.edit().checks.resize(kCheckFlagCount, '\0');
    }
    m_entries.edit().checks[k - 1] = char(value);
}

QString TProtocolData_DE::deviceCell(int row, int column) const
{
    const QList<QStringList> &device = m_entries.get().device;
    if (row < 0 || row >= device.size() || column < 0 || column >= device[row].size())
        return QString();
    return device[row][column];
}

void TProtocolData_DE::setDeviceCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= kDeviceRows || column < 0 || column >= kDeviceColumns)
        return;
    const QList<QStringList> &device = m_entries.get().device;
    // Either the row list or the addressed row's columns may be short. An empty text there is
    // dropped; otherwise the grid grows to 25 rows and only this row to 22 columns, and
    // deviceCell's column check covers the other, shorter rows.
    if (device.size() <= row || device[row].size() <= column) {
        if (text.isEmpty())
            return;
        QList<QStringList> &grid = m_entries.edit().device;
        grid.resize(kDeviceRows);
        grid[row].resize(kDeviceColumns);
    }
    m_entries.edit().device[row][column] = text;
}

void TProtocolData_DE::clearEntries()
{
    Created = false;
    Rows.clear();
    m_entries.reset();
}

bool operator==(const TProtocolData_DE &a, const TProtocolData_DE &b)
{
    // Compares through the getters rather than the stored lists, so a list grown to full size but
    // holding only empty texts equals one never allocated.
    if (a.Created != b.Created || a.Rows != b.Rows)
        return false;
    for (int k = 1; k <= TProtocolData_DE::kEditTextCount; ++k)
        if (a.editText(k) != b.editText(k))
            return false;
    for (int k = 1; k <= TProtocolData_DE::kCheckFlagCount; ++k)
        if (a.checkFlag(k) != b.checkFlag(k))
            return false;
    for (int r = 0; r < TProtocolData_DE::kDeviceRows; ++r)
        for (int c = 0; c < TProtocolData_DE::kDeviceColumns; ++c)
            if (a.deviceCell(r, c) != b.deviceCell(r, c))
                return false;
    return true;
}

bool MeasureMask::test(int bit) const
{
    if (bit < 0 || bit >= 40)
        return false;
    // Bit 13, for example, is byte 1, bit 5.
    return (bytes[size_t(bit / 8)] >> (bit % 8)) & 1;
}

void MeasureMask::set(int bit, bool on)
{
    if (bit < 0 || bit >= 40)
        return;
    const auto m = quint8(1u << (bit % 8));
    auto &b = bytes[size_t(bit / 8)];
    b = on ? quint8(b | m) : quint8(b & ~m);
}

bool MeasureMask::isEmpty() const
{
    for (quint8 b : bytes)
        if (b)
            return false;
    return true;
}

const QString &ItemSettingValues::operator[](ItemSetting s) const
{
    return m_values.get()[size_t(s)];
}

QString &ItemSettingValues::operator[](ItemSetting s)
{
    return m_values.edit()[size_t(s)];
}

bool operator==(const ItemSettingValues &a, const ItemSettingValues &b)
{
    return a.m_values == b.m_values;
}

QString ItemLocations::operator[](int k) const
{
    return k >= 1 && k <= 4 ? m_values.get().texts[size_t(k - 1)] : QString();
}

void ItemLocations::set(int k, const QString &text)
{
    // While unset every location reads "0", so writing an equal text is skipped and nothing is
    // allocated; once the block exists every write goes through.
    if (k < 1 || k > 4 || (!m_values.isSet() && text == m_values.get().texts[size_t(k - 1)]))
        return;
    m_values.edit().texts[size_t(k - 1)] = text;
}

void TOpaqueProtocolData::setCreated(bool created)
{
    m_data.edit().Created = created;
    // Setting the mark back to false leaves a block equal to a default Data, which is dropped
    // again so the record returns to its unset state.
    if (m_data.get() == Data())
        m_data.reset();
}


QString &TStructItemData::setting(ItemSetting s)
{
    return Settings[s];
}

const QString &TStructItemData::setting(ItemSetting s) const
{
    return Settings[s];
}

void TStructItemData::clearSettings()
{
    Settings.clear();
}

const TOpaqueProtocolData &TStructItemData::reportForm(ReportForm form) const
{
    return m_reportForms.get()[size_t(form)];
}

TOpaqueProtocolData &TStructItemData::reportForm(ReportForm form)
{
    return m_reportForms.edit()[size_t(form)];
}

void TStructItemData::clearReportData()
{
    ProtData_DE.clearEntries();
    // All nine opaque forms share one block, so a single reset empties every one of them.
    m_reportForms.reset();
}

} // namespace dv
