/*
 * Wraps the resource and archive managers with null tests and keeps the pool of path texts, whose
 * addresses stay valid because the pool neither moves nor removes a text.
 */
#include "Resource/Alt/AltAssets.h"

#include "Resource/ContextResources.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/resource/type/Texture.h"

#include <deque>
#include <unordered_map>

namespace {

struct PathPool {
    std::mutex mutex;
    // Elements of a deque never move once added.
    std::deque<std::string> texts;
    // The keys are views into the strings in texts, so no string there may be changed or removed.
    std::unordered_map<std::string_view, const char*> addresses;
};

PathPool& Pool() {
    // Allocated once and not deleted, so pooled addresses outlive the destruction of other static
    // objects at exit.
    static PathPool* pool = new PathPool();
    return *pool;
}

} // namespace

std::shared_ptr<Yarro::Texture> AltAssets_LoadTexture(const std::string& path, bool exact) {
    const auto resources = ContextResources_Manager();
    // A resource of another type at this path fails the cast and comes back as null.
    auto texture = resources != nullptr
                       ? std::dynamic_pointer_cast<Yarro::Texture>(resources->LoadResourceProcess(path, exact))
                       : nullptr;
    return texture != nullptr && texture->ImageData != nullptr ? texture : nullptr;
}

bool AltAssets_IsEnabled() {
    const auto resources = ContextResources_Manager();
    return resources != nullptr && resources->IsAltAssetsEnabled();
}

bool AltAssets_HasAltFile(const std::string& path) {
    const auto archives = ContextResources_Archives();
    return archives != nullptr && archives->HasFile(Corran::ResourceManager::kAltAssetPrefix + path);
}

const char* HdPathPool_Intern(const std::string& text) {
    PathPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (const auto found = pool.addresses.find(text); found != pool.addresses.end()) {
        return found->second;
    }
    const std::string& copy = pool.texts.emplace_back(text);
    // The key must view the stored copy; a view of the argument would dangle once the caller's
    // string is gone.
    pool.addresses.emplace(copy, copy.c_str());
    return copy.c_str();
}
