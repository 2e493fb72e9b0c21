#pragma once
// The named quantities of one result node as numbers: each value in its base unit (Ω, A, s, V …)
// with the unit, the text the results table shows and the limit the result or the standard sets.
#include "core/results/ResultDecoder.h"

#include <QList>
#include <QString>

#include <cmath>
#include <limits>

namespace dv {

// Whether a limit is a least value (insulation, short-circuit current) or a greatest one.
enum class LimitKind { None, AtLeast, AtMost };

struct QuantityFact
{
    QString name;   // as the report quantities name it: "ISO_R", "Z-LOOP_Z", "RCD_t_X1" …
    double value = 0; // in the base unit
    QString unit;   // the base unit, "Ω" for ohms
    QString shown;  // value and unit as received, e.g. "254 MΩ", "<0.01 Ω"
    double limit = std::numeric_limits<double>::quiet_NaN(); // in the base unit, NaN: none
    LimitKind limitKind = LimitKind::None;

    bool hasLimit() const { return !std::isnan(limit); }
    // Whether the value is on the wrong side of its limit.
    bool violatesLimit() const;
};

// A received value ("254" with unit "M#S258", "<0.01" with "#S258", "24" with "ms") in its base
// unit. False when the text holds no number.
bool toBaseUnit(const TResultValue &v, double *number, QString *baseUnit);
// A unit as people read it: the ohm symbol "#S258" becomes "Ω".
QString readableUnit(const QString &unit);

// The quantities of the result ResultDocument::current holds after a line was decoded. One fact
// per name (the first the line offers).
QList<QuantityFact> quantityFacts(const TResultsData &result);

// Whether a smaller value of the quantity is the worse one (insulation, short-circuit current);
// the worst of several results is the smallest then, else the largest.
bool smallerIsWorse(const QString &quantity);

} // namespace dv

namespace dv {
// The language key of a quantity's caption ("ISO_Rln" → "arcQ_ISO_Rln_30", "Z-LOOP_Z" →
// "arcQ_ZLOOP_Z_30").
QByteArray quantityCaptionKey(const QString &quantity);
} // namespace dv
