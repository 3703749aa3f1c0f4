// The small swimming creature: idles and swims about in its water, bubbling now and
// then; a player swimming by in one of the swimming states makes it turn and chase,
// a bump makes it flee, a hit finishes it.
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/animkinds.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/movekinds.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>

using namespace creature;

namespace {

// Runs a small state machine once per update, with the marker callbacks cutting in on contact.
// Idling and swimming alternate at random, and both watch for the player through IdleCheck, which
// starts a turn and then the chase. A touch or a blocked move leads through Flee back to swimming,
// while a hit ends in a fade. The order of the states matters, because the touch callback compares
// them by value. Yaw and pitch are steered by setting targets that later updates approach.
enum SwimmerState : int32_t { kIdle = 1, kSwim, kFleeTurn, kChaseTurn, kChase, kClose, kHit };

constexpr int32_t kPlainKind = 105;
constexpr int32_t kChasingKind = 371;
constexpr int32_t kOpenWaterMap = 113;
constexpr int32_t kBubbleBehaviour = 27;
constexpr int32_t kBubbleWord = 0;
constexpr uint32_t kHitSound = 0x665D4915u;

// Chooses the movement kind by map. The result also tells PlayerSwimmingBy whether the volume test
// applies.
int32_t MoveKind() {
    return map_current_id() == kOpenWaterMap ? 8 : 15;
}

// Pitches in [180, 330) become 330 and those in (30, 180) become 30.
int32_t PitchClamp(int32_t pitch) {
    // Callers pass plain sums, so the angle is wrapped before the ranges are tested: 360 - 10 + 45
    // = 395 becomes 35 and is then cut to 30. The result stays within 30 degrees of level.
    pitch = actor_angle_wrap(pitch);
    if (pitch >= 180 && pitch < 330) {
        return 330;
    }
    if (pitch > 30 && pitch < 180) {
        return 30;
    }
    return pitch;
}

int32_t Spread45() {
    return rand_int_range(-45, 46);
}

// Turns the creature about, with a random spread on both angles: yaw 30 and a spread of 20 give a
// target of 230. Pitch is mirrored, so a creature at 20 heads for 340 before the spread. The
// turning state in the update carries this out and then returns to swimming at speed 4.
void Flee(ActorRecord* actor) {
    actor_state_play(actor, kFleeTurn);
    actor->speed = 2.0f;
    actor_target_yaw_set(actor, actor_angle_wrap(static_cast<int32_t>(actor->yaw) + 180 + Spread45()));
    actor_target_pitch_set(actor, PitchClamp(360 - static_cast<int32_t>(actor->pitch) + Spread45()));
}

void AimAtPlayer(ActorRecord* actor) {
    float yaw = 0.0f;
    float pitch = 0.0f;
    // Only the pitch is used from this call; the yaw target comes from the xz version below.
    actor_yaw_to_player(actor, &yaw, &pitch);
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_target_pitch_set(actor, PitchClamp(static_cast<int32_t>(pitch)));
}

void Turn(ActorRecord* actor, float rate) {
    actor_yaw_approach(actor, rate);
    actor_pitch_approach(actor, rate);
}

// The player must be in one of the listed movement states and within 500. Where MoveKind is 8 that
// is enough; elsewhere the volume test on the player's position decides.
bool PlayerSwimmingBy(ActorRecord* actor) {
    const int32_t state = movestate_current();
    bool swimming = false;
    for (int32_t s : { 43, 44, 45, 46, 48, 57, 76 }) {
        swimming = swimming || state == s;
    }
    if (!swimming || !actor_player_within(actor, 500.0f)) {
        return false;
    }
    if (MoveKind() == 8) {
        return true;
    }
    Vec3f player;
    player_pos_get(&player);
    return actor_volume_update(actor, &player);
}

// The countdown is a truce during which the player is ignored. It runs down only in the idle and
// swimming states that call this, so time spent turning away is not counted.
void IdleCheck(ActorRecord* actor) {
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
    } else if (PlayerSwimmingBy(actor)) {
        actor->speed = 2.0f;
        actor_state_play(actor, kChaseTurn);
    }
}

void Bubbles(ActorRecord* actor) {
    // A lucky draw sets the count to 5 batches, spent one at a time on every sixteenth frame. A
    // second draw during a run refills it to 5 and does not add to it.
    if (rand_unit() < 0.01f) {
        actor->local[kBubbleWord] = 5;
    }
    if (actor->local[kBubbleWord] == 0 || game_frame_count_masked(15) != 0) {
        return;
    }
    // Spent before the checks below, so a batch that falls while the marker is unseen is lost, not
    // saved up.
    actor->local[kBubbleWord]--;
    if (!PortEnhancements_VanillaBehavior(kBubbleBehaviour, 1, actor) || !(actor->marker->kindWord & MARKER_SEEN)) {
        return;
    }
    Vec3f node;
    actor_node_position(actor, 5, &node);
    if (ParticleEmitter* bubbles = fx_bubbles_new(&node, 50.0f, mapmodel_ground_height_at(&node)); bubbles != nullptr) {
        particle_emitter_set_scale_range(bubbles, 0.1f, 0.2f);
        particle_emitter_set_end_scale_range(bubbles, 0.1f, 0.2f);
        particle_emitter_spawn(bubbles, 3);
    }
}

void Swim(ActorRecord* actor) {
    actor_yaw_approach(actor, 0.5f);
    actor_pitch_approach(actor, 0.5f);
    // A new heading is drawn only after the old one is reached, so turns are completed. Pitch
    // follows the same rule.
    if (actor_yaw_at_target(actor) && rand_unit() < 0.01f) {
        actor_target_yaw_set(actor, actor_angle_wrap(static_cast<int32_t>(actor->yaw) + Spread45()));
    }
    if (actor_pitch_at_target(actor) && rand_unit() < 0.01f) {
        actor_target_pitch_set(actor, PitchClamp(static_cast<int32_t>(actor->pitch) + Spread45()));
    }
    const uint32_t met = actor_movement_step(actor, MoveKind());
    // A result with bits other than the vertical one means flight and skips the rest. The vertical
    // bit alone only levels the creature out.
    if (met & ~MOVE_RESULT_VERTICAL) {
        Flee(actor);
        return;
    }
    if (met & MOVE_RESULT_VERTICAL) {
        actor_target_pitch_set(actor, 0);
    }
    if (rand_unit() < 0.005f) {
        actor_state_play(actor, kIdle);
        actor->speed = 2.0f;
    }
    // Comes last, so a chase begun here overrides an idle state picked just above.
    IdleCheck(actor);
}

// Distance does not end a chase: crossing 300 only swaps kChase and kClose, at the same speed. It
// ends with a blocked move, a touch or a hit.
void Chasing(ActorRecord* actor) {
    MarkerKindSet(actor->marker, kChasingKind);
    AimAtPlayer(actor);
    Turn(actor, 10.0f);
    const bool close = actor_player_within(actor, 300.0f);
    if (actor_state_get(actor) == kChase && close) {
        actor_state_play(actor, kClose);
    } else if (actor_state_get(actor) == kClose && !close) {
        actor_state_play(actor, kChase);
    }
    if (actor_state_get(actor) == kClose && actor_anim_crossed(actor, 0.5f)) {
        sfx_play_id_pitch_volume(109, 1.1f, 10000);
    }
    if (actor_movement_step(actor, MoveKind()) & ~MOVE_RESULT_VERTICAL) {
        Flee(actor);
    }
}

} // namespace

void actor_swimmer_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        actor->speed = 4.0f;
        // With this flag set the creature starts idle at speed 0, and the idle case later leaves
        // the speed alone when it moves on to swimming.
        if (flags_global_get(193)) {
            actor->speed = 0.0f;
            actor_state_play(actor, kIdle);
        }
        actor_movement_step(actor, MoveKind());
        marker_collision_callbacks_set(actor->marker, actor_swimmer_touch, actor_swimmer_hit,
                                       actor->marker->collision2);
    }
    // Put back on each update before the states run, so the chasing kind lasts only as long as
    // Chasing keeps setting it.
    MarkerKindSet(actor->marker, kPlainKind);
    Bubbles(actor);
    switch (actor_state_get(actor)) {
        case kIdle:
            actor_yaw_approach(actor, 0.5f);
            actor_movement_step(actor, MoveKind());
            if (rand_unit() < 0.05f) {
                actor_state_play(actor, kSwim);
                if (!flags_global_get(193)) {
                    actor->speed = 4.0f;
                }
            }
            IdleCheck(actor);
            break;
        case kSwim:
            Swim(actor);
            break;
        case kFleeTurn:
        case kChaseTurn: {
            const bool chase = actor_state_get(actor) == kChaseTurn;
            if (chase) {
                AimAtPlayer(actor);
            }
            Turn(actor, chase ? 10.0f : 3.0f);
            // Both angles must arrive before the state changes. The chase turn aims afresh on each
            // update, so its target moves with the player; the flight keeps the one Flee set.
            if (actor_yaw_at_target(actor) && actor_pitch_at_target(actor)) {
                actor_state_play(actor, chase ? kChase : kSwim);
                actor->speed = chase ? 10.5f : 4.0f;
            }
            break;
        }
        case kChase:
        case kClose:
            Chasing(actor);
            break;
        case kHit:
            if (actor_anim_crossed(actor, 0.5f)) {
                actor_fade_out_start(actor);
            }
            break;
        default:
            break;
    }
}

void actor_swimmer_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Relies on the enum order to pick the states after the turns. The player must also be within
    // 80 degrees of the creature's heading. The 120 updates set below keep it from starting a new
    // chase at once.
    if (actor_state_get(actor) > kChaseTurn &&
        actor_yaw_near(actor, 80, static_cast<float>(actor_yaw_to_player_xz(actor)))) {
        sfx_play_id_pitch_volume(109, 1.3f, 32000);
        Flee(actor);
        CountdownSet(actor, 120);
    }
}

void actor_swimmer_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    actor_state_play(actor, kHit);
    // One pass only; the update starts the fade when that pass crosses its middle.
    actor_anim_mode_once(actor);
    // The last argument packs two numbers into one word, 1500 in the low 16 bits and 3000 in the
    // high.
    sfx_play_packed_at(kHitSound, &actor->position, 1500u | (3000u << 16));
    // Ends collisions, so further contact does not start the hit animation over.
    marker_collidable_clear(actor);
}

const ActorDescriptor gSharedKind10 = { kPlainKind, 10,         875, 2, nullptr, actor_swimmer_update,
                                        nullptr,    actor_draw, 0,   0, 0.0f,    0 };
