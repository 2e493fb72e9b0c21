/*
 * Creates new structure items. PrepareItemTemplate rewrites the document's ItemTemplate from the
 * panel state, and AddStructureItem copies that template to the place the type allows and stamps
 * it with the next identifier. UniqueItemName numbers the name among the new node's siblings. The
 * template is prepared before any placement check, so it reflects the last request even when the
 * add is refused.
 */
#include "StructureDocument.h"

#include "ItemHierarchy.h"
#include "ItemType.h"
#include "MeasureChecklist.h"

namespace dv {

void PrepareItemTemplate(StructureDocument &doc, int type, const ItemTemplateSource &source)
{
    TStructItemData &t = doc.ItemTemplate;
    t.Type = type;
    // A type without a name box keeps whatever Name the template held from the previous item.
    const auto name = source.currentNames.constFind(type);
    if (name != source.currentNames.constEnd())
        t.Name = *name;
    t.clearSettings();
    t.Comment.clear();
    t.Number = source.number.value_or(QStringLiteral("1"));
    // Only the Object type skips the panel's settings and comment; every other type, Object_AN
    // included, takes the texts of the enabled boxes.
    if (type != ItemType::Object) {
        // A new Block, Fuse or RCD starts with what is on display for the selected item.
        for (int i = 0; i < kItemSettingCount; ++i)
            if (source.settings[size_t(i)])
                t.setting(ItemSetting(i)) = *source.settings[size_t(i)];
        if (source.comment)
            t.Comment = *source.comment;
    }
    t.MeasureMask = defaultMeasureMask(type);
    t.FirstRow = 0;
}

namespace {
// Only plain digits count as a number; anything else (and an overflow) is 0.
qint64 trailingNumber(const QString &rest)
{
    // Eighteen digits always fit in a qint64, so longer tails are refused before toLongLong could
    // overflow.
    if (rest.isEmpty() || rest.size() > 18)
        return 0;
    for (QChar c : rest)
        if (c < u'0' || c > u'9')
            return 0;
    return rest.toLongLong();
}
} // namespace

QString UniqueItemName(const StructureNode *parent, const QString &baseName)
{
    qint64 max = 0;
    if (parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            const QString &caption = parent->child(i)->item.Name;
            // Every sibling whose name starts with the base counts: with FUSE1, FUSE7 and FUSEA
            // the tails give 1, 7 and 0, so the result is FUSE8, and gaps are not reused.
            if (caption.startsWith(baseName))
                max = std::max(max, trailingNumber(caption.mid(baseName.size())));
        }
    }
    return baseName + QString::number(max + 1);
}

AddItemResult AddStructureItem(StructureDocument &doc, int type, StructureNode *selected,
                               const ItemTemplateSource &source, const QString &rootCaption)
{
    AddItemResult result;
    PrepareItemTemplate(doc, type, source);
    StructureTree &tree = doc.tree;
    // A selection that is not in this tree is treated as no selection.
    if (selected && !tree.contains(selected))
        selected = nullptr;

    StructureNode *node = nullptr;
    // An empty tree gets only its root here, returned as the new node; this call does not add the
    // requested type.
    if (tree.isEmpty()) {
        TStructItemData rootData = doc.ItemTemplate;
        rootData.Type = ItemType::Root;
        rootData.Name = rootCaption;
        rootData.MeasureMask.clear();
        node = tree.createRoot(rootData);
    } else if (type == ItemType::Object || type == ItemType::Object_AN) {
        TStructItemData data = doc.ItemTemplate;
        // Objects always go under the root, so the root's children decide the number.
        data.Name = UniqueItemName(tree.root(), data.Name);
        result.selectRoot = !selected;
        node = tree.addChild(tree.root(), data);
    } else {
        StructureNode *parent = selected ? selected : tree.root();
        if (!canPlaceUnder(type, parent->item.Type)) {
            result.error = AddItemError::NotAllowedHere;
            return result;
        }
        // Both refusals return before the counter is touched, so LastItemId advances only for a
        // node actually added.
        if (parent->level() + 1 > kMaxItemLevel) {
            result.error = AddItemError::MaxLevel;
            return result;
        }
        TStructItemData data = doc.ItemTemplate;
        data.Name = UniqueItemName(parent, data.Name);
        node = tree.addChild(parent, data);
    }

    if (doc.hasAttachmentFolder)
        node->stateImage = kNoAttachmentsImage;
    // The counter starts at -1, so the first item added gets 0.
    node->item.ID = ++doc.LastItemId;
    if (node->parent() && !node->parent()->isRoot())
        node->parent()->expanded = true;
    node->item.ShowIndex = node->isRoot() ? -1 : 0;
    // The template may still carry report data, which clearReportData in PrepareItemTemplate never
    // removes; clearing it here keeps it out of the new item.
    node->item.clearReportData();
    result.node = node;
    return result;
}

void rememberItemName(StructureDocument &doc, const QString &name)
{
    // A name already in the history keeps its place; only a new name goes to the top, and the
    // oldest drop off past ten.
    if (!doc.nameHistory.contains(name))
        doc.nameHistory.prepend(name);
    while (doc.nameHistory.size() > kNameHistoryLength)
        doc.nameHistory.removeLast();
}

} // namespace dv
