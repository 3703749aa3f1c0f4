/*
 * Answers lookups of the unmodified game's asset hashes and warp destinations from two maps that
 * live inside their lookup functions. The first question fills its map through LoadEntries, the
 * shared reader that picks one top-level key of the YAML file. Exceptions of the read stop in the
 * two loaders, so a lookup sees a bad file only as missing entries.
 */
#include "factories/qz64/BaselineData.h"

#include "Companion.h"
#include "utils/ExtractorLog.h"

#include <mutex>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

namespace {

// hashes.yaml of the running extraction's asset directory.
std::filesystem::path BaselinePath() {
    const Companion* driver = Companion::Instance;
    // Without a driver the path is empty, which LoadEntries treats like a missing file. The first
    // lookup therefore has to come after Companion::Instance is set, or its map stays empty for
    // the whole process.
    return driver != nullptr ? std::filesystem::path(driver->GetAssetPath()) / "hashes.yaml" : std::filesystem::path();
}

// Stores the entries of the map under key; returns how many were stored, or nothing
// when the file or the map is absent.
template <typename Value>
std::optional<size_t> LoadEntries(const std::filesystem::path& path, const char* key, std::map<uint32_t, Value>& out) {
    if (path.empty() || !std::filesystem::exists(path)) {
        return std::nullopt;
    }
    const YAML::Node entries = YAML::LoadFile(path.string())[key];
    // A file without the key takes the same quiet exit as a missing file.
    if (!entries.IsMap()) {
        return std::nullopt;
    }
    size_t stored = 0;
    for (const auto& entry : entries) {
        out[entry.first.as<uint32_t>()] = entry.second.as<Value>();
        stored++;
    }
    return stored;
}

} // namespace

void LoadBaselineHashes(const std::filesystem::path& path, std::map<uint32_t, std::string>& out) {
    try {
        if (const auto stored = LoadEntries(path, "hashes", out)) {
            KINDREL_LOG_WARN("Loaded {} baseline asset hashes from {}", *stored, path.string());
        }
    } catch (const std::exception& error) {
        KINDREL_LOG_WARN("Failed to load baseline hashes at {}: {}", path.string(), error.what());
    }
}

void LoadVanillaWarps(const std::filesystem::path& path, std::map<uint32_t, int32_t>& out) {
    try {
        if (const auto stored = LoadEntries(path, "warps", out)) {
            KINDREL_LOG_INFO("Loaded {} vanilla warp destinations from {}", *stored, path.string());
        }
    } catch (const std::exception& error) {
        KINDREL_LOG_WARN("Failed to load vanilla warps at {}: {}", path.string(), error.what());
    }
}

std::string GetBaselineAssetHash(uint32_t slot) {
    static std::map<uint32_t, std::string> hashes;
    static std::once_flag loaded;
    // call_once also holds back other threads until the map is filled; nothing changes it
    // afterwards, so the find below needs no lock.
    std::call_once(loaded, [] { LoadBaselineHashes(BaselinePath(), hashes); });
    const auto found = hashes.find(slot);
    return found != hashes.end() ? found->second : std::string();
}

int32_t GetVanillaWarpDest(uint32_t warp) {
    static std::map<uint32_t, int32_t> warps;
    static std::once_flag loaded;
    std::call_once(loaded, [] { LoadVanillaWarps(BaselinePath(), warps); });
    const auto found = warps.find(warp);
    return found != warps.end() ? found->second : -1;
}

} // namespace QZ64
