// The columns of the PV analysis table, group by group in table order. Each row reads like the
// column list it comes from: the header after the group text, then where the value comes from.
#include "PvAnalysisColumns.h"

namespace dv {
namespace {

using C = PvColumnDef;

// Used by the VOLT group, which has no group condition. The seven columns read values 1 to 7 with
// no state condition and no conversion.
const C kVolt[] = {
    {"  Uln [{Unit_V}]", "V1"}, {"  Ulpe [{Unit_V}]", "V2"}, {"  Unpe [{Unit_V}]", "V3"},
    {"  U21 [{Unit_V}]", "V4"}, {"  U1pe [{Unit_V}]", "V5"}, {"  U2pe [{Unit_V}]", "V6"},
    {"  f [{Unit_Hz}]", "V7"},
};
// Used by the ISO_PV group, whose group condition b2=24 is added to every column here, so "V1" is
// read as "V1 b2=24". Of the ISO values, it takes only 1, 11, 19 and 20.
const C kIsoPv[] = {
    {"  R [{Unit_MOhm}]", "V1"}, {"  Um [{Unit_V}]", "V11"}, {"  Uiso [{Unit_V}]", "V19"},
    {"  {text559} [{Unit_MOhm}]", "V20"},
};
// Same shape as the ISO_PV list, but under the group condition b2=26. It takes values 3 and 12
// where that list takes 1 and 11. Values 19 and 20 are shared.
const C kIsoMns[] = {
    {"  Roc- [{Unit_MOhm}]", "V3"}, {"  UmRoc [{Unit_V}]", "V12"}, {"  Uiso [{Unit_V}]", "V19"},
    {"  {text559} [{Unit_MOhm}]", "V20"},
};
// The ISO_PLS group has no group condition, so each column carries its own. The first four read
// values 2, 12, 19 and 20 under b2=25. The last four read values 4, 12, 19 and 20 under b2=27.
// Values 12, 19 and 20 therefore appear twice, once per state.
const C kIsoPls[] = {
    {"  Roc+ [{Unit_MOhm}]", "V2 b2=25"}, {"  UmRoc [{Unit_V}]", "V12 b2=25"},
    {"  Uiso [{Unit_V}]", "V19 b2=25"}, {"  {text559} [{Unit_MOhm}]", "V20 b2=25"},
    {"  Roc [{Unit_MOhm}]", "V4 b2=27"}, {"  UmRoc [{Unit_V}]", "V12 b2=27"},
    {"  Uiso [{Unit_V}]", "V19 b2=27"}, {"  {text559} [{Unit_MOhm}]", "V20 b2=27"},
};
// Value 7 feeds ten per-pair columns and one plain "R" column. Each pair column sits under one
// state of byte 2 from 14 to 23 and goes through ToBaseUnitNumber. Value 1 carries b2!=24 and
// value 19 carries b2=24, so for any one state byte at most one of the two conditions holds. The
// seven "Um" columns read values 11 and 13 to 18 under identical headers, so only their position
// tells them apart.
const C kRIso[] = {
    {"  Rln [{Unit_MOhm}]", "V1 b2!=24"}, {"  Rlpe [{Unit_MOhm}]", "V5"}, {"  Rnpe [{Unit_MOhm}]", "V6"},
    {"  R L1N [{Unit_MOhm}]", "V7 b2=14 conv"}, {"  R L2N [{Unit_MOhm}]", "V7 b2=15 conv"},
    {"  R L3N [{Unit_MOhm}]", "V7 b2=16 conv"}, {"  R L1PE [{Unit_MOhm}]", "V7 b2=17 conv"},
    {"  R L2PE [{Unit_MOhm}]", "V7 b2=18 conv"}, {"  R L3PE [{Unit_MOhm}]", "V7 b2=19 conv"},
    {"  R NPE [{Unit_MOhm}]", "V7 b2=20 conv"}, {"  R L1L2 [{Unit_MOhm}]", "V7 b2=21 conv"},
    {"  R L1L3 [{Unit_MOhm}]", "V7 b2=22 conv"}, {"  R L2L3 [{Unit_MOhm}]", "V7 b2=23 conv"},
    {"  R [{Unit_MOhm}]", "V7"}, {"  R12 [{Unit_MOhm}]", "V8"}, {"  R13 [{Unit_MOhm}]", "V9"},
    {"  R23 [{Unit_MOhm}]", "V10"},
    {"  Um [{Unit_V}]", "V11"}, {"  Um [{Unit_V}]", "V13"}, {"  Um [{Unit_V}]", "V14"},
    {"  Um [{Unit_V}]", "V15"}, {"  Um [{Unit_V}]", "V16"}, {"  Um [{Unit_V}]", "V17"},
    {"  Um [{Unit_V}]", "V18"},
    {"  Uiso [{Unit_V}]", "V19 b2=24"}, {"  {text559} [{Unit_MOhm}]", "V20"},
    {"  PI ", "V22"}, {"  DAR ", "V23"}, {"  R60 ", "V24"},
};
// Values 1 and 3 each get a plain column plus three line columns, under b2=10-12 and b2=7-9
// respectively. Values 7 to 12 each get three line columns under b2=13, 14 and 15, then a plain
// column further down. The three "_Uc" line columns all read value 4 with no condition, so they
// repeat the plain "Uc" value. Sources 25 and 26 are texts, not numbers.
const C kRcd[] = {
    {"  I [{Unit_mA}]", "V1"},
    {"_I L1/PE  I [{Unit_mA}]", "V1 b2=10"}, {"_I L2/PE  I [{Unit_mA}]", "V1 b2=11"},
    {"_I L3/PE  I [{Unit_mA}]", "V1 b2=12"},
    {"  Uci [{Unit_V}]", "V2"},
    {"  t [{Unit_ms}]", "V3"},
    {"_t L1/PE  t [{Unit_ms}]", "V3 b2=7"}, {"_t L2/PE  t [{Unit_ms}]", "V3 b2=8"},
    {"_t L3/PE  t [{Unit_ms}]", "V3 b2=9"},
    {" L1/PE  t1 [{Unit_ms}]", "V7 b2=13"}, {" L2/PE  t1 [{Unit_ms}]", "V7 b2=14"}, {" L3/PE  t1 [{Unit_ms}]", "V7 b2=15"},
    {" L1/PE  t2 [{Unit_ms}]", "V8 b2=13"}, {" L2/PE  t2 [{Unit_ms}]", "V8 b2=14"}, {" L3/PE  t2 [{Unit_ms}]", "V8 b2=15"},
    {" L1/PE  t3 [{Unit_ms}]", "V9 b2=13"}, {" L2/PE  t3 [{Unit_ms}]", "V9 b2=14"}, {" L3/PE  t3 [{Unit_ms}]", "V9 b2=15"},
    {" L1/PE  t4 [{Unit_ms}]", "V10 b2=13"}, {" L2/PE  t4 [{Unit_ms}]", "V10 b2=14"}, {" L3/PE  t4 [{Unit_ms}]", "V10 b2=15"},
    {" L1/PE  t5 [{Unit_ms}]", "V11 b2=13"}, {" L2/PE  t5 [{Unit_ms}]", "V11 b2=14"}, {" L3/PE  t5 [{Unit_ms}]", "V11 b2=15"},
    {" L1/PE  t6 [{Unit_ms}]", "V12 b2=13"}, {" L2/PE  t6 [{Unit_ms}]", "V12 b2=14"}, {" L3/PE  t6 [{Unit_ms}]", "V12 b2=15"},
    {"  Uc [{Unit_V}]", "V4"},
    {"_Uc L1/PE  Uc [{Unit_V}]", "V4"}, {"_Uc L2/PE  Uc [{Unit_V}]", "V4"}, {"_Uc L3/PE  Uc [{Unit_V}]", "V4"},
    {"  Uc1 [{Unit_V}]", "V5"}, {"  Uc2 [{Unit_V}]", "V6"},
    {"  t1 [{Unit_ms}]", "V7"}, {"  t2 [{Unit_ms}]", "V8"}, {"  t3 [{Unit_ms}]", "V9"},
    {"  t4 [{Unit_ms}]", "V10"}, {"  t5 [{Unit_ms}]", "V11"}, {"  t6 [{Unit_ms}]", "V12"},
    {"  t [{Unit_ms}]", "V13"}, {"  t [{Unit_ms}]", "V14"}, {"  t [{Unit_ms}]", "V15"}, {"  t [{Unit_ms}]", "V16"},
    {"  Id [{Unit_mA}]", "V17"}, {"  Id [{Unit_mA}]", "V18"},
    {"  Rl [{Unit_Ohm}]", "V21"}, {"  Rl1 [{Unit_Ohm}]", "V22"}, {"  Rl2 [{Unit_Ohm}]", "V23"},
    {"  Idn [{Unit_mA}]", "V24"}, {"  {Quant_type} ", "T25"}, {"  {Quant_mult} ", "T26"},
    {"  Ulim [{Unit_V}]", "V27"}, {"  Rlim [{Unit_Ohm}]", "V28"},
};
// The loop groups share their columns; only the sub-functions and the conversions differ.
const C kZLoop[] = {
    {"  Z [{Unit_Ohm}]", "V1"},
    {"  L1/PE Z [{Unit_Ohm}]", "V1"}, {"  L2/PE Z [{Unit_Ohm}]", "V1"}, {"  L3/PE Z [{Unit_Ohm}]", "V1"},
    {"  Isc [{Unit_A}]", "V2"}, {"  Z1 [{Unit_Ohm}]", "V3"}, {"  Isc1 [{Unit_A}]", "V4"},
    {"  Z [{Unit_Ohm}]", "V5"}, {"  Isc2 [{Unit_A}]", "V6"}, {"  R [{Unit_Ohm}]", "V7"},
    {"  Xl [{Unit_Ohm}]", "V8"}, {"  {text582} ", "T9"}, {"  {text536} [{Unit_A}]", "V10"},
    {"  {text537} [{Unit_ms}]", "V11"}, {"  {text559} [{Unit_A}]", "V12 conv"},
    {"  {text559} [{Unit_Ohm}]", "V13"},
    {"  IscMaxLPE [{Unit_A}]", "V14"}, {"  IscMinLPE [{Unit_A}]", "V15"}, {"  IscStd [{Unit_A}]", "V16"},
    {"  Ub [{Unit_V}]", "V17"},
};
// Used under the group condition b2=4,9-11. Compared with the Z-LOOP list, it adds "conv" to
// values 2, 4, 6 and 14 to 16, so those currents go through ToBaseUnitNumber here. Value 12 is
// converted in both lists.
const C kZsRcd[] = {
    {"  Z [{Unit_Ohm}]", "V1"},
    {"  L1/PE Z [{Unit_Ohm}]", "V1"}, {"  L2/PE Z [{Unit_Ohm}]", "V1"}, {"  L3/PE Z [{Unit_Ohm}]", "V1"},
    {"  Isc [{Unit_A}]", "V2 conv"}, {"  Z1 [{Unit_Ohm}]", "V3"}, {"  Isc1 [{Unit_A}]", "V4 conv"},
    {"  Z [{Unit_Ohm}]", "V5"}, {"  Isc2 [{Unit_A}]", "V6 conv"}, {"  R [{Unit_Ohm}]", "V7"},
    {"  Xl [{Unit_Ohm}]", "V8"}, {"  {text582} ", "T9"}, {"  {text536} [{Unit_A}]", "V10"},
    {"  {text537} [{Unit_ms}]", "V11"}, {"  {text559} [{Unit_A}]", "V12 conv"},
    {"  {text559} [{Unit_Ohm}]", "V13"},
    {"  IscMaxLPE [{Unit_A}]", "V14 conv"}, {"  IscMinLPE [{Unit_A}]", "V15 conv"},
    {"  IscStd [{Unit_A}]", "V16 conv"}, {"  Ub [{Unit_V}]", "V17"},
};
// Value 1 feeds a plain "Z" column and six pair columns, one per state b2=3 to 8. Source 5 is a
// text. Value 8 is the only one passed through ToBaseUnitNumber.
const C kZLine[] = {
    {"  Z [{Unit_Ohm}]", "V1"},
    {"  L1/N Z [{Unit_Ohm}]", "V1 b2=3"}, {"  L2/N Z [{Unit_Ohm}]", "V1 b2=4"},
    {"  L3/N Z [{Unit_Ohm}]", "V1 b2=5"}, {"  L1/L2 Z [{Unit_Ohm}]", "V1 b2=6"},
    {"  L1/L3 Z [{Unit_Ohm}]", "V1 b2=7"}, {"  L2/L3 Z [{Unit_Ohm}]", "V1 b2=8"},
    {"  Isc [{Unit_A}]", "V2"}, {"  R [{Unit_Ohm}]", "V3"}, {"  Xl [{Unit_Ohm}]", "V4"},
    {"  {text582} ", "T5"}, {"  {text536} [{Unit_A}]", "V6"}, {"  {text537} [{Unit_ms}]", "V7"},
    {"  {text559} [{Unit_A}]", "V8 conv"}, {"  {text559} [{Unit_Ohm}]", "V9"},
    {"  IscMaxLN [{Unit_A}]", "V10"}, {"  IscMinLN [{Unit_A}]", "V11"}, {"  IscMax3ph [{Unit_A}]", "V12"},
    {"  IscMim3ph [{Unit_A}]", "V13"}, {"  IscMax2ph [{Unit_A}]", "V14"}, {"  IscMin2ph [{Unit_A}]", "V15"},
    {"  IscStd [{Unit_A}]", "V16"},
};
// The literal group "dU" reads the same ZLINE record as the Z-LINE group. It takes values 17 to
// 19, the ones after the values 1 to 16 that the Z-LINE list reads.
const C kDU[] = {
    {"  dU_lim [%]", "V17"}, {"  dU[%]", "V18"}, {"  Z_ref [{Unit_Ohm}]", "V19"},
};
// Used by R-LowOhm under the group condition b0=1. The CONT group, under b0=0, uses the same
// columns except Rpl and Rmi (values 3 and 4), so a change to a shared column belongs in both
// lists. Neither list reads value 1.
const C kRLowOhm[] = {
    {"  R [{Unit_Ohm}]", "V2"}, {"  Rpl [{Unit_Ohm}]", "V3"}, {"  Rmi [{Unit_Ohm}]", "V4"},
    {"  {text559} [{Unit_Ohm}]", "V5"}, {"  Rpe [{Unit_Ohm}]", "V6"}, {"  {text598} [{Unit_Ohm}]", "V7"},
    {"  {text536} [{Unit_A}]", "V8"}, {"  Uc [{Unit_V}]", "V9"}, {"  Lim_Re [{Unit_Ohm}]", "V10"},
    {"  Re_DB [{Unit_Ohm}]", "V11"}, {"  Rpe_Cal [{Unit_Ohm}]", "V12"}, {"  Rpe_Lim [{Unit_Ohm}]", "V13"},
};
// The R-LowOhm list without values 3 and 4. The two groups share the CONT record and are told
// apart only by b0.
const C kCont[] = {
    {"  R [{Unit_Ohm}]", "V2"}, {"  {text559} [{Unit_Ohm}]", "V5"}, {"  Rpe [{Unit_Ohm}]", "V6"},
    {"  {text598} [{Unit_Ohm}]", "V7"}, {"  {text536} [{Unit_A}]", "V8"}, {"  Uc [{Unit_V}]", "V9"},
    {"  Lim_Re [{Unit_Ohm}]", "V10"}, {"  Re_DB [{Unit_Ohm}]", "V11"}, {"  Rpe_Cal [{Unit_Ohm}]", "V12"},
    {"  Rpe_Lim [{Unit_Ohm}]", "V13"},
};
// Rc and Rp are headed in kOhm while the other resistances are in Ohm. The "ro" header joins two
// unit keys inside one bracket.
const C kEarth[] = {
    {"  R [{Unit_Ohm}]", "V1"}, {"  Re [{Unit_Ohm}]", "V2"}, {"  Rc [{Unit_kOhm}]", "V3"},
    {"  Rp [{Unit_kOhm}]", "V4"}, {"  {text559} [{Unit_Ohm}]", "V5"}, {"  ro [{Unit_Ohm}{Unit_m}]", "V6"},
    {"  Dist [{Unit_m}]", "V7"},
};
// Values 1 and 2 are headed in mA and values 3 and 4 in A. No column is converted, so each is
// written as read.
const C kCurrent[] = {
    {"  I [{Unit_mA}]", "V1"}, {"  {text559} [{Unit_mA}]", "V2"}, {"  I1 [{Unit_A}]", "V3"},
    {"  I2 [{Unit_A}]", "V4"},
};
// Both columns come from the SENSOR record. No conversion or condition applies.
const C kIllum[] = {
    {"  E [{Unit_lux}]", "V1"}, {"  {text559} [{Unit_lux}]", "V2"},
};
// Used by the VOLTAGE group on VOLT_TO, which has containsRule set. A value holding the
// placeholder anywhere therefore counts as missing.
const C kVoltage[] = {
    {"  U [{Unit_V}]", "V1"}, {"  f [{Unit_Hz}]", "V2"},
};
// Insulation-resistance group, also under containsRule. "tm" and "AVG" have no unit bracket, so
// their header ends in a blank after the name.
const C kInsulRes[] = {
    {"  R [{Unit_Ohm}]", "V1"}, {"  U [{Unit_V}]", "V2"}, {"  I [{Unit_A}]", "V3"}, {"  C [F]", "V4"},
    {"  Rmax [{Unit_Ohm}]", "V5"}, {"  Rmin [{Unit_Ohm}]", "V6"}, {"  Un [{Unit_V}]", "V7"},
    {"  tm ", "V8"}, {"  AVG ", "V9"}, {"  HiLim [{Unit_Ohm}]", "V10"},
};
// The first four columns match the insulation list in header and source. From value 5 on, the two
// lists read different quantities.
const C kDiagnTest[] = {
    {"  R [{Unit_Ohm}]", "V1"}, {"  U [{Unit_V}]", "V2"}, {"  I [{Unit_A}]", "V3"}, {"  C [F]", "V4"},
    {"  R1 [{Unit_Ohm}]", "V5"}, {"  R2 [{Unit_Ohm}]", "V6"}, {"  R3 [{Unit_Ohm}]", "V7"},
    {"  DAR ", "V8"}, {"  PI ", "V9"}, {"  DD ", "V10"}, {"  Un [{Unit_V}]", "V11"}, {"  tm ", "V12"},
    {"  t1 [{Unit_s}]", "V13"}, {"  t2 [{Unit_s}]", "V14"}, {"  t3 [{Unit_s}]", "V15"}, {"  AVG ", "V16"},
};
// Step-voltage group under containsRule. R1 to R5 and U1 to U5 take values 5 to 14, and Um1 to Um5
// take values 17 to 21.
const C kStepVolt[] = {
    {"  R [{Unit_Ohm}]", "V1"}, {"  U [{Unit_V}]", "V2"}, {"  I [{Unit_A}]", "V3"}, {"  C [F]", "V4"},
    {"  R1 [{Unit_Ohm}]", "V5"}, {"  R2 [{Unit_Ohm}]", "V6"}, {"  R3 [{Unit_Ohm}]", "V7"},
    {"  R4 [{Unit_Ohm}]", "V8"}, {"  R5 [{Unit_Ohm}]", "V9"},
    {"  U1 [{Unit_V}]", "V10"}, {"  U2 [{Unit_V}]", "V11"}, {"  U3 [{Unit_V}]", "V12"},
    {"  U4 [{Unit_V}]", "V13"}, {"  U5 [{Unit_V}]", "V14"},
    {"  U [{Unit_V}]", "V2"}, {"  tm ", "V16"},
    {"  Um1 [{Unit_V}]", "V17"}, {"  Um2 [{Unit_V}]", "V18"}, {"  Um3 [{Unit_V}]", "V19"},
    {"  Um4 [{Unit_V}]", "V20"}, {"  Um5 [{Unit_V}]", "V21"}, {"  AVG ", "V22"},
};
// Withstand group under containsRule. The headers for values 6, 7 and 9 carry no unit key.
const C kWithVolt[] = {
    {"  U [{Unit_V}]", "V1"}, {"  I [{Unit_A}]", "V2"}, {"  Un_start [{Unit_V}]", "V3"},
    {"  Un_stop [{Unit_V}]", "V4"}, {"  Itrigg [{Unit_A}]", "V5"}, {"  Tstep/Tramp ", "V6"},
    {"  Tend ", "V7"}, {"  tm ", "V8"}, {"  Tstart ", "V9"},
};
// Shared by two groups, CONTVOLT and STEPVOLT, each on its own record. Editing this list changes
// both parts of the table.
const C kContVolt[] = {
    {"  U [{Unit_V}]", "V1"}, {"  Um [{Unit_V}]", "V2"}, {"  Iset [{Unit_A}]", "V3"},
    {"  Igen [{Unit_A}]", "V4"}, {"  Iflt [{Unit_A}]", "V5"}, {"  Rinp [{Unit_Ohm}]", "V6"},
    {"  Ulim [{Unit_V}]", "V7"},
};
// The resistances, Ix and the range column go through ToBaseUnitNumber. Ux, the text560 column,
// the duration and the temperatures are written as read. The range, text560 and duration headers
// have no blank before their bracket.
const C kResist[] = {
    {"  Rx [{Unit_Ohm}]", "V1 conv"}, {"  R+ [{Unit_Ohm}]", "V2 conv"}, {"  R- [{Unit_Ohm}]", "V3 conv"},
    {"  Ux [{Unit_V}]", "V4"}, {"  Ix [{Unit_A}]", "V5 conv"}, {"  {Range_15}[{Unit_Ohm}]", "V6 conv"},
    {"  {text560}[{Unit_A}]", "V7"}, {"  {Duration_15}[{Unit_s}]", "V8"}, {"  Amb [°C]", "V9"},
    {"  Ref [°C]", "V10"}, {"  Upper Limit [{Unit_Ohm}]", "V11"}, {"  Lower Limit [{Unit_Ohm}]", "V12"},
};
// Same headers as the VOLTAGE list, but on the VOLT_MICRO record and without containsRule. Its
// group reuses the name Funct_VOLT, so two groups show the same group text and differ only in
// their record.
const C kVoltMicro[] = {
    {"  U [{Unit_V}]", "V1"}, {"  f [{Unit_Hz}]", "V2"},
};
// The phase currents and the P, Q and S values of each phase and of the total go through
// ToBaseUnitNumber; the rest are written plain. Values 23, 26, 30, 33 and 37 are not read. Each
// THD quantity appears twice under the same name, once in percent and once in V or A.
const C kUIf[] = {
    {"  U1 [{Unit_V}]", "V1"}, {"  U2 [{Unit_V}]", "V2"}, {"  U12 [{Unit_V}]", "V3"},
    {"  U23 [{Unit_V}]", "V4"}, {"  U31 [{Unit_V}]", "V5"},
    {"  I1 [{Unit_A}]", "V6 conv"}, {"  I2 [{Unit_A}]", "V7 conv"}, {"  I3 [{Unit_A}]", "V8 conv"},
    {"  fiU1 [°]", "V9"}, {"  fiU2 [°]", "V10"}, {"  fiU12 [°]", "V11"}, {"  fiU23 [°]", "V12"},
    {"  fiU31 [°]", "V13"}, {"  fiI1 [°]", "V14"}, {"  fiI2 [°]", "V15"}, {"  fiI3 [°]", "V16"},
    {"  fiUI1 [°]", "V17"}, {"  fiUI2 [°]", "V18"}, {"  fiI12 [°]", "V19"},
    {"  f [{Unit_Hz}]", "V20"},
    {"  P1 [{Unit_kW}]", "V21 conv"}, {"  Q1 [{Unit_kVAR}]", "V22 conv"}, {"  S1 [{Unit_VA}]", "V24 conv"},
    {"  PF1", "V25"}, {"  cosfi1 ", "V27"},
    {"  P2 [{Unit_kW}]", "V28 conv"}, {"  Q2 [{Unit_kVAR}]", "V29 conv"}, {"  S2 [{Unit_VA}]", "V31 conv"},
    {"  PF2", "V32"}, {"  cosfi2 ", "V34"},
    {"  Ptot [{Unit_kW}]", "V35 conv"}, {"  Qtot [{Unit_kVAR}]", "V36 conv"}, {"  Stot [{Unit_VA}]", "V38 conv"},
    {"  PFtot", "V39"},
    {"  thdU1 [{Unit_%}]", "V40"}, {"  thdU1 [{Unit_V}]", "V41"}, {"  thdI1 [{Unit_%}]", "V42"},
    {"  thdI1 [{Unit_A}]", "V43"}, {"  thdU2 [{Unit_%}]", "V44"}, {"  thdU2 [{Unit_V}]", "V45"},
    {"  thdI2 [{Unit_%}]", "V46"}, {"  thdI2 [{Unit_A}]", "V47"}, {"  thdI3 [{Unit_%}]", "V48"},
    {"  thdI3 [{Unit_A}]", "V49"}, {"  thdU12 [{Unit_%}]", "V50"}, {"  thdU12 [{Unit_V}]", "V51"},
    {"  thdU23 [{Unit_%}]", "V52"}, {"  thdU23 [{Unit_V}]", "V53"}, {"  thdU31 [{Unit_%}]", "V54"},
    {"  thdU31 [{Unit_V}]", "V55"},
};
// The POWER group under b0=0. Like the ENERGY, HARMONICS and SCOPE groups on the same record, its
// group sets the forcedPanel flag.
const C kPower[] = {
    {"  P [{Unit_W}]", "V1"}, {"  S [{Unit_VA}]", "V2"}, {"  Q [{Unit_Var}]", "V3"}, {"  PF", "V4"},
    {"  THD_U [{Unit_%}]", "V5"}, {"  THD_I [{Unit_A}]", "V6"},
};
// The ENERGY group has no group condition. Only its P column carries one (b0=1), and the time
// column is text 9.
const C kEnergy[] = {
    {"  E+ [{Unit_Wh}]", "V7"}, {"  E- [{Unit_Wh}]", "V8"}, {"  P [{Unit_W}]", "V1 b0=1"}, {"  Time", "T9"},
};
// The HARMONICS group, under b0=2, repeats the two THD columns of the POWER list. Its harmonics
// flag appends the Uh and Ih columns after these two.
const C kHarmonics[] = {
    {"  THD_U [{Unit_%}]", "V5"}, {"  THD_I [{Unit_A}]", "V6"},
};
// "scopeU" and "scopeI" are list columns from the source notation, not numbered values. They
// follow the two single values 10 and 11.
const C kScope[] = {
    {"  Uef [{Unit_V}]", "V10"}, {"  Ief [{Unit_A}]", "V11"}, {"  (U1 ... Un) [{Unit_V}]", "scopeU"},
    {"  (I1 ... In) [{Unit_A}]", "scopeI"},
};
// Every SOLAR group, this one included, sets forcedCurrentVoltage. The power columns (values 3, 6,
// 7 and 9) are converted; the percentages are not.
const C kPanel[] = {
    {"  Ustc [{Unit_V}]", "V1"}, {"  Istc [{Unit_A}]", "V2"}, {"  Pstc [{Unit_W}]", "V3 conv"},
    {"  Umeas [{Unit_V}]", "V4"}, {"  Imeas [{Unit_A}]", "V5"}, {"  Pmeas [{Unit_W}]", "V6 conv"},
    {"  Pstc_max [{Unit_W}]", "V7 conv"}, {"  Pstc_efi [%]", "V8"}, {"  P_theo [{Unit_W}]", "V9 conv"},
    {"  P_efi [%]", "V10"},
};
// Under the group condition b0=1, this group reads values 16 to 19. The UI list reads the same
// four values under its own column condition b0=4.
const C kUoIsc[] = {
    {"  Uoc_stc [{Unit_V}]", "V16"}, {"  Isc_stc [{Unit_A}]", "V17"}, {"  Uoc_meas [{Unit_V}]", "V18"},
    {"  Isc_meas [{Unit_A}]", "V19"},
};
// The UI group has no group condition. The four open-circuit columns and the six curve columns
// carry b0=4, while the MPP columns for values 20 to 25 carry none. Only the two Pmpp columns are
// converted.
const C kUI[] = {
    {"  Uoc_stc [{Unit_V}]", "V16 b0=4"}, {"  Isc_stc [{Unit_A}]", "V17 b0=4"},
    {"  Uoc_meas [{Unit_V}]", "V18 b0=4"}, {"  Isc_meas [{Unit_A}]", "V19 b0=4"},
    {"  Umpp_stc [{Unit_V}]", "V20"}, {"  Impp_stc [{Unit_A}]", "V21"},
    {"  Pmpp_stc [{Unit_W}]", "V22 conv"}, {"  Umpp_meas [{Unit_V}]", "V23"},
    {"  Impp_meas [{Unit_A}]", "V24"}, {"  Pmpp_meas [{Unit_W}]", "V25 conv"},
    {"  Graph U [{Unit_V}]", "curve U b0=4"}, {"  Graph I [{Unit_A}]", "curve I b0=4"}, {"  Graph P [{Unit_W}]", "curve P b0=4"},
    {"  Graph Ustc [{Unit_V}]", "curve Ustc b0=4"}, {"  Graph Istc [{Unit_A}]", "curve Istc b0=4"},
    {"  Graph Pstc [{Unit_W}]", "curve Pstc b0=4"},
};
// The efficiency column is written without its last character ("strip"). The two power columns are
// converted.
const C kInvert[] = {
    {"  Udc [{Unit_V}]", "V26"}, {"  Uac [{Unit_V}]", "V27"}, {"  Idc [{Unit_A}]", "V28"},
    {"  Iac [{Unit_A}]", "V29"}, {"  Pdc [{Unit_W}]", "V30 conv"}, {"  Pac [{Unit_W}]", "V31 conv"},
    {"  Inv_efi [%]", "V32 strip"},
};
// Only the irradiance is converted; the cell temperature is written as read.
const C kEnv[] = {
    {"  Irr [W/m2]", "V11 conv"}, {"  Tcell [°C]", "V12"},
};
// The literal "Module" group takes the name from text 53, then values 54 to 64 except 59. Pmax is
// the only converted value.
const C kModule[] = {
    {"  Name ", "T53"}, {"  Pmax [{Unit_W}]", "V54 conv"}, {"  Umpp [{Unit_V}]", "V55"},
    {"  Impp [{Unit_A}]", "V56"}, {"  Uoc [{Unit_V}]", "V57"}, {"  Isc [{Unit_A}]", "V58"},
    {"  NOCT [°C]", "V60"}, {"  alfa [mA/°C]", "V61"}, {"  beta [V/°C]", "V62"}, {"  gama [%/°C]", "V63"},
    {"  Rs [{Unit_Ohm}]", "V64"},
};
// The group text is the literal "Mod.Ser.", so the single column's header adds nothing after it.
// The column takes text 69.
const C kModSer[] = {{"", "T69"}};
// Built like the series list, but under the literal "Mod.Par." with text 70.
const C kModPar[] = {{"", "T70"}};

using S = SubRecord;
// name, literal, record, group condition, contains rule, forced (current-voltage, panel), harmonics
const PvGroupDef kGroups[] = {
    {"Funct_VOLT", false, S::VOLT, "", false, false, false, false, kVolt},
    {"Funct_ISO_PV", false, S::ISO, "b2=24", false, false, false, false, kIsoPv},
    {"Funct_ISO_MNS", false, S::ISO, "b2=26", false, false, false, false, kIsoMns},
    {"Funct_ISO_PLS", false, S::ISO, "", false, false, false, false, kIsoPls},
    {"Funct_R-ISO", false, S::ISO, "", false, false, false, false, kRIso},
    {"labRCD_15", false, S::RCD, "", false, false, false, false, kRcd},
    {"Funct_Z-LOOP", false, S::ZLOOP, "b2=0-3,5-8", false, false, false, false, kZLoop},
    {"Funct_ZsRCD", false, S::ZLOOP, "b2=4,9-11", false, false, false, false, kZsRcd},
    {"Funct_Z-LINE", false, S::ZLINE, "", false, false, false, false, kZLine},
    {"dU", true, S::ZLINE, "", false, false, false, false, kDU},
    {"Funct_R-LowOhm", false, S::CONT, "b0=1", false, false, false, false, kRLowOhm},
    {"Funct_CONT", false, S::CONT, "b0=0", false, false, false, false, kCont},
    {"Funct_EARTH", false, S::EARTH, "", false, false, false, false, kEarth},
    {"Funct_CURRENT", false, S::CURRENT, "", false, false, false, false, kCurrent},
    {"Funct_ILLUM", false, S::SENSOR, "", false, false, false, false, kIllum},
    {"Funct_VOLTAGE", false, S::VOLT_TO, "", true, false, false, false, kVoltage},
    {"Funct_INSUL-RES", false, S::ISO_TO, "", true, false, false, false, kInsulRes},
    {"Funct_DIAGN-TEST", false, S::DIAGN_TO, "", true, false, false, false, kDiagnTest},
    {"Funct_STEP-VOLT", false, S::STEPV_TO, "", true, false, false, false, kStepVolt},
    {"Funct_WITH-VOLT", false, S::WITHST_TO, "", true, false, false, false, kWithVolt},
    {"Funct_CONTVOLT", false, S::CONTVOLT, "", false, false, false, false, kContVolt},
    {"Funct_STEPVOLT", false, S::STEPVOLT, "", false, false, false, false, kContVolt},
    {"Funct_RESIST", false, S::RES_MICRO, "", false, false, false, false, kResist},
    {"Funct_VOLT", false, S::VOLT_MICRO, "", false, false, false, false, kVoltMicro},
    {"Funct_UIf", false, S::UIf, "", false, false, false, false, kUIf},
    {"Funct_POWER", false, S::POWER, "b0=0", false, false, true, false, kPower},
    {"Funct_ENERGY", false, S::POWER, "", false, false, true, false, kEnergy},
    {"Funct_HARMONICS", false, S::POWER, "b0=2", false, false, true, true, kHarmonics},
    {"Funct_SCOPE", false, S::POWER, "", false, false, true, false, kScope},
    {"Funct_PANEL", false, S::SOLAR, "", false, true, false, false, kPanel},
    {"Funct_UoIsc", false, S::SOLAR, "b0=1", false, true, false, false, kUoIsc},
    {"Funct_UI", false, S::SOLAR, "", false, true, false, false, kUI},
    {"Funct_INVERT", false, S::SOLAR, "", false, true, false, false, kInvert},
    {"Funct_ENV", false, S::SOLAR, "", false, true, false, false, kEnv},
    {"Module", true, S::SOLAR, "", false, true, false, false, kModule},
    {"Mod.Ser.", true, S::SOLAR, "", false, true, false, false, kModSer},
    {"Mod.Par.", true, S::SOLAR, "", false, true, false, false, kModPar},
};

} // namespace

// Returns a view over the static group table, which stays valid for the whole run. The order of
// the span is the group order of the analysis table.
std::span<const PvGroupDef> pvAnalysisGroups() { return kGroups; }

} // namespace dv
