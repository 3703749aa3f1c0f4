/*
 * Writes numbers as hexadecimal text through fmt: 255 gives "FF".
 */
#include "utils/HexFormat.h"

#include <fmt/format.h>

namespace QZ64 {

std::string FormatHex(uint32_t value) {
    return fmt::format("{:X}", value);
}

} // namespace QZ64
