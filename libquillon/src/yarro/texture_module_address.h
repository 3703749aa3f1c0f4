#pragma once
#include <cstdint>

namespace Yarro {

// Whether address lies inside an executable module (the program or a shared library)
// loaded in the process; console addresses no segment resolved do not.
bool gfx_address_in_loaded_module(uintptr_t address);

} // namespace Yarro
