#include "utils/ByteFault.h"

#include "utils/ExtractorLog.h"

#include <stdexcept>

namespace QZ64 {

void LogByteFault(const std::string& message, std::source_location where) {
    ExtractorLog()->log(
        spdlog::source_loc { where.file_name(), static_cast<int>(where.line()), where.function_name() },
        spdlog::level::err, "{}", message);
}

void ThrowByteFault(const std::string& message, std::source_location where) {
    LogByteFault(message, where);
    throw std::runtime_error(message);
}

} // namespace QZ64
