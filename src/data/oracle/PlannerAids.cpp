#include "PlannerAids.h"

namespace r10::data::oracle {

void addPlannerAids(Block &block, const Catalog *catalog)
{
    // EXISTS first: the IN it leaves behind is itself proof that its column is not NULL.
    existsToIn(block, catalog);
    dropProvenNvl(block);
}

} // namespace r10::data::oracle
