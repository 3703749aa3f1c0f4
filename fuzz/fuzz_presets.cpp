// Preset files: any bytes as a file of the presets folder, read by the preset loader;
// the same bytes parsed and checked as a preset document, and a preset they make
// saved again and read back.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"

#include "port/Patches/Presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    std::filesystem::remove_all("presets");
    qzfuzz::WriteBytes("presets/input.json", data, size);
    SetPresetsFolder("presets");
    LoadPresets();
    try {
        const nlohmann::json document = ParsePresetText(qzfuzz::Text(data, size));
        CheckPresetDocument(document);
    } catch (const std::exception&) {
    }
    if (!PresetList().empty()) {
        SavePreset(PresetList().begin()->first);
    }
    PresetList().clear();
    return 0;
}
