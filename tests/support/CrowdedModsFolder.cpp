#include "CrowdedModsFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace qztest {

namespace {

namespace fs = std::filesystem;

// Tries this many names: the listing's order follows a hash of the names, and about
// one name in as many as there are archives comes first.
constexpr int kNamesTried = 1000;

bool ListedBeforeEveryArchive(const fs::path& mods, const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(mods)) {
        if (entry.path().filename() == folder.filename()) {
            return true;
        }
        if (entry.path().extension() == ".v2k") {
            return false;
        }
    }
    return false;
}

} // namespace

fs::path WriteLooseFolderListedFirst(const fs::path& mods, size_t files) {
    fs::path folder = mods / "textures0";
    fs::create_directories(folder);
    for (size_t i = 0; i < files; i++) {
        const int descriptor =
            ::open((folder / ("t" + std::to_string(i) + ".png")).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (descriptor < 0) {
            throw std::runtime_error("cannot write the loose folder's files");
        }
        ::close(descriptor);
    }
    for (int name = 1; name <= kNamesTried; name++) {
        if (ListedBeforeEveryArchive(mods, folder)) {
            return folder;
        }
        const fs::path renamed = mods / ("textures" + std::to_string(name));
        fs::rename(folder, renamed);
        folder = renamed;
    }
    throw std::runtime_error("no name lists the loose folder first");
}

} // namespace qztest
