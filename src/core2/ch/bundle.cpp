// The bundle spawner: members launched in a ring from one point, each flying its own
// arc, bouncing with a sound and coming to rest; the actor array runs the flight step
// of every member in flight.
#include "core2/ch/bundle.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

// BundleMember is laid over the tail of the actor's local words, so its 48 bytes must match those
// twelve words exactly; a field added to the struct without moving BUNDLE_MEMBER_WORD would run
// past the block.
static_assert(sizeof(BundleMember) == (ACTOR_LOCAL_WORDS - BUNDLE_MEMBER_WORD) * sizeof(uint32_t),
              "a member's flight state fills words 28-39 of the local block");

// The index is the bundle number that callers pass, so rows can't be reordered or removed without
// changing them. Columns follow BundleRow: flags, actor, member count, sound id, pitch and volume,
// then a base and a random range for x, y and z speed, bounce factor and yaw. Row 0 launches five
// of actor 81, each rising at 725 to 850.
BundleRow gBundleRows[BUNDLE_COUNT] = {
    { 0x0021, 81, 5, 1001, 1, 16000, 125, 25, 725, 125, 125, 25, 0.6f, 0 },
    { 0x0021, 82, 5, 33, 1, 16000, 100, 50, 500, 250, 100, 50, 0.6f, 0 },
    { 0x0021, 6, 1, 8, 1, 20000, 0, 0, 550, 250, 200, 0, 0.6f, 0 },
    { 0x0021, 98, 1, 8, 1, 20000, 100, 50, 500, 250, 100, 50, 0.6f, 0 },
    { 0x0021, 70, 1, 1001, 1, 16000, 100, 50, 500, 250, 100, 50, 0.6f, 0 },
    { 0x0001, 80, 3, 1001, 1, 16000, 50, 150, 500, 250, 50, 150, 0.6f, 0 },
    { 0x0021, 73, 1, 1001, 1, 16000, 100, 50, 500, 250, 100, 50, 0.6f, 0 },
    { 0x0001, 70, 1, 1001, 1, 16000, 0, 0, 1000, 0, 0, 0, 0.6f, 0 },
    { 0x0005, 70, 1, 1001, 1, 16000, 90, 0, 930, 0, 100, 0, 0.6f, 0 },
    { 0x0049, 70, 1, 1001, 1, 16000, 0, 0, 1000, 0, 300, 0, 0.5f, 0 },
    { 0x002D, 11, 1, 0, 1, 16000, 0, 0, 200, 0, 0, 0, 0.2f, 315 },
    { 0x0005, 81, 5, 1001, 1, 16000, 75, 0, 725, 0, 75, 0, 0.6f, 0 },
    { 0x0005, 70, 1, 1001, 1, 16000, 0, 0, 1000, 0, 0, 0, 0.5f, 0 },
    { 0x0009, 71, 1, 1001, 1, 16000, 0, 0, 200, 0, 300, 0, 0.6f, 0 },
    { 0x0001, 82, 1, 33, 1, 16000, 0, 350, 500, 500, 0, 350, 0.6f, 0 },
    { 0x0001, 297, 1, 33, 1, 16000, 0, 350, 500, 500, 0, 350, 0.6f, 0 },
    { 0x0005, 70, 1, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0.75f, 0 },
    { 0x0005, 106, 1, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0.6f, 0 },
    { 0x0009, 70, 1, 1001, 1, 16000, 0, 0, 650, 0, 950, 0, 0.6f, 0 },
    { 0x0001, 81, 1, 33, 1, 16000, 125, 25, 725, 125, 125, 25, 0.6f, 0 },
    { 0x0001, 80, 1, 1001, 1, 18000, 50, 150, 500, 250, 50, 150, 0.6f, 0 },
    { 0x0065, 70, 1, 1001, 1, 16000, 90, 0, 930, 0, 100, 0, 0.7f, 0 },
    { 0x0021, 80, 1, 1001, 1, 18000, 0, 0, 750, 250, 0, 0, 0.6f, 0 },
    { 0x0021, 80, 2, 1001, 1, 18000, 50, 150, 500, 250, 50, 150, 0.6f, 0 },
    { 0x0021, 80, 3, 1001, 1, 18000, 50, 150, 500, 250, 50, 150, 0.6f, 0 },
    { 0x00A1, 80, 1, 8, 1, 20000, 250, 0, 200, 0, 0, 0, 0.6f, 0 },
    { 0x00A1, 80, 1, 8, 1, 20000, 350, 0, 350, 0, 0, 0, 0.6f, 0 },
    { 0x00A1, 80, 1, 8, 1, 20000, 450, 0, 400, 0, 0, 0, 0.6f, 0 },
    { 0x00A1, 80, 1, 8, 1, 20000, 550, 0, 450, 0, 0, 0, 0.6f, 0 },
    { 0x00A1, 80, 1, 8, 1, 20000, 650, 0, 500, 0, 0, 0, 0.6f, 0 },
    { 0x0021, 70, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0x0025, 71, 1, 1001, 1, 18000, 0, 0, 750, 500, 0, 0, 0.6f, 0 },
    { 0x0129, 850, 1, 1010, 1, 16000, 0, 0, 2500, 0, 0, 0, 0.4f, 0 },
    { 0x0081, 928, 1, 278, 1, 32000, 220, 100, 350, 200, 220, 100, 0.6f, 0 },
    { 0x02A1, 80, 1, 8, 1, 20000, 250, 0, 200, 0, 0, 0, 0, 0 },
    { 0x02A1, 80, 1, 8, 1, 20000, 350, 0, 350, 0, 0, 0, 0, 0 },
    { 0x02A1, 80, 1, 8, 1, 20000, 450, 0, 400, 0, 0, 0, 0, 0 },
    { 0x02A1, 80, 1, 8, 1, 20000, 550, 0, 450, 0, 0, 0, 0, 0 },
    { 0x02A1, 80, 1, 8, 1, 20000, 650, 0, 500, 0, 0, 0, 0, 0 },
};

namespace {

constexpr int32_t kSkipMemberBehaviour = 42;
// Compared with the summed frame deltas of a flight. It ends both the pass-through time of a new
// member and, for BUNDLE_LATE_COLLISION, the time without collision tests.
constexpr float kSolidAfter = 1.2f;
constexpr float kGravity = 1500.0f;
constexpr float kStrongGravity = 4000.0f;
// Below this speed a member rests if the surface faces up enough; below kStopSpeed it rests on any
// surface, so one caught against a wall also comes to an end.
constexpr float kRestSpeed = 200.0f;
constexpr float kStopSpeed = 10.0f;
constexpr float kRestNormalY = 0.75f;
constexpr float kSettledSpin = 0.1f;
constexpr float kLowestY = -5000.0f;
constexpr float kSoundNear = 300.0f;
constexpr float kSoundFar = 3000.0f;
// The cooldown is counted down by every member's update, not once per frame. Five members set it
// to 40 and, while all five are updated, use it up in eight rounds.
constexpr int32_t kCooldownPerMember = 8;
constexpr float kMoveRadiusScale = 0.66666666f;
constexpr int32_t kSweptSteps = 3;
constexpr int32_t kPushedModelId = 867;
constexpr uint16_t kLastPush = 5;

// One state shared by all bundles: the angle carries over from one spawn to the next, the spread
// waits for the next launch, and a bounce of one bundle can hold back the sound of another.
struct SpawnerState {
    float angle = 0.0f;
    float spread = 1.0f;
    int32_t cooldown = 0;
};

SpawnerState sSpawner;
// Members alternate their spin; kept for the program's run.
float sAlternatingSpin = 400.0f;

// Gives null for a number outside the table. The number stored in an actor's flight state goes
// through here as well, so the update can't index past the rows.
const BundleRow* RowOf(int32_t bundle) {
    return bundle >= 0 && bundle < BUNDLE_COUNT ? &gBundleRows[bundle] : nullptr;
}

float Launch(float base, float range) {
    return base + rand_range(0.0f, range);
}

// Builds the launch speed along the unturned axes, then turns it about y by the spawner's angle,
// which is what spreads equal rows into a ring. A spread of exactly 1 means none is set. With
// spread 2, row 0 gives x and z 250 each, while the height speed keeps its random part.
void LaunchVelocity(const BundleRow& row, Vec3f* out) {
    if (sSpawner.spread != 1.0f) {
        *out = { sSpawner.spread * row.speedX, Launch(row.speedY, row.speedYRange), sSpawner.spread * row.speedZ };
        // The spread is used up by one member; the others of the same bundle fall back to random
        // speeds.
        sSpawner.spread = 1.0f;
    } else {
        *out = { Launch(row.speedX, row.speedXRange), Launch(row.speedY, row.speedYRange),
                 Launch(row.speedZ, row.speedZRange) };
    }
    Vec3f turned;
    vec3f_rotate_y_deg(&turned, out, sSpawner.angle);
    *out = turned;
}

// Turns an actor into a flying member. Words 28-39 of its local block are overwritten, so a kind
// launched this way can't keep its own data there. Clearing the whole struct also restarts elapsed
// and solid at 0.
void StartFlight(ActorRecord* actor, int32_t bundle, const BundleRow& row) {
    actor->stateWord |= ACTOR_BUNDLE_FLIGHT;
    BundleMember* member = bundle_member_get(actor);
    *member = {};
    member->bundle = bundle;
    member->flags = row.flags;
    // Starts at 1 because bundle_member_move divides the radius by two to this power, so the first
    // push is half the radius.
    member->pushCounter = 1;
    member->phase = BUNDLE_PHASE_FLYING;
    member->position = actor->position;
    LaunchVelocity(row, &member->velocity);
    // The negated value is stored back, so the sign flips with each launch: -400 for the first
    // member, 400 for the second, across bundles too.
    member->spin = -sAlternatingSpin;
    sAlternatingSpin = member->spin;
    member->yaw = (row.flags & BUNDLE_FIXED_YAW) ? row.fixedYaw : rand_range(0.0f, 360.0f);
    actor->yaw = member->yaw;
    member->pushPending = 1;
    // The flag is tested first, so a row without it draws no random number here; with it about
    // half the members get the mark.
    member->coin = (row.flags & BUNDLE_COIN_FLAG) && rand_unit() > 0.5f ? 1 : 0;
    if (row.flags & BUNDLE_LAUNCH_HEIGHT) {
        float height = actor->position.y;
        // The float's bits are copied unchanged into the integer word. An assignment would convert
        // the value and LaunchHeight would read back something else.
        std::memcpy(&actor->kindWordA, &height, sizeof height);
    }
}

float LaunchHeight(const ActorRecord* actor) {
    float height;
    std::memcpy(&height, &actor->kindWordA, sizeof height);
    return height;
}

// Reflects the velocity, plays the sound, damps the speed and then decides on rest. The flat
// normal is put in first, so for those rows even a wall hit counts as floor in the rest test. With
// factor 0.6, a straight fall at 400 leaves 240 and flies on, while one at 300 leaves 180 and
// lands.
void Bounce(ActorRecord* actor, BundleMember* member, const BundleRow& row, Vec3f normal) {
    if (member->flags & (BUNDLE_FLAT_BOUNCE | BUNDLE_LAUNCH_HEIGHT)) {
        normal = { 0.0f, 1.0f, 0.0f };
    }
    Vec3f reflected;
    vec3f_reflect(&reflected, &member->velocity, &normal);
    member->velocity = reflected;
    // The cooldown starts even when the row has no sound, so a silent bundle also quiets the
    // bounces that follow.
    if (sSpawner.cooldown == 0) {
        if (row.soundId != 0) {
            sfx_play_at_no_water(row.soundId, row.soundPitch, row.soundVolume, &member->position, kSoundNear,
                                 kSoundFar);
        }
        sSpawner.cooldown = row.memberCount * kCooldownPerMember;
    }
    vec3f_scale_inplace(&member->velocity, row.bounceFactor);
    const float speed = std::sqrt(vec3f_dot(&member->velocity, &member->velocity));
    if ((speed < kRestSpeed && normal.y > kRestNormalY) || speed < kStopSpeed) {
        member->phase = BUNDLE_PHASE_LANDED;
        member->solid = 1;
        if ((member->flags & BUNDLE_LANDED_PROP_FLAG) && actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        }
    }
    // Bounces of these rows take place at the launch height, so the height is put back and errors
    // of the step can't add up.
    if (member->flags & BUNDLE_LAUNCH_HEIGHT) {
        member->position.y = LaunchHeight(actor);
    }
}

// Moves first with the speed of the previous step and applies gravity afterwards. A step that
// bounces returns before gravity, so the reflected speed is kept whole until the next step.
void Fly(ActorRecord* actor, BundleMember* member, const BundleRow& row, float dt) {
    member->elapsed += dt;
    const Vec3f from = member->position;
    member->position.x += member->velocity.x * dt;
    member->position.y += member->velocity.y * dt;
    member->position.z += member->velocity.z * dt;
    if (member->elapsed > kSolidAfter) {
        member->solid = 1;
    }
    if (!((member->flags & BUNDLE_LATE_COLLISION) && member->elapsed < kSolidAfter)) {
        // Facing up by default, for a bounce caused by belowLaunch alone, where no surface
        // supplies a normal.
        Vec3f normal = { 0.0f, 1.0f, 0.0f };
        const bool hit = bundle_member_move(actor, &from, &member->position, &normal,
                                            (member->flags & BUNDLE_MAP_ONLY) != 0);
        // A thrown body comes back to its launch height with its launch speed reversed, so the
        // speed stands in for a height test. A row with speedY 200 and no range bounces once it
        // falls faster than 200, about 0.27 after launch under kGravity.
        const bool belowLaunch = (member->flags & BUNDLE_LAUNCH_HEIGHT) &&
                                 member->velocity.y < -(row.speedY + row.speedYRange / 2.0f);
        if (hit || belowLaunch) {
            Bounce(actor, member, row, normal);
            actor->position = member->position;
            return;
        }
    }
    member->velocity.y -= dt * ((member->flags & BUNDLE_STRONG_GRAVITY) ? kStrongGravity : kGravity);
    actor->position = member->position;
}

void Spin(ActorRecord* actor, BundleMember* member, float dt) {
    if (member->flags & BUNDLE_SPIN_AFTER_LANDING) {
        member->yaw = std::fmod(member->yaw + dt * member->spin, 360.0f);
        // fmod keeps the sign of its first argument, so a negative spin can give a negative yaw:
        // 10 less 20 is -10, which becomes 350.
        if (member->yaw < 0.0f) {
            member->yaw += 360.0f;
        }
        actor->yaw = member->yaw;
    }
    if (std::fabs(member->spin) < kSettledSpin) {
        member->phase = BUNDLE_PHASE_SETTLED;
    }
}

// Tries a swept sphere first and a plain line only if the sphere finds nothing. Both work on
// copies, so *to stays as the caller gave it when neither hits. normal is filled from the test
// that hit.
const QZCollisionTri* SweptAndLine(const Vec3f* from, Vec3f* to, float radius, Vec3f* normal, uint32_t mask,
                                   bool mapOnly) {
    Vec3f swept = *to;
    const QZCollisionTri* hit = mapOnly
                                    ? mapmodel_collision_swept_sphere(from, &swept, radius, normal, kSweptSteps, mask)
                                    : collision_query_all_swept(from, &swept, radius, normal, kSweptSteps, mask);
    if (hit != nullptr) {
        *to = swept;
        return hit;
    }
    Vec3f line = *to;
    Vec3f lineNormal;
    hit = mapOnly ? mapmodel_collision_line(from, &line, &lineNormal, mask)
                  : collision_query_all_tri(from, &line, &lineNormal, mask);
    if (hit != nullptr) {
        // After a line hit *to keeps its full travel and is only shifted by the surface normal;
        // the copy in line is dropped.
        vec3f_add(to, to, &lineNormal);
        *normal = lineNormal;
    }
    return hit;
}

} // namespace

BundleMember* bundle_member_get(ActorRecord* actor) {
    return reinterpret_cast<BundleMember*>(&actor->local[BUNDLE_MEMBER_WORD]);
}

// Puts back angle 0, spread 1 and no cooldown. The alternating spin and any yaw written into the
// table stay as they are.
void bundle_reset(void) {
    sSpawner = {};
}

// The spawn loop steps the angle before each launch. After setting 0, five members fly at 72, 144,
// 216, 288 and 0, while a single member turns a full 360 and flies at exactly the angle set.
void bundle_set_angle(float degrees) {
    sSpawner.angle = degrees;
}

float bundle_angle_get(void) {
    return sSpawner.angle;
}

void bundle_set_spread(float factor) {
    sSpawner.spread = factor;
}

float bundle_spread_get(void) {
    return sSpawner.spread;
}

// A given first actor is used in place of the first spawn and starts from its own position, not
// from point. The result is the last member launched, and null if none was.
ActorRecord* bundle_spawn_core(int32_t bundle, const Vec3f* point, ActorRecord* first) {
    // Bundle numbers reach here from actor tables, co-op and mods: unknown ones spawn
    // nothing.
    const BundleRow* row = RowOf(bundle);
    if (row == nullptr || row->memberCount < 1) {
        return nullptr;
    }
    ActorRecord* member = nullptr;
    for (int32_t i = 0; i < row->memberCount; i++) {
        // Stepped before the two checks that can skip a member, so a skipped one leaves a gap in
        // the ring instead of shifting the rest.
        sSpawner.angle = std::fmod(sSpawner.angle + 360.0f / static_cast<float>(row->memberCount), 360.0f);
        const uint64_t extras[] = { PortEnhancements_ExtraSlot(bundle), PortEnhancements_ExtraSlot(row),
                                    PortEnhancements_ExtraSlot(i), PortEnhancements_ExtraSlot(point),
                                    PortEnhancements_ExtraSlot(&member) };
        if (PortEnhancements_VanillaBehaviorSlots(kSkipMemberBehaviour, 0, extras, 5)) {
            continue;
        }
        ActorRecord* actor = (i == 0 && first != nullptr) ? first : actor_spawn_at(row->actorId, point, 0);
        if (actor == nullptr) {
            SPDLOG_WARN("bundle {}: spawn of actor 0x{:X} suppressed", bundle, row->actorId);
            continue;
        }
        StartFlight(actor, bundle, *row);
        member = actor;
    }
    return member;
}

ActorRecord* bundle_spawn_at(int32_t bundle, const Vec3f* point) {
    return bundle_spawn_core(bundle, point, nullptr);
}

// Writes the actor's yaw into the shared row, where it stays for later spawns of that bundle;
// StartFlight reads it only with BUNDLE_FIXED_YAW. The row check must come first, since the table
// is indexed directly here.
ActorRecord* bundle_spawn_from_actor(int32_t bundle, ActorRecord* actor) {
    if (RowOf(bundle) == nullptr) {
        return nullptr;
    }
    gBundleRows[bundle].fixedYaw = actor->yaw;
    const Vec3f at = actor->position;
    return bundle_spawn_core(bundle, &at, actor);
}

// Runs one step of the member's phase. The height check covers landed and settled members too, and
// comes last because it may remove the actor.
void bundle_member_update(ActorRecord* actor) {
    BundleMember* member = bundle_member_get(actor);
    const BundleRow* row = RowOf(member->bundle);
    if (row == nullptr) {
        return;
    }
    if (sSpawner.cooldown > 0) {
        sSpawner.cooldown--;
    }
    const float dt = frametime_delta();
    if (member->phase == BUNDLE_PHASE_FLYING) {
        Fly(actor, member, *row, dt);
    } else if (member->phase == BUNDLE_PHASE_LANDED) {
        Spin(actor, member, dt);
    }
    if (actor->position.y < kLowestY) {
        actor_remove(actor->marker);
    }
}

// Positions are the member's lowest point, so both ends are raised by the test radius and *to is
// lowered again at the end. A true result means the caller must bounce; a hit can also move *to
// and still return false.
bool bundle_member_move(ActorRecord* actor, const Vec3f* from, Vec3f* to, Vec3f* normal, bool mapOnly) {
    BundleMember* member = bundle_member_get(actor);
    if ((member->flags & BUNDLE_KEEP_IN_VOLUME) && !actor_point_in_volume(actor, to)) {
        // Leaving the volume counts as hitting a wall square to the path: with the travel
        // direction as normal, the reflection sends the member straight back from its old
        // position.
        vec3f_sub(normal, to, from);
        vec3f_normalize(normal);
        *to = *from;
        return true;
    }
    const float r = marker_radius_get(actor->marker) * kMoveRadiusScale;
    Vec3f start = { from->x, from->y + r, from->z };
    to->y += r;
    const QZCollisionTri* hit =
        SweptAndLine(&start, to, r, normal, static_cast<uint32_t>(actor->moveCollisionMask), mapOnly);
    bool reported = hit != nullptr;
    // A member of this model that starts inside a surface is eased out before its hits count. With
    // r 48 the pushes are 24, 12, 6, 3 and 1.5, and only the fifth is reported. The first step
    // without a hit ends this for good; other models skip it from the first step.
    if (hit != nullptr && member->pushPending && marker_model_id_get(actor->marker) == kPushedModelId) {
        const float push = r / static_cast<float>(1u << member->pushCounter);
        to->x += normal->x * push;
        to->y += normal->y * push;
        to->z += normal->z * push;
        reported = member->pushCounter == kLastPush;
        if (reported) {
            member->pushPending = 0;
        } else {
            member->pushCounter++;
        }
    } else {
        member->pushPending = 0;
    }
    to->y -= r;
    return reported;
}

void bundle_member_velocity(ActorRecord* actor, Vec3f* out) {
    *out = bundle_member_get(actor)->velocity;
}

// Means something only after StartFlight; on another actor the byte belongs to whatever that kind
// keeps in these words.
bool actor_extra_flag_clear(ActorRecord* actor) {
    return bundle_member_get(actor)->solid == 0;
}
