/*
 * Walks directory trees to find files and load YAML, and turns paths into forms relative to the
 * source or destination directory. The walks read the disk, while the path helpers work on text
 * alone.
 */
#include "Companion.h"

#include "archive/BinaryWrapper.h"

namespace QZ64 {

bool IsAssetYamlFile(const std::filesystem::directory_entry& entry) {
    if (entry.is_directory()) {
        return false;
    }
    const std::string path = entry.path().string();
    const bool yaml = path.find(".yaml") != std::string::npos || path.find(".yml") != std::string::npos;
    return yaml && path.find("config.yml") == std::string::npos && path.find("hashes.yaml") == std::string::npos;
}

// Appends depth first to the one vector that all recursion levels share. The order within a
// directory is unspecified, and a file that fails to parse throws and ends the walk.
void Companion::CollectYamlFiles(const std::filesystem::path& directory, std::vector<YAML::Node>& out) {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_directory()) {
            CollectYamlFiles(entry.path(), out);
            continue;
        }
        const auto extension = entry.path().extension();
        if (extension == ".yaml" || extension == ".yml") {
            out.push_back(YAML::LoadFile(entry.path().string()));
        }
    }
}

std::vector<std::filesystem::path> Companion::ScanAssetDirectory() {
    return ListDirectoryRecursive(mAssetPath, mCommonPath);
}

// "src/a/b.yaml" against "src" gives "a/b.yaml"; with no relative form the result is empty.
std::string Companion::RelativeToSource(const std::string& path) const {
    return std::filesystem::path(path).lexically_relative(mSourceDirectory).generic_string();
}

std::string Companion::RelativeToDestination(const std::string& path) const {
    return std::filesystem::path(path).lexically_relative(mDestination).generic_string();
}

} // namespace QZ64
