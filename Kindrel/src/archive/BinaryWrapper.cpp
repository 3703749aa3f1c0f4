/*
 * Walks one or two directory trees and gathers their paths in a std::set, which drops duplicates
 * and sorts, so the result does not depend on the order in which the file system reports entries.
 */
#include "archive/BinaryWrapper.h"

#include <set>

namespace QZ64 {

std::vector<std::filesystem::path> ListDirectoryRecursive(const std::filesystem::path& directory,
                                                          const std::filesystem::path& extraDirectory) {
    std::set<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        found.insert(entry.path());
    }
    if (!extraDirectory.empty()) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(extraDirectory)) {
            found.insert(entry.path());
        }
    }
    return { found.begin(), found.end() };
}

} // namespace QZ64
