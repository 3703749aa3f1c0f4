/*
 * Pins each loaded object whose path contains _dri.so by reopening it with RTLD_NODELETE, so that
 * later closes leave it mapped.
 */
#include "support/MesaDriver.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace qztest {

void KeepMesaDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero keeps the walk going.
            return 0;
        },
        nullptr);
}

} // namespace qztest
