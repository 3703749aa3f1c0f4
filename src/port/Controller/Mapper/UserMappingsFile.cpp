// Reading, rewriting and loading the user's gamepad mappings file.
#include "Controller/Mapper/UserMappingsFile.h"

#include "Controller/Mapper/MappingStrings.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/SdlMappingsFile.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_gamecontroller.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace Mapper {

namespace {

// Both lines start with '#', so IsMappingCandidate turns them away. Saving and removing therefore
// drop the old header with every other comment, and WriteUserMappingLines puts one fresh copy
// back. A header line without the '#' would be kept as an entry and pile up with each rewrite.
constexpr const char* kHeaderLines[] = {
    "# Quorvane user gamepad mappings, written by the built-in gamepad mapper.",
    "# Loaded on top of gamecontrollerdb.txt, so entries here win.",
};

bool IsMappingCandidate(const std::string& line) {
    return !line.empty() && line[0] != '#';
}

// The line's first field normalised, or "" for a line without one.
std::string LineGuid(const std::string& line) {
    // A comma at position 0 is an empty GUID field and counts as none; callers test for the empty
    // result before they trust a match.
    const size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 0) {
        return "";
    }
    return NormalizeGuid(line.substr(0, comma));
}

bool UserFileExists(const std::string& path) {
    // The error_code overload answers false when the lookup itself fails, instead of throwing.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

void RefreshGamepads() {
    auto* context = Corran::Context::GetInstance();
    auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    if (deck != nullptr && deck->GetConnectedPhysicalDeviceManager() != nullptr) {
        deck->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads();
    }
}

std::string GetUserMappingsPath() {
    return Corran::Context::MakePathInAppDirectory(kUserMappingsFileName);
}

void RemoveLeftMappingsFiles() {
    Corran::RemoveStaleTemporaryFilesOf(GetUserMappingsPath());
}

std::optional<std::vector<std::string>> ReadUserMappingLines() {
    std::vector<std::string> lines;
    const std::string path = GetUserMappingsPath();
    if (!UserFileExists(path)) {
        // An absent file gives an empty list, not nullopt: a first save then starts from no lines,
        // while nullopt makes SaveUserMapping and RemoveUserMapping stop before they write.
        return lines;
    }
    const std::optional<std::string> text = Corran::ReadSdlMappingsFile(path, kMaxUserMappingsBytes);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream stream(*text);
    std::string line;
    while (std::getline(stream, line)) {
        // getline strips only the LF, so a line ended by CR LF still carries its CR, which would
        // otherwise stay in the line FindMappingLine returns.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool WriteUserMappingLines(const std::vector<std::string>& lines) {
    // The whole content is assembled before the disk is touched, since ReplaceFileDurably takes
    // the finished text in one call.
    std::string text;
    for (const char* header : kHeaderLines) {
        text += std::string(header) + '\n';
    }
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    const std::string path = GetUserMappingsPath();
    const Corran::ReplaceResult written = Corran::ReplaceFileDurably(path, text);
    switch (written.failure) {
        case Corran::ReplaceFailure::None:
            return true;
        case Corran::ReplaceFailure::Open:
            SPDLOG_ERROR("Failed to open \"{}\" for writing: {}", written.temporary.string(), written.error.message());
            break;
        case Corran::ReplaceFailure::Write:
            SPDLOG_ERROR("Failed while writing \"{}\": {}", written.temporary.string(), written.error.message());
            break;
        case Corran::ReplaceFailure::Replace:
            SPDLOG_ERROR("Failed to move \"{}\" into place: {}", written.temporary.string(), written.error.message());
            break;
    }
    return false;
}

std::string FindUserMappingLine(const std::string& guidText) {
    const auto lines = ReadUserMappingLines();
    return lines ? FindMappingLine(*lines, guidText) : "";
}

std::string FindMappingLine(const std::vector<std::string>& lines, const std::string& guidText) {
    // Both sides go through NormalizeGuid, so a GUID that carries CRC digits still finds a line
    // written with zeros there. The first match in file order wins, and an empty key matches
    // nothing.
    const std::string key = NormalizeGuid(guidText);
    for (const std::string& line : lines) {
        if (IsMappingCandidate(line) && LineGuid(line) == key && !key.empty()) {
            return line;
        }
    }
    return "";
}

bool SaveUserMapping(const std::string& line) {
    // The key holds the CRC field too, so lines with one GUID but different CRCs are separate
    // entries here: saving one leaves the other in place, unlike RemoveUserMapping, which compares
    // the GUID alone.
    const std::string key = MakeMappingKey(line);
    if (key.empty()) {
        SPDLOG_ERROR("Refusing to save a gamepad mapping with no GUID");
        return false;
    }
    // A file that cannot be read is not replaced: its mappings would be lost.
    auto existingLines = ReadUserMappingLines();
    if (!existingLines) {
        return false;
    }
    std::vector<std::string> kept;
    for (std::string& existing : *existingLines) {
        // A line without a GUID field has an empty key, which cannot equal the one being saved, so
        // it is kept.
        if (IsMappingCandidate(existing) && MakeMappingKey(existing) != key) {
            kept.push_back(std::move(existing));
        }
    }
    // The new line goes to the end whether or not it replaces an entry, so a replaced mapping
    // changes its place in the file.
    kept.push_back(line);
    // SDL sees the line first: a line it cannot read must not reach the file, where it
    // would be offered again at every start.
    if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
        SPDLOG_ERROR("SDL rejected the generated mapping \"{}\": {}", Corran::EscapeForLog(line),
                     Corran::EscapeForLog(SDL_GetError()));
        return false;
    }
    if (!WriteUserMappingLines(kept)) {
        return false;
    }
    RefreshGamepads();
    return true;
}

bool RemoveUserMapping(const std::string& guidText) {
    const std::string key = NormalizeGuid(guidText);
    auto lines = ReadUserMappingLines();
    if (!lines) {
        return false;
    }
    std::vector<std::string> kept;
    bool dropped = false;
    for (std::string& line : *lines) {
        if (!IsMappingCandidate(line)) {
            continue;
        }
        // The GUID is taken before the line is moved into kept. Lines without one stay, even when
        // guidText is empty.
        const std::string guid = LineGuid(line);
        if (!guid.empty() && guid == key) {
            dropped = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    // Without a match the file is not rewritten, so its comments and blank lines survive.
    if (!dropped || !WriteUserMappingLines(kept)) {
        return false;
    }
    RefreshGamepads();
    return true;
}

std::optional<std::string> ReadUserMappingsText() {
    const std::string path = GetUserMappingsPath();
    if (!UserFileExists(path)) {
        return std::nullopt;
    }
    return Corran::ReadSdlMappingsFile(path, kMaxUserMappingsBytes);
}

int AddMappingTextToSdl(const std::string& text) {
    const int added = Corran::AddSdlMappingsText(text, GetUserMappingsPath());
    SPDLOG_INFO("Added {} user gamepad mapping(s) from \"{}\"", added, Corran::EscapeForLog(GetUserMappingsPath()));
    return added;
}

int AddUserMappingsToSdl() {
    const std::optional<std::string> text = ReadUserMappingsText();
    return text ? AddMappingTextToSdl(*text) : -1;
}

bool LoadUserMappings() {
    // Only a negative count fails: a file that adds 0 new mappings still refreshes the gamepads
    // and returns true.
    if (AddUserMappingsToSdl() < 0) {
        return false;
    }
    RefreshGamepads();
    return true;
}

} // namespace Mapper
