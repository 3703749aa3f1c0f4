#include "utils/EntryPath.h"

#include <algorithm>
#include <string_view>

namespace QZ64 {

bool EntryPathStaysInside(const std::string& path) {
    // A root ("/a", "\\a", "//host") or a drive or device prefix ("C:").
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        return false;
    }
    if (path.size() >= 2 && path[1] == ':') {
        return false;
    }
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (!part.empty() && part != ".") {
            depth++;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> JoinEntryPath(const std::filesystem::path& directory, const std::string& name) {
    // A name with a root (or, on Windows, a drive) would replace the directory, and
    // leaves the folder either way.
#ifdef _WIN32
    const bool rooted = !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'));
#else
    const bool rooted = !name.empty() && name[0] == '/';
#endif
    if (rooted) {
        return std::nullopt;
    }
    std::string joined = directory.generic_string();
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += name;
#ifdef _WIN32
    std::replace(joined.begin(), joined.end(), '\\', '/');
#endif
    // The generic form has no repeated separators.
    joined.erase(std::unique(joined.begin(), joined.end(), [](char a, char b) { return a == '/' && b == '/'; }),
                 joined.end());
    if (!EntryPathStaysInside(joined)) {
        return std::nullopt;
    }
    return joined;
}

} // namespace QZ64
