#pragma once
// One measured quantity as the instrument sent it: the value text (numeric text, possibly led by
// "<", ">" or "=", or "#S272#S272#S272" when no value came) and its unit text (a received prefix
// in front of the base unit, e.g. "k#S258", "ms").
#include <QString>

namespace dv {

struct TResultValue
{
    QString value;
    QString unit;

    // Value text followed directly by the unit text, as the display lines show it.
    QString shown() const { return value + unit; }
    bool operator==(const TResultValue &o) const { return value == o.value && unit == o.unit; }
};

// The value text of a value the instrument did not send.
inline const QString &noValuePlaceholder()
{
    static const QString s = QStringLiteral("#S272#S272#S272");
    return s;
}

} // namespace dv
