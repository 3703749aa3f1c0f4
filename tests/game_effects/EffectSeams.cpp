#include "EffectSeams.h"

#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core2/nc/camera_fog.h"
#include "core2/actor/actor.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/sprite/spritedraw.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/CachedAssets.h"

#include <algorithm>

namespace effects_test {
namespace {

Seams sSeams;
int32_t sCullOverride = 0;
int32_t sAlpha = -1;
int32_t sMode = -1;
QZCollisionTri sFloorTri {};

} // namespace

Seams& Recorded() {
    return sSeams;
}

void Reset() {
    sSeams = Seams {};
    sCullOverride = 0;
    sAlpha = -1;
    sMode = -1;
}

void StartPlay() {
    Reset();
    rand_seed_reset();
    frametime_set_step(kDt);
    particle_set_update_enabled(0, WORLD_STATE_ACTIVE);
    particle_emitters_init();
}

void EndPlay() {
    particle_emitters_free_all();
    frametime_reset();
    particle_set_update_enabled(0, WORLD_STATE_INACTIVE);
}

} // namespace effects_test

// The wraps of the game's calls (the functions with C++ linkage by their mangled names).
extern "C" void __wrap_sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume) {
    effects_test::Recorded().sounds.push_back({ id, pitch, volume });
}

extern "C" const QZCollisionTri* __wrap_mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal,
                                                                uint32_t) {
    effects_test::Seams& s = effects_test::Recorded();
    s.collisionTests++;
    const float low = std::min(start->y, end->y);
    const float high = std::max(start->y, end->y);
    if (!s.mapFloor || s.mapFloorHeight < low || s.mapFloorHeight > high) {
        return nullptr;
    }
    end->y = s.mapFloorHeight;
    *normal = { 0.0f, 1.0f, 0.0f };
    return &effects_test::sFloorTri;
}

extern "C" void __wrap_model_draw_alpha_set(int32_t alpha) {
    effects_test::sAlpha = alpha;
}

extern "C" void __wrap_model_draw_mode_set(int32_t mode) {
    effects_test::sMode = mode;
}

extern "C" void* __wrap_model_draw(Gfx**, Mtx**, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f*, void* model) {
    // As the game's: no model (and no asset id) draws nothing.
    if (model == nullptr) {
        effects_test::sAlpha = -1;
        effects_test::sMode = -1;
        return nullptr;
    }
    effects_test::Recorded().models.push_back(
        { *position, *rotation, scale, effects_test::sAlpha, effects_test::sMode });
    effects_test::sAlpha = -1;
    effects_test::sMode = -1;
    return model;
}

extern "C" void __wrap__Z33sprite_viewport_set_cull_overridei(int32_t on) {
    effects_test::sCullOverride = on;
}

extern "C" void __wrap__Z28sprite_viewport_draw_rotatedPP3GfxPP3MtxPP3VtxP15SpriteDrawStateibPK5Vec3fSC_f(
    Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t frame, bool, const Vec3f* position, const Vec3f* scale, float roll) {
    effects_test::Recorded().sprites.push_back({ false, frame, *position, *scale, roll, effects_test::sCullOverride });
    effects_test::sCullOverride = 0;
}

extern "C" void __wrap__Z19sprite_quad_draw_3dPP3GfxPP3MtxPP3VtxP15SpriteDrawStateibPK5Vec3fSC_SC_(
    Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t frame, bool, const Vec3f* position, const Vec3f* rotation,
    const Vec3f* scale) {
    effects_test::Recorded().sprites.push_back(
        { true, frame, *position, *scale, rotation->x, effects_test::sCullOverride });
    effects_test::sCullOverride = 0;
}

// Models come through the port's asset cache, as the game's do, so that the model
// check sees them: a test's given bytes, else a stand-in whose header is zeros (readers
// of its blocks find none), each kept at one address while it stays the same.
extern "C" void* __real_asset_fetch(int32_t assetId);
extern "C" void* __wrap_asset_fetch(int32_t assetId) {
    static const std::vector<uint8_t> sBlank(64, 0);
    effects_test::Seams& seams = effects_test::Recorded();
    seams.modelsFetched.push_back(assetId);
    const auto given = seams.givenModels.find(assetId);
    qztest::ServeModel(static_cast<uint32_t>(assetId), given != seams.givenModels.end() ? given->second : sBlank);
    return __real_asset_fetch(assetId);
}

extern "C" void* __wrap_asset_fetch_sprite(int32_t assetId, SpriteDrawState** state) {
    effects_test::Recorded().spritesFetched.push_back(assetId);
    *state = nullptr;
    return nullptr;
}

extern "C" void __wrap_player_pos_get(Vec3f* out) {
    *out = effects_test::Recorded().playerPosition;
}

extern "C" uint32_t __wrap_groundprobe_floor_flags(void) {
    return effects_test::Recorded().floorFlags;
}

extern "C" float __wrap_groundprobe_water_height(void) {
    return effects_test::Recorded().waterHeight;
}

extern "C" bool __wrap_player_anim_crossed(float phase) {
    return phase == effects_test::Recorded().crossedPhase;
}

extern "C" float __wrap_player_facing_get(void) {
    return effects_test::Recorded().playerFacing;
}

extern "C" float __wrap_player_floor_height_get(void) {
    return effects_test::Recorded().playerFloorHeight;
}

extern "C" void __wrap_fx_puff_spawn(const Vec3f* position, const Vec3f* velocity, float startSize, float endSize) {
    effects_test::Recorded().puffs.push_back({ *position, *velocity, startSize, endSize });
}

extern "C" void __wrap__Z12actor_removeP11ActorMarker(ActorMarker* marker) {
    effects_test::Recorded().removedMarkers.push_back(marker);
}

extern "C" int32_t __wrap_map_current_id(void) {
    return effects_test::Recorded().currentMap;
}

extern "C" bool __wrap_camera_is_under_surface(void) {
    return effects_test::Recorded().cameraCovered;
}

extern "C" void __wrap_model_draw_two_colours_set(const int32_t first[4], const int32_t[4]) {
    effects_test::Recorded().primaryColours.push_back({ first[0], first[1], first[2], first[3] });
}

extern "C" int32_t __wrap_sfx_source_new(int32_t sound) {
    effects_test::Seams& s = effects_test::Recorded();
    const int32_t index = s.nextSource++;
    s.sources.push_back({ "new", index, static_cast<float>(sound), 0.0f, 0.0f });
    return index;
}

extern "C" void __wrap_sfx_source_stop(int32_t index) {
    effects_test::Recorded().sources.push_back({ "stop", index, 0.0f, 0.0f, 0.0f });
}

extern "C" void __wrap_sfx_source_set_envelope_restart(int32_t index, float attack, float sustain, float release) {
    effects_test::Recorded().sources.push_back({ "fade", index, attack, sustain, release });
}

extern "C" void __wrap_sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step) {
    effects_test::Recorded().sources.push_back({ "pitch", index, lower, upper, step });
}

extern "C" void __wrap_sfx_source_set_envelope(int32_t index, float attack, float sustain, float release) {
    effects_test::Recorded().sources.push_back({ "envelope", index, attack, sustain, release });
}

extern "C" void __wrap_sfx_source_set_water_mode(int32_t index, int32_t mode) {
    effects_test::Recorded().sources.push_back({ "water", index, static_cast<float>(mode), 0.0f, 0.0f });
}

extern "C" void __wrap_sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander) {
    effects_test::Recorded().sources.push_back(
        { "volumes", index, static_cast<float>(low), static_cast<float>(high), static_cast<float>(wander) });
}

extern "C" int32_t __wrap_game_frame_count(void) {
    return effects_test::Recorded().frameCount;
}
