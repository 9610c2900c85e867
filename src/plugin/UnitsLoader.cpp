/*
 * Start-up and clean-up routines wait in one list until asked for, and a mark on each unit ties
 * its clean-up to its own start-up.
 */
#include "plugin/UnitsLoader.h"

namespace r10::plugin {

void TdxUnitsLoader::Register(Routine init, Routine fini)
{
    m_units.push_back({std::move(init), std::move(fini), false});
}

void TdxUnitsLoader::Initialize()
{
    if (m_initialized)
        return;
    for (Unit &unit : m_units) {
        if (unit.init)
            unit.init();
        // Set only after init returns: should it throw, Finalize still undoes the units that got
        // this far.
        unit.ran = true;
    }
    m_initialized = true;
}

void TdxUnitsLoader::Finalize()
{
    for (auto it = m_units.rbegin(); it != m_units.rend(); ++it) {
        if (it->ran && it->fini)
            it->fini();
        it->ran = false;
    }
    m_initialized = false;
}

TdxUnitsLoader &dxUnitsLoader()
{
    static TdxUnitsLoader loader;
    return loader;
}

} // namespace r10::plugin
