#include "utils/EntryPath.h"

#include <algorithm>

namespace QZ64 {

bool EntryPathStaysInside(const std::string& path) {
    std::string uniform = path;
    std::replace(uniform.begin(), uniform.end(), '\\', '/');
    const std::filesystem::path parsed(uniform);
    if (parsed.has_root_name() || parsed.has_root_directory()) {
        return false;
    }
    // A drive or device prefix ("C:") reads as a root name only on Windows.
    if (uniform.size() >= 2 && uniform[1] == ':') {
        return false;
    }
    int depth = 0;
    for (const auto& part : parsed) {
        if (part == "..") {
            depth--;
        } else if (!part.empty() && part != ".") {
            depth++;
        }
        if (depth < 0) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> JoinEntryPath(const std::filesystem::path& directory, const std::string& name) {
    const std::string joined = (directory / name).generic_string();
    if (!EntryPathStaysInside(joined)) {
        return std::nullopt;
    }
    return joined;
}

} // namespace QZ64
