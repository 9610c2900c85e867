#include "sqladapter/PlannerAids.h"

namespace r10::data::oracle {

void addPlannerAids(Block &block, const Catalog *catalog)
{
    // EXISTS first: the IN it leaves behind is itself proof that its column is not NULL.
    existsToIn(block, catalog);
    dropProvenNvl(block);
    // Last: an IN proves its column for the NVL rule, the EXISTS it becomes would not.
    inToExists(block, catalog);
}

} // namespace r10::data::oracle
