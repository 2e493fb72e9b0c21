/*
 * Parses comma-separated code tables into ordered entries and looks wire texts up in them; the
 * first entry whose key matches wins, so a "*" entry placed early hides every later one.
 */
#include "CodeMap.h"

#include <QRegularExpression>

namespace dv {

bool plainNumber(const QString &text, int *out)
{
    // Nine digits at most keep toInt within int range; a leading zero is refused except for "0"
    // itself, and *out is written only on success.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    if (text.size() > 1 && text[0] == u'0')
        return false;
    *out = text.toInt();
    return true;
}

namespace {
bool parseRun(QStringView s, int *lo, int *hi)
{
    static const QRegularExpression run(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    const auto m = run.match(s.toString());
    if (!m.hasMatch())
        return false;
    *lo = m.captured(1).toInt();
    *hi = m.captured(2).isEmpty() ? *lo : m.captured(2).toInt();
    // A reversed run such as "7-3" is a syntax error; "5" gives lo = hi = 5.
    return *lo <= *hi;
}
} // namespace

CodeMap CodeMap::parse(QStringView table, QString *error)
{
    CodeMap map;
    for (QStringView item : table.split(u',')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0) {
            if (error)
                *error = QStringLiteral("entry without ':' in {%1}").arg(table);
            // An empty table also lands here, since splitting it yields one empty item with no
            // ':'.
            return {};
        }
        Entry e;
        const QStringView key = item.left(colon);
        const QStringView out = item.mid(colon + 1);
        if (key == u"*") {
            e.any = true;
        } else if (!parseRun(key, &e.lo, &e.hi)) {
            if (error)
                *error = QStringLiteral("bad key '%1' in {%2}").arg(key, table);
            return {};
        }
        int olo = 0, ohi = 0;
        if (out == u"=") {
            e.keep = true;
        } else if (!e.any && e.hi > e.lo && parseRun(out, &olo, &ohi) && ohi > olo) {
            if (ohi - olo != e.hi - e.lo) {
                if (error)
                    *error = QStringLiteral("runs of different length in {%1}").arg(table);
                return {};
            }
            e.outRange = true;
            e.outLo = olo;
        } else {
            e.out = out.toString();
        }
        map.m_entries.append(e);
    }
    return map;
}

CodeMap::Result CodeMap::lookup(const QString &wire, QString *out) const
{
    int n = 0;
    const bool numeric = plainNumber(wire, &n);
    for (const Entry &e : m_entries) {
        // Only plain decimal wire texts can fall in a numeric key, so "07" or "x" match nothing
        // but "*"; *out is written only for Value.
        if (!e.any && !(numeric && n >= e.lo && n <= e.hi))
            continue;
        if (e.keep)
            return Result::Keep;
        *out = e.outRange ? QString::number(e.outLo + (n - e.lo)) : e.out;
        return Result::Value;
    }
    return Result::Unknown;
}

} // namespace dv
