#pragma once
// The names under which a sound bank's sounds are written: sound effects by id
// ("sfx/0A5_NAME"), instrument sounds by program and key range
// ("music/program5_Flute_keys36-47"). The archive entries and the modding files use
// the same names.
#include "factories/qz64/SoundfontData.h"

#include <cstdint>
#include <map>
#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

struct SoundfontNaming {
    std::string sfxPath = "sfx";
    std::string instrumentPath = "music";
    // The id of the first sound of instrument 0; -1 when sounds are not named by id.
    int64_t sfxBase = -1;
    std::map<uint32_t, std::string> sfxNames;
    std::map<uint32_t, int32_t> sfxUsers;
    std::map<uint32_t, std::string> instrumentNames;
};

// The node's "sfx_path", "inst_path" and "sfx_base", and the current asset file's
// ":config" maps "sfx_names", "sfx_users" and "instrument_names". Entries that are not
// numbers throw the YAML library's conversion error.
SoundfontNaming ReadSoundfontNaming(YAML::Node& node);

// The name of the j-th of the n sounds of instrument i, whose sound key is key.
std::string SoundResourceName(const SoundfontNaming& naming, const SoundfontData& data, uint32_t instrument,
                              uint32_t sound, size_t count, uint32_t key);

} // namespace QZ64
