// The charging beast: grazes and wanders inside its volume, notices a player within
// 1200, turns to face it, snorts up to three times, runs and charges. A charge that
// reaches the player knocks it back, one stopped by the volume's edge or a wall calms
// the beast for 150 updates; a blow of the right kind knocks it over for 4 seconds.
#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace creature;

namespace {

// Steps the beast through its states once per update, while three marker callbacks can switch the
// state from outside. The calm states share AlertTest, which leads to turning, snorting, running
// and charging in that order; losing the player or meeting an obstacle on the way sends it back to
// grazing or walking. The state numbers also index the animation table near the end, so the two
// must stay in step. Snorts left are kept in bits of the state word, the truce in the countdown
// and the lying time in kindFloat. The draw function adds puffs that follow the same states.
enum BeastState : int32_t {
    kGrazing = 1,
    kWalking = 2,
    kTurningAway = 3,
    kCharging = 4,
    kHitPlayer = 5,
    kSnorting = 6,
    kTurningToPlayer = 8,
    kRunning = 9,
    kBumped = 12,
    kFallingOver = 13,
    kLying = 14,
    kGettingUp = 15,
};

constexpr uint32_t kSetUp = 0x400u;
// The snort count takes bits 19 to 22 of the state word, so it can hold 0 to 15.
constexpr int32_t kSnortShift = 19;
constexpr uint32_t kSnortMask = 0xFu << kSnortShift;
constexpr int32_t kParadeFlag = 193;
constexpr float kNoticeDistance = 1200.0f;
constexpr int32_t kCalmUpdates = 150;
constexpr int32_t kPlainKind = 3;
constexpr int32_t kLyingKind = 670;
constexpr int32_t kChargeSound = 24;

int32_t Snorts(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord & kSnortMask) >> kSnortShift);
}

// Replaces only the count's bits and leaves the rest of the state word alone: 3 is stored as
// 0x180000. A value over 15 loses its upper bits, so 16 would read back as 0.
void SnortsSet(ActorRecord* actor, int32_t snorts) {
    actor->stateWord = (actor->stateWord & ~kSnortMask) | ((static_cast<uint32_t>(snorts) << kSnortShift) & kSnortMask);
}

bool PlayerUnderWater() {
    return player_water_mode() == 2;
}

// Needs both the distance and the volume: a player close by but outside the volume is ignored.
bool PlayerNoticed(const ActorRecord* actor) {
    return actor_player_within_active(actor, kNoticeDistance) && actor_player_in_volume(actor);
}

void TargetYaw(ActorRecord* actor, float base, int32_t low, int32_t high) {
    actor_target_yaw_random(actor, static_cast<int32_t>(base), low, high);
}

void WalkSpeed(ActorRecord* actor) {
    actor->speed = rand_range(3.5f, 4.9f);
}

// This is the move itself as well as the test: each call takes a movement step, so a state should
// make just one per update. A result other than 0 counts as blocked.
bool Blocked(ActorRecord* actor) {
    return actor_movement_step(actor, 0) != 0;
}

void FaceThePlayer(ActorRecord* actor, float rate) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, rate);
}

// The new heading is based on the target yaw, which after a run points at the player, so the beast
// turns 135 to 175 degrees from there. The countdown then keeps AlertTest from noticing anyone for
// 150 updates.
void CalmDown(ActorRecord* actor) {
    actor_state_play(actor, kWalking);
    WalkSpeed(actor);
    TargetYaw(actor, actor->targetYaw, 135, 175);
    CountdownSet(actor, kCalmUpdates);
}

// The phase chooses which part of the grazing cycle comes first: 0.16 lands in the back-and-forth
// part, 0.65 in the part that may end in walking.
void GrazeFrom(ActorRecord* actor, float phase) {
    actor_state_play_at(actor, kGrazing, phase, 1);
}

// Leaves the animation in its one-pass mode, so the states that follow have to switch looping on
// again when they return to grazing or walking.
void PlayOnceFrom(ActorRecord* actor, int32_t state, float phase) {
    actor_state_play_at(actor, state, phase, 1);
    actor_anim_mode_once(actor);
}

// States 1, 2 and 3.
void AlertTest(ActorRecord* actor) {
    // While this flag is set the beast neither notices the player nor counts down its truce.
    if (flags_global_get(kParadeFlag)) {
        return;
    }
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
    } else if (PlayerNoticed(actor)) {
        actor_state_play(actor, kTurningToPlayer);
    }
}

// States 6 and 8: true when the beast gave up.
bool LostThePlayer(ActorRecord* actor) {
    if (PlayerNoticed(actor)) {
        return false;
    }
    GrazeFrom(actor, 0.16f);
    return true;
}

void Grunt(const ActorRecord* actor) {
    // The crossing is tested first, so the chance is 14 percent for each crossing and not for each
    // update.
    if (actor_anim_crossed(actor, 0.4f) && rand_unit() < 0.14f) {
        sfx_play_at(43, rand_range(0.9f, 1.1f), 32000, &actor->position, 0.0f, 2000.0f);
    }
}

void Grazing(ActorRecord* actor) {
    // The count is refilled only here. A beast that calms to walking and is roused before it
    // grazes again starts with what it had left; at 0 it runs as soon as the checks in Snorting
    // pass.
    SnortsSet(actor, 3);
    if (actor->animator != nullptr) {
        if (Phase(actor) < 0.65f) {
            const int32_t edge = anim_pingpong_step(actor->animator, 0.16f, 0.55f);
            if (edge == 2 || edge == 3) {
                actor_anim_restart_at_chance(actor, 0.55f, 1, 0.35f);
            }
        } else if (anim_crossed_step(actor->animator, 0.65f, 0.99f) == 3 &&
                   !actor_anim_restart_at_chance(actor, 0.0f, 1, 0.45f) && rand_unit() < 0.58f) {
            actor_state_play_at(actor, kWalking, 0.0f, 0);
            TargetYaw(actor, actor->yaw, 10, 45);
            WalkSpeed(actor);
        }
    }
    if (!(actor->flagWord & ACTOR_FLAG_NEW_THIS_FRAME) || PlayerUnderWater()) {
        for (float hoof : { 0.157f, 0.289f, 0.4f, 0.536f }) {
            if (actor_anim_crossed(actor, hoof)) {
                sfx_play_at(200, rand_range(0.93f, 1.07f), 10000, &actor->position, 0.0f, 1800.0f);
            }
        }
    }
    Grunt(actor);
    // Run last, so that noticing the player overrides a walk begun above.
    AlertTest(actor);
}

void Walking(ActorRecord* actor) {
    Grunt(actor);
    actor_yaw_approach(actor, 2.0f);
    // A blocked beast gets a new heading only once it faces the present one; otherwise each
    // blocked update would pick another and it would never finish a turn. Blocked stands first
    // because it also does the walking.
    if (Blocked(actor) && actor_yaw_at_target(actor)) {
        TargetYaw(actor, actor->yaw, 90, 150);
    }
    // Every sixteenth frame the target itself drifts by 10 to 20, which bends the path even when
    // nothing is in the way.
    if (game_frame_count_masked(15) == 0) {
        TargetYaw(actor, actor->targetYaw, 10, 20);
    }
    if (game_frame_count_masked(7) == 0 && rand_unit() < 0.02f) {
        GrazeFrom(actor, 0.16f);
    } else if (game_frame_count_masked(15) == 0 && actor_move_allowed_at_yaw(actor, actor->targetYaw, 150.0f) &&
               rand_unit() < 0.13f) {
        actor_state_play(actor, kTurningAway);
        actor->speed = rand_range(7.1f, 8.4f);
    }
    AlertTest(actor);
}

// A faster stretch of wandering at the speed Walking drew, 7.1 to 8.4. It ends on an obstacle or
// by an 8 percent draw every sixteenth frame, which comes to about 12.5 draws or 200 frames on
// average.
void TurningAway(ActorRecord* actor) {
    actor_yaw_approach(actor, 3.0f);
    if (Blocked(actor) && actor_yaw_at_target(actor)) {
        TargetYaw(actor, actor->yaw, 120, 180);
        actor_state_play(actor, kWalking);
        WalkSpeed(actor);
    } else if (game_frame_count_masked(15) == 0 && rand_unit() < 0.08f) {
        actor_state_play(actor, kWalking);
        WalkSpeed(actor);
    }
    AlertTest(actor);
}

void Snorting(ActorRecord* actor) {
    // Each snort shortens the next pass: 0.6 with 3 left, 0.4915 with 2, 0.383 with 1.
    DurationSet(actor, 0.6f - static_cast<float>(3 - Snorts(actor)) * 0.1085f);
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    // A player who gets more than 33 degrees off the heading sends the beast back to turning; the
    // snort count is kept.
    if (!actor_yaw_near_target(actor, 33)) {
        actor_state_play(actor, kTurningToPlayer);
        return;
    }
    if (LostThePlayer(actor)) {
        return;
    }
    // With the player under water the count does not fall, so the beast goes on snorting without
    // working up to a run.
    if (actor_anim_crossed(actor, 0.35f) && !PlayerUnderWater()) {
        sfx_play_id_pitch(60, 1.0f + rand_unit() / 10.0f);
        // Stopped at 0, because -1 would be masked to 15 when stored.
        SnortsSet(actor, std::max(0, Snorts(actor) - 1));
    }
    if (!actor_move_allowed_at_yaw(actor, actor->yaw, 20.0f)) {
        CalmDown(actor);
        return;
    }
    // Runs when no snorts are left, or after at least one if the player is within 300.
    if (Snorts(actor) == 0 || (Snorts(actor) < 3 && actor_player_within(actor, 300.0f))) {
        actor_state_play(actor, kRunning);
        actor->speed = 13.0f;
    }
}

void ChargeSoundStart(ActorRecord* actor) {
    // A charge that ends in a hit does not give its slot back, so an old one may still be stored
    // here. Slot 0 means none, and is stored too so that Charging can test it.
    SlotRelease(actor);
    const uint8_t slot = sfx_slot_alloc();
    SlotSet(actor, slot);
    if (slot != 0) {
        sfx_slot_set_sound(slot, kChargeSound);
        sfx_slot_set_mode(slot, 2);
        sfx_slot_set_pitch(slot, 1.0f + rand_range(-0.05f, 0.05f));
        sfx_slot_play(slot);
    }
}

// Follows the player without testing whether he is still noticed; the run ends when it is blocked,
// when it turns into a charge or when a callback changes the state.
void Running(ActorRecord* actor) {
    if (actor_anim_crossed(actor, 0.35f)) {
        sfx_play_id_pitch_volume(46, 1.0f, 32767);
    }
    // From 13 the speed reaches its cap of 30 after about 114 updates. The charge adds 5.7 on top,
    // so it can start at up to 35.7.
    actor->speed = std::min(30.0f, actor->speed + 0.15f);
    FaceThePlayer(actor, 9.0f);
    if (Blocked(actor)) {
        CalmDown(actor);
        return;
    }
    if (!actor_player_within(actor, 320.0f)) {
        return;
    }
    // Within 320 the charge needs 200 units free toward the player; otherwise the beast calms
    // down. FaceThePlayer above has just set the yaw used here.
    if (actor_move_allowed_at_yaw(actor, actor->targetYaw, 200.0f)) {
        actor_state_play(actor, kCharging);
        actor_anim_mode_once(actor);
        actor->speed += 5.7f;
        ChargeSoundStart(actor);
    } else {
        CalmDown(actor);
    }
}

void Charging(ActorRecord* actor) {
    // First part of the charge, while its single animation pass runs. The turn rate drops from 9
    // to 1, so the beast nearly keeps its line, and the sound is started again whenever it has run
    // out.
    if (Phase(actor) < 0.99f && !AnimStopped(actor)) {
        FaceThePlayer(actor, 1.0f);
        Blocked(actor);
        if (const uint8_t slot = Slot(actor); slot != 0 && !sfx_slot_is_playing(slot)) {
            sfx_slot_play(slot);
        }
        return;
    }
    // After the pass the beast brakes, more gently with the player within 250. From 18.85 at 1.2
    // per update it stops after 16 updates. The clamp makes the speed exactly 0, which the test
    // below relies on.
    actor->speed = std::max(0.0f, actor->speed - (actor_player_within(actor, 250.0f) ? 0.8f : 1.2f));
    if (actor->speed == 0.0f) {
        actor_anim_mode_loop(actor);
        GrazeFrom(actor, 0.65f);
        SlotRelease(actor);
        sfx_play_id(25);
    } else {
        Blocked(actor);
    }
}

void HitThePlayer(ActorRecord* actor) {
    const float phase = Phase(actor);
    if (phase > 0.65f) {
        // Stretches the end of the animation: the duration grows from 1.1 at phase 0.65 to 5.9 at
        // 0.95, so the beast slows as it recovers.
        DurationSet(actor, 1.1f + 16.0f * (phase - 0.65f));
    }
    if (actor_anim_crossed(actor, 0.95f)) {
        actor_anim_mode_loop(actor);
        CalmDown(actor);
    }
}

void BeastTouched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Counts only in a charge, at speed 5 or more and with the player within 80 degrees of the
    // heading. The last of the braking therefore does no harm, and leaving kCharging here keeps
    // one charge from hitting twice.
    if (actor_state_get(actor) == kCharging && actor->speed >= 5.0f &&
        actor_yaw_near(actor, 80, static_cast<float>(actor_yaw_to_player_xz(actor)))) {
        actor_state_play(actor, kHitPlayer);
        actor_anim_mode_once(actor);
        sfx_play_id_pitch(30, 1.0f);
    }
}

// Plays the bump once; BeastStates returns the beast to grazing near the end of the pass. The
// sound is that of Grunt at a higher pitch.
void BeastBumped(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    PlayOnceFrom(actor, kBumped, 0.0f);
    sfx_play_at(43, rand_range(1.28f, 1.37f), 32000, &actor->position, 0.0f, 2000.0f);
}

void BeastKnockedOver(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    // A beast already down ignores further blows, so they neither restart the fall nor extend the
    // 4 seconds.
    if (state == kFallingOver || state == kLying || state == kGettingUp) {
        return;
    }
    PlayOnceFrom(actor, kFallingOver, 0.0f);
    for (int32_t twice = 0; twice < 2; twice++) {
        sfx_play_at(323, 1.0f, 16000, &actor->position, 0.0f, 2000.0f);
    }
}

void BeastStates(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kGrazing:
            Grazing(actor);
            break;
        case kWalking:
            Walking(actor);
            break;
        case kTurningAway:
            TurningAway(actor);
            break;
        case kTurningToPlayer:
            FaceThePlayer(actor, 4.0f);
            if (actor_yaw_at_target(actor)) {
                actor_state_play(actor, kSnorting);
            } else {
                LostThePlayer(actor);
            }
            break;
        case kSnorting:
            Snorting(actor);
            break;
        case kRunning:
            Running(actor);
            break;
        case kCharging:
            Charging(actor);
            break;
        case kHitPlayer:
            HitThePlayer(actor);
            break;
        case kBumped:
        case kGettingUp:
            if (Phase(actor) > 0.95f || AnimStopped(actor)) {
                GrazeFrom(actor, 0.65f);
                actor_anim_mode_loop(actor);
            }
            break;
        case kFallingOver:
            if (Phase(actor) > 0.95f || AnimStopped(actor)) {
                // Lying uses the same animation as the fall with a huge duration, so starting at
                // 0.99 holds the final pose.
                actor_state_play_at(actor, kLying, 0.99f, 1);
                actor->kindFloat = 4.0f;
            }
            break;
        case kLying:
            // Counts in seconds of frame time, not in updates.
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                actor->partHealth[2] = 99;
                PlayOnceFrom(actor, kGettingUp, 0.0f);
            }
            break;
        default:
            break;
    }
}

void Puff(const Vec3f& from, const Vec3f& toward, float length, float height) {
    Vec3f direction = { toward.x - from.x, 0.0f, toward.z - from.z };
    const float size = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // When both points share x and z there is no direction to scale; the check avoids dividing by
    // 0 and leaves only the height. An offset of (3, 4) with length 200 becomes (120, 160).
    if (size > 0.0f) {
        direction.x *= length / size;
        direction.z *= length / size;
    }
    direction.y = height;
    fx_puff_spawn(&from, &direction, 0.5f, 1.5f);
}

bool Node(ActorMarker* marker, int32_t n, Vec3f* out) {
    return marker_node_position(marker, n, out);
}

} // namespace

void beast_update(ActorRecord* actor) {
    // The first update only installs the callbacks and flags, then returns; the states start on
    // the next one.
    if (!(actor->optionWord & kSetUp)) {
        actor->optionWord |= kSetUp;
        marker_collision_callbacks_set(actor->marker, BeastTouched, BeastBumped, BeastKnockedOver);
        actor->flagWord &= ~0x80u;
        actor->miscWord |= 0x80000000u;
        return;
    }
    BeastStates(actor);
    // Set after the states have run, so the marker kind matches the state just reached. Only a
    // lying beast carries the other kind.
    MarkerKindSet(actor->marker, actor_state_get(actor) == kLying ? kLyingKind : kPlainKind);
}

void beast_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    if (!(marker->kindWord & MARKER_SEEN)) {
        return;
    }
    ActorRecord* actor = marker_get_actor(marker);
    Vec3f a;
    Vec3f b;
    Vec3f toward;
    switch (actor_state_get(actor)) {
        case kGrazing:
            if (actor_anim_crossed(actor, 0.85f) && game_frame_count_masked(14) == 8 && rand_unit() < 0.6f &&
                Node(marker, 5, &toward) && Node(marker, 6, &a) && Node(marker, 7, &b)) {
                Puff(a, toward, 200.0f, 50.0f);
                Puff(b, toward, 200.0f, 50.0f);
            }
            break;
        case kCharging: {
            // Makes a puff on every other frame at most.
            if (game_frame_count_masked(1) != 0) {
                break;
            }
            Vec3f camera;
            viewport_position_get(&camera);
            const float radians = actor->yaw * static_cast<float>(M_PI) / 180.0f;
            // Tells which side the camera is on, by the sign of its offset along the beast's
            // sideways axis. At yaw 0 that axis is +x, so a camera at larger x selects nodes 11
            // and 10, otherwise 8 and 9. Only the side facing the camera gets puffs.
            const bool leftSeen = (camera.x - actor->position.x) * std::cos(radians) -
                                      (camera.z - actor->position.z) * std::sin(radians) >
                                  0.0f;
            if (Node(marker, leftSeen ? 11 : 8, &a) && Node(marker, leftSeen ? 10 : 9, &b)) {
                Puff(a, b, 170.0f, 0.0f);
            }
            break;
        }
        case kSnorting:
            if (actor_anim_crossed(actor, 0.65f) && Node(marker, 9, &a)) {
                Puff(a, actor->position, 60.0f, 0.0f);
            }
            break;
        default:
            break;
    }
}

namespace {

const ActorStateAnim kBeastAnims[] = {
    { 0, 0.0f },  { 51, 5.5f }, { 54, 0.7f }, { 16, 0.8f }, { 33, 0.9f },  { 50, 1.1f },  { 53, 0.6f },  { 52, 4.0f },
    { 54, 1.3f }, { 16, 0.6f }, { 51, 5.5f }, { 54, 1.3f }, { 595, 0.7f }, { 596, 1.1f }, { 596, 1e9f }, { 597, 1.0f },
};

} // namespace

// Both kinds run the same code on the same table and differ only in their first three numbers.
const ActorDescriptor gSharedKind4 = { 3,    0x4, 851,  1, kBeastAnims, beast_update, actor_path_step, beast_draw,
                                       3200, 0,   0.0f, 0 };
const ActorDescriptor gSharedKind14 = { 9,    0xE, 852,  1, kBeastAnims, beast_update, actor_path_step, beast_draw,
                                        3200, 0,   0.0f, 0 };
