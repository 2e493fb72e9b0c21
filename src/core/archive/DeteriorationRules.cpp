/*
 * Holds the fixed table of deterioration rules and checks an old → new change against it.
 * brokenRules walks the table in its order, skips rows whose quantity list lacks the name, and
 * applies the row's test. statusRule picks the PassToFail row by its test. Both return pointers
 * into the function-local static table, which lives until the program ends, so callers may keep
 * them. The PassToFail row lists no quantities, so brokenRules never gets as far as its case.
 */
#include "DeteriorationRules.h"

#include <algorithm>

namespace dv {
namespace {
// Values that meet a rule's factor exactly (0.50 Ω → 0.60 Ω) break it despite rounding.
constexpr double kTolerance = 1e-9;
} // namespace

const QList<DeteriorationRule> &deteriorationRules()
{
    // Built once, on the first call; the order of the rows is the order in which brokenRules
    // reports broken rules, and so the order in exports.
    static const QList<DeteriorationRule> rules = {
        {"iso-halved", "cmpRuleIsoHalved_40", "insulation resistance halved or worse",
         {"ISO_Rln", "ISO_Rlpe", "ISO_Rnpe", "ISO_R"}, RuleTest::FallsToFraction, 0.5},
        {"iso-limit", "cmpRuleIsoLimit_40", "insulation resistance below its limit",
         {"ISO_Rln", "ISO_Rlpe", "ISO_Rnpe", "ISO_R"}, RuleTest::BreaksLimit, 0},
        {"loop-up-20", "cmpRuleLoopUp_40", "loop impedance up 20 % or more",
         {"Z-LOOP_Z", "Z-LINE_Z"}, RuleTest::RisesByFactor, 1.2},
        {"isc-limit", "cmpRuleIscLimit_40", "short-circuit current below its limit",
         {"Z-LOOP_Isc", "Z-LINE_Isc"}, RuleTest::BreaksLimit, 0},
        {"rcd-t-up-50", "cmpRuleRcdUp_40", "RCD trip time up 50 % or more",
         {"RCD_t_X1", "RCD_t_X5"}, RuleTest::RisesByFactor, 1.5},
        {"rcd-t-limit", "cmpRuleRcdLimit_40", "RCD trip time above its limit",
         {"RCD_t_X1", "RCD_t_X5"}, RuleTest::BreaksLimit, 0},
        {"continuity-up-50", "cmpRuleContUp_40", "continuity resistance up 50 % or more",
         {"CONT_R", "CONT_R_LPE", "CONT_Loop"}, RuleTest::RisesByFactor, 1.5},
        {"pass-to-fail", "cmpRulePassFail_40", "passed before, failed now", {}, RuleTest::PassToFail, 0},
    };
    return rules;
}

QList<const DeteriorationRule *> brokenRules(const QString &quantity, const QuantityFact *old, const QuantityFact &now)
{
    QList<const DeteriorationRule *> out;
    for (const DeteriorationRule &rule : deteriorationRules()) {
        if (std::none_of(rule.quantities.begin(), rule.quantities.end(), [&](const char *q) { return quantity == QLatin1String(q); }))
            continue;
        bool broken = false;
        switch (rule.test) {
        case RuleTest::FallsToFraction:
            // Example: old 100 MΩ with factor 0.5 breaks when the new value is at most 50 MΩ. An
            // old value of 0 or below gives no ratio, so the rule stays quiet.
            broken = old && old->value > 0 && now.value <= old->value * rule.factor * (1 + kTolerance);
            break;
        case RuleTest::RisesByFactor:
            // Example: old 200 ms with factor 1.5 breaks at 300 ms or more. Without an old value
            // only the limit rules can fire.
            broken = old && old->value > 0 && now.value >= old->value * rule.factor * (1 - kTolerance);
            break;
        case RuleTest::BreaksLimit:
            // A limit broken already at the old inspection is no deterioration between the two.
            broken = now.violatesLimit() && !(old && old->violatesLimit());
            break;
        case RuleTest::PassToFail:
            // Status changes are judged by statusRule, never per quantity.
            break;
        }
        if (broken)
            out << &rule;
    }
    return out;
}

const DeteriorationRule *statusRule(int oldStatus, int newStatus)
{
    // Only the exact pair 0 → 1 counts; for example 7 → 1 or 0 → 7 gives no rule.
    if (oldStatus != 0 || newStatus != 1)
        return nullptr;
    for (const DeteriorationRule &rule : deteriorationRules())
        if (rule.test == RuleTest::PassToFail)
            return &rule;
    return nullptr;
}

} // namespace dv
