// The witch of the final battle: her arena set-up at the first update, the per-frame
// frame of her update that hands over to the phase in play, her draw, the marker kind
// she shows by phase, her touch and hit reactions and the phase switch.
#include "core2/fight/fight_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

namespace {

using namespace fight;

// Runs the witch's frame around her phase code. The first update sets up the arena in phase 0; the
// closing intro dialog calls finalbattle_set_state with phase 1, and from then on PhaseUpdate
// picks the update of the current phase. Strikes come in through finalbattle_boss_hit, which
// counts them in her Boss record. sArena is the state shared with the rest of the fight: target
// points, the shadow's marker and the positions stored at the end of her update.
constexpr int32_t kShadowActor = 943;
constexpr uint16_t kPropDrawList = 0x1000u;
constexpr uint16_t kPropVisible = 0x800u;
constexpr int32_t kPhaseFlag = 35;
constexpr int32_t kPhaseFlagBits = 3;
constexpr int32_t kEnteredFightFlag = 207;
constexpr int32_t kTollopMap = 147;
constexpr int32_t kTollopExit = 2;
constexpr int32_t kPhase1Loop = 338;
constexpr int32_t kMarkerOrdinary = 606;
constexpr int32_t kMarkerDiving = 608;
constexpr int32_t kMarkerPerched = 641;
constexpr int32_t kMarkerPhase3 = 642;
constexpr int32_t kMarkerLate = 643;

Arena sArena;

// The dialog waits two seconds, so her marker travels as a plain word and finalbattle_intro_dialog
// looks the actor up again before using it.
void IntroCameraAndDialog(ActorMarker* marker) {
    delay_static_camera(0.0f, 0);
    delay_camera_reset(2.0f);
    delay_static_camera(2.0f, 1);
    delay_call_1(2.0f, finalbattle_intro_dialog, reinterpret_cast<uint64_t>(marker));
}

// The arena's actors go with the witch's map: once she is freed (a map change, a death's
// reload) no slot may point at a freed marker until her next first update.
void ArenaLetGo(ActorRecord*) {
    for (ActorMarker*& slot : sArena.slots) {
        slot = nullptr;
    }
    sArena.shadow = nullptr;
}

// Runs once, before any phase code, guarded by kFirstUpdateDone in the option word. The counters,
// the dialog gates and the sync state have to be reset here because sArena is static and outlives
// a single fight.
void ArenaSetUp(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker_collision_filter_set(marker, finalbattle_collision_filter);
    marker_collision_callbacks_set(marker, finalbattle_boss_touch, finalbattle_boss_hit, nullptr);
    marker_free_callback_set(marker, ArenaLetGo);
    if (marker->prop != nullptr) {
        // The ~ widens the constant to int, so the cast brings the mask back to 16 bits; the other
        // flags stay as they are.
        marker->prop->flags &= static_cast<uint16_t>(~kPropDrawList);
    }
    marker_collidable_set(actor);
    // A missing prop leaves its point at the origin: no point outlives its fight.
    for (int32_t i = 0; i < kArenaPoints; i++) {
        sArena.points[i] = {};
        nodeprop_position_by_id(kFirstArenaNode + i, &sArena.points[i]);
    }
    for (ActorMarker*& slot : sArena.slots) {
        slot = nullptr;
    }
    sArena.shadow = nullptr;
    sArena.first35 = sArena.secondVolley = sArena.statuesShown = 0;
    sArena.wimbitnatorHits = sArena.shieldFollows = sArena.pillarSequence = 0;
    Boss& boss = BossOf(actor);
    boss.wimbitnatorLock = boss.riseAllowed = boss.dropScheduled = 0;
    FightSync_Reset();
    // Queued rather than spawned here: sArena.shadow, nulled above, is filled by
    // finalbattle_spawn_shadow when the queue calls it.
    spawnqueue_add1(finalbattle_spawn_shadow, reinterpret_cast<uintptr_t>(marker));

    // Phase 0 has no case in PhaseUpdate, so she only plays her intro state until the dialog
    // closes.
    ClearPhaseCounters(actor, 0);
    PlayState(actor, kIntro);
    IntroCameraAndDialog(marker);
    finalbattle_reset_dialog_gates();

    const float lit[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const float dark[4] = { 0.33f, 0.33f, 0.33f, 1.0f };
    ArenaLight(lit, dark, 1.0f);

    // Paired with the reset to 0 in finalbattle_intro_dialog_closed, after which phase 1 starts.
    player_requests_reset(1);
    const Vec3f from = { 0.0f, 0.0f, 1350.0f };
    player_interrupt_bounce_speed(&from, 2000.0f, -2800.0f);
    player_exit_override_set(kTollopMap, kTollopExit);

    envobj_enable(false);
    if (EnvMover* gate = envobj_find_mover(410)) {
        const Vec3f up = { 0.0f, -8.0f, 400.0f };
        const Vec3f down = { 0.0f, -8.0f, 0.0f };
        envobj_move_start(gate, &up, &down, 2.0f, 2);
    }
    const int32_t wind = sfx_source_new(154);
    if (wind != 0) {
        sfx_source_set_pitch_range(wind, 0.6f, 0.6f, 0.0f);
        sfx_source_set_envelope_restart(wind, 0.0f, 2.0f, 0.0f);
        sfx_source_set_volumes(wind, 25000, 25000, 0);
    }
    delay_sfx_play(2.0f, 127, 1.0f, kVolume);
}

void PhaseUpdate(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    switch (BossOf(actor).phase) {
        case 1:
            finalbattle_phase1_update(marker);
            break;
        case 2:
            finalbattle_phase2_update(marker);
            break;
        case 3:
            finalbattle_phase3_update(marker);
            break;
        case 4:
            finalbattle_phase4_update(marker);
            break;
        case 5:
            finalbattle_phase5_update(marker);
            break;
        default:
            break;
    }
}

// Drops a line from height 200 to -50 at her x and z, whatever her own height, and puts the shadow
// where it meets the map.
void ShadowFollow(ActorRecord* actor) {
    ActorRecord* shadow = marker_get_actor(sArena.shadow);
    if (shadow == nullptr || shadow->marker->prop == nullptr) {
        return;
    }
    const Vec3f top = { actor->position.x, 200.0f, actor->position.z };
    // Goes in as the line's lower end and is read back below as the point that was hit.
    Vec3f hit = { actor->position.x, -50.0f, actor->position.z };
    Vec3f normal;
    Prop* prop = shadow->marker->prop;
    if (mapmodel_collision_line(&top, &hit, &normal, 0) == nullptr) {
        // With no ground under her the shadow is hidden, not removed; the next frame that finds
        // ground sets the flag again.
        prop->flags &= static_cast<uint16_t>(~kPropVisible);
        return;
    }
    // Floats 6 units above the surface. With the ground at 0 and the witch at 300, the shadow sits
    // at 6 and its kindFloat gets 300, her height above the ground.
    shadow->position = { hit.x, hit.y + 6.0f, hit.z };
    shadow->kindFloat = actor->position.y - hit.y;
    shadow->scale = actor->scale;
    prop->flags |= kPropVisible;
}

} // namespace

namespace fight {

Arena& TheArena() {
    return sArena;
}

// Leaves goal, timer, targetIndex, touchTaunts and riseAllowed alone. Callers that want other
// selector values must set them after this call, as phase 5 does.
void ClearPhaseCounters(ActorRecord* actor, int32_t phase) {
    Boss& boss = BossOf(actor);
    boss.phase = static_cast<uint8_t>(phase);
    boss.hitCount = boss.subHitCount = boss.volleyCount = 0;
    boss.swoopCount = boss.taunt3Said = boss.toggle = 0;
    boss.selector5 = 0;
    boss.selector3 = boss.selector4 = 1;
}

// Run at the fourth counted hit. riseAllowed lets state 11 lift her while the dialog is still
// open; closing the dialog moves her on to state 12.
void Phase1EndSteps(ActorRecord* actor) {
    QueueBundleDrop(actor);
    camera_set_mode_dynamic();
    DialogRandom(4353, 5, 4, actor->marker, finalbattle_phase1_end_dialog_closed);
    BossOf(actor).riseAllowed = 1;
}

} // namespace fight

// Answers the position stored by her latest update, so it needs no live actor and keeps its last
// value after she is freed.
void finalbattle_copy_boss_position(Vec3f* out) {
    *out = sArena.bossPosition;
}

void finalbattle_spawn_shadow(uintptr_t bossMarker) {
    ActorRecord* boss = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker));
    // She may be gone by the time the queue gets here, so the marker is looked up again.
    if (boss == nullptr) {
        return;
    }
    // The spawn takes whole units, so 12.7 becomes 12; ShadowFollow sets the exact place later.
    const Vec3i at = { static_cast<int32_t>(boss->position.x), static_cast<int32_t>(boss->position.y),
                       static_cast<int32_t>(boss->position.z) };
    ActorRecord* shadow = actor_spawn_at_int(kShadowActor, &at, static_cast<int32_t>(boss->yaw));
    sArena.shadow = shadow != nullptr ? shadow->marker : nullptr;
}

void finalbattle_boss_update(ActorRecord* actor) {
    if ((actor->optionWord & kFirstUpdateDone) == 0) {
        actor->optionWord |= kFirstUpdateDone;
        ArenaSetUp(actor);
    }
    // When the follower update answers true, the local phase code is skipped for this frame; the
    // stored positions, the shield and the shadow are still brought up to date.
    if (!FightSync_FollowerUpdate()) {
        PhaseUpdate(actor);
    }
    // Phases run from 0 to 5, which fits the three bits.
    flags_global_write_bits(kPhaseFlag, BossOf(actor).phase, kPhaseFlagBits);
    // Must come after PhaseUpdate: the phases take the player's speed from the difference between
    // the current position and this stored one. Stored earlier, the difference would be zero and
    // the attacks would no longer lead the player.
    player_pos_get(&sArena.playerPosition);
    sArena.bossPosition = actor->position;
    if (sArena.shieldFollows && actor->partnerMarker != nullptr) {
        finalbattle_shield_place(actor->partnerMarker, &actor->position);
    }
    ShadowFollow(actor);
}

void finalbattle_boss_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const Boss& boss = BossOf(actor);
    // The selectors are set ahead of actor_draw so that they apply to this draw.
    model_draw_selector_set(3, boss.selector3);
    model_draw_selector_set(4, boss.selector4);
    model_draw_selector_set(5, boss.selector5);
    if (boss.phase == 1) {
        model_draw_frustum_test_set(false);
    }
    actor_draw(marker, gfx, mtx, vtx);
}

// Used for its side effect: it accepts every pair, but first rewrites the marker's kind to suit
// the phase and state, so the collision that follows sees the current kind.
bool finalbattle_collision_filter(ActorMarker* marker, ActorMarker*) {
    ActorRecord* actor = marker_get_actor(marker);
    const Boss& boss = BossOf(actor);
    const int32_t state = actor_state_get(actor);
    int32_t kind = kMarkerOrdinary;
    switch (boss.phase) {
        case 1:
            kind = (state == kDiveA || state == kDiveB) ? kMarkerDiving : kMarkerOrdinary;
            break;
        case 2:
            // In phase 2 toggle decides the kind; ClearPhaseCounters zeroes it, so the phase
            // begins with the diving kind.
            kind = boss.toggle ? kMarkerPerched : kMarkerDiving;
            break;
        case 3:
            kind = kMarkerPhase3;
            break;
        case 4:
        case 5:
            kind = kMarkerLate;
            break;
        default:
            break;
    }
    // The old kind is cleared first because the new one is or-ed in: 608 written over 606 without
    // clearing would leave 638.
    marker->kindWord = (marker->kindWord & ~(MARKER_KIND_MASK << MARKER_KIND_SHIFT)) |
                       (static_cast<uint32_t>(kind) << MARKER_KIND_SHIFT);
    return true;
}

void finalbattle_boss_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    if (boss.phase == 1) {
        SoundAtBoss(actor, 234);
        // The taunt counts as said only when DialogRandom answers true, so a refused dialog is
        // tried again at the next touch. Phase 3 below sets its mark first and so makes a single
        // attempt.
        if (boss.touchTaunts == 0 && DialogRandom(4333, 5, 0)) {
            boss.touchTaunts = 1;
        }
    } else if (boss.phase == 3 && boss.taunt3Said == 0 && actor_state_get(actor) != kShieldScene) {
        boss.taunt3Said = 1;
        DialogRandom(4381, 5, 0);
    }
}

void finalbattle_boss_hit(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    // A strike by another marker is offered to FightSync first, and a true answer ends the
    // handling here. A call with a null other skips the request and applies the hit directly.
    if (other != nullptr && FightSync_RequestEvent7(boss.phase)) {
        return;
    }
    switch (boss.phase) {
        case 1:
            // Tested before the count goes up, so the first hit of the phase brings the dialog.
            if (boss.hitCount == 0) {
                DialogRandom(4343, 5, 0x20);
            }
            // Hits one to three interrupt her, the fourth also runs Phase1EndSteps, and further
            // ones stop here, so the end steps are not started twice from this path.
            if (boss.hitCount >= 4) {
                return;
            }
            boss.hitCount++;
            boss.phase = 1;
            PlayLooped(actor, kHitP1);
            boss.selector5 = 0;
            StopSwoopSound(actor);
            SoundAtBoss(actor, 305);
            if (boss.hitCount >= 4) {
                Phase1EndSteps(actor);
            }
            // The next round counts its dives from zero again.
            boss.swoopCount = 0;
            break;
        case 2:
            // Strikes that land while she still plays her hit state do not count.
            if (actor_state_get(actor) == kHitP2) {
                return;
            }
            // Two strikes make her flinch and the third becomes a counted hit: subHitCount goes 0,
            // 1, 2 and back to 0. At that rate four counted hits take twelve strikes.
            if (boss.subHitCount < 2) {
                boss.subHitCount++;
                finalbattle_phase2_enter(actor, kFlinch);
                return;
            }
            boss.subHitCount = 0;
            if (boss.hitCount == 0) {
                DialogRandom(4368, 5, 0x20);
            }
            if (boss.hitCount >= 4) {
                return;
            }
            boss.hitCount++;
            finalbattle_phase2_enter(actor, kHitP2);
            break;
        case 3:
            if (boss.hitCount == 0) {
                DialogRandom(4391, 5, 0x20);
            }
            if (boss.hitCount >= 4) {
                return;
            }
            boss.hitCount++;
            finalbattle_phase3_enter(actor, kHitP3);
            // The bundle comes with the fourth hit; the guard above keeps a fifth from queuing
            // another.
            if (boss.hitCount >= 4) {
                QueueBundleDrop(actor);
            }
            break;
        default:
            break;
    }
}

// Ignores a marker without an actor and phases outside 0 to 5, which is why the default case below
// can stand for phase 5 alone.
void finalbattle_set_state(ActorMarker* marker, int32_t phase) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || phase < 0 || phase > 5) {
        return;
    }
    // Has to precede the switch: phase 5 turns selectors 3 and 4 off after this call has turned
    // them on.
    ClearPhaseCounters(actor, phase);
    Boss& boss = BossOf(actor);
    switch (phase) {
        case 0:
            PlayState(actor, kIntro);
            IntroCameraAndDialog(marker);
            break;
        case 1:
            PlayState(actor, kFlyOut);
            SoundAtBoss(actor, 234);
            boss.targetIndex = 0;
            // The opening flight uses point 0 whatever her position; later flights go through
            // finalbattle_phase1_enter, which picks the nearest of the first eight. Phases 2, 3
            // and 4 start at points 8, 12 and 16.
            boss.goal = sArena.points[0];
            boss.touchTaunts = 0;
            // A slot already held is kept, so restarting the phase does not allocate a second one.
            // State 12 of phase 1 releases it.
            if (SoundSlot(actor) == 0) {
                const uint8_t slot = sfx_slot_alloc_sound(kPhase1Loop, SFX_MODE_SOURCE);
                sfx_slot_set_pitch(slot, 1.0f);
                sfx_slot_set_volume(slot, kVolume);
                SoundSlotSet(actor, slot);
            }
            break;
        case 2:
            PlayState(actor, kPerchFlight);
            boss.targetIndex = 8;
            boss.goal = sArena.points[8];
            DialogRandom(4358, 5, 4);
            break;
        case 3:
            PlayState(actor, kRoam);
            boss.targetIndex = 12;
            boss.goal = sArena.points[12];
            boss.timer = 15.0f;
            break;
        case 4:
            PlayState(actor, kPhase4Start);
            boss.targetIndex = 16;
            boss.goal = sArena.points[16];
            break;
        default:
            boss.selector3 = boss.selector4 = 0;
            PlayLooped(actor, kPhase5Start);
            break;
    }
}

void finalbattle_intro_dialog(uint64_t markerWord) {
    auto* marker = reinterpret_cast<ActorMarker*>(markerWord);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const float* at = &actor->position.x;
    // The flag remembers an earlier entry: the first one gets text 4327, later ones a random text
    // counted from 4328 with other dialog flags.
    if (flags_progress_get(kEnteredFightFlag)) {
        dialog_start(4328 + rand_int_range(0, 5), 0x2B, at, marker, finalbattle_intro_dialog_closed, nullptr);
    } else {
        flags_progress_set(kEnteredFightFlag, 1);
        dialog_start(4327, 0x2A, at, marker, finalbattle_intro_dialog_closed, nullptr);
    }
}

// Hands the camera and the player back before the phase switch, so phase 1 begins with the player
// in control.
void finalbattle_intro_dialog_closed(ActorMarker* speaker, int32_t, int8_t) {
    camera_set_mode_dynamic();
    delay_camera_reset(0.0f);
    player_requests_reset(0);
    finalbattle_set_state(speaker, 1);
}
