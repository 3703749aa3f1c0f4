#pragma once
// Settings presets: named snapshots of families of console variables, plus the check
// tracker's window, one JSON file per user preset in the presets folder and built-in
// presets as "presets/*" entries of the loaded archives (read-only).
//
// Everything runs on the GUI thread; the preset list lives for the whole run. Preset
// files are outside input: a file that is too large, too deep, not JSON or not a well
// formed preset is logged and skipped, and nothing throws out of these functions.
#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kPresetSectionCount = 6;
constexpr size_t kPresetTrackersSection = 4;
constexpr size_t kPresetNetworkSection = 5;
// Caps of the reader: bytes of one file, nesting of its document, files read from
// the folder.
constexpr size_t kPresetMaxFileBytes = 1 << 20;
constexpr int kPresetMaxDepth = 32;
constexpr size_t kPresetMaxFolderEntries = 256;

struct PresetSection {
    const char* key;
    const char* label;
    // A glyph of the menu's icon font, as UTF-8.
    const char* icon;
    std::vector<const char*> prefixes;
};

// The six sections in index order; fixed before main runs.
const std::array<PresetSection, kPresetSectionCount>& PresetSections();

struct Preset {
    nlohmann::json data;
    std::string fileName;
    // The file of the presets folder the preset was read from; empty for a built-in one.
    std::filesystem::path file;
    std::array<bool, kPresetSectionCount> sectionEnabled {};
    bool isBuiltIn = false;
};

// The loaded presets by "presetName", in byte-wise name order.
std::map<std::string, Preset>& PresetList();

// The folder of the user presets (set once when the widget registers).
void SetPresetsFolder(std::filesystem::path folder);
const std::filesystem::path& PresetsFolder();

// The preset name as a file name: the bytes < > : " / \ | ? * and those below 0x20
// or from 0x80 become underscores, trailing full stops and spaces go, and nothing
// left gives "Unnamed".
std::string SanitizePresetFileName(std::string_view name);
// "<folder>/<safe name>.json".
std::string GetPresetPath(const std::string& name);

// Parses a preset file's text strictly (no comments), within the size and depth caps;
// throws std::runtime_error (or the JSON library's error) with the reason.
nlohmann::json ParsePresetText(std::string_view text);
// Throws std::runtime_error with the reason when the document is not a well formed
// preset: "presetName" not a string, "isBuiltIn" not a boolean, a "blockStrategy"
// entry not a string, a non-null prefix value of a merged section not an object, a
// check tracker state that the tracker cannot place, or nesting beyond the cap.
void CheckPresetDocument(const nlohmann::json& document);

// Empties the list and reads the folder, then the built-in presets.
void LoadPresets();
// Files a checked document under its "presetName", read from file (none for a built-in
// preset); throws what CheckPresetDocument throws, leaving the list as it was.
void AddPreset(const nlohmann::json& document, const std::string& fileName, const std::filesystem::path& file = {});
// Completes the entry of the name ("presetName", "fileType" 2) and writes its file
// through a new temporary file beside it and a rename, then reloads the list. False,
// logged, when the file could not be written (nor through a presets folder that is a
// link); the list then keeps the entry as built.
bool SavePreset(const std::string& name);
// Removes the list entry of name and the file it was read from.
void DeletePreset(const std::string& name);
// Whether a file of the presets folder named so is one SavePreset writes: a name
// SanitizePresetFileName keeps as it is, then ".json".
bool IsPresetFileName(const std::string& name);
// Removes what saves of presets cut short left in the presets folder (the temporary
// names of the files IsPresetFileName names, nothing else); at start, before any save.
void RemoveLeftPresetFiles();
// Captures the ticked sections of the current configuration as the preset name and
// saves it; a rename (editedName not empty and not name) deletes the edited preset
// only once the new file was saved. Answers whether the save succeeded.
bool SavePresetFromSettings(const std::string& name, const std::array<bool, kPresetSectionCount>& selection,
                            const std::string& editedName);
// Applies the enabled sections of the named preset (only those listed, when the list
// is not empty), then has the game thread run every "*" init function again and
// re-applies the GUI scale. A preset holding a member of another kind than the setting
// it replaces is refused whole with an error line, and nothing is written: false then,
// with the reason in refusal when given, and for a name not in the list.
bool ApplyPreset(const std::string& name, const std::vector<size_t>& sections = {}, std::string* refusal = nullptr);
