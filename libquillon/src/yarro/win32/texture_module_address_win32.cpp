// The module test through the module-from-address query, leaving the module's
// reference count unchanged.
#include "yarro/texture_module_address.h"

#include <windows.h>

namespace Yarro {

bool gfx_address_in_loaded_module(uintptr_t address) {
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(address), &module) != 0;
}

} // namespace Yarro
