#pragma once
// Item type codes and what each type is: its family, its picture, the section of its name list,
// the language key of its label (its default name) and whether it carries electrical settings.
// The code is also the tag of the commands that add or choose the type.
#include <QList>
#include <QString>

namespace dv {

namespace ItemType {
inline constexpr int Root = 0;
inline constexpr int Object = 1;
inline constexpr int Block = 2;
inline constexpr int LightningRod = 3;
inline constexpr int MPE = 4;
inline constexpr int Fuse = 5;
inline constexpr int RCD = 6;
inline constexpr int Electrode = 7;
inline constexpr int ConnectionEl = 8;
inline constexpr int ConnectionMPE = 9;
inline constexpr int Earthing = 10;
inline constexpr int Floor = 11;
inline constexpr int Room = 12;
inline constexpr int Table = 13;
inline constexpr int Connection = 14;
inline constexpr int Inverter = 15;
inline constexpr int Panel = 16;
inline constexpr int String = 17;
inline constexpr int Undefined = 22;
inline constexpr int Measurement = 23;
inline constexpr int MeasurementCurve = 24;
inline constexpr int Object_AN = 30;
inline constexpr int DistributionBoard = 31;
inline constexpr int SubDistributionBoard = 32;
inline constexpr int Circuit_AN = 33;
inline constexpr int Cont_C_AN = 34;
inline constexpr int Cont_M_AN = 35;
inline constexpr int Cont_W_AN = 36;
inline constexpr int Cont_O_AN = 37;
inline constexpr int Cont_L_AN = 38;
inline constexpr int Cont_G_AN = 39;
inline constexpr int Cont_S_AN = 40;
inline constexpr int Cont_I_AN = 41;
inline constexpr int Cont_E_AN = 42;
inline constexpr int Evse = 44;
inline constexpr int Level1 = 45;
inline constexpr int Level2 = 46;
inline constexpr int Level3 = 47;
} // namespace ItemType

enum class ItemFamily {
    Root,
    General,      // built by the user
    GeneralAndAN, // built by the user, also used by the "_AN" family
    Undefined,    // from an instrument's own structure, not yet given a type
    Measurement,  // result nodes, created by a download
    AN,           // only in documents and downloads of this edition
    InstrumentLevel,
};

struct ItemTypeInfo
{
    int code;
    ItemFamily family;
    int image;              // picture index, -1 none
    const char *nameList;   // section of "StructureNames.ini" and registry value, or nullptr
    const char *labelKey;   // language key of the type's label, or nullptr
    bool hasSettings;       // carries the nine electrical settings
    bool locked;            // selected: no add and no delete commands
};

// nullptr for a code that is no item type.
const ItemTypeInfo *itemTypeInfo(int type);
// The picture of a type, -1 for any code without one.
int ItemImage(int type);
bool isMeasurementType(int type);
// Types the add commands create (the general family).
bool isUserAddableType(int type);
// Types an item may be changed into.
bool isTypeChangeTarget(int type);
// Types whose electrical settings can be edited (Object, Block, Fuse, RCD).
bool hasItemSettings(int type);
// The type's name-list section ("FUSE"), empty when it has none.
QString itemNameListKey(int type);
// Every item type code, ascending.
const QList<int> &allItemTypes();

} // namespace dv
