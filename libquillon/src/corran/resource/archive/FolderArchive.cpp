/*
 * Presents a folder on disk as an archive. Open lists the files below it, books their count and
 * name lengths with the budget and indexes them by relative path. LoadFile and WriteFile both turn
 * an entry path into a disk path through ResolveEntryPath, which refuses paths that lead out of
 * the folder. Files are opened for each call and not kept open, so Close has nothing to release.
 */
#include "corran/resource/archive/FolderArchive.h"

#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/Directory.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <spdlog/spdlog.h>

namespace Corran {

namespace {

// Whether the file at fullPath, with every symbolic link on the way resolved, is the
// folder root or lies below it. A link that leads nowhere counts as leaving: writing
// through it would create its target.
bool ResolvesInsideFolder(const std::string& root, const std::string& fullPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves the part of a path that exists and only normalizes the rest, so a
    // file that WriteFile has yet to create can be tested too.
    fs::path base = fs::weakly_canonical(root, error);
    if (error) {
        return false;
    }
    // A trailing slash leaves an empty last component that would match nothing in the target, so
    // "/data/" is cut to "/data".
    if (!base.has_filename()) {
        base = base.parent_path();
    }
    const fs::path target = fs::weakly_canonical(fullPath, error);
    if (error) {
        return false;
    }
    // weakly_canonical leaves a link without a target unresolved, and the comparison below would
    // take it for an ordinary name inside the folder.
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(fullPath, linkError)) && !fs::exists(fullPath, linkError)) {
        return false;
    }
    // Compares whole components: with base "/data/mod", the target "/data/mod2/x" differs at
    // "mod2" and is refused, though it matches as a string prefix.
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end();
}

} // namespace

FolderArchive::FolderArchive(const std::string& path) : Archive(path), mBasePath(path + "/") {}

FolderArchive::~FolderArchive() {
    SPDLOG_TRACE("destruct folderarchive: {}", EscapeForLog(GetPath()));
}

// Names that are too long are left out one by one, while a share that does not fit refuses the
// whole folder. The share is taken before anything is indexed, so a refused folder leaves the
// table empty.
bool FolderArchive::Open() {
    const std::string base = std::filesystem::path(mBasePath).generic_string();
    std::vector<std::string> entries;
    size_t longNames = 0;
    // Counts the archive itself; entries and name bytes are added in the loop, and Load books the
    // description bytes later.
    ArchiveTotals share { 1, 0, 0, 0 };
    mListingCut = false;
    for (const auto& file : Directory::ListFiles(mBasePath, Directory::kMaxEntries, &mListingCut)) {
        // Cuts the folder's prefix: with base "mods/", the file "mods/a/b.png" becomes the entry
        // "a/b.png".
        std::string entry = file.substr(base.size());
        if (entry.size() > kMaxEntryNameBytes) {
            longNames++;
            continue;
        }
        share.entries++;
        share.listingBytes += entry.size();
        entries.push_back(std::move(entry));
    }
    if (longNames > 0) {
        SPDLOG_ERROR("Refusing {} entries of folder archive {}: their names are longer than {} bytes", longNames,
                     EscapeForLog(GetPath()), kMaxEntryNameBytes);
    }
    // A listing cut short by the stop is no listing of the folder.
    if (IsStopRequested() || !TakeShare(share)) {
        return false;
    }
    // The result is not needed: a name whose hash is already taken is logged and left out, and the
    // folder still opens.
    for (const auto& file : entries) {
        IndexFile(file);
    }
    return true;
}

bool FolderArchive::Close() {
    return true;
}

// An empty string means refused; an accepted path is never empty because mBasePath ends in a
// slash. The check on the text runs first and needs no disk access.
std::string FolderArchive::ResolveEntryPath(const std::string& path) {
    if (!IsRelativeEntryPath(path)) {
        SPDLOG_WARN("Refusing entry path \"{}\" outside folder archive {}", EscapeForLog(path),
                    EscapeForLog(GetPath()));
        return "";
    }
    std::string fullPath = mBasePath + path;
    if (!ResolvesInsideFolder(GetPath(), fullPath)) {
        SPDLOG_WARN("Refusing entry path \"{}\" of folder archive {}: a link leads outside the folder",
                    EscapeForLog(path), EscapeForLog(GetPath()));
        return "";
    }
    return fullPath;
}

// The hash is looked up in the context's manager, not in this archive's table, so it is found only
// once a path with that hash has been registered there.
std::shared_ptr<File> FolderArchive::LoadFile(uint64_t hash) {
    const auto manager = GetContextArchiveManager();
    const std::string* path = manager != nullptr ? manager->HashToString(hash) : nullptr;
    return path != nullptr ? LoadFile(*path) : nullptr;
}

std::shared_ptr<File> FolderArchive::LoadFile(const std::string& path) {
    const std::string fullPath = ResolveEntryPath(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    // Opened without waiting and read only as a regular file: a named pipe or a device
    // would wait for a writer or read without end.
    std::string bytes;
    const UserFileResult read = ReadUserFile(fullPath, EntryByteLimit(path), bytes);
    if (read.status == UserFileStatus::Missing) {
        return nullptr;
    }
    if (read.status == UserFileStatus::NotRegular) {
        std::error_code error;
        // A directory asked for by name gives null without an error in the log.
        if (!std::filesystem::is_directory(fullPath, error)) {
            SPDLOG_ERROR("Refusing file {} of folder archive {}: it is not a regular file", EscapeForLog(path),
                         EscapeForLog(GetPath()));
        }
        return nullptr;
    }
    if (read.status == UserFileStatus::TooLarge) {
        SPDLOG_ERROR("Refusing file {} of folder archive {}: {} bytes, more than the {} it may hold",
                     EscapeForLog(path), EscapeForLog(GetPath()), read.size, EntryByteLimit(path));
        return nullptr;
    }
    // Catches the failures that the three statuses above do not name.
    if (!read) {
        SPDLOG_ERROR("Could not read file {} of folder archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                     read.error.message());
        return nullptr;
    }
    auto file = std::make_shared<File>();
    file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
    file->IsLoaded = true;
    return file;
}

// Replaces the whole content of an existing file, and creates the parent folder if needed; empty
// data gives an empty file.
bool FolderArchive::WriteFile(const std::string& path, const std::vector<char>& data) {
    const std::string fullPath = ResolveEntryPath(path);
    if (fullPath.empty()) {
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(fullPath).parent_path();
    std::error_code error;
    if (!parent.empty() && !std::filesystem::exists(parent, error)) {
        Directory::CreateDirectory(parent.string());
    }
    std::ofstream stream(fullPath, std::ios::binary | std::ios::trunc);
    stream.write(data.data(), static_cast<std::streamsize>(data.size()));
    stream.close();
    // Tested after close, because a full disk may show only when the buffered bytes are flushed. A
    // failed open ends here too, since write does nothing on a failed stream.
    if (!stream) {
        SPDLOG_ERROR("Failed to write file {} in folder archive {}", EscapeForLog(path), EscapeForLog(GetPath()));
        return false;
    }
    return true;
}

} // namespace Corran
