#pragma once
// The resources display-list commands name by path or path hash, looked up through
// the framework's resource manager when the command runs.
#include "yarro/Gfx.h"
#include "yarro/interpreter_handlers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Yarro {

class Texture;

// What a command needs the resource it names to be (a blob of plain bytes serves as
// any kind, within its size).
enum class GfxResourceKind { DisplayList, Vertices, Matrix, AnyData };

// A named resource's data and its size in bytes; Data is null when there is no
// resource manager, no such resource, or the resource is of another kind (logged once
// per resource and kind).
struct GfxResourceData {
    void* Data = nullptr;
    uint64_t Size = 0;
    // The texts a display list owns; null for other resources.
    const std::vector<char*>* Strings = nullptr;
};

// By path (a leading "__VRK__" is allowed) and by path hash.
GfxResourceData gfx_resource_by_path(const char* path, GfxResourceKind kind);
GfxResourceData gfx_resource_by_hash(uint64_t pathHash, GfxResourceKind kind);
// The bounds of a display list resource's commands, as an archive's list.
GfxListBounds gfx_bounds_of(const GfxResourceData& list);
// The texture resource at path, loaded on the calling thread; null when there is no
// resource manager or the resource is not a texture.
std::shared_ptr<Texture> gfx_load_texture(const std::string& path);
// The archive path of a path hash, or null.
const char* gfx_path_of_hash(uint64_t pathHash);
// The path hash a command's second slot carries: (word 0 << 32) + word 1.
uint64_t gfx_slot_hash(const Gfx* slot);

} // namespace Yarro
