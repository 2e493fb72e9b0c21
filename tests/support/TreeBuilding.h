#pragma once
// Building a structure item by item in tests: a root, then items with the document's next ID.
#include "core/structure/ItemType.h"
#include "core/structure/StructureDocument.h"

namespace dvtest {

inline dv::StructureNode *add(dv::StructureDocument &doc, dv::StructureNode *parent, int type, const QString &name)
{
    dv::TStructItemData d;
    d.Type = type;
    d.Name = name;
    d.ID = ++doc.LastItemId;
    return doc.tree.addChild(parent, d);
}

inline void makeRoot(dv::StructureDocument &doc)
{
    dv::TStructItemData r;
    r.Type = dv::ItemType::Root;
    r.Name = QStringLiteral("All");
    r.ID = ++doc.LastItemId;
    doc.tree.createRoot(r);
}

} // namespace dvtest
