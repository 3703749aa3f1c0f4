/*
 * Replaces engine and game calls at link time: the __wrap_ functions answer from, or record into,
 * the two shared objects behind Patch() and Draws(). Tests set plain values before the call and
 * read the recorded tables after it.
 */
#include "PatchFakes.h"

namespace qztest {

PatchFakes& Patch() {
    static PatchFakes fakes;
    return fakes;
}

DrawFakes& Draws() {
    static DrawFakes fakes;
    return fakes;
}

} // namespace qztest

using qztest::Draws;
using qztest::Patch;

extern "C" float __wrap_GameEngine_GetAspectRatio(void) {
    return Patch().aspect;
}

extern "C" int32_t __wrap__Z26GameConfig_GetNoteDoorCosti(int32_t door) {
    const auto found = Patch().doorCosts.find(door);
    return found != Patch().doorCosts.end() ? found->second : -1;
}

extern "C" void* __wrap__Z16marker_model_getP11ActorMarker(ActorMarker*) {
    return Draws().markerModel;
}

extern "C" void __wrap_model_dlist_table_set(void* table) {
    Draws().dlistTables.push_back(table);
}
