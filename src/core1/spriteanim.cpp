/*
 * Plays table-driven frame animations from a static pool, where one bit of a record's packed word
 * marks it as taken. A caller allocates a record, attaches a frame table, picks a mode and then
 * updates it regularly, reading the result through spriteanim_param_get. The timer holds the
 * seconds left for the current frame, and the update moves on when it runs out. Frame tables are
 * not copied, so they must outlive their use by the record.
 */
#include "core1/spriteanim.h"

#include "core2/state/frametime.h"

#include <algorithm>

namespace {

constexpr uint32_t kFieldMask = 0x7F;
constexpr int32_t kCountShift = 0;
constexpr int32_t kCurrentShift = 7;
constexpr int32_t kFirstShift = 14;
constexpr int32_t kValueShift = 21;
constexpr int32_t kModeShift = 28;
constexpr uint32_t kModeMask = 0x3;
constexpr uint32_t kInUse = 1u << 31;
constexpr int32_t kMaxFrames = 0x7F;
constexpr float kDurationUnit = 30.0f;

SpriteAnim sPool[SPRITEANIM_POOL_SIZE];

int32_t Field(const SpriteAnim* anim, int32_t shift, uint32_t mask = kFieldMask) {
    return static_cast<int32_t>((anim->word >> shift) & mask);
}

// Bits of value beyond the mask are dropped so that they cannot spill into the next field: 128 in
// a seven-bit field is stored as 0.
void SetField(SpriteAnim* anim, int32_t shift, int32_t value, uint32_t mask = kFieldMask) {
    anim->word = (anim->word & ~(mask << shift)) | ((static_cast<uint32_t>(value) & mask) << shift);
}

// Seconds that frame stays shown at the animation's speed.
float FrameTime(const SpriteAnim* anim, int32_t frame) {
    // A duration byte of 6 lasts 0.2 s at speed 1 and 0.4 s at speed 2, so a larger speed plays
    // more slowly.
    return anim->frames[frame * 2 + 1] / kDurationUnit * anim->speed;
}

} // namespace

SpriteAnim* spriteanim_pool_alloc(void) {
    for (SpriteAnim& anim : sPool) {
        if ((anim.word & kInUse) == 0) {
            anim.frames = nullptr;
            anim.timer = 0.0f;
            anim.speed = 1.0f;
            anim.word = kInUse;
            SetField(&anim, kCountShift, 1);
            return &anim;
        }
    }
    return nullptr;
}

void spriteanim_release(SpriteAnim* anim) {
    anim->word &= ~kInUse;
}

void spriteanim_pool_reset(void) {
    for (SpriteAnim& anim : sPool) {
        spriteanim_release(&anim);
    }
}

void spriteanim_pool_release_all(void) {
    spriteanim_pool_reset();
}

void spriteanim_reset(SpriteAnim* anim) {
    anim->frames = nullptr;
    anim->timer = 0.0f;
    anim->speed = 1.0f;
    SetField(anim, kModeShift, SPRITEANIM_LOOP, kModeMask);
    SetField(anim, kCountShift, 0);
    SetField(anim, kCurrentShift, 0);
    SetField(anim, kFirstShift, 0);
}

void spriteanim_frames_set(SpriteAnim* anim, const uint8_t* frames, int32_t byteCount) {
    anim->frames = frames;
    // An odd last byte is ignored: 7 bytes make 3 frames.
    SetField(anim, kCountShift, std::clamp(byteCount / 2, 0, kMaxFrames));
}

void spriteanim_mode_set(SpriteAnim* anim, int32_t mode) {
    SetField(anim, kModeShift, mode, kModeMask);
}

void spriteanim_speed_set(SpriteAnim* anim, float speed) {
    anim->speed = speed;
}

void spriteanim_param_set(SpriteAnim* anim, int32_t value) {
    SetField(anim, kValueShift, value);
}

int32_t spriteanim_param_get(const SpriteAnim* anim) {
    return Field(anim, kValueShift);
}

bool spriteanim_is_stopped(const SpriteAnim* anim) {
    return Field(anim, kModeShift, kModeMask) == SPRITEANIM_STOPPED;
}

// Adding to the timer keeps any overrun from the last update. The mode is left alone, so a stopped
// animation also needs spriteanim_mode_set to run again.
void spriteanim_restart(SpriteAnim* anim) {
    const int32_t first = Field(anim, kFirstShift);
    SetField(anim, kCurrentShift, first);
    if (anim->frames != nullptr && first < Field(anim, kCountShift)) {
        anim->timer += FrameTime(anim, first);
    }
}

void spriteanim_update(SpriteAnim* anim) {
    int32_t mode = Field(anim, kModeShift, kModeMask);
    const int32_t count = Field(anim, kCountShift);
    if (mode == SPRITEANIM_IDLE || mode == SPRITEANIM_STOPPED || anim->frames == nullptr || count == 0) {
        return;
    }
    anim->timer -= frametime_delta();
    int32_t current = Field(anim, kCurrentShift);
    // Frames that add no time (zero durations or speed) end the stepping after one round.
    int32_t framesWithoutTime = 0;
    // One long update can pass several frames. With 0.1 s frames, a timer of 0.05 and a delta of
    // 0.2, the timer goes from -0.15 through -0.05 to 0.05, two frames on.
    while (anim->timer <= 0.0f) {
        current++;
        if (current >= count) {
            if (mode == SPRITEANIM_LOOP) {
                current = 0;
            } else {
                current = count - 1;
                mode = SPRITEANIM_STOPPED;
                SetField(anim, kModeShift, mode, kModeMask);
            }
        }
        const float shown = FrameTime(anim, current);
        anim->timer += shown;
        if (mode == SPRITEANIM_STOPPED) {
            break;
        }
        framesWithoutTime = shown > 0.0f ? 0 : framesWithoutTime + 1;
        if (framesWithoutTime > count) {
            break;
        }
    }
    SetField(anim, kCurrentShift, current);
    // A shorter table may have been set while a later frame was current; the old value then stays.
    if (current < count) {
        SetField(anim, kValueShift, anim->frames[current * 2]);
    }
}
