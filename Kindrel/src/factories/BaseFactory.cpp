/*
 * Turns an output mode into its name, spelled like the enumerator.
 */
#include "factories/BaseFactory.h"

#include <stdexcept>

namespace QZ64 {

std::string ExportTypeToString(ExportType type) {
    switch (type) {
        case ExportType::Header:
            return "Header";
        case ExportType::Code:
            return "Code";
        case ExportType::Binary:
            return "Binary";
        case ExportType::Modding:
            return "Modding";
        case ExportType::XML:
            return "XML";
    }
    // The switch has no default, so a value outside the enumerators falls through to here.
    throw std::runtime_error("Invalid ExportType");
}

} // namespace QZ64
