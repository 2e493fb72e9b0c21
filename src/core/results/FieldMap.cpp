/*
 * Turns one row of the field-map notation into a FieldMap. parseFieldMap splits the rules text
 * into items and keeps the current "@" guard conditions. It hands each condition to Parser::cond
 * and each action to Parser::action; both use the row's alias letters, and action also keeps the
 * last CodeMap error. Numbers and runs go through parseSet. The first bad item stops parsing and
 * leaves its message in FieldMap::error, next to the rules read so far.
 */
#include "FieldMap.h"

#include <QRegularExpression>

namespace dv {
namespace {

// Reads "0,3-5" into the runs (0,0) and (3,5). Any of these makes the whole set fail: a part that
// is not a number, a run whose end is below its start, or a leading minus, which is read as a
// range dash and leaves an empty left side. Runs appended before the bad part stay in out.
bool parseSet(QStringView s, QList<QPair<int, int>> *out)
{
    for (QStringView part : s.split(u',')) {
        const qsizetype dash = part.indexOf(u'-');
        bool ok1 = false, ok2 = true;
        const int lo = (dash < 0 ? part : part.left(dash)).toInt(&ok1);
        const int hi = dash < 0 ? lo : part.mid(dash + 1).toInt(&ok2);
        if (!ok1 || !ok2 || hi < lo)
            return false;
        out->append({lo, hi});
    }
    return !out->isEmpty();
}

struct Parser
{
    QString aliases; // "s2 m0" → letter s is state byte 2
    QString error;

    // The byte is the one digit right after the letter in the space-free alias text, so "s2t1"
    // gives s → 2 and t → 1. A letter that is missing or comes last gives -1.
    int aliasByte(QChar c) const
    {
        const qsizetype i = aliases.indexOf(c);
        return i < 0 || i + 1 >= aliases.size() ? -1 : aliases[i + 1].digitValue();
    }

    bool cond(QStringView c, FieldCond *out)
    {
        if (c == u"var") { out->kind = FieldCond::Variant; return true; }
        if (c == u"!var") { out->kind = FieldCond::NotVariant; return true; }
        // "P>=" must be tested before "P>", which also matches it and would read "=3" as the
        // bound.
        if (c.startsWith(u"P>=")) { out->kind = FieldCond::ProtAtLeast; out->index = c.mid(3).toInt(); return true; }
        if (c.startsWith(u"P>")) { out->kind = FieldCond::ProtGreater; out->index = c.mid(2).toInt(); return true; }
        if (c.startsWith(u"P<")) { out->kind = FieldCond::ProtLess; out->index = c.mid(2).toInt(); return true; }
        // V and T comparisons are matched before the generic "=" form below, whose left side
        // accepts only code, lim, bN or an alias letter. "!=" is accepted only as "Tn!=" with
        // nothing after it.
        static const QRegularExpression vt(QStringLiteral("^([VT])(\\d+)(!?=)(.*)$"));
        const auto m = vt.match(c.toString());
        if (m.hasMatch()) {
            out->index = m.captured(2).toInt();
            out->word = m.captured(4);
            if (m.captured(3) == QLatin1String("!=")) {
                if (m.captured(1) != QLatin1String("T") || !out->word.isEmpty())
                    return false;
                out->kind = FieldCond::TextNotEmpty;
            } else {
                out->kind = m.captured(1) == QLatin1String("V") ? FieldCond::ValueIs : FieldCond::TextIs;
            }
            return true;
        }
        const qsizetype eq = c.indexOf(u'=');
        // The remaining forms are "name=set"; eq < 1 rejects a missing "=" or an empty name.
        if (eq < 1)
            return false;
        const QStringView lhs = c.left(eq);
        // "bN" and alias letters set only index and rely on the default kind StateByte, so out
        // must be a fresh FieldCond. Only one-digit byte numbers fit.
        if (lhs == u"code")
            out->kind = FieldCond::Code;
        else if (lhs == u"lim")
            out->kind = FieldCond::Limit;
        else if (lhs.size() == 2 && lhs[0] == u'b')
            out->index = lhs[1].digitValue();
        else if (lhs.size() == 1 && aliasByte(lhs[0]) >= 0)
            out->index = aliasByte(lhs[0]);
        else
            return false;
        // For example, "s=0,24" with aliases "s2" gives state byte 2 with the runs (0,0) and
        // (24,24).
        return parseSet(c.mid(eq + 1), &out->set);
    }

    // An empty rest means no table and succeeds. Any other suffix must be one of the three named
    // tables or a brace table; a brace table's CodeMap error is kept in error for the failure
    // message.
    bool tableOf(QStringView rest, FieldAction *a)
    {
        if (rest.isEmpty())
            return true;
        if (rest == u"/st") { a->table = FieldAction::Status; return true; }
        if (rest == u"/sub") { a->table = FieldAction::SubFunction; return true; }
        if (rest == u"/sys") { a->table = FieldAction::SystemType; return true; }
        if (rest.startsWith(u'{') && rest.endsWith(u'}')) {
            QString err;
            a->map = CodeMap::parse(rest.mid(1, rest.size() - 2), &err);
            if (!err.isEmpty()) {
                error = err;
                return false;
            }
            a->table = FieldAction::Inline;
            return true;
        }
        return false;
    }

    bool action(QStringView s, bool run, FieldAction *a)
    {
        if (s == u"x") { a->kind = FieldAction::Ignore; return true; }
        if (s == u"flag") { a->kind = FieldAction::Flag; return true; }
        static const QRegularExpression named(QStringLiteral("^(lim|ph|A|B)(\\{.*\\})$"));
        auto m = named.match(s.toString());
        if (m.hasMatch()) {
            const QString k = m.captured(1);
            a->kind = k == QLatin1String("lim") ? FieldAction::Limit
                    : k == QLatin1String("ph")  ? FieldAction::Phase
                    : k == QLatin1String("A")   ? FieldAction::CodeA
                                                : FieldAction::CodeB;
            return tableOf(m.capturedView(2), a);
        }
        // A state-byte action needs a table suffix: "b2/sub" stores into byte 2 by the
        // sub-function table.
        static const QRegularExpression byte(QStringLiteral("^b(\\d)(.+)$"));
        m = byte.match(s.toString());
        if (m.hasMatch()) {
            a->kind = FieldAction::StateByte;
            a->target = m.captured(1).toInt();
            return tableOf(m.capturedView(2), a) && a->table != FieldAction::NoTable;
        }
        static const QRegularExpression vt(
            QStringLiteral("^([VT])(\\d+)(?:-V?(\\d+))?(?:\\(([A-Za-z0-9_]+)\\))?(!?)(\\{.*\\})?$"));
        m = vt.match(s.toString());
        if (!m.hasMatch())
            return false;
        a->kind = m.captured(1) == QLatin1String("V") ? FieldAction::Value : FieldAction::Text;
        a->target = m.captured(2).toInt();
        // Only whether a "-n" end was written is kept; the end number itself is not stored.
        a->run = !m.captured(3).isEmpty();
        // A run action must go with a multi-field rule, and a single value with a single field, so
        // "5: V1-10" and "5-14: V1" both fail.
        if (a->run != run)
            return false;
        a->name = m.captured(4);
        a->dash = !m.captured(5).isEmpty();
        return tableOf(m.capturedView(6), a);
    }
};

} // namespace

FieldMap parseFieldMap(const QList<int> &codes, const char *aliases, const char *rules)
{
    FieldMap map;
    map.codes = codes;
    Parser p;
    p.aliases = QString::fromLatin1(aliases).remove(u' ');
    QString text = QString::fromLatin1(rules);
    // Whitespace is stripped first, so spacing is free but brace tables lose their spaces. Items
    // are split at ";" and alternatives at "|", so neither character can appear inside a table.
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    QList<FieldCond> guard;
    for (QStringView item : QStringView(text).split(u';', Qt::SkipEmptyParts)) {
        auto fail = [&](const QString &why) {
            // The message names the row's first code (0 when codes is empty) and the offending
            // item.
            map.error = QStringLiteral("code %1, '%2': %3").arg(codes.value(0)).arg(item).arg(why);
        };
        if (item.startsWith(u'@')) {
            // An "@" item replaces the guard rather than adding to it; a bare "@" clears it.
            guard.clear();
            for (QStringView c : item.mid(1).split(u'&', Qt::SkipEmptyParts)) {
                FieldCond fc;
                if (!p.cond(c, &fc)) {
                    fail(QStringLiteral("bad condition"));
                    return map;
                }
                guard.append(fc);
            }
            continue;
        }
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0) {
            fail(QStringLiteral("no ':'"));
            return map;
        }
        // A preset reads "bN:=v", where the byte is the one digit after "b"; "b1:=1" appends
        // (1,1).
        if (colon + 1 < item.size() && item[colon + 1] == u'=') { // "b1:=1"
            if (item.size() < 4 || item[0] != u'b') {
                fail(QStringLiteral("bad preset"));
                return map;
            }
            map.presets.append({item[1].digitValue(), item.mid(colon + 2).toInt()});
            continue;
        }
        FieldRule rule;
        QList<QPair<int, int>> fields;
        // The field part must be one number or one run: "5-14" gives from 5 and to 14.
        if (!parseSet(item.left(colon), &fields) || fields.size() != 1) {
            fail(QStringLiteral("bad field number"));
            return map;
        }
        rule.from = fields[0].first;
        rule.to = fields[0].second;
        for (QStringView alt : item.mid(colon + 1).split(u'|')) {
            FieldAlt fa;
            // Each alternative starts with a copy of the current guard and adds its own conditions
            // after it.
            fa.conds = guard;
            const qsizetype q = alt.indexOf(u'?');
            if (q >= 0) {
                for (QStringView c : alt.left(q).split(u'&')) {
                    FieldCond fc;
                    if (!p.cond(c, &fc)) {
                        fail(QStringLiteral("bad condition '%1'").arg(c));
                        return map;
                    }
                    fa.conds.append(fc);
                }
            }
            // A multi-field rule expects a run action unless the alternative ends in "flag" or
            // "x". The test looks at the whole alternative text, its conditions included.
            if (!p.action(q >= 0 ? alt.mid(q + 1) : alt, rule.to > rule.from && !alt.endsWith(u"flag") && !alt.endsWith(u'x'), &fa.act)) {
                fail(QStringLiteral("bad action '%1' %2").arg(alt).arg(p.error));
                return map;
            }
            rule.alts.append(fa);
        }
        // lastField is the highest field that any rule covers, including a rule guarded by
        // conditions.
        map.lastField = std::max(map.lastField, rule.to);
        map.rules.append(rule);
    }
    return map;
}

} // namespace dv
