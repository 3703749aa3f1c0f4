// The names an owner looks through for what killed writes left: any file name. Each
// target a name is read back to has that name among its temporary names, each stem a
// kept copy's name is read back to names it, and every temporary name of the input as
// a target reads back to it.
#include "bytestream/TemporaryFile.h"
#include "corran/utils/filesystemtools/DurableFile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
    for (int index = 1; index <= Bytestream::kTemporaryNameCount; index++) {
        if (Bytestream::TemporaryNameOf(target, index).filename().string() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    // A file name: one part, no folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        return 0;
    }
    for (const std::string& target : Bytestream::TargetsOfTemporaryName(name)) {
        if (target.empty() || !IsTemporaryNameOf(name, target)) {
            std::abort();
        }
    }
    for (int index = 1; index <= Bytestream::kTemporaryNameCount; index++) {
        const std::vector<std::string> targets =
            Bytestream::TargetsOfTemporaryName(Bytestream::TemporaryNameOf(name, index).filename().string());
        if (std::find(targets.begin(), targets.end(), name) == targets.end()) {
            std::abort();
        }
    }
    // A stem names the kept copy as the copy's writer numbers it: the first, else the
    // n-th of a thousand.
    for (const std::string& stem : Corran::StemsOfUnusedName(name, ".json")) {
        bool named = stem + ".json" == name;
        for (int attempt = 2; attempt <= 1000 && !named; attempt++) {
            named = stem + "_" + std::to_string(attempt) + ".json" == name;
        }
        if (!named) {
            std::abort();
        }
    }
    return 0;
}
