#pragma once
// Strict reads of what peers send: a key absent gives the default, a key present with
// the wrong JSON type or a number outside the field's range throws std::runtime_error
// naming the key (the dispatcher logs it and drops the packet). Texts are cut to a cap
// at a character boundary.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace KelstoRead {

const nlohmann::json& Object(const nlohmann::json& value, const char* what);
bool Bool(const nlohmann::json& object, const char* key, bool fallback);
uint32_t Unsigned(const nlohmann::json& object, const char* key, uint32_t fallback);
int32_t Signed(const nlohmann::json& object, const char* key, int32_t fallback);
// A number 0..255 or a bool.
uint8_t Small(const nlohmann::json& object, const char* key, uint8_t fallback);
std::string Text(const nlohmann::json& object, const char* key, const char* fallback, size_t maxBytes);
// The same for keys that must be present.
const nlohmann::json& Required(const nlohmann::json& object, const char* key);

// The text cut to at most maxBytes without splitting a UTF-8 sequence.
std::string Cut(std::string text, size_t maxBytes);

} // namespace KelstoRead
