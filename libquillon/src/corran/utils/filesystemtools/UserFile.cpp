/*
 * Puts the outcome of a user file check or read into words; maxBytes matters only for a file that
 * was too large, and a missing or failed one is told by its stored error.
 */
#include "corran/utils/filesystemtools/UserFile.h"

#include <fmt/format.h>

namespace Corran {

std::string UserFileResult::Reason(uint64_t maxBytes) const {
    switch (status) {
        case UserFileStatus::Read:
            return "read";
        case UserFileStatus::NotRegular:
            return link ? "a link" : "not a regular file";
        case UserFileStatus::TooLarge:
            return fmt::format("{} bytes, larger than the {} it may hold", size, maxBytes);
        case UserFileStatus::Missing:
        case UserFileStatus::Failed:
            break;
    }
    return error.message();
}

} // namespace Corran
