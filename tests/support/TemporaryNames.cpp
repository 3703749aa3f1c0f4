/*
 * Occupies a target's temporary names with folders, links or pipes; both fillers take the names
 * from TemporaryName, numbered from 1.
 */
#include "TemporaryNames.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace qztest {

std::filesystem::path TemporaryName(const std::filesystem::path& target, int index) {
    const std::string name = target.filename().string();
    return target.parent_path() / (index == 1 ? name + ".tmp" : name + "." + std::to_string(index) + ".tmp");
}

void HoldTemporaryNames(const std::filesystem::path& target) {
    for (int index = 1; index <= kTemporaryNameCount; index++) {
        std::filesystem::create_directories(TemporaryName(target, index));
    }
}

HostileName HostileNameAt(HostileName first, int index) {
    // With first = SaveLink, indices 1 to 3 give SaveLink, Pipe and OutsideLink, and then the turn
    // repeats.
    return static_cast<HostileName>((static_cast<int>(first) + index - 1) % 3);
}

void LayHostileNames(const std::filesystem::path& target, int last, HostileName first,
                     const std::filesystem::path& outside, const std::filesystem::path& save) {
    for (int index = 1; index <= last; index++) {
        const std::filesystem::path at = TemporaryName(target, index);
        switch (HostileNameAt(first, index)) {
            case HostileName::OutsideLink:
                std::filesystem::create_symlink(outside, at);
                break;
            case HostileName::SaveLink:
                // A relative link target is resolved from the link's own folder, so save is made
                // absolute; outside is used as given.
                std::filesystem::create_symlink(std::filesystem::absolute(save), at);
                break;
            case HostileName::Pipe:
                // On failure ASSERT_EQ returns from this function, leaving the later names unlaid;
                // it also needs the void return type.
                ASSERT_EQ(mkfifo(at.c_str(), 0600), 0) << at;
                break;
        }
    }
}

} // namespace qztest
