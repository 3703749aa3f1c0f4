// Eyelid blinking: the eyelid ramps, the two blink scripts, the eyelid frames chosen
// at draw time and the map events by which cutscenes steer them.
#include "core2/actor/actor_blink.h"

#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"

#include <cmath>
#include <iterator>

namespace {

// The mode occupies bits 26 and 27 of fadeWord, which also carries the fade state, so writes must
// leave the other bits alone.
constexpr uint32_t kModeShift = 26;
constexpr uint32_t kModeMask = 0x3;
// Marks the row that ends a script. It is looked for one row ahead and never applied, so 2 never
// indexes the two-element blink arrays.
constexpr uint8_t kEndChannel = 2;

// One step of a script: after wait seconds, counted from the row before, channel starts towards
// target and gets there in ramp seconds. A zero ramp sets the value at once.
struct ScriptRow {
    float wait;
    uint8_t channel;
    float target;
    float ramp;
};

// Script A; script B is its first blink (rows 0 to 3) and the end.
constexpr ScriptRow kScriptA[] = {
    { 2.0f, 1, 1.0f, 0.1f },    { 0.034f, 0, 1.0f, 0.1f },  { 0.1f, 1, 0.0f, 0.1f },
    { 0.034f, 0, 0.0f, 0.1f },  { 5.0f, 1, 1.0f, 0.06f },   { 0.034f, 0, 1.0f, 0.06f },
    { 0.06f, 1, 0.0f, 0.06f },  { 0.034f, 0, 0.0f, 0.06f }, { 0.2f, 1, 1.0f, 0.09f },
    { 0.034f, 0, 1.0f, 0.09f }, { 0.09f, 1, 0.0f, 0.09f },  { 0.034f, 0, 0.0f, 0.09f },
    { 1.0f, 1, 1.0f, 0.1f },    { 0.034f, 0, 1.0f, 0.1f },  { 0.1f, 1, 0.0f, 0.1f },
    { 0.034f, 0, 0.0f, 0.1f },  { 5.0f, 1, 1.0f, 0.1f },    { 0.034f, 0, 1.0f, 0.1f },
    { 0.1f, 1, 0.0f, 0.1f },    { 0.034f, 0, 0.0f, 0.1f },  { 0.0f, kEndChannel, 0.0f, 0.0f },
};
constexpr ScriptRow kScriptB[] = {
    kScriptA[0], kScriptA[1], kScriptA[2], kScriptA[3], { 0.0f, kEndChannel, 0.0f, 0.0f },
};

// Links actor ids to the two model selectors of their eyelids, one slot per channel. frames is the
// number of steps between value 0 and value 1; kNoId fills spare id places.
struct EyelidFrames {
    int32_t actorIds[4];
    int32_t slots[2];
    float frames;
};
constexpr int32_t kNoId = -1;
constexpr EyelidFrames kEyelidFrames[] = {
    { { 142, 172, 184, kNoId }, { 1, 2 }, 5.0f },
    { { 405, 406, 407, 763 }, { 28, 29 }, 7.0f },
};
constexpr int32_t kLoopingAtStart[] = { 405, 406, 407 };

constexpr int32_t kEventGroupA[] = { 142, 184, 763 };
constexpr int32_t kEventGroupB[] = { 172 };

// Duration of a ramp set by actor_blink_target_set, whatever the distance: in class 1, both 0 to 1
// and 0 to 0.5 take 0.2 seconds. Script rows bring their own ramp instead.
float ramp_seconds(int32_t speedClass) {
    switch (speedClass) {
        case 0:
            return 0.35f;
        case 2:
            return 0.09f;
        default:
            return 0.2f;
    }
}

// Applies every row that falls due within dt. From row 0 with timer 0, a dt of 0.05 applies row 0,
// leaves 0.016 after the 0.034 wait and applies row 1, then stops with 0.084 left of the 0.1 wait.
// Termination relies on a looping script having positive waits.
void run_script(ActorRecord* actor, const ScriptRow* rows, bool looping, float dt) {
    float remaining = dt;
    for (;;) {
        actor->blinkTimer -= remaining;
        if (actor->blinkTimer > 0.0f) {
            return;
        }
        // The overshoot is charged to the next row's wait, so long frames don't make the script
        // drift.
        remaining = std::fabs(actor->blinkTimer);
        const ScriptRow& row = rows[actor->blinkRow];
        const int32_t channel = row.channel;
        actor->blinkTarget[channel] = row.target;
        if (row.ramp != 0.0f) {
            actor->blinkRate[channel] = (row.target - actor->blinkValue[channel]) / row.ramp;
        } else {
            actor->blinkValue[channel] = row.target;
        }
        // A looping script returns to row 0 and now waits that row's 2 seconds, which the first
        // pass skips because the timer starts at 0.
        if (rows[actor->blinkRow + 1].channel == kEndChannel) {
            actor->blinkRow = 0;
            if (!looping) {
                // Held mode stops the script only; the ramp just started still runs to its target
                // in actor_blink_update. The call also resets the row and timer, hence the return
                // before the timer is written.
                actor_blink_mode_set(actor, ACTOR_BLINK_HELD);
                return;
            }
        } else {
            actor->blinkRow++;
        }
        actor->blinkTimer = rows[actor->blinkRow].wait;
    }
}

// Acts on the one actor the lookup returns for each id; ids with no actor are passed over.
template <size_t N, typename Action> void for_ids(const int32_t (&ids)[N], Action action) {
    for (const int32_t id : ids) {
        if (ActorRecord* actor = actor_find_by_id(id)) {
            action(actor, id);
        }
    }
}

void shake(float amplitude) {
    camera_shake_set_amplitude(0, amplitude);
    camera_shake_set_decay(0, 1.0f);
    camera_shake_trigger(0);
}

// The events 16 to 23 for one group of actor ids, from the group's first event on.
template <size_t N> bool group_event(int32_t event, int32_t first, const int32_t (&ids)[N]) {
    // Steps 0 to 2 choose the speed class, 3 closes, 4 opens, 5 half closes, 6 blinks once and 7
    // loops. Event 27 with first 24 is step 3, which closes the eyes of actor 172.
    const int32_t step = event - first;
    if (step < 0 || step > 7) {
        return false;
    }
    if (step <= 2) {
        for_ids(ids, [step](ActorRecord* actor, int32_t) { actor->blinkSpeedClass = step; });
    } else if (step <= 5) {
        for_ids(ids, [step](ActorRecord*, int32_t id) {
            step == 3   ? actor_blink_close_by_id(id)
            : step == 4 ? actor_blink_open_by_id(id)
                        : actor_blink_half_by_id(id);
        });
    } else if (step == 6) {
        for_ids(ids, [](ActorRecord* actor, int32_t) { actor_blink_mode_set(actor, ACTOR_BLINK_ONCE); });
    } else {
        for_ids(ids, [](ActorRecord*, int32_t id) { actor_blink_loop_by_id(id); });
    }
    // The event counts as handled even if no actor of the group was found, so its flag is still
    // cleared.
    return true;
}

bool run_event(int32_t event) {
    switch (event) {
        case 13:
            shake(10.0f);
            return true;
        case 14:
            shake(35.0f);
            return true;
        case 15:
            // Changes the decay without triggering a shake. Events run in ascending order, so with
            // 13 or 14 in the same word this value replaces the 1.0 that shake sets.
            camera_shake_set_decay(0, 0.8f);
            return true;
        default:
            return group_event(event, 16, kEventGroupA) || group_event(event, 24, kEventGroupB);
    }
}

void both_targets_by_id(int32_t actorId, float target) {
    ActorRecord* actor = actor_find_by_id(actorId);
    if (actor == nullptr) {
        return;
    }
    // Taken out of script mode first, as a later script row would otherwise overwrite these
    // targets.
    actor_blink_mode_set(actor, ACTOR_BLINK_HELD);
    actor_blink_target_set_by_id(actorId, 0, target);
    actor_blink_target_set_by_id(actorId, 1, target);
}

} // namespace

int32_t actor_blink_mode_get(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->fadeWord >> kModeShift) & kModeMask);
}

// Setting any mode, even the current one, restarts from row 0 with no wait. The reset matters when
// scripts change: a row reached in script A can lie past the end of the shorter script B.
void actor_blink_mode_set(ActorRecord* actor, int32_t mode) {
    actor->fadeWord =
        (actor->fadeWord & ~(kModeMask << kModeShift)) | ((static_cast<uint32_t>(mode) & kModeMask) << kModeShift);
    actor->blinkRow = 0;
    actor->blinkTimer = 0.0f;
}

void actor_blink_init(ActorRecord* actor) {
    for (int i = 0; i < 2; i++) {
        actor->blinkRate[i] = 0.0f;
        actor->blinkValue[i] = 0.0f;
        actor->blinkTarget[i] = 0.0f;
    }
    actor->blinkSpeedClass = 1;
    actor_blink_mode_set(actor, ACTOR_BLINK_NONE);
    for (const int32_t id : kLoopingAtStart) {
        if (actor_id_of(actor) == id) {
            actor_blink_mode_set(actor, ACTOR_BLINK_LOOP);
        }
    }
}

// Moves both channels along their ramps, in every mode, and then runs the script. A rate set by a
// row therefore takes effect from the next update.
void actor_blink_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    for (int i = 0; i < 2; i++) {
        float& value = actor->blinkValue[i];
        const float target = actor->blinkTarget[i];
        const float rate = actor->blinkRate[i];
        if (value == target) {
            continue;
        }
        value += rate * dt;
        // The sign of the rate tells which side is past the target. At value 0.9, rate 10 and dt
        // 0.033 the sum is 1.23, cut to 1. Storing the exact target is what lets the equality test
        // above end the ramp.
        if ((rate > 0.0f && value > target) || (rate < 0.0f && value < target)) {
            value = target;
        }
    }
    // With the timer at 0, a zero dt would still apply a row, so scripts stand still while no time
    // passes.
    if (dt <= 0.0f) {
        return;
    }
    const int32_t mode = actor_blink_mode_get(actor);
    if (mode == ACTOR_BLINK_LOOP) {
        run_script(actor, kScriptA, true, dt);
    } else if (mode == ACTOR_BLINK_ONCE) {
        run_script(actor, kScriptB, false, dt);
    }
}

void actor_blink_frame_select(ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    for (const EyelidFrames& frames : kEyelidFrames) {
        for (const int32_t candidate : frames.actorIds) {
            if (candidate != id) {
                continue;
            }
            for (int i = 0; i < 2; i++) {
                // Selectors count from 1 and the fraction is dropped: with 5 frames, value 0 gives
                // 1, 0.5 gives 3 (from 3.5) and 1 gives 6.
                model_draw_selector_set(frames.slots[i],
                                        static_cast<int32_t>(1.0f + frames.frames * actor->blinkValue[i]));
            }
            return;
        }
    }
}

// Starts a ramp from the current value, using the speed class of this moment; a later class change
// doesn't alter it. The mode is left as it is, so a running script can replace the target.
void actor_blink_target_set(ActorRecord* actor, int32_t channel, float target) {
    if (channel < 0 || channel > 1) {
        return;
    }
    actor->blinkTarget[channel] = target;
    actor->blinkRate[channel] = (target - actor->blinkValue[channel]) / ramp_seconds(actor->blinkSpeedClass);
}

void actor_blink_target_set_by_id(int32_t actorId, int32_t channel, float target) {
    if (ActorRecord* actor = actor_find_by_id(actorId)) {
        actor_blink_target_set(actor, channel, target);
    }
}

void actor_blink_close_by_id(int32_t actorId) {
    both_targets_by_id(actorId, 1.0f);
}
void actor_blink_open_by_id(int32_t actorId) {
    both_targets_by_id(actorId, 0.0f);
}
void actor_blink_half_by_id(int32_t actorId) {
    both_targets_by_id(actorId, 0.5f);
}

void actor_blink_loop_by_id(int32_t actorId) {
    if (ActorRecord* actor = actor_find_by_id(actorId)) {
        actor_blink_mode_set(actor, ACTOR_BLINK_LOOP);
    }
}

// Works on one reading of the flags, lowest bit first, so a speed class event applies to a close
// or open event of the same group in the same call. Bits 0 to 12 are not handled here and stay
// set.
void actor_blink_map_events(void) {
    const uint32_t word = flags_map_word_get();
    for (int32_t event = 0; event < 32; event++) {
        if ((word & (1u << event)) != 0 && run_event(event)) {
            flags_map_clear_bit(event);
        }
    }
}
