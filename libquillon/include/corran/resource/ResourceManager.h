#pragma once
// Finds resource files in the loaded archives and builds, caches and unloads resources.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Corran {

class ArchiveManager;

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
    // While on, loads try the "alt/" variant of a path first.
    void SetAltAssetsEnabled(bool isEnabled);
};

} // namespace Corran
