/*
 * Joins a configured root folder and a relative path with one slash; an empty relative path gives
 * the root without a trailing slash.
 */
#include "support/ProjectPaths.h"

namespace qztest {
namespace {

std::string Below(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    if (!relative.empty()) {
        path += '/';
        path += relative;
    }
    return path;
}

} // namespace

std::string SourcePath(std::string_view relative) {
    return Below(QZ_SOURCE_DIR, relative);
}

std::string BuildPath(std::string_view relative) {
    return Below(QZ_BUILD_DIR, relative);
}

} // namespace qztest
