/*
 * Gathers the naming settings from two places, the asset node and the current file's config, and
 * turns a sound's position in its bank into a resource path. The settings are read once into a
 * plain struct, and the naming function then works from that struct and the bank data without
 * touching YAML again.
 */
#include "factories/qz64/SoundfontNaming.h"

#include "Companion.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

// An entry that is not a map gives an empty result. Two keys that convert to the same number, such
// as 10 and 0xA, share one slot and the later one wins.
template <typename Value> std::map<uint32_t, Value> ReadNumberedMap(const YAML::Node& config, const std::string& key) {
    std::map<uint32_t, Value> values;
    const YAML::Node entries = GetYamlEntry(config, key);
    if (entries.IsMap()) {
        for (const auto& entry : entries) {
            values[entry.first.as<uint32_t>()] = entry.second.as<Value>();
        }
    }
    return values;
}

} // namespace

SoundfontNaming ReadSoundfontNaming(YAML::Node& node) {
    SoundfontNaming naming;
    naming.sfxPath = GetYamlValueOr(node, "sfx_path", naming.sfxPath);
    naming.instrumentPath = GetYamlValueOr(node, "inst_path", naming.instrumentPath);
    const YAML::Node base = GetYamlEntry(node, "sfx_base");
    if (base.IsDefined()) {
        naming.sfxBase = base.as<int64_t>();
    }
    if (Companion::Instance != nullptr) {
        const YAML::Node& config = Companion::Instance->GetFileConfig();
        naming.sfxNames = ReadNumberedMap<std::string>(config, "sfx_names");
        naming.sfxUsers = ReadNumberedMap<int32_t>(config, "sfx_users");
        naming.instrumentNames = ReadNumberedMap<std::string>(config, "instrument_names");
    }
    return naming;
}

std::string SoundResourceName(const SoundfontNaming& naming, const SoundfontData& data, uint32_t instrument,
                              uint32_t sound, size_t count, uint32_t key) {
    // Instrument 0 takes this path while a base is set: base 0xA0 and sound 5 give id 0x0A5, so
    // "sfx/0A5_" plus the name listed for it, or UNNAMED.
    if (instrument == 0 && naming.sfxBase >= 0) {
        const uint32_t id = static_cast<uint32_t>(naming.sfxBase + sound);
        const auto name = naming.sfxNames.find(id);
        return fmt::format("{}/{:03X}_{}", naming.sfxPath, id,
                           name != naming.sfxNames.end() ? name->second : "UNNAMED");
    }
    std::string name = naming.instrumentPath + "/program" + std::to_string(instrument);
    const auto instrumentName = naming.instrumentNames.find(instrument);
    if (instrumentName != naming.instrumentNames.end() && !instrumentName->second.empty()) {
        name += "_" + instrumentName->second;
    }
    // A lone sound needs no suffix. With several, a key map holding 36 and 47 gives "_keys36-47";
    // without one the sound's index tells them apart.
    if (count >= 2) {
        const SoundfontSound* record = FindRecord(data.sounds, key);
        const SoundfontKeyMap* keyMap = record != nullptr ? FindRecord(data.keyMaps, record->keyMap) : nullptr;
        name += keyMap != nullptr ? fmt::format("_keys{}-{}", keyMap->bytes[2], keyMap->bytes[3])
                                  : "_" + std::to_string(sound);
    }
    return name;
}

} // namespace QZ64
