// The four statues (933 to 936): out of an opening cap they climb, turn to the player,
// wind up and fly into the witch, who bursts them (phase 4). Placed on a spline path
// they stay hidden until the charge machine's sequence shows them, then burst at the
// path's end.
#include "core2/fight/fight_effects.h"
#include "core2/fight/pillar_shared.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/effects.h"
#include "core2/fx/projectile.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>

namespace {

using namespace fight;

// Statues run on two separate updates. The free one steps through states 1 to 5 (waiting,
// climbing, turning, winding up, flying), and after the wait it is the animation's progress that
// fires the sounds and picks the next state. The path one starts directly in state 5 and follows
// its spline only while finalbattle_statues_shown allows it. Both use finalbattle_statue_sparkles,
// and neither checks here for reaching the witch.
constexpr int32_t kStatueTrack = 137;
constexpr int32_t kWindUpTrack = 67;
constexpr int32_t kFlightPoint = 31;
constexpr int32_t kSparkleKind = 8;

// The statue's words in its local area (the timer first, as the cap writes it).
struct Statue {
    // Wait before the climb, in seconds. It must stay the first field, since the cap writes it by
    // position.
    float timer;
    // The flight point's place on the previous update, kept during the wind-up to work out the
    // launch velocity.
    Vec3f goal;
};
static_assert(sizeof(Statue) <= sizeof(ActorRecord::local), "a statue's fields fit its local area");

Statue& StatueOf(ActorRecord* actor) {
    return *reinterpret_cast<Statue*>(actor->local);
}

// Closes a share of 3 * dt of the gap on each update, aiming ahead of a moving player by 6 * dt of
// its velocity. With dt 0.05, a gap of 100 and a player speed of 200, the aim is 160 away and the
// statue moves 24.
void Drift(ActorRecord* actor, const Vec3f& player, float dt) {
    Vec3f v;
    player_velocity_get(&v);
    actor->position.x += (player.x + 6.0f * dt * v.x - actor->position.x) * 3.0f * dt;
    actor->position.y += (player.y + 6.0f * dt * v.y - actor->position.y) * 3.0f * dt;
    actor->position.z += (player.z + 6.0f * dt * v.z - actor->position.z) * 3.0f * dt;
}

void TurnToward(ActorRecord* actor, float target, float dt) {
    // Converts degrees to 65536 units a turn, so that the 16-bit cast wraps the difference to the
    // shorter way round. From yaw 350 to target 10 the product is about 61895, which wraps to
    // -3641: the statue turns up through 360 at about 81 degrees per second, not back through 340
    // degrees.
    const auto units = static_cast<int16_t>(static_cast<int32_t>((target - actor->yaw) * -182.04444f));
    float yaw = actor->yaw - dt * static_cast<float>(units) / 45.0f;
    while (yaw < 0.0f) {
        yaw += 360.0f;
    }
    while (yaw >= 360.0f) {
        yaw -= 360.0f;
    }
    actor->yaw = yaw;
}

void Climbing(ActorRecord* actor) {
    if (AnimPassed(actor, 0.44f)) {
        sfx_play_at(261, rand_range(0.95f, 1.05f), kVolume, &actor->position, 1000.0f, 5000.0f);
    }
    // The cue sits just short of the animation's end, and PlayFrom moves the statue on to state 3.
    if (AnimPassed(actor, 0.999f)) {
        PlayFrom(actor, 3, 0.001f);
        sfx_play_at(1006, rand_range(0.95f, 1.05f), kVolume, &actor->position, kNear, kFar);
    }
}

// Drifting starts after phase 0.1 and turning stops at 0.2, so the two overlap briefly and the yaw
// is fixed from then on.
void Turning(ActorRecord* actor, const Vec3f& player, float yawToPlayer, float dt) {
    const float phase = AnimPhase(actor);
    if (phase > 0.1f) {
        Drift(actor, player, dt);
        finalbattle_statue_sparkles(actor);
    }
    if (phase < 0.2f) {
        TurnToward(actor, yawToPlayer, dt);
    }
    if (AnimPassed(actor, 0.1f)) {
        // A nonzero slot means the sound was already set up; WindingUp reads the same slot to stop
        // it.
        if (SoundSlot(actor) == 0) {
            const uint8_t slot = sfx_slot_alloc_sound(24, 3);
            sfx_slot_play(slot);
            SoundSlotSet(actor, slot);
        }
        music_track_play(kWindUpTrack, 32767);
        // The first of a series of cues with rising pitch: about 0.8, 0.9 and 1.0 here, then 1.1
        // in WindingUp.
        PackedAt(actor, 199, 32736, 818.0f / 1023.0f, 300.0f, 2000.0f);
    }
    if (AnimPassed(actor, 0.434f)) {
        PackedAt(actor, 199, 32736, 920.0f / 1023.0f, 300.0f, 2000.0f);
    }
    if (AnimPassed(actor, 0.811f)) {
        PackedAt(actor, 199, 32736, 1.0f, 300.0f, 2000.0f);
    }
    if (AnimPassed(actor, 0.96f)) {
        PlayFrom(actor, 4, 0.0f);
        actor_anim_mode_once(actor);
    }
}

void WindingUp(ActorRecord* actor, const Vec3f& player, float dt) {
    Drift(actor, player, dt);
    if (AnimPhase(actor) < 0.8f) {
        finalbattle_statue_sparkles(actor);
    }
    if (AnimPassed(actor, 0.214f)) {
        PackedAt(actor, 199, 32736, 1125.0f / 1023.0f, 300.0f, 2000.0f);
    }
    if (AnimPassed(actor, 0.55f)) {
        Packed(83, 32736, 1534.0f / 1023.0f);
    }
    // Ends what Turning began: the sound in the slot and the wind-up track.
    if (AnimPassed(actor, 0.85f)) {
        const uint8_t slot = SoundSlot(actor);
        if (slot != 0 && sfx_slot_is_playing(slot)) {
            sfx_slot_stop(slot);
        }
        sfx_play_id_default(25);
        music_track_stop(kWindUpTrack);
    }
    Statue& statue = StatueOf(actor);
    // Until the cue the hand's position is recorded and nothing else follows. On the cue the
    // record is left alone, so it still holds the previous update's point.
    if (!AnimPassed(actor, 0.9f)) {
        statue.goal = HandPoint(actor, kFlightPoint);
        return;
    }
    Blend(actor, false);
    PlayFrom(actor, 5, 0.001f);
    PackedAt(actor, 309, kVolume, 1.0f, 10000.0f, 16000.0f);
    delay_sfx_at(0.1f, 193, 0.85f, kVolume, &actor->position, kNear, kFar);
    actor->position = HandPoint(actor, kFlightPoint);
    // The statue leaves with the hand's own speed. A hand that moved 5 units in 1/60 s gives 300
    // units per second. The position has to be set to the hand first, as the subtraction uses it.
    actor->velocity = { (actor->position.x - statue.goal.x) / dt, (actor->position.y - statue.goal.y) / dt,
                        (actor->position.z - statue.goal.z) / dt };
}

void Flying(ActorRecord* actor) {
    if (!PortEnhancements_VanillaBehavior(18, true)) {
        music_track_stop(kStatueTrack);
    }
    Vec3f goal;
    // Fetched on each update, so the flight follows a moving witch, aimed 100 above her position.
    finalbattle_copy_boss_position(&goal);
    goal.y += 100.0f;
    finalbattle_move_toward(actor, &goal, 1200.0f, 3840.0f, 200.0f, 2500.0f, 70.0f);
    finalbattle_statue_sparkles(actor);
}

int32_t PathBurstSprite(int32_t kind) {
    switch (kind) {
        case 635:
            return 1367;
        case 636:
            return 1368;
        case 637:
            return 1369;
        // Kind 638 takes this branch, along with any other kind.
        default:
            return 1366;
    }
}

void PathBurst(ActorRecord* actor) {
    sfx_play_id_pitch_volume(1006, rand_range(1.0f, 1.15f), kVolume);
    delay_sfx_play(0.1f, 1046, 0.6f, kVolume);
    Burst flash;
    flash.model = PathBurstSprite(marker_kind_get(actor->marker));
    flash.sprite = true;
    flash.firstFrame = flash.lastFrame = 0;
    flash.startScale[0] = flash.startScale[1] = 1.0f;
    flash.endScale[0] = flash.endScale[1] = 1.0f;
    flash.interval[0] = flash.interval[1] = 0.0f;
    flash.fade[0] = flash.fade[1] = 0.1f;
    Vec3f eye;
    camera_position_get(&eye);
    Vec3f toward = { eye.x - actor->position.x, eye.y - actor->position.y, eye.z - actor->position.z };
    vec3f_set_length(&toward, 20.0f);
    // Minimum and maximum are equal, so the sprite has no spread and drifts toward the camera at a
    // speed of 20.
    flash.velocityMin = flash.velocityMax = toward;
    flash.acceleration = {};
    flash.offset = 0.0f;
    flash.drawFlags = 16;
    Emit(actor->position, flash);
    camera_shake_start(0, 12.0f, 0.4f);
    actor_remove(actor->marker);
}

// A marker without a prop is passed over.
void SetVisible(ActorRecord* actor, bool visible) {
    if (Prop* prop = actor->marker->prop) {
        prop->flags = visible ? (prop->flags | PROP_FLAG_VISIBLE) : (prop->flags & ~PROP_FLAG_VISIBLE);
    }
}

} // namespace

void finalbattle_statue_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    Statue& statue = StatueOf(actor);
    if (!actor_once_flag_take(actor)) {
        music_track_play(kStatueTrack, kVolume);
        // Must read the timer before state 1 starts counting it down: the stop is due after the
        // full wait plus the rise.
        delay_music_stop(statue.timer + finalbattle_statue_rise_time(), kStatueTrack);
    }
    Vec3f player;
    player_pos_get(&player);
    // Starts as the statue's own yaw, so a target left unwritten would mean no turn.
    float yawToPlayer = actor->yaw;
    vec3f_yaw_between(&actor->position, &player, &yawToPlayer);
    switch (actor_state_get(actor)) {
        case 1:
            if (statue.timer >= 0.0f) {
                statue.timer -= dt;
            }
            // Tested after the subtraction, so the climb starts on the same update in which the
            // wait runs out.
            if (statue.timer < 0.0f) {
                PlayFrom(actor, 2, 0.001f);
            }
            break;
        case 2:
            Climbing(actor);
            break;
        case 3:
            Turning(actor, player, yawToPlayer, dt);
            break;
        case 4:
            WindingUp(actor, player, dt);
            break;
        case 5:
            Flying(actor);
            break;
        default:
            break;
    }
}

void finalbattle_statue_path_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags &= static_cast<uint16_t>(~kPropDrawList);
        }
        // On the path the statue is for show: no collision, half transparent and twice its size,
        // with the flight animation and its state 5 from the start.
        marker_collidable_clear(actor);
        actor_alpha_set(actor, 125);
        actor->scale *= 2.0f;
        PlayFrom(actor, 5, 0.001f);
        actor_path_step(actor);
    }
    // While hidden the statue takes no path step, so it waits near the start of its path until the
    // sequence shows it.
    if (!finalbattle_statues_shown()) {
        SetVisible(actor, false);
        return;
    }
    SetVisible(actor, true);
    actor_path_step(actor);
    if (actor_state_get(actor) != 5) {
        return;
    }
    if (WasDrawn(actor)) {
        finalbattle_statue_sparkles(actor);
    }
    // Fires slightly before the end at 1.0; PathBurst removes the actor, so nothing may use it
    // afterwards.
    if (actor->pathProgress > 0.98f) {
        PathBurst(actor);
    }
}

void finalbattle_statue_sparkles(ActorRecord* actor) {
    const int32_t drawn = WasDrawn(actor) ? 1 : 0;
    for (int32_t point : { 5, 6, 7, 8 }) {
        // Each of the four points has its own 30 percent chance, about 1.2 sparkles per call on
        // average.
        if (rand_unit() < 0.3f) {
            // Names the marker and point for the next projectile, so it has to come directly
            // before the spawn.
            fx_projectile_set_next_owner(actor->marker, point, fx_marker_node_point);
            fx_projectile_spawn(kSparkleKind, drawn);
        }
    }
}
