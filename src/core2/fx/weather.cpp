// The weather records, their per-frame update and their draw.
#include "core2/fx/weather.h"

#include "core1/init.h"
#include "core1/mtxstack.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/assetfetch.h"
#include "core2/frametime.h"
#include "core2/fx/effects.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_fog.h"
#include "core2/sprite/spritedraw.h"
#include "core2/rand.h"
#include "core2/vtxlist.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/ResourceHelpers.h"

#include <cmath>
#include <memory>

namespace {

constexpr int32_t kLeafModels[] = { 2201, 2202, 2203, 2204 };
constexpr int32_t kDropModel = 2200;
constexpr int32_t kSnowModel = 2209;
constexpr float kSpawnInterval = 0.1f;
constexpr float kMinInterval = 0.01f;
constexpr float kFallBelow = 500.0f;
constexpr float kLeafReach = 1320.0f;
constexpr float kDropReach = 1210.0f;
constexpr float kFlakeReach = 1300.0f;
constexpr float kSnowFloorBelow = 300.0f;
constexpr float kFlakeSpan = 17000.0f;
constexpr float kFlakeLowest = -200.0f;

constexpr int32_t kRainSound = 190;
constexpr int32_t kHookSnowDepth = 56;
constexpr int32_t kHookSnowFacing = 55;
constexpr uint32_t kPushLoadModelMatrix = 0x01060040;
constexpr uint32_t kPopMatrix = 0xBD000000;
constexpr uint32_t kSetGeometryMode = 0xB7000000;
constexpr uint32_t kCallList = 0x06000000;
constexpr uint32_t kZBuffer = 1;
constexpr uint32_t kSnowRenderMode = 0x0F0A4010;

constexpr char kLeafScope[] = "weather_leaf";
constexpr char kRainScope[] = "weather_rain";
constexpr char kSnowScope[] = "weather_snow";

// Where a new particle starts, relative to the player.
struct Placement {
    float heightMin, heightMax;
    float distanceMin, distanceMax;
    float spread;
    float nearLimit;
    float raiseStep;
    int32_t raiseCount;
};
constexpr Placement kLeafPlacement = { 200.0f, 500.0f, 50.0f, 1200.0f, 70.0f, 600.0f, 100.0f, 10 };
constexpr Placement kRainPlacement = { 200.0f, 300.0f, 50.0f, 1100.0f, 70.0f, 550.0f, 100.0f, 10 };
constexpr Placement kSnowPlacement = { 200.0f, 400.0f, 100.0f, 1300.0f, 70.0f, 650.0f, 200.0f, 5 };
constexpr float kStillMovement = 5.0f;
constexpr float kSnowStillSpread = 100.0f;

struct LeafParticle {
    void* model;
    Vec3f position;
    Vec3f velocity;
    Vec3f rotation;
    Vec3f spin;
    bool drawn;
};

struct RainDrop {
    Vec3f position;
    Vec3f velocity;
    bool drawn;
};

struct SnowFlake {
    Vec3f position;
    Vec3f velocity;
    int32_t serial;
};

// The player's place last frame and how far they moved since.
struct Movement {
    Vec3f previous;
    Vec3f delta;
};

// A fixed room of particles; removal keeps the order unless asked to move the last
// particle into the gap.
template <typename T, int32_t N> struct Particles {
    T items[N];
    int32_t count = 0;

    T* Add() {
        return count < N ? &items[count++] : nullptr;
    }
    void RemoveKeepingOrder(int32_t i) {
        for (int32_t k = i; k + 1 < count; k++) {
            items[k] = items[k + 1];
        }
        count--;
    }
    void RemoveByLast(int32_t i) {
        items[i] = items[--count];
    }
};

} // namespace

struct WeatherLeaves {
    Movement movement;
    int32_t checkIndex = 0;
    Particles<LeafParticle, WEATHER_LEAVES_MAX> leaves;
    int16_t maximum = WEATHER_LEAVES_MAX;
    uint8_t state = WEATHER_IDLE;
    void* models[4] = {};
    uint8_t nextModel = 0;
    float spawnTimer = kSpawnInterval;
};

struct WeatherRain {
    int32_t loopSound = 0;
    Movement movement;
    uint8_t checkIndex = 0;
    Particles<RainDrop, WEATHER_RAIN_MAX> drops;
    int32_t maximum = WEATHER_RAIN_MAX;
    int32_t state = WEATHER_IDLE;
    void* model = nullptr;
    float spawnTimer = kSpawnInterval;
    uint8_t phase = 0;
    float elapsed = 0.0f;
    float interval = kSpawnInterval;
    float durations[4] = {};
};

namespace {

struct WeatherSnow {
    Movement movement;
    int32_t state = WEATHER_IDLE;
    Particles<SnowFlake, WEATHER_SNOW_MAX> flakes;
};

std::unique_ptr<WeatherLeaves> sLeaves;
std::unique_ptr<WeatherRain> sRain;
std::unique_ptr<WeatherSnow> sSnow;
int32_t sSnowCheckIndex;
int32_t sFlakeSerial;
void* sSnowModel;

Vec3f Player() {
    Vec3f p;
    player_pos_get(&p);
    return p;
}

void Record(Movement& m, const Vec3f& player) {
    m.delta = { player.x - m.previous.x, player.y - m.previous.y, player.z - m.previous.z };
    m.previous = player;
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float DistanceTo(const Vec3f& a, const Vec3f& b) {
    return Length({ a.x - b.x, a.y - b.y, a.z - b.z });
}

float CameraYaw() {
    Vec3f rotation;
    viewport_rotation_get(&rotation);
    return rotation.y;
}

// A start point above and ahead of the camera (or anywhere around a player standing
// still when stillYaw), raised out of sight when it is near.
Vec3f Place(const Placement& p, const Movement& m, bool stillYaw, bool snow) {
    const float h = rand_range(p.heightMin, p.heightMax);
    const float d = rand_range(p.distanceMin, p.distanceMax);
    const Vec3f& mv = m.delta;
    const float squared = mv.x * mv.x + mv.y * mv.y + mv.z * mv.z;
    float yaw;
    if (snow) {
        const float spread = squared < kStillMovement * kStillMovement ? kSnowStillSpread : p.spread;
        yaw = CameraYaw() + rand_range(-spread, spread);
    } else if (stillYaw && std::sqrt(squared) < kStillMovement) {
        yaw = rand_range(0.0f, 360.0f);
    } else {
        yaw = CameraYaw() + rand_range(-p.spread, p.spread);
    }
    const Vec3f offset = { 0.0f, h, -d };
    Vec3f turned;
    vec3f_rotate_y_deg(&turned, &offset, yaw);
    const Vec3f player = Player();
    Vec3f at = { player.x + turned.x, player.y + turned.y, player.z + turned.z };
    if (d < p.nearLimit) {
        for (int32_t k = 0; k < p.raiseCount && viewport_point_below_top_plane(at.x, at.y - 10.0f, at.z); k++) {
            at.y += p.raiseStep;
        }
    }
    return at;
}

void Add(Vec3f& a, const Vec3f& b, float scale) {
    a.x += b.x * scale;
    a.y += b.y * scale;
    a.z += b.z * scale;
}

// Advances the distance-check index and answers it; -1 when there is nothing to check.
template <typename Index> int32_t NextCheck(Index& index, int32_t count) {
    index = static_cast<Index>(index + 1);
    if (static_cast<int32_t>(index) >= count) {
        index = 0;
    }
    return count > 0 ? static_cast<int32_t>(index) : -1;
}

void LeavesUpdate(WeatherLeaves& w, bool covered) {
    const float dt = frametime_delta();
    const Vec3f player = Player();
    Record(w.movement, player);
    auto& leaves = w.leaves;
    if (covered) {
        leaves.count = 0;
    }
    for (int32_t i = 0; i < leaves.count;) {
        LeafParticle& leaf = leaves.items[i];
        Add(leaf.position, leaf.velocity, dt);
        leaf.velocity.x += rand_range(-400.0f, 400.0f) * dt;
        leaf.velocity.z += rand_range(-400.0f, 400.0f) * dt;
        Add(leaf.rotation, leaf.spin, dt);
        leaf.spin.x += rand_range(-300.0f, 300.0f) * dt;
        leaf.spin.y += rand_range(-300.0f, 300.0f) * dt;
        leaf.spin.z += rand_range(-300.0f, 300.0f) * dt;
        if (leaf.position.y < player.y - kFallBelow && !leaf.drawn) {
            leaves.RemoveKeepingOrder(i);
        } else {
            i++;
        }
    }
    const int32_t check = NextCheck(w.checkIndex, leaves.count);
    if (check >= 0 && DistanceTo(leaves.items[check].position, player) > kLeafReach) {
        leaves.RemoveKeepingOrder(check);
    }
    w.spawnTimer -= dt;
    if (w.spawnTimer > 0.0f) {
        return;
    }
    if (w.state == WEATHER_ON && !covered && leaves.count < w.maximum) {
        const Vec3f at = Place(kLeafPlacement, w.movement, true, false);
        LeafParticle* leaf = leaves.Add();
        w.nextModel = static_cast<uint8_t>((w.nextModel + 1) % 4);
        leaf->model = w.models[w.nextModel];
        leaf->position = at;
        leaf->velocity = { 0.0f, -100.0f, 0.0f };
        leaf->rotation = { 0.0f, 0.0f, 0.0f };
        leaf->spin = { rand_range(-300.0f, 300.0f), rand_range(-300.0f, 300.0f), rand_range(-300.0f, 300.0f) };
        leaf->drawn = false;
    }
    w.spawnTimer = kSpawnInterval;
}

void RainSound(WeatherRain& w) {
    if (w.drops.count == 0) {
        if (w.loopSound != 0) {
            sfx_source_stop(w.loopSound);
            w.loopSound = 0;
        }
        return;
    }
    if (w.loopSound != 0) {
        return;
    }
    const int32_t source = sfx_source_new(kRainSound);
    w.loopSound = source;
    sfx_source_set_pitch_range(source, 0.95f, 1.05f, 0.01f);
    sfx_source_set_envelope(source, 3.0f, 12960000.0f, 0.0f);
    sfx_source_set_water_mode(source, 2);
    sfx_source_set_volumes(source, 5000, 6000, 5);
}

// The cycle's spawn interval after dt more seconds of it.
void RainCycle(WeatherRain& w, float dt) {
    if (w.phase == 0) {
        return;
    }
    w.elapsed += dt;
    if (w.elapsed >= w.durations[w.phase - 1]) {
        w.phase = static_cast<uint8_t>(w.phase % 4 + 1);
        w.elapsed = 0.0f;
    }
    float interval = kMinInterval;
    if (w.phase == 1) {
        interval = 0.1f * (1.0f - w.elapsed / w.durations[0]);
    } else if (w.phase == 3) {
        interval = 0.1f * w.elapsed / w.durations[2];
    }
    w.interval = interval <= kMinInterval || !std::isfinite(interval) ? kMinInterval : interval;
}

void RainUpdate(WeatherRain& w, bool covered) {
    const float dt = frametime_delta();
    const Vec3f player = Player();
    Record(w.movement, player);
    auto& drops = w.drops;
    if (covered) {
        drops.count = 0;
    }
    RainSound(w);
    for (int32_t i = 0; i < drops.count;) {
        RainDrop& drop = drops.items[i];
        Add(drop.position, drop.velocity, dt);
        if (drop.position.y < player.y - kFallBelow && !drop.drawn) {
            drops.RemoveKeepingOrder(i);
        } else {
            i++;
        }
    }
    const int32_t check = NextCheck(w.checkIndex, drops.count);
    if (check >= 0 && DistanceTo(drops.items[check].position, player) > kDropReach) {
        drops.RemoveKeepingOrder(check);
    }
    RainCycle(w, dt);
    w.spawnTimer -= dt;
    if (w.spawnTimer > 0.0f) {
        return;
    }
    if (w.state == WEATHER_ON && !covered && w.phase != 4 && drops.count < w.maximum) {
        const Vec3f at = Place(kRainPlacement, w.movement, true, false);
        RainDrop* drop = drops.Add();
        drop->position = at;
        drop->velocity = { 0.0f, rand_range(-1600.0f, -1500.0f), 0.0f };
        drop->drawn = false;
    }
    w.spawnTimer = w.phase != 0 ? w.interval : kMinInterval;
}

void SnowUpdate(WeatherSnow& w, bool covered) {
    auto& flakes = w.flakes;
    if (covered) {
        flakes.count = 0;
        return;
    }
    const float dt = frametime_delta();
    const Vec3f player = Player();
    Record(w.movement, player);
    const bool evenFrame = (game_frame_count() & 1) == 0;
    for (int32_t i = 0; i < flakes.count; i++) {
        SnowFlake& flake = flakes.items[i];
        Add(flake.position, flake.velocity, dt);
        (evenFrame ? flake.velocity.x : flake.velocity.z) += rand_range(-15.0f, 15.0f);
    }
    const int32_t check = NextCheck(sSnowCheckIndex, flakes.count);
    if (check >= 0 && DistanceTo(flakes.items[check].position, player) > kFlakeReach) {
        flakes.RemoveByLast(check);
    }
    if (w.state == WEATHER_ON && flakes.count < WEATHER_SNOW_MAX) {
        const Vec3f at = Place(kSnowPlacement, w.movement, false, true);
        SnowFlake* flake = flakes.Add();
        flake->position = at;
        flake->velocity = { 0.0f, rand_range(-150.0f, -50.0f), 0.0f };
        flake->serial = ++sFlakeSerial;
    }
}

template <typename T, int32_t N> void DrawModels(Particles<T, N>& set, const char* scope, Gfx** gfx, Mtx** mtx,
                                                 void* (*modelOf)(const T&), Vec3f (*rotationOf)(const T&)) {
    for (int32_t i = 0; i < set.count; i++) {
        T& item = set.items[i];
        FrameInterpolation_RecordOpenChild(scope, static_cast<uint64_t>(i));
        model_draw_mode_set(2);
        const Vec3f rotation = rotationOf(item);
        item.drawn = model_draw(gfx, mtx, &item.position, &rotation, 1.0f, nullptr, modelOf(item)) != nullptr;
        FrameInterpolation_RecordCloseChild();
    }
}

void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// The snow's fixed lists: its pipeline set-up and its render mode.
struct SnowLists {
    Gfx setup[4];
    Gfx renderMode[2];
};

const SnowLists& Lists() {
    static SnowLists lists = [] {
        SnowLists l {};
        GfxPipeSync(&l.setup[0]);
        GfxSetOtherModeH(&l.setup[1], 23, 1, 1u << 23);
        GfxSetOtherModeH(&l.setup[2], 20, 2, 1u << 20);
        GfxEndList(&l.setup[3]);
        GfxSetOtherModeL(&l.renderMode[0], 3, 29, kSnowRenderMode);
        GfxEndList(&l.renderMode[1]);
        return l;
    }();
    return lists;
}

void SnowDraw(WeatherSnow& w, Gfx** gfx, Mtx** mtx) {
    auto& flakes = w.flakes;
    void* model = sSnowModel;
    void* vertices = model_vertex_block_get(model);
    void* textures = model_texture_block_get(model);
    void* list = model_dlist_block_get(model);
    if (flakes.count == 0 || vertices == nullptr || textures == nullptr || list == nullptr) {
        return;
    }
    Vec3f pivot;
    float unusedRadius;
    collision_sphere_get(vertices, &pivot, &unusedRadius);
    const float extent = vtxlist_get_extent(vertices);
    const int16_t textureCount = *static_cast<const int16_t*>(static_cast<const void*>(
        static_cast<const uint8_t*>(textures) + 4));
    const uint8_t* textureData = static_cast<const uint8_t*>(textures) + 8 + 16 * static_cast<int32_t>(textureCount);

    sprite_draw_state_reset();
    port_gfxSegment((*gfx)++, 1, static_cast<const uint8_t*>(vertices) + VTXLIST_HEADER_SIZE);
    port_gfxSegment((*gfx)++, 2, textureData);
    if (PortEnhancements_VanillaBehavior(kHookSnowDepth, true, gfx)) {
        Emit(gfx, kSetGeometryMode, kZBuffer);
    }
    const SnowLists& lists = Lists();
    Emit(gfx, kCallList, GfxPointerWord(lists.setup));
    port_gfxSegment((*gfx)++, 3, lists.renderMode);

    Vec3f camera;
    Vec3f rotation;
    viewport_position_get(&camera);
    viewport_rotation_get(&rotation);
    const float floor = Player().y - kSnowFloorBelow;
    for (int32_t i = 0; i < flakes.count;) {
        const SnowFlake& flake = flakes.items[i];
        const Vec3f r = { flake.position.x - camera.x, flake.position.y - camera.y, flake.position.z - camera.z };
        const bool shown = r.x > -kFlakeSpan && r.x < kFlakeSpan && r.z > -kFlakeSpan && r.z < kFlakeSpan &&
                           flake.position.y > kFlakeLowest && viewport_sphere_visible(&flake.position, extent);
        if (!shown) {
            if (flake.position.y < floor) {
                flakes.RemoveByLast(i);
                continue;
            }
            i++;
            continue;
        }
        FrameInterpolation_RecordOpenChild(kSnowScope, static_cast<uint64_t>(flake.serial));
        mtxstack_reset_translation(r.x, r.y, r.z);
        Vec3f centre;
        mtxstack_transform_point(&centre, &pivot);
        mtxstack_reset_translation(centre.x, centre.y, centre.z);
        if (PortEnhancements_VanillaBehavior(kHookSnowFacing, true, &rotation)) {
            mtxstack_rotate_y(rotation.y);
            mtxstack_rotate_x(rotation.x);
        }
        mtxstack_translate(-pivot.x, -pivot.y, -pivot.z);
        Mtx* slot = (*mtx)++;
        mtxstack_export(slot);
        Emit(gfx, kPushLoadModelMatrix, GfxPointerWord(slot));
        Emit(gfx, kCallList, GfxPointerWord(list));
        Emit(gfx, kPopMatrix, 0);
        FrameInterpolation_RecordCloseChild();
        i++;
    }
}

void* LeafModel(const LeafParticle& leaf) {
    return leaf.model;
}
Vec3f LeafRotation(const LeafParticle& leaf) {
    return leaf.rotation;
}
void* DropModel(const RainDrop&) {
    return sRain != nullptr ? sRain->model : nullptr;
}
Vec3f NoRotation(const RainDrop&) {
    return { 0.0f, 0.0f, 0.0f };
}

void Release(void*& model) {
    if (model != nullptr) {
        asset_release(model);
        model = nullptr;
    }
}

void StopLoopSound(WeatherRain& w) {
    if (w.loopSound != 0) {
        sfx_source_stop(w.loopSound);
        w.loopSound = 0;
    }
}

void FreeLeaves() {
    if (sLeaves != nullptr) {
        for (void*& model : sLeaves->models) {
            Release(model);
        }
        sLeaves.reset();
    }
}

void FreeRain() {
    if (sRain != nullptr) {
        StopLoopSound(*sRain);
        Release(sRain->model);
        sRain.reset();
    }
}

void FreeSnow() {
    if (sSnow != nullptr) {
        Release(sSnowModel);
        sSnow.reset();
    }
}

} // namespace

void weather_reset(void) {
    // A record the last map left behind is freed rather than forgotten.
    FreeLeaves();
    FreeRain();
}

void weather_free(void) {
    FreeLeaves();
    FreeRain();
    FreeSnow();
}

WeatherLeaves* weather_leaves_get(void) {
    if (sLeaves == nullptr) {
        sLeaves = std::make_unique<WeatherLeaves>();
        for (int32_t k = 0; k < 4; k++) {
            sLeaves->models[k] = asset_fetch(kLeafModels[k]);
        }
        sLeaves->movement.previous = Player();
    }
    return sLeaves.get();
}

WeatherRain* weather_rain_get(void) {
    if (sRain == nullptr) {
        sRain = std::make_unique<WeatherRain>();
        sRain->model = asset_fetch(kDropModel);
        sRain->movement.previous = Player();
    }
    return sRain.get();
}

void weather_snow_reset(void) {
    FreeSnow();
    sSnow = std::make_unique<WeatherSnow>();
    sSnow->movement.previous = Player();
    sSnowCheckIndex = 0;
    sSnowModel = asset_fetch(kSnowModel);
}

void weather_start_all(void) {
    weather_leaves_set_state(WEATHER_ON);
    weather_rain_set_state(WEATHER_ON);
    weather_snow_set_state(WEATHER_ON);
}

void weather_stop_all(void) {
    if (sLeaves != nullptr) {
        sLeaves->leaves.count = 0;
        sLeaves->state = WEATHER_STOPPED;
    }
    if (sRain != nullptr) {
        sRain->drops.count = 0;
        weather_rain_stop();
    }
    if (sSnow != nullptr) {
        sSnow->flakes.count = 0;
        sSnow->state = WEATHER_STOPPED;
    }
}

void weather_leaves_set_state(int32_t state) {
    if (sLeaves != nullptr) {
        sLeaves->state = static_cast<uint8_t>(state);
    }
}

void weather_rain_set_state(int32_t state) {
    if (sRain != nullptr) {
        sRain->state = state;
    }
}

void weather_snow_set_state(int32_t state) {
    if (sSnow != nullptr) {
        sSnow->state = state;
    }
}

void weather_rain_stop(void) {
    if (sRain == nullptr) {
        return;
    }
    sRain->state = WEATHER_STOPPED;
    if (sRain->loopSound != 0) {
        sfx_source_set_envelope_restart(sRain->loopSound, 0.0f, 0.0f, 3.0f);
        sRain->loopSound = 0;
    }
}

void weather_rain_cycle_set(float d1, float d2, float d3, float d4) {
    if (sRain == nullptr) {
        return;
    }
    sRain->durations[0] = d1;
    sRain->durations[1] = d2;
    sRain->durations[2] = d3;
    sRain->durations[3] = d4;
    sRain->phase = 1;
    sRain->elapsed = 0.0f;
    sRain->interval = kSpawnInterval;
}

void weather_update(void) {
    const bool covered = camera_is_under_surface();
    if (sLeaves != nullptr) {
        LeavesUpdate(*sLeaves, covered);
    }
    if (sRain != nullptr) {
        RainUpdate(*sRain, covered);
    }
    if (sSnow != nullptr) {
        SnowUpdate(*sSnow, covered);
    }
}

void weather_draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    if (sLeaves != nullptr) {
        DrawModels(sLeaves->leaves, kLeafScope, gfx, mtx, LeafModel, LeafRotation);
    }
    if (sRain != nullptr) {
        DrawModels(sRain->drops, kRainScope, gfx, mtx, DropModel, NoRotation);
    }
    if (sSnow != nullptr) {
        SnowDraw(*sSnow, gfx, mtx);
    }
}

int32_t weather_leaves_count(void) {
    return sLeaves != nullptr ? sLeaves->leaves.count : 0;
}
int32_t weather_rain_count(void) {
    return sRain != nullptr ? sRain->drops.count : 0;
}
int32_t weather_snow_count(void) {
    return sSnow != nullptr ? sSnow->flakes.count : 0;
}
int32_t weather_leaves_state(void) {
    return sLeaves != nullptr ? sLeaves->state : -1;
}
int32_t weather_rain_state(void) {
    return sRain != nullptr ? sRain->state : -1;
}
int32_t weather_snow_state(void) {
    return sSnow != nullptr ? sSnow->state : -1;
}
int32_t weather_rain_phase(void) {
    return sRain != nullptr ? sRain->phase : 0;
}
float weather_rain_interval(void) {
    return sRain != nullptr ? sRain->interval : 0.0f;
}
int32_t weather_rain_sound(void) {
    return sRain != nullptr ? sRain->loopSound : 0;
}

bool weather_leaf_position(int32_t n, Vec3f* out) {
    if (sLeaves == nullptr || n < 0 || n >= sLeaves->leaves.count) {
        return false;
    }
    *out = sLeaves->leaves.items[n].position;
    return true;
}
bool weather_drop_position(int32_t n, Vec3f* out) {
    if (sRain == nullptr || n < 0 || n >= sRain->drops.count) {
        return false;
    }
    *out = sRain->drops.items[n].position;
    return true;
}
bool weather_flake_position(int32_t n, Vec3f* out) {
    if (sSnow == nullptr || n < 0 || n >= sSnow->flakes.count) {
        return false;
    }
    *out = sSnow->flakes.items[n].position;
    return true;
}
