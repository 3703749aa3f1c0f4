/*
 * Lists the files below a folder and creates folders, logging failures instead of throwing them.
 * The listing keeps its own stack of folders still to read and gives up early on a stop request or
 * after too many entries. Paths come back with forward slashes, in the order the system yields
 * them.
 */
#include "corran/utils/filesystemtools/Directory.h"

#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"

#include <filesystem>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace {

void LogSkipped(const fs::path& path, const std::error_code& error) {
    SPDLOG_WARN("Skipping {} while listing its folder: {}", Corran::EscapeForLog(path.generic_string()),
                error.message());
}

} // namespace

// A path that does not exist gives an empty list without a warning. *cut is written only when the
// limit is hit, so the caller sets it to false beforehand.
std::vector<std::string> Directory::ListFiles(const std::string& path, size_t maxEntries, bool* cut) {
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::exists(path, error)) {
        if (error && error != std::errc::no_such_file_or_directory) {
            LogSkipped(path, error);
        }
        return files;
    }
    // Depth-first, one folder at a time, so that a folder that cannot be read (a path
    // past the system's length limit, a lost permission) costs only its own entries.
    std::vector<std::pair<fs::path, int>> pending { { fs::path(path), 0 } };
    size_t examined = 0;
    while (!pending.empty()) {
        // Taken out of the vector before pop_back destroys the element; the emplace_back below may
        // also move the storage.
        const auto [folder, depth] = std::move(pending.back());
        pending.pop_back();
        // A folder refused for lack of permission counts as empty; another failure to open it
        // skips the loop and is logged after it.
        fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            if (Corran::IsStopRequested()) {
                // A stop discards the files found so far, so the caller gets no partial list.
                return {};
            }
            // Counts every entry across all folders, subfolders and skipped ones too: with a limit
            // of 100, the 101st ends the listing.
            if (++examined > maxEntries) {
                SPDLOG_WARN("Stopped listing {} after {} entries: a folder archive holds no more",
                            Corran::EscapeForLog(path), maxEntries);
                if (cut != nullptr) {
                    *cut = true;
                }
                return files;
            }
            std::error_code statusError;
            // This follows links. The missing case is tested before statusError, which may be set
            // for it as well.
            const fs::file_status status = entry->status(statusError);
            if (status.type() == fs::file_type::not_found) {
                // A link to nothing is listed; reading it fails later like any missing file.
                files.push_back(entry->path().generic_string());
            } else if (statusError) {
                // A link loop, or a target that cannot be examined.
                LogSkipped(entry->path(), statusError);
            } else if (!fs::is_directory(status)) {
                files.push_back(entry->path().generic_string());
            } else if (entry->is_symlink(statusError) || statusError) {
                // Linked folders are not entered, so a link back to a parent cannot make the walk
                // go round.
                continue;
            } else if (depth >= kMaxDepth) {
                SPDLOG_WARN("Skipping {} while listing {}: folders nest more than {} levels deep",
                            Corran::EscapeForLog(entry->path().generic_string()), Corran::EscapeForLog(path),
                            kMaxDepth);
            } else {
                // The starting folder has depth 0, so files in a folder at depth kMaxDepth are
                // still listed, but its subfolders are not.
                pending.emplace_back(entry->path(), depth + 1);
            }
        }
        if (error) {
            LogSkipped(folder, error);
            error.clear();
        }
    }
    return files;
}

// Creates missing parents too, and an existing folder is no error. A failure is only logged; the
// caller is not told.
void Directory::CreateDirectory(const std::string& path) {
    try {
        std::filesystem::create_directories(path);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to create directory {}: {}", path, e.what());
    }
}
