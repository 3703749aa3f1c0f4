/*
 * Turns the text of a gamepad mapping file into mappings registered with SDL. ReadSdlMappingsFile
 * loads the text under a size limit, SdlMappingLines picks out the lines meant for one platform,
 * and AddSdlMappingsText hands those to SDL up to a maximum count. The picked lines are views into
 * the caller's text, so that text must outlive them.
 */
#include "corran/controller/SdlMappingsFile.h"

#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_platform.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

namespace Corran {
namespace {

constexpr std::string_view kPlatformField = "platform:";
// SDL compares platform names of fewer bytes than this alone.
constexpr size_t kMaxPlatformNameBytes = 62;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal also compares lengths, so "Mac" does not match "Mac OS
    // X". The casts keep bytes above 127 from reaching tolower as negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool NamesPlatform(std::string_view line, std::string_view platform) {
    const size_t field = line.find(kPlatformField);
    if (field == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = line.substr(field + kPlatformField.size());
    const size_t comma = rest.find(',');
    // The value must be closed by a comma: "platform:Linux," matches Linux, while a line ending in
    // "platform:Linux" is dropped.
    return comma != std::string_view::npos && comma <= kMaxPlatformNameBytes &&
           SameNameIgnoringCase(rest.substr(0, comma), platform);
}

} // namespace

std::optional<std::string> ReadSdlMappingsFile(const std::string& path, uint64_t maxBytes) {
    std::string text;
    const UserFileResult read = ReadUserFile(path, maxBytes, text);
    if (read.status == UserFileStatus::Missing) {
        return std::nullopt;
    }
    if (read.status == UserFileStatus::TooLarge) {
        SPDLOG_ERROR("\"{}\" is larger than {} bytes; it is not read", EscapeForLog(path), maxBytes);
        return std::nullopt;
    }
    if (!read) {
        SPDLOG_ERROR("Could not read \"{}\": {}", EscapeForLog(path), read.Reason(maxBytes));
        return std::nullopt;
    }
    return text;
}

std::vector<std::string_view> SdlMappingLines(std::string_view text, std::string_view platform) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // SDL gets the line as a C string, so a platform field behind a NUL byte must not count
        // here either.
        line = line.substr(0, std::min(line.find('\0'), line.size()));
        if (NamesPlatform(line, platform)) {
            lines.push_back(line);
        }
        // The last line may lack a newline: for "ab", end is 2 and the removal is capped at 2
        // rather than 3.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

int AddSdlMappingsText(std::string_view text, const std::string& source, size_t maxMappings) {
    const std::vector<std::string_view> lines = SdlMappingLines(text, SDL_GetPlatform());
    if (lines.size() > maxMappings) {
        SPDLOG_ERROR("\"{}\" holds {} gamepad mappings for this platform; only the first {} are added",
                     EscapeForLog(source), lines.size(), maxMappings);
    }
    int added = 0;
    // Each view is copied into a string because it has no terminating NUL of its own.
    for (size_t i = 0; i < lines.size() && i < maxMappings && !IsStopRequested(); i++) {
        // 1 for a new mapping, 0 for one that replaced another, -1 for a line refused.
        if (SDL_GameControllerAddMapping(std::string(lines[i]).c_str()) > 0) {
            added++;
        }
    }
    return added;
}

} // namespace Corran
