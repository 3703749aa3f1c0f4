// The lurking swimmer: waits hidden in the water above its home, rises and chases a
// player swimming in its volume well below it, swims home when the player leaves or
// it gets stuck (then ignoring the player for 60 updates); a hit knocks it out of the
// water and it dies.
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// The values pick rows of kSwimmerAnims, whose row 0 is a blank for the missing state 0, so states
// and rows must be changed together.
enum SwimmerState : int32_t { kLurking = 1, kRising, kChasing, kReturning, kSettling, kSinking, kKnockedOut, kDying };

// Local floats: home (3), home yaw, vertical speed, vertical intent, turn timer and
// pause timer.
enum Word : int32_t { kHome = 0, kHomeYaw = 3, kVertical = 4, kIntent = 5, kTurnTimer = 6, kPause = 7 };

// A bit of animWord, cleared on the first update. While set, movement uses kind 19 and SwimStep
// reports a blocked step as stuck at once, without waiting for the turn to finish.
constexpr uint32_t kSecondMode = 0x80000000u;
constexpr float kTopSpeed = 13.0f;
constexpr float kTopVertical = 6.0f;
constexpr int32_t kGiveUpUpdates = 60;

Vec3f Home(const ActorRecord* actor) {
    return LocalVec(actor, kHome);
}

// Tests the vertical line from the actor to drop units away. The drop is signed: negative looks
// down, positive looks up. On a hit, the height comes from the end point, which the collision call
// has moved to the hit. Pass null when the height is not needed.
bool MapBelow(const ActorRecord* actor, float drop, float* height) {
    const Vec3f start = actor->position;
    Vec3f end = { start.x, start.y + drop, start.z };
    Vec3f normal;
    if (mapmodel_collision_line(&start, &end, &normal, 0) == nullptr) {
        return false;
    }
    if (height != nullptr) {
        *height = end.y;
    }
    return true;
}

// This test has a side effect: while the countdown runs, each call takes one off and answers
// false. It must therefore be called once per update, as the lurking, chasing, returning and
// settling states do, or the 60 updates of GiveUp would pass too quickly.
bool PlayerInRange(ActorRecord* actor) {
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
        return false;
    }
    Vec3f raised;
    player_pos_get(&raised);
    raised.y += 50.0f;
    const int32_t movement = player_movement_class();
    // The player's point is raised by 50 and must lie at least 40 below home, so the player must
    // be 90 or more below it. With home at 1000, a player at 910 counts and one at 911 does not.
    return actor_point_in_volume(actor, &raised) && movement != 1 && movement != 2 && !flags_global_get(191) &&
           actor_player_within(actor, 800.0f) && raised.y <= Home(actor).y - 40.0f;
}

// The difference is brought into -180 to 180 first, so a turn across north leans the right way:
// from 358 to 3 gives -355, which becomes 5. The roll changes by 2 per call up to 55 either way,
// and stays as it is when the yaw did not change.
void Lean(ActorRecord* actor, float before) {
    float turn = actor->yaw - before;
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    if (turn > 0.0f) {
        actor->roll = std::min(55.0f, actor->roll + 2.0f);
    } else if (turn < 0.0f) {
        actor->roll = std::max(-55.0f, actor->roll - 2.0f);
    }
}

void TurnAndLean(ActorRecord* actor) {
    const float before = actor->yaw;
    actor_yaw_approach(actor, 5.0f);
    Lean(actor, before);
}

int32_t MoveKind(const ActorRecord* actor) {
    if (actor->animWord & kSecondMode) {
        return 19;
    }
    return actor_state_get(actor) == kReturning ? 5 : 4;
}

// One swim step; false when stuck facing where it wants to go.
bool SwimStep(ActorRecord* actor) {
    TurnAndLean(actor);
    const float intent = LocalFloat(actor, kIntent);
    // With intent 1 the speed gains 0.45 per update less a thousandth of itself, so 5 becomes
    // 5.445. With intent 0 it only decays, very slowly, so the swimmer glides while it sinks.
    actor->speed = std::clamp(actor->speed + 0.45f * intent - 0.001f * actor->speed, -kTopSpeed, kTopSpeed);
    // The constant pull of 0.6 makes intent decide the direction: 1 gives a net gain of 0.3 per
    // update, 0 a loss of 0.6.
    float vertical = std::clamp(LocalFloat(actor, kVertical) + 0.9f * intent - 0.6f, -kTopVertical, kTopVertical);
    // Looks two steps ahead and bounces off the map at three times the speed. A fall of 6 becomes
    // a rise of 18 for this update, beyond the limit, and the clamp brings it back on the next.
    if (MapBelow(actor, 2.0f * vertical, nullptr)) {
        vertical *= -3.0f;
    }
    LocalFloatSet(actor, kVertical, vertical);
    actor->position.y += vertical;
    // Zero means the step was not blocked. When blocked, it counts as stuck only once it already
    // faces its target yaw, because until then the turn may still free it.
    if (actor_movement_step(actor, MoveKind(actor)) == 0) {
        return true;
    }
    if (actor->animWord & kSecondMode) {
        return false;
    }
    if (!actor_yaw_near_target(actor, 3)) {
        return true;
    }
    actor->speed = 0.0f;
    return false;
}

void Chase(ActorRecord* actor) {
    actor_state_play_loop(actor, kChasing);
    actor->speed = 5.0f;
}

// Unlike simply losing the player, getting stuck also starts the countdown, so PlayerInRange stays
// false for 60 calls and the swimmer can get away from the obstacle.
void GiveUp(ActorRecord* actor) {
    actor_state_play_loop(actor, kReturning);
    CountdownSet(actor, kGiveUpUpdates);
}

void Chasing(ActorRecord* actor) {
    // Intent 1 gives 0.2 and intent 0 gives 1.2. The intent is the one left by the previous
    // update, since a new one is chosen further down.
    DurationSet(actor, 1.2f - LocalFloat(actor, kIntent));
    if (!PlayerInRange(actor)) {
        // No countdown is set here, so the chase can resume on the very next update if the player
        // is back in range.
        actor_state_play_loop(actor, kReturning);
        return;
    }
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    Vec3f player;
    player_pos_get(&player);
    // It keeps to 170 above the player: sinking while above that height, rising while
    // below it (the other way round it would swim away from the player's height).
    if (actor->position.y > player.y + 170.0f) {
        // The roll delays the change: with a chance of 0.18 here, or 0.08 when rising, the old
        // intent stays for another update.
        if (rand_unit() < 0.82f) {
            LocalFloatSet(actor, kIntent, 0.0f);
        }
    } else if (rand_unit() < 0.92f) {
        LocalFloatSet(actor, kIntent, 1.0f);
    }
    if (!SwimStep(actor)) {
        GiveUp(actor);
    } else if (game_frame_count_masked(15) == 0 && rand_unit() < 0.35f) {
        sfx_play_at(1049, 1.0f, 28000, &actor->position, 1250.0f, 2500.0f);
    }
}

// The first free 200-unit path among a random heading 90..180 away and twelve more
// 30 degrees apart.
void NewHeading(ActorRecord* actor) {
    // Picks a side at random, then 90 to 180 degrees. If all thirteen tries are blocked, the
    // heading ends 390 degrees past the first one and is used untested.
    float heading = actor->yaw + (rand_unit() < 0.5f ? -1.0f : 1.0f) * rand_range(90.0f, 180.0f);
    for (int32_t attempt = 0; attempt <= 12; attempt++) {
        const float radians = heading * static_cast<float>(M_PI) / 180.0f;
        const Vec3f start = actor->position;
        Vec3f end = { start.x + std::sin(radians) * 200.0f, start.y, start.z + std::cos(radians) * 200.0f };
        Vec3f normal;
        if (mapmodel_collision_line(&start, &end, &normal, 0) == nullptr) {
            break;
        }
        heading += 30.0f;
    }
    // The heading can be negative or above 360 by now, so it is wrapped before use.
    actor_target_yaw_set(actor, actor_angle_wrap(static_cast<int32_t>(heading)));
}

void Returning(ActorRecord* actor) {
    if (PlayerInRange(actor)) {
        Chase(actor);
        return;
    }
    const Vec3f home = Home(actor);
    const float dx = home.x - actor->position.x;
    const float dz = home.z - actor->position.z;
    // Within 20 units of home horizontally. Height is left out on purpose of this test, as
    // Settling closes the vertical gap.
    if (dx * dx + dz * dz < 400.0f) {
        actor->targetYaw = LocalFloat(actor, kHomeYaw);
        actor_state_play_loop(actor, kSettling);
        return;
    }
    // After getting stuck it turns on the spot towards the new heading, without swimming, for at
    // most 45 updates or until it faces it. Then it aims for home again.
    float timer = LocalFloat(actor, kTurnTimer);
    if (timer > 0.0f) {
        TurnAndLean(actor);
        LocalFloatSet(actor, kTurnTimer, actor_yaw_at_target(actor) ? 0.0f : timer - 1.0f);
        return;
    }
    actor_target_yaw_set(actor, actor_yaw_to_point_xz(actor, &home));
    // It rises only when more than 110 below home. With home at 500 it rises below 390 and sinks
    // from there up.
    LocalFloatSet(actor, kIntent, actor->position.y < home.y - 110.0f ? 1.0f : 0.0f);
    if (!SwimStep(actor)) {
        LocalFloatSet(actor, kTurnTimer, 45.0f);
        NewHeading(actor);
    }
    if (actor->position.y >= mapmodel_surface_height_at(&actor->position)) {
        LocalFloatSet(actor, kVertical, 3.0f);
    }
}

void Settling(ActorRecord* actor) {
    if (PlayerInRange(actor)) {
        Chase(actor);
        return;
    }
    const Vec3f home = Home(actor);
    const float homeYaw = LocalFloat(actor, kHomeYaw);
    if (std::fabs(actor->position.y - home.y) <= 0.5f && actor_yaw_near(actor, 1, homeYaw)) {
        // kSinking uses the same animation as kRising, entered at 0.99, and swimmer_update waits
        // for its phase to drop below 0.01, so it runs backwards into hiding.
        actor_state_play_at(actor, kSinking, 0.99f, 0);
        actor_anim_mode_once(actor);
        return;
    }
    actor->targetYaw = homeYaw;
    actor_yaw_approach(actor, 5.0f);
    // At most 2 units per update, so a gap of 110 closes in 55 updates. The roll returns to zero
    // at the same rate and cannot overshoot.
    const float dy = std::clamp(home.y - actor->position.y, -2.0f, 2.0f);
    actor->position.y += dy;
    actor->roll = actor->roll > 0.0f ? std::max(0.0f, actor->roll - 2.0f) : std::min(0.0f, actor->roll + 2.0f);
}

// Here the vertical speed is in units per second, while the swimming states add it once per
// update. From the 300 that Hit gives, the pull of 1600 stops the rise after about 0.19 seconds,
// some 28 units up.
void KnockedOut(ActorRecord* actor, float dt) {
    actor_movement_step(actor, (actor->animWord & kSecondMode) ? 19 : 4);
    const float vertical = LocalFloat(actor, kVertical);
    float height = 0.0f;
    if (MapBelow(actor, dt * vertical, &height)) {
        // Placed exactly at the height of the hit, so the dying animation plays on the surface
        // rather than above it.
        actor->position.y = height;
        actor_state_play_from_start(actor, kDying);
        actor_anim_mode_once(actor);
        sfx_play_id_pitch_volume(31, 1.2f, 32200);
        return;
    }
    actor->position.y += vertical * dt;
    LocalFloatSet(actor, kVertical, vertical - 1600.0f * dt);
}

// Touching the player freezes the swimmer for 0.8 seconds: swimmer_update returns early while this
// timer is positive.
void Touched(ActorMarker* marker, ActorMarker*, int32_t) {
    LocalFloatSet(marker_get_actor(marker), kPause, 0.8f);
}

void Hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    actor_state_play_at(actor, kKnockedOut, 0.01f, 1);
    actor_anim_mode_loop(actor);
    // Above kTopSpeed, which is possible because KnockedOut does not go through the clamp in
    // SwimStep.
    actor->speed = 20.0f;
    LocalFloatSet(actor, kVertical, 300.0f);
    actor->yaw = static_cast<float>(actor_angle_wrap(static_cast<int32_t>(actor->yaw) + 180));
    // A touch may have left a pause running; without this reset the knocked-out flight would wait
    // for it to end.
    LocalFloatSet(actor, kPause, 0.0f);
    marker_collidable_clear(actor);
    sfx_play_at(277, 1.3f, 25984, &actor->position, 1250.0f, 2500.0f);
}

} // namespace

void swimmer_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= ACTOR_MISC_ONCE;
        // Home is wherever the actor stands on its first update. Range, return and settling are
        // all measured from it, so it must be stored before any state runs.
        LocalVecSet(actor, kHome, actor->position);
        LocalFloatSet(actor, kHomeYaw, actor->yaw);
        actor->animWord &= ~kSecondMode;
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, Touched, Hit);
    }
    const float dt = frametime_delta();
    const float pause = LocalFloat(actor, kPause);
    // The pause stops the whole state machine, including the countdown in PlayerInRange.
    if (pause > 0.0f) {
        LocalFloatSet(actor, kPause, pause - dt);
        return;
    }
    const int32_t state = actor_state_get(actor);
    if ((state == kChasing || state == kReturning || state == kSettling) && actor_anim_crossed(actor, 0.5f)) {
        sfx_play_at(2, rand_range(1.0f, 1.2f), 10000, &actor->position, 833.0f, 2500.0f);
    }
    switch (state) {
        case kLurking:
            // PlayerInRange comes first so that its countdown goes on even while flag 193 keeps
            // the swimmer from rising.
            if (PlayerInRange(actor) && !flags_global_get(193)) {
                actor_state_play_at(actor, kRising, 0.01f, 1);
                actor_anim_mode_once(actor);
                actor->speed = 5.0f;
                sfx_play_at(1049, 1.0f, 28000, &actor->position, 1250.0f, 2500.0f);
            }
            break;
        case kRising:
            if (Phase(actor) >= 0.98f || actor_anim_crossed(actor, 0.98f)) {
                Chase(actor);
            } else {
                // The speed drops by 2.5 per update, so this state moves downwards: starting from
                // zero, four updates give -2.5, -5, -7.5 and -10, 25 units in all. It holds its
                // height when the map lies within two steps.
                const float vertical = LocalFloat(actor, kVertical) - 2.5f;
                LocalFloatSet(actor, kVertical, vertical);
                if (!MapBelow(actor, 2.0f * vertical, nullptr)) {
                    actor->position.y += vertical;
                }
            }
            break;
        case kChasing:
            Chasing(actor);
            break;
        case kReturning:
            Returning(actor);
            break;
        case kSettling:
            Settling(actor);
            break;
        case kSinking:
            if (Phase(actor) < 0.01f) {
                actor_state_play_loop(actor, kLurking);
            }
            break;
        case kKnockedOut:
            KnockedOut(actor, dt);
            break;
        case kDying:
            if (actor_anim_crossed(actor, 0.3f)) {
                actor_fade_out_start(actor);
            }
            break;
        default:
            break;
    }
}

namespace {

// Chasing replaces the number of row 3 on each of its updates, through DurationSet.
const ActorStateAnim kSwimmerAnims[] = { { 0, 0.0f },    { 174, 12.0f }, { 173, 0.3f }, { 157, 2.0f }, { 157, 0.4f },
                                         { 157, 0.35f }, { 173, 0.2f },  { 681, 0.4f }, { 682, 0.85f } };

} // namespace

const ActorDescriptor gSharedKind355 = {
    295, 0x163, 970, 1, kSwimmerAnims, swimmer_update, actor_path_step, actor_draw, 2500, 0, 0.9f, 0
};
