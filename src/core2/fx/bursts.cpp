// Bursts, the big burst and the sparkle on their pooled emitters, and the map start
// that forgets their slots.
#include "core2/fx/bursts.h"

#include "core2/fx/effects.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/particle_presets.h"

#include <cstdint>

namespace {

// Room for particles in each pool slot. A spawn count should stay within its slot's figure; the
// big burst's 12 uses its slot fully.
constexpr int32_t kBurstCapacity = 32;
constexpr int32_t kBigBurstCapacity = 12;
constexpr int32_t kSparkleCapacity = 15;

// Slot numbers handed out by the particle pool, one emitter per burst kind. All bursts of a kind
// share that emitter and its settings.
uint8_t sBurstSlots[FX_BURST_KINDS] = {};
uint8_t sBigBurstSlot = 0;
uint8_t sSparkleSlot = 0;

constexpr int32_t kBurstSprites[FX_BURST_KINDS] = { 1792, 1794, 1805 };
constexpr int32_t kBigBurstSprites[FX_BURST_KINDS] = { 1813, 1814, 1817 };
// Sizes are in 175ths of the sprite's scale.
constexpr float kSizeUnit = 175.0f;
// Drifts are steps per frame at 30 frames per second.
constexpr float kDriftFrames = 30.0f;
// Kind 0 plays its 15 frames once over the life.
constexpr float kFirstKindFrames = 15.0f;
constexpr int32_t kBurstFlagsDepth = PARTICLE_DRAW_HOLD_LAST_FRAME | PARTICLE_DRAW_OPAQUE_ENV;
// Adds one flag to the depth-tested set, so the two variants differ in nothing but the depth test.
constexpr int32_t kBurstFlagsNoDepth = kBurstFlagsDepth | PARTICLE_DRAW_NO_DEPTH;
constexpr int32_t kBigBurstCount = 12;
constexpr EmitterFullPreset kBigBurstMotion = { { -300, -300, -300 }, { 300, 300, 300 }, { 0, -100, 0 },
                                                { 0, -100, 0 },       { -25, -25, -25 }, { 25, 25, 25 } };

// Guards the index into the slot and sprite tables, each FX_BURST_KINDS long.
bool IsKind(int32_t kind) {
    return kind >= 0 && kind < FX_BURST_KINDS;
}

// Only the third axis has a range, 200 to 240, so sprites turn at slightly different speeds in the
// same direction.
void SpinAboutView(ParticleEmitter* e) {
    particle_emitter_set_spin_range(e, 0.0f, 0.0f, 200.0f, 0.0f, 0.0f, 240.0f);
}

} // namespace

// Only zeroes the numbers and gives nothing back to the pool; slots still held must be released
// through the free functions first.
void fx_burst_tables_reset(void) {
    for (uint8_t& slot : sBurstSlots) {
        slot = 0;
    }
    sBigBurstSlot = 0;
    sSparkleSlot = 0;
}

// Claims a separate slot for each kind and overwrites the numbers held before, so it has to run
// before the first burst is spawned.
void fx_bursts_init(void) {
    for (uint8_t& slot : sBurstSlots) {
        slot = particle_pool_alloc(kBurstCapacity);
    }
}

void fx_bursts_free(void) {
    for (uint8_t slot : sBurstSlots) {
        particle_pool_free(slot);
    }
}

void fx_big_burst_init(void) {
    sBigBurstSlot = particle_pool_alloc(kBigBurstCapacity);
}

void fx_big_burst_free(void) {
    particle_pool_free(sBigBurstSlot);
}

void fx_sparkle_init(void) {
    sSparkleSlot = particle_pool_alloc(kSparkleCapacity);
}

void fx_sparkle_free(void) {
    particle_pool_free(sSparkleSlot);
}

// Sets up the kind's shared emitter again and spawns one particle. The lifetime test is written as
// a negation so that NaN is turned away too. A null colour leaves the emitter's colour and alpha
// as they were.
void fx_burst_spawn(const Vec3f* position, const Vec3f* drift, const int32_t colour[4], bool depthTest, float lifetime,
                    float rise, int32_t startSize, int32_t growth, int32_t kind) {
    // A life that is not positive would divide the frame rate and the rise by it.
    if (!IsKind(kind) || !(lifetime > 0.0f)) {
        return;
    }
    ParticleEmitter* e = particle_pool_get(sBurstSlots[kind]);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, kBurstSprites[kind]);
    particle_emitter_set_fade(e, 0.075f, 0.4f);
    particle_emitter_set_position(e, position);
    particle_emitter_set_interval_range(e, 0.0f, 0.0f);
    particle_emitter_set_cull_override(e, 1);
    Vec3f v = { 0.0f, 0.0f, 0.0f };
    if (drift != nullptr) {
        v = { kDriftFrames * drift->x, kDriftFrames * drift->y, kDriftFrames * drift->z };
    }
    if (rise != 0.0f) {
        // Added to the drift rather than replacing it: an upward drift of 2 per frame and a rise
        // of 30 over 0.75 s give 60 + 40 = 100 units per second.
        v.y += rise / lifetime;
    }
    particle_emitter_set_velocity_range(e, v.x, v.y, v.z, v.x, v.y, v.z);
    if (colour != nullptr) {
        particle_emitter_set_color(e, colour);
        particle_emitter_set_alpha(e, colour[3]);
    }
    particle_emitter_set_draw_flags(e, depthTest ? kBurstFlagsDepth : kBurstFlagsNoDepth);
    particle_emitter_set_lifetime_range(e, lifetime, lifetime);
    // With startSize 175 and growth 175 the sprite grows from scale 1 to 2; a negative growth
    // makes it shrink.
    const float start = static_cast<float>(startSize) / kSizeUnit;
    const float end = static_cast<float>(startSize + growth) / kSizeUnit;
    particle_emitter_set_scale_range(e, start, start);
    particle_emitter_set_end_scale_range(e, end, end);
    // Kind 0 fits its animation to the life: 1.5 s gives 10 frames per second. The other kinds get
    // a frame range instead of a rate.
    if (kind == 0) {
        particle_emitter_set_frame_rate_range(e, kFirstKindFrames / lifetime, kFirstKindFrames / lifetime);
    } else {
        particle_emitter_set_frame_range(e, 0, 12);
    }
    particle_emitter_spawn(e, 1);
}

// Answers for the whole kind, not for one burst: it stays true until the last particle of all
// bursts sharing the emitter is gone.
bool fx_burst_is_busy(int32_t kind) {
    if (!IsKind(kind)) {
        return false;
    }
    const ParticleEmitter* e = particle_pool_get(sBurstSlots[kind]);
    return e != nullptr && !particle_emitter_is_finished(e);
}

// With keepFlags false the depth test is switched off, and that setting stays on the shared
// emitter for later calls that pass true.
void fx_burst_big_spawn(const Vec3f* position, bool keepFlags, int32_t index) {
    if (!IsKind(index)) {
        return;
    }
    ParticleEmitter* e = particle_pool_get(sBigBurstSlot);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, kBigBurstSprites[index]);
    particle_emitter_set_fade(e, 0.4f, 0.8f);
    particle_emitter_set_position(e, position);
    SpinAboutView(e);
    particle_emitter_set_cull_radius(e, 1.0f);
    particle_emitter_set_fade(e, 0.1f, 0.5f);
    particle_emitter_set_scale_range(e, 0.1f, 0.2f);
    particle_emitter_set_end_scale_range(e, 0.4f, 0.5f);
    particle_emitter_set_lifetime_range(e, 0.75f, 0.75f);
    particle_emitter_apply_full_preset(e, &kBigBurstMotion);
    if (!keepFlags) {
        particle_emitter_set_draw_flags(e, PARTICLE_DRAW_NO_DEPTH);
    }
    particle_emitter_spawn(e, kBigBurstCount);
}

// Sets everything but velocity and count. The caller should finish and spawn before the next call,
// which reconfigures the same emitter. Sparkles shrink from 0.22 to 0.03 over 0.7 s unless the
// caller changes scale or lifetime.
ParticleEmitter* fx_sparkle_emit(const Vec3f* position, int32_t spriteId) {
    ParticleEmitter* e = particle_pool_get(sSparkleSlot);
    if (e == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(e, spriteId);
    particle_emitter_set_acceleration_range(e, 0.0f, -250.0f, 0.0f, 0.0f, -250.0f, 0.0f);
    particle_emitter_set_fade(e, 0.4f, 0.8f);
    particle_emitter_set_position(e, position);
    particle_emitter_set_scale_range(e, 0.22f, 0.22f);
    particle_emitter_set_end_scale_range(e, 0.03f, 0.03f);
    SpinAboutView(e);
    particle_emitter_set_lifetime_range(e, 0.7f, 0.7f);
    particle_emitter_set_cull_radius(e, 1.0f);
    return e;
}
