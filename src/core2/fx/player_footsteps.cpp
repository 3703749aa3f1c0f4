// The player's steps and landings: one surface sound record placed at the player with
// the ground probe's floor flags and water height, so each step sounds by the surface
// underfoot. Steps and landings in water splash, and the pumpkin, walrus and crocodile
// forms add sounds of their own.
#include "core1/heap.h"
#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/fx/surface_sound.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/zk/player_effects.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"

namespace {

constexpr int32_t kWaterKind = 4;
constexpr int32_t kDeepWaterKind = 11;
constexpr int32_t kMetalKind = 7;
constexpr int32_t kPlainStepKind = 13;
constexpr int32_t kWaterStepKind = 14;
constexpr int32_t kUnderwaterStepKind = 15;
constexpr int32_t kPumpkin = 3;
constexpr int32_t kWalrus = 4;
constexpr int32_t kCroc = 5;
// The map whose water ripples are of the small kind.
constexpr int32_t kSmallRippleMap = 44;
constexpr float kTrotPitch = 0.2f;

SurfaceSound* sRecord = nullptr;
// The player point the last step was taken at (3 and 4 the feet, 0 the position).
int32_t sStepPoint = 0;

constexpr uint32_t Packed(uint32_t sound, uint32_t volume, uint32_t pitch) {
    return sound | (volume / 32u) << 11 | pitch << 21;
}

// The record follows the player and the floor under it.
void Refresh() {
    Vec3f at;
    player_pos_get(&at);
    surface_sound_set_position(sRecord, &at);
    surface_sound_set_level(sRecord, groundprobe_floor_flags(), groundprobe_water_height());
}

bool IsWater(int32_t kind) {
    return kind == kWaterKind || kind == kDeepWaterKind;
}

int32_t RippleKind(int32_t otherwise) {
    return map_current_id() == kSmallRippleMap ? 0 : otherwise;
}

// Drops thrown up from point, at the water's surface.
void Drops(Vec3f point, float spread, float horizontal, float upLow, float upHigh, int32_t count) {
    point.y = groundprobe_water_height();
    ParticleEmitter* drops = fx_drips_new(&point, spread);
    if (drops == nullptr) {
        return;
    }
    particle_emitter_set_velocity_range(drops, -horizontal, upLow, -horizontal, horizontal, upHigh, horizontal);
    particle_emitter_spawn(drops, count);
}

// After every step, a silent one too.
void StepReaction(SurfaceSound* record, int32_t kind) {
    const bool inWater = IsWater(kind);
    const bool underwater = player_is_underwater();
    if (inWater) {
        player_water_ripple(RippleKind(2));
        const float spread = math_remap_clamped(player_horizontal_speed(), 0.0f, 500.0f, 70.0f, 250.0f);
        Vec3f foot;
        player_point_get(sStepPoint, &foot);
        Drops(foot, 8.0f, spread, 300.0f, 350.0f, 5);
    }
    switch (player_transform_get_fwd()) {
        case kPumpkin:
            if (kind == kMetalKind) {
                surface_sound_play(record, kMetalKind);
            }
            surface_sound_play(record, inWater || underwater ? kWaterStepKind : kPlainStepKind);
            break;
        case kWalrus:
            surface_sound_play(record, inWater ? kWaterKind : underwater ? kUnderwaterStepKind : kPlainStepKind);
            break;
        default:
            break;
    }
}

// Before the landing's own sound; only for kinds that have one.
void LandingReaction(SurfaceSound*, int32_t kind) {
    const bool inWater = IsWater(kind) || player_is_underwater();
    if (inWater) {
        player_water_ripple(RippleKind(1));
        Vec3f at;
        player_pos_get(&at);
        Drops(at, 25.0f, 350.0f, 300.0f, 500.0f, 10);
    }
    const int32_t form = player_transform_get_fwd();
    if (form == kPumpkin || form == kWalrus || form == kCroc) {
        sfx_play_packed(inWater ? Packed(16, 12992, 920) : Packed(47, 8000, 1432));
    }
}

void Step(int32_t point) {
    Refresh();
    sStepPoint = point;
    const int32_t movement = player_movement_class();
    if (movement == 6 || movement == 8 || movement == 9) {
        surface_sound_step_pitch(sRecord, kTrotPitch);
    } else {
        surface_sound_step(sRecord);
    }
}

} // namespace

void transform_fx_create(void) {
    surface_sound_free(sRecord);
    sRecord = surface_sound_new();
    surface_sound_set_kind_callback(sRecord, LandingReaction);
    surface_sound_set_play_callback(sRecord, StepReaction);
}

void transform_fx_update(void) {
    surface_sound_free(sRecord);
    sRecord = nullptr;
}

void transform_fx_free(void) {
    if (sRecord != nullptr) {
        sRecord = static_cast<SurfaceSound*>(stub_identity(sRecord));
    }
}

void transform_fx_trigger_at(float phase, int32_t point) {
    if (sRecord != nullptr && player_anim_crossed(phase)) {
        Step(point);
    }
}

void transform_fx_trigger(float phase, int32_t point) {
    if (sRecord != nullptr && player_anim_crossed(phase)) {
        Refresh();
        sStepPoint = point;
        surface_sound_step_silent(sRecord);
    }
}

void transform_fx_start(int32_t point) {
    if (sRecord != nullptr) {
        Step(point);
    }
}

void transform_fx_stop(void) {
    if (sRecord != nullptr) {
        Refresh();
        surface_sound_enable(sRecord);
    }
}

void transform_fx_stop_now(void) {
    if (sRecord != nullptr) {
        Refresh();
        surface_sound_disable(sRecord);
    }
}
