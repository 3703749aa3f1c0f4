/*
 * Builds a config entry for a large ROM whose digest has none yet. TrySynthesizeRomConfig looks
 * the digest up in root, sorts the ROM with ClassifyOversizedRom, and for classes 1 and 2 stores
 * new YAML nodes under that digest. RomhackSlug turns the ROM's file stem into the archive name
 * used there.
 */
#include "factories/qz64/RomhackConfig.h"

#include "factories/qz64/RomhackAnalysis.h"
#include "utils/ExtractorLog.h"

namespace QZ64 {

namespace {

bool IsSlugCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string RomhackSlug(const std::string& stem, const std::string& sha1) {
    std::string slug;
    for (char c : stem) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (IsSlugCharacter(lower)) {
            slug += lower;
        } else if (!slug.empty() && slug.back() != '-') {
            // A dash is added just after a kept character, so the slug cannot start with one and a
            // run of other bytes gives one. "My Hack (v1.2)" becomes "my-hack-v1-2-" here, and the
            // loop below drops the last dash.
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug.empty() ? sha1.substr(0, 8) : slug;
}

bool TrySynthesizeRomConfig(YAML::Node& root, const std::string& sha1, const std::filesystem::path& romPath,
                            const std::vector<uint8_t>& rom) {
    // The lookup goes through a const view so that testing for a missing digest does not add a
    // node to root.
    if (std::as_const(root)[sha1].IsDefined()) {
        return false;
    }
    const int romClass = ClassifyOversizedRom(rom);
    if (romClass == 0) {
        return false;
    }
    if (romClass == 3) {
        KINDREL_LOG_WARN("[ConfigFactory] {} is >16MB but doesn't look like a QZ romhack. Aborting extraction.", sha1);
        return false;
    }

    // Classes 1 and 2 get the same settings; the difference shows in the entry's name and the log
    // text.
    const bool toolBuild = romClass == 1;
    const std::string stem = romPath.stem().string();
    const std::string slug = RomhackSlug(stem, sha1);

    YAML::Node entry;
    entry["name"] = std::string(toolBuild ? "QB Romhack" : "Custom QZ Romhack") + " (auto-detected: " + stem + ")";
    entry["path"] = "assets/yaml/us/rev0";
    YAML::Node config;
    config["ygx"] = "Y3DEX_QZ64";
    // The port reads matrices as floats.
    config["ygx_floats"] = true;
    config["sort"] = "OFFSET";
    config["logging"] = "WARN";
    config["textures"] = "ADDITIONAL_DEFINES";
    config["include_autogen"] = true;
    YAML::Node output;
    output["binary"] = "mods/~romhacks/" + slug + ".v2k";
    output["code"] = "src/assets";
    output["headers"] = "include/assets";
    output["modding"] = "src/assets";
    config["output"] = output;
    entry["config"] = config;
    root[sha1] = entry;

    KINDREL_LOG_WARN("[ConfigFactory] Auto-detected QZ romhack {} (build: {}); routing to mods/~romhacks/{}.v2k", sha1,
                     toolBuild ? "Tolvar's Backpack" : "custom", slug);
    return true;
}

} // namespace QZ64
