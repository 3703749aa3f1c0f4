// The fifth phase: the witch stands at the arena's centre throwing five lobs and a
// homing shot at a time. The central pillar rises in a scene; once its four parts are
// broken the charge machine's sequence starts, the machine charges her ten times and
// the tenth destroys her: her death, a last big lob the camera follows, and the change
// to the ending map.
#include "core2/fight/fight_internal.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <initializer_list>

// Drives one numbered state machine: finalbattle_phase5_update reads the actor's state each time
// it runs and moves on through finalbattle_phase5_enter, which does the new state's one-time work.
// Until the pillar is broken the fight circles through 37, 38 and 39, with 35 played once.
// finalbattle_release_wimbitnator then sets wimbitnatorLock, which holds the boss in 39 while
// delayed calls bring on the machine. After that MachineContact leads her through 42, 41 and 43 by
// the arena's hit count. Delayed calls that concern the boss carry her marker as an integer and
// look the actor up again when they fire.
#define FINALBOSS_SOURCE "src/fight/chfinalboss"

namespace {

using namespace fight;

// Set in finalbattle_release_wimbitnator when PortEnhancements_VanillaBehavior(11, true) allows
// it, so it goes up once the pillar is broken, before the ten charges and her death.
constexpr int32_t kDefeatFlag = 252;
constexpr int32_t kEndingMap = 135;
constexpr int32_t kLastCharge = 10;
constexpr int32_t kVolleyTrack = 146;
constexpr int32_t kBossHumSound = 308;
constexpr int32_t kLastLobPoint = 10;
constexpr float kEndingDelay = 4.8f;

// The side flag picks one of two camera sets laid out alike, 20 to 33 or 35 to 48, so callers add
// the same offset for both sides. Offset 13, for example, is camera 33 or 48.
int32_t CameraBase(const Boss& boss) {
    return boss.sideFlag != 0 ? 35 : 20;
}

void Grunt(ActorRecord* actor) {
    SoundAtBoss(actor, rand_unit() < 0.5f ? 305 : 377);
}

// The boss's hum slot, allocated once (started when asked).
void HumSlot(ActorRecord* actor, int32_t mode, bool start) {
    // Slot 0 stands for none. A boss that already holds a slot keeps it as it is; allocating
    // another would overwrite the stored number, and the first slot could no longer be released.
    if (SoundSlot(actor) != 0) {
        return;
    }
    const uint8_t slot = sfx_slot_alloc_sound(kBossHumSound, mode);
    if (slot == 0) {
        return;
    }
    sfx_slot_set_pitch(slot, 1.0f);
    sfx_slot_set_volume(slot, 17000);
    if (start) {
        sfx_slot_play(slot);
    }
    SoundSlotSet(actor, slot);
}

void ReleaseHum(ActorRecord* actor) {
    // SlotFree works on a local copy, so the actor's own number has to be cleared afterwards. If
    // it stayed, HumSlot would take the released slot for a live one and allocate nothing.
    uint8_t slot = SoundSlot(actor);
    SlotFree(slot);
    SoundSlotSet(actor, 0);
}

// The tenth charge: the machine bursts, the witch dies and the player is set down
// at the centre facing her.
void LastCharge(ActorRecord* actor, ActorMarker* machine, int32_t base) {
    camera_shake_start(0, 63.0f, 0.9f);
    finalbattle_wimbitnator_explode(machine);
    sfx_play_id_pitch_volume(357, 1.0f, 32760);
    music_track_play(163, 20000);
    finalbattle_phase5_enter(actor, 43);
    delay_camera_reset(0.0f);
    delay_static_camera(0.0f, base + 13);
    const Vec3f centre = { 0.0f, 186.0f, 0.0f };
    player_respawn_at(&centre);
    // The centre has x and z of 0, so the boss's own position gives the direction from there to
    // her. atan2 yields -180 to 180 degrees and negatives are wrapped: a boss at x -100, z 0 gives
    // -90, passed on as 270.
    const float heading = std::atan2(actor->position.x, actor->position.z) * 180.0f / static_cast<float>(M_PI);
    player_angles_set(0.0f, heading < 0.0f ? heading + 360.0f : heading, 0.0f);
}

void MachineContact(ActorRecord* actor) {
    // The search gets a third of her radius, a much shorter reach than the full radius
    // finalbattle_follower_contact passes. Touching a statue of another kind, or the machine when
    // it is not charging, counts for nothing.
    ActorMarker* touching = finalbattle_find_touching_statue(actor, marker_radius_get(actor->marker) / 3.0f);
    if (touching == nullptr || marker_kind_get(touching) != kMachineKind ||
        !finalbattle_wimbitnator_is_charging(touching) || TheArena().wimbitnatorHits >= kLastCharge) {
        return;
    }
    Boss& boss = BossOf(actor);
    // Counted before anything else uses it, so n runs from 1 to 10. The check above stops the
    // count at kLastCharge, which keeps LastCharge from running twice.
    const int32_t n = ++TheArena().wimbitnatorHits;
    const int32_t base = CameraBase(boss);
    if (n < kLastCharge) {
        camera_shake_start(0, 18.0f, 0.9f);
        delay_camera_reset(0.6f);
        // Charges 1 to 9 take camera offsets 4 to 12, straight after the offsets 0 to 3 used by
        // the release sequence. With the side flag clear, the fourth charge goes to camera 27.
        delay_static_camera(0.6f, n + 3 + base);
        finalbattle_wimbitnator_recoil(touching, n, boss.sideFlag);
        finalbattle_phase5_enter(actor, 42);
        // The ninth charge leads to the stagger. After 2.4 seconds she enters state 41, seen from
        // camera 22 or 37, and at 4.4 seconds the view returns to the charge's own camera, 32 or
        // 47.
        if (n == 9) {
            delay_call_1(2.4f, finalbattle_boss_stagger, reinterpret_cast<uint64_t>(actor->marker));
            delay_static_camera(2.4f, boss.sideFlag != 0 ? 37 : 22);
            delay_camera_reset(4.4f);
            delay_static_camera(4.4f, n + 3 + base);
        }
    } else {
        LastCharge(actor, touching, base);
    }
    if (n == 3) {
        DialogRandom(4441, 5, 0x20);
    }
}

// Serves state 39, the wait between volleys. Under the lock she turns to the machine's point,
// otherwise to the player. The timer runs down in both cases, but she leaves only when it has
// ended and the lock is clear, so the lock alone is enough to hold her here.
void Watching(ActorRecord* actor, float dt) {
    Boss& boss = BossOf(actor);
    if (boss.wimbitnatorLock != 0) {
        Vec3f point;
        finalbattle_copy_wimbitnator_point(&point);
        actor_target_yaw_set(actor, actor_yaw_to_point_xz(actor, &point));
        actor_yaw_approach(actor, 4.5f);
    } else {
        finalbattle_face_player(actor, 3.0f);
    }
    if (boss.timer > 0.0f) {
        boss.timer -= dt;
    }
    if (boss.timer > 0.0f || boss.wimbitnatorLock != 0) {
        return;
    }
    // The arena, not the boss's record, remembers that state 35 has played, so its dialogue and
    // player lock come once and later waits lead straight to the next volley.
    if (TheArena().first35 == 0) {
        TheArena().first35 = 1;
        finalbattle_phase5_enter(actor, 35);
    } else {
        finalbattle_phase5_enter(actor, 37);
    }
}

void Dying(ActorRecord* actor) {
    for (float cue : { 0.1f, 0.24f }) {
        if (AnimPassed(actor, cue)) {
            finalbattle_explosion(actor, 1816, 1730, 2.0f);
        }
    }
    // The pitches are written in units of 1023, so the four cries climb from 1.0 to about 1.15 as
    // the animation goes on. AnimPassed ties each one to a point of the animation and not to
    // elapsed time.
    const struct {
        float cue;
        float pitch;
    } cries[] = { { 0.3f, 1023.0f }, { 0.4f, 1099.0f }, { 0.6f, 1125.0f }, { 0.7f, 1176.0f } };
    for (const auto& cry : cries) {
        if (AnimPassed(actor, cry.cue)) {
            Packed(356, 24992, cry.pitch / 1023.0f);
        }
    }
    if (AnimPassed(actor, 0.81f)) {
        Packed(304, kVolume, 1.0f);
    }
    if (AnimPassed(actor, 0.85f)) {
        const Vec3f hand = HandPoint(actor, kLastLobPoint);
        finalbattle_launch_lob(actor->marker, &hand, 3.0f, 1);
    }
    // The lob left her hand at 0.85, so it is already in flight when the camera changes here. The
    // two eye points are at the same height with x and z negated, which puts them on opposite
    // sides of the centre.
    if (AnimPassed(actor, 0.9f)) {
        camera_set_mode_dynamic();
        const bool side = BossOf(actor).sideFlag != 0;
        const Vec3f eye = side ? Vec3f { 827.0f, 793.0f, -1700.0f } : Vec3f { -827.0f, 793.0f, 1700.0f };
        camera_static_look_at_from(&eye, &actor->position);
        finalbattle_lob_camera_set(1);
        // This call takes no marker, so the map change does not depend on the boss, whose actor is
        // removed when the animation ends.
        delay_call(kEndingDelay, finalbattle_goto_ending);
    }
    if (AnimPassed(actor, kAnimEnd)) {
        actor_remove(actor->marker);
    }
}

} // namespace

void finalbattle_phase5_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    // Runs before the state is read, so a charge that enters 42 or 43 is handled by that state's
    // case in the same update.
    MachineContact(actor);
    const float dt = frametime_delta();
    switch (actor_state_get(actor)) {
        case 35:
            // Nothing here leaves state 35; the delayed call queued when it was entered does that.
            finalbattle_face_player(actor, 3.0f);
            break;
        case kPhase5Start:
            if (finalbattle_face_player(actor, 9.0f) && !PlayerMarkerModeRuns()) {
                finalbattle_phase5_enter(actor, 37);
            }
            break;
        case 37:
            finalbattle_face_player(actor, 3.0f);
            // Going back to kPhase5Start abandons the volley. Entering 37 again clears
            // volleyCount, so after three lobs and an interruption she still owes five.
            if (PlayerMarkerModeRuns()) {
                finalbattle_phase5_enter(actor, kPhase5Start);
                break;
            }
            if (finalbattle_lob_on_cue(actor, 1.0f)) {
                boss.volleyCount++;
            }
            // Both conditions are needed: the fifth lob is counted partway through an animation,
            // which is allowed to finish, and an end reached with four or fewer lobs keeps her
            // throwing.
            if (AnimPassed(actor, kAnimEnd) && boss.volleyCount > 4) {
                finalbattle_phase5_enter(actor, 38);
            }
            break;
        case 38:
            finalbattle_face_player(actor, 3.0f);
            finalbattle_shoot_on_cue(actor, 700.0f, 2400.0f);
            if (AnimPassed(actor, kAnimEnd)) {
                finalbattle_phase5_enter(actor, 39);
                // The pause Watching counts down before the next volley. States 40 and 42 also
                // lead to 39 but leave the timer alone, so whatever remained of it still applies.
                boss.timer = 4.0f;
            }
            break;
        case 39:
            Watching(actor, dt);
            break;
        case 40:
            if (AnimPassed(actor, 0.21f)) {
                PackedAt(actor, 355, kVolume, 1.0f, kNear, kFar);
            }
            // State 40 allocates the hum without starting it. It sounds only in this stretch of
            // the animation, where play is asked for at every update; the slot test covers a
            // failed allocation.
            if (const float phase = AnimPhase(actor); phase > 0.56f && phase < 0.99f && SoundSlot(actor) != 0) {
                sfx_slot_play(SoundSlot(actor));
            }
            if (AnimPassed(actor, kAnimEnd)) {
                finalbattle_phase5_enter(actor, 39);
                ReleaseHum(actor);
            }
            break;
        case 41:
            // The short circuit raises the count only when an animation ends, and the equality
            // picks out the eighth end alone. Then the hum stops, but the state stays 41, which
            // has no exit here; the tenth charge moves her on to 43.
            if (AnimPassed(actor, kAnimEnd) && ++boss.subHitCount == 8) {
                camera_shake_start(0, 12.0f, 1.0f);
                if (const uint8_t slot = SoundSlot(actor); slot != 0) {
                    sfx_slot_stop(slot);
                }
                ReleaseHum(actor);
            }
            break;
        case 42:
            if (AnimPassed(actor, kAnimEnd)) {
                finalbattle_phase5_enter(actor, 39);
            }
            break;
        case 43:
            Dying(actor);
            break;
        default:
            break;
    }
}

void finalbattle_phase5_enter(ActorRecord* actor, int32_t state) {
    Boss& boss = BossOf(actor);
    boss.phase = 5;
    // The state starts before its one-time work, so case 43 sets the play-once mode on the death
    // animation itself. The phase is written on every entry, whichever state is asked for.
    PlayState(actor, state);
    switch (state) {
        case 35:
            DialogRandom(4431, 5, 4);
            player_lock_push_at(2, &actor->position);
            finalbattle_queue_event_b(5);
            delay_static_camera(0.0f, boss.sideFlag != 0 ? 19 : 18);
            // The camera, the next state and the release of the lock pushed above share the same
            // 7.5 seconds and have to change together. Shortening only one would free the player
            // or move the boss while the scene still runs.
            delay_camera_reset(7.5f);
            delay_call_1(7.5f, finalbattle_enter_state36, reinterpret_cast<uint64_t>(actor->marker));
            delay_player_control(7.5f, PLAYER_CONTROL_POP_LOCK);
            break;
        case kPhase5Start:
            finalbattle_enter_state36(reinterpret_cast<uint64_t>(actor->marker));
            break;
        case 37:
            boss.volleyCount = 0;
            break;
        case 38:
            music_track_play(kVolleyTrack, 30000);
            break;
        case 40:
            camera_shake_stop(0);
            HumSlot(actor, 2, false);
            break;
        case 41:
            boss.subHitCount = 0;
            HumSlot(actor, 3, true);
            break;
        case 42:
            Grunt(actor);
            break;
        case 43:
            SoundAtBoss(actor, 305);
            actor_anim_mode_once(actor);
            break;
        default:
            break;
    }
}

void finalbattle_enter_state36(uint64_t bossMarker) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker))) {
        // Calls PlayState directly because finalbattle_phase5_enter calls this function for the
        // same state; going back through it would recurse without end.
        PlayState(actor, kPhase5Start);
    }
}

void finalbattle_release_wimbitnator(void) {
    ActorRecord* actor = actor_find_by_id(kBossActor);
    if (actor == nullptr) {
        return;
    }
    // From here every game plays the machine's run and the end on its own.
    FightSync_Stop();
    // All later steps are timed from the cap's opening. If that took 2 seconds, the statues would
    // show at about 0.42, the second camera come at 5.3, the machine be complete at 7.3 and the
    // last camera follow at 10.18.
    const float a = finalbattle_cap_open_time();
    const float b = 3.3f;
    const float c = 2.0f;
    if (PortEnhancements_VanillaBehavior(11, true)) {
        flags_progress_set(kDefeatFlag, 1);
    }
    finalbattle_phase5_enter(actor, 39);
    Boss& boss = BossOf(actor);
    boss.wimbitnatorLock = 1;
    const int32_t base = CameraBase(boss);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_1);
    delay_static_camera(0.0f, base);
    delay_camera_reset(a + b);
    delay_static_camera(a + b, base + 1);
    delay_call((a + b) * 0.08f, finalbattle_show_statues);
    delay_camera_reset(a + b + c);
    delay_static_camera(a + b + c, base + 2);
    delay_call_1(a + b + c, finalbattle_wimbitnator_complete, reinterpret_cast<uint64_t>(actor->marker));
    delay_camera_reset(a + b + c + 2.88f);
    delay_static_camera(a + b + c + 2.88f, base + 3);
}

void finalbattle_wimbitnator_complete(uint64_t bossMarker) {
    PortEventArgs args = {};
    // Raised before the actor is looked up, so listeners hear of the completed machine even if the
    // boss is gone; only the move to state 40 needs her.
    EventSystemCallEvent(PortEventIds::OnJelvyWimbitnatorComplete, &args, FINALBOSS_SOURCE, 2263,
                         FINALBOSS_SOURCE ":2263");
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker))) {
        finalbattle_phase5_enter(actor, 40);
    }
}

void finalbattle_boss_stagger(uint64_t bossMarker) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker))) {
        finalbattle_phase5_enter(actor, 41);
    }
}

void finalbattle_goto_ending(void) {
    gameloop_map_change_request(kEndingMap, 0, 1);
}

void finalbattle_show_statues(void) {
    TheArena().statuesShown = 1;
}

bool finalbattle_statues_shown(void) {
    return TheArena().statuesShown != 0;
}
