// The player's animation layer.
#include "core2/zv/playeranim.h"

#include "core1/vec3.h"
#include "core2/anim/animctrl.h"
#include "core2/anim/bonepose.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Runs the player's single animation controller from one static layer record. The play functions
// funnel into Play, which configures and starts the controller; player_anim_update then derives
// the pass duration from speed when the mode asks for it and advances the animation. Sampling the
// pose calls PoseHook, which applies the flag-driven body effects, may ask for a transformation
// change and ends with the extra hook. player_anim_init comes first: while the controller is null,
// playback calls do nothing and queries answer null, zero or false.
#define ANIM_SOURCE "src/core2/zv/zvanim.c"

constexpr int32_t kGlobalFlagBodyEffects = 120;
constexpr int32_t kFirstEffectFlag = 151;
// The effect value of global flags 151 to 157.
constexpr int32_t kEffectOfFlag[] = { 4, 3, 96, 24, 27, 103, 128 };
constexpr int32_t kTransformNormal = 1;
constexpr int32_t kTransformSpecial = 7;
constexpr float kWavePeriod = 2.0f;

struct SpeedMap {
    float minSpeed;
    float maxSpeed;
    // Belongs to minSpeed and need not be the smaller duration: a map with minDuration above
    // maxDuration makes passes shorter as speed rises.
    float minDuration;
    float maxDuration;
};

struct PlayerAnimLayer {
    AnimController* controller;
    int32_t durationMode;
    SpeedMap speedMap;
    float durationScale;
    // Gates durationScale: while false, the horizontal mode uses a factor of 1 whatever scale is
    // stored.
    bool scaleFlag;
    float lowest;
    float highest;
    PlayerPoseHook extraHook;
};

constexpr SpeedMap kDefaultSpeedMap = { 0.0f, 1000.0f, 0.1f, 10.0f };

PlayerAnimLayer sLayer;

// The effect value of the highest-numbered set flag of 151 to 157, 0 when none is.
int32_t EffectOfFlags() {
    // Counts down so that the highest flag wins; effects are not combined. With flags 152 and 154
    // both set the result is 24, not 24 | 3.
    for (int32_t i = static_cast<int32_t>(std::size(kEffectOfFlag)) - 1; i >= 0; i--) {
        if (flags_global_get(kFirstEffectFlag + i)) {
            return kEffectOfFlag[i];
        }
    }
    return 0;
}

// Runs each time the player's pose is sampled: the body effects, and the special form
// entered while flag 157's effect is in force and left when it is not.
void PoseHook(BonePose* pose, void* argument) {
    // The default direction leaves the special form, 7 to 1; only an effect with bit 7 set swaps
    // it.
    int32_t from = kTransformSpecial;
    int32_t to = kTransformNormal;
    if (flags_global_get(kGlobalFlagBodyEffects)) {
        const int32_t effect = EffectOfFlags();
        player_pose_wiggle(pose, effect);
        // As a signed byte 128 becomes -128, while the largest other value, 103, stays positive,
        // so this picks out flag 157 alone.
        if (static_cast<int8_t>(effect) < 0) {
            from = kTransformNormal;
            to = kTransformSpecial;
        }
    } else {
        player_pose_wiggle(pose, 0);
    }
    // Asks only while the player is in the form being left. Transformations 2 to 6 are therefore
    // never touched, and the requests stop once the change has happened.
    if (player_transform_get() == from) {
        player_interrupt_transform(to);
    }
    if (sLayer.extraHook != nullptr) {
        sLayer.extraHook(pose, argument);
    }
}

void Play(int32_t id, float duration, int32_t mode, bool blend, const float* startPhase) {
    AnimController* c = sLayer.controller;
    if (c == nullptr) {
        return;
    }
    // The reset comes before the setters so that it cannot undo them. Without a start phase the
    // controller keeps what the reset left.
    anim_controller_reset(c);
    anim_controller_blend_set(c, blend ? 1 : 0);
    if (startPhase != nullptr) {
        anim_controller_start_phase_set(c, *startPhase);
    }
    anim_controller_anim_id_set(c, id);
    anim_controller_duration_set(c, duration);
    anim_controller_mode_set(c, mode);
    anim_controller_start(c);
}

// Plays once up to end over duration seconds, without a restart.
void SubRange(AnimController* c, float end, float duration) {
    anim_controller_range_set(c, 0.0f, end);
    anim_controller_duration_set(c, duration);
    anim_controller_mode_set(c, ANIM_MODE_ONCE);
    PlayerAnimSubRangeArgs args = {};
    args.duration = duration;
    args.endPhase = end;
    EventSystemCallEvent(PortEventIds::OnPlayerAnimSubRangeChange, &args, ANIM_SOURCE, 0, ANIM_SOURCE ":0");
}

// The duration for speed s through the speed map, scaled by k, then clamped.
float MappedDuration(float s, float k) {
    const SpeedMap& m = sLayer.speedMap;
    float d;
    // Equal speeds would divide by zero below, so such a map gives one constant duration.
    if (m.minSpeed == m.maxSpeed) {
        d = k * m.maxDuration;
    } else {
        d = k * m.minDuration + (s - m.minSpeed) * (k * m.maxDuration - k * m.minDuration) / (m.maxSpeed - m.minSpeed);
    }
    // std::clamp requires lowest <= highest; player_anim_speed_range_set stores its bounds
    // unchecked, so its callers must keep that order.
    return std::clamp(d, sLayer.lowest, sLayer.highest);
}

} // namespace

void player_anim_init(void) {
    sLayer.controller = anim_controller_new();
    sLayer.durationMode = PLAYER_ANIM_DURATION_FIXED;
    sLayer.speedMap = kDefaultSpeedMap;
    sLayer.durationScale = 1.0f;
    sLayer.scaleFlag = false;
    sLayer.lowest = 0.01f;
    sLayer.highest = 100.0f;
    sLayer.extraHook = nullptr;
    // The fields are filled before this test, so the getters return the defaults even when no
    // controller could be made.
    if (sLayer.controller == nullptr) {
        return;
    }
    anim_controller_frameskip_set(sLayer.controller, 0);
    anim_controller_blend_set(sLayer.controller, 0);
    anim_controller_pose_callback_set(sLayer.controller, PoseHook);
    // Comes after the callback is installed so that the first sampled pose already carries the
    // body effects.
    player_anim_pose_refresh();
}

void player_anim_free(void) {
    if (sLayer.controller != nullptr) {
        anim_controller_free(sLayer.controller);
        // Clearing the pointer turns later calls into no-ops through their null tests, a second
        // free included.
        sLayer.controller = nullptr;
    }
}

void player_anim_relocate(void) {
    if (sLayer.controller != nullptr) {
        anim_controller_relocate(sLayer.controller);
    }
}

void player_anim_update(void) {
    AnimController* c = sLayer.controller;
    if (c == nullptr) {
        return;
    }
    switch (sLayer.durationMode) {
        case PLAYER_ANIM_DURATION_FIXED:
            break;
        case PLAYER_ANIM_DURATION_HORIZONTAL:
            // Recomputed on every update, so in this mode the duration given to a play call lasts
            // only until the next update.
            anim_controller_duration_set(
                c, MappedDuration(player_horizontal_speed(), sLayer.scaleFlag ? sLayer.durationScale : 1.0f));
            break;
        case PLAYER_ANIM_DURATION_VERTICAL:
            // The absolute value makes rising and falling at the same speed play alike; the
            // duration scale does not apply here.
            anim_controller_duration_set(c, MappedDuration(std::fabs(player_velocity_y_get()), 1.0f));
            break;
        default:
            // An unknown mode returns before the controller update, so the animation stands still.
            return;
    }
    anim_controller_update(c);
}

void player_anim_pose_refresh(void) {
    if (sLayer.controller != nullptr) {
        Vec3f position;
        player_pos_get_raw(&position);
        anim_controller_pose_update(sLayer.controller, &position);
    }
}

void player_anim_play_loop(int32_t id, float duration) {
    Play(id, duration, ANIM_MODE_LOOP, true, nullptr);
}

void player_anim_play_loop_noblend(int32_t id, float duration) {
    Play(id, duration, ANIM_MODE_LOOP, false, nullptr);
}

void player_anim_play_loop_from(int32_t id, float duration, float phase) {
    Play(id, duration, ANIM_MODE_LOOP, true, &phase);
}

void player_anim_play_once(int32_t id, float duration) {
    Play(id, duration, ANIM_MODE_ONCE, true, nullptr);
}

void player_anim_play_once_noblend(int32_t id, float duration) {
    Play(id, duration, ANIM_MODE_ONCE, false, nullptr);
}

void player_anim_play_once_from(int32_t id, float duration, float phase) {
    Play(id, duration, ANIM_MODE_ONCE, true, &phase);
}

void player_anim_subrange_set(float end) {
    if (AnimController* c = sLayer.controller) {
        SubRange(c, end, anim_controller_duration_get(c));
    }
}

void player_anim_subrange_duration_set(float end, float duration) {
    if (AnimController* c = sLayer.controller) {
        SubRange(c, end, duration);
    }
}

AnimController* player_anim_controller_get(void) {
    return sLayer.controller;
}

AnimController* player_anim_controller_get_fwd(void) {
    return player_anim_controller_get();
}

float player_anim_phase_get(void) {
    return sLayer.controller != nullptr ? anim_controller_phase_get(sLayer.controller) : 0.0f;
}

bool player_anim_is(int32_t id) {
    return sLayer.controller != nullptr && anim_controller_anim_id_get(sLayer.controller) == id;
}

bool player_anim_crossed(float phase) {
    return sLayer.controller != nullptr && anim_controller_crossed(sLayer.controller, phase);
}

// Also false without a controller, so false does not prove that something is playing.
bool player_anim_stopped(void) {
    return sLayer.controller != nullptr && anim_controller_mode_get(sLayer.controller) == ANIM_MODE_STOPPED;
}

// The mode is stored unchecked and outlives play calls, so a state that wants its own fixed
// duration has to set mode 1 again.
void player_anim_duration_mode_set(int32_t mode) {
    sLayer.durationMode = mode;
}

int32_t player_anim_duration_mode_get(void) {
    return sLayer.durationMode;
}

void player_anim_speed_map_set(float minSpeed, float maxSpeed, float minDuration, float maxDuration) {
    sLayer.speedMap = { minSpeed, maxSpeed, minDuration, maxDuration };
    // Drops the scale from use but leaves its value, so player_anim_duration_scale_get still
    // returns the old number.
    sLayer.scaleFlag = false;
}

void player_anim_speed_map_get(float out[4]) {
    out[0] = sLayer.speedMap.minSpeed;
    out[1] = sLayer.speedMap.maxSpeed;
    out[2] = sLayer.speedMap.minDuration;
    out[3] = sLayer.speedMap.maxDuration;
}

void player_anim_duration_scale_set(float scale) {
    sLayer.durationScale = scale;
    sLayer.scaleFlag = true;
}

float player_anim_duration_scale_get(void) {
    return sLayer.durationScale;
}

bool player_anim_duration_scale_flag_get(void) {
    return sLayer.scaleFlag;
}

void player_anim_speed_range_set(float lowest, float highest) {
    sLayer.lowest = lowest;
    sLayer.highest = highest;
}

void player_anim_speed_range_get(float* lowest, float* highest) {
    *lowest = sLayer.lowest;
    *highest = sLayer.highest;
}

void player_anim_pose_hook_set(PlayerPoseHook hook) {
    sLayer.extraHook = hook;
}

PlayerPoseHook player_anim_pose_hook_get(void) {
    return sLayer.extraHook;
}

void player_anim_change_notify(AnimController* ctl) {
    // Starts of other controllers arrive here too; the pointer comparison keeps them from being
    // announced as the player's.
    if (ctl == nullptr || ctl != sLayer.controller) {
        return;
    }
    float start = 0.0f;
    float end = 0.0f;
    anim_controller_range_get(ctl, &start, &end);
    PlayerAnimChangeArgs args = {};
    args.animationId = anim_controller_anim_id_get(ctl);
    args.duration = anim_controller_duration_get(ctl);
    args.mode = anim_controller_mode_get(ctl);
    args.restartPhase = ctl->startPhase;
    args.endPhase = end;
    args.blend = anim_controller_blend_get(ctl) != 0;
    EventSystemCallEvent(PortEventIds::OnPlayerAnimChange, &args, ANIM_SOURCE, 349, ANIM_SOURCE ":349");
}

// At time 0.5 with offset 2 and amplitude 1 the three phases are 0.25, 0.583 and 0.917, which
// gives 3.0, 2.25 and 2.25.
void player_anim_wave3(float out[3], float time, float offset, float amplitude) {
    for (int32_t i = 0; i < 3; i++) {
        const float t = (time + 2.0f * static_cast<float>(i) / 3.0f) / kWavePeriod;
        // Keeping only the fraction holds the sine's argument within one turn, so precision does
        // not suffer as time grows.
        const float fraction = t - std::floor(t);
        out[i] = (std::sin(2.0f * static_cast<float>(M_PI) * fraction) * 0.5f + 0.5f) * amplitude + offset;
    }
}

void player_pose_wiggle(BonePose* pose, int32_t bits) {
    const float time = gameloop_time_get();
    float big[3];
    float small[3];
    player_anim_wave3(big, time, 2.0f, 1.0f);
    player_anim_wave3(small, time, 0.2f, 0.5f);
    struct Effect {
        int32_t bit;
        const float* scale;
        int32_t bones[2];
    };
    // A bone of -1 means the row has no second bone. Bits 27 (0x1B) scale bones 6, 20, 16 and 30
    // big and 18 small, and also trigger the lift below. Bit 0x80 has no row, since PoseHook
    // handles it as a transformation.
    const Effect effects[] = {
        { 0x01, big, { 6, 20 } },    { 0x02, big, { 16, 30 } },  { 0x04, big, { 18, -1 } },
        { 0x08, small, { 18, -1 } }, { 0x20, big, { 108, -1 } }, { 0x40, big, { 100, 103 } },
    };
    for (const Effect& e : effects) {
        if (!(bits & e.bit)) {
            continue;
        }
        for (int32_t bone : e.bones) {
            if (bone >= 0) {
                bone_pose_scale_set(pose, bone, e.scale);
            }
        }
    }
    if (bits & 0x10) {
        const float lift[3] = { 0.0f, 5.0f, 0.0f };
        bone_pose_translation_set(pose, 1, lift);
    }
}

int32_t player_flag_variant_get(void) {
    return flags_global_get(kGlobalFlagBodyEffects) ? EffectOfFlags() : 0;
}
