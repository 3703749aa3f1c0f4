/*
 * Works out the near and far clip distances for the viewport's current view and keeps them until
 * they are asked for. Far follows the map's bounds; near starts as a fixed share of far, which
 * close surfaces, the player, props and a running transition can then lower. Surfaces are found by
 * a set of rays cast in turn, one per casting call, with the last result of each remembered. The
 * rays need camera_probe_reset and camera_probe_frustum_init to have run first, and the prop test
 * needs the marker kept ahead of the eye.
 */
#include "core2/nc/camera_clip.h"

#include "core1/math_scalar.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core2/actor/actor.h"
#include "core2/ch/boxutil.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/collision_mesh.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFarMargin = 100.0f;
constexpr float kFarMin = 1000.0f;
constexpr float kFarMax = 20000.0f;
// Below a far distance of 1280 this gives less than kNearMin; at kFarMax it gives 156.25, the
// largest near there can be.
constexpr float kNearPerFar = 1.0f / 128.0f;
constexpr float kNearMin = 10.0f;
// Where near stays exactly far / 128 and no probe ray is cast.
constexpr int32_t kPlainLevel = 13;
constexpr int32_t kPlainMap = 145;

constexpr float kProbeDistance = 350.0f;
constexpr uint32_t kProbeMask = 0x800000;
// Lies beyond kProbeDistance, so a slot that no ray has filled yet does not lower the minimum.
constexpr float kProbeNone = 1000.0f;
constexpr uint32_t kWaterSurfaceBits = 0x1E0000;
constexpr float kNearFloorInWater = 25.0f;
constexpr float kNearPerClearance = 0.8f;
constexpr float kNearClearanceMargin = 15.0f;

// The player rule: the distance to the player's point raised by 50, mapped onto near.
constexpr float kPlayerRaise = 50.0f;
constexpr float kPlayerNearFrom = 90.0f;
constexpr float kPlayerNearTo = 450.0f;
constexpr float kPlayerNearMin = 20.0f;
constexpr float kPlayerNearMax = 240.0f;

constexpr float kPropNear = 65.0f;
constexpr int32_t kPropRadius = 100;
constexpr int32_t kPropKind = 1;
constexpr float kTransitionNearPerFar = 0.8f;

// The probe ray's tilt below the view's centre line, and the marker it keeps ahead.
constexpr float kProbeTilt = 68.0f;
constexpr int32_t kAspectBehaviour = 4;
constexpr float kMarkerAhead = 150.0f;
constexpr int32_t kMarkerId = 349;

struct ClipState {
    float nearDistance;
    float farDistance;
};

struct Probe {
    float distances[CAMERA_PROBE_COUNT];
    uint32_t flags[CAMERA_PROBE_COUNT];
    uint8_t index;
    bool water;
    // The tilted centre direction (0, vy, vz) and the corners' horizontal offset w.
    Vec3f v;
    float w;
    ActorMarker* marker;
};

ClipState sClip = { kNearMin, kFarMin };
Probe sProbe;

// The marker serves only as the centre of the prop search, so drawing it does nothing.
void NoDraw(ActorMarker*, Gfx**, Mtx**, Vtx**) {}

// eye + (x, y, z) turned by the rotation's pitch, then its yaw, times distance.
void RayEnd(const Vec3f* rotation, const Vec3f* eye, float distance, float x, float y, float z, Vec3f* out) {
    Vec3f turned;
    vec3f_rotate_pitch_yaw_deg(&turned, rotation->x, rotation->y, x, y, z);
    *out = { eye->x + turned.x * distance, eye->y + turned.y * distance, eye->z + turned.z * distance };
}

// Ray 0 points straight ahead, 3 low in the middle, 1 and 5 at the low corners, 2 and 4 at the
// high ones. The corner directions are longer than 1: at 4:3 a distance of 350 ends about 391 from
// the eye.
void ProbeEnd(int32_t index, const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* out) {
    const float vy = sProbe.v.y;
    const float vz = sProbe.v.z;
    const float w = sProbe.w;
    switch (index) {
        case 0:
            RayEnd(rotation, eye, distance, 0.0f, 0.0f, -1.0f, out);
            break;
        case 1:
            RayEnd(rotation, eye, distance, w, vy, vz, out);
            break;
        case 2:
            RayEnd(rotation, eye, distance, -w, -vy, vz, out);
            break;
        case 3:
            RayEnd(rotation, eye, distance, 0.0f, vy, vz, out);
            break;
        case 4:
            RayEnd(rotation, eye, distance, w, -vy, vz, out);
            break;
        default:
            RayEnd(rotation, eye, distance, -w, vy, vz, out);
            break;
    }
}

// Set when the remembered hits lie on water: the first word without water bits
// clears it and ends the scan; words without a hit are skipped.
bool HitsAreWater() {
    // Example: the words 0, 0x20000, 0 give true; 0x20000, 0, 1 give false, as one dry hit
    // outweighs the rest.
    bool water = false;
    for (uint32_t flags : sProbe.flags) {
        if (flags == 0) {
            continue;
        }
        if ((flags & kWaterSurfaceBits) == 0) {
            return false;
        }
        water = true;
    }
    return water;
}

// The margin is added before the clamp: an extent of 500 becomes 600 and is raised to 1000.
float FarFromBounds(const Vec3f& eye) {
    Vec3i min;
    Vec3i max;
    mapmodel_bounds_get(&min, &max);
    Vec3f look;
    viewport_look_dir_get(&look);
    const float extent = static_cast<float>(bounds_max_extent(&min, &max, &eye, &look)) + kFarMargin;
    return std::clamp(extent, kFarMin, kFarMax);
}

} // namespace

void camera_probe_reset(void) {
    for (int32_t i = 0; i < CAMERA_PROBE_COUNT; i++) {
        sProbe.distances[i] = kProbeNone;
        sProbe.flags[i] = 0;
    }
    sProbe.index = 0;
    sProbe.water = false;
}

void camera_probe_frustum_init(void) {
    const Vec3f down = { 0.0f, -1.0f, 0.0f };
    // Straight down turned by 68 degrees leaves the ray 22 degrees off the centre line, with vy
    // about -0.375; at 4:3 w is then about -0.5.
    vec3f_rotate_x_deg(&sProbe.v, &down, kProbeTilt);
    const float aspect = PortEnhancements_VanillaBehavior(kAspectBehaviour, 1)
                             ? static_cast<float>(screen_width()) / static_cast<float>(screen_height())
                             : 4.0f / 3.0f;
    sProbe.w = sProbe.v.y * aspect;
}

// Casts at most one ray per call and answers the least of the remembered distances, so the other
// rays' results date from earlier views. With cast 0 only the memory is read and the other
// arguments are unused.
float camera_probe_clearance(const Vec3f* eye, const Vec3f* rotation, float distance, int32_t cast, uint32_t mask) {
    if (cast != 0) {
        const int32_t index = sProbe.index;
        Vec3f end;
        ProbeEnd(index, rotation, eye, distance, &end);
        Vec3f normal;
        const QZCollisionTri* hit = collision_query_all_tri(eye, &end, &normal, mask);
        if (hit != nullptr) {
            sProbe.distances[index] = vec3f_distance(eye, &end);
            sProbe.flags[index] = hit->flags;
        } else {
            // A miss counts as clear up to the cast distance, and its zero flags keep the slot out
            // of the water scan.
            sProbe.distances[index] = distance;
            sProbe.flags[index] = 0;
        }
        sProbe.index = static_cast<uint8_t>((index + 1) % CAMERA_PROBE_COUNT);
        sProbe.water = HitsAreWater();
    }
    float nearest = kProbeNone;
    for (float d : sProbe.distances) {
        nearest = std::min(nearest, std::trunc(d));
    }
    return nearest;
}

void camera_probe_point_ahead(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* out) {
    ProbeEnd(0, rotation, eye, distance, out);
}

void camera_probe_corner_points(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* a, Vec3f* b, Vec3f* c,
                                Vec3f* d) {
    ProbeEnd(1, rotation, eye, distance, a);
    ProbeEnd(2, rotation, eye, distance, b);
    ProbeEnd(4, rotation, eye, distance, c);
    ProbeEnd(5, rotation, eye, distance, d);
}

void camera_probe_low_point(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* out) {
    ProbeEnd(3, rotation, eye, distance, out);
}

void camera_probe_marker_update(void) {
    Vec3f eye;
    Vec3f rotation;
    viewport_position_get(&eye);
    viewport_rotation_get(&rotation);
    Vec3f ahead;
    camera_probe_point_ahead(&rotation, &eye, kMarkerAhead, &ahead);
    if (sProbe.marker == nullptr) {
        sProbe.marker = marker_new_at(&ahead, NoDraw, true, kMarkerId);
    } else {
        marker_position_set(&ahead, sProbe.marker);
    }
}

bool camera_probe_near_prop(void) {
    return sProbe.marker != nullptr && marker_find_nearby(sProbe.marker, kPropRadius, kPropKind) != nullptr;
}

// The pointer is cleared so that a second call does nothing and the next marker update makes a new
// marker.
void camera_probe_marker_free(void) {
    if (sProbe.marker != nullptr) {
        marker_free(sProbe.marker);
    }
    sProbe.marker = nullptr;
}

void camera_probe_marker_forget(void) {
    sProbe.marker = nullptr;
}

void camera_update_clip_planes(void) {
    Vec3f eye;
    Vec3f rotation;
    viewport_position_get(&eye);
    viewport_rotation_get(&rotation);
    sClip.farDistance = FarFromBounds(eye);
    if (map_current_level() == kPlainLevel || map_current_id() == kPlainMap) {
        sClip.nearDistance = sClip.farDistance * kNearPerFar;
        return;
    }
    sClip.nearDistance = sClip.farDistance * kNearPerFar;
    // On this path near is held at 10, no ray is cast and the marker is not moved.
    if (sClip.nearDistance < kNearMin) {
        sClip.nearDistance = kNearMin;
        return;
    }
    const float clearance = camera_probe_clearance(&eye, &rotation, kProbeDistance, 1, kProbeMask);
    // A clearance of 100 gives 65; one of 20 gives 1, which is raised to 10, or to 25 on water.
    float m = std::max(sProbe.water ? kNearFloorInWater : kNearMin,
                       clearance * kNearPerClearance - kNearClearanceMargin);
    camera_probe_marker_update();
    if (player_in_play() && player_flag_2964_get()) {
        Vec3f player;
        player_pos_get(&player);
        player.y += kPlayerRaise;
        m = std::min(m, math_remap_clamped(vec3f_distance(&eye, &player), kPlayerNearFrom, kPlayerNearTo,
                                           kPlayerNearMin, kPlayerNearMax));
    }
    // The limit is compared first, so the search is skipped when a prop could not lower it.
    if (m > kPropNear && camera_probe_near_prop()) {
        m = kPropNear;
    }
    // Comes after the floors, so a transition can take near below 10 or 25.
    if (!transition_is_idle()) {
        m = std::min(m, transition_far_clip() * kTransitionNearPerFar);
    }
    // The limits can only lower near: a far of 12800 gives 100, and a clearance of 100 brings that
    // down to 65.
    sClip.nearDistance = std::min(sClip.nearDistance, m);
}

void camera_get_clip_planes(float* nearDistance, float* farDistance) {
    *nearDistance = sClip.nearDistance;
    *farDistance = sClip.farDistance;
}
