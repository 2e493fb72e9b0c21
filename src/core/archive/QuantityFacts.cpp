#include "QuantityFacts.h"

#include "core/proreport/ReportQuantities.h"

#include <algorithm>
#include <initializer_list>

namespace dv {
namespace {

// Where a quantity's limit is: a value field of the same sub-record, or a fixed value where the
// instrument sends none (the RCD trip times: the greatest break times of IEC 61008-1 / 61009-1
// for general RCDs, 300 ms at IΔn and 40 ms at 5 IΔn).
struct LimitRow
{
    std::initializer_list<const char *> quantities;
    std::initializer_list<int> codes; // function codes; empty: any
    int field;                        // V<field> holds the limit; 0: the fixed value
    double fixed;                     // in the base unit
    LimitKind kind;
};

const LimitRow kLimits[] = {
    {{"ISO_Rln", "ISO_Rlpe", "ISO_Rnpe", "ISO_R"}, {2, 102, 55}, 20, 0, LimitKind::AtLeast},
    {{"CONT_R", "CONT_R_LPE"}, {56}, 5, 0, LimitKind::AtMost},
    {{"Z-LOOP_Isc"}, {5, 105, 53}, 12, 0, LimitKind::AtLeast},
    {{"Z-LINE_Isc"}, {4, 104, 52}, 8, 0, LimitKind::AtLeast},
    {{"RCD_t_X1"}, {}, 0, 0.300, LimitKind::AtMost},
    {{"RCD_t_X5"}, {}, 0, 0.040, LimitKind::AtMost},
};

// The quantities whose smaller value is the worse one.
const char *const kSmallerIsWorse[] = {"ISO_Rln", "ISO_Rlpe", "ISO_Rnpe", "ISO_R", "Z-LOOP_Isc", "Z-LINE_Isc"};

struct BaseUnit
{
    const char *received; // the base unit as a result carries it
    const char *readable;
};
const BaseUnit kBaseUnits[] = {{"#S258", "Ω"}, {"s", "s"}, {"A", "A"}, {"V", "V"}, {"W", "W"}, {"Hz", "Hz"}, {"%", "%"}};

double prefixFactor(QChar p)
{
    switch (p.unicode()) {
    case 'G': return 1e9;
    case 'M': return 1e6;
    case 'k': return 1e3;
    case 'm': return 1e-3;
    case 'u':
    case 0xB5: return 1e-6;
    }
    return 0;
}

} // namespace

bool QuantityFact::violatesLimit() const
{
    if (!hasLimit())
        return false;
    return limitKind == LimitKind::AtLeast ? value < limit : limitKind == LimitKind::AtMost && value > limit;
}

QString readableUnit(const QString &unit)
{
    QString u = unit;
    return u.replace(QLatin1String("#S258"), QStringLiteral("Ω"));
}

bool toBaseUnit(const TResultValue &v, double *number, QString *baseUnit)
{
    QString digits;
    for (const QChar c : v.value.trimmed()) {
        if (c.isDigit() || c == u'.')
            digits += c;
        else if (c == u',')
            digits += u'.';
        else if (c == u'-' && digits.isEmpty())
            digits += c;
        else if (c != u'<' && c != u'>' && c != u'=' && c != u' ')
            return false; // a symbol or a word: no measured number
    }
    bool ok = false;
    double n = digits.toDouble(&ok);
    if (!ok)
        return false;
    const QString unit = v.unit.trimmed();
    QString base = unit;
    for (const BaseUnit &b : kBaseUnits) {
        const QLatin1String r(b.received);
        if (unit == r) {
            base = QString::fromUtf8(b.readable);
            break;
        }
        if (unit.size() == r.size() + 1 && unit.endsWith(r) && prefixFactor(unit[0]) != 0) {
            n *= prefixFactor(unit[0]);
            base = QString::fromUtf8(b.readable);
            break;
        }
    }
    *number = n;
    *baseUnit = base;
    return true;
}

QList<QuantityFact> quantityFacts(const TResultsData &result)
{
    QList<QuantityFact> out;
    const int code = result.code();
    for (const NamedResultValue &nv : namedResultValues(result)) {
        QuantityFact f;
        f.name = nv.name;
        if (!toBaseUnit(nv.value, &f.value, &f.unit))
            continue;
        f.shown = nv.value.value.trimmed() + u' ' + readableUnit(nv.value.unit);
        for (const LimitRow &row : kLimits) {
            const bool named = std::any_of(row.quantities.begin(), row.quantities.end(),
                                           [&](const char *q) { return nv.name == QLatin1String(q); });
            const bool coded = row.codes.size() == 0 || std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end();
            if (!named || !coded)
                continue;
            QString unit;
            double limit = row.fixed;
            if (row.field == 0 || toBaseUnit(result[nv.record].V(row.field), &limit, &unit)) {
                f.limit = limit;
                f.limitKind = row.kind;
            }
            break;
        }
        out << f;
    }
    return out;
}

bool smallerIsWorse(const QString &quantity)
{
    return std::any_of(std::begin(kSmallerIsWorse), std::end(kSmallerIsWorse),
                       [&](const char *q) { return quantity == QLatin1String(q); });
}

} // namespace dv

namespace dv {
QByteArray quantityCaptionKey(const QString &quantity)
{
    return "arcQ_" + QString(quantity).remove(u'-').toLatin1() + "_30";
}
} // namespace dv
