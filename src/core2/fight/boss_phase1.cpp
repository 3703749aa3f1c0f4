// The first phase: the boss flies out beyond a start point, settles on it, turns to the
// player, backs up and dives at where the player will be, overshoots and turns again,
// then climbs out and rests on the ground where she can be struck. Four counted hits
// end the phase with a dialog and a homing shot.
#include "core2/fight/fight_internal.h"

#include "core1/init.h"
#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace fight;

// Each frame ByState advances the current state, and finalbattle_phase1_enter sets up the next
// one. In the swoop states her place is not integrated but computed: x and z are goal plus
// velocity times swoopPos, where velocity is a unit direction and swoopPos the distance left to
// the goal, negative once past it. Flying states use velocity as a real speed again, so
// RestartFlight has to refill it. hitCount makes the dives faster and more numerous.
constexpr float kDiveAcceleration[4] = { 3300.0f, 4290.0f, 5280.0f, 6270.0f };
constexpr float kRestHeight = 460.0f;
constexpr float kRiseSpeed = 400.0f;
constexpr int32_t kArenaBundle = 20;
constexpr float kLit[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr float kDim[4] = { 0.33f, 0.33f, 0.33f, 1.0f };

// Clamps x to the input range, so the result stays between the two outputs; inLow and inHigh must
// differ.
float Remap(float x, float inLow, float inHigh, float outLow, float outHigh) {
    const float t = std::clamp((x - inLow) / (inHigh - inLow), 0.0f, 1.0f);
    return outLow + t * (outHigh - outLow);
}

float HorizontalDistance(const Vec3f& a, const Vec3f& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Enters a state without the set-up and sounds of finalbattle_phase1_enter; callers prepare the
// fields themselves where the state needs them.
void PlainEntry(ActorRecord* actor, int32_t state) {
    BossOf(actor).phase = 1;
    PlayLooped(actor, state);
    BossOf(actor).selector5 = 0;
    StopSwoopSound(actor);
}

void YawStep(ActorRecord* actor, float dt) {
    actor_yaw_approach(actor, 30.0f * dt);
}

void Rise(ActorRecord* actor, float dt) {
    // 460 is a hard ceiling: the climb ends there, and a boss who starts higher is put at it at
    // once.
    actor->position.y = std::min(actor->position.y + kRiseSpeed * dt, kRestHeight);
}

// Aims the swoop at a, keeping the planned length when keepLength.
void AimAt(ActorRecord* actor, const Vec3f& a, bool keepLength) {
    Boss& boss = BossOf(actor);
    boss.goal = { a.x, 0.0f, a.z };
    Vec3f direction = { actor->position.x - a.x, 0.0f, actor->position.z - a.z };
    vec3f_normalize(&direction);
    // A unit direction from the aim point back to her, not a speed. The swoop formulas multiply it
    // by swoopPos, so counting swoopPos down to 0 brings her to the goal.
    actor->velocity = direction;
    if (!keepLength) {
        boss.swoopLength = HorizontalDistance(actor->position, a);
    }
    // The direction points away from the target, so half a turn is added to face it.
    actor_target_yaw_set(actor, static_cast<int32_t>(vec2f_yaw(direction.x, direction.z) + 180.0f));
}

// After a swoop velocity is still a unit direction; finalbattle_move_toward needs a real one, so
// she sets off at 2000 along her yaw, and that function then cuts it to its top speed.
void RestartFlight(ActorRecord* actor) {
    finalbattle_phase1_enter(actor, kFlyOut);
    const Vec3f forward = { 0.0f, 0.0f, 2000.0f };
    vec3f_rotate_y_deg(&actor->velocity, &forward, actor->yaw);
}

void DiveEnds(ActorRecord* actor) {
    Boss& boss = BossOf(actor);
    // Number of dives that end in an overshoot and another turn: 1 with no hit or one hit, then 2
    // and 3. One more dive follows and leads to the climb, so with three hits she dives four
    // times.
    const int32_t dives = boss.hitCount + (boss.hitCount == 0 ? 1 : 0);
    if (boss.swoopCount < dives) {
        finalbattle_phase1_enter(actor, kDiveB);
        boss.swoopCount++;
        return;
    }
    PlainEntry(actor, kSwoopA);
    // At swoopPos -1150 this slope gives a height of 100, and the deceleration uses up the speed
    // over the same 1150 units: from 2300 it is -2300, which stops her after one second.
    boss.climbSlope = (100.0f - boss.swoopBaseY) / 1150.0f;
    boss.swoopDecel = -(actor->speed * actor->speed) / 2300.0f;
    boss.swoopCount = 0;
}

void Dive(ActorRecord* actor, float dt) {
    Boss& boss = BossOf(actor);
    // hitCount can reach 4, so the index is held at the last entry.
    float a = kDiveAcceleration[std::min<int32_t>(boss.hitCount, 3)];
    // With no hit taken, the second dive has swoopCount 1 and meets this, so 3300 becomes 2178.
    // After a hit the count stops at hitCount and does not reach it.
    if (boss.swoopCount >= boss.hitCount + 1) {
        a *= 0.66f;
    }
    actor->speed += a * dt;
    boss.swoopPos -= actor->speed * dt;
    finalbattle_swoop_step(actor, 180.0f * dt);
    YawStep(actor, dt);
    // toggle, cleared on entering the dive, lets the sound play once, after 35 percent of the way.
    if (boss.toggle == 0 && boss.swoopPos < 0.65f * boss.swoopLength) {
        boss.toggle = 1;
        PackedAt(actor, 196, 28000, 613.0f / 1023.0f, 2000.0f, 10000.0f);
    }
    // During the first quarter of the dive she keeps turning to the player's present position;
    // after that the line is fixed and can be dodged. The length is kept because the height curve
    // is built on it.
    if (boss.swoopPos > 0.75f * boss.swoopLength) {
        Vec3f player;
        player_pos_get(&player);
        AimAt(actor, player, true);
    }
    if (boss.swoopPos < 0.0f) {
        DiveEnds(actor);
    }
}

void ClimbOut(ActorRecord* actor, float dt) {
    Boss& boss = BossOf(actor);
    finalbattle_swoop_effects(actor);
    actor->speed += boss.swoopDecel * dt;
    boss.swoopPos -= actor->speed * dt;
    LevelPitch(actor, 60.0f * dt);
    actor->position.x = boss.goal.x + actor->velocity.x * boss.swoopPos;
    actor->position.z = boss.goal.z + actor->velocity.z * boss.swoopPos;
    // swoopPos is negative here, so she rises in a straight line from the base height.
    actor->position.y = boss.swoopBaseY - boss.swoopPos * boss.climbSlope;
    YawStep(actor, dt);
    // The deceleration has used up the speed. The state is set directly, keeping the animation
    // phase and the swoop sound, and she stays down for at least four seconds.
    if (actor->speed < 0.0f) {
        PlayKeepingPhase(actor, kSwoopB);
        actor_anim_mode_once(actor);
        boss.selector5 = 0;
        ArenaLight(kDim, kLit, 2.0f);
        boss.timer = 4.0f;
    }
}

void ByState(ActorRecord* actor, int32_t state, float dt) {
    Boss& boss = BossOf(actor);
    switch (state) {
        case 2: {
            boss.selector5 = 0;
            LevelPitch(actor, 60.0f * dt);
            const Vec3f& point = TheArena().points[boss.targetIndex];
            Vec3f player;
            player_pos_get(&player);
            Vec3f away = { point.x - player.x, point.y - player.y, point.z - player.z };
            vec3f_normalize(&away);
            // The goal lies 950 units beyond the start point on the side away from the player and
            // is recomputed each frame. With the point at x 1000 and the player at x 0, it is at x
            // 1950.
            boss.goal = { point.x + 950.0f * away.x, point.y + 950.0f * away.y, point.z + 950.0f * away.z };
            if (finalbattle_move_toward(actor, &boss.goal, 1000.0f, 1800.0f, 200.0f, 1000.0f, 600.0f)) {
                PlainEntry(actor, 3);
                // State 3 flies back to the point itself, which gives her room to settle.
                boss.goal = point;
            }
            break;
        }
        case 3: {
            boss.selector5 = 0;
            // Slows her as she nears the point: 1000 from afar, 550 at a distance of 650, and
            // towards 100 close to the arrival distance of 300.
            const float speed = Remap(vec3f_distance(&actor->position, &boss.goal), 300.0f, 1000.0f, 100.0f, 1000.0f);
            LevelPitch(actor, 60.0f * dt);
            if (finalbattle_move_toward(actor, &boss.goal, speed, 1800.0f, 200.0f, 500.0f, 300.0f)) {
                PlainEntry(actor, 4);
            }
            break;
        }
        case 4:
            boss.selector5 = 0;
            LevelPitch(actor, 60.0f * dt);
            if (finalbattle_face_player(actor, 240.0f * dt)) {
                finalbattle_phase1_enter(actor, 5);
                ArenaLight(kLit, kDim, 1.0f);
            }
            break;
        case 5:
            // Planned anew each frame, so swoopPos restarts at the full distance and the positive
            // speed below pushes her back from the player along the line.
            finalbattle_swoop_plan(actor);
            boss.timer += dt;
            // Speeds up to about 1100 in the first third of a second, coasts, then brakes from
            // 0.733 on, leaving about 220 at one second. Entering the dive zeroes the rest.
            if (boss.timer < 1.0f / 3.0f) {
                actor->speed += 3300.0f * dt;
            }
            if (boss.timer > 0.7333333f) {
                actor->speed -= 3300.0f * dt;
            }
            boss.swoopPos += actor->speed * dt;
            finalbattle_swoop_step(actor, 45.0f * dt);
            YawStep(actor, dt);
            if (boss.timer > 1.0f) {
                finalbattle_phase1_enter(actor, kDiveA);
            }
            break;
        case kDiveA:
            Dive(actor, dt);
            break;
        case kDiveB:
            // Past the goal swoopPos turns negative and finalbattle_swoop_step carries her up the
            // far side of the curve. When the speed runs out she turns to the player again in
            // state 4 for the next dive.
            actor->speed += boss.swoopDecel * dt;
            boss.swoopPos -= actor->speed * dt;
            finalbattle_swoop_step(actor, 180.0f * dt);
            YawStep(actor, dt);
            if (actor->speed < 0.0f) {
                PlainEntry(actor, 4);
                ArenaLight(kDim, kLit, 1.5f);
            }
            break;
        case kSwoopA:
            ClimbOut(actor, dt);
            break;
        case kSwoopB:
            finalbattle_swoop_effects(actor);
            // The timer runs out first; then she waits for the end of her animation before flying
            // again.
            if (boss.timer > 0.0f) {
                boss.timer -= dt;
            } else if (AnimPassed(actor, kAnimEnd)) {
                RestartFlight(actor);
            }
            break;
        case 10:
            LevelPitch(actor, 60.0f * dt);
            finalbattle_face_player(actor, 30.0f);
            Rise(actor, dt);
            finalbattle_lob_on_cue(actor, 1.0f);
            if (AnimPassed(actor, kAnimEnd)) {
                RestartFlight(actor);
            }
            break;
        case 11:
            LevelPitch(actor, 60.0f * dt);
            finalbattle_face_player(actor, 30.0f);
            // State 11 has no exit of its own: the close callback of the phase's last dialog moves
            // her to state 12.
            if (boss.riseAllowed) {
                Rise(actor, dt);
            }
            break;
        case 12:
            LevelPitch(actor, 60.0f * dt);
            finalbattle_face_player(actor, 30.0f);
            Rise(actor, dt);
            finalbattle_shoot_on_cue(actor, 600.0f, 2000.0f);
            if (AnimPassed(actor, kAnimEnd)) {
                // The loop belongs to phase 1 alone. Clearing the number after the release keeps
                // later code from using a slot she no longer owns.
                if (const uint8_t slot = SoundSlot(actor)) {
                    sfx_slot_release(slot);
                    SoundSlotSet(actor, 0);
                }
                finalbattle_set_state(actor->marker, 2);
            }
            break;
        case kHitP1:
            LevelPitch(actor, 60.0f * dt);
            finalbattle_face_player(actor, 30.0f);
            if (AnimPassed(actor, kAnimEnd)) {
                // Hits one to three lead to a lob and a new flight; the fourth to the wait for the
                // dialog.
                if (boss.hitCount < 4) {
                    PlainEntry(actor, 10);
                    SoundAtBoss(actor, 234);
                } else {
                    PlainEntry(actor, 11);
                }
            }
            break;
        default:
            break;
    }
}

} // namespace

void finalbattle_phase1_update(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    // States 2 to 8 leave a trail, except 5, the backing up before a dive.
    if (state >= 2 && state <= 8 && state != 5) {
        finalbattle_emit_trail(actor);
    }
    ByState(actor, state, frametime_delta());
}

void finalbattle_phase1_enter(ActorRecord* actor, int32_t state) {
    Boss& boss = BossOf(actor);
    boss.phase = 1;
    // These two continue the movement before them, so the animation goes on from its present point
    // instead of starting over.
    if (state == kDiveB || state == kSwoopB) {
        PlayKeepingPhase(actor, state);
        actor_anim_mode_loop(actor);
    } else {
        PlayLooped(actor, state);
    }
    boss.selector5 = 0;
    // The swoop loop carries on from kSwoopA into kSwoopB; entering another state ends it.
    if (state != kSwoopB) {
        StopSwoopSound(actor);
    }
    switch (state) {
        case kFlyOut:
            finalbattle_nearest_start_point(actor, &boss.goal);
            break;
        case 5:
            SoundAtBoss(actor, game_frame_count() % 2 == 1 ? 331 : 322);
            actor->speed = 0.0f;
            boss.timer = 0.0f;
            break;
        case kDiveA:
            boss.selector5 = 1;
            delay_sfx_at(0.4f, 193, 0.85f, kVolume, &actor->position, kNear, kFar);
            actor->speed = 0.0f;
            // Fixes the curve for the dive from her present position; toggle is cleared for the
            // sound in Dive.
            finalbattle_swoop_plan(actor);
            boss.toggle = 0;
            break;
        case kDiveB:
            // With 400 as the far height she climbs to 400 as swoopPos reaches minus the length,
            // and the deceleration stops her right there: at speed 2000 and length 2000 it is
            // -1000. The clamp keeps a short or long dive from giving an extreme overshoot.
            boss.swoopStartY = 400.0f;
            boss.swoopLength = std::clamp(boss.swoopLength, 2000.0f, 2700.0f);
            boss.swoopDecel = -(actor->speed * actor->speed) / (2.0f * boss.swoopLength);
            boss.selector5 = 1;
            break;
        case kSwoopA:
            boss.swoopDecel = -(actor->speed * actor->speed) / 2300.0f;
            boss.climbSlope = (100.0f - boss.swoopBaseY) / 1150.0f;
            break;
        case kSwoopB:
            actor_anim_mode_once(actor);
            break;
        case 10:
            SoundAtBoss(actor, 234);
            break;
        case 12:
            music_track_play(146, 30000);
            break;
        case kHitP1:
            SoundAtBoss(actor, 305);
            if (boss.hitCount > 3) {
                Phase1EndSteps(actor);
            }
            break;
        default:
            break;
    }
}

// Aims at where the player will be in 0.8 seconds at the present speed: 5 units in a 1/30 second
// frame put the aim 120 ahead. Like finalbattle_lead_player it needs the previous frame's
// playerPosition; a zero frame time leaves out the lead.
void finalbattle_swoop_plan(ActorRecord* actor) {
    Boss& boss = BossOf(actor);
    const float dt = frametime_delta();
    Vec3f p;
    player_pos_get(&p);
    const Vec3f& q = TheArena().playerPosition;
    Vec3f a = p;
    if (dt > 0.0f) {
        a.x += (p.x - q.x) * 0.8f / dt;
        a.z += (p.z - q.z) * 0.8f / dt;
    }
    AimAt(actor, a, false);
    // The curve starts at her height and bottoms out at the player's.
    boss.swoopStartY = actor->position.y;
    boss.swoopBaseY = p.y;
    boss.swoopPos = boss.swoopLength;
}

void finalbattle_swoop_step(ActorRecord* actor, float pitchStep) {
    Boss& boss = BossOf(actor);
    const float h = boss.swoopStartY - boss.swoopBaseY;
    const float s = boss.swoopPos;
    const float l2 = boss.swoopLength * boss.swoopLength;
    // The angle of the curve's slope, 2sh / length squared, passed as its two parts so that
    // nothing is divided here.
    actor_target_pitch_set(actor, static_cast<int32_t>(vec2f_yaw(2.0f * s * h, l2)));
    actor_pitch_approach(actor, pitchStep);
    actor->position.x = boss.goal.x + actor->velocity.x * s;
    actor->position.z = boss.goal.z + actor->velocity.z * s;
    // A parabola with its lowest point at the goal: with a height difference of 400 over a base of
    // 0 and a length of 2000, she is at 100 halfway. Squaring s makes the far side mirror the near
    // one. A zero length holds the start height instead of dividing by zero.
    actor->position.y = l2 > 0.0f ? s * s * h / l2 + boss.swoopBaseY : boss.swoopStartY;
}

// Compares squared horizontal distances to the first eight points, ignoring height; on a tie the
// lower index stays. Sets targetIndex along with the goal, since the flight reads the point
// through it.
void finalbattle_nearest_start_point(ActorRecord* actor, Vec3f* goal) {
    Boss& boss = BossOf(actor);
    float best = 100000000.0f;
    for (int32_t i = 0; i < 8; i++) {
        const Vec3f& point = TheArena().points[i];
        const float d = vec2f_distance_sq_xz(&point, &actor->position);
        if (d < best) {
            best = d;
            boss.targetIndex = static_cast<uint8_t>(i);
            *goal = point;
        }
    }
}

void finalbattle_swoop_effects(ActorRecord* actor) {
    const uint8_t slot = SoundSlot(actor);
    // Starts the loop when it is silent, so calling this each frame does not restart it.
    if (slot != 0 && !sfx_slot_is_playing(slot)) {
        sfx_slot_play(slot);
    }
    if (game_frame_count() % 8 == 0 && rand_unit() < 0.5f) {
        finalbattle_spark_burst(actor, 0.1f, 0.2f, 3.9f, 4.9f);
    }
    constexpr int32_t kWingVolume = 24992;
    if (AnimPassed(actor, 0.3f) || AnimPassed(actor, 0.78f)) {
        PackedAt(actor, 30, kWingVolume, 1.0f, 2000.0f, 10000.0f);
        PackedAt(actor, 142, kWingVolume, 1.0f, 2000.0f, 10000.0f);
    }
    if (AnimPassed(actor, 0.4f) || AnimPassed(actor, 0.88f)) {
        PackedAt(actor, 30, kWingVolume, 1.0f, 2000.0f, 10000.0f);
        PackedAt(actor, 142, kWingVolume, 920.0f / 1023.0f, 2000.0f, 10000.0f);
    }
}

// The way out of state 11; nothing happens if she is gone when the dialog closes.
void finalbattle_phase1_end_dialog_closed(ActorMarker* speaker, int32_t, int8_t) {
    if (ActorRecord* actor = marker_get_actor(speaker)) {
        finalbattle_phase1_enter(actor, 12);
    }
}

void finalbattle_drop_bundle(uintptr_t bossMarker) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(bossMarker));
    if (actor == nullptr) {
        return;
    }
    const Vec3f centre = {};
    // The angle, towards the arena's centre at the origin, is set before the spawn that is meant
    // to use it.
    bundle_set_angle(static_cast<float>(actor_yaw_to_point_xz(actor, &centre)));
    bundle_spawn_at(kArenaBundle, &actor->position);
}
