/*
 * Converts a JSON value to a signed 64-bit integer, with a separate rule for each stored type.
 */
#include "corran/resource/JsonNumber.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Corran {

int64_t JsonWholeNumber(const nlohmann::json& value, const char* key) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::number_unsigned:
            return static_cast<int64_t>(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float: {
            const double number = value.get<double>();
            // Written as a negated test so that NaN, which fails both comparisons, is refused too.
            // The bounds lie just inside the 64-bit limits of about 9.22e18, which keeps the cast
            // defined.
            if (!(number > -9.2e18 && number < 9.2e18)) {
                throw std::range_error(fmt::format("value of \"{}\" is out of range", key));
            }
            return static_cast<int64_t>(number);
        }
        default:
            // Integers, and the JSON library's own type error for everything else.
            return value.get<int64_t>();
    }
}

} // namespace Corran
