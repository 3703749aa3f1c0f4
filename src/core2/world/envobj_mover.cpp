/*
 * Starts and configures what the per-frame updates of the mover and the animated effect then carry
 * out. The start functions mostly store end points, durations and modes in the state; MoverUpdate
 * and AnimatedUpdate do the moving later. A mover has one motion at a time, while its two colour
 * tweens have their own timers. Callers can follow a motion through its callback or its motion
 * state, which is 0 from the start until the end state replaces it.
 */
#include "core1/sfxplayer.h"
#include "core2/world/envobj.h"
#include "core2/world/envobj_effects.h"

#include <cmath>

namespace {

constexpr float kShortestMotion = 0.00001f;
constexpr float kShortestColourTween = 0.001f;
constexpr int32_t kMechanismSound = 1004;
constexpr int32_t kLoopingSlotMode = 3;
constexpr int32_t kLoopVolume = 32000;

// Shared last step of the motion starts. The end points must already be stored, because the
// callback runs from here, with state 0; MoverUpdate calls it again with the end state.
void StartMotion(EnvMover* mover, int32_t mode, float duration, int32_t endState) {
    mover->mode = static_cast<uint8_t>(mode);
    mover->elapsed = 0.0f;
    mover->motionState = 0;
    mover->endState = static_cast<int16_t>(endState);
    // MoverUpdate divides by the duration. The tiny value stands for an immediate move, which
    // finishes in the next update whose frame time reaches it.
    mover->duration = duration == 0.0f ? kShortestMotion : duration;
    if (mover->callback != nullptr) {
        mover->callback(mover, mover->motionState);
    }
}

// StepColourTween takes 0 as not running, so an immediate colour change still needs a small
// positive duration.
float ColourDuration(float duration) {
    return duration > 0.0f ? duration : kShortestColourTween;
}

// Attack, hold and release of a looping sound that lasts duration: the first of
// 0.5, 0.4, ... below the duration is taken off the hold, half of it on each side.
void Envelope(int32_t source, float duration) {
    float c = 0.5f;
    // For a duration of 0.35, c falls from 0.5 to 0.3, giving attack 0.15, hold 0.05 and release
    // 0.15, which add up to the duration. Repeated subtraction can end slightly below 0, hence the
    // check after the loop.
    while (c > 0.0f && !(c < duration)) {
        c -= 0.1f;
    }
    if (c < 0.0f) {
        c = 0.0f;
    }
    sfx_source_set_envelope(source, c / 2.0f, duration - c, c / 2.0f);
}

} // namespace

void envobj_move_start(EnvMover* mover, const Vec3f* start, const Vec3f* end, float duration, int32_t endState) {
    mover->startPosition = *start;
    mover->endPosition = *end;
    StartMotion(mover, ENV_MOVER_EASED, duration, endState);
}

void envobj_move_start2(EnvMover* mover, const Vec3f* start, const Vec3f* end, float duration, int32_t endState) {
    mover->startPosition = *start;
    mover->endPosition = *end;
    StartMotion(mover, ENV_MOVER_LINEAR, duration, endState);
}

void envobj_tween_start(EnvMover* mover, float startHeight, float endHeight, float duration, int32_t endState) {
    mover->tweenStart = startHeight;
    mover->tweenEnd = endHeight;
    StartMotion(mover, ENV_MOVER_HEIGHT, duration, endState);
}

void envobj_tween2_start(EnvMover* mover, float startAngle, float endAngle, float duration, int32_t endState) {
    mover->tweenStart = startAngle;
    mover->tweenEnd = endAngle;
    StartMotion(mover, ENV_MOVER_ROTATION, duration, endState);
}

// Equal start and end heights make the result independent of progress. The height appears with the
// next MoverUpdate, not at once, and the end state is 1.
void envobj_tween_set(EnvMover* mover, float height) {
    mover->tweenStart = height;
    mover->tweenEnd = height;
    StartMotion(mover, ENV_MOVER_HEIGHT, kShortestMotion, 1);
}

// These are factors on the source colours, so 1.0 leaves a channel unchanged. The second tween
// takes channel values such as 255 instead.
void envobj_color_tween_start(EnvMover* mover, const float start[4], const float end[4], float duration) {
    for (int32_t i = 0; i < 4; i++) {
        mover->color1Start[i] = start[i];
        mover->color1End[i] = end[i];
    }
    mover->color1Elapsed = 0.0f;
    mover->color1Duration = ColourDuration(duration);
}

void envobj_color_tween_start2(EnvMover* mover, const int32_t start[4], const int32_t end[4], float duration) {
    for (int32_t i = 0; i < 4; i++) {
        mover->color2Start[i] = static_cast<float>(start[i]);
        mover->color2End[i] = static_cast<float>(end[i]);
    }
    mover->color2Elapsed = 0.0f;
    mover->color2Duration = ColourDuration(duration);
}

void envobj_color_tween_set(EnvMover* mover, float startOpacity, float endOpacity, float duration) {
    // The mode is shared with motions, so a motion in progress stops advancing once this is set.
    mover->mode = ENV_MOVER_OPACITY;
    mover->color2Start[3] = startOpacity;
    mover->color2End[3] = endOpacity;
    mover->color2Elapsed = 0.0f;
    mover->color2Duration = ColourDuration(duration);
}

void envobj_color_tween_reset(EnvMover* mover, float opacity) {
    envobj_color_tween_set(mover, opacity, opacity, kShortestColourTween);
}

void envobj_loop_sound_start(EnvMover* mover) {
    envobj_loop_sound_start_ex(mover, kMechanismSound, 0.7f, 0.9f);
}

void envobj_loop_sound_start_ex(EnvMover* mover, int32_t sound, float lowPitch, float highPitch) {
    // A slot the mover already holds is used again. If none can be had, the function leaves
    // without a sound and the motion is unaffected.
    if (mover->soundSlot == 0) {
        mover->soundSlot = sfx_slot_alloc();
    }
    if (mover->soundSlot == 0) {
        return;
    }
    mover->pitchLow = lowPitch;
    mover->pitchHigh = highPitch;
    sfx_slot_set_sound(mover->soundSlot, sound);
    sfx_slot_set_mode(mover->soundSlot, kLoopingSlotMode);
    // Starts midway between the limits; MoverSound then lets the pitch wander between them and
    // releases the slot's sound with a fade as the motion ends.
    sfx_slot_set_pitch(mover->soundSlot, (lowPitch + highPitch) / 2.0f);
    sfx_slot_set_volume(mover->soundSlot, kLoopVolume);
    sfx_slot_play(mover->soundSlot);
}

void envobj_motion_callback_set(EnvMover* mover, EnvMotionCallback callback) {
    // Set this before starting a motion if the call with state 0 is wanted too.
    mover->callback = callback;
}

int32_t envobj_motion_state_get(const EnvMover* mover) {
    return mover->motionState;
}

void envobj_motion_state_set(EnvMover* mover, int32_t state) {
    mover->motionState = static_cast<int16_t>(state);
}

// The lower edges belong to the box and the upper ones do not, so a point on the border of two
// adjoining boxes is in just one. The bounds are those from init and do not follow a motion.
bool envobj_bounds_contain_xz(const EnvMover* mover, const Vec3f* point) {
    return mover->boundsMin[0] <= point->x && point->x < mover->boundsMax[0] && mover->boundsMin[2] <= point->z &&
           point->z < mover->boundsMax[2];
}

void envobj_anim_start(EnvAnimated* anim, int32_t targetHeight, float duration) {
    // Starting from the current height lets a new target be given in the middle of a glide.
    anim->heightStart = anim->currentHeight;
    anim->heightTarget = static_cast<int16_t>(targetHeight);
    anim->elapsed = 0.0f;
    anim->previousElapsed = 0.0f;
    anim->duration = duration;
    // With no duration the vertices are rewritten right away. elapsed is then not below duration,
    // so AnimatedUpdate keeps the target as its base.
    if (duration == 0.0f) {
        anim->currentHeight = anim->heightTarget;
        vertexfx_animated_apply(anim, envobj_owner_effects(anim), envobj_owner_group(anim));
    }
}

void envobj_anim_start_sound(EnvAnimated* anim, int32_t targetHeight, float duration) {
    envobj_anim_start_sound_ex(anim, targetHeight, duration, 1, duration);
}

void envobj_anim_start_sound_ex(EnvAnimated* anim, int32_t targetHeight, float duration, int32_t keepAlive,
                                float soundDuration) {
    envobj_anim_start(anim, targetHeight, duration);
    // An immediate change makes no sound, and this also keeps a NaN duration out.
    if (!(duration > 0.0f)) {
        return;
    }
    int32_t source = sfx_source_new(kMechanismSound);
    sfx_source_set_pitch_range(source, 0.7f, 0.9f, 0.03f);
    sfx_source_keep_alive(source, keepAlive);
    sfx_source_set_volumes(source, 31000, 32767, 15);
    Envelope(source, soundDuration);
}
