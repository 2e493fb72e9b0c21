/*
 * Compares the facts of two documents item by item and writes the result as text, CSV or JSON.
 * byItem first folds each document's results into one entry per item-path key, keeping the worst
 * status, the latest date and the worst value of each quantity name. compareInspections then lines
 * the two documents up and pairs quantities by name. It asks DeteriorationRules which rules each
 * pair and the status change break. The three writers only read the finished InspectionComparison,
 * so they can run in any order and any number of times.
 */
#include "InspectionComparison.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>

#include <cmath>

namespace dv {
namespace {

// How bad a status is when an item's results are merged: failed, not all passed, unreadable,
// passed, no verdict.
int statusRank(int status)
{
    // Higher is worse. 5 and any unknown status rank 0, so any real verdict replaces them.
    // Example: results passed, failed, unreadable rank 1, 4, 2, and the item ends up failed.
    switch (status) {
    case 1: return 4;
    case 7: return 3;
    case 3: return 2;
    case 0: return 1;
    }
    return 0;
}

struct ItemFacts
{
    // The item path as the item's first result spells it.
    QString path;
    int status = 5;
    QDateTime date;
    QList<QuantityFact> quantities; // the worst value of each name
};

// The keys' first-seen order is kept separately because QHash iteration order is arbitrary.
struct Inspection
{
    QStringList order;              // item keys as they come
    QHash<QString, ItemFacts> items;
};

Inspection byItem(const DocumentFacts &facts)
{
    Inspection out;
    for (const ResultFact &r : facts.results) {
        const QString key = itemPathKey(r.itemPath);
        auto it = out.items.find(key);
        if (it == out.items.end()) {
            out.order << key;
            // The first result of an item seeds its status and date; later results can only make
            // the status worse or the date later.
            it = out.items.insert(key, ItemFacts{r.itemPath, r.status, r.measuredAt, {}});
        }
        if (statusRank(r.status) > statusRank(it->status))
            it->status = r.status;
        if (r.measuredAt > it->date)
            it->date = r.measuredAt;
        // Example: ISO_R 200 MΩ then 150 MΩ keeps 150, because smaller is worse. CONT_R 0.2 Ω then
        // 0.3 Ω keeps 0.3. The whole fact is replaced, so shown and limit follow the kept value.
        for (const QuantityFact &q : r.quantities) {
            auto known = std::find_if(it->quantities.begin(), it->quantities.end(), [&](const QuantityFact &o) { return o.name == q.name; });
            if (known == it->quantities.end())
                it->quantities << q;
            else if (smallerIsWorse(q.name) ? q.value < known->value : q.value > known->value)
                *known = q;
        }
    }
    return out;
}

// First exact-name match, as a pointer into the list; it stays valid only while the list is
// unchanged.
const QuantityFact *findFact(const QList<QuantityFact> &list, const QString &name)
{
    for (const QuantityFact &f : list)
        if (f.name == name)
            return &f;
    return nullptr;
}

QString csvField(const QString &text)
{
    // Quotes only when a comma, quote or line break would split the field.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled: a"b becomes "a""b".
    QString t = text;
    return u'"' + t.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

QString numberText(double v)
{
    // Twelve significant digits in 'g' form, so 254000000 or 1e-06 come out without trailing
    // zeros.
    return QString::number(v, 'g', 12);
}

// With a quantity, only that quantity's rules; without one, only the status rule. comparisonCsv
// adds the status rule to quantity rows itself, comparisonJson does not.
QStringList brokenIds(const ItemComparison &item, const QuantityChange *q)
{
    QStringList ids;
    if (q) {
        for (const DeteriorationRule *r : q->broken)
            ids << QString::fromLatin1(r->id);
    } else if (item.statusBroken) {
        ids << QString::fromLatin1(item.statusBroken->id);
    }
    return ids;
}

QString presence(const ItemComparison &item)
{
    // Every compared item is on at least one side, so the last branch means new only.
    return item.inOld && item.inNew ? QStringLiteral("both") : item.inOld ? QStringLiteral("old only") : QStringLiteral("new only");
}

} // namespace

double QuantityChange::change() const
{
    // Example: 0.2 → 0.3 gives (0.3 − 0.2) / 0.2 = 0.5. An old value of 0 would divide by zero, so
    // NaN comes back instead.
    if (!before || !after || before->value == 0)
        return std::nan("");
    return (after->value - before->value) / before->value;
}

bool ItemComparison::deteriorated() const
{
    // Either the status rule fired or at least one quantity broke at least one rule.
    return statusBroken || std::any_of(quantities.begin(), quantities.end(), [](const QuantityChange &q) { return !q.broken.isEmpty(); });
}

int InspectionComparison::deterioratedCount() const
{
    return int(std::count_if(items.begin(), items.end(), [](const ItemComparison &i) { return i.deteriorated(); }));
}

InspectionComparison compareInspections(const DocumentFacts &older, const DocumentFacts &newer)
{
    InspectionComparison c;
    c.oldPath = older.path;
    c.newPath = newer.path;
    // Each document's latest result date; invalid when none of its results was dated.
    c.oldDate = older.lastDate;
    c.newDate = newer.lastDate;
    const Inspection a = byItem(older);
    const Inspection b = byItem(newer);
    // The newer inspection's keys first, then the keys only the older has, in the older's order. A
    // key in both is listed once.
    QStringList keys = b.order;
    for (const QString &k : a.order)
        if (!b.items.contains(k))
            keys << k;
    for (const QString &key : keys) {
        ItemComparison item;
        const auto oldIt = a.items.constFind(key);
        const auto newIt = b.items.constFind(key);
        item.inOld = oldIt != a.items.constEnd();
        item.inNew = newIt != b.items.constEnd();
        // At least one side holds the key, so the iterator used here is valid.
        item.path = item.inNew ? newIt->path : oldIt->path;
        // The missing side gets an empty list, so the two loops below need no special case.
        const QList<QuantityFact> none;
        const QList<QuantityFact> &before = item.inOld ? oldIt->quantities : none;
        const QList<QuantityFact> &after = item.inNew ? newIt->quantities : none;
        if (item.inOld) {
            item.oldStatus = oldIt->status;
            item.oldDate = oldIt->date;
        }
        if (item.inNew) {
            item.newStatus = newIt->status;
            item.newDate = newIt->date;
        }
        // The newer side's quantities first, in its order, each paired with the same name in the
        // older side.
        for (const QuantityFact &n : after) {
            QuantityChange q;
            q.name = n.name;
            q.after = n;
            const QuantityFact *o = findFact(before, n.name);
            if (o)
                q.before = *o;
            // Quantities of an item only the newer inspection has are not compared with anything.
            if (item.inOld)
                q.broken = brokenRules(n.name, o, n);
            item.quantities << q;
        }
        // Then the names only the older side has: no after value and no rules tested, so a
        // quantity that disappeared is never a deterioration.
        for (const QuantityFact &o : before) {
            if (!findFact(after, o.name)) {
                QuantityChange q;
                q.name = o.name;
                q.before = o;
                item.quantities << q;
            }
        }
        // Only when both sides have the item; an item that exists only in the newer inspection is
        // never a status deterioration, even if it failed.
        if (item.inOld && item.inNew)
            item.statusBroken = statusRule(item.oldStatus, item.newStatus);
        c.items << item;
    }
    return c;
}

// Status 5 and any unlisted value give an empty word.
QString statusWord(int status)
{
    switch (status) {
    case 0: return QStringLiteral("PASS");
    case 1: return QStringLiteral("FAIL");
    case 3: return QStringLiteral("UNREADABLE");
    case 7: return QStringLiteral("NOT ALL PASSED");
    }
    return {};
}

QString changeText(double change)
{
    if (std::isnan(change))
        return {};
    // Rounds to tenths of a percent. For example, 0.2 gives 200 / 10 = 20, shown as "+20 %";
    // 0.1234 gives 12.3, shown as "+12.3 %"; −0.5 shows as "-50 %" with the minus QString::number
    // writes. Zero gives "0 %" without a sign.
    const double percent = std::round(change * 1000) / 10;
    return (percent > 0 ? QStringLiteral("+") : QString()) + QString::number(percent, 'f', percent == std::round(percent) ? 0 : 1)
           + QStringLiteral(" %");
}

QByteArray comparisonText(const InspectionComparison &c)
{
    QString t;
    // An invalid date prints as an empty pair of parentheses.
    t += QStringLiteral("Old: %1 (%2)\nNew: %3 (%4)\n").arg(c.oldPath, c.oldDate.toString(Qt::ISODate), c.newPath,
                                                             c.newDate.toString(Qt::ISODate));
    t += QStringLiteral("Items: %1, deteriorated: %2\n").arg(c.items.size()).arg(c.deterioratedCount());
    for (const ItemComparison &item : c.items) {
        // "! " marks deteriorated items and two spaces mark the rest, so the paths line up.
        t += u'\n' + (item.deteriorated() ? QStringLiteral("! ") : QStringLiteral("  ")) + item.path;
        if (!item.inOld)
            t += QStringLiteral("  [new only]");
        else if (!item.inNew)
            t += QStringLiteral("  [old only]");
        t += u'\n';
        // Printed only when both sides have the item and the status differs. The rule's wording is
        // added only for passed → failed.
        if (item.inOld && item.inNew && item.oldStatus != item.newStatus)
            t += QStringLiteral("    status: %1 -> %2%3\n")
                     .arg(statusWord(item.oldStatus), statusWord(item.newStatus),
                          item.statusBroken ? QStringLiteral("   ! ") + QString::fromUtf8(item.statusBroken->english) : QString());
        for (const QuantityChange &q : item.quantities) {
            // A missing side prints as "-".
            t += QStringLiteral("    %1: %2 -> %3").arg(q.name, q.before ? q.before->shown : QStringLiteral("-"),
                                                        q.after ? q.after->shown : QStringLiteral("-"));
            const QString change = changeText(q.change());
            if (!change.isEmpty())
                t += QStringLiteral(" (%1)").arg(change);
            for (const DeteriorationRule *r : q.broken)
                t += QStringLiteral("   ! ") + QString::fromUtf8(r->english);
            t += u'\n';
        }
    }
    return t.toUtf8();
}

QByteArray comparisonCsv(const InspectionComparison &c)
{
    // Thirteen columns with CRLF line ends; every row below fills all thirteen.
    QString t = QStringLiteral("Item,Presence,Old status,New status,Quantity,Unit,Old value,New value,Old shown,New shown,"
                               "Change,Limit,Deteriorations\r\n");
    for (const ItemComparison &item : c.items) {
        auto row = [&](const QuantityChange *q) {
            QStringList f{item.path, presence(item), statusWord(item.oldStatus), statusWord(item.newStatus)};
            if (q) {
                // compareInspections gives every change at least one side, so the unit and limit
                // come from the newer side when it has one, else from the older.
                const QuantityFact &any = q->after ? *q->after : *q->before;
                f << q->name << any.unit << (q->before ? numberText(q->before->value) : QString())
                  << (q->after ? numberText(q->after->value) : QString()) << (q->before ? q->before->shown : QString())
                  << (q->after ? q->after->shown : QString()) << changeText(q->change())
                  << (any.hasLimit() ? numberText(any.limit) : QString());
            } else {
                // Eight empty fields keep an item row without quantities aligned with the quantity
                // columns.
                f << QString() << QString() << QString() << QString() << QString() << QString() << QString() << QString();
            }
            QStringList ids = brokenIds(item, q);
            // brokenIds leaves the status rule out of quantity rows, so it is added here, and each
            // row of the item carries it.
            if (q && item.statusBroken)
                ids << QString::fromLatin1(item.statusBroken->id);
            f << ids.join(u' ');
            // Quoting runs on every field after assembly, paths and shown texts included.
            for (QString &s : f)
                s = csvField(s);
            t += f.join(u',') + QStringLiteral("\r\n");
        };
        // An item with no quantities still gets one row, so it is not lost from the file.
        if (item.quantities.isEmpty())
            row(nullptr);
        for (const QuantityChange &q : item.quantities)
            row(&q);
    }
    return t.toUtf8();
}

QByteArray comparisonJson(const InspectionComparison &c)
{
    // A missing side becomes JSON null; the limit key appears only when there is a limit.
    auto fact = [](const std::optional<QuantityFact> &f) -> QJsonValue {
        if (!f)
            return QJsonValue::Null;
        QJsonObject o{{"value", f->value}, {"unit", f->unit}, {"shown", f->shown}};
        if (f->hasLimit())
            o.insert("limit", f->limit);
        return o;
    };
    QJsonArray items;
    for (const ItemComparison &item : c.items) {
        QJsonArray quantities;
        for (const QuantityChange &q : item.quantities) {
            QJsonObject o{{"name", q.name}, {"old", fact(q.before)}, {"new", fact(q.after)},
                          {"deteriorations", QJsonArray::fromStringList(brokenIds(item, &q))}};
            // The key is left out when the change is NaN, since JSON has no NaN.
            if (!std::isnan(q.change()))
                o.insert("change", q.change());
            quantities << o;
        }
        // The status of a missing side is null; status 5 on a present side gives an empty string.
        QJsonObject o{{"path", item.path}, {"inOld", item.inOld}, {"inNew", item.inNew},
                      {"oldStatus", item.inOld ? QJsonValue(statusWord(item.oldStatus)) : QJsonValue::Null},
                      {"newStatus", item.inNew ? QJsonValue(statusWord(item.newStatus)) : QJsonValue::Null},
                      {"statusDeteriorated", item.statusBroken != nullptr},
                      {"deteriorated", item.deteriorated()},
                      {"quantities", quantities}};
        items << o;
    }
    QJsonObject root{{"old", QJsonObject{{"path", c.oldPath}, {"date", c.oldDate.toString(Qt::ISODate)}}},
                     {"new", QJsonObject{{"path", c.newPath}, {"date", c.newDate.toString(Qt::ISODate)}}},
                     {"deterioratedItems", c.deterioratedCount()},
                     {"items", items}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace dv
