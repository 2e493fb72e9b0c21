#pragma once
// What a document window needs from the frame it lives in, and nothing more: the item types' name
// lists, the copy buffer of the results tables, whether drags reorder, the add commands for the
// tree's context menu, and the frame's part in saving and closing. The window reports its changes
// here; which menus and buttons follow them is the frame's business.
#include <QList>
#include <QString>

class QAction;

namespace dv {

class ClipboardBuffer;
class DocumentWindow;
class StructureNames;

class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The name lists and current names of the item types (nullptr while there are none).
    virtual StructureNames *structureNames() const = 0;
    // The copy buffer all results tables share.
    virtual ClipboardBuffer &clipboardBuffer() = 0;
    // Drags reorder an item among its siblings (reorder mode) instead of moving it under the target.
    virtual bool reorderMode() const = 0;
    // The tree's context menu: the title of its Add Item submenu and the add commands it lists.
    virtual QString addItemMenuTitle() const = 0;
    virtual QList<QAction *> addItemMenuEntries() const = 0;

    // The selected item (its type, -1 for none) changed: the add commands follow.
    virtual void selectedTypeChanged(int selectedType) = 0;
    // Something the commands' states read changed: the modified mark, the selection, the focus.
    virtual void controlsChanged() = 0;
    // The window is asked to close: may it? The host asks whether the changes are to be saved and
    // saves them; false when the user cancels or the save fails, so that nothing is lost.
    virtual bool mayCloseDocument(DocumentWindow &doc) = 0;
    // The window is closing.
    virtual void documentClosed(DocumentWindow &doc) = 0;
};

} // namespace dv
