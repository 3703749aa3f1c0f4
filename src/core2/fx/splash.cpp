// Surface splashes on the pooled splash emitter.
#include "core2/fx/splash.h"

#include "core2/fx/particle_pool.h"
#include "core2/world/groundprobe.h"

namespace {

constexpr int32_t kSplashCapacity = 25;
constexpr int32_t kSplashSprite = 1804;
constexpr float kProbeReach = 20.0f;
// A given hit lies on the surface; the splash sits a little above it.
constexpr float kHitRaise = 1.0f;
// Added after the surface lookup on both paths. A given hit at y 10 is looked up at 11 and drawn
// at 14.
constexpr float kSplashRaise = 3.0f;
constexpr float kCullRadius = 100.0f;
constexpr int32_t kColour[3] = { 255, 255, 254 };

// Two-element fields are the low and high end of a random range. The start scale has no spread,
// because it is passed as both ends of its range.
struct SplashKind {
    float lifetime[2];
    float fadeOutStart;
    float startScale;
    float endScale[2];
};

// Indexed directly by the kind number, so the order is part of the interface. The last entry, kind
// 4, has equal ends throughout: it lives exactly 1.5 s and grows from scale 0.1 to 12.
constexpr SplashKind kKinds[FX_SPLASH_KINDS] = {
    { { 0.7f, 0.9f }, 0.5f, 0.1f, { 0.4f, 0.6f } },   { { 0.8f, 1.2f }, 0.5f, 0.1f, { 0.9f, 1.8f } },
    { { 0.8f, 1.0f }, 0.5f, 0.1f, { 0.6f, 1.0f } },   { { 0.7f, 0.7f }, 0.5f, 0.4f, { 1.8f, 1.9f } },
    { { 1.5f, 1.5f }, 0.5f, 0.1f, { 12.0f, 12.0f } },
};

uint8_t sSplashSlot = 0;

} // namespace

void fx_splash_init(void) {
    sSplashSlot = particle_pool_alloc(kSplashCapacity);
}

void fx_splash_free(void) {
    particle_pool_free(sSplashSlot);
}

ParticleEmitter* fx_splash_emit(int32_t kind, const Vec3f* point, const QZCollisionTri* hit) {
    if (kind < 0 || kind >= FX_SPLASH_KINDS) {
        return nullptr;
    }
    // Works on a copy, so the raises below never reach the caller's point.
    Vec3f at = *point;
    if (hit != nullptr) {
        at.y += kHitRaise;
    } else {
        hit = collision_snap_vertical(&at, kProbeReach);
        if (hit == nullptr) {
            return nullptr;
        }
    }
    EnvObject* surface = nullptr;
    float height = at.y;
    // When the surface belongs to no environment object, the height is dropped and the emitter
    // gets a null height source with height 0 below. Otherwise it gets the object and a height
    // with the same 3-unit raise as the position.
    if (!collision_hit_env_object(&at, hit, &surface, &height)) {
        height = 0.0f;
    }
    at.y += kSplashRaise;
    // All kinds share this one slot, so each call overwrites the settings of the previous one.
    // Particles have to be spawned before the next call configures another kind.
    ParticleEmitter* e = particle_pool_get(sSplashSlot);
    if (e == nullptr) {
        return nullptr;
    }
    const SplashKind& k = kKinds[kind];
    particle_emitter_set_sprite(e, kSplashSprite);
    particle_emitter_set_draw_flags(e, PARTICLE_DRAW_FLAT);
    particle_emitter_set_height_source(e, surface, surface != nullptr ? height + kSplashRaise : 0.0f);
    particle_emitter_set_fade(e, 0.0f, k.fadeOutStart);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_color(e, kColour);
    particle_emitter_set_scale_range(e, k.startScale, k.startScale);
    particle_emitter_set_end_scale_range(e, k.endScale[0], k.endScale[1]);
    particle_emitter_set_lifetime_range(e, k.lifetime[0], k.lifetime[1]);
    particle_emitter_set_cull_radius(e, kCullRadius);
    return e;
}

void fx_splash_spawn(int32_t kind, const Vec3f* point) {
    fx_splash_spawn_with(kind, point, nullptr);
}

void fx_splash_spawn_with(int32_t kind, const Vec3f* point, const QZCollisionTri* hit) {
    ParticleEmitter* e = fx_splash_emit(kind, point, hit);
    if (e != nullptr) {
        particle_emitter_spawn(e, 1);
    }
}

// Reads the emitter straight from the slot instead of asking the pool for one, so a slot that is
// absent or holds no emitter makes this a no-op.
void fx_splash_set_height(float height) {
    const ParticlePoolSlot* slot = particle_pool_slot(sSplashSlot);
    ParticleEmitter* e = slot != nullptr ? slot->emitter : nullptr;
    if (e != nullptr) {
        particle_emitter_set_height_all(e, height);
    }
}
