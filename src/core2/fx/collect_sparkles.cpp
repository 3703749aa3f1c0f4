// The collect sparkle recipes over the shared sparkle emitter.
#include "core2/fx/collect_sparkles.h"

#include "core2/fx/bursts.h"
#include "core2/fx/particle_presets.h"

namespace {

// Recipes keep pointers to these presets, so they must live as long as the recipes do.
constexpr EmitterMotionPreset kM1 = { { -100, 100, -100 }, { 100, 250, 100 }, { -10, 10, -10 }, { 10, 10, 10 } };
constexpr EmitterMotionPreset kM2 = { { -100, 100, -100 }, { 100, 250, 100 }, { -10, 10, -10 }, { 10, 10, 10 } };
constexpr EmitterMotionPreset kM3 = { { -200, 100, -200 }, { 200, 350, 200 }, { -30, 100, -30 }, { 30, 100, 30 } };
constexpr EmitterMotionPreset kM4 = { { -125, 100, -125 }, { 125, 250, 125 }, { -15, 100, -15 }, { 15, 100, 15 } };
constexpr EmitterMotionPreset kM5 = { { -125, 100, -125 }, { 125, 250, 125 }, { -15, 100, -15 }, { 15, 100, 15 } };
constexpr EmitterMotionPreset kM6 = { { -100, 100, -100 }, { 100, 250, 100 }, { -15, 15, -15 }, { 15, 15, 15 } };
constexpr EmitterMotionPreset kM7 = { { -75, 100, -75 }, { 75, 250, 75 }, { -8, 5, -8 }, { -5, 35, 8 } };
constexpr EmitterMotionPreset kM8 = { { 0, 0, 0 }, { 0, 0, 0 }, { -15, -15, -15 }, { 15, 15, 15 } };
constexpr EmitterMotionPreset kM9 = { { 0, 0, 0 }, { 0, 0, 0 }, { -25, -5, -25 }, { 25, 5, 25 } };

// A velocity range in place of a motion preset.
struct VelocityRange {
    Vec3f min, max;
};
constexpr VelocityRange kSlow = { { -70, 100, -70 }, { 70, 250, 70 } };
constexpr VelocityRange kWide = { { -75, 100, -75 }, { 75, 250, 75 } };

// Either a motion preset or a velocity range.
struct Recipe {
    int32_t sprite;
    // Height in world units added to the item's position, so sparkles start above its origin.
    float lift;
    // When this is set, velocity is ignored. When it is null, velocity must be set, because Shower
    // reads through it without a test.
    const EmitterMotionPreset* motion;
    const VelocityRange* velocity;
    // Lower and upper limit of the starting scale. The end scale is not part of a recipe and stays
    // at the emitter's 0.03.
    float scale[2];
    float lifetime[2];
    // Sparkles per call. The largest recipe asks for 12, and the one slot that every effect shares
    // has room for 15.
    int32_t count;
};

// Takes the shared emitter with its default settings, replaces motion, scale and lifetime with the
// recipe's, and spawns last so that the new particles get those values. Without an emitter the
// effect is skipped.
void Shower(const Vec3s* item, const Recipe& r) {
    ParticleEmitter* e = collect_effect_sparkle_at(item, r.lift, r.sprite);
    if (e == nullptr) {
        return;
    }
    if (r.motion != nullptr) {
        particle_emitter_apply_motion_preset(e, r.motion);
    } else {
        const VelocityRange& v = *r.velocity;
        particle_emitter_set_velocity_range(e, v.min.x, v.min.y, v.min.z, v.max.x, v.max.y, v.max.z);
    }
    particle_emitter_set_scale_range(e, r.scale[0], r.scale[1]);
    particle_emitter_set_lifetime_range(e, r.lifetime[0], r.lifetime[1]);
    particle_emitter_spawn(e, r.count);
}

constexpr Recipe kKindA = { 1814, 7, nullptr, &kSlow, { 0.22f, 0.22f }, { 0.7f, 0.7f }, 5 };
constexpr Recipe kKindB = { 1811, 7, nullptr, &kWide, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 5 };
constexpr Recipe kKindC = { 1813, 12, nullptr, &kWide, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 5 };
constexpr Recipe kPiece = { 1811, 7, nullptr, &kSlow, { 0.22f, 0.22f }, { 0.7f, 0.7f }, 5 };
constexpr Recipe kHubItem = { 1811, 10, &kM8, nullptr, { 0.25f, 0.3f }, { 0.7f, 0.7f }, 1 };
// Scale and lifetime are real ranges here, so the three sparkles differ in size and do not all
// vanish together.
constexpr Recipe kLevelItem = { 1811, 10, &kM9, nullptr, { 0.45f, 0.6f }, { 0.5f, 0.8f }, 3 };
constexpr Recipe kTouchA = { 1811, 10, &kM1, nullptr, { 0.32f, 0.32f }, { 0.7f, 0.7f }, 10 };
constexpr Recipe kTouchB = { 1811, 10, &kM7, nullptr, { 0.27f, 0.27f }, { 0.7f, 0.7f }, 5 };
constexpr Recipe kNumberedItem = { 1811, 10, &kM2, nullptr, { 0.32f, 0.32f }, { 0.7f, 0.7f }, 7 };
// The fullest shower: 12 sparkles living 1.5 s, about twice as long as most of the others, from 25
// units above the item.
constexpr Recipe kModel1814 = { 1814, 25, &kM3, nullptr, { 0.5f, 0.5f }, { 1.5f, 1.5f }, 12 };
constexpr Recipe kModel1811 = { 1811, 40, &kM5, nullptr, { 0.5f, 0.5f }, { 0.7f, 0.7f }, 10 };
constexpr Recipe kModel1813 = { 1813, 40, &kM4, nullptr, { 0.5f, 0.5f }, { 0.7f, 0.7f }, 10 };
constexpr Recipe kToken = { 1816, 10, &kM6, nullptr, { 0.4f, 0.4f }, { 1.5f, 1.5f }, 7 };

} // namespace

// Turns the item's 16-bit coordinates into floats before adding the lift, so the sum cannot
// overflow 16 bits. The result may be null and must be tested, as Shower does.
ParticleEmitter* collect_effect_sparkle_at(const Vec3s* item, float lift, int32_t spriteId) {
    const Vec3f at = { static_cast<float>(item->x), static_cast<float>(item->y) + lift, static_cast<float>(item->z) };
    return fx_sparkle_emit(&at, spriteId);
}

void collect_effect_kind_a(const Vec3s* item) {
    Shower(item, kKindA);
}

void collect_effect_kind_b(const Vec3s* item) {
    Shower(item, kKindB);
}

void collect_effect_kind_c(const Vec3s* item) {
    Shower(item, kKindC);
}

void collect_effect_piece(const Vec3s* item) {
    Shower(item, kPiece);
}

// Spawns a single sparkle per call, so a steady glitter needs repeated calls.
void collect_effect_hub_item(const Vec3s* item) {
    Shower(item, kHubItem);
}

void collect_effect_level_item(const Vec3s* item) {
    Shower(item, kLevelItem);
}

void collect_effect_touch_a(const Vec3s* item) {
    Shower(item, kTouchA);
}

void collect_effect_touch_b(const Vec3s* item) {
    Shower(item, kTouchB);
}

void collect_effect_numbered_item(const Vec3s* item) {
    Shower(item, kNumberedItem);
}

void collect_effect_model1814(const Vec3s* item) {
    Shower(item, kModel1814);
}

void collect_effect_model1811(const Vec3s* item) {
    Shower(item, kModel1811);
}

void collect_effect_model1813(const Vec3s* item) {
    Shower(item, kModel1813);
}

// Its sparkles live 1.5 s, so they hold their places in the shared slot longer than those of the
// 0.7 s effects.
void collect_effect_token(const Vec3s* item) {
    Shower(item, kToken);
}

// Claims the slot that every effect here draws from, so it has to run before the first of them.
void fx_sparkle_init_hook(void) {
    fx_sparkle_init();
}

// Gives the shared slot back; the effects need a new fx_sparkle_init_hook before they are used
// again.
void fx_sparkle_free_hook(void) {
    fx_sparkle_free();
}
