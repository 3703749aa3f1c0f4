/*
 * A resource manager that loads nothing: Init ignores its arguments, and the loaded flag stays
 * false.
 */
#include "corran/resource/ResourceManager.h"

#include "corran/resource/Resource.h"
#include "corran/resource/ResourceInitData.h"

namespace Corran {

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;
void ResourceManager::Init(const std::vector<std::string>&, const std::unordered_set<uint32_t>&, int32_t) {}
bool ResourceManager::IsLoaded() {
    return false;
}
// Null whether or not Init has run, so test it before use.
std::shared_ptr<ArchiveManager> ResourceManager::GetArchiveManager() {
    return nullptr;
}
// The same null answers any path, so a caller can't tell a wrong path from a failed load.
std::shared_ptr<IResource> ResourceManager::LoadResource(const std::string&, bool, std::shared_ptr<ResourceInitData>) {
    return nullptr;
}

} // namespace Corran
