/*
 * Moves the player to where collision allows and answers questions about the result. The shared
 * gGroundProbe holds the state: groundprobe_update reads the position already set for the player,
 * lets groundprobe_sweep correct targetPos, writes it back and derives contact, stuck count and
 * displacement. The getters read that state or its floor tracker, with a fixed answer when there
 * is no tracker. Updates do nothing before groundprobe_create or after groundprobe_free.
 */
#include "core2/ch/playerprobe.h"

#include "core1/heap.h"
#include "core1/math_trig.h"
#include "core2/ch/floortracker.h"
#include "core2/ch/playerprobe_internal.h"
#include "core2/world/groundprobe.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/ch/shared_actors.h"
#include "core2/world/surfacekind.h"
#include "core2/zv/physics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWideReachMap = 52;
constexpr float kWideReach = 150.0f;
constexpr float kSizeStep = 1.0f;
constexpr uint8_t kStuckMax = 3;
constexpr float kHeadingTolerance = 1.0f;
constexpr int32_t kSlipperySurfaceKind = 3;

// Steps by at most 1 and never past the target: 80 toward 60 takes 20 updates, and 79.5 toward 80
// gives 80.
float Approach(float value, float target) {
    return value < target ? std::min(value + kSizeStep, target) : std::max(value - kSizeStep, target);
}

bool InWideReachBox(const Vec3f& p) {
    return map_current_id() == kWideReachMap && vec3f_in_box(&p, -900.0f, -940.0f, 200.0f, 900.0f, 940.0f, 800.0f);
}

// Keeps a climber between the pole's base and top and turns it toward the base.
void HoldOnPole(Vec3f* target) {
    target->y = std::min(target->y, climb_target_top_height());
    target->y = std::max(target->y, climb_target_base_height());
    Vec3f base;
    climb_target_base_get(&base);
    const float yaw = vec2f_yaw(base.x - target->x, base.z - target->z);
    if (std::fabs(math_angle_diff(yaw, heading_current())) > kHeadingTolerance) {
        heading_set_target(yaw);
        heading_snap_to_target();
    }
}

void SettleVerticalVelocity(void) {
    // A rising player keeps its speed; a falling one gets a small downward speed in place of the
    // one built up.
    if (player_velocity_y_get() < 0.0f) {
        player_velocity_y_set(-1.0f);
    }
}

void UpdateContact(GroundProbe& p) {
    const FloorTracker* t = p.tracker;
    // Deep water is tested before the floor, so a player standing on the bottom still counts as in
    // deep water. With the surface at 200, feet at 129 pass and feet at 130 do not.
    if (p.belowSurface && p.targetPos.y < t->waterHeight - GROUND_PROBE_SWIM_DEPTH) {
        p.contact = GROUND_CONTACT_DEEP_WATER;
        if (p.onFloor) {
            SettleVerticalVelocity();
        }
    } else if (p.onFloor) {
        p.contact = map_surface_kind_get(map_current_id(), t->floorTri.flags) == kSlipperySurfaceKind
                        ? GROUND_CONTACT_FLOOR_KIND_3
                        : GROUND_CONTACT_FLOOR;
        SettleVerticalVelocity();
    } else {
        p.contact = GROUND_CONTACT_AIRBORNE;
    }
}

// The answers of a probe that has no tracker (before player init or after its end).
const FloorTracker kNoTracker = [] {
    // Fields not set below stay zero: no flags, no owner, water not fresh.
    FloorTracker t = {};
    t.floorNormal = { 0.0f, 1.0f, 0.0f };
    t.floorHeight = FLOOR_HEIGHT_NONE;
    t.waterHeight = WATER_HEIGHT_NONE;
    return t;
}();

const FloorTracker& Tracker(void) {
    return gGroundProbe.tracker != nullptr ? *gGroundProbe.tracker : kNoTracker;
}

} // namespace

GroundProbe gGroundProbe;

void groundprobe_create(void) {
    // The old tracker has to go first, as the reset below wipes the pointer to it.
    groundprobe_free();
    GroundProbe& p = gGroundProbe;
    p = {};
    p.contact = GROUND_CONTACT_AIRBORNE;
    p.mode = GROUND_PROBE_NORMAL;
    p.tracker = floortracker_new();
    p.height = p.targetHeight = GROUND_PROBE_HEIGHT_DEFAULT;
    p.radius = p.targetRadius = GROUND_PROBE_RADIUS_DEFAULT;
}

void groundprobe_free(void) {
    if (gGroundProbe.tracker != nullptr) {
        heap_free(gGroundProbe.tracker);
        // Null sends the getters to kNoTracker, makes updates return at once and lets a second
        // free do nothing.
        gGroundProbe.tracker = nullptr;
    }
}

void groundprobe_relocate(void) {
    gGroundProbe.tracker = static_cast<FloorTracker*>(stub_identity(gGroundProbe.tracker));
}

void groundprobe_update(void) {
    GroundProbe& p = gGroundProbe;
    if (p.tracker == nullptr) {
        return;
    }
    Vec3f before;
    player_pos_get_raw(&before);
    if (InWideReachBox(before)) {
        floortracker_set_reach(p.tracker, kWideReach);
    } else {
        floortracker_reset_reach(p.tracker);
    }
    p.stuckFalling = 0;
    p.busy = 1;
    p.hitCount = 0;
    p.lastHit = nullptr;
    p.waterClamped = 0;
    p.height = Approach(p.height, p.targetHeight);
    p.radius = Approach(p.radius, p.targetRadius);
    switch (p.mode) {
        case GROUND_PROBE_NORMAL:
        case GROUND_PROBE_SWIM:
        case GROUND_PROBE_NORMAL_ALT:
            player_pos_get_raw(&p.targetPos);
            player_pos_prev_get(&p.prevPos);
            // Taken before the swim clamp, so the sweep judges falling by the move asked for.
            vec3f_sub(&p.plannedMove, &p.targetPos, &p.prevPos);
            // waterFresh and waterHeight still come from an earlier sweep here. With water at 200,
            // a target of 150 drops to 130.
            if (p.mode == GROUND_PROBE_SWIM && p.tracker->waterFresh &&
                p.targetPos.y > p.tracker->waterHeight - GROUND_PROBE_SWIM_DEPTH) {
                p.waterClamped = 1;
                p.targetPos.y = p.tracker->waterHeight - GROUND_PROBE_SWIM_DEPTH;
                player_velocity_y_set(1.0f);
            }
            groundprobe_sweep();
            player_pos_set(&p.targetPos);
            break;
        case GROUND_PROBE_CLIMB:
            player_pos_get_raw(&p.targetPos);
            player_pos_prev_get(&p.prevPos);
            groundprobe_sweep();
            HoldOnPole(&p.targetPos);
            player_pos_set(&p.targetPos);
            break;
        default:
            break;
    }
    // Without a fresh water height the earlier answer stands.
    if (p.tracker->waterFresh) {
        p.belowSurface = p.tracker->waterHeight > p.targetPos.y;
    }
    // Three stuck updates in a row bring the count to 3, so the fourth treats the player as
    // standing, as does each later one while it stays stuck.
    if (p.stuckCount == kStuckMax) {
        p.onFloor = 1;
    }
    UpdateContact(p);
    // Comes after UpdateContact, so contact and floor state describe the swept position even
    // though the player goes back.
    if (p.hold) {
        player_pos_set(&before);
    }
    p.busy = 0;
    // One update that is not stuck clears the count; the cap keeps the equality test above true.
    p.stuckCount = p.stuckFalling ? std::min<uint8_t>(p.stuckCount + 1, kStuckMax) : 0;
    Vec3f position;
    Vec3f previous;
    player_pos_get_raw(&position);
    player_pos_prev_get(&previous);
    vec3f_sub(&p.displacement, &position, &previous);
    // The sweep leaves a pointer to a record from the collision query; the copy keeps
    // groundprobe_hit_record readable until the next update.
    if (p.lastHit != nullptr) {
        collision_hit_copy(&p.lastHitCopy, p.lastHit);
        p.lastHit = &p.lastHitCopy;
    }
}

void groundprobe_set_mode(int32_t mode) {
    gGroundProbe.mode = mode;
}

void groundprobe_set_size(float height, float radius) {
    // Setting just the current size would let the next update start stepping it back toward the
    // old target.
    gGroundProbe.height = gGroundProbe.targetHeight = height;
    gGroundProbe.radius = gGroundProbe.targetRadius = radius;
}

void groundprobe_reset_size(void) {
    groundprobe_set_size(GROUND_PROBE_HEIGHT_DEFAULT, GROUND_PROBE_RADIUS_DEFAULT);
}

void groundprobe_size_get(float* height, float* radius) {
    *height = gGroundProbe.height;
    *radius = gGroundProbe.radius;
}

void groundprobe_set_hold_position(bool hold) {
    gGroundProbe.hold = hold ? 1 : 0;
}

float groundprobe_floor_height(void) {
    return Tracker().floorHeight;
}

float groundprobe_height_above_floor(void) {
    // Uses the player's position at the time of the call, not the swept one; negative below the
    // floor.
    return player_pos_y() - Tracker().floorHeight;
}

void groundprobe_floor_normal_get(Vec3f* out) {
    *out = Tracker().floorNormal;
}

float groundprobe_floor_slope(void) {
    // The y of a unit normal is the cosine of its tilt: 1 gives 0 degrees, 0.5 gives 60.
    return math_acos_deg(Tracker().floorNormal.y);
}

uint32_t groundprobe_floor_flags(void) {
    return Tracker().floorFlags;
}

uint32_t groundprobe_floor_flags_test(uint32_t mask) {
    return Tracker().floorFlags & mask;
}

const QZCollisionTri* groundprobe_floor_record(void) {
    // Never null; it points into the tracker when there is one, so it must not be kept past
    // groundprobe_free.
    return &Tracker().floorTri;
}

int32_t groundprobe_floor_extra(void) {
    return Tracker().floorExtra;
}

void* groundprobe_floor_owner(void) {
    return Tracker().floorOwner;
}

float groundprobe_water_height(void) {
    return Tracker().waterHeight;
}

bool groundprobe_water_fresh(void) {
    return Tracker().waterFresh != 0;
}

const QZCollisionTri* groundprobe_water_record(void) {
    return &Tracker().waterTri;
}

int32_t groundprobe_contact(void) {
    return gGroundProbe.contact;
}

bool groundprobe_on_floor(void) {
    return gGroundProbe.onFloor != 0;
}

bool groundprobe_below_surface(void) {
    return gGroundProbe.belowSurface != 0;
}

bool groundprobe_water_clamped(void) {
    return gGroundProbe.waterClamped != 0;
}

int32_t groundprobe_hit_count(void) {
    return gGroundProbe.hitCount;
}

const QZCollisionTri* groundprobe_hit_record(void) {
    return gGroundProbe.lastHit;
}

// An update does not clear this: when groundprobe_hit_count gives 0, the normal is from an earlier
// hit.
void groundprobe_hit_normal_get(Vec3f* out) {
    *out = gGroundProbe.hitNormal;
}

void groundprobe_displacement_get(Vec3f* out) {
    *out = gGroundProbe.displacement;
}

bool groundprobe_busy(void) {
    return gGroundProbe.busy != 0;
}
