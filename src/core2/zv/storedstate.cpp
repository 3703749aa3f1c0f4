// The values the player carries from one map to the next, and the transformation id.
#include "core2/actor/abilityprogress.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// Keeps one record in memory that the getters and setters below read and write directly. Changing
// the transformation through its setter also raises an event, while a reset overwrites the whole
// record without one.
constexpr int32_t kTransformNormal = 1;

struct PlayerStoredState {
    float timerA;
    float timerB;
    uint8_t flag;
    uint8_t transformation;
};

PlayerStoredState sStored = { 0.0f, 0.0f, 0, kTransformNormal };

} // namespace

int32_t player_transform_get(void) {
    return sStored.transformation;
}

int32_t player_transform_get_fwd(void) {
    return player_transform_get();
}

void player_transform_set(int32_t id) {
    // Stored before the event goes out, so a listener that calls player_transform_get sees the new
    // id. The record keeps only the low 8 bits; the event carries the full id.
    sStored.transformation = static_cast<uint8_t>(id);
    PlayerTransformChangeArgs args = {};
    args.transformation = id;
    EventSystemCallEvent(PortEventIds::OnPlayerTransformChange, &args, "src/core2/zk/zkStoredState.c", 50,
                         "src/core2/zk/zkStoredState.c:50");
}

void player_stored_state_reset(void) {
    // Ability progress is reset together with the record.
    ability_reset();
    sStored = { 0.0f, 0.0f, 0, kTransformNormal };
}

void player_carry_state_reset(void) {
    player_stored_state_reset();
}

// The flag and the transformation survive this, unlike in player_stored_state_reset.
void player_saved_timers_clear(void) {
    sStored.timerA = 0.0f;
    sStored.timerB = 0.0f;
}

float player_saved_timer_a_get(void) {
    return sStored.timerA;
}

void player_saved_timer_a_set(float seconds) {
    sStored.timerA = seconds;
}

float player_saved_timer_b_get(void) {
    return sStored.timerB;
}

void player_saved_timer_b_set(float seconds) {
    sStored.timerB = seconds;
}

int32_t player_saved_flag_get(void) {
    return sStored.flag;
}

void player_saved_flag_set(int32_t flag) {
    // Cut to 8 bits: 256 would read back as 0.
    sStored.flag = static_cast<uint8_t>(flag);
}

void player_stored_state_noop(void) {}
