/*
 * Holds the tables behind the result records: each sub-record's field layout and the function
 * codes that decode into it, plus the storage built from them. TResultsData's constructor expands
 * every layout into per-field text flags and a sized field list. subRecordForCode maps a code to
 * its sub-record, and V, T and setText reach fields by 1-based number with a range check. clear
 * empties only the sub-records marked as touched. PvPointNumber and PickPvAxisRange read decoded
 * PV curve points to choose a scale step for each quantity.
 */
#include "ResultsData.h"

#include <QHash>

namespace dv {
namespace {

// The sub-records with their sizes in the instrument makers' layout and their fields.
const SubRecordLayout kLayouts[] = {
    {SubRecord::VOLT, "TFunct_VOLT", 60, "V1-7"},
    {SubRecord::ISO, "TFunct_ISO", 196, "V1-24"},
    {SubRecord::CONT, "TFunct_CONT", 104, "T1,V2-13"},
    {SubRecord::ZLINE, "TFunct_ZLINE", 180, "V1-4,T5,V6-16,gap,V17-22"},
    {SubRecord::ZLOOP, "TFunct_ZLOOP", 164, "V1-8,T9,V10-17,gap,V18-20"},
    {SubRecord::RCD, "TFunct_RCD", 220, "V1-24,T25,T26,V27,V28"},
    {SubRecord::EARTH, "TFunct_EARTH", 60, "V1-7"},
    {SubRecord::CURRENT, "TFunct_CURRENT", 36, "V1-4"},
    {SubRecord::SENSOR, "TFunct_SENSOR", 20, "V1-2"},
    {SubRecord::IMD, "TFunct_IMD", 56, "V1-4,lim,V5,V6"},
    {SubRecord::ISFL, "TFunct_ISFL", 28, "V1-3"},
    {SubRecord::VISUAL, "TFunct_VISUAL", 28, "T1-6"},
    {SubRecord::ERTCONT, "TFunct_ERTCONT", 72, "V1-5,T6,V7-9"},
    {SubRecord::POLAR, "TFunct_POLAR", 24, "V1,V2,ph"},
    {SubRecord::CorrCONN, "TFunct_CorrCONN", 64, "V1-7,ph"},
    {SubRecord::FOLTLOOP, "TFunct_FOLTLOOP", 92, "V1-4,T5,T6,V7-12"},
    {SubRecord::FULSCHED, "TFunct_FULSCHED", 12, "T1,T2"},
    {SubRecord::DOMSCHED, "TFunct_DOMSCHED", 12, "T1,T2"},
    {SubRecord::FUNCTION, "TFunct_FUNCTION", 12, "T1,T2"},
    {SubRecord::RING, "TFunct_RING", 96, "V1-7,T8,V9-12"},
    {SubRecord::CONTAT, "TFunct_CONTAT", 64, "V1-7,T8"},
    {SubRecord::VARISTOR, "TFunct_VARISTOR", 44, "V1-5"},
    {SubRecord::LOOP_Re, "TFunct_LOOP_Re", 12, "V1"},
    {SubRecord::REBT_02, "TFunct_REBT_02", 12, "T1,T2"},
    {SubRecord::REBT_73, "TFunct_REBT_73", 12, "T1,T2"},
    {SubRecord::REBT_75, "TFunct_REBT_75", 12, "T1,T2"},
    {SubRecord::TCH_VOLT, "TFunct_TCH_VOLT", 24, "V1,V2,T3"},
    {SubRecord::INC_NEUTR, "TFunct_INC_NEUTR", 44, "V1-5"},
    {SubRecord::VISUAL_DCR, "TFunct_VISUAL_DCR", 12, "T1,T2"},
    {SubRecord::VISUAL_DPR, "TFunct_VISUAL_DPR", 12, "T1,T2"},
    {SubRecord::VISUAL_ICR, "TFunct_VISUAL_ICR", 12, "T1,T2"},
    {SubRecord::VISUAL_IPR, "TFunct_VISUAL_IPR", 12, "T1,T2"},
    {SubRecord::RPE, "TFunct_RPE", 20, "V1,V2"},
    {SubRecord::Zs, "TFunct_Zs", 40, "V1-3,T4,V5"},
    {SubRecord::VISUAL_EAS, "TFunct_VISUAL_EAS", 8, "T1"},
    {SubRecord::SOCKET, "TFunct_SOCKET", 44, "V1-5"},
    {SubRecord::POWER, "TFunct_POWER", 104, "V1-8,T9,V10,V11,harm,T12,scope,T13"},
    {SubRecord::SOLAR, "TFunct_SOLAR", 564,
     "V1-10,AB,V11-51,T52,T53,V54-64,T65,T66,V67,T68,T69,T70,V71-73"},
    {SubRecord::UIf, "TFunct_UIf", 428,
     "V1-22,T23,V24,V25,T26,V27-29,T30,V31,V32,T33,V34-36,T37,V38,V39,T40,V41-56"},
    {SubRecord::VOLT_TO, "TFunct_VOLT_TO", 28, "V1,V2,T3,T4"},
    {SubRecord::ISO_TO, "TFunct_ISO_TO", 92, "V1-10,T11,T12"},
    {SubRecord::DIAGN_TO, "TFunct_DIAGN_TO", 140, "V1-16,T17,T18"},
    {SubRecord::STEPV_TO, "TFunct_STEPV_TO", 188, "V1-22,T23,T24"},
    {SubRecord::WITHST_TO, "TFunct_WITHST_TO", 84, "V1-9,T10,T11"},
    {SubRecord::HV_MT, "TFunct_HV_MT", 44, "V1-5"},
    {SubRecord::dU_MT, "TFunct_dU_MT", 52, "V1-6"},
    {SubRecord::R10A_MT, "TFunct_R10A_MT", 44, "V1-5"},
    {SubRecord::MOhm_MT, "TFunct_MOhm_MT", 36, "V1-4"},
    {SubRecord::dt_MT, "TFunct_dt_MT", 28, "V1-3"},
    {SubRecord::CONTVOLT, "TFunct_CONTVOLT", 60, "V1-7"},
    {SubRecord::STEPVOLT, "TFunct_STEPVOLT", 60, "V1-7"},
    {SubRecord::RES_MICRO, "TFunct_RES_MICRO", 88, "V1-10,T11"},
    {SubRecord::VOLT_MICRO, "TFunct_VOLT_MICRO", 20, "V1,V2"},
};
static_assert(sizeof(kLayouts) / sizeof(kLayouts[0]) == kSubRecordCount);

// Function codes and the sub-record each decodes into.
struct CodeRow { SubRecord sub; std::initializer_list<int> codes; };
// Several codes share a sub-record (1, 101 and 51 all fill VOLT). A code absent here, such as 7,
// makes subRecordForCode fail. QHash::insert replaces an existing entry, so a code listed twice
// would take its later row.
const CodeRow kCodeRows[] = {
    {SubRecord::VOLT, {1, 101, 51}},           {SubRecord::ISO, {2, 102, 18, 55, 116}},
    {SubRecord::CONT, {3, 103, 56}},           {SubRecord::ZLINE, {4, 104, 52}},
    {SubRecord::ZLOOP, {5, 105, 53}},          {SubRecord::RCD, {6, 106, 54}},
    {SubRecord::EARTH, {8, 108, 57, 73}},      {SubRecord::CURRENT, {9, 109, 58}},
    {SubRecord::SENSOR, {13, 113}},            {SubRecord::IMD, {14, 114, 69}},
    {SubRecord::ISFL, {15, 115, 68}},          {SubRecord::VISUAL, {16}},
    {SubRecord::ERTCONT, {17}},                {SubRecord::POLAR, {19, 26}},
    {SubRecord::CorrCONN, {20}},               {SubRecord::FOLTLOOP, {21}},
    {SubRecord::FULSCHED, {22}},               {SubRecord::DOMSCHED, {23}},
    {SubRecord::FUNCTION, {24}},               {SubRecord::RING, {25, 125, 61, 63}},
    {SubRecord::CONTAT, {27, 127, 62}},        {SubRecord::VARISTOR, {28, 41}},
    {SubRecord::LOOP_Re, {29}},                {SubRecord::REBT_02, {30}},
    {SubRecord::REBT_73, {31}},                {SubRecord::REBT_75, {32}},
    {SubRecord::TCH_VOLT, {33}},               {SubRecord::INC_NEUTR, {35}},
    {SubRecord::VISUAL_DCR, {36}},             {SubRecord::VISUAL_DPR, {37}},
    {SubRecord::VISUAL_ICR, {38}},             {SubRecord::VISUAL_IPR, {39}},
    {SubRecord::RPE, {40}},                    {SubRecord::Zs, {42}},
    {SubRecord::VISUAL_EAS, {43}},             {SubRecord::SOCKET, {64}},
    {SubRecord::POWER, {65}},                  {SubRecord::SOLAR, {66}},
    {SubRecord::UIf, {67}},                    {SubRecord::VOLT_TO, {201}},
    {SubRecord::ISO_TO, {202}},                {SubRecord::DIAGN_TO, {204}},
    {SubRecord::STEPV_TO, {206}},              {SubRecord::WITHST_TO, {207}},
    {SubRecord::HV_MT, {301}},                 {SubRecord::dU_MT, {302}},
    {SubRecord::R10A_MT, {303}},               {SubRecord::MOhm_MT, {304}},
    {SubRecord::dt_MT, {305}},                 {SubRecord::CONTVOLT, {71}},
    {SubRecord::STEPVOLT, {72}},               {SubRecord::RES_MICRO, {80}},
    {SubRecord::VOLT_MICRO, {81}},
};

// Expands a field list into one flag per numbered field (true = text).
QList<bool> expandFields(const char *list)
{
    // For "T1,V2-13" the result has 13 entries, the first one true. "V1-4,T5,V6-16,gap,V17-22"
    // gives 22 entries, with gap adding none.
    QList<bool> out;
    const QList<QByteArray> parts = QByteArray(list).split(',');
    for (const QByteArray &p : parts) {
        if (p.isEmpty() || (p[0] != 'V' && p[0] != 'T'))
            continue; // unnumbered slot
        const bool text = p[0] == 'T';
        // from is taken from the digits between the letter and the dash: "V1-24" gives from 1 and
        // to 24, while "T5" gives 5 to 5.
        const int dash = p.indexOf('-');
        const int from = p.mid(1, dash < 0 ? -1 : dash - 1).toInt();
        const int to = dash < 0 ? from : p.mid(dash + 1).toInt();
        for (int n = from; n <= to; ++n)
            out.append(text);
    }
    return out;
}

// Returned by reference for out-of-range numbers; as namespace-scope constants they outlive every
// caller.
const TResultValue kEmptyValue;
const QString kEmptyText;

} // namespace

const SubRecordLayout &subRecordLayout(SubRecord id)
{
    // There is no range check here, so id must be a valid SubRecord.
    return kLayouts[static_cast<int>(id)];
}

bool subRecordForCode(int code, SubRecord *out)
{
    // Built once, on the first call, from kCodeRows; C++ makes this static initialization
    // thread-safe.
    static const QHash<int, SubRecord> map = [] {
        QHash<int, SubRecord> m;
        for (const CodeRow &row : kCodeRows)
            for (int c : row.codes)
                m.insert(c, row.sub);
        return m;
    }();
    const auto it = map.constFind(code);
    if (it == map.cend())
        return false;
    *out = *it;
    return true;
}

const TResultValue &TFunct::V(int n) const
{
    // Numbers are 1-based: field n is fields[n - 1].
    return has(n) ? fields[n - 1] : kEmptyValue;
}

const QString &TFunct::T(int n) const
{
    // Returns the value text whether or not the field is flagged as a text.
    return has(n) ? fields[n - 1].value : kEmptyText;
}

void TFunct::setText(int n, const QString &text)
{
    // An out-of-range number is ignored silently.
    if (has(n))
        fields[n - 1].value = text;
}

void TFunct::clear()
{
    // The field count and text flags are kept, so the layout survives a clear; only contents,
    // state bytes, codes and the two lists are emptied.
    state = {};
    for (TResultValue &f : fields) {
        f.value.clear();
        f.unit.clear();
    }
    limitKind = phaseCode = codeA = codeB = 0;
    harmonics.clear();
    scope.clear();
}

TResultsData::TResultsData()
{
    // Each sub-record gets one flag and one empty value per numbered field in its layout.
    for (const SubRecordLayout &l : kLayouts) {
        TFunct &f = sub[static_cast<int>(l.id)];
        f.isText = expandFields(l.fields);
        f.fields.resize(f.isText.size());
    }
}

int TResultsData::code() const
{
    bool ok = false;
    const int c = functionCode.toInt(&ok);
    // Returns -1 when the function code text is not an integer, including when it is empty.
    return ok ? c : -1;
}

void TResultsData::clear()
{
    // Only sub-records whose bit is set in m_touched are emptied, so one changed without setting
    // its bit keeps its values into the next line.
    functionCode.clear();
    for (size_t i = 0; i < sub.size(); ++i)
        if (m_touched.test(i))
            sub[i].clear();
    m_touched.reset();
}

bool PvPointNumber(const TResultValue &v, double *out)
{
    // A leading '<' or '>' is dropped and a decimal comma is read as a point. The unit must be
    // exactly "k", "M" or "G" to scale the number; any other unit leaves it unscaled. "<1,5" with
    // unit "k" gives 1500, while "=5" fails to parse.
    QString t = v.value.trimmed();
    if (t.startsWith(u'<') || t.startsWith(u'>'))
        t.remove(0, 1);
    if (t.isEmpty())
        return false;
    t.replace(u',', u'.');
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok)
        return false;
    if (v.unit == QLatin1String("k"))
        d *= 1e3;
    else if (v.unit == QLatin1String("M"))
        d *= 1e6;
    else if (v.unit == QLatin1String("G"))
        d *= 1e9;
    *out = d;
    return true;
}

void PickPvAxisRange(TGraphData_SolarCurve &g, const QString &quantity)
{
    // Steps for volts, amps and watts; each list serves both the measured and the stc quantity of
    // its kind.
    static const QList<double> volts = {25, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    static const QList<double> amps = {1, 5, 10, 15, 20, 25};
    static const QList<double> watts = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
    struct Pick { const char *name; TResultValue TGraph_Piont::*member; double TGraphData_SolarCurve::*peak; double TGraphData_SolarCurve::*axis; const QList<double> *range; };
    static const Pick picks[] = {
        {"U", &TGraph_Piont::U_meas, &TGraphData_SolarCurve::UMeasPeak, &TGraphData_SolarCurve::UMeasAxis, &volts},
        {"I", &TGraph_Piont::I_meas, &TGraphData_SolarCurve::IMeasPeak, &TGraphData_SolarCurve::IMeasAxis, &amps},
        {"P", &TGraph_Piont::P_meas, &TGraphData_SolarCurve::PMeasPeak, &TGraphData_SolarCurve::PMeasAxis, &watts},
        {"Ustc", &TGraph_Piont::U_stc, &TGraphData_SolarCurve::UStcPeak, &TGraphData_SolarCurve::UStcAxis, &volts},
        {"Istc", &TGraph_Piont::I_stc, &TGraphData_SolarCurve::IStcPeak, &TGraphData_SolarCurve::IStcAxis, &amps},
        {"Pstc", &TGraph_Piont::P_stc, &TGraphData_SolarCurve::PStcPeak, &TGraphData_SolarCurve::PStcAxis, &watts},
    };
    for (const Pick &p : picks) {
        // A quantity that is not in picks changes nothing.
        if (quantity != QLatin1String(p.name))
            continue;
        // peak starts at 0, so points that do not parse or are negative never raise it.
        double peak = 0;
        for (const TGraph_Piont &pt : g.Points) {
            double d = 0;
            if (PvPointNumber(pt.*(p.member), &d) && d > peak)
                peak = d;
        }
        const QList<double> &r = *p.range;
        // The axis is the first step above the peak: a peak of 230 V lies in (200, 300] and gets
        // 300, and a peak of 20 V or 0 gets the first step, 25.
        double axis = r.first();
        for (int i = 0; i + 1 < r.size(); ++i)
            if (r[i] < peak && peak <= r[i + 1]) {
                axis = r[i + 1];
                break;
            }
        g.*(p.peak) = peak;
        g.*(p.axis) = axis;
    }
}

} // namespace dv
