#pragma once
// The resources display-list commands name by path or path hash, looked up through
// the framework's resource manager when the command runs.
#include "yarro/Gfx.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Yarro {

class Texture;

// The data of the resource at path (a leading "__VRK__" is allowed), or null when
// there is no resource manager or no such resource.
void* gfx_resource_by_path(const char* path);
// The same by path hash.
void* gfx_resource_by_hash(uint64_t pathHash);
// The texture resource at path, loaded on the calling thread; null when there is no
// resource manager or the resource is not a texture.
std::shared_ptr<Texture> gfx_load_texture(const std::string& path);
// The archive path of a path hash, or null.
const char* gfx_path_of_hash(uint64_t pathHash);
// The path hash a command's second slot carries: (word 0 << 32) + word 1.
uint64_t gfx_slot_hash(const Gfx* slot);

} // namespace Yarro
