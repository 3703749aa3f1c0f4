// Display-list commands the game writes through the port, with resource path pointers
// turned into the data they name where the command needs a real address.
#include "ResourceHelpers.h"

#include "corran/resource/Resource.h"
#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/resourcebridge.h"
#include "yarro/resource/type/DisplayList.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kDisplayList = 0x06000000;
constexpr uint32_t kVertexLoad = 0x04000000;
constexpr uint32_t kSetTextureImage = 0xFD000000;
// Values below this are numbers the game passes where a pointer is expected.
constexpr uintptr_t kLowestPointer = 0x10000;
// Bytes of the port's in-memory vertex.
constexpr int32_t kVertexSize = 24;
constexpr const char* kTextureMark = "_tex_";
constexpr const char* kPaletteSuffix = "_TLUT";

bool HasPathPrefix(const void* pointer) {
    return std::strncmp(static_cast<const char*>(pointer), Corran::ResourceManager::kEmbeddedPathPrefix,
                        std::strlen(Corran::ResourceManager::kEmbeddedPathPrefix)) == 0;
}

// A path pointer as the command writers see one.
bool IsPathPointer(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer) >= kLowestPointer && HasPathPrefix(pointer);
}

uint32_t VertexLoadWord(int32_t n, int32_t first) {
    return kVertexLoad | (static_cast<uint32_t>(first) & 0x7F) << 17 | (static_cast<uint32_t>(n) & 0x3F) << 10 |
           (static_cast<uint32_t>(kVertexSize * n - 1) & 0xFFFF);
}

} // namespace

const void* port_gfxDisplayList(Gfx* cmd, const void* dl) {
    if (IsPathPointer(dl)) {
        dl = ResourceMgr_ResolvePathPointer(static_cast<const char*>(dl));
        if (dl == nullptr) {
            // No list to call: the slot holds a command that does nothing.
            GfxWrite(cmd, 0, 0);
            return nullptr;
        }
    }
    GfxWrite(cmd, kDisplayList, GfxPointerWord(dl));
    return dl;
}

void port_gfxSegment(Gfx* cmd, int32_t segment, const void* base) {
    GfxMoveWord(cmd, G_MW_SEGMENT, (static_cast<uint32_t>(segment) & 0x3FFF) << 2, GfxPointerWord(base));
}

void port_gfxVertex(Gfx* cmd, const void* v, int32_t n, int32_t first) {
    if (IsPathPointer(v)) {
        v = ResourceMgr_GetDataByName(static_cast<const char*>(v));
    }
    GfxWrite(cmd, VertexLoadWord(n, first), GfxPointerWord(v));
}

void port_gfxVertexSegmented(Gfx* cmd, int32_t segment, uint32_t offset, int32_t n, int32_t first) {
    GfxWrite(cmd, VertexLoadWord(n, first), (static_cast<uint32_t>(segment) & 0xF) << 24 | (offset & 0xFFFFFE) | 1);
}

void port_gfxSetTextureImage(Gfx* cmd, int32_t fmt, int32_t siz, int32_t width, const void* image) {
    GfxWrite(cmd,
             kSetTextureImage | (static_cast<uint32_t>(fmt) & 7) << 21 | (static_cast<uint32_t>(siz) & 3) << 19 |
                 (static_cast<uint32_t>(width - 1) & 0xFFF),
             GfxPointerWord(image));
}

Gfx* ResourceMgr_ResolvePathPointer(const char* path) {
    const auto list = std::dynamic_pointer_cast<Yarro::DisplayList>(GetResourceByName(path));
    return list != nullptr ? list->GetPointer() : nullptr;
}

void* ResourceMgr_GetDataByName(const char* path) {
    return ResourceGetDataByName(path);
}

int32_t ResourceHelpers_ParseTexturePathPointer(const void* pointer, bool* isPaletteOut) {
    // An odd value is a segmented address marked by its low bit.
    if (pointer == nullptr || (reinterpret_cast<uintptr_t>(pointer) & 1) != 0 || !HasPathPrefix(pointer)) {
        return -1;
    }
    const char* text = static_cast<const char*>(pointer);
    const char* mark = nullptr;
    for (const char* found = std::strstr(text, kTextureMark); found != nullptr;
         found = std::strstr(found + 1, kTextureMark)) {
        mark = found;
    }
    if (mark == nullptr) {
        return -1;
    }
    char* rest = nullptr;
    const auto number = static_cast<int32_t>(std::strtol(mark + std::strlen(kTextureMark), &rest, 10));
    const bool isPalette = std::strcmp(rest, kPaletteSuffix) == 0;
    if (isPaletteOut != nullptr) {
        *isPaletteOut = isPalette;
        return number;
    }
    return isPalette ? -1 : number;
}
