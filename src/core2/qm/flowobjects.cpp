// The starting area's flow objects: small models that swarm after points travelling
// back and forth along the spline paths at the map's marker props 49 to 53. Each path
// carries one emitter, which releases up to 20 elements while the player is near;
// every element steers after its emitter with a random wander offset.
#include "core1/math_trig.h"
#include "core1/vec3.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/ch/splinepath.h"
#include "core2/level/overlay.h"
#include "core2/map/gsworld.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/qm/startarea.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/splineops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Init puts an emitter on each path it finds and update then makes two passes: Travel for each
// emitter, then Move for each element whose emitter is near. Travel may append to sElements
// through Release, so no reference into that vector may be held across it. An element is known by
// its index: its marker's slot number is its place in sElements, by which the draw routine finds
// it again. A null sModel means the module is off, and update, draw and free then do nothing.
constexpr int32_t kFirstPathMarker = 49;
constexpr int32_t kLastPathMarker = 53;
constexpr int32_t kElementModel = 2172;
constexpr int32_t kSpareModel = 1980;
constexpr int32_t kElementMarkerKind = 70;
constexpr int32_t kElementsPerEmitter = 20;
constexpr float kNearDistance = 2000.0f;
constexpr int32_t kPlaying = 2;

// Steering writes the three factors and Move turns them into speeds. The emitter field is an index
// into sEmitters, and wander is added to that emitter's position to give the element a target of
// its own.
struct FlowElement {
    ActorMarker* marker;
    int32_t emitter;
    Vec3f position;
    float yaw;
    float size;
    float forwardSpeed;
    float verticalSpeed;
    Vec3f wander;
    float turnFactor;
    float forwardFactor;
    float verticalFactor;
};

void* sModel = nullptr;
void* sSpareModel = nullptr;
std::vector<FlowEmitter> sEmitters;
std::vector<FlowElement> sElements;

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void PathPoint(FlowEmitter& emitter) {
    path_spline_point_clamped(splinepath_get(emitter.path), emitter.t, &emitter.position);
}

void Release(FlowEmitter& emitter, int32_t index) {
    FlowElement element = {};
    element.emitter = index;
    element.position = emitter.position;
    // Size also sets agility: Move scales its gains by 3 - size, so an element of size 1 gains
    // speed twice as fast as one of size 2.
    element.size = rand_range(1.0f, 2.0f);
    element.wander.x = rand_range(-100.0f, 100.0f);
    element.wander.y = rand_range(-100.0f, 100.0f);
    element.wander.z = rand_range(-100.0f, 100.0f);
    element.marker = marker_new_at(&element.position, overlay11_flow_element_draw, true, kElementMarkerKind);
    // Without a marker the element is dropped and spawnsLeft stays as it was, so Travel tries
    // again after the next spawn delay.
    if (element.marker == nullptr) {
        return;
    }
    element.marker->slotWord &= ~MARKER_COLLIDABLE;
    // The slot is the index the element is about to get, so it must be read before push_back.
    // Elements are only appended until the whole list is cleared, which keeps the number right.
    marker_actor_slot_set(element.marker, static_cast<int32_t>(sElements.size()));
    sElements.push_back(element);
    emitter.spawnsLeft--;
}

void Travel(FlowEmitter& emitter, int32_t index, const Vec3f& player, float dt) {
    const Vec3f away = { emitter.position.x - player.x, emitter.position.y - player.y, emitter.position.z - player.z };
    // Out of range the whole emitter stands still: its timers stop, it releases nothing, and its
    // elements are neither moved nor drawn.
    emitter.nearPlayer = Length(away) < kNearDistance ? 1 : 0;
    if (!emitter.nearPlayer) {
        return;
    }
    if (emitter.spawnsLeft > 0) {
        emitter.spawnTimer -= dt;
        if (emitter.spawnTimer <= 0.0f) {
            emitter.spawnTimer = rand_range(0.01f, 0.2f);
            Release(emitter, index);
        }
    }
    emitter.speed = rand_range(0.0f, 10000.0f);
    emitter.backStepTimer -= dt;
    if (emitter.backStepTimer <= 0.0f) {
        emitter.backStepTimer = rand_range(10.0f, 20.0f);
        // Near the start of the path the step back is left out, so it cannot bring t below 0. The
        // timer restarts either way.
        if (emitter.t > 0.05f) {
            emitter.t -= 0.05f;
        }
    }
    emitter.directionTimer -= dt;
    if (emitter.directionTimer <= 0.0f) {
        // Runs and rests take turns. While direction is 0 the advance below is 0 too, but spawning
        // and back steps go on.
        if (emitter.direction != 0) {
            emitter.direction = 0;
            emitter.directionTimer = rand_range(5.0f, 10.0f);
        } else {
            emitter.direction = rand_range(0.0f, 1.0f) >= 0.5f ? 1 : -1;
            emitter.directionTimer = rand_range(20.0f, 40.0f);
        }
    }
    const float advanced = path_spline_advance(splinepath_get(emitter.path), emitter.t,
                                               static_cast<float>(emitter.direction) * emitter.speed * dt);
    emitter.t = overlay11_flow_wrap_t(advanced);
    PathPoint(emitter);
}

// Steering runs first because it sets the factors used here. For size 1, g is 2; with
// forwardFactor 1 and dt 0.05 an element at rest gains 10, and drag leaves 9.5. Repeated, the
// speed levels off at 190.
void Move(FlowElement& element, float dt) {
    overlay11_flow_element_steer(&element);
    const float g = 3.0f - element.size;
    element.forwardSpeed += g * element.forwardFactor * 100.0f * dt;
    element.yaw += g * element.turnFactor * 180.0f * dt;
    if (element.forwardSpeed > 0.0f) {
        element.forwardSpeed = std::max(element.forwardSpeed - element.forwardSpeed * dt, 0.0f);
    }
    const float v = element.verticalSpeed + g * element.verticalFactor * 20.0f * dt;
    element.verticalSpeed = v - v * dt;
    // Forward is negative x before the yaw is applied. Steering builds its heading the same way,
    // and the two must agree or elements would fly away from their target.
    const Vec3f ahead = { -element.forwardSpeed * dt, 0.0f, 0.0f };
    Vec3f step;
    vec3f_rotate_y_deg(&step, &ahead, element.yaw);
    element.position.x += step.x;
    element.position.y += step.y + element.verticalSpeed * dt;
    element.position.z += step.z;
    marker_position_set(&element.position, element.marker);
}

} // namespace

float overlay11_flow_wrap_t(float t) {
    if (t < 0.0f) {
        t = 1.0f - t;
    }
    if (t >= 1.0f) {
        t -= 1.0f;
    }
    return t;
}

void overlay11_flow_objects_init(void) {
    bool anyPath = false;
    for (int32_t marker = kFirstPathMarker; marker <= kLastPathMarker; marker++) {
        anyPath = anyPath || splinepath_get_at_marker(marker) != nullptr;
    }
    if (!anyPath) {
        sModel = nullptr;
        return;
    }
    sModel = asset_fetch_model(kElementModel);
    sSpareModel = asset_fetch_model(kSpareModel);
    sEmitters.clear();
    sElements.clear();
    sEmitters.reserve(2);
    sElements.reserve(2);
    for (int32_t marker = kFirstPathMarker; marker <= kLastPathMarker; marker++) {
        const int32_t path = splinepath_find_at_marker(marker);
        if (path < 0) {
            continue;
        }
        FlowEmitter emitter = {};
        emitter.direction = 1;
        emitter.spawnsLeft = kElementsPerEmitter;
        emitter.speed = 1000.0f;
        emitter.path = path;
        emitter.directionTimer = 10.0f;
        emitter.backStepTimer = 20.0f;
        emitter.spawnTimer = 0.01f;
        // The position must be set here, since Travel measures the player's distance from it
        // before it first moves the emitter.
        PathPoint(emitter);
        sEmitters.push_back(emitter);
    }
}

void overlay11_flow_objects_update(void) {
    if (sModel == nullptr || gsworld_state_get() != kPlaying) {
        return;
    }
    const float dt = frametime_delta();
    Vec3f player;
    player_pos_get(&player);
    for (size_t n = 0; n < sEmitters.size(); n++) {
        Travel(sEmitters[n], static_cast<int32_t>(n), player, dt);
    }
    for (FlowElement& element : sElements) {
        if (sEmitters[static_cast<size_t>(element.emitter)].nearPlayer) {
            Move(element, dt);
        }
    }
}

void overlay11_flow_objects_free(void) {
    if (sModel == nullptr) {
        return;
    }
    for (FlowElement& element : sElements) {
        marker_free(element.marker);
    }
    asset_release(sModel);
    asset_release(sSpareModel);
    sEmitters.clear();
    sElements.clear();
    sModel = nullptr;
}

void overlay11_flow_element_steer(void* record) {
    auto& element = *static_cast<FlowElement*>(record);
    const FlowEmitter& emitter = sEmitters[static_cast<size_t>(element.emitter)];
    Vec3f d = { emitter.position.x + element.wander.x - element.position.x,
                emitter.position.y + element.wander.y - element.position.y,
                emitter.position.z + element.wander.z - element.position.z };
    d.x += rand_range(-40.0f, 40.0f);
    // Unlike the jitter on d, which lasts one frame, this change stays: the offset drifts at
    // random within 100 either way.
    element.wander.x = std::clamp(element.wander.x + rand_range(-40.0f, 40.0f), -100.0f, 100.0f);
    d.y += rand_range(-40.0f, 40.0f);
    d.z += rand_range(-40.0f, 40.0f);
    element.wander.z = std::clamp(element.wander.z + rand_range(-40.0f, 40.0f), -100.0f, 100.0f);
    const float length = Length(d);
    // Full throttle from 200 units outward, 0.25 at 50.
    element.forwardFactor = std::min(length / 200.0f, 1.0f);
    const Vec3f back = { -1.0f, 0.0f, 0.0f };
    Vec3f heading;
    vec3f_rotate_y_deg(&heading, &back, element.yaw);
    if (length > 0.0f) {
        d = { d.x / length, d.y / length, d.z / length };
    }
    float turn;
    // A negative dot product means the target lies behind. The sine used below would be near 0 for
    // a target straight behind, so the element turns by a random positive amount at low throttle
    // until the target is ahead.
    if (heading.x * d.x + heading.y * d.y + heading.z * d.z < 0.0f) {
        element.forwardFactor = rand_range(0.1f, 0.3f);
        turn = rand_range(0.5f, 1.0f);
    } else {
        turn = vec2f_sin_between(heading.x, heading.z, d.x, d.z) * rand_range(0.1f, 1.0f);
    }
    element.turnFactor = std::clamp(turn, -1.0f, 1.0f);
    if (d.y != 0.0f) {
        element.verticalFactor = std::clamp(d.y / 10.0f, -1.0f, 1.0f);
    }
}

void overlay11_flow_element_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    const int32_t index = marker_slot_get(marker);
    if (index < 0 || static_cast<size_t>(index) >= sElements.size() || sModel == nullptr) {
        return;
    }
    const FlowElement& element = sElements[static_cast<size_t>(index)];
    if (!sEmitters[static_cast<size_t>(element.emitter)].nearPlayer) {
        return;
    }
    const Vec3f rotation = { 0.0f, element.yaw, 0.0f };
    model_draw_mode_set(2);
    model_draw(gfx, mtx, &element.position, &rotation, element.size * 0.1f, nullptr, sModel);
}

int32_t overlay11_flow_emitters_count(void) {
    return static_cast<int32_t>(sEmitters.size());
}

// The pointer leads into the vector's storage, so it is good only until the next init or free.
const FlowEmitter* overlay11_flow_emitter_get(int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < sEmitters.size() ? &sEmitters[static_cast<size_t>(n)] : nullptr;
}

int32_t overlay11_flow_elements_count(void) {
    return static_cast<int32_t>(sElements.size());
}
