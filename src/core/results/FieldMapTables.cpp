// The field maps, sub-function tables and status tables of every function code. The notation is
// described in FieldMap.h; each row reads like the code table it comes from.
#include "FieldMap.h"

#include <QHash>

namespace dv {
namespace {

// Every code listed in one entry shares the FieldMap parsed from its rules. That map's codes list
// keeps all of them, so a condition such as code=2 or code=102 can still tell the codes of a pair
// apart inside the shared rules, as the 2/102 entry does.
struct Row
{
    // Each code is indexed to this entry's map in Tables::mapIndex. A code listed in two entries
    // ends up with the later one, because QHash::insert replaces an existing key.
    std::initializer_list<int> codes;
    // After the spaces are removed, each letter takes only the one digit after it, so aliases can
    // name only state bytes 0 to 9. A condition whose name is a letter not listed here makes the
    // entry fail to parse.
    const char *aliases; // state-byte letters used in conditions: "s2 t1" = s is b2, t is b1
    // Parsed by parseFieldMap after all whitespace is stripped, with items split at ";" and
    // alternatives at "|", so brace tables inside may use only "," and ":". A malformed item does
    // not throw: the entry's FieldMap keeps the rules read before it and carries the message in
    // error.
    const char *rules;
};

// The RCD test kinds by translated sub-function (both RCD families):
// trip time 0,7-9; trip current 1,10-12; automatic 2,13-15; contact voltage 3-6.
const Row kRows[] = {
    // ---- text protocol -------------------------------------------------------------------
    {{40}, "", "3: b0{1:0,2:1}; 4: b2/st; 5: V1; 6: V2"},
    {{41}, "", "3: x; 4: b0/st; 5: V3; 6: V4; 7: V1; 8: V2; 9: b1/sys"},
    {{42}, "", "3: x; 4: b1/st; 5: V3; 6: T4; 7: V1; 8: V2; 9: V5"},
    {{43}, "", "3: x; 4: b0/st; 5: T1; 6: x"},
    {{51}, "", "3: x; 4: b0/st; 5: b1/sys; 6: b2{0-2:0-2};"
               "7: b1=2? V4 | V1; 8: b1=2? V5! | V2!; 9: b1=2? V6! | V3!; 10: V7"},
    {{52}, "s2", "b1:=1; 3: b2/sub; 4: b0/st; 5: T5; 6: V6(FUSE_I); 7: V7(FUSE_t); 8: var? V9 | V8;"
                 "9: V1(Z); 10: V2(Isc);"
                 "11: s=10-15,17? V17(dU_lim) | s=0,3-8? V20(Isc038);"
                 "12: s=10-15,17? V18(dU) | s=0,3-8? V21(Isc076);"
                 "13: s=10-15,17? V19(Z_ref) | s=0,3-8? V22(Isc115)"},
    {{53}, "s2", "b1:=1; 3: b2/sub; 4: b0/st; 5: T9; 6: V10(FUSE_I); 7: V11(FUSE_t); 8: var? V13 | V12;"
                 "9: V1(Z); 10: V2(Isc); 11: V7(R); 12: V8(Xl)"},
    {{54}, "s2", "b1:=1; 3: b2/sub; 4: b0/st; 5: V24(Idn); 6: T25;"
                 "7: s=0,7-9? T26 | V27;"
                 "8: s=0,7-9? V27 | s=1,10-12? V1(I) | s=2,13-15? V9(t1_0) | s=3-6? V4;"
                 "9: s=0,7-9? V3(t) | s=1,10-12? V2 | s=2,13-15? V10(t1_180) | s=3-6? V21;"
                 "10: s=0,7-9? V4 | s=1,10-12? V3(t) | s=2,13-15&P>1? V13(t2_0) | s=2,13-15? V11(t5_0) | s=3-6? V28;"
                 "11: s=0,7-9? V4 | s=1,10-12? V4 | s=2,13-15&P>1? V14(t2_180) | s=2,13-15? V12(t5_180);"
                 "12: s=2,13-15&P>1? V11(t5_0) | s=2,13-15? V7(t12_0) | flag;"
                 "13: s=2,13-15&P>1? V12(t5_180) | s=2,13-15? V8(t12_180) | flag;"
                 "14: s=2,13-15&P>1? V7(t12_0) | s=2,13-15? V17(Id_0) | flag;"
                 "15: s=2,13-15&P>1? V8(t12_180) | s=2,13-15? V18(Id_180) | flag;"
                 "16: s=2,13-15&P>1? V17(Id_0) | s=2,13-15? V4;"
                 "17: P>1? V18(Id_180); 18: P>1? V4; 19: P>1? V19; 20: P>1? V20;"
                 "21: P>1? V15(tdc_0); 22: P>1? V16(tdc_180)"},
    {{55}, "s2", "3: b2/sub; 4: b0/st; 5: V19; 6: V20(Lim)!;"
                 "7: s=0,24? V1(Rln) | s=25? V2(Roc_pls) | s=26? V3(Roc_mns) | s=27? V4(Roc) | s=10? V5(Rlpe)"
                 "  | s=11? V1(Rln) | s=12? V8(R1R2) | s=13? V6(Rnpe) | s=14-23? V7(R);"
                 "8: s=0,11,24? V11 | s=25-27? V12 | s=10? V13 | s=12? V16 | s=13? V14 | s=14-23? V15;"
                 "9: s=0,24-27? V21 | V23; 10: V22; 11: V24"},
    {{56}, "", "3: b0/sub; 4: b1/st; 5: b0=0,1? V5!; 6: b0=0,1? V2; 7: b0=1? V3; 8: b0=1? V4"},
    {{57}, "s2", "3: b2/sub; 4: b0/st; 5: x; 6: s=0-2,4? V5! | s=3? V7(Dist)!; 7: s=0-2,4? V1 | s=3? V6;"
                 "8: s=0,1,3,4? V3(Rc); 9: s=0,1,3,4? V4(Rp)"},
    {{73}, "s2", "3: b2/sub; 4: b0/st; 5: x; 6: s=4? V5! | s=3? V7!; 7: s=4? V1 | s=3? V6(ro);"
                 "8: V3(Rc); 9: V4(Rp)"},
    {{58}, "", "3: b2{0:0,4:1}; 4: b0/st; 5: b2=1? V3(I1) | b2=0? V2!; 6: b2=1? V4(I2) | b2=0? V1(I)"},
    {{61}, "s0", "3: b0/sub; 4: b2/st; 5: s=3-6? V11!; 6: s=3? V1 | s=4? V2 | s=5? V3 | s=6? V12;"
                 "7: s=3-6? V9; 8: s=3-6? V10"},
    {{62}, "s0", "3: b0/sub; 4: b2/st; 5: s=3,4? V6!; 6: s=3? V2 | s=4? V1; 7: s=3,4? V4; 8: s=3,4? V5"},
    {{63}, "", "3: x; 4: b2/st; 5: V1; 6: V2; 7: V3; 8: V6; 9: V7; 10: V4; 11: V5"},
    {{64}, "", "3: b0/sub; 4: b1/st; 5: V5; 6: V1; 7: V2; 8: V3; 9: V4"},
    // 65 (power) is decoded in code: its harmonics and scope lists are counted by a field.
    {{66}, "m0", "3: b0/sub; 4: b1/st;"
                 "@m=0; 5-14: V1-10; 15: A{1:0,2:1}; 16: B{0:0,1:1,2:2}; 17: V11; 18: V12; 19: T53; 20: V54;"
                 "21: V59; 22: V60; 23: V55; 24: V56; 25: V58; 26: V57; 27: V61(alfa); 28: V62; 29: V63;"
                 "30: V64; 31: T65; 32: T66; 33: T68; 34: V67; 35: T69; 36: T70; 37: V71; 38: V72; 39: V73;"
                 "40: V13; 41: V14; 42: V15; 43: T52;"
                 "@m=1; 5: V16; 6: V17; 7: V18; 8: V19; 9: A{1:0,2:1}; 10: B{0:0,1:1,2:2}; 11: V11; 12: V12;"
                 "13: T53; 14: V54; 15: V59; 16: V60; 17: V55; 18: V56; 19: V58; 20: V57; 21: V61(alfa);"
                 "22: V62; 23: V63; 24: V64; 25: T65; 26: T66; 27: T68; 28: V67; 29: T69; 30: T70; 31: V71;"
                 "32: V72; 33: V73; 34: V13; 35: V14; 36: V15; 37: T52;"
                 "@m=2; 5: b2{0:0,1:1,2:2}; 6-12: b2=0,2? V26-32; 6-8: b2=1? V30-32; 13-24: b2=2? V39-50;"
                 "25-30: b2=2? V33-38; 31: b2=2? V51;"
                 "@m=3; 5: A{1:0,2:1}; 6: B{0:0,1:1,2:2}; 7: V11; 8: V12;"
                 "@m=4; 5: V16; 6: V18; 7: V17; 8: V19; 9: V20; 10: V23; 11: V21; 12: V24; 13: V22; 14: V25;"
                 "15: A{1:0,2:1}; 16: B{0:0,1:1,2:2}; 17: V11; 18: V12; 19: T53; 20: V54; 21: V59; 22: V60;"
                 "23: V55; 24: V56; 25: V58; 26: V57; 27: V61(alfa); 28: V62; 29: V63; 30: V64; 31: T65;"
                 "32: T66; 33: T68; 34: V67; 35: T69; 36: T70; 37: P>=3? V71; 38: P>=3? V72; 39: P>=3? V73"},
    {{67}, "m0", "3: b0/sub; 4: b1/st;"
                 "@m=0; 5: V1; 6: V2; 7: V6; 8: V7; 9: V17; 10: V18; 11: V20; 12: V11; 13: V19; 14: V21;"
                 "15: V28; 16: V22; 17: T23; 18: V29; 19: T30; 20: V24; 21: V31; 22: V25; 23: T26; 24: V32;"
                 "25: T33; 26: V27; 27: V34; 28: V9; 29: V14; 30: V10; 31: V15; 32: V41; 33: V45; 34: V42;"
                 "35: V46; 36: V43; 37: V47; 38: V44; 39: V48;"
                 "@m=1; 5: V3; 6: V4; 7: V5; 8: V6; 9: V7; 10: V8; 11: V11; 12: V12; 13: V13; 14: V14;"
                 "15: V15; 16: V16; 17: V20; 18: V35; 19: V36; 20: T37; 21: V38; 22: V39; 23: T40; 24: V49;"
                 "25: V51; 26: V53; 27: V50; 28: V52; 29: V54; 30: V43; 31: V47; 32: V55; 33: V44; 34: V48;"
                 "35: V56"},
    {{68}, "", "3: x; 4: b0/st; 5: V3(Lim); 6: V1(Isc1); 7: V2(Isc2)"},
    {{69}, "", "4: b0/st; 5: lim{0:0,1:2,2:1}; 6: lim=2? V6(LimR) | lim=1? V5(LimI); 7: V1(R1); 8: V3(I1);"
               "9: V2(R2); 10: V4(I2)"},
    {{71, 72}, "", "3: x; 4: b0/st; 5: x; 6: V5; 7: V3; 8: V4; 9: V6!; 10: V7; 11: V1; 12: V2"},
    {{80}, "m0", "3: b0/sub; 4: b1/st;"
                 "@m=1-4; 5: V1; 6: V2; 7: V3; 8: V5; 9: V6; 10-18: flag;"
                 "@m=0; 5: x; 6: V1; 7: V4; 8: V5; 9: V7; 10: V6; 11: V8; 12: x; 13: x; 14: V2; 15: V3;"
                 "16: V9; 17: V10; 18: T11"},
    {{81}, "", "3: x; 4: b0/st; 5: V1; 6: V2"},
    {{201}, "", "3: b0{0:0,1:1}; 4: b1/st; 5: V1; 6: V2; 7: T3; 8: T4"},
    {{202}, "", "3: b0{0-2:0-2}; 4: b1/st; 5-12: V1-8; 13: T11; 14: T12; 15: V9"},
    {{204}, "", "3: b0{0-2:0-2}; 4: b1/st; 5-19: V1-15; 20: T17; 21: T18"},
    {{206}, "", "3: b0{0-2:0-2}; 4: b1/st; 5-25: V1-21; 26: T23; 27: T24"},
    {{207}, "", "3: b0{0:0,1:1}; 4: b1/st; 5-12: V1-8; 13: T10; 14: T11; 15: V9"},
    {{301}, "", "3: V3; 4: x; 5: V4; 6: V2; 7: V1; 8: x"},
    {{302}, "", "3: V3; 4: V5; 5: V4; 6: V1; 7: x; 8: x"},
    {{303}, "", "3: V2; 4: V3; 5: V4; 6: V1; 7: x; 8: x"},
    {{304}, "", "3: V3; 4: x; 5: x; 6: V2; 7: V1; 8: x"},
    {{305}, "", "3: V2; 4-6: x; 7: V1; 8: x"},

    // ---- binary family ---------------------------------------------------------------------
    {{1, 101}, "", "4: b0/st; 5: b1/sys; 6: b1{1-5:1-5,0:=,255:=}; 7: b2{0-3:0-3};"
                   "8: b2=0&b1=1? V1 | V4; 9: b2=0&b1=1? V2 | V5; 10: b2=0&b1=1? V3 | V6; 11: V7"},
    {{2, 102}, "s2", "3: b2/sub; 4: b0/st; 5: V19; 6: V20(Lim);"
                     "7: s=0,3,5,11? V1(Rln) | s=1,4,10? V5(Rlpe) | s=2,13? V6(Rnpe) | s=6,9,12? V8(R1R2)"
                     "  | s=7? V9(R1R3) | s=8? V10(R2R3) | s=14-23? V7(R);"
                     "8: s=3,5? V5(Rlpe) | s=4? V6(Rnpe) | s=9? V9(R1R3) | s=0,11? V11 | s=1,10? V13"
                     "  | s=2,13? V14 | s=6,12? V16 | s=7? V17 | s=8? V18 | s=14-23? V15;"
                     "9: s=3? V6(Rnpe) | s=9? V10(R2R3) | s=4? V13 | s=5? V11 | code=2&s=0-2,6-8? b1/sys;"
                     "10: s=3? V11 | s=4? V14 | s=5? V13 | s=9? V16;"
                     "11: s=3? V13 | s=9? V17 | s=4,5? b1/sys;"
                     "12: s=3? V14 | s=9? V18;"
                     "13: code=102? b1/sys | code=2&s=3,9? b1/sys"},
    {{3, 103}, "m0", "3: b0/sub; 4: b1/st;"
                     "5: m=0,1,3,4? V5 | m=2? T1 | m=5? V8(FUSE_I);"
                     "6: m=0,1,3,4? V2 | m=2&T1=0? V8 | m=5? V9;"
                     "7: m=1,3? V3 | m=2&T1=0? V9 | m=5? V13 | m=0,4&code=3? b2/sys;"
                     "8: m=1,3? V4 | m=2? V10 | m=5? V12;"
                     "9: m=2? V11 | m=5? V6 | m=1,3&code=3? b2/sys;"
                     "10: m=2? V6 | m=5&code=3? b2/sys;"
                     "11: V7; 12: b2/sys"},
    {{4, 104}, "s2", "3: b2/sub; 4: b0/st; 5: T5; 6: V6(FUSE_I); 7: V7(FUSE_t);"
                     "8: s=17? V17 | var? V9 | V8;"
                     "9: s=17? V18(dU) | V1(Z);"
                     "10: V2(Isc);"
                     "11: s=17? V1 | V3(R);"
                     "12: s=17? V19 | V4(Xl);"
                     "13: s=1,9? V10 | s=2,16? V12;"
                     "14: s=1,9? V11 | s=2,16? V13 | s=0&code=4? b1/sys;"
                     "15: s=1,9? V16 | s=2,16? V14;"
                     "16: s=2,16? V15;"
                     "17: s=2,16? V16 | s=1,9? b1/sys;"
                     "18: code=104? b1/sys;"
                     "19: s=2,16? b1/sys"},
    {{5, 105}, "s2 t1", "3: b2/sub; 4: b0/st; 5: b1/sys;"
                        "6: s=12? V18 | T9;"
                        "7: s=12? V19 | V10(FUSE_I);"
                        "8: s=12? V20 | V11(FUSE_t);"
                        "9: !var&T9!=? V12 | V13;"
                        "10: t=1,2? V1(Z) | t=3-5? V3;"
                        "11: t=1,2? V2(Isc) | t=3-5? V5;"
                        "12: t=1,2? V7(R) | t=3-5? V4(Isc1);"
                        "13: t=1,2? V8(Xl) | t=3-5? V6(Isc2);"
                        "14: s=1? V14; 15: V15; 16: V16; 17: V17; 18: x"},
    {{6, 106}, "s2 t1", "3: b2/sub; 4: b0/st; 5: b1/sys; 6: V24(Idn); 7: T25;"
                        "8: s=0,7-9? T26 | V27;"
                        "9: s=0,7-9? V27 | s=1,10-12? V1(I) | s=2,13-15? V7(t12_0) | s=3-6&t=1,2? V4 | s=3-6&t=3-5? V5;"
                        "10: s=0,7-9? V3(t) | s=1,10-12? V2 | s=2,13-15? V8(t12_180) | s=3-6&t=1,2? V21 | s=3-6&t=3-5? V22;"
                        "11: s=0,7-9? V4 | s=1,10-12? V3(t) | s=2,13-15? V9(t1_0) | s=3-6&t=1,2? V28 | s=3-6&t=3-5? V6;"
                        "12: s=0,7-9,1,10-12? flag | s=2,13-15? V10(t1_180) | s=3-6&t=3-5? V23;"
                        "13: s=2,13-15? V11(t5_0) | flag;"
                        "14: s=2,13-15? V12(t5_180) | flag;"
                        "15: s=2,13-15? V4;"
                        "16: s=2,13-15? V13(t2_0) | flag;"
                        "17: s=2,13-15? V14(t2_180) | flag;"
                        "18: s=2? V15(tdc_0) | flag;"
                        "19: s=2? V16(tdc_180) | flag"},
    {{8, 108}, "s2", "3: b2/sub; 4: b0/st; 5: s=0-2? V5 | s=3? V7(Dist); 6: s=0-2? V1;"
                     "7: s=0? V3(Rc) | s=1? V2(Re) | s=3? V6(ro) | s=2&code=8? b1/sys;"
                     "8: s=1,3? V3(Rc) | s=0? V4(Rp);"
                     "9: s=1,3? V4(Rp) | s=0&code=8? b1/sys;"
                     "10: b1/sys"},
    {{9, 109}, "", "4: b0/st; 5: V2; 6: V1(I); 7: b1/sys"},
    {{13, 113}, "", "4: b0/st; 5: V2; 6: V1; 7: b1/sys"},
    {{14, 114}, "", "4: b0/st; 5: lim{0:0,1:2,2:1}; 6: lim=2? V6(LimR) | lim=1? V5(LimI); 7: V3(I1); 8: V4(I2);"
                    "9: V1(R1); 10: V2(R2); 11: b1/sys"},
    {{15, 115}, "", "4: b0/st; 5: V3(Lim); 6: V1(Isc1); 7: V2(Isc2); 8: x; 9: b1/sys"},
    {{16}, "", "3: b0/sub; 4: b1/st;"
               "5: b0=0,6? T1 | b0=1,7? T2 | b0=2,8? T3 | b0=3,9? T4 | b0=4,10? T5 | b0=5,11? T6"},
    {{17}, "m0", "3: b0{0:1,1:2,2:3,3:0,4:4}; 4: b1/st;"
                 "5: m=1,3? V4 | m=2,4? T6{0:,1:B,2:C,3:D,4:Fuse} | m=0? V5{0:7,1:200};"
                 "6: m=1,3? V1 | m=2,4? V7 | m=0? V4;"
                 "7: m=1,3? V2 | m=2,4? V8 | m=0? V1;"
                 "8: m=1,3? V3 | m=2,4? V9 | m=0&V5=200? V2 | m=0&V5=7? b2/sys;"
                 "9: m=2,4? V1 | m=1,3? b2/sys | m=0&V5=200? V3;"
                 "10: m=2,4? V2 | m=0&V5=200? b2/sys;"
                 "11: m=2,4? V3;"
                 "12: m=2,4? b2/sys"},
    {{18}, "m3 k2", "3: b3{0-2:0-2}; 4: b0/st;"
                    "5: m=0? b2{0-5:0-5} | m=1,2? V20(Lim);"
                    "6: m=0? V19 | m=1? V7(R) | m=2? V5(Rlpe);"
                    "7: m=0? V20(Lim) | m=1? V15 | m=2? V13;"
                    "8: m=0&k=0,3,5? V1(Rln) | m=0&k=1,4? V5(Rlpe) | m=0&k=2? V6(Rnpe) | m=1? b1/sys | m=2? V6(Rnpe);"
                    "9: m=0&k=0? V11 | m=0&k=1? V13 | m=0&k=2? V14 | m=0&k=3,5? V5(Rlpe) | m=0&k=4? V6(Rnpe) | m=2? V14;"
                    "10: m=0&k=0-2? b1/sys | m=0&k=3? V6(Rnpe) | m=0&k=4? V13 | m=0&k=5? V11 | m=2? b1/sys;"
                    "11: m=0&k=3? V11 | m=0&k=4? V14 | m=0&k=5? V13;"
                    "12: m=0&k=3? V13 | m=0&k=4,5? b1/sys;"
                    "13: m=0&k=3? V14;"
                    "14: m=0&k=3? b1/sys"},
    {{19}, "m0", "3: b0{0-6:0-6}; 4: b2/st; 5: m=0-3? V1 | m=4-6? V2 | flag;"
                 "6: m=3? ph{0:1,1:2,2:3,*:0} | b1/sys; 7: b1/sys"},
    {{20}, "m0", "3: b0{0-6:0-6}; 4: b2/st; 5: m=0-3? V1 | m=4-6? V2;"
                 "6: m=0-3? ph{0:1,1:2,2:3,*:0} | m=4-6? V3;"
                 "7: m=0-3? b1/sys | m=4-6? V4;"
                 "8: m=5,6? V5 | m=4? b1/sys; 9: m=5,6? V6; 10: m=5,6? V7; 11: m=5,6? b1/sys"},
    {{21}, "m2", "3: b2{0:0,1:1}; 4: b0/st; 5: b1/sys;"
                 "6: m=0? T6{0:-,1:B,2:C,3:D,4:Fuse} | m=1? T5{0:FUSE,1:RCD};"
                 "7: m=0? V7 | m=1? T6{0:-,1:B,2:C,3:D,4:Fuse};"
                 "8: m=0? V8 | m=1? V9; 9: m=0? V9 | m=1? V11; 10: m=0? V10 | m=1? V12;"
                 "11: m=0? V2 | m=1&b1=1,2? V1 | m=1&b1=3-5? V3;"
                 "12: m=1&b1=3-5? V4"},
    {{22, 23, 24, 30, 31, 32}, "", "3: x; 4: b0/st; 5: T1; 6: T2"},
    {{25, 125}, "s0", "3: b0/sub; 4: b2/st; 5: V1; 6: V2; 7: V3;"
                      "8: s=0,2? V4 | s=1? V5 | s=3-5? V9;"
                      "9: s=0? V6 | s=1? V7 | s=2? V5 | s=3-5? V10;"
                      "10: s=2? V6 | b1/sys;"
                      "11: s=2? V7 | s=3-5? V11;"
                      "12: s=2? b1/sys"},
    {{26}, "", "4: b2/st; 5: V1; 6: b1/sys"},
    {{27, 127}, "s0", "3: b0/sub; 4: b2/st;"
                      "5: s=2? V7{0:7,1:200} | s=0,1? T8{0:Plug,1:Universal};"
                      "6: V6;"
                      "7: s=0,4? V1 | s=1,3? V2 | s=2? V3;"
                      "8: s=0,1,3,4? V4 | s=2&V7=200? V4 | s=2&V7=7? b1/sys;"
                      "9: s=0,1,3,4? V5 | s=2&V7=200? V5;"
                      "10: b1/sys"},
    {{28}, "", "4: b0/st; 5: V3; 6: V4; 7: V5(It); 8: V1; 9: V2; 10: b1/sys"},
    {{29}, "", "4: b0/st; 5: V1; 6: b1/sys"},
    {{33}, "", "4: b0/st; 5: T3; 6: V1; 7: V2; 8: b1/sys"},
    {{35}, "", "4: b0/st; 5: V5; 6: V1(Z); 7: V2(Isc); 8: V3(R); 9: V4(Xl); 10: b1/sys"},
    {{36, 37, 38, 39}, "", "3: x; 4: b0/st; 5: T1; 6: T2"},
    {{116}, "", "4: b0/st; 5: V7; 6: V15; 7: V24; 8: V23; 9: V22; 10: V19; 11: b1/sys"},
};

// Sub-function tables: wire text → sub-function byte.
struct TableRow { std::initializer_list<int> codes; const char *table; };
// Each string is in the CodeMap notation of the brace tables and gives the byte that a "/sub"
// action stores. In code 52's entry, "3: b2/sub" puts field 3 through the 52 table into state byte
// 2, and the alias "s2" then lets the "s=10-15,17?" conditions of fields 11 to 13 test that byte.
// Code 65 has a table here although kRows has no entry for it. Codes that are not listed get the
// empty table from subFunctionTableFor.
const TableRow kSubTables[] = {
    {{80}, "0:0,1:1,2:4,3:3,4:2"},
    {{54}, "1:0,2:1,3:2,4:3,10-21:4-15"},
    {{6, 106}, "0-3:0-3,10-21:4-15"},
    {{52}, "0:0,1:17,2-9:0,10-15:3-8,16-21:10-15"},
    {{4, 104}, "0:0,1:1,2:2,3:17,4-9:0,10-15:3-8,98:9,99:16"},
    {{53}, "1:3,2:4,10-15:6-11"},
    {{5, 105}, "0:0,1:2,2:1,3:2,5:5,9:12,10-15:6-11"},
    {{55}, "0:0,1:10,2:11,3:12,4:13,5:24,6:25,7:26,8-17:14-23,18:27"},
    {{2, 102}, "0-9:0-9,11-14:10-13,20-29:14-23"},
    {{57, 73}, "0-4:0-4"},
    {{8, 108}, "0-3:0-3"},
    {{3, 103}, "0-5:0-5"},
    {{18}, "0-2:0-2"},
    {{16}, "0:5,1:4,2:3,3:2,4:1,5:0,6:11,7:10,8:9,9:8,10:7,11:6"},
    {{56}, "0:0,1:1"},
    {{61}, "2:3,3:4,4:5,7:6"},
    {{62}, "5:3,6:4"},
    {{64}, "0:2,1:0,2:1"},
    {{65}, "1:0,2:1,3:2,6:3"},
    {{66}, "1-5:0-4"},
    {{67}, "1:0,2:1"},
    {{25, 125}, "0:0,1:1,2:2,4:3,5:4,6:5"},
    {{27, 127}, "0:0,1:1,2:2,4:3,5:4"},
};

// Status tables: wire text → status byte.
const char *const kStatusText = "0:0,1:5,2:1,3:2";
// The text status table with one more entry, for wire text 9.
const char *const kStatusTextHv = "0:0,1:5,2:1,3:2,9:11";   // 201, 202
// Has the same wire texts as kStatusTextHv; only the bytes for wire texts 0 and 1 differ.
const char *const kStatusHv = "0:3,1:0,2:1,3:2,9:11";       // 204, 206, 207
const char *const kStatusMicro = "0:0,1:5,2:1,3:2,4:9,5:10"; // 80, 81
// Serves every code in 1–39 and 101–139 except 25 and 125, as statusTableFor chooses.
const char *const kStatusBinary = "0-6:0-6";
// The binary status table with one more entry, for wire text 255; statusTableFor gives it only to
// 25 and 125.
const char *const kStatusRing = "0-6:0-6,255:3";             // 25, 125
// One table serves every "/sys" action whatever the function code, even though the entries read
// the system type from different fields: field 5 as b1 for codes 1 and 101, and field 12 as b2 for
// codes 3 and 103.
const char *const kSystemType = "0-5:0-5,255:6";

// Parses every table once, on the first call of tables(). Nothing changes them afterwards, so the
// references and pointers handed out below stay valid for the rest of the run.
struct Tables
{
    // One FieldMap for each entry of kRows, in the same order, including entries whose error is
    // set.
    QList<FieldMap> maps;
    // Maps a function code to its position in maps; several codes may share one position.
    QHash<int, int> mapIndex;
    // Maps a function code to its sub-function table; each entry's parsed map is copied once per
    // code.
    QHash<int, CodeMap> sub;
    // none is never assigned, so it stays an empty CodeMap. It is the answer for a code that has
    // no table of the kind asked for.
    CodeMap statusText, statusTextHv, statusHv, statusMicro, statusBinary, statusRing, systemType, none;

    // Fills the field maps, then the sub-function tables, then the named tables; no step reads
    // what another one builds.
    Tables()
    {
        for (const Row &r : kRows) {
            // The parse result is stored whatever its error, so the codes of a failed entry still
            // find a map, only with fewer rules.
            maps.append(parseFieldMap(QList<int>(r.codes), r.aliases, r.rules));
            // maps.size() - 1 is the position of the map appended just before, so this insert must
            // follow the append. For example, the entry {71, 72} indexes both codes to its one
            // map.
            for (int c : r.codes)
                mapIndex.insert(c, int(maps.size()) - 1);
        }
        for (const TableRow &t : kSubTables) {
            // Each string is parsed once and then copied to every code of its entry. No error text
            // is asked for here, so a string that fails to parse is not reported by this loop.
            const CodeMap m = CodeMap::parse(QString::fromLatin1(t.table));
            for (int c : t.codes)
                sub.insert(c, m);
        }
        // The named status and system-type tables, each parsed once; statusTableFor decides which
        // function codes get which.
        statusText = CodeMap::parse(QString::fromLatin1(kStatusText));
        statusTextHv = CodeMap::parse(QString::fromLatin1(kStatusTextHv));
        statusHv = CodeMap::parse(QString::fromLatin1(kStatusHv));
        statusMicro = CodeMap::parse(QString::fromLatin1(kStatusMicro));
        statusBinary = CodeMap::parse(QString::fromLatin1(kStatusBinary));
        statusRing = CodeMap::parse(QString::fromLatin1(kStatusRing));
        systemType = CodeMap::parse(QString::fromLatin1(kSystemType));
    }
};

// The function-local static is built on the first call, and C++ makes that first construction
// thread-safe. Every later call returns the same object.
const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

// Looks the code up in mapIndex and points into maps, which never changes after construction. Code
// 65 and any other code without an entry give nullptr.
const FieldMap *fieldMapFor(int code)
{
    const Tables &t = tables();
    const auto it = t.mapIndex.constFind(code);
    return it == t.mapIndex.cend() ? nullptr : &t.maps[*it];
}

// Includes entries whose parse failed, so a caller can check each one's error.
const QList<FieldMap> &allFieldMaps()
{
    return tables().maps;
}

// The tests run in order, and an earlier test wins where ranges overlap. 25 and 125 lie inside the
// binary ranges, and 80 and 81 inside 40–81, so their own tests must come first. For example: 26 →
// statusBinary, 125 → statusRing, 81 → statusMicro, 55 → statusText, 204 → statusHv.
const CodeMap &statusTableFor(int code)
{
    const Tables &t = tables();
    if (code == 25 || code == 125)
        return t.statusRing;
    if ((code >= 1 && code <= 39) || (code >= 101 && code <= 139))
        return t.statusBinary;
    if (code == 80 || code == 81)
        return t.statusMicro;
    if (code == 201 || code == 202)
        return t.statusTextHv;
    if (code == 204 || code == 206 || code == 207)
        return t.statusHv;
    if (code >= 40 && code <= 81)
        return t.statusText;
    // Every other code gets the empty table, for example 82–100, 140–200, 203, 205 and 301–305.
    return t.none;
}

// Codes without a kSubTables entry, such as 40 or 41, get the empty table.
const CodeMap &subFunctionTableFor(int code)
{
    const Tables &t = tables();
    const auto it = t.sub.constFind(code);
    return it == t.sub.cend() ? t.none : *it;
}

// The same table for every function code.
const CodeMap &systemTypeTable()
{
    return tables().systemType;
}

} // namespace dv
