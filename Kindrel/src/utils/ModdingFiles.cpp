/*
 * Decides whether a file named by a modding file may be used, and reads it. ResolveModdingFile
 * first tests the name as text, then asks the file system about existence, links, kind and size.
 * ReadModdingFile runs those tests and then reads through ReadRegularFile, which repeats the kind
 * and size tests on its own. A refusal leaves its message in reason.
 */
#include "utils/ModdingFiles.h"

#include "utils/EntryPath.h"
#include "utils/RegularFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>

namespace QZ64 {

namespace {

// Whether path, with every link resolved, lies below folder (also resolved).
bool LiesBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Both paths are resolved first, then compared component by component, not as strings. With
    // folder /mods, /mods/a.png uses up the folder's components and has a.png left, so it passes;
    // /mods2/a.png differs at the first name and fails, and /mods itself fails because nothing is
    // left. An empty folder stands for the current directory. A path that cannot be resolved
    // counts as outside.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    if (error) {
        return false;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const auto [baseEnd, resolvedAt] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return baseEnd == base.end() && resolvedAt != resolved.end();
}

} // namespace

std::optional<std::filesystem::path> ResolveModdingFile(const std::filesystem::path& root,
                                                        const std::filesystem::path& directory, const std::string& name,
                                                        uint64_t maxBytes, std::string& reason) {
    const std::string relative = (directory / name).generic_string();
    // The name has to stay inside by itself, not just after joining: with directory "a/b", the
    // name "../c" gives "a/b/../c", which stays below the root but is still refused. Testing the
    // joined path as well catches a directory that climbs out.
    if (name.empty() || !EntryPathStaysInside(name) || !EntryPathStaysInside(relative)) {
        reason = fmt::format("\"{}\" lies outside the modding folder", name);
        return std::nullopt;
    }
    const std::filesystem::path path = root / relative;
    std::error_code error;
    // status follows links, so the kind tested below is that of the link's target. A link whose
    // target is missing counts as not there.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        reason = fmt::format("\"{}\" isn't there", name);
        return std::nullopt;
    }
    // The text tests above cannot see links; this one resolves them, so a link below root that
    // points elsewhere is refused here.
    if (!LiesBelow(path, root)) {
        reason = fmt::format("\"{}\" leads outside the modding folder", name);
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        reason = fmt::format("\"{}\" isn't a regular file", name);
        return std::nullopt;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxBytes) {
        reason = fmt::format("\"{}\" is larger than the {} bytes it may hold", name, maxBytes);
        return std::nullopt;
    }
    return path;
}

bool ReadModdingFile(const std::filesystem::path& root, const std::filesystem::path& directory,
                     const std::string& name, std::vector<uint8_t>& bytes, std::string& reason) {
    const auto path = ResolveModdingFile(root, directory, name, kMaxModdingFileBytes, reason);
    // ResolveModdingFile has already set reason.
    if (!path) {
        return false;
    }
    // What was checked may have been swapped since: the file opens without waiting for
    // a writer and is taken only when what opened is a regular file, read no further
    // than the cap.
    switch (ReadRegularFile(*path, kMaxModdingFileBytes, bytes)) {
        case RegularFileRead::Read:
            return true;
        case RegularFileRead::CannotOpen:
            reason = fmt::format("\"{}\" doesn't open", name);
            return false;
        case RegularFileRead::NotRegular:
            reason = fmt::format("\"{}\" isn't a regular file", name);
            return false;
        case RegularFileRead::TooLarge:
            reason = fmt::format("\"{}\" is larger than the {} bytes it may hold", name, kMaxModdingFileBytes);
            return false;
        // Leaves the switch for the message after it, which also gives the function a return on
        // the path past the switch.
        case RegularFileRead::CannotRead:
            break;
    }
    reason = fmt::format("\"{}\" doesn't read", name);
    return false;
}

} // namespace QZ64
