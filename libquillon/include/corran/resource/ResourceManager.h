#pragma once
// Finds resource files in the loaded archives and builds, caches and unloads resources.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Corran {

class ArchiveManager;
class IResource;
struct ResourceInitData;

class ResourceManager {
  public:
    ResourceManager();
    virtual ~ResourceManager();

    // Opens the archives (later paths win) with a loading pool that leaves
    // reservedThreadCount hardware threads free.
    void Init(const std::vector<std::string>& archivePaths, const std::unordered_set<uint32_t>& validGameVersions,
              int32_t reservedThreadCount);
    // True once at least one archive is loaded.
    bool IsLoaded();
    // The archive manager made by Init; null before.
    std::shared_ptr<ArchiveManager> GetArchiveManager();
    // Loads the resource at path (a leading "__VRK__" removed) and waits for it; cached.
    // loadExact switches the alternate-asset rule off; initData, when given, says how
    // to build it. Null when no archive holds the path or no factory builds it.
    std::shared_ptr<IResource> LoadResource(const std::string& path, bool loadExact = false,
                                            std::shared_ptr<ResourceInitData> initData = nullptr);
};

} // namespace Corran
