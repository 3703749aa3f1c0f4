/*
 * Holds the part of temporary files that is the same on every platform: their names, the search
 * for a free one, the removal of those left behind, and the listener for slow steps. CreateBeside
 * tries the names in order through CreateExclusively, which each platform supplies. The removal
 * functions work from the same names, either forwards from a target or backwards from a folder's
 * entries. TemporaryNameOf and TargetsOfTemporaryName must stay each other's inverse, or leftovers
 * would be missed or foreign files taken for them.
 */
#include "bytestream/TemporaryFile.h"

#include "FileSteps.h"

#include <atomic>
#include <charconv>
#include <string>

namespace Bytestream {

namespace {

std::atomic<FileStepListener> sListener { nullptr };

void Tell(const char* step) {
    // Loaded once into a local, so a listener cleared between the test and the call is not called
    // as null.
    if (const FileStepListener listener = sListener.load(std::memory_order_acquire)) {
        listener(step);
    }
}

constexpr std::string_view kTemporaryExtension = ".tmp";

// The index a name's ".<n>" ending gives, for n from 2 to kTemporaryNameCount written
// as the names write it (no leading zero); 0 for another ending.
int IndexEnding(std::string_view base, size_t& dot) {
    dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return 0;
    }
    const std::string_view digits = base.substr(dot + 1);
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing stops at the first non-digit, so "2x" fails the end test, and "02" fails on its
    // leading zero. An empty ending is already a parse error, which keeps front() from being read.
    const bool whole = error == std::errc() && end == digits.data() + digits.size() && digits.front() != '0';
    return whole && index >= 2 && index <= kTemporaryNameCount ? index : 0;
}

} // namespace

// Another thread may still be inside the former listener when this returns, so what that listener
// uses must stay alive.
void ListenToFileSteps(FileStepListener listener) {
    sListener.store(listener, std::memory_order_release);
}

FileStep::FileStep(const char* step) {
    Tell(step);
}

FileStep::~FileStep() {
    Tell(nullptr);
}

std::filesystem::path TemporaryNameOf(const std::filesystem::path& target, int index) {
    const std::string name = target.filename().string();
    return target.parent_path() / (index <= 1 ? name + ".tmp" : name + "." + std::to_string(index) + ".tmp");
}

std::vector<std::string> TargetsOfTemporaryName(std::string_view name) {
    std::vector<std::string> targets;
    if (name.size() <= kTemporaryExtension.size() || !name.ends_with(kTemporaryExtension)) {
        return targets;
    }
    const std::string_view base = name.substr(0, name.size() - kTemporaryExtension.size());
    // Always a candidate, even with an index ending, because a target may itself be called
    // "a.json.2". An ending out of range adds no second one: "a.json.17.tmp" gives only
    // "a.json.17".
    targets.emplace_back(base);
    size_t dot = 0;
    if (IndexEnding(base, dot) != 0) {
        targets.emplace_back(base.substr(0, dot));
    }
    return targets;
}

std::unique_ptr<TemporaryFile> TemporaryFile::CreateBeside(const std::filesystem::path& target,
                                                           std::filesystem::path& path, std::error_code& error) {
    path = TemporaryNameOf(target, 1);
    // A target ending in a separator names a folder; without this test the file would be created
    // inside it as ".tmp".
    if (!target.has_filename()) {
        error = std::make_error_code(std::errc::is_a_directory);
        return nullptr;
    }
    for (int index = 1; index <= kTemporaryNameCount; index++) {
        path = TemporaryNameOf(target, index);
        bool held = false;
        const std::intptr_t handle = CreateExclusively(path, held, error);
        if (handle != -1) {
            // An earlier name that was held has left its error here.
            error.clear();
            return std::unique_ptr<TemporaryFile>(new TemporaryFile(path, handle));
        }
        // Another failure, such as a missing folder, ends the search with the error
        // CreateExclusively set.
        if (!held) {
            return nullptr;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return nullptr;
}

bool RemoveLeftTemporaryName(const std::filesystem::path& path, std::error_code& error) {
    // Looks at the name itself and not through a link. A missing name may also set error, which is
    // cleared below because having nothing to remove is no failure.
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        error.clear();
        return false;
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        return false;
    }
    return std::filesystem::remove(path, error);
}

namespace {

void RemoveAndTell(const std::filesystem::path& path, const std::function<void(const LeftTemporaryName&)>& tell) {
    std::error_code error;
    // The kind is taken before the removal, after which there is nothing left to look at. Names
    // that hold nothing, and folders, are not told.
    LeftTemporaryName left { path, std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)), {} };
    if (RemoveLeftTemporaryName(path, left.error) || left.error) {
        tell(left);
    }
}

} // namespace

void RemoveLeftTemporaryNames(const std::filesystem::path& target,
                              const std::function<void(const LeftTemporaryName&)>& tell) {
    for (int index = 1; index <= kTemporaryNameCount; index++) {
        RemoveAndTell(TemporaryNameOf(target, index), tell);
    }
}

std::error_code RemoveLeftTemporaryNamesIn(const std::filesystem::path& folder,
                                           const std::function<bool(const std::string& target)>& isOwn,
                                           const std::function<void(const LeftTemporaryName&)>& tell) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error))) {
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }
    // Collected first and removed after the listing, since it is unspecified whether a directory
    // iterator notices changes made while it runs.
    std::vector<std::filesystem::path> left;
    std::filesystem::directory_iterator entry(folder, error);
    // A failed step ends the loop; the names found until then are still removed, and the error is
    // returned.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        for (const std::string& target : TargetsOfTemporaryName(entry->path().filename().string())) {
            if (isOwn(target)) {
                left.push_back(entry->path());
                // One match is enough: "a.json.2.tmp" is listed once even if both "a.json.2" and
                // "a.json" are the owner's.
                break;
            }
        }
    }
    for (const std::filesystem::path& path : left) {
        RemoveAndTell(path, tell);
    }
    return error;
}

} // namespace Bytestream
