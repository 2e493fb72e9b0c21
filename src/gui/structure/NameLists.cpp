/*
 * Hands the clearing of every type's current name to StructureNames.
 */
#include "NameLists.h"

#include "core/names/StructureNames.h"

namespace dv {

void clearCurrentNameLists(AppContext &ctx)
{
    StructureNames(ctx).clearCurrentNames();
}

} // namespace dv
