/*
 * Resolves the resources that display-list commands name into raw data pointers, sizes and command
 * bounds. Path and hash lookups both load through the resource manager and then pass one kind
 * check, which turns a missing or wrong resource into an empty result instead of an error. The
 * results hold plain pointers without ownership, so they are usable only while the resource itself
 * stays loaded. Textures are the exception: they are returned as shared pointers.
 */
#include "yarro/interpreter_resources.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/type/Blob.h"
#include "yarro/resource/type/DisplayList.h"
#include "yarro/resource/type/Matrix.h"
#include "yarro/resource/type/Texture.h"
#include "yarro/resource/type/Vertex.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

std::shared_ptr<Corran::ResourceManager> Manager() {
    // Without a context the manager is null, and each lookup below then answers with an empty
    // result.
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

} // namespace

namespace {

// Blobs are plain bytes that any command may read within their size; every other
// resource must be of the kind the command needs.
bool IsOfKind(Corran::IResource& resource, GfxResourceKind kind) {
    // This test comes before the switch, so a blob passes for whichever kind is asked.
    if (dynamic_cast<Corran::Blob*>(&resource) != nullptr) {
        return true;
    }
    switch (kind) {
        case GfxResourceKind::DisplayList:
            return dynamic_cast<DisplayList*>(&resource) != nullptr;
        case GfxResourceKind::Vertices:
            return dynamic_cast<Vertex*>(&resource) != nullptr;
        case GfxResourceKind::Matrix:
            return dynamic_cast<Matrix*>(&resource) != nullptr;
        case GfxResourceKind::AnyData:
            return true;
    }
    return false;
}

const char* KindName(GfxResourceKind kind) {
    switch (kind) {
        case GfxResourceKind::DisplayList:
            return "display list";
        case GfxResourceKind::Vertices:
            return "vertex array";
        case GfxResourceKind::Matrix:
            return "matrix";
        case GfxResourceKind::AnyData:
            break;
    }
    return "resource";
}

GfxResourceData DataOfKind(const std::shared_ptr<Corran::IResource>& resource, GfxResourceKind kind) {
    if (resource == nullptr) {
        return {};
    }
    if (!IsOfKind(*resource, kind)) {
        gfx_report_once(resource.get(), fmt::format("Display-list command names {}, which is not a {}; the command "
                                                    "is skipped",
                                                    resource->GetInitData()->Path, KindName(kind)));
        return {};
    }
    // The strings depend on what the resource is, not on the kind asked for: a display list
    // requested as AnyData still brings its strings.
    const auto* list = dynamic_cast<DisplayList*>(resource.get());
    return { resource->GetRawPointer(), resource->GetPointerSize(), list != nullptr ? &list->Strings : nullptr };
}

} // namespace

GfxResourceData gfx_resource_by_path(const char* path, GfxResourceKind kind) {
    const auto manager = Manager();
    // The null test on path must precede the construction of the string, which a null pointer does
    // not allow.
    return manager != nullptr && path != nullptr ? DataOfKind(manager->LoadResource(std::string(path)), kind)
                                                 : GfxResourceData {};
}

GfxResourceData gfx_resource_by_hash(uint64_t pathHash, GfxResourceKind kind) {
    const auto manager = Manager();
    return manager != nullptr ? DataOfKind(manager->LoadResource(pathHash), kind) : GfxResourceData {};
}

GfxListBounds gfx_bounds_of(const GfxResourceData& list) {
    const auto* begin = static_cast<const Gfx*>(list.Data);
    // The division rounds down, so bytes at the end that do not fill a command are left out. An
    // empty result gives equal begin and end pointers.
    return { begin, begin + list.Size / sizeof(Gfx), true, list.Strings };
}

std::shared_ptr<Texture> gfx_load_texture(const std::string& path) {
    const auto manager = Manager();
    // The cast shares ownership with the loaded resource and gives null for another type, so
    // callers test one pointer for both failures.
    return manager != nullptr ? std::dynamic_pointer_cast<Texture>(manager->LoadResourceProcess(path)) : nullptr;
}

const char* gfx_path_of_hash(uint64_t pathHash) {
    const auto manager = Manager();
    const auto archives = manager != nullptr ? manager->GetArchiveManager() : nullptr;
    return archives != nullptr ? archives->GetFileNameByHash(pathHash) : nullptr;
}

uint64_t gfx_slot_hash(const Gfx* slot) {
    // Word 0 supplies the upper half: 0x12 and 0x34 give 0x1200000034.
    return (slot->w0 << 32) + slot->w1;
}

} // namespace Yarro
