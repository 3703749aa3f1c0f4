#ifndef _WIN32
// The module test through the dynamic loader: an address inside the program or a
// shared library has a containing object.
#include "yarro/texture_module_address.h"

#include <dlfcn.h>

namespace Yarro {

bool gfx_address_in_loaded_module(uintptr_t address) {
    Dl_info info {};
    return dladdr(reinterpret_cast<const void*>(address), &info) != 0 && info.dli_fbase != nullptr;
}

} // namespace Yarro
#endif
