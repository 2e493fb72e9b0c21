#pragma once
// A document's structure: its tree, the identifier counter, the template new items are copied
// from and the history of typed names. Creating items follows the settings panel's state, which
// the caller hands in as an ItemTemplateSource.
#include "StructureTree.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <optional>

namespace dv {

struct StructureDocument
{
    StructureTree tree;
    qint32 LastItemId = -1; // last identifier given; each new item takes the next
    TStructItemData ItemTemplate;
    QStringList nameHistory; // recently typed names, newest first
    bool hasAttachmentFolder = false; // new nodes get the "no attachments" mark
};

inline constexpr int kNoAttachmentsImage = 77;
inline constexpr int kHasAttachmentsImage = 76;
inline constexpr int kNameHistoryLength = 10;

// What the settings panel offers to a new item.
struct ItemTemplateSource
{
    // Current base name per type (the Structure Names boxes); a type without a box is absent.
    QHash<int, QString> currentNames;
    // The number box's value while it is enabled.
    std::optional<QString> number;
    // Each settings box's text while it is enabled, in ItemSetting order.
    std::array<std::optional<QString>, kItemSettingCount> settings;
    // The comment box's text while it is enabled.
    std::optional<QString> comment;
};

void PrepareItemTemplate(StructureDocument &doc, int type, const ItemTemplateSource &source);

// The base name followed by the next number free among the parent's children
// ("FUSE1", "FUSE2" ...). Without a parent: base name + "1".
QString UniqueItemName(const StructureNode *parent, const QString &baseName);

enum class AddItemError { None, MaxLevel, NotAllowedHere };

struct AddItemResult
{
    StructureNode *node = nullptr;
    AddItemError error = AddItemError::None;
    bool selectRoot = false; // nothing was selected: the caller selects and focuses the root
};

// Creates one item of the type from the template. An empty tree gets its root first (the
// caption is the text of "AllItems_15"); an Object always goes under the root; anything else
// under the selected item (or the root). Refused below the deepest level ("msgMaxLevel_35"), and
// where the type may not stand; a refused add changes nothing, the counter included.
AddItemResult AddStructureItem(StructureDocument &doc, int type, StructureNode *selected,
                               const ItemTemplateSource &source, const QString &rootCaption);

// Remembers a typed name at the top of the history (once) and keeps the newest ten.
void rememberItemName(StructureDocument &doc, const QString &name);

} // namespace dv
