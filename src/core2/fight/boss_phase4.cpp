// The fourth phase: the shielded witch hovers over the arena's centre throwing lobs.
// After her second volley the four corner pillars rise (in a camera scene the first
// time the save file sees it). Each statue that reaches her knocks her about; the
// fourth throws her to the ground, from where she rises into phase 5.
#include "core2/fight/fight_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/map/mapmodel.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

using namespace fight;

constexpr float kVolleyPause[4] = { 2.4f, 2.1f, 1.8f, 1.5f };
constexpr int32_t kHoverPoint = 16;
constexpr int32_t kKnockBundle = 36;
constexpr int32_t kCornerPillars = 4;
// Seconds each pillar has the camera.
constexpr float kSceneStep = 2.2f;
// Flight time of the final throw. It sets both the launch velocity and the moment of the camera
// change, so the two stay matched.
constexpr float kKnockFlight = 1.7f;

// Spawn-queue callback: the bundle a knock shakes loose, fanned by her yaw.
void KnockBundle(uintptr_t bossMarker) {
    if (ActorRecord* boss = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker))) {
        bundle_spawn_from_actor(kKnockBundle, boss);
    }
}

void QueuePillar(uint64_t n) {
    finalbattle_queue_event_b(static_cast<int32_t>(n));
}

// The pillars rise one by one, each shown by its own camera.
void PillarScene(ActorRecord* actor) {
    // toggle stops VolleyCheck from starting the scene twice. pillarSequence holds her attacks
    // until the scene ends.
    BossOf(actor).toggle = 1;
    TheArena().pillarSequence = 1;
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_1);
    for (int32_t n = 1; n <= kCornerPillars; n++) {
        // Pillars 1 to 4 start at 0, 2.2, 4.4 and 6.6 seconds with cameras 4 to 7. The first needs
        // no reset because no scene camera precedes it.
        const float at = kSceneStep * static_cast<float>(n - 1);
        if (n > 1) {
            delay_camera_reset(at);
        }
        delay_call_1(at, QueuePillar, static_cast<uint64_t>(n));
        delay_static_camera(at, 3 + n);
    }
    // At 8.8 seconds the camera returns, finalbattle_pillar_scene_end runs and the player is
    // released.
    const float end = kSceneStep * kCornerPillars;
    delay_camera_reset(end);
    delay_call(end, finalbattle_pillar_scene_end);
    delay_player_control(end, PLAYER_CONTROL_POP_LOCK);
}

void VolleyCheck(ActorRecord* actor) {
    Boss& boss = BossOf(actor);
    // The count rises at the end of each throw, so this first passes on entering the third. The
    // scene breaks that throw off uncounted, and the count is still 2 when she tries again; toggle
    // then keeps the scene from repeating.
    if (boss.volleyCount != 2 || boss.toggle != 0) {
        return;
    }
    TheArena().secondVolley = 1;
    DialogRandom(4406, 5, 4);
    // Once the scene has been seen, all four pillars are queued together, with no cameras and no
    // player lock.
    if (flags_progress_get(kPillarsSeenFlag)) {
        for (int32_t n = 1; n <= kCornerPillars; n++) {
            finalbattle_queue_event_b(n);
        }
        return;
    }
    PillarScene(actor);
}

void KnockedDown(ActorRecord* actor) {
    Boss& boss = BossOf(actor);
    Packed(305, kVolume, 1.0f);
    delay_sfx_play(0.6f, 97, 1.0f, kVolume);
    QueueBundleDrop(actor);
    Packed(217, kVolume, 1.0f);
    boss.selector3 = boss.selector4 = 0;
    const struct {
        int32_t sprite;
        int32_t count;
    } bursts[] = { { 1362, 1 }, { 1363, 12 }, { 1364, 20 }, { 1365, 2 } };
    for (const auto& burst : bursts) {
        finalbattle_spawn_particles(&actor->position, burst.sprite, burst.count);
    }
    // sideFlag picks point 17 or 18 and must be set before state 33 is entered.
    const Vec3f& landing = TheArena().points[17 + (boss.sideFlag != 0 ? 1 : 0)];
    // Distance over flight time gives the speed on each axis. The extra 1190 upwards is 1400 * 1.7
    // / 2, which offsets the gravity in Fall so that she comes down at about the landing point
    // after 1.7 seconds.
    actor->velocity = { (landing.x - actor->position.x) / kKnockFlight,
                        (landing.y - actor->position.y) / kKnockFlight + 1190.0f,
                        (landing.z - actor->position.z) / kKnockFlight };
    player_lock_push_at(2, &actor->position);
    const bool side = boss.sideFlag != 0;
    // One camera covers the flight and a second takes over after 1.7 seconds: 10 then 11, or 12
    // then 13 on the other side.
    delay_static_camera(0.0f, side ? 12 : 10);
    delay_camera_reset(kKnockFlight);
    delay_static_camera(kKnockFlight, side ? 13 : 11);
}

void LyingDown(ActorRecord* actor) {
    actor_anim_mode_once(actor);
    DialogRandom(4421, 5, 0x20);
    SoundRandomPitch(31);
    SoundRandomPitch(307);
    // Slot 0 means she holds no sound slot. An existing one is kept, and Lying gives it back when
    // the animation ends.
    if (SoundSlot(actor) == 0) {
        const uint8_t slot = sfx_slot_alloc_sound(44, 2);
        sfx_slot_set_pitch(slot, 1.0f);
        sfx_slot_set_volume(slot, 26000);
        SoundSlotSet(actor, slot);
    }
    // Lying raises this pitch step by step, so each fall has to start it at 1.
    TheArena().knockPitch = 1.0f;
    // Slots 0 to 3 hold the pillars. Each entry is cleared after removal so that no marker of a
    // removed actor remains.
    for (int32_t n = 0; n < kCornerPillars; n++) {
        ActorMarker*& pillar = TheArena().slots[n];
        if (pillar != nullptr) {
            actor_remove(pillar);
            pillar = nullptr;
        }
    }
}

// A statue reached her: it bursts and she is knocked about, or down the fourth time.
void StatueKnock(ActorRecord* actor, ActorMarker* statue) {
    Boss& boss = BossOf(actor);
    // The kind is read before the statue bursts because the landing side is worked out from it
    // further down.
    const int32_t kind = marker_kind_get(statue);
    if (ActorRecord* statueActor = marker_get_actor(statue)) {
        FightSync_OnPhaseFlag(SlotNumber(statueActor));
    }
    finalbattle_burst_statue(statue);
    // Runs for the first statue hit only, as the flag is set at once. It lifts the hold on her
    // attacks and gives camera and player back after one second.
    if (!flags_progress_get(kStatueHitFlag)) {
        flags_progress_set(kStatueHitFlag, 1);
        TheArena().pillarSequence = 0;
        delay_camera_reset(1.0f);
        delay_player_control(1.0f, PLAYER_CONTROL_POP_LOCK);
    }
    if (boss.hitCount == 0) {
        DialogRandom(4416, 5, 0x20);
    }
    // Hits one to three raise the count and enter state 32. At a count of 3 the next hit makes 3 +
    // 1 = 4, so she falls instead and hitCount stays 3.
    if (boss.hitCount + 1 < 4) {
        boss.hitCount++;
        finalbattle_phase4_enter(actor, 32);
        return;
    }
    // Kinds 635 and 638 send her to point 17, all others to 18. KnockedDown reads the flag while
    // state 33 is being entered, so it has to be set first.
    boss.sideFlag = (kind == 635 || kind == 638) ? 0 : 1;
    finalbattle_phase4_enter(actor, 33);
}

// Tries the next position before accepting it. At or above the ground it is kept and gravity takes
// 1400 per second off the upward speed; below it she is put exactly on the surface and state 34
// begins.
void Fall(ActorRecord* actor, float dt) {
    finalbattle_face_player(actor, 3.0f);
    Vec3f p = { actor->position.x + actor->velocity.x * dt, actor->position.y + actor->velocity.y * dt,
                actor->position.z + actor->velocity.z * dt };
    const float ground = mapmodel_surface_height_at(&p);
    if (ground <= p.y) {
        actor->position = p;
        actor->velocity.y -= 1400.0f * dt;
        return;
    }
    p.y = ground;
    actor->position = p;
    finalbattle_phase4_enter(actor, 34);
    SoundRandomPitch(31);
    SoundRandomPitch(306);
}

void Lying(ActorRecord* actor) {
    if (AnimPassed(actor, 0.17f)) {
        SoundRandomPitch(31);
        SoundRandomPitch(307);
    }
    if (AnimPassed(actor, 0.1f)) {
        SoundRandomPitch(31);
        SoundRandomPitch(298);
    }
    const float phase = AnimPhase(actor);
    const uint8_t slot = SoundSlot(actor);
    if (phase >= 0.4f && phase <= 0.65f) {
        // In this stretch the pitch gains 0.005 twice per call, so 1.0 becomes 1.01. It is pulled
        // back to 1.99 once the first addition passes that. The sound is played again each time,
        // if she holds a slot.
        float& pitch = TheArena().knockPitch;
        pitch += 0.005f;
        pitch = pitch <= 1.99f ? pitch + 0.005f : 1.99f;
        if (slot != 0) {
            sfx_slot_set_pitch(slot, pitch);
            sfx_slot_play(slot);
        }
    }
    const bool rose = AnimPassed(actor, 0.56f);
    if (rose) {
        SoundRandomPitch(197);
    }
    // Hands over to phase 5. The slot number was read before finalbattle_set_state, so releasing
    // it does not depend on what that call leaves in the actor.
    if (!rose && AnimPassed(actor, kAnimEnd)) {
        delay_camera_reset(0.0f);
        delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
        finalbattle_set_state(actor->marker, 5);
        if (slot != 0) {
            sfx_slot_release(slot);
            SoundSlotSet(actor, 0);
        }
    }
}

} // namespace

void finalbattle_phase4_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    // A touching statue comes before any state work, and the return skips the rest of the update,
    // so the state just entered first runs on the next call.
    if (ActorMarker* statue = finalbattle_find_touching_statue(actor, marker_radius_get(marker))) {
        StatueKnock(actor, statue);
        return;
    }
    const float dt = frametime_delta();
    // While the pillar scene runs, state 29 waits and state 30 falls back to 29 without throwing
    // or counting a volley.
    const bool held = TheArena().pillarSequence != 0;
    switch (actor_state_get(actor)) {
        case kPhase4Start:
            finalbattle_emit_trail(actor);
            if (finalbattle_move_toward(actor, &boss.goal, 500.0f, 1000.0f, 140.0f, 500.0f, 120.0f)) {
                finalbattle_phase4_enter(actor, 29);
            }
            break;
        case 29:
            if (finalbattle_face_player(actor, 9.0f) && !PlayerMarkerModeRuns() && !held) {
                finalbattle_phase4_enter(actor, 30);
            }
            break;
        case 30:
            finalbattle_face_player(actor, 3.0f);
            if (!held) {
                finalbattle_lob_on_cue(actor, 1.0f);
            }
            if (held) {
                finalbattle_phase4_enter(actor, 29);
            } else if (AnimPassed(actor, kAnimEnd)) {
                // Counted only when the animation finishes, so a throw cut short by a statue or by
                // the pillar scene does not bring the pillars closer.
                boss.volleyCount++;
                finalbattle_phase4_enter(actor, 31);
                boss.timer = kVolleyPause[std::min<int32_t>(boss.hitCount, 3)];
            }
            break;
        case 31: {
            const bool facing = finalbattle_face_player(actor, 3.0f);
            // The pause runs down first, then she waits until she faces the player.
            if (boss.timer > 0.0f) {
                boss.timer -= dt;
            } else if (facing) {
                finalbattle_phase4_enter(actor, 30);
            }
            break;
        }
        case 32:
            if (AnimPassed(actor, kAnimEnd)) {
                // After a knock she flies back to the hover point before she attacks again.
                finalbattle_phase4_enter(actor, kPhase4Start);
            }
            break;
        case 33:
            Fall(actor, dt);
            break;
        case 34:
            Lying(actor);
            break;
        default:
            break;
    }
}

void finalbattle_phase4_enter(ActorRecord* actor, int32_t state) {
    Boss& boss = BossOf(actor);
    // Must be read before PlayState. kPhase4Start is then played again from this progress, so the
    // animation carries on from where it was.
    const float kept = AnimPhase(actor);
    boss.phase = 4;
    PlayState(actor, state);
    switch (state) {
        case kPhase4Start:
            actor_state_play_at(actor, state, kept, 1);
            boss.goal = TheArena().points[kHoverPoint];
            break;
        case 30:
            // The pillar check belongs to the start of a throw, when volleyCount holds the number
            // of throws already finished.
            VolleyCheck(actor);
            break;
        case 32:
            SoundAtBoss(actor, 305);
            // The bundle is spawned later from the queue, with her marker passed as an integer.
            spawnqueue_add1(KnockBundle, reinterpret_cast<uintptr_t>(actor->marker));
            break;
        case 33:
            KnockedDown(actor);
            break;
        case 34:
            LyingDown(actor);
            break;
        default:
            break;
    }
}

void finalbattle_set_pillar_sequence(int32_t value) {
    // Any nonzero value becomes 1. A plain cast to uint8_t would turn 256 into 0 and drop the
    // hold.
    TheArena().pillarSequence = static_cast<uint8_t>(value != 0 ? 1 : 0);
}

void finalbattle_pillar_scene_end(void) {
    // Setting the flag makes later fights take the short path in VolleyCheck. Clearing
    // pillarSequence lets state 29 move on to the next throw.
    flags_progress_set(kPillarsSeenFlag, 1);
    TheArena().pillarSequence = 0;
}
