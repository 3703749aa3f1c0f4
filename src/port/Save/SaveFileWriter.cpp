// Replacing a save file through a temporary file beside it, flushed to the disk.
#include "Save/SaveManager.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"

#include <spdlog/spdlog.h>

// On success reason is left untouched; on failure it receives the error's message, and callers
// that do not need it may pass null.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string* reason) {
    const Corran::ReplaceResult result = Corran::ReplaceFileDurably(target, text);
    // Open and write failures are logged with the temporary file's path, since that is the file
    // being worked on, and a failed replacement with the target's. All three then leave the switch
    // for the shared tail, which hands out the reason and returns false.
    switch (result.failure) {
        case Corran::ReplaceFailure::None:
            return true;
        case Corran::ReplaceFailure::Open:
            SPDLOG_ERROR("SaveManager: failed to open \"{}\" for writing: {}",
                         Corran::EscapeForLog(result.temporary.string()),
                         result.error.message());
            break;
        case Corran::ReplaceFailure::Write:
            SPDLOG_ERROR("SaveManager: failed writing \"{}\"; leaving the existing file alone: {}",
                         Corran::EscapeForLog(result.temporary.string()), result.error.message());
            break;
        case Corran::ReplaceFailure::Replace:
            SPDLOG_ERROR("SaveManager: failed to replace \"{}\": {}", Corran::EscapeForLog(target.string()),
                         result.error.message());
            break;
    }
    if (reason != nullptr) {
        *reason = result.error.message();
    }
    return false;
}
