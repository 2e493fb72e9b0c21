#include "StructItemData.h"

namespace dv {

void TProtocolData_DE::clearDeviceArr()
{
    for (auto &row : DeviceArr)
        row.fill(QString());
}

void TProtocolData_DE::clearEntries()
{
    Created = false;
    EditTexts.fill(QString());
    CheckFlags.fill(0);
    Rows.clear();
    clearDeviceArr();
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
