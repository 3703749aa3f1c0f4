// The beach's clams: they hop about inside their volume, eat the dropped items lying
// near them or hop after the player, make a bitten player drop one of each of those
// items, and burst into shell pieces when attacked.
#include "core1/math_trig.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/jqc/beach.h"
#include "core2/jqc/beach_internal.h"
#include "core2/map/mapmodel.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

using namespace beach;

namespace {

// Runs each clam as a small state machine that rests, hops and chews. An update first looks for
// food unless the clam is already chewing, then acts on the state, which the food check may just
// have changed. A hop is planned once while resting, by choosing speed, yaw and rise, and then
// flown over later updates from those stored values; landing or finishing a meal leads back to
// rest. The plan lives in the actor's local words, so clams share no mutable state. Bites and
// attacks arrive through marker callbacks installed on the first update.
enum State {
    kResting = 1,
    kHopping = 2,
    kChewing = 3,
};

// Behaviour id of "VanillaBehavior" asked before a bite drops an item.
constexpr int32_t kHookBiteDrop = 20;
constexpr int32_t kMetFlag = 5;
constexpr int32_t kMetText = 2580;

// Local words: speed (0), target yaw (1), vertical speed (2), bounced (3), chews (4),
// food kind (5), bits (6), spawn yaw (7).
constexpr int32_t kSpeed = 0;
constexpr int32_t kTargetYaw = 1;
constexpr int32_t kRise = 2;
// Set when a hop is refused or collides. The next ChooseHop then skips the search for food and
// player, so the clam does not head straight back into the same obstacle.
constexpr int32_t kBounced = 3;
constexpr int32_t kChews = 4;
// Holds a plain integer, as does the bits word, while the other words hold floats. Read and write
// these two through actor->local, not through Get and Set.
constexpr int32_t kFood = 5;
constexpr int32_t kBits = 6;
constexpr int32_t kSpawnYaw = 7;

float Get(const ActorRecord* actor, int32_t word) {
    return creature::LocalFloat(actor, word);
}

void Set(ActorRecord* actor, int32_t word, float value) {
    creature::LocalFloatSet(actor, word, value);
}

int32_t Volume(int32_t loud, int32_t quiet) {
    return dialog_is_open() ? quiet : loud;
}

// With the final parade flag set the limit is 0, so clams still hop but stay on the spot.
float MaxSpeed() {
    return flags_global_get(kFinalParade) ? 0.0f : 17.0f;
}

// Both ends are included: for -140 to 140 there are 281 values, and a draw of 0.5 gives -140 + 140
// = 0.
int32_t RandomInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(rand_unit() * static_cast<float>(high - low + 1));
}

bool InVolume(const ActorRecord* actor, const Vec3f& point) {
    return actor_point_in_volume(actor, &point);
}

void Rest(ActorRecord* actor) {
    actor_state_play_at(actor, kResting, 0.01f, 1);
    actor_anim_mode_loop(actor);
    creature::DurationSet(actor, 1.9f + 0.2f * rand_unit());
}

// Sets target yaw and speed for a hop at the nearer of the two food actors, or else at a player
// within 1200 who is inside the volume. If the nearer food lies outside the volume, the farther
// one is not tried and the player is next. Returns false with the stored plan untouched when
// nothing qualifies.
bool FindTarget(ActorRecord* actor, int32_t frames) {
    float toShell = 0.0f;
    float toFeather = 0.0f;
    const ActorRecord* feather = actor_find_closest_by_id(&actor->position, 82, -1, &toFeather);
    const ActorRecord* shell = actor_find_closest_by_id(&actor->position, 297, -1, &toShell);
    Vec3f target;
    float distance = 0.0f;
    bool player = false;
    if (shell != nullptr && toShell < toFeather && toShell < 16000.0f && InVolume(actor, shell->position)) {
        target = shell->position;
        distance = toShell;
    } else if (feather != nullptr && toFeather < toShell && toFeather < 16000.0f &&
               InVolume(actor, feather->position)) {
        target = feather->position;
        distance = toFeather;
    } else if (actor_player_within_active(actor, 1200.0f) && actor_player_in_volume(actor)) {
        player_pos_get(&target);
        const float dx = target.x - actor->position.x;
        const float dy = target.y - actor->position.y;
        const float dz = target.z - actor->position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        player = true;
    } else {
        return false;
    }
    // Speed is distance per update, chosen to arrive in one hop: a player 150 away with 15 frames
    // gives 10, while 300 away would give 20 and is cut to 17.
    float speed = distance / static_cast<float>(frames);
    Set(actor, kTargetYaw, vec2f_yaw_between(actor->position.x, actor->position.z, target.x, target.z));
    if (speed > MaxSpeed()) {
        speed = MaxSpeed();
    } else if (!player) {
        // Reached just for food that a single hop can cover; a capped speed or a chase after the
        // player makes no sound.
        PlayAt(actor, 174, 0.9f + 0.1f * rand_unit(), Volume(22000, 12000), 500.0f, 2000.0f);
    }
    Set(actor, kSpeed, speed);
    return true;
}

// Plans the next hop and returns whether it may start. A clam outside its volume gets false and
// stays where it is.
bool ChooseHop(ActorRecord* actor, int32_t range) {
    if (!InVolume(actor, actor->position)) {
        return false;
    }
    creature::DurationSet(actor, 1.0f);
    // Half a second in frames: at 2 retraces a frame, 60 / 2 * 0.5 = 15. The floor of 1 keeps
    // FindTarget from dividing by zero at very low frame rates.
    const int32_t frames = std::max(1, static_cast<int32_t>(60.0f / static_cast<float>(frametime_retraces()) * 0.5f));
    const bool bounced = Get(actor, kBounced) != 0.0f;
    if (bounced || !FindTarget(actor, frames)) {
        // A hop without a target can start just in the first tenth of the rest animation, on a one
        // in two draw. A refusal also clears the bounce, so the next update may search for a
        // target again.
        if (creature::Phase(actor) >= 0.1f || rand_unit() >= 0.5f) {
            Set(actor, kBounced, 0.0f);
            return false;
        }
        const float m = MaxSpeed();
        float yaw = Get(actor, kTargetYaw);
        // After a bounce the clam turns up to 280 degrees either way at no more than half speed.
        // Otherwise it hops on the spot with a turn in four of ten cases, and in the rest heads
        // along its spawn yaw at 5 to 17.
        if (bounced) {
            Set(actor, kSpeed, static_cast<float>(RandomInt(0, static_cast<int32_t>(m * 0.5f))));
            yaw += static_cast<float>(RandomInt(-2 * range, 2 * range));
        } else if (rand_unit() < 0.4f) {
            Set(actor, kSpeed, 0.0f);
            yaw += static_cast<float>(RandomInt(-range, range));
        } else {
            Set(actor, kSpeed, static_cast<float>(RandomInt(static_cast<int32_t>(m * 0.33f), static_cast<int32_t>(m))));
            yaw = Get(actor, kSpawnYaw);
        }
        // fmod keeps the sign of its input, so 720 is added first: 30 - 280 = -250 becomes 470 and
        // then 110.
        Set(actor, kTargetYaw, std::fmod(yaw + 720.0f, 360.0f));
        Set(actor, kBounced, 0.0f);
    }
    const float speed = Get(actor, kSpeed);
    // Hop takes 5 off the rise per update. At 15 frames a standing hop starts at 37.5 and is back
    // at its starting height on the sixteenth step; the share from speed makes faster hops higher.
    Set(actor, kRise, 0.3f * speed + 2.5f * static_cast<float>(frames));
    if (actor_move_allowed_at_yaw(actor, Get(actor, kTargetYaw), static_cast<float>(frames) * speed)) {
        return true;
    }
    // The whole hop is tested before take-off. When it is refused, the next try starts from the
    // spawn yaw with a random turn.
    Set(actor, kTargetYaw, Get(actor, kSpawnYaw));
    Set(actor, kBounced, 1.0f);
    Set(actor, kSpeed, 0.0f);
    return false;
}

// The bundle is queued at the player's position, while the item count drops by one at once.
void DropItem(int32_t bundle, int32_t item) {
    bundle_set_angle(359.0f * rand_unit());
    Vec3f player;
    player_pos_get(&player);
    spawnqueue_add4(spawn_bundle_at, static_cast<uintptr_t>(bundle), spawnqueue_float_word(player.x),
                    spawnqueue_float_word(player.y), spawnqueue_float_word(player.z));
    gamestate_item_decrement(item);
}

bool MayDrop(int32_t actorId, int32_t count) {
    const uint64_t extras[2] = { static_cast<uint64_t>(actorId), static_cast<uint64_t>(count) };
    return PortEnhancements_VanillaBehaviorSlots(kHookBiteDrop, 1, extras, 2);
}

// One row per sprite of the burst. The spin is applied as plus and minus on all three axes, and
// the scale range serves as both start and end size, so pieces do not shrink.
struct Shells {
    int32_t sprite;
    int32_t count;
    float scale[2];
    float spin;
    float velocityMin[3], velocityMax[3];
    float fall;
};

const Shells kShells[] = {
    { 892, 2, { 1.0f, 1.0f }, 600.0f, { -50, 750, -50 }, { 120, 900, 120 }, -1800.0f },
    { 893, 2, { 1.0f, 1.0f }, 300.0f, { -80, 400, -80 }, { 160, 860, 160 }, -1400.0f },
    { 894, 12, { 0.5f, 0.8f }, 800.0f, { -200, 850, -200 }, { 400, 1000, 400 }, -1800.0f },
};

void ShellBurst(const Vec3f& at, const Shells& shells) {
    ParticleEmitter* emitter = particle_emitter_new(shells.count);
    // Without an emitter this sprite is skipped, and OnAttack still goes on to remove the clam.
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, shells.sprite);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_bounce_damping(emitter, 0.7f);
    particle_emitter_set_draw_flags(emitter, 2);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 3.5f, 3.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.65f);
    particle_emitter_set_scale_range(emitter, shells.scale[0], shells.scale[1]);
    particle_emitter_set_end_scale_range(emitter, shells.scale[0], shells.scale[1]);
    particle_emitter_set_spin_range(emitter, -shells.spin, -shells.spin, -shells.spin, shells.spin, shells.spin,
                                    shells.spin);
    particle_emitter_set_velocity_range(emitter, shells.velocityMin[0], shells.velocityMin[1], shells.velocityMin[2],
                                        shells.velocityMax[0], shells.velocityMax[1], shells.velocityMax[2]);
    particle_emitter_set_acceleration_range(emitter, 0.0f, shells.fall, 0.0f, 0.0f, shells.fall, 0.0f);
    particle_emitter_spawn(emitter, shells.count);
}

void ChewDebris(const Vec3f& at, int32_t model, int32_t count) {
    // The pieces start at 0.2 to 0.35 of their size and shrink to nothing within their 0.45
    // lifetime.
    ParticleEmitter* debris = particle_emitter_new(count);
    if (debris == nullptr) {
        return;
    }
    particle_emitter_set_model(debris, model);
    particle_emitter_set_frame_range(debris, 1, 6);
    particle_emitter_set_position(debris, &at);
    particle_emitter_set_velocity_range(debris, -340.0f, 100.0f, -340.0f, 340.0f, 250.0f, 340.0f);
    particle_emitter_set_acceleration_range(debris, 0.0f, -1200.0f, 0.0f, 0.0f, -1200.0f, 0.0f);
    particle_emitter_set_scale_range(debris, 0.2f, 0.35f);
    particle_emitter_set_end_scale_range(debris, 0.0f, 0.0f);
    particle_emitter_set_interval_range(debris, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(debris, 0.45f, 0.45f);
    particle_emitter_set_fade(debris, 0.0f, 0.5f);
    particle_emitter_spawn(debris, count);
}

void OnAttack(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // Collision goes off first, so the clam cannot be hit or bite while it is being removed. The
    // removal itself comes last because the sounds and bursts still read the actor's position.
    marker_collidable_clear(actor);
    const int32_t volume = Volume(26000, 16000);
    PlayAt(actor, 29, 1.0f, volume, 1500.0f, 2000.0f);
    PlayAt(actor, 277, 1.2f, volume, 1500.0f, 2000.0f);
    for (const Shells& shells : kShells) {
        ShellBurst(actor->position, shells);
    }
    dialog_close_if(kMetText);
    actor_remove(actor->marker);
}

// Eats a dropped item lying under it.
void Eat(ActorRecord* actor) {
    const float surface = mapmodel_surface_height_at(&actor->position);
    Prop* near = marker_find_nearby(actor->marker, 30, 0);
    // The marker reference is read after the flag shows that this prop has one. If the neighbour
    // found is something else, nothing is eaten in this update.
    if (near == nullptr || (near->flags & PROP_FLAG_MARKER) == 0 || near->ref.marker == nullptr) {
        return;
    }
    const int32_t kind = marker_kind_get(near->ref.marker);
    // The height limit of 15 keeps a clam high in a hop from eating what it passes over.
    if ((kind != 96 && kind != 181) || std::fabs(actor->position.y - surface) > 15.0f) {
        return;
    }
    // A hop can be cut short up to 15 above the ground, and Chew does not move the clam, so it is
    // put on the surface here.
    actor->position.y = surface;
    actor->local[kFood] = static_cast<uint32_t>(kind);
    actor_state_play_at(actor, kChewing, 0.01f, 1);
    actor_anim_mode_loop(actor);
    Set(actor, kChews, 0.0f);
    creature::DurationSet(actor, 0.6f);
    actor_remove(near->ref.marker);
}

// Flies the planned hop: the rise is applied first and then reduced, and sideways movement is
// tried just while the clam is above the surface.
void Hop(ActorRecord* actor) {
    const float rise = Get(actor, kRise);
    actor->position.y += rise;
    Set(actor, kRise, rise - 5.0f);
    if (actor_anim_crossed(actor, 0.63f)) {
        PlayAt(actor, 128, 1.0f, Volume(20000, 10000), 1500.0f, 2000.0f);
    }
    const float surface = mapmodel_surface_height_at(&actor->position);
    if (surface >= actor->position.y) {
        actor->position.y = surface;
        // A clam that lands early waits on the ground for the animation to end. The phase test
        // covers the end having been passed while it was still in the air.
        if (actor_anim_crossed(actor, 0.99f) || creature::Phase(actor) > 0.98f) {
            Rest(actor);
        }
        return;
    }
    actor->speed = Get(actor, kSpeed);
    actor->targetYaw = Get(actor, kTargetYaw);
    // A false return marks the hop as bounced, which changes how the next one is chosen.
    if (!actor_collision_kind4_blocked(actor, 0)) {
        Set(actor, kBounced, 1.0f);
    }
}

// Counts passes of the looping animation and rests after the third. Sound 75 belongs to the third
// pass, when two are already counted.
void Chew(ActorRecord* actor) {
    if (actor_anim_crossed(actor, 0.99f)) {
        const float chews = Get(actor, kChews) + 1.0f;
        Set(actor, kChews, chews);
        if (chews >= 3.0f) {
            Rest(actor);
        }
        return;
    }
    if (actor_anim_crossed(actor, 0.8f) && Get(actor, kChews) == 2.0f) {
        PlayAt(actor, 75, 0.8f + 0.1f * rand_unit(), Volume(22000, 12000), 700.0f, 2000.0f);
    } else if (actor_anim_crossed(actor, 0.01f) && (actor->marker->kindWord & MARKER_SEEN) != 0) {
        // Sound and debris are spared for a clam whose marker is not flagged as seen.
        PlayAt(actor, 76, 1.0f, Volume(20000, 10000), 500.0f, 2000.0f);
        Vec3f at = actor->position;
        marker_node_position(actor->marker, 5, &at);
        ChewDebris(at, actor->local[kFood] == 96 ? 1816 : 1813, 8);
    }
}

} // namespace

void clam_update(ActorRecord* actor) {
    // One-time set-up. The spawn yaw must be saved before the clam turns, since hops return to it
    // later.
    if ((actor->local[kBits] & kInitialised) == 0) {
        actor->local[kBits] |= kInitialised;
        creature::DurationSet(actor, 2.0f);
        marker_collision_callbacks_set(actor->marker, nullptr, clam_on_bite, OnAttack);
        Set(actor, kSpawnYaw, actor->yaw);
        Set(actor, kTargetYaw, actor->yaw);
    }
    if (actor_state_get(actor) != kChewing) {
        Eat(actor);
    }
    // The state is read again because Eat may have switched to chewing, which then starts in this
    // same update.
    switch (actor_state_get(actor)) {
        case kResting:
            if (ChooseHop(actor, 140)) {
                actor_state_play_at(actor, kHopping, 0.01f, 1);
                actor_anim_mode_once(actor);
                creature::DurationSet(actor, 1.0f);
                PlayAt(actor, 1010, 1.0f + 0.1f * rand_unit(), Volume(22000, 12000), 1500.0f, 2000.0f);
            } else {
                // ChooseHop may already have set the hop's duration of 1.0, so a refusal puts back
                // the resting length.
                creature::DurationSet(actor, 2.0f);
            }
            break;
        case kHopping:
            Hop(actor);
            break;
        case kChewing:
            Chew(actor);
            break;
        default:
            break;
    }
    // Turning runs in all states, at 5 per update, so a resting clam also swings towards its
    // planned yaw.
    actor->targetYaw = Get(actor, kTargetYaw);
    actor_yaw_approach(actor, 5.0f);
}

void clam_on_bite(ActorMarker*, ActorMarker*, int32_t) {
    // A player still shielded after a hurt is not bitten again.
    if (player_hurt_immunity_get() == PLAYER_HURT_IMMUNE) {
        return;
    }
    // The flag is set just when the dialog really started; otherwise the next bite tries again.
    if (!MapFlag(kMetFlag) && dialog_start(kMetText, 0, nullptr, nullptr, nullptr, nullptr)) {
        MapFlagSet(kMetFlag);
    }
    // The hook is asked after the count, so a player without the item triggers no query. Actors 82
    // and 297 named here are the same food that FindTarget hunts, so clams go after what they made
    // the player drop.
    if (gamestate_item_get(13) > 0 && MayDrop(82, 8)) {
        DropItem(14, 13);
    }
    if (gamestate_item_get(15) > 0 && MayDrop(297, 5)) {
        DropItem(15, 15);
    }
}
