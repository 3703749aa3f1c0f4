#pragma once
// What the rendering patches ask beyond the game fakes: the render aspect and the
// romhack's note-door costs, answered by plain values a test sets.
#include <cstdint>
#include <map>

namespace qztest {

struct PatchFakes {
    // The render aspect the engine reports.
    float aspect = 4.0f / 3.0f;
    // The romhack's cost of a note door (0 to 11); doors not listed have none (-1).
    std::map<int32_t, int32_t> doorCosts;
};

PatchFakes& Patch();

class PatchFakesScope {
  public:
    PatchFakesScope() { Patch() = PatchFakes {}; }
    ~PatchFakesScope() { Patch() = PatchFakes {}; }
};

} // namespace qztest
