/*
 * Reads console variables and forces the result into the caller's range, where min must not exceed
 * max.
 */
#include "BoundedSettings.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <cmath>

namespace QuorvaneGui {

float BoundedCVarFloat(const char* key, float defaultValue, float min, float max) {
    const float value = CVarGetFloat(key, defaultValue);
    // NaN would pass through std::clamp unchanged, hence the check. The default is returned
    // unclamped, so it must itself lie in range.
    return std::isfinite(value) ? std::clamp(value, min, max) : defaultValue;
}

int32_t BoundedCVarInteger(const char* key, int32_t defaultValue, int32_t min, int32_t max) {
    return std::clamp(CVarGetInteger(key, defaultValue), min, max);
}

} // namespace QuorvaneGui
