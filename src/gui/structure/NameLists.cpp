#include "NameLists.h"

#include "shell/AppContext.h"
#include "structure/ItemType.h"

namespace dv {

void clearCurrentNameLists(AppContext &ctx)
{
    for (int type : allItemTypes()) {
        const QString key = itemNameListKey(type);
        if (!key.isEmpty())
            ctx.settings().remove(key);
    }
}

} // namespace dv
