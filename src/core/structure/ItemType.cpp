/*
 * Describes each item type code through one table kept in ascending code order, and answers every
 * per-type question by a linear search of it. Codes the table lacks (18 to 21, 25 to 29, 43 and
 * any other) get nullptr from itemTypeInfo, and each function here then answers false, -1 or an
 * empty string. allItemTypes lists the codes in table order, which is why that order must stay
 * ascending.
 */
#include "ItemType.h"

#include <QList>

namespace dv {
namespace {

using F = ItemFamily;

// code, family, image, name list, label key, settings, locked
constexpr ItemTypeInfo kItemTypes[] = {
    {0, F::Root, -1, nullptr, nullptr, false, false},
    {1, F::General, 9, "OBJECT", "labObject_15", true, false},
    {2, F::General, 10, "BLOCK", "labBlock_15", true, false},
    {3, F::General, 11, "LIGHTNING_ROT", "labLightRod_15", false, false},
    {4, F::General, 12, "MPE", "labMPE_15", false, false},
    {5, F::General, 13, "FUSE", "labFuse_15", true, false},
    {6, F::General, 14, "RCD", "labRCD_15", true, false},
    {7, F::General, 15, "ELECTRODE", "labElectrode_15", false, false},
    {8, F::General, 16, "CONNECTION_EL", "labConnectionEl_15", false, false},
    {9, F::General, 17, "CONNECTION_MPE", "labConnectionMPE_15", false, false},
    {10, F::General, 18, "EARTHING", "labEarthing_15", false, false},
    {11, F::General, 19, "FLOR", "labFloor_15", false, false},
    {12, F::General, 20, "ROOM", "labRoom_15", false, false},
    {13, F::General, 21, "TABLE", "labTable_15", false, false},
    {14, F::GeneralAndAN, 71, "CONNECTION", "labConnection_15", false, false},
    {15, F::GeneralAndAN, 72, "INVERTER", "labInverter_15", false, false},
    {16, F::GeneralAndAN, 73, "PANEL", "labPanel_15", false, false},
    {17, F::GeneralAndAN, 74, "STRING", "labString_15", false, false},
    {22, F::Undefined, 22, nullptr, nullptr, false, false},
    {23, F::Measurement, 23, nullptr, nullptr, false, false},
    {24, F::Measurement, 62, nullptr, nullptr, false, true},
    {30, F::AN, 9, nullptr, nullptr, false, true},
    {31, F::AN, 10, nullptr, "labDistBoard_15", false, true},
    {32, F::AN, 55, nullptr, nullptr, false, true},
    {33, F::AN, 13, nullptr, "labCicuit_15", false, true},
    {34, F::AN, 42, nullptr, "labEarthCond_15", false, true},
    {35, F::AN, 43, nullptr, nullptr, false, true},
    {36, F::AN, 44, nullptr, "labWaterServ_15", false, true},
    {37, F::AN, 45, nullptr, "labOilServ_15", false, true},
    {38, F::AN, 46, nullptr, "labLightProt_15", false, true},
    {39, F::AN, 47, nullptr, "labGasServ_15", false, true},
    {40, F::AN, 48, nullptr, "labStructSteel_15", false, true},
    {41, F::AN, 49, nullptr, "labOtherServ_15", false, true},
    {42, F::AN, 50, nullptr, "labEarthElectr_15", false, true},
    {44, F::InstrumentLevel, 85, nullptr, nullptr, false, true},
    {45, F::InstrumentLevel, 86, nullptr, nullptr, false, true},
    {46, F::InstrumentLevel, 87, nullptr, nullptr, false, true},
    {47, F::InstrumentLevel, 88, nullptr, nullptr, false, true},
};

} // namespace

const ItemTypeInfo *itemTypeInfo(int type)
{
    for (const ItemTypeInfo &info : kItemTypes)
        if (info.code == type)
            return &info;
    return nullptr;
}

int ItemImage(int type)
{
    const ItemTypeInfo *info = itemTypeInfo(type);
    // Root is the only entry whose image is -1; an unknown code gives -1 as well.
    return info ? info->image : -1;
}

bool isMeasurementType(int type)
{
    // Decided by the two codes alone, not by the table's Measurement family.
    return type == ItemType::Measurement || type == ItemType::MeasurementCurve;
}

bool isUserAddableType(int type)
{
    const ItemTypeInfo *info = itemTypeInfo(type);
    // General covers codes 1 to 13 and GeneralAndAN 14 to 17; the undefined, measurement, AN and
    // instrument-level types cannot be added.
    return info && (info->family == F::General || info->family == F::GeneralAndAN);
}

bool isTypeChangeTarget(int type)
{
    const ItemTypeInfo *info = itemTypeInfo(type);
    // Adds the AN family (30 to 42) to the addable types; Undefined, the measurement types and the
    // instrument levels are never targets.
    return info && (info->family == F::General || info->family == F::GeneralAndAN || info->family == F::AN);
}

bool hasItemSettings(int type)
{
    const ItemTypeInfo *info = itemTypeInfo(type);
    // In the table this is true only for Object, Block, Fuse and RCD.
    return info && info->hasSettings;
}

QString itemNameListKey(int type)
{
    const ItemTypeInfo *info = itemTypeInfo(type);
    // An unknown code and a type without a section both give an empty string; the section names in
    // the table are plain ASCII, read as Latin-1.
    return info && info->nameList ? QString::fromLatin1(info->nameList) : QString();
}

const QList<int> &allItemTypes()
{
    // Built on the first call; a function-local static is initialised once even with concurrent
    // callers, and the returned reference stays valid for the program's life.
    static const QList<int> codes = [] {
        QList<int> out;
        for (const ItemTypeInfo &info : kItemTypes)
            out.append(info.code);
        return out;
    }();
    return codes;
}

} // namespace dv
