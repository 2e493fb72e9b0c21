/*
 * Turns rows of the private module database into TPV_Modul records, and converts modules to and
 * from the line form the instrument exchanges. Import checks ten numeric columns against kRules in
 * table order. Each in-range value is rewritten with fixed decimals, and an empty or out-of-range
 * value is filled from a default. A row with no name, or with a bad value that has no default, is
 * dropped. pvModuleLine and parsePvModuleLine map fields 1 and 4 to 13 onto twelve line positions;
 * the third position is always "12" and is skipped when reading.
 */
#include "PvModule.h"

namespace dv {
namespace {

// The checks of the numeric columns: decimals, range, and what an empty or out-of-range cell
// gives (a fixed text, a multiple of another column, or nothing: the row is out of range).
struct ColumnRule
{
    int column;
    int decimals;
    double low, high;
    const char *fallback;    // fixed default, or nullptr
    int fallbackFrom = 0;    // default = column fallbackFrom × factor
    double factor = 0;
};

// Rules run in table order, so columns 7 and 8 are already rewritten when columns 11 and 10 derive
// from them. For example, field 8 "8.00" gives column 10 "4.000000", and field 7 "40.00" gives
// column 11 "-0.140".
const ColumnRule kRules[] = {
    {4, 2, 1, 2000, nullptr},
    {5, 2, 1, 999, nullptr},
    {6, 2, 0.01, 15, nullptr},
    {7, 2, 1, 999, nullptr},
    {8, 2, 0.01, 15, nullptr},
    {9, 2, 1, 99, "42.0"},
    {10, 6, -5, 300, nullptr, 8, 0.5},
    {11, 3, -5, -0.001, nullptr, 7, -0.0035},
    {12, 3, -5, 0.999, "-0.440"},
    {13, 2, 0.01, 9.99, "0.50"},
};

// Accepts a comma as the decimal point. An empty or non-numeric text returns false.
bool readNumber(QString text, double *out)
{
    text = text.trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && !text.isEmpty();
}

QString pointed(QString text)
{
    return text.replace(u',', u'.');
}

} // namespace

PvDatabaseImport importPvDatabaseRows(const QList<QStringList> &rows)
{
    PvDatabaseImport result;
    // Row 0 is the heading and is skipped.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        TPV_Modul m;
        // Cells missing from a short row become empty fields, which the rules then treat as out of
        // range.
        for (int c = 1; c <= 18; ++c)
            m.field(c) = c <= row.size() ? row[c - 1].trimmed() : QString();
        bool ok = !m.field(1).isEmpty();
        for (const ColumnRule &rule : kRules) {
            double v = 0;
            const bool inRange = readNumber(m.field(rule.column), &v) && v >= rule.low && v <= rule.high;
            if (inRange) {
                m.field(rule.column) = QString::number(v, 'f', rule.decimals);
            } else if (rule.fallback) {
                m.field(rule.column) = QString::fromLatin1(rule.fallback);
            } else if (rule.fallbackFrom) {
                double base = 0;
                readNumber(m.field(rule.fallbackFrom), &base);
                m.field(rule.column) = QString::number(base * rule.factor, 'f', rule.decimals);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            // Nothing of an out-of-range row reaches the list.
            result.outOfRange = true;
            continue;
        }
        // ModLine is built from the raw cells with commas turned into points, not from the
        // normalized or defaulted fields.
        for (int c = 1; c <= 18 && c <= row.size(); ++c) {
            const QString cell = row[c - 1].trimmed();
            if (!cell.isEmpty())
                m.ModLine += pointed(cell) + u';';
        }
        result.modules.append(m);
    }
    return result;
}

int appendToInstrumentList(QList<TPV_Modul> &instrument, const QList<TPV_Modul> &chosen)
{
    int added = 0;
    for (const TPV_Modul &m : chosen) {
        // With 18 modules held and 5 chosen, two are appended and 2 is returned; the rest of
        // chosen is ignored.
        if (instrument.size() >= kMaxInstrumentModules)
            break;
        instrument.append(m);
        ++added;
    }
    return added;
}

QString pvModuleLine(const TPV_Modul &m)
{
    double v10 = 0;
    readNumber(m.field(10), &v10);
    // Line positions: name, field 4, "12", fields 9, 5, 6, 8 and 7, field 10 divided by 1000 with
    // six decimals, then fields 11 to 13. For example, field 10 "250" is sent as "0.250000".
    // Fields 2, 3 and 14 to 18 are not sent.
    const QString fields[] = {
        m.field(1), m.field(4), QStringLiteral("12"), m.field(9), m.field(5), m.field(6), m.field(8),
        m.field(7), QString::number(v10 / 1000, 'f', 6), m.field(11), m.field(12), m.field(13),
    };
    QString line = QStringLiteral("M;");
    for (const QString &f : fields)
        line += f + u';';
    return line;
}

TPV_Modul parsePvModuleLine(const QString &line)
{
    TPV_Modul m;
    m.ModLine = line;
    QString body = line;
    // Everything from ";!" onward, the check value, is cut off before splitting.
    const qsizetype check = body.indexOf(QLatin1String(";!"));
    if (check >= 0)
        body.truncate(check);
    QStringList f = body.split(u';');
    if (!f.isEmpty() && f.first() == u"M")
        f.removeFirst();
    // value() gives an empty string for positions past the end, so a short line leaves the later
    // fields empty.
    auto at = [&](int n) { return f.value(n - 1); };
    m.field(1) = at(1).isEmpty() ? QStringLiteral("UNKNOWN") : at(1);
    m.field(4) = at(2);
    m.field(9) = at(4);
    m.field(5) = at(5);
    m.field(6) = at(6);
    m.field(8) = at(7);
    m.field(7) = at(8);
    // Field 10 takes the ninth position without its last character.
    m.field(10) = at(9).left(at(9).size() - 1);
    m.field(11) = at(10);
    m.field(12) = at(11);
    m.field(13) = at(12);
    return m;
}

} // namespace dv
