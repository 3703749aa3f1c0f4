#pragma once
// The archives below the mods folder: where the folder is and the ".v2k" files in it.
#include <filesystem>
#include <string>
#include <vector>

// The application directory's "mods" folder, made when missing. Empty, with the reason
// logged, when it is not there and cannot be made (a dangling link, a file in its place,
// no permission) or is refused (a link, a folder resolving outside the home): the
// program then runs without mods.
std::string ModFiles_FindOrCreateModsFolder();
// "mods" in the application directory; empty when there is no such folder or it is
// refused (ModFiles_ModsFolderFault).
std::filesystem::path ModFiles_ModsFolder();
// Why the existing folder mods may not serve as the mods folder, empty when it may: a
// link (to whatever folder), or a folder that resolves outside the one holding it, the
// home. Through either, the mods scans would walk wherever it leads.
std::string ModFiles_ModsFolderFault(const std::filesystem::path& mods);
namespace ModFiles {
constexpr int kMaxDepth = 16;
constexpr size_t kMaxEntries = 100000;
// The loose folders of one scan take at most this many times its entries together: a
// few large packs, not a mods folder of thousands of them.
constexpr size_t kLooseFolderAllowances = 3;
} // namespace ModFiles

// The ".v2k" files a scan of a folder found, and whether it saw the whole folder.
struct ModFiles_Found {
    std::vector<std::filesystem::path> archives;
    // False when the scan was cut after maxEntries entries, stopped by the program's
    // stop or kept out of a folder it could not read: what it did not reach may still
    // be there.
    bool whole = true;
};

// The files below folder, at any depth, whose name ends in ".v2k" exactly, a folder's
// own entries taken before its folders are entered. Entries
// whose status cannot be read and folders that cannot be opened are skipped with a
// log line; links are not followed, and one to a folder or named like an archive is
// refused with a line; the walk stops below kMaxDepth folders and at the program's
// stop. Each folder directly in folder but the reserved ones, a loose mod folder, is
// one entry of the walk and walked under an allowance of maxEntries of its own, the
// loose folders together under kLooseFolderAllowances times maxEntries; the walk of
// folder and of each loose folder stops after maxEntries entries, and the whole walk
// once the loose folders' total is spent, told in the log and on the screen
// (ModLeftOut).
ModFiles_Found ModFiles_FindArchives(const std::filesystem::path& folder, size_t maxEntries = ModFiles::kMaxEntries);
// Whether a folder directly in mods/ of that name is one of the mod manager's own
// ("~romhacks", "~shared", "~lang", exactly) rather than a loose mod folder.
bool ModFiles_IsReservedFolder(const std::string& name);
// The name of a mod: its file name up to the last "." ("." and ".." have none).
std::string ModFiles_Stem(const std::filesystem::path& path);
