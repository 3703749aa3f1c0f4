/*
 * Creates a folder full of empty files and renames it until the directory listing happens to give
 * it before the given siblings. The order comes from the file system, so it is tested by listing
 * the parent again after a rename rather than predicted.
 */
#include "CrowdedModsFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qztest {

namespace {

namespace fs = std::filesystem;

// Tries this many names: the listing's order follows a hash of the names, and about
// every other name comes before a sibling (one in eight before three).
constexpr int kNamesTried = 200;

// Whichever name turns up first decides: the folder gives true, any sibling false. A listing that
// contains neither gives false as well.
bool ListedBefore(const fs::path& parent, const fs::path& folder, const std::vector<fs::path>& siblings) {
    for (const fs::directory_entry& entry : fs::directory_iterator(parent)) {
        if (entry.path().filename() == folder.filename()) {
            return true;
        }
        for (const fs::path& sibling : siblings) {
            if (entry.path().filename() == sibling.filename()) {
                return false;
            }
        }
    }
    return false;
}

} // namespace

fs::path WriteLooseFolderListedBefore(const fs::path& parent, const fs::path& sibling, size_t files) {
    return WriteLooseFolderListedBefore(parent, std::vector<fs::path> { sibling }, files);
}

// The siblings must already exist in parent, since an absent one can't hold back a match. On
// failure the loose folder stays behind under its last name.
fs::path WriteLooseFolderListedBefore(const fs::path& parent, const std::vector<fs::path>& siblings, size_t files) {
    fs::path folder = parent / "textures0";
    fs::create_directories(folder);
    // The files are created once, before the search; a rename carries them along, so a further try
    // costs only a rename and a listing.
    for (size_t i = 0; i < files; i++) {
        const int descriptor =
            ::open((folder / ("t" + std::to_string(i) + ".png")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            throw std::runtime_error("cannot write the loose folder's files");
        }
        ::close(descriptor);
    }
    // The current name is tested before the next is given, so textures0 is kept if it already
    // comes first.
    for (int name = 1; name <= kNamesTried; name++) {
        if (ListedBefore(parent, folder, siblings)) {
            return folder;
        }
        const fs::path renamed = parent / ("textures" + std::to_string(name));
        fs::rename(folder, renamed);
        folder = renamed;
    }
    throw std::runtime_error("no name lists the loose folder before its siblings in " + parent.string());
}

} // namespace qztest
