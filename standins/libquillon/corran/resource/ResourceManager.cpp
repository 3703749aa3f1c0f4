#include "corran/resource/ResourceManager.h"

namespace Corran {

ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;
void ResourceManager::Init(const std::vector<std::string>&, const std::unordered_set<uint32_t>&, int32_t) {}
bool ResourceManager::IsLoaded() {
    return false;
}
std::shared_ptr<ArchiveManager> ResourceManager::GetArchiveManager() {
    return nullptr;
}
void ResourceManager::SetAltAssetsEnabled(bool) {}

} // namespace Corran
