#include "StructItemData.h"

namespace dv {

QString TProtocolData_DE::editText(int k) const
{
    return k >= 1 && k <= m_edits.size() ? m_edits[k - 1] : QString();
}

void TProtocolData_DE::setEditText(int k, const QString &text)
{
    if (k < 1 || k > kEditTextCount)
        return;
    if (m_edits.size() < k) {
        if (text.isEmpty())
            return;
        m_edits.resize(kEditTextCount);
    }
    m_edits[k - 1] = text;
}

quint8 TProtocolData_DE::checkFlag(int k) const
{
    return k >= 1 && k <= m_checks.size() ? quint8(m_checks[k - 1]) : 0;
}

void TProtocolData_DE::setCheckFlag(int k, quint8 value)
{
    if (k < 1 || k > kCheckFlagCount)
        return;
    if (m_checks.size() < k) {
        if (!value)
            return;
        m_checks.resize(kCheckFlagCount, '\0');
    }
    m_checks[k - 1] = char(value);
}

QString TProtocolData_DE::deviceCell(int row, int column) const
{
    if (row < 0 || row >= m_device.size() || column < 0 || column >= m_device[row].size())
        return QString();
    return m_device[row][column];
}

void TProtocolData_DE::setDeviceCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= kDeviceRows || column < 0 || column >= kDeviceColumns)
        return;
    if (m_device.size() <= row || m_device[row].size() <= column) {
        if (text.isEmpty())
            return;
        m_device.resize(kDeviceRows);
        m_device[row].resize(kDeviceColumns);
    }
    m_device[row][column] = text;
}

void TProtocolData_DE::clearEntries()
{
    Created = false;
    Rows.clear();
    m_edits.clear();
    m_checks.clear();
    m_device.clear();
}

bool operator==(const TProtocolData_DE &a, const TProtocolData_DE &b)
{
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

QString &TStructItemData::setting(ItemSetting s)
{
    switch (s) {
    case ItemSetting::Phase: return Phase;
    case ItemSetting::CrossSection: return CrossSection;
    case ItemSetting::WiringType: return WiringType;
    case ItemSetting::InsulationType: return InsulationType;
    case ItemSetting::CircuitBreaker: return CircuitBreaker;
    case ItemSetting::TripOutTime: return TripOutTime;
    case ItemSetting::RcdType: return RcdType;
    case ItemSetting::NominalCurrent: return NominalCurrent;
    case ItemSetting::DiffCurrent: break;
    }
    return DiffCurrent;
}

const QString &TStructItemData::setting(ItemSetting s) const
{
    return const_cast<TStructItemData *>(this)->setting(s);
}

void TStructItemData::clearSettings()
{
    for (int i = 0; i < kItemSettingCount; ++i)
        setting(ItemSetting(i)).clear();
}

void TStructItemData::clearReportData()
{
    ProtData_DE.clearEntries();
    for (TOpaqueProtocolData *block : {&ProtData, &ProtData_AN, &ProtData_NCIC, &ProtData_REBT,
                                       &ProtData_SINA, &ProtData_HD384, &ProtData_KEHE,
                                       &ProtData_PV, &ProtData_RS})
        *block = TOpaqueProtocolData();
}

} // namespace dv
