// Applying a preset: the first input byte picks the sections applied (none set: all),
// the rest is a preset file, filed as a preset when it is one and applied over a
// configuration that holds settings of every kind (numbers, booleans, text, colours,
// groups, lists) in every family a preset can touch. Each input starts from that same
// configuration.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "port/GameThreadTasks.h"
#include "port/Patches/Presets.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

nlohmann::json FamilySettings() {
    return {
        { "Count", 3 },
        { "Negative", -7 },
        { "Scale", 1.5 },
        { "Enabled", true },
        { "Name", "Pim" },
        { "Mods", "first.v2k|second.v2k" },
        { "Tint", { { "R", 255 }, { "G", 128 }, { "B", 0 }, { "A", 255 }, { "Type", "RGBA" } } },
        { "Glow", { { "R", 10 }, { "G", 20 }, { "B", 30 }, { "Type", "RGB" } } },
        { "Group", { { "Depth", { { "Level", 2 } } }, { "Label", "inner" } } },
        { "List", { 1, 2, 3 } },
        { "Empty", nullptr },
    };
}

nlohmann::json EveryFamily() {
    nlohmann::json cvars = nlohmann::json::object();
    for (const PresetSection& section : PresetSections()) {
        for (const char* prefix : section.prefixes) {
            cvars[prefix] = FamilySettings();
        }
    }
    cvars["gSettings"]["EnabledMods"] = "first.v2k";
    cvars["gSettings"]["DisabledMods"] = "second.v2k";
    cvars["gRemote"]["Kelsto"] = { { "Host", "localhost" }, { "Port", 43384 }, { "RoomId", "room" },
                                   { "LastClientId", 8 }, { "Name", "Pim" } };
    return cvars;
}

struct Harness {
    Harness() {
        qzfuzz::ScratchDir();
        context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        SetPresetsFolder("presets");
        std::atexit([] { Corran::Context::DestroyInstance(); });
    }

    void ResetSettings() {
        context->GetConfig()->SetBlock("CVars", cvars);
        context->GetConsoleVariables()->Load();
    }

    Corran::Context* context = nullptr;
    const nlohmann::json cvars = EveryFamily();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: what it owns goes in the exit handler above.
    static Harness& harness = *new Harness();
    if (size == 0) {
        return 0;
    }
    std::vector<size_t> sections;
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        if ((data[0] >> i & 1) != 0) {
            sections.push_back(i);
        }
    }
    PresetList().clear();
    try {
        AddPreset(ParsePresetText(qzfuzz::Text(data + 1, size - 1)), "input.json");
    } catch (const std::exception&) {
        return 0;
    }
    harness.ResetSettings();
    if (!PresetList().empty()) {
        ApplyPreset(PresetList().begin()->first, sections);
    }
    GameThreadTaskList::Process().Drain();
    PresetList().clear();
    return 0;
}
