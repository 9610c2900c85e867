#pragma once

#include <functional>
#include <vector>

namespace r10::plugin {

// Initialisation held back until the library's start-up routine asks for it, and undone at
// LibExit: code that must not run while the library is still being loaded registers here.
class TdxUnitsLoader
{
public:
    using Routine = std::function<void()>;

    // fini may be empty.
    void Register(Routine init, Routine fini);
    // Runs every initialisation in registration order; already initialised: nothing.
    void Initialize();
    // Runs the finalisation of every unit whose initialisation ran, the last registered first.
    void Finalize();
    bool Initialized() const { return m_initialized; }

private:
    struct Unit
    {
        Routine init;
        Routine fini;
        bool ran = false;
    };
    std::vector<Unit> m_units;
    bool m_initialized = false;
};

// The library's loader.
TdxUnitsLoader &dxUnitsLoader();

} // namespace r10::plugin
