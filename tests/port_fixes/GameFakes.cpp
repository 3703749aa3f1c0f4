// Link-time doubles of the game and port functions the fixes ask (see GameFakes.h).
#include "GameFakes.h"

#include <cstdint>
#include <string>

namespace qztest {

// Stands in for game and port functions by answering from one shared struct, built on the first
// call. Questions read a field or look up a table, while commands set fields or append to lists,
// so a test can check what was asked for and in which order. The __wrap_ names follow the linker's
// wrap option, which sends calls of the plain symbol here. Since the struct lasts for the whole
// process, GameFakesScope has to reset it around each test.
GameFakes& Fakes() {
    static GameFakes fakes;
    return fakes;
}

} // namespace qztest

using qztest::Fakes;

namespace {

// Returns the fallback for a key that is not listed and, unlike the map's own index operator, adds
// no entry. The fallback must have exactly the table's value type, or the template does not
// resolve.
template <typename Value> Value Lookup(const std::map<int32_t, Value>& table, int32_t key, Value fallback) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : fallback;
}

} // namespace

// bool GameConfig_IsRomhackActive()
extern "C" bool __wrap__Z26GameConfig_IsRomhackActivev(void) {
    return Fakes().romhack;
}
// int32_t GameConfig_GetEggsNormalMax() and the feathers'
extern "C" int32_t __wrap__Z27GameConfig_GetEggsNormalMaxv(void) {
    return Fakes().eggsMax;
}
// The part after __wrap_ is the mangled C++ name: 34 is the length of the function's name and v
// means no parameters. If the real function is renamed or takes other parameters, this name has to
// change with it.
extern "C" int32_t __wrap__Z34GameConfig_GetRedFeathersNormalMaxv(void) {
    return Fakes().redFeathersMax;
}
extern "C" int32_t __wrap__Z35GameConfig_GetGoldFeathersNormalMaxv(void) {
    return Fakes().goldFeathersMax;
}
extern "C" bool __wrap_Kelsto_IsSyncingItemsAndFlags(void) {
    return Fakes().syncing;
}
extern "C" void __wrap_BreakObject_ClearLevel(int32_t level) {
    // All four clearing functions append to the same list, so the order between the different
    // kinds is kept too.
    Fakes().clearings.push_back("BreakObject " + std::to_string(level));
}
extern "C" void __wrap_HutSmash_ClearLevel(int32_t level) {
    Fakes().clearings.push_back("HutSmash " + std::to_string(level));
}
extern "C" void __wrap_EggToll_ClearLevel(int32_t level) {
    Fakes().clearings.push_back("EggToll " + std::to_string(level));
}
extern "C" void __wrap_PuzzleStep_ClearLevel(int32_t level) {
    Fakes().clearings.push_back("PuzzleStep " + std::to_string(level));
}
// int32_t actor_count_by_id(int32_t)
extern "C" int32_t __wrap__Z17actor_count_by_idi(int32_t actorId) {
    return Lookup(Fakes().liveActorsById, actorId, 0);
}
// bool puzzlepiece_is_known(int32_t), bool puzzlepiece_is_collected(int32_t)
extern "C" bool __wrap__Z20puzzlepiece_is_knowni(int32_t n) {
    return Lookup(Fakes().piecesKnown, n, false);
}
extern "C" bool __wrap__Z24puzzlepiece_is_collectedi(int32_t n) {
    return Lookup(Fakes().piecesCollected, n, false);
}
extern "C" int32_t __wrap_map_level_of(int32_t map) {
    return Lookup(Fakes().mapLevels, map, 1);
}

extern "C" int32_t __wrap_player_button_state(int32_t n) {
    return Lookup(Fakes().buttons, n, 0);
}
extern "C" int32_t __wrap_movestate_current(void) {
    return Fakes().moveState;
}
extern "C" void __wrap_movestate_set(int32_t state) {
    Fakes().moveState = state;
    // Also records a set to the state already current, which the state alone would not show.
    Fakes().moveStateSets.push_back(state);
}
extern "C" int32_t __wrap_player_transform_get(void) {
    return Fakes().transform;
}
extern "C" bool __wrap_player_interrupt_transform(int32_t n) {
    // Accepts every request but leaves the transform as the test set it.
    Fakes().transformRequests.push_back(n);
    return true;
}
extern "C" bool __wrap_player_flag_test(int32_t n) {
    return Lookup(Fakes().playerFlags, n, false);
}
extern "C" int32_t __wrap_player_lock_kind_get(void) {
    return Fakes().lockKind;
}
// bool player_in_water_sinking()
extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    return Fakes().sinking;
}
extern "C" void __wrap_player_wall_info_get(uint32_t* out) {
    *out = Fakes().floorContact;
}
extern "C" void __wrap_player_save_takeoff_pos(void) {
    Fakes().takeOffSaved = true;
}
extern "C" void __wrap_player_gravity_set(float gravity) {
    Fakes().gravity = gravity;
}
extern "C" void __wrap_player_gravity_reset(void) {
    // Only marks the reset; the gravity field keeps the last value set.
    Fakes().gravityReset = true;
}
extern "C" void __wrap_player_velocity_y_set(float y) {
    Fakes().velocityY = y;
}
