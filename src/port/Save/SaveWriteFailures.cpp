// The save files whose last write failed, so that a failure is told once.
#include "SaveManager.h"

#include <mutex>
#include <set>

namespace {

std::mutex sMutex;
std::set<std::filesystem::path> sFailing;

// One name per file whatever the working folder was when it was written.
std::filesystem::path FileKey(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::absolute(path, error).lexically_normal();
}

} // namespace

void SaveManager_NotifyWriteFailure(const std::filesystem::path& path, const std::string& message) {
    bool first = false;
    {
        const std::lock_guard lock(sMutex);
        first = sFailing.insert(FileKey(path)).second;
    }
    if (first) {
        SaveManager_Notify(message);
    }
}

void SaveManager_NoteWriteWorked(const std::filesystem::path& path) {
    const std::lock_guard lock(sMutex);
    sFailing.erase(FileKey(path));
}
