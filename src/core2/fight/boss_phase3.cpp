// The third phase: the boss roams between four points high over the arena, hovering
// now and then and stopping to throw lobs at the player every other pause. Every hit
// counts; after the fourth and one last attack she raises her shield in a short scene,
// the object at the arena's centre vanishes and the fourth phase starts when her
// dialog closes.
#include "core2/fight/fight_internal.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/spawnqueue.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

using namespace fight;

constexpr float kRoamSpeed[4] = { 500.0f, 650.0f, 800.0f, 950.0f };
// Hover time by Tier: 3.75 seconds with no hits, 1.5 from the third on.
constexpr float kHoverPause[4] = { 3.75f, 3.0f, 2.25f, 1.5f };
// Flying time between two stops, however many points she reaches in it.
constexpr float kRoamTime = 5.0f;
constexpr int32_t kFirstRoamPoint = 12;
constexpr int32_t kLastRoamPoint = 15;
constexpr int32_t kShieldActor = 939;
constexpr int32_t kShieldSpark = 1814;
constexpr int32_t kShieldTrack = 67;

int32_t Tier(ActorRecord* actor) {
    return std::min<int32_t>(BossOf(actor).hitCount, 3);
}

// Two things run side by side: the timer decides when she stops, and reaching the goal only picks
// the next point. A new leg does not refill the timer, so short legs cannot postpone a stop.
void Roam(ActorRecord* actor, float dt) {
    Boss& boss = BossOf(actor);
    finalbattle_emit_trail(actor);
    boss.timer -= dt;
    if (boss.timer < 0.0f) {
        // The old toggle value picks this stop and is then flipped. Starting from 0, the first
        // stop is a hover, the second an attack, the third a hover again.
        const bool attack = boss.toggle != 0;
        boss.toggle = attack ? 0 : 1;
        if (attack) {
            finalbattle_phase3_enter(actor, 23);
        } else {
            finalbattle_phase3_enter(actor, 22);
            // Only the hover needs a fresh timer. The attack leaves it negative until RoamAgain
            // refills it.
            boss.timer = kHoverPause[Tier(actor)];
        }
        return;
    }
    const float speed = kRoamSpeed[Tier(actor)];
    if (!finalbattle_move_toward(actor, &boss.goal, speed, speed, 120.0f, 520.0f, 350.0f)) {
        return;
    }
    finalbattle_phase3_enter(actor, kRoam);
    // The first point reached while the flag is clear schedules a bundle drop 1.2 seconds later.
    // The flag then blocks further ones until something outside this function clears it.
    if (!boss.dropScheduled) {
        boss.dropScheduled = 1;
        delay_call_1(1.2f, finalbattle_schedule_bundle_drop, reinterpret_cast<uint64_t>(actor->marker));
    }
}

// Entering kRoam chooses a point but does not touch the timer. Without the refill here, Roam would
// stop her again on its next call.
void RoamAgain(ActorRecord* actor) {
    finalbattle_phase3_enter(actor, kRoam);
    BossOf(actor).timer = kRoamTime;
}

// Everything hangs on animation progress: music at 0.1, sparks at nodes 8 and 9 between 0.1 and
// 0.8, the shield at 0.38, and at the end the music stops and the arena item goes.
void ShieldScene(ActorRecord* actor) {
    if (AnimPassed(actor, 0.1f)) {
        delay_music_play(0.0f, kShieldTrack, 32767);
    }
    const float phase = AnimPhase(actor);
    if (phase > 0.1f && phase < 0.8f) {
        Vec3f hand;
        actor_node_position(actor, 8, &hand);
        finalbattle_spark_at(&hand, kShieldSpark);
        actor_node_position(actor, 9, &hand);
        finalbattle_spark_at(&hand, kShieldSpark);
    }
    if (AnimPassed(actor, 0.38f)) {
        finalbattle_queue_event_a(actor->marker);
    }
    if (AnimPassed(actor, kAnimEnd)) {
        delay_music_stop(0.0f, kShieldTrack);
        finalbattle_clear_slot4();
        // State 27 has no case in the update, so she stays in it until the dialog callback moves
        // her on.
        finalbattle_phase3_enter(actor, 27);
    }
}

void SceneCamera(ActorRecord* actor) {
    // The eye stands 1000 units along her yaw from a point 220 above her position. Turning about
    // the vertical axis keeps the height, so for a boss at y 500 both points lie at 720.
    const Vec3f raised = { actor->position.x, actor->position.y + 220.0f, actor->position.z };
    Vec3f back;
    const Vec3f reach = { 0.0f, 0.0f, 1000.0f };
    vec3f_rotate_y_deg(&back, &reach, actor->yaw);
    const Vec3f eye = { raised.x + back.x, raised.y + back.y, raised.z + back.z };
    float elevation = 0.0f;
    float heading = 0.0f;
    vec3f_angles_between(raised.x, raised.y, raised.z, eye.x, eye.y, eye.z, &elevation, &heading);
    const Vec3f rotation = { 360.0f - elevation, heading, 0.0f };
    camera_static_set(&eye, &rotation);
}

} // namespace

void finalbattle_phase3_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    Boss& boss = BossOf(actor);
    const float dt = frametime_delta();
    switch (actor_state_get(actor)) {
        case kRoam:
            Roam(actor, dt);
            break;
        case 22:
            boss.timer -= dt;
            if (boss.timer < 0.0f) {
                RoamAgain(actor);
            }
            break;
        case 23:
            // Turning alone is not enough: she also waits here while PlayerMarkerModeRuns reports
            // true.
            if (finalbattle_face_player(actor, 9.0f) && !PlayerMarkerModeRuns()) {
                finalbattle_phase3_enter(actor, 24);
            }
            break;
        case 24:
            finalbattle_face_player(actor, 3.0f);
            // Lobs are counted before the test below, so one thrown in this very call already
            // counts.
            if (finalbattle_lob_on_cue(actor, 1.3f)) {
                boss.volleyCount++;
            }
            // The attack grows with her hits. With three, a clip end is ignored until the third
            // lob; with none, the first clip end is enough. After the fourth hit the same exit
            // leads to the shield scene.
            if (AnimPassed(actor, kAnimEnd) && boss.volleyCount >= boss.hitCount) {
                if (boss.hitCount < 4) {
                    RoamAgain(actor);
                } else {
                    finalbattle_phase3_enter(actor, kShieldScene);
                }
            }
            break;
        case kHitP3:
            if (AnimPassed(actor, kAnimEnd)) {
                // A hit leads straight to an attack instead of back to roaming. The fourth does
                // too, which gives her the last attack before the shield scene.
                finalbattle_phase3_enter(actor, 23);
            }
            break;
        case kShieldScene:
            ShieldScene(actor);
            break;
        default:
            break;
    }
}

void finalbattle_phase3_enter(ActorRecord* actor, int32_t state) {
    Boss& boss = BossOf(actor);
    boss.phase = 3;
    PlayState(actor, state);
    switch (state) {
        case kRoam: {
            // Steps through 12 to 15 and wraps: 14 gives 15, 15 gives 12. Only the upper end is
            // checked, so the index must be at least 11 beforehand to land in that range.
            const int32_t next = boss.targetIndex + 1;
            boss.targetIndex = static_cast<uint8_t>(next <= kLastRoamPoint ? next : kFirstRoamPoint);
            const Vec3f& point = TheArena().points[boss.targetIndex];
            // Each axis is shifted by up to 120 units, so repeated laps do not follow exactly the
            // same path.
            boss.goal = { point.x + rand_range(-120.0f, 120.0f), point.y + rand_range(-120.0f, 120.0f),
                          point.z + rand_range(-120.0f, 120.0f) };
            break;
        }
        case 24:
            // State 24 compares this count with hitCount, so lobs from an earlier attack must not
            // carry over.
            boss.volleyCount = 0;
            break;
        case kHitP3:
            PackedAt(actor, 305, kVolume, 1.0f, kNear, kFar);
            break;
        case kShieldScene:
            SceneCamera(actor);
            // The player stays locked until finalbattle_phase3_end_dialog_closed pops the lock.
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_1);
            DialogRandom(4396, 5, 0xA8, actor->marker, finalbattle_phase3_end_dialog_closed);
            break;
        default:
            break;
    }
}

// Runs as a delayed call and hands the drop on to the spawn queue, passing the marker as an
// integer all the way.
void finalbattle_schedule_bundle_drop(uint64_t bossMarker) {
    spawnqueue_add1(finalbattle_drop_bundle, static_cast<uintptr_t>(bossMarker));
}

void finalbattle_spawn_shield(uintptr_t bossMarker) {
    ActorRecord* boss = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker));
    if (boss == nullptr) {
        return;
    }
    // The casts cut towards zero, so 12.9 becomes 12 and the shield may start up to a unit off on
    // each axis.
    const Vec3i at = { static_cast<int32_t>(boss->position.x), static_cast<int32_t>(boss->position.y),
                       static_cast<int32_t>(boss->position.z) };
    const int32_t yaw = static_cast<int32_t>(boss->yaw);
    ActorRecord* shield = actor_spawn_at_int(kShieldActor, &at, yaw);
    if (shield == nullptr) {
        return;
    }
    // The boss is looked up again from her marker, so the pointer fetched before the spawn is not
    // used after it.
    boss = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker));
    boss->partnerMarker = shield->marker;
    TheArena().shieldFollows = 1;
    FightSync_SendEvent3();
}

void finalbattle_queue_event_a(ActorMarker* bossMarker) {
    spawnqueue_add1(finalbattle_spawn_shield, reinterpret_cast<uintptr_t>(bossMarker));
}

void finalbattle_spark_at(const Vec3f* point, int32_t model) {
    TrailSpark(point, model);
}

// Ends the scene by releasing camera and player, then starts kPhase4Start through PlayState
// directly. The goal that finalbattle_phase4_enter would load is therefore set here by hand, after
// the counters are cleared.
void finalbattle_phase3_end_dialog_closed(ActorMarker* speaker, int32_t, int8_t) {
    ActorRecord* actor = marker_get_actor(speaker);
    if (actor == nullptr) {
        return;
    }
    camera_set_mode_dynamic();
    delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
    ClearPhaseCounters(actor, 4);
    PlayState(actor, kPhase4Start);
    Boss& boss = BossOf(actor);
    boss.targetIndex = 16;
    boss.goal = TheArena().points[16];
}
