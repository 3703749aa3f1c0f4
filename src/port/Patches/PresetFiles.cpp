// Settings presets: the section table, file names, reading, checking, filing,
// writing and deleting of presets.
#include "port/Patches/Presets.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/type/Json.h"
#include "corran/utils/JsonParse.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"
#include "port/Rando/CheckTracker.h"

#include <spdlog/spdlog.h>

#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Relative to the working directory until SetPresetsFolder gives another.
std::filesystem::path sPresetsFolder = "presets";

// The nesting of a value: 0 for a scalar, 1 for a flat object or array.
int DepthOf(const nlohmann::json& value, int limit) {
    // The limit falls by one per level and ends the recursion below zero, so a very deep value
    // cannot exhaust the stack. {"a": {"b": 1}} gives 2, an empty object 1, and anything deeper
    // than the limit gives limit + 1, enough for the caller's comparison.
    if (!value.is_structured() || limit < 0) {
        return 0;
    }
    int deepest = 0;
    for (const auto& child : value) {
        deepest = std::max(deepest, DepthOf(child, limit - 1));
        if (deepest > limit) {
            break;
        }
    }
    return deepest + 1;
}

// The file's text; a link is not followed, and a folder, a pipe or a device not read.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::string text;
    // The size cap goes into the read itself, so a huge file is not loaded whole just to be
    // refused.
    const Corran::UserFileResult read =
        Corran::ReadUserFile(path, kPresetMaxFileBytes, text, Corran::UserFileLinks::Refuse);
    if (!read) {
        // Failures are thrown, for LoadPresetFile to log together with the path.
        throw std::runtime_error(read.status == Corran::UserFileStatus::TooLarge
                                     ? "larger than " + std::to_string(kPresetMaxFileBytes) + " bytes"
                                     : "not a readable file: " + read.Reason(kPresetMaxFileBytes));
    }
    return text;
}

constexpr std::string_view kPresetExtension = ".json";

// Reads one entry of the presets folder into the list, logging what it refuses.
void LoadPresetFile(const std::filesystem::path& path) {
    // The try covers reading, parsing and checking, so one bad file is logged and the rest of the
    // folder still loads.
    try {
        const nlohmann::json document = ParsePresetText(ReadWholeFile(path));
        if (!document.is_object() || !document.contains("presetName")) {
            SPDLOG_ERROR("Attempted to load file {} as a preset, but was not a preset file.",
                         Corran::EscapeForLog(path.string()));
            return;
        }
        // The list is keyed by the document's "presetName"; the stem is only remembered as the
        // file name, and the two may differ.
        AddPreset(document, path.stem().string(), path);
    } catch (const std::exception& error) {
        SPDLOG_ERROR("Failed to load preset {}: {}", Corran::EscapeForLog(path.string()),
                     Corran::EscapeForLog(error.what()));
    }
}

void LoadFolderPresets() {
    std::error_code error;
    // Looks at the entry itself, not at what it points to. A missing folder is no link and falls
    // through to the next test, which returns without a message.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(sPresetsFolder, error))) {
        SPDLOG_ERROR("Refusing the presets folder {}: it is a link, which is not followed",
                     Corran::EscapeForLog(sPresetsFolder.string()));
        return;
    }
    if (!std::filesystem::is_directory(sPresetsFolder, error)) {
        return;
    }
    std::filesystem::directory_iterator entries(sPresetsFolder, error);
    size_t seen = 0;
    // The error form of increment does not throw. A failure ends the loop and is reported after
    // it.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // Counts entries of every kind, before the name is tested, so the limit also bounds the
        // time spent on a folder full of other files.
        if (++seen > kPresetMaxFolderEntries) {
            SPDLOG_ERROR("The presets folder holds more than {} entries; the rest are not read",
                         kPresetMaxFolderEntries);
            break;
        }
        // Only what a save names so is a preset: no leftover of one that did not finish.
        if (!entries->path().filename().string().ends_with(kPresetExtension)) {
            continue;
        }
        // Kept apart from the loop's own error, which would otherwise end the listing when a
        // single entry's status cannot be read.
        std::error_code statusError;
        const std::filesystem::file_status own = entries->symlink_status(statusError);
        if (statusError || !std::filesystem::is_regular_file(own)) {
            SPDLOG_ERROR("Refusing preset {}: {}", Corran::EscapeForLog(entries->path().string()),
                         statusError                              ? statusError.message()
                         : std::filesystem::is_symlink(own)       ? "it is a link, which is not followed"
                                                                  : "it is not a regular file");
            continue;
        }
        LoadPresetFile(entries->path());
    }
    if (error) {
        SPDLOG_ERROR("Could not list the presets folder {}: {}", sPresetsFolder.string(), error.message());
    }
}

// "presets/<name>.json" → "<name>".
std::string BuiltInFileName(const std::string& path) {
    // 8 is the length of "presets/" and 5 that of ".json". A path without anything after the
    // folder gives an empty name, and a rest shorter than 5 characters is kept whole.
    std::string name = path.size() > 8 ? path.substr(8) : std::string();
    if (name.size() >= 5) {
        name.resize(name.size() - 5);
    }
    return name;
}

void LoadBuiltInPresets() {
    auto* context = Corran::Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    const auto archives = resources != nullptr ? resources->GetArchiveManager() : nullptr;
    // Without a context, a resource manager or archives there are simply no built-in presets; the
    // list keeps those from the folder.
    if (archives == nullptr) {
        return;
    }
    const auto paths = archives->ListFiles("presets/*");
    if (paths == nullptr) {
        return;
    }
    for (const std::string& path : *paths) {
        try {
            const auto json = std::dynamic_pointer_cast<Corran::Json>(resources->LoadResource(path));
            // Null both when nothing was loaded and when the resource is of another type.
            if (json == nullptr) {
                throw std::runtime_error("not a JSON resource");
            }
            if (!json->Data.is_object() || !json->Data.contains("presetName")) {
                throw std::runtime_error("no \"presetName\"");
            }
            // No file is passed on. DeletePreset touches the disk only for a preset that has one.
            AddPreset(json->Data, BuiltInFileName(path));
        } catch (const std::exception& error) {
            SPDLOG_ERROR("Failed to load preset {}: {}", Corran::EscapeForLog(path),
                         Corran::EscapeForLog(error.what()));
        }
    }
}

// Returns false only when the file cannot be opened, which SavePreset reports in its own words.
// Failures after that are thrown with the system's message.
bool WriteFileReplacing(const std::filesystem::path& target, const std::string& text) {
    const Corran::ReplaceResult written = Corran::ReplaceFileDurably(target, text);
    switch (written.failure) {
        case Corran::ReplaceFailure::None:
            return true;
        case Corran::ReplaceFailure::Open:
            return false;
        case Corran::ReplaceFailure::Write:
            throw std::runtime_error("the file could not be written whole: " + written.error.message());
        case Corran::ReplaceFailure::Replace:
            throw std::runtime_error("the file could not replace the old one: " + written.error.message());
    }
    // Reached only by a value outside the cases above.
    return false;
}

} // namespace

// The order is part of the contract: kPresetSectionCount, kPresetTrackersSection,
// kPresetNetworkSection and the sectionEnabled flags index this table by position. The first
// string is the key in a preset's "blocks", and the last list holds the families the section may
// write. A family stands in one section only, so no two sections write the same settings.
const std::array<PresetSection, kPresetSectionCount>& PresetSections() {
    static const std::array<PresetSection, kPresetSectionCount> sections = { {
        { "settings", "Settings", "\xef\x80\x93", { "gSettings", "gOpenWindows", "gGameplayStats" } },
        { "enhancements", "Enhancements", "\xef\x81\x95", { "gEnhancements", "gRandoEnhancements", "gCheats" } },
        { "cosmetics", "Cosmetics", "\xef\x87\xbc", { "gCosmetics" } },
        { "rando", "Rando Settings", "\xef\x81\xb4", { "gRandoSettings" } },
        { "trackers", "Trackers", "\xef\x89\xb9", { "gTrackers" } },
        { "network", "Network", "\xef\x87\xab", { "gRemote" } },
    } };
    return sections;
}

// A function-local static, built at first use and shared by everything here. References to entries
// survive insertions, as in any std::map, but not the clear in LoadPresets.
std::map<std::string, Preset>& PresetList() {
    static std::map<std::string, Preset> list;
    return list;
}

void SetPresetsFolder(std::filesystem::path folder) {
    sPresetsFolder = std::move(folder);
}

const std::filesystem::path& PresetsFolder() {
    return sPresetsFolder;
}

// Makes a file name out of any preset name: "My: set. " becomes "My_ set". The path separators are
// among the characters replaced, so the result cannot lead out of the folder.
std::string SanitizePresetFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (const char c : name) {
        // char may be signed, in which case bytes from 0x80 up would be negative and compare as
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        const bool reserved = std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        // Works byte by byte, so a character of two UTF-8 bytes becomes two underscores.
        safe.push_back(reserved || byte < 0x20 || byte >= 0x80 ? '_' : c);
    }
    // Windows drops trailing dots and spaces from file names. A name made only of them, such as
    // "..", ends up empty and becomes "Unnamed".
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) {
        safe.pop_back();
    }
    return safe.empty() ? "Unnamed" : safe;
}

std::string GetPresetPath(const std::string& name) {
    return fmt::format("{}/{}.json", sPresetsFolder.string(), SanitizePresetFileName(name));
}

// Refuses by size before parsing, and by depth while parsing: the callback throws at the first
// level too deep, before the rest of the document is built.
nlohmann::json ParsePresetText(std::string_view text) {
    if (text.size() > kPresetMaxFileBytes) {
        throw std::runtime_error("larger than " + std::to_string(kPresetMaxFileBytes) + " bytes");
    }
    return Corran::ParseJsonWatched(text, [](int depth, nlohmann::json::parse_event_t, const std::string&) {
        if (depth > kPresetMaxDepth) {
            throw std::runtime_error("nested deeper than " + std::to_string(kPresetMaxDepth) + " levels");
        }
    });
}

// Throws on the first thing the rest of the code could not handle, and changes nothing. Keys and
// sections it does not know are let through, since an apply passes over them.
void CheckPresetDocument(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("presetName") || !document["presetName"].is_string()) {
        throw std::runtime_error("\"presetName\" is not a string");
    }
    // Needed besides the parser's check, because built-in presets come from resources and do not
    // pass through ParsePresetText.
    if (DepthOf(document, kPresetMaxDepth) > kPresetMaxDepth) {
        throw std::runtime_error("nested deeper than " + std::to_string(kPresetMaxDepth) + " levels");
    }
    if (document.contains("isBuiltIn") && !document["isBuiltIn"].is_boolean()) {
        throw std::runtime_error("\"isBuiltIn\" is not a boolean");
    }
    const nlohmann::json* strategies = nullptr;
    if (document.contains("blockStrategy")) {
        strategies = &document["blockStrategy"];
        if (!strategies->is_object()) {
            throw std::runtime_error("\"blockStrategy\" is not an object");
        }
        for (const auto& [key, strategy] : strategies->items()) {
            if (!strategy.is_string()) {
                throw std::runtime_error("\"blockStrategy\".\"" + Corran::EscapeForLog(key) + "\" is not a string");
            }
        }
    }
    // A preset without blocks is accepted; it has no section to enable or apply.
    if (!document.contains("blocks") || !document["blocks"].is_object()) {
        return;
    }
    const nlohmann::json& blocks = document["blocks"];
    for (const PresetSection& section : PresetSections()) {
        if (!blocks.contains(section.key)) {
            continue;
        }
        const nlohmann::json& block = blocks[section.key];
        if (!block.is_object()) {
            throw std::runtime_error(std::string("block \"") + section.key + "\" is not an object");
        }
        // A family's settings are a group: anything else written in its place would
        // replace every setting of the family, whatever the strategy.
        for (const auto& [key, value] : block.items()) {
            // Tested separately after the loop, by its own rules.
            if (key == "windows") {
                continue;
            }
            // Null is allowed because it stands for a family that is to be cleared.
            if (!value.is_null() && !value.is_object()) {
                throw std::runtime_error(std::string("block \"") + section.key + "\".\"" + Corran::EscapeForLog(key) +
                                         "\" is not an object");
            }
        }
        if (block.contains("windows")) {
            const nlohmann::json& windows = block["windows"];
            if (!windows.is_object()) {
                throw std::runtime_error(std::string("\"") + section.key + "\".\"windows\" is not an object");
            }
            // Checked while loading, because ApplyPreset later hands this state to the tracker
            // without another test.
            if (windows.contains("Check Tracker") &&
                !Rando::CheckTracker::IsPlaceableWindowState(windows["Check Tracker"])) {
                throw std::runtime_error("the check tracker's window state cannot be placed");
            }
        }
    }
}

void AddPreset(const nlohmann::json& document, const std::string& fileName, const std::filesystem::path& file) {
    // Comes first and may throw, so a refused document leaves no half-filled entry in the list.
    CheckPresetDocument(document);
    // A second document with the same "presetName" lands in the same entry and replaces its data.
    Preset& preset = PresetList()[document["presetName"].get<std::string>()];
    preset.data = document;
    preset.fileName = fileName;
    preset.file = file;
    // The flag follows the document's own member, not the place it was loaded from.
    if (document.contains("isBuiltIn")) {
        preset.isBuiltIn = document["isBuiltIn"].get<bool>();
    }
    if (!document.contains("blocks") || !document["blocks"].is_object()) {
        return;
    }
    for (size_t i = 0; i < kPresetSectionCount; i++) {
        // Only presence is tested; CheckPresetDocument has already made sure that the block is an
        // object.
        if (document["blocks"].contains(PresetSections()[i].key)) {
            preset.sectionEnabled[i] = true;
        }
    }
}

// Rebuilds the list from scratch and so invalidates references to its entries. The built-in
// presets come second, so the data of one replaces that of a folder preset with the same name.
void LoadPresets() {
    PresetList().clear();
    LoadFolderPresets();
    LoadBuiltInPresets();
}

bool SavePreset(const std::string& name) {
    std::error_code error;
    // Not written through what the listing does not follow either.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(sPresetsFolder, error))) {
        SPDLOG_ERROR("Failed to save preset '{}': the presets folder {} is a link, which is not followed",
                     Corran::EscapeForLog(name), Corran::EscapeForLog(sPresetsFolder.string()));
        return false;
    }
    // Makes an empty entry when the name is not in the list yet; normally SavePresetFromSettings
    // has filled it before.
    Preset& preset = PresetList()[name];
    // The error is not looked at, since a folder that could not be made shows as a failed write
    // below.
    std::filesystem::create_directories(sPresetsFolder, error);
    // Written into the document because the reload files the preset under this member, not under
    // the name of the file.
    preset.data["presetName"] = name;
    preset.data["fileType"] = 2;
    try {
        // Indented by four spaces. With the replace handler, text that is not valid UTF-8 gets
        // substitute characters, where the default handler would throw.
        const std::string text = preset.data.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!WriteFileReplacing(GetPresetPath(name), text)) {
            SPDLOG_ERROR("Failed to save preset '{}': Could not create file", Corran::EscapeForLog(name));
            return false;
        }
    } catch (const std::exception& failure) {
        SPDLOG_ERROR("Failed to save preset '{}': {}", Corran::EscapeForLog(name),
                     Corran::EscapeForLog(failure.what()));
        return false;
    }
    // Reads everything back, which also gives the entry its file path, so that DeletePreset can
    // find it.
    LoadPresets();
    return true;
}

void DeletePreset(const std::string& name) {
    const auto found = PresetList().find(name);
    if (found == PresetList().end()) {
        return;
    }
    // Copied before the erase, which destroys the entry and its path.
    const std::filesystem::path path = found->second.file;
    PresetList().erase(found);
    std::error_code error;
    // remove also returns false, without an error, when the file is already gone; that case is not
    // logged.
    if (!path.empty() && !std::filesystem::remove(path, error) && error) {
        SPDLOG_ERROR("Failed to delete preset file {}: {}", Corran::EscapeForLog(path.string()), error.message());
    }
}

// True for names that GetPresetPath could have produced: a stem that sanitizing leaves unchanged.
// "My_ set.json" passes, "a .json" fails on its trailing space, and ".json" fails because its
// empty stem would have become "Unnamed".
bool IsPresetFileName(const std::string& name) {
    if (!name.ends_with(kPresetExtension)) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - kPresetExtension.size());
    return SanitizePresetFileName(stem) == stem;
}

// Clears temporary files that an unfinished save left in the presets folder. The predicate limits
// this to presets' own names, so those of other files stay.
void RemoveLeftPresetFiles() {
    Corran::RemoveStaleTemporaryFilesIn(sPresetsFolder, IsPresetFileName);
}
