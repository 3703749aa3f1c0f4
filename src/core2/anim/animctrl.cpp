// The animation controller: playback modes, the per-frame phase step, the crossing
// test and the start that blends from the showing animation.
#include "core2/anim/animctrl.h"

#include "core1/heap.h"
#include "core1/sfxplayer.h"
#include "core2/anim/bonepose.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

// Pass length and blend time, in seconds, that set_defaults gives a new or reset controller.
constexpr float kDefaultDuration = 2.0f;
constexpr float kDefaultBlendTime = 0.2f;
// Compared as a double on purpose: ANIM_PHASE_END as a float lies just below this value, so a
// phase resting there does not count as past the top.
constexpr double kPhaseTop = 0.999999;
// Maps whose animations always sample, whatever the frame skip.
constexpr int32_t kNoSkipMaps[] = { 30, 31, 32 };

// Truncation keeps the sign: 1.25 gives 0.25, but -0.25 stays -0.25, so a caller with a negative
// phase has to lift it first. A whole number gives 0.
float fraction(float x) {
    return x - std::trunc(x);
}

// Shared by creation and reset. It leaves mode, animation id, pose state and frame skip alone, so
// each caller decides those for itself.
void set_defaults(AnimController* ctl) {
    ctl->direction = 1;
    ctl->previousPhase = 0.0f;
    ctl->rangeStart = 0.0f;
    ctl->rangeEnd = 1.0f;
    ctl->duration = kDefaultDuration;
    ctl->blendTime = kDefaultBlendTime;
    ctl->startPhase = 0.0f;
    ctl->blendOn = 1;
    ctl->startAtDirectionEnd = 1;
}

bool skip_allowed_on_map() {
    const int32_t map = map_current_id();
    for (const int32_t m : kNoSkipMaps) {
        if (map == m) {
            return false;
        }
    }
    return true;
}

} // namespace

AnimController* anim_controller_new(void) {
    auto* ctl = static_cast<AnimController*>(heap_calloc(sizeof(AnimController)));
    if (ctl == nullptr) {
        return nullptr;
    }
    // The state pointer aims into the controller's own block, so it has to be set before
    // anim_state_init and set again whenever the block moves.
    ctl->state = &ctl->embedded;
    anim_state_init(ctl->state, 1);
    set_defaults(ctl);
    // With this mode anim_controller_update returns at once, so a new controller stands still
    // until a mode is set.
    ctl->mode = ANIM_MODE_NONE;
    ctl->animId = 0;
    ctl->frameskipCounter = 0;
    ctl->frameskipCount = static_cast<int8_t>(map_marker22_missing());
    return ctl;
}

void anim_controller_free(AnimController* ctl) {
    if (ctl == nullptr) {
        return;
    }
    // The state lives inside the controller, so its resources have to go before the block that
    // holds it.
    anim_state_free(ctl->state);
    heap_free(ctl);
}

void anim_controller_reset(AnimController* ctl) {
    set_defaults(ctl);
    ctl->mode = ANIM_MODE_LOOP;
}

void anim_controller_relocate(AnimController* ctl) {
    // A byte copy of the block would still carry the old address here. Nearly every other method
    // reaches the phase and pose through this pointer, so call this first after a move.
    ctl->state = &ctl->embedded;
}

void anim_controller_anim_id_set(AnimController* ctl, int32_t animId) {
    // Only records the id for the next anim_controller_start; the showing animation, which
    // anim_controller_anim_id_get answers, is kept in the state and does not change yet.
    ctl->animId = static_cast<uint32_t>(animId);
}
void anim_controller_duration_set(AnimController* ctl, float seconds) {
    ctl->duration = seconds;
}
void anim_controller_mode_set(AnimController* ctl, int32_t mode) {
    ctl->mode = static_cast<uint8_t>(mode);
}
void anim_controller_direction_set(AnimController* ctl, int32_t direction) {
    // Pass 0 or 1 only: anim_controller_start and anim_controller_crossed test for 1, while
    // anim_controller_update tests for 0.
    ctl->direction = static_cast<uint8_t>(direction);
}
void anim_controller_blend_set(AnimController* ctl, int32_t on) {
    ctl->blendOn = static_cast<uint8_t>(on);
}
void anim_controller_prev_phase_set(AnimController* ctl, float phase) {
    ctl->previousPhase = phase;
}
void anim_controller_blend_time_set(AnimController* ctl, float seconds) {
    ctl->blendTime = seconds;
}
void anim_controller_phase_set(AnimController* ctl, float phase) {
    // previousPhase is not touched. The next update takes the new phase as its starting point, so
    // the jump itself is not part of that step's crossing test.
    ctl->state->phase = phase;
}
void anim_controller_frameskip_set(AnimController* ctl, int32_t count) {
    ctl->frameskipCount = static_cast<int8_t>(count);
    ctl->frameskipCounter = 0;
}
void anim_controller_pose_callback_set(AnimController* ctl, AnimPoseCallback callback) {
    ctl->state->callback = callback;
}
void anim_controller_pose_callback_arg_set(AnimController* ctl, void* argument) {
    ctl->state->callbackArgument = argument;
}

void anim_controller_start_phase_set(AnimController* ctl, float phase) {
    // The flag stays cleared after a start, so later starts use this phase too, until
    // anim_controller_reset brings back the start at the direction's end.
    ctl->startAtDirectionEnd = 0;
    ctl->startPhase = phase == 1.0f ? ANIM_PHASE_END : phase;
}

void anim_controller_range_set(AnimController* ctl, float a, float b) {
    ctl->rangeStart = fraction(a);
    // The fractional part of 1 is 0, which would turn a full range of 0 to 1 into an empty one;
    // hence the exact test.
    ctl->rangeEnd = b == 1.0f ? b : fraction(b);
}

AnimState* anim_controller_state_get(AnimController* ctl) {
    return ctl->state;
}
float anim_controller_phase_get(const AnimController* ctl) {
    return ctl->state->phase;
}
float anim_controller_duration_get(const AnimController* ctl) {
    return ctl->duration;
}
int32_t anim_controller_anim_id_get(const AnimController* ctl) {
    return static_cast<int32_t>(ctl->state->animId);
}
int32_t anim_controller_mode_get(const AnimController* ctl) {
    return ctl->mode;
}
void anim_controller_range_get(const AnimController* ctl, float* start, float* end) {
    *start = ctl->rangeStart;
    *end = ctl->rangeEnd;
}
int32_t anim_controller_direction_get(const AnimController* ctl) {
    return ctl->direction;
}
int32_t anim_controller_blend_get(const AnimController* ctl) {
    return ctl->blendOn;
}
bool anim_controller_stopped(const AnimController* ctl) {
    return ctl->mode == ANIM_MODE_STOPPED;
}

int32_t anim_state_anim_id_get(const AnimState* state) {
    return static_cast<int32_t>(state->animId);
}
void anim_state_anim_id_set(AnimState* state, int32_t animId) {
    state->animId = static_cast<uint32_t>(animId);
}
float anim_state_phase_get(const AnimState* state) {
    return state->phase;
}
float anim_state_blend_get(const AnimState* state) {
    return state->blend;
}

void anim_controller_start(AnimController* ctl) {
    AnimState* state = ctl->state;
    float weight = 1.0f;
    // A nonzero id in the state means an animation is already showing and can be blended from.
    // This has to be read before the id is overwritten below.
    if (ctl->blendOn == 1 && state->animId != 0) {
        state->request = ANIM_REQUEST_BLEND;
        weight = 0.0f;
    } else {
        state->request = ANIM_REQUEST_DIRECT;
    }
    state->animId = ctl->animId;
    float start = ctl->startPhase;
    if (ctl->startAtDirectionEnd) {
        start = ctl->direction == 1 ? 0.0f : ANIM_PHASE_END;
    }
    state->phase = start;
    // With both phases equal, no crossing is reported until the first update. A forward start at 0
    // then still catches a cue at phase 0, because the step includes its starting phase.
    ctl->previousPhase = start;
    state->blend = weight;
    // Comes last, when the state already holds the new id, phase and weight.
    player_anim_change_notify(ctl);
}

void anim_controller_blend_step(AnimController* ctl) {
    AnimState* state = ctl->state;
    if (ctl->blendOn == 1 && state->blend < 1.0f) {
        // With a blend time of 0.2 s and a frame of 0.05 s the weight grows by 0.25, reaching 1 in
        // four frames. The minimum stops a long frame from overshooting.
        state->blend = std::min(1.0f, state->blend + frametime_delta() / ctl->blendTime);
    }
}

void anim_controller_update(AnimController* ctl) {
    const uint8_t mode = ctl->mode;
    if (mode == ANIM_MODE_STOPPED) {
        // An animation that has run to its end may still be fading in, so the weight goes on
        // advancing while the phase rests.
        anim_controller_blend_step(ctl);
        return;
    }
    if (mode != ANIM_MODE_ONCE && mode != ANIM_MODE_LOOP && mode != ANIM_MODE_LOOP_RANGE) {
        return;
    }
    anim_controller_blend_step(ctl);
    AnimState* state = ctl->state;
    // Saved before the step, because anim_controller_crossed compares this phase with the new one.
    ctl->previousPhase = state->phase;
    float step = frametime_delta() / ctl->duration;
    if (ctl->direction == 0) {
        step = -step;
    }
    float p = ctl->previousPhase + step;
    if (mode == ANIM_MODE_ONCE) {
        if (p < 0.0f) {
            p = 0.0f;
            ctl->mode = ANIM_MODE_STOPPED;
        } else if (p > ctl->rangeEnd || static_cast<double>(p) > kPhaseTop) {
            // With a range end of 0.5, a phase of 0.52 stops at 0.5. With a range end of 1, a
            // phase of 1.01 is first cut to 1 and then lowered to ANIM_PHASE_END, which keeps it
            // below 1.
            p = std::min(ctl->rangeEnd, p);
            if (static_cast<double>(p) > kPhaseTop) {
                p = ANIM_PHASE_END;
            }
            ctl->mode = ANIM_MODE_STOPPED;
        }
    } else if (mode == ANIM_MODE_LOOP) {
        // A backward step from 0.01 by 0.03 gives -0.02, which becomes 0.98. The lift has to
        // precede fraction, which would keep the minus sign.
        if (p < 0.0f) {
            p += 1.0f;
        }
        p = fraction(p);
    } else if (p >= ctl->rangeEnd) {
        // Wrapping keeps the overshoot: in the range 0.25 to 0.75 a phase of 0.875 is 1.25 spans
        // in, so it lands at 0.375. A forward start below the range plays up to its end once
        // before it repeats inside it.
        const float span = ctl->rangeEnd - ctl->rangeStart;
        const float h = (p - ctl->rangeStart) / span;
        p = fraction(h) * span + ctl->rangeStart;
    }
    state->phase = p;
}

bool anim_controller_crossed(const AnimController* ctl, float x) {
    const float cur = ctl->state->phase;
    const float prev = ctl->previousPhase;
    // Without this test a phase that did not move would fall into the wrap case below and report a
    // crossing for every x.
    if (cur == prev) {
        return false;
    }
    if (ctl->direction == 1) {
        // The step includes its start and excludes its end, so a cue exactly on a frame's phase
        // fires once, in the following step. After a wrap from 0.9 to 0.1, both 0.95 and 0.05
        // count as passed, but 0.5 does not.
        return cur > prev ? (prev <= x && x < cur) : (x >= prev || x < cur);
    }
    return prev > cur ? (cur < x && x <= prev) : (x <= prev || x > cur);
}

void anim_controller_pose_update(AnimController* ctl, const Vec3f* position) {
    if (ctl->frameskipCount != 0 && position != nullptr && skip_allowed_on_map()) {
        const int8_t before = ctl->frameskipCounter;
        if (before > 0) {
            ctl->frameskipCounter = static_cast<int8_t>(before - 1);
            anim_pose_select(ctl->state);
            return;
        }
    }
    anim_state_sample(ctl->state);
}

void anim_pause_flag_set(int32_t) {}
