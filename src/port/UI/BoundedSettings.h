#pragma once
// Console variables read within the range their users can handle: the console and
// the configuration file can hold any value, the menu's sliders only offer some.
#include <cstdint>

namespace QuorvaneGui {

// The variable clamped to [min, max]; a value that is not a finite number reads as
// the default.
float BoundedCVarFloat(const char* key, float defaultValue, float min, float max);
// The variable clamped to [min, max].
int32_t BoundedCVarInteger(const char* key, int32_t defaultValue, int32_t min, int32_t max);

} // namespace QuorvaneGui
