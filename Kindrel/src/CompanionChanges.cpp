/*
 * Decides whether a config file needs exporting again and loads the list of modded assets.
 * NodeHasChanges compares the file's SHA-1 with mHashCache, which LoadHashCache must have filled
 * beforehand. An entry holds one hash and a done flag per export type, and ProcessExportFile later
 * sets the flag. A damaged cache or modding list is logged and ignored, whereas an absent modding
 * list stops the run.
 */
#include "Companion.h"

#include "utils/ExtractorLog.h"
#include "utils/ModdingFiles.h"
#include "utils/OutputFiles.h"
#include "utils/Sha1.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace QZ64 {

namespace {

constexpr const char* kHashCacheName = "kindrel.hash.yml";
constexpr const char* kModdingConfigName = "modding.yml";

YAML::Node FreshCacheEntry(const std::string& hash) {
    YAML::Node extracted(YAML::NodeType::Map);
    for (const ExportType type : { ExportType::Header, ExportType::Code, ExportType::Binary, ExportType::Modding }) {
        extracted[ExportTypeToString(type)] = false;
    }
    YAML::Node entry(YAML::NodeType::Map);
    entry["hash"] = hash;
    entry["extracted"] = extracted;
    return entry;
}

} // namespace

// True means the file must be processed. With modding on, it returns before hashing, so mFileHash
// and the cache stay as they were.
bool Companion::NodeHasChanges(const std::string& path) {
    if (mModding) {
        return true;
    }

    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mFileHash = sha1::HashHex(text.data(), text.size());

    const std::string key = RelativeToSource(path);
    // Looking up through a const reference keeps yaml-cpp from adding the key when it is absent.
    const YAML::Node& cache = mHashCache;
    if (cache.IsMap() && cache[key].IsDefined()) {
        YAML::Node entry = cache[key];
        const std::string stored = GetYamlValueOr(entry, "hash", "no-hash");
        YAML::Node extracted = GetRequiredYamlValue<YAML::Node>(entry, "extracted");
        const bool done = GetRequiredYamlValue<bool>(extracted, ExportTypeToString(mExportType));
        // With an equal hash the entry is kept, so flags of other export types survive: after a
        // header run, a code run finds its own flag false and returns true while the header flag
        // stays set.
        if (stored == mFileHash) {
            if (done) {
                KINDREL_LOG_INFO("Skipping {} as it has not changed", key);
                return false;
            }
            return true;
        }
    }

    // New or changed content replaces the whole entry, which clears the flags of earlier exports.
    mHashCache[key] = FreshCacheEntry(mFileHash);
    return true;
}

void Companion::LoadHashCache() {
    const std::filesystem::path path = mDestination / kHashCacheName;
    RemoveLeftOutputFiles(path);
    mHashCache = YAML::Node();
    if (!std::filesystem::exists(path)) {
        return;
    }
    // The cache only saves work: one that cannot be read is started afresh.
    try {
        YAML::Node loaded = YAML::LoadFile(path.string());
        // An empty file loads as null and is accepted as an empty cache.
        if (!loaded.IsMap() && !loaded.IsNull()) {
            throw std::runtime_error("its top level is not a map");
        }
        mHashCache = loaded;
    } catch (const std::exception& error) {
        KINDREL_LOG_WARN("Ignoring the unreadable change cache {}: {}", path.string(), error.what());
    }
}

void Companion::LoadModdingConfig() {
    const std::filesystem::path path = std::filesystem::path(mModdingPath) / kModdingConfigName;
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error("No modding config found, please run in export mode first");
    }
    // A list that cannot be read leaves every asset as the ROM has it; the run goes on.
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadModdingFile(mModdingPath, {}, kModdingConfigName, bytes, reason)) {
        KINDREL_LOG_ERROR("The modding list {} is skipped: {}; no asset is read from the modding folder",
                          kModdingConfigName, reason);
        return;
    }
    YAML::Node config;
    try {
        config = YAML::Load(std::string(bytes.begin(), bytes.end()));
    } catch (const YAML::Exception& error) {
        KINDREL_LOG_ERROR("The modding list {} is skipped: {}; no asset is read from the modding folder",
                          kModdingConfigName, error.what());
        return;
    }
    const YAML::Node assets = config.IsMap() ? config["assets"] : YAML::Node();
    // A list without an assets map adds nothing and is not reported.
    if (!assets.IsMap()) {
        return;
    }
    for (const auto& asset : assets) {
        if (!asset.first.IsScalar() || !asset.second.IsScalar()) {
            KINDREL_LOG_ERROR("The modding list {} names an asset by something other than a name; it is skipped",
                              kModdingConfigName);
            continue;
        }
        // The key is the asset's name before export and the value the file name it was written
        // under, as WriteModdingConfig stores them.
        mModdingMap[asset.first.as<std::string>()] = asset.second.as<std::string>();
    }
}

} // namespace QZ64
