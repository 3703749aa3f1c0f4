// What a save checks before it replaces a slot file: a file that cannot be read is not
// saved over (it may hold a game the player has not seen), and a file written by a
// newer version is copied aside first, since this version drops what it does not know.
#include "Save/SaveFileNames.h"
#include "Save/SaveManager.h"
#include "Save/SaveSlotFormat.h"

#include "SaveSlotFile.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <spdlog/spdlog.h>

#include <chrono>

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
    const std::string name = path.filename().string();
    std::string text;
    const Corran::UserFileResult read =
        Corran::ReadUserFile(path, kMaxSaveFileSize, text, Corran::UserFileLinks::Refuse);
    if (read.status == Corran::UserFileStatus::Missing) {
        return true;
    }
    if (read.status == Corran::UserFileStatus::TooLarge) {
        return true;
    }
    if (read.status == Corran::UserFileStatus::NotRegular) {
        reason = name + (read.link ? " is a link, which is not followed" : " is there but cannot be read");
        return false;
    }
    if (!read) {
        reason = name + " is there but cannot be read (" + read.Reason(kMaxSaveFileSize) + ")";
        return false;
    }
    const int64_t version = WrittenVersion(text);
    if (version <= kSlotFileVersion) {
        return true;
    }
    // Synced before the save goes on, and under a name no earlier copy has: copies made
    // in the same second are all kept.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code error;
    const std::filesystem::path copy = Corran::KeepCopyDurably(
        path.parent_path(), SaveManager_VersionCopyStem(path.stem().string(), version, seconds), ".json", text, error);
    if (copy.empty()) {
        SPDLOG_ERROR("SaveManager: could not keep a copy of \"{}\" (version {}): {}",
                     Corran::EscapeForLog(path.string()), version,
                     error.message());
        reason = name + " was written by a newer version and could not be copied aside (" + error.message() + ")";
        return false;
    }
    SPDLOG_INFO("SaveManager: \"{}\" was written by a newer version ({}); kept a copy as \"{}\" before saving over it",
                Corran::EscapeForLog(path.string()), version, Corran::EscapeForLog(copy.string()));
    return true;
}
