/*
 * Finds the mods folder and collects the ".v2k" files below it. The folder is checked first, and a
 * link or a folder resolving outside its parent yields an empty path. The scan then recurses with
 * a Walk that carries the results and the entry counts, and hands each loose mod folder a Walk of
 * its own, merged back afterwards. A scan that ends early still returns what it found, with whole
 * set to false, so callers must not take a missing archive for a deleted one.
 */
#include "HomeFolder.h"
#include "ModFiles.h"
#include "ModLeftOut.h"

#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string>

namespace fs = std::filesystem;

namespace {

// The scan counts the entries of these folders as its own; other folders directly in mods/ get a
// separate allowance.
constexpr std::array<const char*, 3> kReservedFolders = { "~romhacks", "~shared", "~lang" };

std::string FileName(const fs::path& path) {
    return path.filename().string();
}

// The text from the last "." of the file name on; "" for "." and "..".
std::string Extension(const fs::path& path) {
    const std::string name = FileName(path);
    if (name == "." || name == "..") {
        return "";
    }
    // A name that starts with its one dot is all extension here: ".v2k" gives ".v2k", where
    // fs::path::extension gives nothing. "Foo.1.v2k" gives ".v2k".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// The state of one walk: the scan of mods/ has one, and each loose folder another. Once cut is set
// it stays set, so folders still queued on the same walk stop at their first entry.
struct Walk {
    ModFiles_Found found;
    size_t entries = 0;
    size_t maxEntries = 0;
    bool cut = false;
    // The entries the loose folders' own walks may still take together.
    size_t looseEntriesLeft = 0;
};

// One line for a link the scan refuses: one to a folder, or one named like an archive
// (a link to whatever file, or to nothing). Other links, a loose folder's pictures
// say, are passed over silently.
void RefuseLink(const fs::directory_entry& entry) {
    std::error_code error;
    const std::string path = Corran::EscapeForLog(entry.path().string());
    // status follows the link, unlike the symlink_status that found it. A dangling link is thus no
    // directory and is judged by its name.
    if (fs::is_directory(entry.status(error))) {
        SPDLOG_WARN("[ModMenu] Refusing mod folder '{}': it is a link", path);
    } else if (Extension(entry.path()) == ".v2k") {
        SPDLOG_WARN("[ModMenu] Refusing mod file '{}': it is a link", path);
    }
}

// Declared ahead because WalkFolder and WalkLooseFolder call each other.
void WalkFolder(const fs::path& folder, int depth, Walk& walk);

// A loose mod folder is one entry of the scan of mods/: its own entries are counted
// apart, up to as many as its folder archive lists, so that a large texture pack cuts
// at most the walk of itself.
// Once the loose folders together have taken their total, the scan of mods/ is cut.
void WalkLooseFolder(const fs::path& folder, Walk& walk) {
    Walk own;
    // With limits of 100000 and 300000, three packs of 90000 entries leave 30000, and a fourth may
    // take just those.
    own.maxEntries = std::min(walk.maxEntries, walk.looseEntriesLeft);
    if (own.maxEntries == 0) {
        walk.cut = true;
        walk.found.whole = false;
        return;
    }
    // Starts at depth 1, as the folder lies one level below mods/, so loose folders reach no
    // deeper than others.
    WalkFolder(folder, 1, own);
    // A cut walk has counted one entry past its limit, such as 30001 with 30000 left. The min
    // keeps the unsigned subtraction from wrapping round to a huge allowance.
    walk.looseEntriesLeft -= std::min(own.entries, walk.looseEntriesLeft);
    walk.found.archives.insert(walk.found.archives.end(), own.found.archives.begin(), own.found.archives.end());
    walk.found.whole = walk.found.whole && own.found.whole;
    // Tells the two causes of a cut apart. A limit below the full allowance means the shared total
    // ran out, which ends the whole scan; otherwise this folder alone was too large, and the scan
    // goes on.
    if (own.cut && own.maxEntries < walk.maxEntries) {
        walk.cut = true;
    } else if (own.cut) {
        SPDLOG_WARN("[ModMenu] Stopped the scan of the mod folder '{}' after {} entries",
                    Corran::EscapeForLog(folder.string()), walk.maxEntries);
        ModLeftOut_LooseFolderCut(FileName(folder), walk.maxEntries);
    }
}

// A folder's own entries are all taken before its folders are entered.
void WalkFolder(const fs::path& folder, int depth, Walk& walk) {
    std::vector<fs::path> folders;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        SPDLOG_WARN("[ModMenu] Skipping unreadable folder '{}': {}", Corran::EscapeForLog(folder.string()),
                    error.message());
        walk.found.whole = false;
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            SPDLOG_WARN("[ModMenu] Stopped reading folder '{}': {}", Corran::EscapeForLog(folder.string()),
                        error.message());
            walk.found.whole = false;
            return;
        }
        // Counted before the entry is looked at: with a limit of 3, three entries are handled and
        // the fourth sets cut.
        if (++walk.entries > walk.maxEntries) {
            walk.cut = true;
        }
        if (walk.cut || Corran::IsStopRequested()) {
            walk.found.whole = false;
            return;
        }
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        // symlink_status describes the link itself. With status, a link to a folder would look
        // like a folder, and the walk could leave mods/ or run in circles.
        const fs::file_status own = entry.symlink_status(statusError);
        if (statusError) {
            SPDLOG_WARN("[ModMenu] Skipping unreadable entry '{}': {}", Corran::EscapeForLog(entry.path().string()),
                        statusError.message());
            continue;
        }
        if (fs::is_symlink(own)) {
            RefuseLink(entry);
        } else if (fs::is_directory(own)) {
            // mods/ is depth 0, so depth 15 is the deepest one read; folders found there are not
            // entered.
            if (depth + 1 < ModFiles::kMaxDepth) {
                folders.push_back(entry.path());
            }
        } else if (Extension(entry.path()) == ".v2k") {
            // Reached only by entries that are no folder, so a folder named "Foo.v2k" is walked,
            // not listed.
            walk.found.archives.push_back(entry.path());
        }
    }
    for (const fs::path& inner : folders) {
        // The reserved names count only directly in mods/; deeper folders share the counters of
        // the walk they are in.
        if (depth == 0 && !ModFiles_IsReservedFolder(FileName(inner))) {
            WalkLooseFolder(inner, walk);
        } else {
            WalkFolder(inner, depth + 1, walk);
        }
    }
}

} // namespace

std::string ModFiles_FindOrCreateModsFolder() {
    const fs::path mods = Corran::Context::MakePathInAppDirectory("mods");
    std::error_code error;
    const bool isLink = fs::is_symlink(fs::symlink_status(mods, error));
    // Catches a link that dangles or leads to a file. A link to a real folder passes on to
    // ModFiles_ModsFolderFault, which names the reason for refusing it.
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

// The lookup without side effects: it creates and logs nothing. Existence is tested first because
// ModFiles_ModsFolderFault expects an existing folder.
fs::path ModFiles_ModsFolder() {
    const fs::path mods = Corran::Context::MakePathInAppDirectory("mods");
    std::error_code error;
    if (mods.empty() || !fs::is_directory(mods, error) || !ModFiles_ModsFolderFault(mods).empty()) {
        return {};
    }
    return mods;
}

std::string ModFiles_ModsFolderFault(const fs::path& mods) {
    // A bare "mods" has an empty parent path, so "." stands in for the folder that holds it.
    return HomeFolder_Fault(mods.parent_path().empty() ? fs::path(".") : mods.parent_path(), mods);
}

ModFiles_Found ModFiles_FindArchives(const fs::path& folder, size_t maxEntries) {
    Walk walk;
    walk.maxEntries = maxEntries;
    walk.looseEntriesLeft = maxEntries * ModFiles::kLooseFolderAllowances;
    // A named local, so the watch covers the whole walk and ends when the function returns.
    const Corran::WatchedRead watched("the mods folder " + Corran::EscapeForLog(folder.string()));
    WalkFolder(folder, 0, walk);
    // One message serves both causes, the scan's own limit and the loose folders' spent total.
    if (walk.cut) {
        SPDLOG_WARN("[ModMenu] Stopped the scan of '{}' after {} entries; the mod lists keep the mods it did not reach",
                    Corran::EscapeForLog(folder.string()), maxEntries);
        ModLeftOut_ScanCut(folder.string(), maxEntries);
    }
    return walk.found;
}

// The match is exact, case included: "~Romhacks" counts as a loose mod folder.
bool ModFiles_IsReservedFolder(const std::string& name) {
    return std::find_if(kReservedFolders.begin(), kReservedFolders.end(),
                        [&](const char* reserved) { return name == reserved; }) != kReservedFolders.end();
}

std::string ModFiles_Stem(const fs::path& path) {
    const std::string name = FileName(path);
    const std::string extension = Extension(path);
    // "Foo.1.v2k" has 9 characters and an extension of 4, which leaves "Foo.1". A name without a
    // dot is kept whole.
    return name.substr(0, name.size() - extension.size());
}
