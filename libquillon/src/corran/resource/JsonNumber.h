#pragma once
// Reading the numbers of archive manifests and ".meta" descriptions.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace Corran {

// A JSON number or boolean as a whole number: floats truncate toward zero, true is 1.
// Throws the JSON library's type error for other values and std::range_error for a
// float outside the 64-bit range; key names the value in that message.
int64_t JsonWholeNumber(const nlohmann::json& value, const char* key);

} // namespace Corran
