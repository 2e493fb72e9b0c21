#pragma once
// The decoded form of one raw result line: one sub-record per measuring function, each with four
// state bytes (sub-function, status, system type or mode, depending on the function) and its
// measured values and texts. The document keeps one of these as its "current result"; every
// reader of values decodes the line it needs right before reading.
#include "ResultValue.h"

#include <QList>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>

namespace dv {

// The sub-records, in the order they sit in TResultsData.
enum class SubRecord : std::uint8_t {
    VOLT, ISO, CONT, ZLINE, ZLOOP, RCD, EARTH, CURRENT, SENSOR, IMD, ISFL, VISUAL, ERTCONT, POLAR,
    CorrCONN, FOLTLOOP, FULSCHED, DOMSCHED, FUNCTION, RING, CONTAT, VARISTOR, LOOP_Re, REBT_02,
    REBT_73, REBT_75, TCH_VOLT, INC_NEUTR, VISUAL_DCR, VISUAL_DPR, VISUAL_ICR, VISUAL_IPR, RPE, Zs,
    VISUAL_EAS, SOCKET, POWER, SOLAR, UIf, VOLT_TO, ISO_TO, DIAGN_TO, STEPV_TO, WITHST_TO, HV_MT,
    dU_MT, R10A_MT, MOhm_MT, dt_MT, CONTVOLT, STEPVOLT, RES_MICRO, VOLT_MICRO,
    Count
};
constexpr int kSubRecordCount = static_cast<int>(SubRecord::Count);

// One row of the layout table: the record's name, its size in the original memory layout (kept
// as a cross-check of the field lists) and its field list, e.g. "V1-4,T5,V6-16,gap,V17-22".
struct SubRecordLayout
{
    SubRecord id;
    const char *name;   // "TFunct_ZLINE"
    int bytes;
    const char *fields; // V = value, T = text; gap, lim, ph, AB, harm, scope are unnumbered slots
};
const SubRecordLayout &subRecordLayout(SubRecord id);

// One entry of the harmonics or scope list of a power result: voltage (unit "V") and current
// (unit "A").
struct THarmonic_Piont
{
    TResultValue voltage{QString(), QStringLiteral("V")};
    TResultValue current{QString(), QStringLiteral("A")};
};
using TScope_Piont = THarmonic_Piont;

// A sub-record. Fields are numbered from 1 after the state bytes, values and texts counted
// together (V1, T5, V6 …); texts use only the value text of their slot.
struct TFunct
{
    std::array<std::uint8_t, 4> state{};
    QList<TResultValue> fields; // index 0 is field 1
    QList<bool> isText;         // same length as fields
    std::uint8_t limitKind = 0; // TFunct_IMD: 0 none, 1 current limit, 2 resistance limit
    std::uint8_t phaseCode = 0; // TFunct_POLAR, TFunct_CorrCONN
    std::uint8_t codeA = 0;     // TFunct_SOLAR code bytes A and B
    std::uint8_t codeB = 0;
    QList<THarmonic_Piont> harmonics; // TFunct_POWER
    QList<TScope_Piont> scope;        // TFunct_POWER

    int fieldCount() const { return int(fields.size()); }
    bool has(int n) const { return n >= 1 && n <= fields.size(); }
    // Value n (value text and unit). Out-of-range numbers read as an empty value.
    const TResultValue &V(int n) const;
    TResultValue *valuePtr(int n) { return has(n) && !isText[n - 1] ? &fields[n - 1] : nullptr; }
    // Text n. Out-of-range numbers read as empty.
    const QString &T(int n) const;
    void setText(int n, const QString &text);
    void clear();
};

// The raw-curve points of a PV I-U result (function 66, mode 4), filled while the line is decoded.
struct TGraph_Piont
{
    TResultValue U_meas, I_meas, U_stc, I_stc, P_meas, P_stc;
};

// The curve part of an item's TGraphData_Solar (the structure record carries it opaquely until
// the graph code takes it over).
struct TGraphData_SolarCurve
{
    QList<TGraph_Piont> Points;
    double IMeasAxis = 0, UMeasAxis = 0, PMeasAxis = 0;
    double IStcAxis = 0, UStcAxis = 0, PStcAxis = 0;
    double IMeasPeak = 0, UMeasPeak = 0, PMeasPeak = 0;
    double IStcPeak = 0, UStcPeak = 0, PStcPeak = 0;
    int PointCount = 0;

    void clear() { *this = TGraphData_SolarCurve(); }
};

// A point value as a number: "<" or ">" dropped, "k"/"M"/"G" unit applied, "." or "," decimal.
// Returns false when the text does not read as a number.
bool PvPointNumber(const TResultValue &v, double *out);
// Sets the peak and axis of one quantity ("U", "I", "P", "Ustc", "Istc", "Pstc") from the points.
void PickPvAxisRange(TGraphData_SolarCurve &graph, const QString &quantity);

struct TResultsData
{
    TResultsData();

    QString functionCode; // field 1: the function code text of the decoded line
    std::array<TFunct, kSubRecordCount> sub;

    // Changing access marks the sub-record, so that clear() only visits what a line filled (a
    // line fills one or two of the 53; clearing them all was most of a line's decoding time).
    TFunct &operator[](SubRecord id)
    {
        m_touched.set(static_cast<size_t>(id));
        return sub[static_cast<int>(id)];
    }
    const TFunct &operator[](SubRecord id) const { return sub[static_cast<int>(id)]; }
    int code() const; // the function code as a number, -1 when none

    void clear(); // ClearCurrentResult

private:
    std::bitset<kSubRecordCount> m_touched;
};

// The sub-record a function code decodes into; false for an unknown code.
bool subRecordForCode(int code, SubRecord *out);

} // namespace dv
