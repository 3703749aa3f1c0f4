#pragma once
// What the rendering patches ask beyond the game fakes: the render aspect and the
// romhack's note-door costs, answered by plain values a test sets.
#include <cstdint>
#include <map>
#include <vector>

namespace qztest {

struct PatchFakes {
    // The render aspect the engine reports.
    float aspect = 4.0f / 3.0f;
    // The romhack's cost of a note door (0 to 11); doors not listed have none (-1).
    std::map<int32_t, int32_t> doorCosts;
};

PatchFakes& Patch();

} // namespace qztest

struct ActorMarker;

namespace qztest {

// The model a marker answers (marker_model_get) and the display-list tables the model
// draw was told to use (model_dlist_table_set), in order.
struct DrawFakes {
    void* markerModel = nullptr;
    std::vector<void*> dlistTables;
};

DrawFakes& Draws();

} // namespace qztest

namespace qztest {

class PatchFakesScope {
  public:
    PatchFakesScope() { Reset(); }
    ~PatchFakesScope() { Reset(); }

  private:
    static void Reset() {
        Patch() = PatchFakes {};
        Draws() = DrawFakes {};
    }
};

} // namespace qztest
