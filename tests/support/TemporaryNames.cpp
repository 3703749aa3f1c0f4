#include "TemporaryNames.h"

#include <string>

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

} // namespace qztest
