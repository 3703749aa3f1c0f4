#include "ModFiles.h"

#include "corran/Context.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string FileName(const fs::path& path) {
    return path.filename().string();
}

// The text from the last "." of the file name on; "" for "." and "..".
std::string Extension(const fs::path& path) {
    const std::string name = FileName(path);
    if (name == "." || name == "..") {
        return "";
    }
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

struct Walk {
    std::vector<fs::path> found;
    size_t entries = 0;
    bool truncated = false;
};

void WalkFolder(const fs::path& folder, int depth, Walk& walk) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        SPDLOG_WARN("[ModMenu] Skipping unreadable folder '{}': {}", Corran::EscapeForLog(folder.string()),
                    error.message());
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            SPDLOG_WARN("[ModMenu] Stopped reading folder '{}': {}", Corran::EscapeForLog(folder.string()),
                        error.message());
            return;
        }
        if (++walk.entries > ModFiles::kMaxEntries) {
            walk.truncated = true;
            return;
        }
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        const fs::file_status own = entry.symlink_status(statusError);
        const fs::file_status target = statusError ? own : entry.status(statusError);
        if (statusError) {
            SPDLOG_WARN("[ModMenu] Skipping unreadable entry '{}': {}", Corran::EscapeForLog(entry.path().string()),
                        statusError.message());
            continue;
        }
        if (fs::is_directory(target)) {
            if (!fs::is_directory(own)) {
                SPDLOG_WARN("[ModMenu] Refusing mod folder '{}': it is a link",
                            Corran::EscapeForLog(entry.path().string()));
            } else if (depth + 1 < ModFiles::kMaxDepth) {
                WalkFolder(entry.path(), depth + 1, walk);
            }
            continue;
        }
        if (Extension(entry.path()) == ".v2k") {
            walk.found.push_back(entry.path());
        }
    }
}

} // namespace

std::string ModFiles_FindOrCreateModsFolder() {
    const fs::path mods = Corran::Context::MakePathInAppDirectory("mods");
    std::error_code error;
    const bool isLink = fs::is_symlink(fs::symlink_status(mods, error));
    if (isLink && !fs::is_directory(mods, error)) {
        SPDLOG_ERROR("The mods folder {} links to {}, which is not a folder; no mods are loaded",
                     Corran::EscapeForLog(mods.string()), Corran::EscapeForLog(fs::read_symlink(mods, error).string()));
        return {};
    }
    if (isLink || fs::is_directory(mods, error)) {
        if (const std::string fault = ModFiles_ModsFolderFault(mods); !fault.empty()) {
            SPDLOG_ERROR("Refusing the mods folder {}: {}; no mods are loaded", Corran::EscapeForLog(mods.string()),
                         Corran::EscapeForLog(fault));
            return {};
        }
        return mods.string();
    }
    fs::create_directories(mods, error);
    if (error) {
        SPDLOG_ERROR("Cannot create the mods folder {}: {}; no mods are loaded", Corran::EscapeForLog(mods.string()),
                     error.message());
        return {};
    }
    return mods.string();
}

fs::path ModFiles_ModsFolder() {
    const fs::path mods = Corran::Context::MakePathInAppDirectory("mods");
    std::error_code error;
    if (mods.empty() || !fs::is_directory(mods, error) || !ModFiles_ModsFolderFault(mods).empty()) {
        return {};
    }
    return mods;
}

std::string ModFiles_ModsFolderFault(const fs::path& mods) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(mods, error))) {
        return "it is a link to " + fs::read_symlink(mods, error).string();
    }
    const fs::path home = fs::canonical(mods.parent_path().empty() ? fs::path(".") : mods.parent_path(), error);
    const fs::path resolved = error ? fs::path() : fs::canonical(mods, error);
    if (error) {
        return "it cannot be resolved (" + error.message() + ")";
    }
    const auto [homeEnd, below] = std::mismatch(home.begin(), home.end(), resolved.begin(), resolved.end());
    if (homeEnd != home.end() || below == resolved.end()) {
        return "it resolves outside the home folder, to " + resolved.string();
    }
    return {};
}

std::vector<fs::path> ModFiles_FindArchives(const fs::path& folder) {
    Walk walk;
    WalkFolder(folder, 0, walk);
    if (walk.truncated) {
        SPDLOG_WARN("[ModMenu] Stopped the scan of '{}' after {} entries", Corran::EscapeForLog(folder.string()),
                    ModFiles::kMaxEntries);
    }
    return walk.found;
}

std::string ModFiles_Stem(const fs::path& path) {
    const std::string name = FileName(path);
    const std::string extension = Extension(path);
    return name.substr(0, name.size() - extension.size());
}
