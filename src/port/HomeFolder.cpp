/*
 * Checks that a folder lies below the home and is not reached through a link, and returns the
 * reason when it fails. The paths are first compared as text, then each part below the home is
 * looked at on disk, and last the fully resolved paths are compared.
 */
#include "HomeFolder.h"

#include <algorithm>

namespace fs = std::filesystem;

std::string HomeFolder_Fault(const fs::path& home, const fs::path& folder) {
    // Works on the text alone: "/h/mods" against "/h" gives "mods", while "/x" gives "../x" and is
    // refused.
    const fs::path below = folder.lexically_relative(home);
    if (below.empty() || *below.begin() == "..") {
        return "it is not below the home folder";
    }
    fs::path part = home;
    for (auto step = below.begin(); step != below.end(); ++step) {
        if (*step == ".") {
            continue;
        }
        part /= *step;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(part, error);
        if (status.type() == fs::file_type::not_found) {
            return {};
        }
        if (fs::is_symlink(status)) {
            const std::string target = fs::read_symlink(part, error).string();
            return std::next(step) == below.end() ? "it is a link to " + target
                                                  : "\"" + step->string() + "\" is a link to " + target;
        }
    }
    std::error_code error;
    const fs::path canonicalHome = fs::canonical(home, error);
    const fs::path resolved = error ? fs::path() : fs::canonical(folder, error);
    if (error) {
        return "it cannot be resolved (" + error.message() + ")";
    }
    const auto [homeEnd, rest] =
        std::mismatch(canonicalHome.begin(), canonicalHome.end(), resolved.begin(), resolved.end());
    // Compared part by part, so "/home2" is not below "/home"; a folder equal to the home is
    // refused too.
    if (homeEnd != canonicalHome.end() || rest == resolved.end()) {
        return "it resolves outside the home folder, to " + resolved.string();
    }
    return {};
}
