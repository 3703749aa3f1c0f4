#include "corran/controller/SdlMappingsFile.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_rwops.h>
#include <spdlog/spdlog.h>

namespace Corran {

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

int AddSdlMappingsText(const std::string& text) {
    // SDL refuses a memory stream of no bytes; an empty file holds no mappings.
    if (text.empty()) {
        return 0;
    }
    return SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
}

} // namespace Corran
