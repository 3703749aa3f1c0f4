/*
 * Gives the packet code its sharing gate, the current map and level, and checked reads of JSON
 * values. The integer readers all end in Whole and the float readers in FiniteFloat, so each kind
 * has one set of rules. Bad values throw std::runtime_error and absent required keys throw from
 * the JSON library; a handler that reads everything first can thus stop without having changed its
 * state.
 */
#include "ProgressShared.h"

#include "port/Enhancements/GameServices.h"
#include "port/Network/Kelsto.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <cmath>
#include <stdexcept>

namespace KelstoProgress {

namespace {

constexpr int32_t kLastMapId = 153;

const nlohmann::json& NumberValue(const nlohmann::json& value) {
    if (!value.is_number()) {
        throw std::runtime_error(std::string("type must be number, but is ") + value.type_name());
    }
    return value;
}

int32_t Whole(const nlohmann::json& value, const char* key, int64_t low, int64_t high) {
    NumberValue(value);
    // Any value stored as a float is refused, even 3.0.
    if (value.is_number_float()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    }
    int64_t number = 0;
    if (value.is_number_unsigned()) {
        const uint64_t raw = value.get<uint64_t>();
        // Values above INT64_MAX are clamped, not wrapped to negative, so they still fail the
        // range check.
        number = raw > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(raw);
    } else {
        number = value.get<int64_t>();
    }
    if (number < low || number > high) {
        throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    }
    // With a high limit of UINT32_MAX the value may exceed INT32_MAX; its 32 bits are kept, so
    // 4294967295 becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

float FiniteFloat(const nlohmann::json& value, const char* key) {
    const float number = static_cast<float>(NumberValue(value).get<double>());
    // Checked after narrowing, because a finite double such as 1e300 doesn't fit a float.
    if (!std::isfinite(number)) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a finite number");
    }
    return number;
}

} // namespace

bool InPlayAndSharing(const Kelsto& client) {
    return Kelsto_IsInPlay() && client.GetRoomState().syncItemsAndFlags != 0;
}

std::string OwnTeam() {
    return CVarGetString("gRemote.Kelsto.TeamId", "default");
}

int32_t CurrentMap() {
    return GameServices_Get()->currentMap();
}

int32_t CurrentLevel() {
    return Kelsto_GetLevelOfMap(CurrentMap());
}

bool IsGameMap(int32_t map) {
    return map >= 1 && map <= kLastMapId;
}

int32_t Number(const nlohmann::json& packet, const char* key, int64_t low, int64_t high) {
    return Whole(packet.at(key), key, low, high);
}

int32_t NumberOr(const nlohmann::json& packet, const char* key, int32_t fallback, int64_t low, int64_t high) {
    const auto found = packet.find(key);
    return found == packet.end() ? fallback : Whole(*found, key, low, high);
}

int32_t Element(const nlohmann::json& value, const char* key, int64_t low, int64_t high) {
    return Whole(value, key, low, high);
}

float Float(const nlohmann::json& packet, const char* key) {
    return FiniteFloat(packet.at(key), key);
}

bool Point(const nlohmann::json& packet, const char* key, Vec3f& out) {
    const nlohmann::json& list = packet.at(key);
    if (!list.is_array()) {
        throw std::runtime_error(std::string("type must be array, but is ") + list.type_name());
    }
    if (list.size() < 3) {
        return false;
    }
    // All three values are read before the assignment, so a throw leaves out unchanged.
    out = { FiniteFloat(list[0], key), FiniteFloat(list[1], key), FiniteFloat(list[2], key) };
    return true;
}

int32_t Truncate(float value) {
    // The negated comparison also catches NaN, which fails every comparison and becomes 0; low
    // values become INT32_MIN.
    if (!(value > -2147483648.0f)) {
        return value != value ? 0 : INT32_MIN;
    }
    // INT32_MAX has no exact float, so the test uses 2147483648.0f, the first value that would
    // overflow the cast.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

} // namespace KelstoProgress
