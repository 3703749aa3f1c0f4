// Settings presets: capturing the current settings into a preset and applying a
// preset to them.
#include "port/Patches/Presets.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/utils/LogText.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Engine.h"
#include "port/Game.h"
#include "port/InitRegistry.h"
#include "port/Patches/PresetSettingCheck.h"
#include "port/Rando/CheckTracker.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

// The co-op connection's own settings: a preset never carries them, so that a shared
// preset cannot send the client to another server or room.
constexpr const char* kConnectionKeys[] = { "Host", "Port", "RoomId", "LastClientId" };

// Returns the configuration as a value of the caller's own, which later writes do not change.
// Without a context or configuration it is an empty object, so callers need no test of their own.
nlohmann::json ConfigRoot() {
    auto* context = Corran::Context::GetInstance();
    const auto config = context != nullptr ? context->GetConfig() : nullptr;
    return config != nullptr ? config->GetJsonRoot() : nlohmann::json::object();
}

// Finds one family, such as "gSettings", under "CVars". The pointer leads into root, so root must
// outlive it; null means that the family is not set.
const nlohmann::json* ConfigSubtree(const nlohmann::json& root, const std::string& prefix) {
    if (!root.is_object() || !root.contains("CVars") || !root["CVars"].is_object() || !root["CVars"].contains(prefix)) {
        return nullptr;
    }
    return &root["CVars"][prefix];
}

// Takes the connection keys out of a captured "gRemote" value.
void DropConnectionKeys(nlohmann::json& remote) {
    // An unset family arrives here as null and passes through unchanged. Whatever else the value
    // holds is kept.
    if (!remote.is_object() || !remote.contains("Kelsto") || !remote["Kelsto"].is_object()) {
        return;
    }
    for (const char* key : kConnectionKeys) {
        remote["Kelsto"].erase(key);
    }
}

// Puts the configuration's current connection keys into a "gRemote" value about to be
// written, so that neither overwrite nor clear changes them.
void KeepConnectionKeys(nlohmann::json& remote, const nlohmann::json* current) {
    // A null or scalar value is made an object first, because the connection keys need a place to
    // go.
    if (!remote.is_object()) {
        remote = nlohmann::json::object();
    }
    // The preset's own keys go before the current ones come in. If the preset names a Host and a
    // Port and the configuration has only a Host, the result holds the current Host and no Port.
    DropConnectionKeys(remote);
    if (current == nullptr || !current->is_object() || !current->contains("Kelsto") ||
        !(*current)["Kelsto"].is_object()) {
        return;
    }
    for (const char* key : kConnectionKeys) {
        if ((*current)["Kelsto"].contains(key)) {
            // The inner object is made only when there is a key to keep, so an unset connection
            // leaves no empty group behind.
            if (!remote.contains("Kelsto") || !remote["Kelsto"].is_object()) {
                remote["Kelsto"] = nlohmann::json::object();
            }
            remote["Kelsto"][key] = (*current)["Kelsto"][key];
        }
    }
}

// Replaces a whole family in the configuration, then reloads the console variables from it.
// Without the reload the running variables would still hold the old values.
void WriteBlock(const std::string& prefix, nlohmann::json value) {
    auto* context = Corran::Context::GetInstance();
    if (context == nullptr || context->GetConfig() == nullptr) {
        return;
    }
    const auto config = context->GetConfig();
    const nlohmann::json root = config->GetJsonRoot();
    if (root.is_object() && root.contains("CVars") && root["CVars"].is_object()) {
        config->SetBlock(fmt::format("{}.{}", "CVars", prefix), std::move(value));
    } else {
        // A configuration without variables yet: the group is made with the value.
        config->SetBlock("CVars", nlohmann::json { { prefix, std::move(value) } });
    }
    if (const auto cvars = context->GetConsoleVariables(); cvars != nullptr) {
        cvars->Load();
    }
}

// The match is exact: a key that merely begins with a family's name does not belong to it.
bool IsOwnFamily(const PresetSection& section, const std::string& key) {
    return std::any_of(section.prefixes.begin(), section.prefixes.end(),
                       [&key](const char* prefix) { return key == prefix; });
}

// Writes one section family by family: null clears a family, and an object replaces it or, when
// merging, is laid over it.
void ApplyBlock(const PresetSection& section, const nlohmann::json& block, bool merge) {
    for (const auto& [key, stored] : block.items()) {
        // Window positions are not variables; ApplyPreset hands them to the tracker itself.
        if (key == "windows") {
            continue;
        }
        // Only the section's own families are written.
        if (!IsOwnFamily(section, key)) {
            SPDLOG_WARN("[Presets] Block \"{}\" holds \"{}\", which is not one of its families; not applied",
                        section.key, Corran::EscapeForLog(key));
            continue;
        }
        // Read anew for each family, so that it includes the writes of the turns before. The
        // pointer taken from it below is valid for this turn only.
        const nlohmann::json root = ConfigRoot();
        const nlohmann::json* current = ConfigSubtree(root, key);
        const bool isRemote = key == "gRemote";
        // Null records that the family was unset when captured, so it is cleared. "gRemote" is
        // excepted, as clearing it would take the connection keys along; its null goes on and
        // becomes an object with just those keys.
        if (stored.is_null() && !isRemote) {
            CVarClearBlock(key.c_str());
            continue;
        }
        nlohmann::json value = stored;
        // The merge is recursive: current {a: 1, b: {c: 2, d: 3}} with stored {b: {c: 9}} gives
        // {a: 1, b: {c: 9, d: 3}}. When the family is unset there is nothing to merge with, and
        // the stored value is written as it is.
        if (merge && current != nullptr && current->is_object() && stored.is_object()) {
            value = *current;
            value.update(stored, true);
        }
        if (isRemote) {
            KeepConnectionKeys(value, current);
        }
        WriteBlock(key, std::move(value));
    }
}

// The indexes of the preset's sections that an apply of the listed sections writes:
// enabled, held as an object in "blocks", and listed (or the list empty).
std::vector<size_t> AppliedSections(const Preset& preset, const std::vector<size_t>& sections) {
    std::vector<size_t> applied;
    const nlohmann::json& data = preset.data;
    if (!data.is_object() || !data.contains("blocks") || !data["blocks"].is_object()) {
        return applied;
    }
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        const char* key = PresetSections()[i].key;
        // The tests made here are what lets FindFault and ApplyPreset index "blocks" by section
        // key directly: on a const document, indexing a missing key is undefined.
        if (preset.sectionEnabled[i] && data["blocks"].contains(key) && data["blocks"][key].is_object() &&
            (sections.empty() || std::find(sections.begin(), sections.end(), i) != sections.end())) {
            applied.push_back(i);
        }
    }
    return applied;
}

// Anything but the exact string "merge" means overwrite, including a section without a strategy.
bool IsMerged(const nlohmann::json& data, const PresetSection& section) {
    if (!data.contains("blockStrategy") || !data["blockStrategy"].is_object()) {
        return false;
    }
    const auto strategy = data["blockStrategy"].find(section.key);
    return strategy != data["blockStrategy"].end() && strategy->is_string() &&
           strategy->get_ref<const std::string&>() == "merge";
}

// The first member of the applied sections' own families that does not fit the
// setting it would replace.
std::optional<std::string> FindFault(const Preset& preset, const std::vector<size_t>& applied) {
    // Read once for all sections, since nothing is written while checking.
    const nlohmann::json root = ConfigRoot();
    for (const size_t i : applied) {
        const PresetSection& section = PresetSections()[i];
        for (const auto& [key, stored] : preset.data["blocks"][section.key].items()) {
            // Skips what ApplyBlock would not write from the preset: windows, nulls and foreign
            // families. The two must agree, or a preset could be refused for a part that is not
            // applied.
            if (key == "windows" || stored.is_null() || !IsOwnFamily(section, key)) {
                continue;
            }
            if (auto fault = FindSettingMismatch(key, stored, ConfigSubtree(root, key))) {
                return fault;
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool SavePresetFromSettings(const std::string& name, const std::array<bool, kPresetSectionCount>& selection,
                            const std::string& editedName) {
    Preset& preset = PresetList()[name];
    // An entry of the same name is emptied first, so no section of its earlier capture survives.
    preset = Preset {};
    const nlohmann::json root = ConfigRoot();
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        if (!selection[i]) {
            continue;
        }
        const PresetSection& section = PresetSections()[i];
        for (const char* prefix : section.prefixes) {
            const nlohmann::json* current = ConfigSubtree(root, prefix);
            // An unset family is captured as null, not left out, so that applying the preset later
            // clears it again.
            nlohmann::json value = current != nullptr ? *current : nlohmann::json();
            if (i == kPresetNetworkSection) {
                DropConnectionKeys(value);
            }
            preset.data["blocks"][section.key][prefix] = std::move(value);
        }
    }
    if (selection[kPresetTrackersSection]) {
        // Without a window state no "windows" member is written, and an apply then leaves the
        // tracker's window where it is.
        if (const auto windowState = Rando::CheckTracker::SaveWindowState(); windowState.has_value()) {
            preset.data["blocks"][PresetSections()[kPresetTrackersSection].key]["windows"]["Check Tracker"] =
                *windowState;
        }
    }
    preset.fileName = name;
    // All sections are enabled, selected or not; one without a block is still passed over by
    // AppliedSections.
    preset.sectionEnabled.fill(true);
    // A successful save reloads the list, which destroys the entry that preset refers to, so the
    // reference must not be used after this.
    if (!SavePreset(name)) {
        return false;
    }
    // This is how a renamed preset loses its old entry: only once the new one is saved, so a
    // failed save costs nothing.
    if (!editedName.empty() && editedName != name) {
        DeletePreset(editedName);
    }
    return true;
}

bool ApplyPreset(const std::string& name, const std::vector<size_t>& sections, std::string* refusal) {
    const auto found = PresetList().find(name);
    if (found == PresetList().end()) {
        if (refusal != nullptr) {
            *refusal = "it is no longer in the list";
        }
        return false;
    }
    {
        // A copy: applying never changes the list, but the document must outlive it.
        const Preset preset = found->second;
        // An empty result is not an error: nothing is written, and the call still returns true.
        const auto applied = AppliedSections(preset, sections);
        // The preset is applied whole or not at all: every family is checked first.
        if (const auto fault = FindFault(preset, applied)) {
            SPDLOG_ERROR("[Presets] Preset \"{}\" is not applied: {}", Corran::EscapeForLog(name), *fault);
            if (refusal != nullptr) {
                *refusal = *fault;
            }
            return false;
        }
        const nlohmann::json& data = preset.data;
        for (const size_t i : applied) {
            const PresetSection& section = PresetSections()[i];
            const nlohmann::json& block = data["blocks"][section.key];
            if (i == kPresetTrackersSection && block.contains("windows") && block["windows"].is_object() &&
                block["windows"].contains("Check Tracker")) {
                // The state was tested by CheckPresetDocument when the preset entered the list
                // through AddPreset.
                Rando::CheckTracker::LoadWindowState(block["windows"]["Check Tracker"]);
            }
            ApplyBlock(section, block, IsMerged(data, section));
        }
    }
    // The registered initialisers run again so that features follow the new settings. This comes
    // after the last block, and on the game thread, where their listeners live.
    Game_PostToGameThread([] { InitRegistry::Run("*"); });
    GameEngine::ApplyImGuiScale();
    return true;
}
