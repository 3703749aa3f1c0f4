/*
 * Hands out numbered motion slots and moves a caller's position by the velocity, gravity and mode
 * stored in one. An owner claims a slot, sets its velocity, gravity and mode, then passes its own
 * position to the update each frame, which starts from that position and not from the slot's copy.
 * Modes with collision test the step against the map and then stop or bounce. The slots are one
 * shared static pool, and number 0 stands for no slot.
 */
#include "core2/ch/trajectory.h"

#include "core2/state/frametime.h"
#include "core2/world/groundprobe.h"
#include "core2/ch/shared_actors.h"

namespace {

struct TrajectorySlot {
    Vec3f position;
    Vec3f velocity;
    float gravity;
    float terminal;
    uint8_t hit;
    uint8_t mode;
    uint8_t inUse;
};

constexpr uint32_t kCollisionMask = 0x25E0080;
constexpr float kCollisionMargin = 15.0f;
constexpr float kBounceMinimum = 250.0f;

// Slot 0 is never handed out.
TrajectorySlot sSlots[TRAJECTORY_SLOTS + 1];
// Stands in for slot numbers out of range, so the getters can read without a check of their own.
const TrajectorySlot kNone = {};

bool Valid(uint8_t slot) {
    return slot >= 1 && slot <= TRAJECTORY_SLOTS;
}

const TrajectorySlot& Read(uint8_t slot) {
    return Valid(slot) ? sSlots[slot] : kNone;
}

void BallisticStep(TrajectorySlot& s, const Vec3f& from, Vec3f* to) {
    const float dt = frametime_delta();
    // Gravity changes the velocity first, so this same step already moves with the new vertical
    // speed.
    s.velocity.y += s.gravity * dt;
    if (s.velocity.y < s.terminal * dt) {
        s.velocity.y = s.terminal * dt;
    }
    to->x = from.x + s.velocity.x * dt;
    to->y = from.y + s.velocity.y * dt;
    to->z = from.z + s.velocity.z * dt;
}

// A ballistic step tested against the map; the hit's normal, or null.
const QZCollisionTri* CollidingStep(TrajectorySlot& s, Vec3f* position, Vec3f* normal) {
    const Vec3f from = *position;
    Vec3f to;
    BallisticStep(s, from, &to);
    // The end point is passed by address, so the position kept afterwards is whatever the
    // collision test left in it.
    const QZCollisionTri* hit = collision_line_padded(&from, &to, normal, kCollisionMask, kCollisionMargin);
    s.position = to;
    *position = to;
    return hit;
}

void ClearAll() {
    for (TrajectorySlot& slot : sSlots) {
        // Only the claim is dropped; the old motion values stay until trajectory_alloc clears the
        // slot.
        slot.inUse = 0;
    }
}

} // namespace

void trajectory_reset_all(void) {
    ClearAll();
}

void trajectory_clear_all(void) {
    ClearAll();
}

uint8_t trajectory_alloc(void) {
    for (uint8_t slot = 1; slot <= TRAJECTORY_SLOTS; slot++) {
        if (!sSlots[slot].inUse) {
            // A reused slot starts with mode 0, which does not move, so the owner must set a mode
            // before updates have an effect.
            sSlots[slot] = {};
            sSlots[slot].inUse = 1;
            return slot;
        }
    }
    return 0;
}

void trajectory_free(uint8_t slot) {
    if (Valid(slot)) {
        // The setters and the update check the number's range, not the claim. An owner must forget
        // the number once it is freed, as the next claim may receive it.
        sSlots[slot].inUse = 0;
    }
}

void trajectory_set_position(uint8_t slot, const Vec3f* position) {
    if (Valid(slot)) {
        sSlots[slot].position = *position;
    }
}

void trajectory_set_mode(uint8_t slot, uint8_t mode) {
    if (Valid(slot)) {
        sSlots[slot].mode = mode;
    }
}

void trajectory_set_velocity(uint8_t slot, const Vec3f* velocity) {
    if (Valid(slot)) {
        sSlots[slot].velocity = *velocity;
    }
}

void trajectory_get_velocity(uint8_t slot, Vec3f* out) {
    *out = Read(slot).velocity;
}

uint8_t trajectory_get_flag(uint8_t slot) {
    return Read(slot).hit;
}

void trajectory_set_gravity(uint8_t slot, float gravity, float terminal) {
    if (Valid(slot)) {
        sSlots[slot].gravity = gravity;
        sSlots[slot].terminal = terminal;
    }
}

void trajectory_update(uint8_t slot, Vec3f* position) {
    if (!Valid(slot)) {
        return;
    }
    TrajectorySlot& s = sSlots[slot];
    Vec3f normal = {};
    switch (s.mode) {
        case TRAJECTORY_BALLISTIC:
            if (CollidingStep(s, position, &normal) != nullptr) {
                // The mode stays ballistic, so gravity pulls again on the next update and a
                // further hit clears the velocity again.
                s.velocity = {};
            }
            break;
        case TRAJECTORY_STRAIGHT: {
            const float dt = frametime_delta();
            position->x += s.velocity.x * dt;
            position->y += s.velocity.y * dt;
            position->z += s.velocity.z * dt;
            break;
        }
        case TRAJECTORY_BOUNCING:
            // Cleared before the test so that the flag speaks for this update alone.
            s.hit = 0;
            if (CollidingStep(s, position, &normal) != nullptr) {
                vec3f_reflect(&s.velocity, &s.velocity, &normal);
                // Applied after the reflection, whatever surface was hit: a reflected vertical
                // speed of 120 or -300 becomes 250, while 400 is kept.
                if (s.velocity.y < kBounceMinimum) {
                    s.velocity.y = kBounceMinimum;
                }
                s.hit = 1;
            }
            break;
        case TRAJECTORY_FREE_FALL: {
            const Vec3f from = *position;
            BallisticStep(s, from, position);
            break;
        }
        default:
            break;
    }
}
