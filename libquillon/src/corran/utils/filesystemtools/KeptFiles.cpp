/*
 * Keeps files under names not yet taken, either by writing a copy or by moving the file itself,
 * and clears up temporary names left by saves that did not finish. Both ways of keeping take their
 * name from UnusedPathIn, and StemsOfUnusedName works back from such a name to the stems it may
 * come from. Problems that leave the file in place under its new name are logged, not returned.
 */
#include "corran/utils/filesystemtools/DurableFile.h"

#include "corran/utils/LogText.h"

#include "bytestream/TemporaryFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>

namespace Corran {

namespace {

// Names tried after the first before giving up on a folder.
constexpr int kMaxNameTries = 1000;

} // namespace

// Tries "save.json", then "save_2.json" and so on up to "save_1000.json". Returns an empty path if
// none of them is found to be free.
std::filesystem::path UnusedPathIn(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension) {
    for (int attempt = 1; attempt <= kMaxNameTries; attempt++) {
        const std::string name = attempt == 1 ? stem + extension : fmt::format("{}_{}{}", stem, attempt, extension);
        const std::filesystem::path candidate = folder / name;
        std::error_code error;
        // Looks at the link itself, so a link to nothing counts as a taken name. A candidate that
        // cannot be examined is passed over too.
        const auto status = std::filesystem::symlink_status(candidate, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            return candidate;
        }
    }
    return {};
}

// "save_3.json" with ".json" gives "save_3" and "save": it may be the first name tried for the one
// or the third for the other. A name that lacks the extension, or is nothing else, gives no stems.
std::vector<std::string> StemsOfUnusedName(const std::string& name, const std::string& extension) {
    std::vector<std::string> stems;
    if (name.size() <= extension.size() || !name.ends_with(extension)) {
        return stems;
    }
    const std::string stem = name.substr(0, name.size() - extension.size());
    stems.push_back(stem);
    const size_t underscore = stem.rfind('_');
    // "_3" has nothing before the underscore, so no second stem is offered.
    if (underscore == std::string::npos || underscore == 0) {
        return stems;
    }
    const std::string digits = stem.substr(underscore + 1);
    int attempt = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), attempt);
    // Accepts only numbers that UnusedPathIn writes: "_1", "_02", "_1001" and "_3x" are refused.
    // front() comes after the parse has succeeded, when digits cannot be empty.
    if (error == std::errc() && end == digits.data() + digits.size() && digits.front() != '0' && attempt >= 2 &&
        attempt <= kMaxNameTries) {
        stems.push_back(stem.substr(0, underscore));
    }
    return stems;
}

// Returns the path written, or an empty path with error set.
std::filesystem::path KeepCopyDurably(const std::filesystem::path& folder, const std::string& stem,
                                      const std::string& extension, std::string_view bytes, std::error_code& error) {
    const std::filesystem::path target = UnusedPathIn(folder, stem, extension);
    if (target.empty()) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    const ReplaceResult written = ReplaceFileDurably(target, bytes);
    error = written.error;
    return written ? target : std::filesystem::path();
}

std::filesystem::path MoveAsideDurably(const std::filesystem::path& from, const std::string& stem,
                                       const std::string& extension, std::error_code& error) {
    // A bare file name has an empty parent, which cannot be opened for the flush, so "." stands
    // in. The target is built from the parent as it is, so a bare name stays bare.
    const std::filesystem::path folder = from.parent_path().empty() ? "." : from.parent_path();
    const std::filesystem::path target = UnusedPathIn(from.parent_path(), stem, extension);
    if (target.empty()) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    FileLayer& layer = ActiveFileLayer();
    // Replace would overwrite an existing target, which is why the name had to be unused.
    error = layer.Replace(from, target);
    if (error) {
        return {};
    }
    // The move has already happened, so a failed flush is only logged; an empty path would tell
    // the caller that the file is still at its old place.
    if (const std::error_code syncError = layer.SyncFolder(folder)) {
        SPDLOG_WARN("Could not flush the folder \"{}\" after moving \"{}\" aside: {}", EscapeForLog(folder.string()),
                    EscapeForLog(from.string()), syncError.message());
    }
    return target;
}

namespace {

void LogLeftName(const Bytestream::LeftTemporaryName& left) {
    const std::string shown = EscapeForLog(left.path.string());
    // The error goes first, since in that case the name was not removed, whatever kind of file it
    // is.
    if (left.error) {
        SPDLOG_WARN("Could not remove \"{}\" from a save's temporary name: {}", shown, left.error.message());
    } else if (left.regular) {
        SPDLOG_INFO("Removed \"{}\", left by a save that did not finish", shown);
    } else {
        SPDLOG_WARN("Removed \"{}\", a link or another file that is not a regular one, from a save's "
                    "temporary name; it was not opened",
                    shown);
    }
}

} // namespace

void RemoveStaleTemporaryFilesOf(const std::filesystem::path& target) {
    Bytestream::RemoveLeftTemporaryNames(target, LogLeftName);
}

void RemoveStaleTemporaryFilesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string& name)>& isOwn) {
    const std::error_code error = Bytestream::RemoveLeftTemporaryNamesIn(folder, isOwn, LogLeftName);
    // A folder that does not exist holds no leftovers, so it needs no warning.
    if (error && error != std::errc::no_such_file_or_directory) {
        SPDLOG_WARN("Could not look through \"{}\" for what saves that did not finish left: {}",
                    EscapeForLog(folder.string()), error.message());
    }
}

} // namespace Corran
