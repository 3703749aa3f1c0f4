// What a save checks before it replaces a slot file: a file that cannot be read is not
// saved over (it may hold a game the player has not seen), and a file written by a
// newer version is copied aside first, since this version drops what it does not know.
#include "Save/SaveManager.h"
#include "Save/SaveSlotFormat.h"

#include "SaveSlotFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <fstream>

namespace {

// The version the file says it was written with; 0 when it says nothing readable.
int64_t WrittenVersion(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, false);
    if (!doc.is_object()) {
        return 0;
    }
    const auto version = doc.find("version");
    return version != doc.end() && version->is_number_integer() ? version->get<int64_t>() : 0;
}

} // namespace

bool SaveManager_PrepareToReplace(const std::filesystem::path& path, std::string& reason) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    const std::string name = path.filename().string();
    if (error || status.type() != std::filesystem::file_type::regular) {
        reason = name + " is there but cannot be read" + (error ? " (" + error.message() + ")" : "");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) {
        const std::string why = error ? error.message() : std::error_code(errno, std::generic_category()).message();
        reason = name + " is there but cannot be read (" + why + ")";
        return false;
    }
    if (size > kMaxSaveFileSize) {
        return true;
    }
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    const int64_t version = WrittenVersion(text);
    if (version <= kSlotFileVersion) {
        return true;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path copy =
        path.parent_path() / fmt::format("{}_version{}_{}.json", path.stem().string(), version, seconds);
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        SPDLOG_ERROR("SaveManager: could not keep a copy of \"{}\" (version {}) as \"{}\": {}", path.string(), version,
                     copy.string(), error.message());
        reason = name + " was written by a newer version and could not be copied aside (" + error.message() + ")";
        return false;
    }
    SPDLOG_INFO("SaveManager: \"{}\" was written by a newer version ({}); kept a copy as \"{}\" before saving over it",
                path.string(), version, copy.string());
    return true;
}
