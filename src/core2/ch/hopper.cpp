// The hopper: sits on the water at its home, hops toward a player who comes close
// and home again, never to a point outside its volume; a hit makes it flee, a defeat
// spins and shrinks it while it sprays particles for four seconds.
#include "core2/fx/quaternion.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/bonepose.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>
#include <numbers>

using namespace creature;

namespace {

// Resting leads to hopping; a hop ends in resting when home is near, else in alert, which picks
// the next hop one update later. Defeated ends with removal.
enum HopperState : int32_t { kNew = 0, kResting = 1, kAlert = 2, kHopping = 5, kDefeated = 8 };
// What Hop is asked for, not the resulting state: kToPlayer, kHome and kFlee lead to kHopping,
// though a hop to the player may settle instead.
enum HopMode : int32_t { kSettle = 1, kGoAlert = 2, kToPlayer = 3, kHome = 4, kFlee = 6, kDefeat = 8 };

// Local floats: hop progress, surface height, hop start (3), target (3), start and
// target yaw, home (3) and home yaw. The emitter lives in the first emitter slot.
enum Word : int32_t {
    kProgress = 0,
    kSurface = 1,
    kStart = 2,
    kTarget = 5,
    kStartYaw = 8,
    kTargetYaw = 9,
    kHomeAt = 10,
    kHomeYaw = 13,
};

constexpr int32_t kHopAnim = 306;
constexpr int32_t kDefeatAnim = 393;
// Progress per second: 1 / 1.9047619 = 0.525, so the travel takes 0.525 seconds.
constexpr float kHopRate = 1.9047619f;

ParticleEmitter* Emitter(const ActorRecord* actor) {
    return static_cast<ParticleEmitter*>(actor->emitters[0]);
}

float Distance3(const Vec3f& a, const Vec3f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool NearHome(const ActorRecord* actor) {
    return Distance3(actor->position, LocalVec(actor, kHomeAt)) < 10.0f;
}

void Hop(ActorRecord* actor, int32_t mode);

// e is the whole distance to the goal, not this hop's. Beyond 250 the yaw swings about the home
// yaw: with home 90 and yaw 90 it turns to 110, next time to 70, then 110 again. Nearer goals turn
// it back to 90.
void StartHop(ActorRecord* actor, float e) {
    sfx_play_at(1010, rand_range(1.0f, 1.2f), 30000, &actor->position, 100.0f, 10000.0f);
    LocalFloatSet(actor, kStartYaw, actor->yaw);
    float target = LocalFloat(actor, kHomeYaw);
    if (e > 250.0f) {
        target += actor->yaw > target ? -20.0f : 20.0f;
    }
    LocalFloatSet(actor, kTargetYaw, target);
    actor_state_set(actor, kHopping);
}

void Defeat(ActorRecord* actor) {
    marker_collidable_clear(actor);
    PlayPackedAt(actor, 29, 781, 1023, 0, 0);
    delay_sfx_play(0.2f, 259, 1.0f, 32000);
    const int32_t source = sfx_source_new(260);
    if (source >= 0) {
        sfx_source_set_pitch_range(source, 1.0f, 1.3f, 0.05f);
        sfx_source_set_envelope(source, 0.0f, 2.0f, 2.0f);
        sfx_source_set_volumes(source, 26000, 28000, 500);
    }
    SkelSwitch(actor, kDefeatAnim, 0.1f, 4.0f);
    SkelMode(actor, SKEL_ANIM_ONCE);
    // Without an emitter the slot stays null, and update and draw pass over the spray.
    if (ParticleEmitter* spray = particle_emitter_alloc(20); spray != nullptr) {
        particle_emitter_set_model(spray, 1806);
        particle_emitter_set_frame_range(spray, 0, 7);
        particle_emitter_set_position(spray, &actor->position);
        particle_emitter_set_velocity_range(spray, -100.0f, 100.0f, -100.0f, 100.0f, 300.0f, 100.0f);
        particle_emitter_set_scale_range(spray, 0.3f, 0.5f);
        particle_emitter_set_lifetime_range(spray, 0.5f, 1.0f);
        particle_emitter_set_interval_range(spray, 0.0f, 0.05f);
        particle_emitter_set_duration(spray, 4.0f);
        actor->emitters[0] = spray;
    }
    actor_state_set(actor, kDefeated);
}

// The point to hop to along v (at the surface height), the longest fraction of v
// that stays in the volume; false when none does.
bool HopPoint(const ActorRecord* actor, Vec3f v, float e, Vec3f* out) {
    // The state is still the one before this hop, since StartHop changes it later. An alert hopper
    // covers up to 300, others 150: with the goal 600 away in alert, v shrinks by half.
    const float limit = actor_state_get(actor) == kAlert ? 300.0f : 150.0f;
    if (e > limit) {
        v.x *= limit / e;
        v.z *= limit / e;
    }
    // Twenty tries, from the whole step down to a twentieth; the bound 0.025 keeps rounding from
    // adding one near zero.
    for (float g = 1.0f; g > 0.025f; g -= 0.05f) {
        const Vec3f point = { actor->position.x + v.x * g, LocalFloat(actor, kSurface), actor->position.z + v.z * g };
        if (actor_point_in_volume(actor, &point)) {
            *out = point;
            return true;
        }
    }
    return false;
}

// Begins each action. When no point fits, it calls itself with kHome or kSettle, which never call
// again, so the fallback ends after one step.
void Hop(ActorRecord* actor, int32_t mode) {
    LocalFloatSet(actor, kProgress, 0.0f);
    if (mode == kSettle) {
        SkelSwitch(actor, 0, 0.0f, 0.0f);
        actor->yaw = LocalFloat(actor, kHomeYaw);
        actor_state_set(actor, kResting);
        return;
    }
    if (mode == kGoAlert) {
        actor_state_set(actor, kAlert);
        return;
    }
    if (mode == kDefeat) {
        Defeat(actor);
        return;
    }
    SkelSwitch(actor, kHopAnim, 0.1f, 0.7f);
    LocalVecSet(actor, kStart, actor->position);
    // A flight clears collision below; the next hop that moves restores it here.
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    const Vec3f home = LocalVec(actor, kHomeAt);
    Vec3f goal = home;
    if (mode == kToPlayer) {
        player_pos_get(&goal);
    } else if (mode == kFlee) {
        sfx_play_id(29);
        marker_collidable_clear(actor);
        Vec3f player;
        player_pos_get(&player);
        float ax = actor->position.x - player.x;
        float az = actor->position.z - player.z;
        const float length = std::sqrt(ax * ax + az * az);
        // A player on the same spot gives no direction, so the goal stays the hopper's own
        // position and no division by zero occurs. An offset of 30 along x becomes 150.
        if (length > 0.0f) {
            ax *= 150.0f / length;
            az *= 150.0f / length;
        }
        goal = { actor->position.x + ax, LocalFloat(actor, kSurface), actor->position.z + az };
    }
    const Vec3f v = { goal.x - actor->position.x, 0.0f, goal.z - actor->position.z };
    const float e = std::sqrt(v.x * v.x + v.z * v.z);
    // The last hop home skips the volume test and aims at the stored point itself, so NearHome
    // holds on landing and the hopper settles. From 500 away in alert, a hop of 300 may come
    // first, then this one of 200.
    if (mode == kHome && e <= 250.0f) {
        LocalVecSet(actor, kTarget, home);
        StartHop(actor, e);
        return;
    }
    Vec3f target;
    if (HopPoint(actor, v, e, &target)) {
        LocalVecSet(actor, kTarget, target);
        StartHop(actor, e);
        return;
    }
    if (mode == kHome) {
        // No point toward home lies in the volume, so one hop covers the whole way. StartHop is
        // left out: no sound, and the yaw words keep their earlier values.
        LocalVecSet(actor, kTarget, home);
        actor_state_set(actor, kHopping);
    } else if (mode == kToPlayer && NearHome(actor)) {
        // Already home with nowhere to go, so a hop home would only bounce in place.
        Hop(actor, kSettle);
    } else {
        // A hop toward the player, or a flight, with no point in the volume: home.
        Hop(actor, kHome);
    }
}

void HopperTouched(ActorMarker* marker, ActorMarker*, int32_t) {
    Hop(marker_get_actor(marker), kFlee);
}

void HopperDefeated(ActorMarker* marker, ActorMarker*, int32_t) {
    Hop(marker_get_actor(marker), kDefeat);
}

void HopperFree(ActorRecord* actor) {
    if (ParticleEmitter* emitter = Emitter(actor)) {
        particle_emitter_destroy(emitter);
        actor->emitters[0] = nullptr;
    }
}

void Hopping(ActorRecord* actor, float dt) {
    // Clamped so that the hopper waits on its target until the animation ends, which is what
    // finishes the hop.
    const float progress = std::min(1.0f, LocalFloat(actor, kProgress) + dt * kHopRate);
    LocalFloatSet(actor, kProgress, progress);
    const Vec3f start = LocalVec(actor, kStart);
    const Vec3f target = LocalVec(actor, kTarget);
    actor->position = { start.x + (target.x - start.x) * progress, start.y + (target.y - start.y) * progress,
                        start.z + (target.z - start.z) * progress };
    // An arc of 0 at both ends and 100 at progress 0.5.
    actor->position.y += std::sin(progress * std::numbers::pi_v<float>) * 100.0f;
    const float startYaw = LocalFloat(actor, kStartYaw);
    actor->yaw = startYaw + (LocalFloat(actor, kTargetYaw) - startYaw) * progress;
    if (SkelEnded(actor)) {
        Hop(actor, NearHome(actor) ? kSettle : kGoAlert);
    }
}

} // namespace

void hopper_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    if (actor_state_get(actor) == kNew) {
        actor->marker->kindWord &= ~MARKER_SEEN;
        marker_collision_callbacks_set(actor->marker, HopperTouched, HopperTouched, HopperDefeated);
        marker_free_callback_set(actor->marker, HopperFree);
        actor->emitters[0] = nullptr;
        // Taken once, where the hopper starts, and used by HopPoint from then on. Home must be
        // stored before the settle below, which reads its yaw.
        LocalFloatSet(actor, kSurface, mapmodel_surface_height_at(&actor->position));
        LocalVecSet(actor, kHomeAt, actor->position);
        LocalFloatSet(actor, kHomeYaw, actor->yaw);
        LocalFloatSet(actor, kStartYaw, actor->yaw);
        LocalFloatSet(actor, kTargetYaw, actor->yaw);
        Hop(actor, kSettle);
    }
    Vec3f player;
    player_pos_get(&player);
    const float d = Distance3(player, actor->position);
    if (ParticleEmitter* emitter = Emitter(actor)) {
        particle_emitter_update(emitter);
    }
    switch (actor_state_get(actor)) {
        case kResting:
            // Leaving rest asks for all three; a player 100 or more above is ignored. Alert below
            // asks for distance alone, as HopPoint limits its hops to the volume.
            if (d < 800.0f && actor_player_in_volume(actor) && player.y < actor->position.y + 100.0f) {
                Hop(actor, kToPlayer);
            }
            break;
        case kHopping:
            Hopping(actor, dt);
            break;
        case kAlert:
            Hop(actor, d < 800.0f ? kToPlayer : kHome);
            break;
        case kDefeated:
            // A quarter per second brings progress to 1 in the four seconds the spray lasts;
            // removal waits for the animation.
            LocalFloatSet(actor, kProgress, LocalFloat(actor, kProgress) + dt * 0.25f);
            if (SkelEnded(actor)) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void hopper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) == kNew) {
        return;
    }
    const float progress = LocalFloat(actor, kProgress);
    SkeletalAnimPlayer* player = Skeletal(actor);
    BonePose* pose = player != nullptr ? skel_anim_pose(player) : nullptr;
    // Progress counts hops too, hence the state test. Halfway through, the angle is -1100 and the
    // scale 0.75; both go in before actor_draw so that the drawn pose shows them.
    if (actor_state_get(actor) == kDefeated && pose != nullptr) {
        const Vec3f angles = { 0.0f, 0.0f, progress * -2200.0f };
        float rotation[4];
        quat_from_euler_zyx(rotation, &angles);
        bone_pose_rotation_set(pose, 3, rotation);
        const float scale = 1.0f - progress * 0.5f;
        const float scales[3] = { scale, scale, scale };
        bone_pose_scale_set(pose, 3, scales);
    }
    ParticleEmitter* emitter = Emitter(actor);
    if (emitter != nullptr) {
        model_draw_nodes_set(actor_shared_node_table_get());
    }
    actor_draw(marker, gfx, mtx, vtx);
    // Node 5 is read after actor_draw, so the spray starts from where this frame's pose puts it;
    // an actor not marked as seen draws none.
    if (emitter != nullptr && (marker->kindWord & MARKER_SEEN)) {
        Vec3f node;
        actor_node_position(actor, 5, &node);
        particle_emitter_set_position(emitter, &node);
        particle_emitter_draw(emitter, gfx, mtx, vtx);
    }
}

const ActorDescriptor gSharedKind315 = { 0xC9,    0x13B,       0x401, 0, nullptr, hopper_update,
                                         nullptr, hopper_draw, 0,     0, 1.0f,    0 };
