// The weather records, their life and their per-frame update.
#include "core2/fx/weather.h"
#include "core2/fx/weather_internal.h"

#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/nc/camera_fog.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>
#include <memory>

using weather::kSpawnInterval;
using weather::LeafParticle;
using weather::Movement;
using weather::Player;
using weather::RainDrop;
using weather::SnowFlake;

namespace {

// Runs leaves, rain and snow as three separate simulations, each behind a module-wide owning
// pointer that is null until its getter or reset makes it. Once a frame weather_update asks
// whether the camera is under a surface and hands the answer to the update of each existing
// record, which moves its particles, discards strays and then spawns at most one. Place picks the
// spawn points from the camera's yaw and the player's position. The draw reaches the same records
// through the weather namespace, and the drawn flags it writes hold back the removal of fallen
// leaves and drops.
constexpr int32_t kLeafModels[] = { 2201, 2202, 2203, 2204 };
constexpr int32_t kDropModel = 2200;
constexpr int32_t kSnowModel = 2209;
// Floor of the rain's spawn interval, and its fixed interval when no cycle runs. A frame longer
// than 0.01 s uses up the timer, so the rain then adds one drop per update.
constexpr float kMinInterval = 0.01f;
constexpr float kFallBelow = 500.0f;
// Larger than the farthest unraised leaf start: 1200 out and 500 up is 1300 away, so such a leaf
// is not discarded as soon as it spawns.
constexpr float kLeafReach = 1320.0f;
constexpr float kDropReach = 1210.0f;
constexpr float kFlakeReach = 1300.0f;

constexpr int32_t kRainSound = 190;


// Where a new particle starts, relative to the player.
struct Placement {
    float heightMin, heightMax;
    float distanceMin, distanceMax;
    // Half-angle in degrees to either side of the camera's yaw.
    float spread;
    // Only starts closer than this are tested against the top of the view and raised.
    float nearLimit;
    float raiseStep;
    // Bounds the raising: 10 steps of 100 for leaves and rain, 5 of 200 for snow, so 1000 units at
    // most in each case.
    int32_t raiseCount;
};
constexpr Placement kLeafPlacement = { 200.0f, 500.0f, 50.0f, 1200.0f, 70.0f, 600.0f, 100.0f, 10 };
constexpr Placement kRainPlacement = { 200.0f, 300.0f, 50.0f, 1100.0f, 70.0f, 550.0f, 100.0f, 10 };
constexpr Placement kSnowPlacement = { 200.0f, 400.0f, 100.0f, 1300.0f, 70.0f, 650.0f, 200.0f, 5 };
// Compared with the distance moved between two updates, not with a speed: at 30 updates a second
// it stands for 150 units a second.
constexpr float kStillMovement = 5.0f;
constexpr float kSnowStillSpread = 100.0f;

std::unique_ptr<WeatherLeaves> sLeaves;
std::unique_ptr<WeatherRain> sRain;
std::unique_ptr<WeatherSnow> sSnow;
// Kept outside the snow record, so weather_snow_reset has to zero it itself.
int32_t sSnowCheckIndex;
// Not restarted with a new snow record, so flakes of successive records get different serials. The
// draw uses them as interpolation keys.
int32_t sFlakeSerial;
void* sSnowModel;

// Runs once per update, before Place reads the delta. The delta must be taken before previous is
// overwritten, or it would always be zero.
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
        // Snow has no all-round case: a still player gets flakes up to 100 degrees to either side
        // of the view instead of 70.
        const float spread = squared < kStillMovement * kStillMovement ? kSnowStillSpread : p.spread;
        yaw = CameraYaw() + rand_range(-spread, spread);
    } else if (stillYaw && std::sqrt(squared) < kStillMovement) {
        yaw = rand_range(0.0f, 360.0f);
    } else {
        yaw = CameraYaw() + rand_range(-p.spread, p.spread);
    }
    // At yaw 0 the start lies along negative z. Turning about the y axis leaves the height h
    // unchanged.
    const Vec3f offset = { 0.0f, h, -d };
    Vec3f turned;
    vec3f_rotate_y_deg(&turned, &offset, yaw);
    const Vec3f player = Player();
    Vec3f at = { player.x + turned.x, player.y + turned.y, player.z + turned.z };
    if (d < p.nearLimit) {
        // Lifts a near start until the point 10 units beneath it is no longer below the view's top
        // plane, or the steps run out, so that it does not pop up in plain sight.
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
    // One particle is distance-checked per update, so 50 leaves take 50 updates to go round. The
    // wrap also covers a count that shrank since the last call: index 4 with 3 particles left
    // becomes 5, then 0.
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
        // A random walk on x and z only, scaled by the frame time: at 0.05 s each step is at most
        // 20 units a second. The fall speed stays at its initial 100.
        leaf.velocity.x += rand_range(-400.0f, 400.0f) * dt;
        leaf.velocity.z += rand_range(-400.0f, 400.0f) * dt;
        Add(leaf.rotation, leaf.spin, dt);
        leaf.spin.x += rand_range(-300.0f, 300.0f) * dt;
        leaf.spin.y += rand_range(-300.0f, 300.0f) * dt;
        leaf.spin.z += rand_range(-300.0f, 300.0f) * dt;
        // A leaf the last draw reported as drawn is kept however low it is. After a removal i
        // stays put, because the next leaf has moved into its slot.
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
    // The timer restarts in full even when the spawn is refused, so time spent at the limit or
    // under cover does not build up into a burst. At one leaf per 0.1 s, 50 are reached in about 5
    // s if none is removed.
    w.spawnTimer -= dt;
    if (w.spawnTimer > 0.0f) {
        return;
    }
    if (w.state == WEATHER_ON && !covered && leaves.count < w.maximum) {
        const Vec3f at = Place(kLeafPlacement, w.movement, true, false);
        // Add returns null when the array is full. The count test above rules that out as long as
        // maximum does not exceed WEATHER_LEAVES_MAX.
        LeafParticle* leaf = leaves.Add();
        // Advanced before use, so a new record's first leaf takes models[1] and the fourth wraps
        // round to models[0].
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
    // The loop follows the drops in the air, not the state: it ends once the last drop is gone,
    // and a nonzero loopSound keeps a second source from being started.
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
    // Phase 0 means no cycle was set; the interval is then left alone and RainUpdate uses
    // kMinInterval.
    if (w.phase == 0) {
        return;
    }
    w.elapsed += dt;
    if (w.elapsed >= w.durations[w.phase - 1]) {
        // Phases run from 1 to 4 and index durations as phase - 1; 4 % 4 + 1 leads back to 1.
        w.phase = static_cast<uint8_t>(w.phase % 4 + 1);
        w.elapsed = 0.0f;
    }
    float interval = kMinInterval;
    if (w.phase == 1) {
        // The interval shrinks as the rain thickens: 2.5 s into a 5 s phase gives 0.05 s, and from
        // 4.5 s on the floor of 0.01 s holds. Phase 3 runs the same ramp backwards.
        interval = 0.1f * (1.0f - w.elapsed / w.durations[0]);
    } else if (w.phase == 3) {
        interval = 0.1f * w.elapsed / w.durations[2];
    }
    // A phase of zero length divides 0 by 0 on the update that enters it; the finite test turns
    // that NaN into the floor.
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
    // Comes after the cover test so that clearing the drops silences the loop in the same update.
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
    // Advances under cover and while stopped too, so the rain resumes wherever the cycle has got
    // to by then.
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
    // Sideways drift alternates between x on even frames and z on odd ones. The step is per frame,
    // not scaled by the frame time.
    const bool evenFrame = (game_frame_count() & 1) == 0;
    for (int32_t i = 0; i < flakes.count; i++) {
        SnowFlake& flake = flakes.items[i];
        Add(flake.position, flake.velocity, dt);
        (evenFrame ? flake.velocity.x : flake.velocity.z) += rand_range(-15.0f, 15.0f);
    }
    const int32_t check = NextCheck(sSnowCheckIndex, flakes.count);
    // Only distance removes flakes here; those that fell too low are removed by the draw, which
    // knows whether they are visible.
    if (check >= 0 && DistanceTo(flakes.items[check].position, player) > kFlakeReach) {
        flakes.RemoveByLast(check);
    }
    // No timer: one flake per update until the limit, so an empty sky needs at least 100 updates
    // to fill.
    if (w.state == WEATHER_ON && flakes.count < WEATHER_SNOW_MAX) {
        const Vec3f at = Place(kSnowPlacement, w.movement, false, true);
        SnowFlake* flake = flakes.Add();
        flake->position = at;
        flake->velocity = { 0.0f, rand_range(-150.0f, -50.0f), 0.0f };
        flake->serial = ++sFlakeSerial;
    }
}

// Takes the pointer by reference and nulls it, so releasing the same slot again does nothing.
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
        // The record holds the only handle to the loop, so the sound has to be stopped before the
        // record is destroyed.
        StopLoopSound(*sRain);
        Release(sRain->model);
        sRain.reset();
    }
}

void FreeSnow() {
    if (sSnow != nullptr) {
        // The model pointer lives outside the record but shares its lifetime: both are made in
        // weather_snow_reset and dropped here.
        Release(sSnowModel);
        sSnow.reset();
    }
}

} // namespace

namespace weather {

WeatherLeaves* Leaves() {
    return sLeaves.get();
}
WeatherRain* Rain() {
    return sRain.get();
}
WeatherSnow* Snow() {
    return sSnow.get();
}
void* SnowModel() {
    return sSnowModel;
}
Vec3f Player() {
    Vec3f p;
    player_pos_get(&p);
    return p;
}

} // namespace weather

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
            sLeaves->models[k] = asset_fetch_model(kLeafModels[k]);
        }
        // Starting from the player's present place keeps the first delta from being measured from
        // the origin. The new record is idle, so nothing spawns until its state is set to on.
        sLeaves->movement.previous = Player();
    }
    return sLeaves.get();
}

WeatherRain* weather_rain_get(void) {
    if (sRain == nullptr) {
        sRain = std::make_unique<WeatherRain>();
        sRain->model = asset_fetch_model(kDropModel);
        sRain->movement.previous = Player();
    }
    return sRain.get();
}

void weather_snow_reset(void) {
    FreeSnow();
    sSnow = std::make_unique<WeatherSnow>();
    sSnow->movement.previous = Player();
    sSnowCheckIndex = 0;
    sSnowModel = asset_fetch_model(kSnowModel);
}

// Makes no records: the setters ignore a missing one, so only effects that were already created
// start.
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
        // Emptied as well as stopped, because RainSound would start a new loop for drops still in
        // the air.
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
        // The source is left to fade by itself. Forgetting its handle keeps a later StopLoopSound
        // from cutting the fade short.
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
    // Restarts the cycle from thickening even if one was running; the state is not touched.
    sRain->phase = 1;
    sRain->elapsed = 0.0f;
    sRain->interval = kSpawnInterval;
}

void weather_update(void) {
    // Asked once, so that all three effects agree on the cover within a frame.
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

// On false, out is left unwritten.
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
