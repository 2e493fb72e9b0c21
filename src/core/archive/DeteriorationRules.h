#pragma once
// When a change between two inspections counts as a deterioration: a table of rules, one row per
// rule (docs/comparison.md gives the reasoning and sources of each).
#include "QuantityFacts.h"

#include <QList>
#include <QString>

namespace dv {

enum class RuleTest {
    FallsToFraction, // new ≤ old × factor
    RisesByFactor,   // new ≥ old × factor
    BreaksLimit,     // the new value is on the wrong side of its limit
    PassToFail,      // the item's status went from passed to failed
};

struct DeteriorationRule
{
    const char *id;          // stable name in exports ("iso-halved")
    const char *key;         // language key of the rule's wording
    const char *english;     // the wording in exports and the command line
    QList<const char *> quantities; // the quantities it applies to (none: the status rule)
    RuleTest test;
    double factor;
};

const QList<DeteriorationRule> &deteriorationRules();

// The rules an old → new change of a quantity breaks (old may be absent: only limits then).
QList<const DeteriorationRule *> brokenRules(const QString &quantity, const QuantityFact *old, const QuantityFact &now);

// The status rule, when the status went from passed (0) to failed (1).
const DeteriorationRule *statusRule(int oldStatus, int newStatus);

} // namespace dv
