#pragma once
// Two inspections of an installation side by side: item by item (matched by their paths from the
// Object down, case and blanks ignored), each named quantity old → new with its change, the
// status change, the items only one inspection has, and the deteriorations by the rules of
// DeteriorationRules. Written as text, CSV or JSON.
#include "DeteriorationRules.h"
#include "DocumentFacts.h"

#include <QByteArray>
#include <optional>

namespace dv {

struct QuantityChange
{
    QString name;
    std::optional<QuantityFact> before, after;
    QList<const DeteriorationRule *> broken;
    // The relative change (0.2 for +20 %), NaN when one side is missing or the old value is 0.
    double change() const;
};

struct ItemComparison
{
    QString path;             // as the newer inspection names it (the older when only it has the item)
    bool inOld = false, inNew = false;
    int oldStatus = 5, newStatus = 5;
    QDateTime oldDate, newDate; // the latest result of the item in each
    QList<QuantityChange> quantities;
    const DeteriorationRule *statusBroken = nullptr;

    bool deteriorated() const;
};

struct InspectionComparison
{
    QString oldPath, newPath;
    QDateTime oldDate, newDate;
    QList<ItemComparison> items; // in the newer inspection's order, items only in the older last

    int deterioratedCount() const;
};

InspectionComparison compareInspections(const DocumentFacts &older, const DocumentFacts &newer);

// One line per quantity and item, for people reading a terminal.
QByteArray comparisonText(const InspectionComparison &c);
// One record per quantity (and per item without quantities), RFC 4180, UTF-8.
QByteArray comparisonCsv(const InspectionComparison &c);
// The comparison as one JSON object (UTF-8, indented).
QByteArray comparisonJson(const InspectionComparison &c);

// A status byte as a word: "PASS", "FAIL", "" (no verdict) …
QString statusWord(int status);
// A relative change as "+20 %", "−50 %"; empty when there is none.
QString changeText(double change);

} // namespace dv
