// The size of the progress bar: how many assets the run is expected to export, read
// from the same asset descriptions the run will read.
#include "Extractor/GameExtractor.h"

#include "Companion.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "factories/qz64/RomhackConfig.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <cctype>
#include <spdlog/spdlog.h>
#include <utility>
#include <yaml-cpp/yaml.h>

namespace {

constexpr const char* kAssetTableType = "QZ64:ASSET_TABLE";

// The unsigned char parameter matters: toupper is undefined for the negative values a plain char
// can have.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The assets one description file adds: each top-level node one, an asset table as
// many as its symbol map names (held in the file itself or in its "names" file).
uint64_t CountFileAssets(const YAML::Node& file, const std::filesystem::path& assetDirectory) {
    // A file with one ":config" node, one plain asset and a table whose symbol map names 12 counts
    // 0 + 1 + 12 = 13. A file whose root is not a map, an empty one included, counts 0.
    uint64_t count = 0;
    if (!file.IsMap()) {
        return count;
    }
    for (const auto& item : file) {
        const std::string key = item.first.as<std::string>();
        if (key.find(":config") != std::string::npos) {
            continue;
        }
        const YAML::Node& node = item.second;
        const bool table =
            node.IsMap() && node["type"].IsDefined() && UpperCase(node["type"].as<std::string>()) == kAssetTableType;
        if (table && node["symbol_map"].IsDefined()) {
            count += node["symbol_map"].size();
        } else if (table && node["names"].IsDefined()) {
            // The names file repeats the table's key at its top level, and its path is relative to
            // the asset directory. A file that cannot be loaded throws, which ends the whole count
            // in CountAssets.
            const YAML::Node names = YAML::LoadFile((assetDirectory / node["names"].as<std::string>()).string());
            count += names[key]["symbol_map"].size();
        } else {
            // A table with neither a symbol map nor a names file also lands here and counts as
            // one.
            count += 1;
        }
    }
    return count;
}

// The number of slots that "hashes.yaml" holds hashes for; 0 when it cannot be read.
uint64_t CountBaselineSlots(const std::filesystem::path& hashesPath) {
    // Caught here and not in CountAssets, so an unreadable file costs only the romhack correction
    // and the total counted so far stands.
    try {
        const YAML::Node hashes = YAML::LoadFile(hashesPath.string())["hashes"];
        return hashes.IsMap() ? hashes.size() : 0;
    } catch (const std::exception& error) {
        SPDLOG_WARN("Failed to read hashes.yaml for progress count: {}", error.what());
        return 0;
    }
}

} // namespace

// Adds to total file by file, so the caller sets it to zero first. A standard exception is logged
// and leaves the sum reached so far; a missing configuration or entry adds nothing. The count only
// sizes the progress bar, so no failure is reported to the caller.
void GameExtractor::CountAssets(const std::filesystem::path& sourceDirectory, std::atomic<uint64_t>& total) const {
    try {
        const std::filesystem::path configPath = sourceDirectory / "config.yml";
        if (!std::filesystem::exists(configPath)) {
            return;
        }
        YAML::Node config = YAML::LoadFile(configPath.string());
        const std::string hash = sha1::HashHex(mRomBytes.data(), mRomBytes.size());
        // The const lookup only asks and leaves config unchanged when the hash is missing. The
        // entry is looked up again below because the synthesis may have added it.
        if (!std::as_const(config)[hash].IsDefined()) {
            QZ64::TrySynthesizeRomConfig(config, hash, mRomPath, mRomBytes);
        }
        const YAML::Node entry = std::as_const(config)[hash];
        if (!entry.IsDefined() || !entry["path"].IsDefined()) {
            return;
        }

        const std::filesystem::path assetDirectory = sourceDirectory / entry["path"].as<std::string>();
        for (const auto& item : std::filesystem::recursive_directory_iterator(assetDirectory)) {
            if (QZ64::IsAssetYamlFile(item)) {
                total += CountFileAssets(YAML::LoadFile(item.path().string()), assetDirectory);
            }
        }

        const std::filesystem::path hashesPath = assetDirectory / "hashes.yaml";
        // Only an oversized ROM gets the correction; for others the count of the description files
        // is final.
        if (!IsRomOversized() || !std::filesystem::exists(hashesPath)) {
            return;
        }
        const uint64_t baseline = CountBaselineSlots(hashesPath);
        // The values are unsigned, so a baseline above the total would wrap round to a huge
        // number.
        if (baseline == 0 || total < baseline) {
            return;
        }
        const uint64_t modified = QZ64::CountModifiedSlots(mRomBytes, hashesPath);
        // With a total of 5000, a baseline of 4000 and 300 modified slots, 1300 remain. The read
        // and the write are separate atomic steps, so no other thread may change total meanwhile.
        total = total - baseline + modified;
        SPDLOG_INFO("Romhack progress sizing: {} baseline entries replaced with {} modified slots", baseline, modified);
    } catch (const std::exception& error) {
        SPDLOG_WARN("Failed to count assets: {}", error.what());
    }
}
