#pragma once
// The resources display-list commands name by path or path hash, looked up through
// the framework's resource manager when the command runs.
#include "yarro/Gfx.h"

#include <cstdint>

namespace Yarro {

// The data of the resource at path (a leading "__VRK__" is allowed), or null when
// there is no resource manager or no such resource.
void* gfx_resource_by_path(const char* path);
// The same by path hash.
void* gfx_resource_by_hash(uint64_t pathHash);
// The path hash a command's second slot carries: (word 0 << 32) + word 1.
uint64_t gfx_slot_hash(const Gfx* slot);

} // namespace Yarro
