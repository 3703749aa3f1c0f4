// The eight player timers: each keeps its value before this frame's change, so a state
// can ask whether a time point was crossed this frame.
#include "core2/state/frametime.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace {

struct PlayerTimer {
    float current;
    float previous;
};

PlayerTimer sTimers[PLAYER_TIMER_COUNT];
PlayerTimer sNoTimer;

// Timer indices come from the states' own constants; an index outside 0 to 7 reaches
// a scratch timer instead of memory beside the table.
PlayerTimer& TimerAt(int32_t i) {
    if (i < 0 || i >= PLAYER_TIMER_COUNT) {
        sNoTimer = {};
        return sNoTimer;
    }
    return sTimers[i];
}

int32_t SpeedMultiplier(int32_t i) {
    int32_t multiplier = 1;
    AnimSpeedMultArgs args = {};
    args.multiplier = &multiplier;
    args.timerIndex = i;
    EventSystemCallEvent(PortEventIds::SetAnimSpeedMult, &args, "src/core2/zv/zvtimer.c", 25,
                         "src/core2/zv/zvtimer.c:25");
    return multiplier;
}

} // namespace

bool player_timer_step(int32_t i) {
    PlayerTimer& t = TimerAt(i);
    t.previous = t.current;
    if (t.current == 0.0f) {
        return false;
    }
    const float multiplier = static_cast<float>(SpeedMultiplier(i));
    t.current = std::max(t.current - frametime_delta() * multiplier, 0.0f);
    return t.current == 0.0f;
}

float player_timer_get(int32_t i) {
    return TimerAt(i).current;
}

float player_timer_previous_get(int32_t i) {
    return TimerAt(i).previous;
}

void player_timer_set(int32_t i, float seconds) {
    TimerAt(i) = { seconds, seconds };
}

void player_timer_count_up(int32_t i) {
    player_timer_add(i, frametime_delta());
}

void player_timer_add(int32_t i, float seconds) {
    PlayerTimer& t = TimerAt(i);
    t.previous = t.current;
    t.current += seconds;
}

bool player_timer_crossed(int32_t i, float x) {
    const PlayerTimer& t = TimerAt(i);
    return t.previous <= x && x < t.current;
}

bool player_timer_below(int32_t i, float x) {
    return x < TimerAt(i).current;
}

bool player_timer_above(int32_t i, float x) {
    return x > TimerAt(i).current;
}

bool player_timer_running(int32_t i) {
    return TimerAt(i).current != 0.0f;
}

bool player_timer_stopped(int32_t i) {
    return TimerAt(i).current == 0.0f;
}
