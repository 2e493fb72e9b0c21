#include "NameLists.h"

#include "names/StructureNames.h"

namespace dv {

void clearCurrentNameLists(AppContext &ctx)
{
    StructureNames(ctx).clearCurrentNames();
}

} // namespace dv
