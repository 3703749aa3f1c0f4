#pragma once
// Reading numbers out of save documents: any JSON number, a floating one cut toward
// zero; anything else throws, so that the file counts as unreadable.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace SaveJson {

inline int64_t Number(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return static_cast<int64_t>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // Out of range (or not a number) saturates rather than overflowing.
        if (!(number > static_cast<double>(std::numeric_limits<int64_t>::min()))) {
            return std::numeric_limits<int64_t>::min();
        }
        if (number >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
            return std::numeric_limits<int64_t>::max();
        }
        return static_cast<int64_t>(number);
    }
    throw std::runtime_error("expected a number, found " + std::string(value.type_name()));
}

// A number, or true and false as 1 and 0.
inline int64_t NumberOrBool(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    return Number(value);
}

// Whether value is the number 1 (1 or 1.0, not true).
inline bool IsOne(const nlohmann::json& value) {
    return value.is_number() && value.get<double>() == 1.0;
}

} // namespace SaveJson
