#pragma once
// Single named values for reports: the German inspection protocol does not show display lines,
// it needs one value per circuit and quantity (the worst insulation resistance, the largest loop
// impedance, the fuse data ...), taken from all result nodes stored under the circuit.
//
// Each quantity is a row of a table (function codes, the state byte that holds the sub-function
// or mode, cases of sub-functions with the values they offer, how the value's unit prefix is
// carried into the text); see ReportQuantities.cpp.
#include "core/results/ResultDecoder.h"

#include <QString>
#include <QStringList>

namespace dv {

class StructureNode;

// How candidates of a numeric quantity are merged: the smallest, the largest, or (for texts)
// the first one, with a conflict when another result differs.
enum class WorstRule { Min, Max, Non };

// "Min", "Max" or "Non" (anything else reads as "Non").
WorstRule worstRuleFromText(const QString &rule);

struct CombinedValue
{
    QString text;   // the value to report; empty when neither text had a number
    QString winner; // "Str1", "Str2" or empty
};

// Compares two value texts by their numbers ("," or "." decimal, a leading "<" or ">", a
// trailing unit prefix m, k, M or G) and returns the one the rule prefers. A text without a
// digit has no number; when only one text has a number, that one wins.
CombinedValue CombineWorst(const QString &text1, const QString &text2, WorstRule rule);

struct QuantityValue
{
    QString text;
    int status = 3; // 3 when no result set it, else the status byte of the winning result
    bool operator==(const QuantityValue &o) const { return text == o.text && status == o.status; }
};

// The named quantity from the result nodes directly below item (type 23; connections below it
// are circuits of their own and carry their own results). Decoding goes through doc.current,
// which is left holding the last decoded line. An unknown name gives an empty value.
QuantityValue ExtractQuantity(ResultDocument &doc, const StructureNode &item, const QString &name,
                              WorstRule rule);

// The same over raw lines (as one result node holding them), for callers without a tree.
QuantityValue extractQuantityFromLines(ResultDocument &doc, const QList<QStringList> &resultNodes,
                                       int protVer, const QString &name, WorstRule rule);

// Whether a measurement of the quantity table's functions directly below the item failed (its
// status byte is 1, "not OK"), so a report can mark the circuit without the results table's
// status roll-up having run.
bool measurementFailed(ResultDocument &doc, const StructureNode &item);

// The quantity a decoded result offers in its field Vn (or Tn for a text), by the table: the
// first row whose function, sub-function and conditions take that field; empty when none does.
QString reportQuantityOfField(const TResultsData &result, bool isText, int n);

// A numeric quantity a decoded result offers, with the value as the result holds it.
struct NamedResultValue
{
    QString name;
    TResultValue value;
    SubRecord record; // the sub-record it was taken from (where its limit is, when it has one)
};

// Every numeric quantity of the table that the decoded result offers (one value each: the first
// the case offers that holds a value), in table order.
QList<NamedResultValue> namedResultValues(const TResultsData &result);

// The names the table knows, in table order.
QStringList reportQuantityNames();

} // namespace dv
