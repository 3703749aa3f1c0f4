/*
 * Logs byte faults through spdlog and raises them as exceptions.
 */
#include "utils/ByteFault.h"

#include <spdlog/spdlog.h>
#include <stdexcept>

namespace QZ64 {

void LogByteFault(const std::string& message, SourceLocation where) {
    // The message is an argument to "{}", so braces inside it are not parsed.
    spdlog::log(spdlog::source_loc { where.File, where.Line, where.Function },
                spdlog::level::err, "{}", message);
}

void ThrowByteFault(const std::string& message, SourceLocation where) {
    LogByteFault(message, where);
    throw std::runtime_error(message);
}

} // namespace QZ64
