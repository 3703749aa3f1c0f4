// The charging stomper (actor 288): it waits at home until the player comes within 800
// inside its allowed volume, wakes, charges, and close to the player pauses and stomps
// with dust and a shaking camera. A charge that loses the player or meets an obstacle
// ends in a stop, a walk home and a 2 s rest. Smashed it bursts into dust and rocks
// and is removed 240 frames later. Beyond 4500 from the player it does nothing.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_hits.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"

#include <cmath>

using namespace desert;

namespace {

// Each update runs one step for the current state, and most steps leave it when an animation
// crosses 0.98, a frame count is full or the player's distance changes. The main loop is charge,
// face-off, stomp, recovery and charge again, while a stop leads out of it to home, where the
// stomper is undrawn and moves back to its start point. Being smashed comes from a collision
// callback, which only sets the state; the next update makes the burst and starts the countdown to
// removal. A rest timer, a death countdown and the home point live in the record's local words.
enum StomperState {
    kHome = 1,
    kWaking = 2,
    kCharging = 3,
    kFaceOff = 4,
    kStomp = 5,
    kRecovering = 6,
    kRecharge = 7,
    kStopped = 8,
    kSmashed = 9,
    kDying = 10,
};

// Local words: busy (1 while it acts), the rest timer (s), the death countdown
// (frames), the home point (three words) and a frame count.
constexpr int32_t kBusy = 0;
constexpr int32_t kRest = 1;
constexpr int32_t kDeath = 2;
// Takes words 3 to 5, which is why the frame count sits at 6.
constexpr int32_t kHomePoint = 3;
constexpr int32_t kFrames = 6;

constexpr float kAwake = 4500.0f;
constexpr float kWakeReach = 800.0f;
constexpr float kFaceOffReach = 175.0f;
// Wider than the 800 at which it wakes, so a player who steps back a little is still chased: woken
// at 800, the stomper gives up only past 1100.
constexpr float kChaseReach = 1100.0f;
constexpr float kRestSeconds = 2.0f;
// Counted in updates, not seconds, and only while the player is within kAwake.
constexpr int32_t kDeathFrames = 240;
constexpr int32_t kFaceOffFrames = 20;
constexpr int32_t kRecoverFrames = 75;
constexpr float kChargeSpeed = 16.0f;
constexpr float kWalkSpeed = 18.0f;
constexpr int32_t kHitNode = 12;
constexpr int32_t kDustMap = 26;
// The option byte's bits a set-up stomper carries: 0x10 (its prop's bit 13 as a snapshot
// keeps it) set, 0x20 (its zone tracking as a snapshot keeps it) clear.
constexpr uint32_t kOptionsSet = 0x10u;
constexpr uint32_t kOptionsCleared = 0x20u;

void Emit(ParticleEmitter* emitter, int32_t n) {
    particle_emitter_spawn(emitter, n);
}

// Returns null when no emitter is available, and the callers then skip the effect. Otherwise the
// emitter has its look and position but still needs ranges and the spawn call.
ParticleEmitter* Dust(const Vec3f* point, int32_t n) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(n));
    if (emitter != nullptr) {
        overlay4_stomper_dust_setup(emitter, point);
    }
    return emitter;
}

void Play(ActorRecord* stomper, int32_t state, bool once) {
    PlayFrom(stomper, state, 0.00001f, once);
}

// Turned off before waking and on again for the charge; without an animator it does nothing.
void Blend(const ActorRecord* stomper, int32_t on) {
    if (stomper->animator != nullptr) {
        anim_controller_blend_set(stomper->animator, on);
    }
}

// Sets the target yaw and turns toward it by one step. The target stays in the record, and
// Charging later asks how near the yaw has come to it.
void TurnTo(ActorRecord* stomper, int32_t yaw, float step) {
    actor_target_yaw_set(stomper, yaw);
    actor_yaw_approach(stomper, step);
}

// Stored as a float, 1.0 or 0.0, so it must be read back as a float too.
void Busy(ActorRecord* stomper, bool busy) {
    LocalFloatSet(stomper, kBusy, busy ? 1.0f : 0.0f);
}

void NodeDust(const ActorRecord* stomper, int32_t node, int32_t dust, int32_t rocks) {
    Vec3f at = stomper->position;
    marker_node_position(stomper->marker, node, &at);
    overlay4_stomper_dust_big(&at, dust);
    if (rocks > 0) {
        overlay4_stomper_rocks(&at, rocks);
    }
}

void Home(ActorRecord* stomper) {
    // The update has just switched drawing on; this takes it back, so the stomper is unseen while
    // at home or on its way there.
    DrawBit(stomper, false);
    const float rest = LocalFloat(stomper, kRest) - frametime_delta();
    // Clamping makes the comparison with exactly 0 below reliable: 0.01 left minus a delta of 0.03
    // gives -0.02, which is stored as 0.
    LocalFloatSet(stomper, kRest, rest > 0.0f ? rest : 0.0f);
    // All three must hold: rested, player near, player inside the allowed volume. Having reached
    // home is not required, so it can wake wherever it is on the way back.
    if (LocalFloat(stomper, kRest) == 0.0f && actor_player_within_active(stomper, kWakeReach) &&
        actor_player_in_volume(stomper)) {
        Blend(stomper, 0);
        Play(stomper, kWaking, true);
        // Faces the player in one jump, while the later states turn step by step.
        stomper->yaw = static_cast<float>(actor_yaw_to_player_xz(stomper));
        stomper->speed = 0.0f;
        Busy(stomper, true);
        camera_shake_start(0, 14.0f, 0.92f);
        overlay4_stomper_dust_small(&stomper->position, 8);
        return;
    }
    const Vec3f home = LocalVec(stomper, kHomePoint);
    // The walk speed also serves as the turning step here. This part runs during the rest as well,
    // so the way home and the 2 seconds overlap.
    TurnTo(stomper, actor_yaw_to_point_xz(stomper, &home), kWalkSpeed);
    stomper->speed = kWalkSpeed;
    actor_movement_step(stomper, 0);
    if (stomper->animator != nullptr) {
        // Holds the animation at its start for as long as it is at home.
        anim_controller_phase_set(stomper->animator, 0.0f);
    }
}

// Common end of a charge, for a player out of reach and for an obstacle. The stomper stays busy
// until the stop animation is through.
void Stop(ActorRecord* stomper) {
    Play(stomper, kStopped, true);
    Busy(stomper, true);
    camera_shake_start(0, 6.0f, 0.92f);
    overlay4_stomper_dust_small(&stomper->position, 8);
}

void Charging(ActorRecord* stomper) {
    SoundSlotPlay(stomper);
    // The nearer limit is tested first: at 150 it faces off, at 500 it charges on, at 1200 it
    // stops.
    if (actor_player_within_active(stomper, kFaceOffReach)) {
        Play(stomper, kFaceOff, false);
        return;
    }
    if (!actor_player_within_active(stomper, kChaseReach)) {
        Stop(stomper);
        return;
    }
    stomper->speed = kChargeSpeed;
    TurnTo(stomper, actor_yaw_to_player_xz(stomper), 8.0f);
    const uint32_t contact = actor_movement_step(stomper, 0);
    // Contact ends the charge only when the yaw is already close to its target. Touching something
    // while still turning toward the player is let pass.
    if (contact != 0 && actor_yaw_near_target(stomper, 3)) {
        Stop(stomper);
        return;
    }
    // Shifting the yaw by 90 degrees turns it into an angle for cos and sin. At speed 16 the dust
    // lands 32 units away: yaw 0 puts it at z + 32, yaw 90 at x + 32.
    const float side = (stomper->yaw - 90.0f) * static_cast<float>(M_PI) / 180.0f;
    const float reach = 2.0f * stomper->speed;
    const Vec3f at = { stomper->position.x + std::cos(side) * reach, stomper->position.y,
                       stomper->position.z - std::sin(side) * reach };
    overlay4_stomper_dust_small(&at, 1);
}

void Stomp(ActorRecord* stomper) {
    // Dust, shake and sound at 0.79 need the marker's seen bit; the change of state further down
    // does not, so an unseen stomp still ends.
    if ((stomper->marker->kindWord & MARKER_SEEN) != 0 && actor_anim_crossed(stomper, 0.79f)) {
        NodeDust(stomper, 5, 2, 0);
        NodeDust(stomper, 6, 3, 0);
        camera_shake_start(0, 18.0f, 0.92f);
        sfx_play_at(3, 1.0f, 32000, &stomper->position, 2250.0f, 4500.0f);
    }
    if (actor_anim_crossed(stomper, 0.98f)) {
        // Recovery begins at phase 0.99 in once mode, so the time spent there is measured by the
        // frame count and not by the animation.
        actor_state_play_at(stomper, kRecovering, 0.99f, 0);
        actor_anim_mode_once(stomper);
        // Count adds to this word from whatever it holds, so it has to be 0 when recovery starts.
        LocalIntSet(stomper, kFrames, 0);
    }
}

void Count(ActorRecord* stomper, int32_t frames, int32_t next) {
    LocalIntSet(stomper, kFrames, LocalInt(stomper, kFrames) + 1);
    // With 75 frames the 75th call moves on, and the word is cleared for its next use.
    if (LocalInt(stomper, kFrames) >= frames) {
        LocalIntSet(stomper, kFrames, 0);
        Play(stomper, next, true);
    }
}

void Dying(ActorRecord* stomper) {
    DrawBit(stomper, false);
    const int32_t left = LocalInt(stomper, kDeath);
    // Starting from 240, that many updates count down and the following one removes the actor.
    if (left <= 0) {
        actor_remove(stomper->marker);
    } else {
        LocalIntSet(stomper, kDeath, left - 1);
    }
}

} // namespace

// Entry to the charge from both waking and recharging; it turns blending back on, which Home had
// switched off.
void overlay4_stomper_charge(ActorRecord* stomper) {
    Blend(stomper, 1);
    Play(stomper, kCharging, false);
    stomper->speed = kChargeSpeed;
    Busy(stomper, true);
}

void overlay4_stomper_bumped(ActorMarker* marker, ActorMarker*, int32_t) {
    // A bump gives only a sound, with the pitch varied by up to 5 percent either way, and leaves
    // the state alone.
    if (const ActorRecord* stomper = marker_get_actor(marker)) {
        sfx_play_at(1013, rand_range(0.95f, 1.05f), 32000, &stomper->position, 2250.0f, 4500.0f);
    }
}

void overlay4_stomper_hit(ActorMarker* marker, ActorMarker* other, int32_t) {
    if (ActorRecord* stomper = marker_get_actor(marker)) {
        actor_hit_effect_at_node(stomper, other, kHitNode);
    }
}

// Can interrupt whichever state the stomper is in. Collision goes off here, and the burst is left
// to the update's kSmashed step.
void overlay4_stomper_smashed(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* stomper = marker_get_actor(marker);
    if (stomper == nullptr) {
        return;
    }
    actor_hit_effect_at_node(stomper, other, kHitNode);
    Collidable(stomper, false);
    Play(stomper, kSmashed, true);
    Busy(stomper, false);
    sfx_play_at(215, 1.0f, 32000, &stomper->position, 2250.0f, 4500.0f);
}

void overlay4_stomper_update(ActorRecord* stomper) {
    if (FirstUpdate(stomper)) {
        CounterSet(stomper, 0);
        Busy(stomper, false);
        LocalIntSet(stomper, kDeath, kDeathFrames);
        // Home is wherever the stomper stands on its first update, so this must come before any
        // movement.
        LocalVecSet(stomper, kHomePoint, stomper->position);
    }
    if (!actor_once_flag_take(stomper)) {
        // A stomper set up anew while already dying is removed at once; its countdown is not
        // resumed.
        if (actor_state_get(stomper) == kDying) {
            actor_remove(stomper->marker);
            return;
        }
        marker_collision_callbacks_set(stomper->marker, overlay4_stomper_bumped, overlay4_stomper_hit,
                                       overlay4_stomper_smashed);
        marker_free_callback_set(stomper->marker, SoundSlotRelease);
        DeferDraw(stomper);
        Collidable(stomper, true);
        stomper->optionWord = (stomper->optionWord | kOptionsSet) & ~kOptionsCleared;
        // Set-up clears the rest, so it may wake on the next update if the player is near.
        LocalFloatSet(stomper, kRest, 0.0f);
        SoundSlotTake(stomper, 1004, 2, 0.1f, 32000);
        return;
    }
    // Past this distance the whole record stands still, including the rest timer and the death
    // countdown.
    if (!actor_player_within(stomper, kAwake)) {
        return;
    }
    DrawBit(stomper, true);
    // Kept from before the step, because the check after the switch compares it with the state the
    // step left behind.
    const int32_t state = actor_state_get(stomper);
    switch (state) {
        case kHome:
            Home(stomper);
            break;
        case kWaking:
            SoundSlotPlay(stomper);
            // Turns toward the player until the waking animation is nearly done, then charges.
            if (actor_anim_crossed(stomper, 0.98f)) {
                overlay4_stomper_charge(stomper);
            } else {
                TurnTo(stomper, actor_yaw_to_player_xz(stomper), 8.0f);
            }
            break;
        case kCharging:
            Charging(stomper);
            break;
        case kFaceOff:
            TurnTo(stomper, actor_yaw_to_player_xz(stomper), 8.0f);
            CounterSet(stomper, Counter(stomper) + 1);
            // The pause lasts 20 updates, during which it keeps turning to the player. The counter
            // is cleared on leaving, ready for the next face-off.
            if (Counter(stomper) >= kFaceOffFrames) {
                Play(stomper, kStomp, true);
                CounterSet(stomper, 0);
            }
            break;
        case kStomp:
            Stomp(stomper);
            break;
        case kRecovering:
            Count(stomper, kRecoverFrames, kRecharge);
            break;
        case kRecharge:
            if (actor_anim_crossed(stomper, 0.98f)) {
                overlay4_stomper_charge(stomper);
            }
            break;
        case kStopped:
            if (actor_anim_crossed(stomper, 0.98f)) {
                Play(stomper, kHome, false);
                Busy(stomper, false);
                // The rest is set as it enters kHome, the state in which it runs down.
                LocalFloatSet(stomper, kRest, kRestSeconds);
            }
            break;
        // Lasts a single update: the state moves on first, then the effects are made once. Nodes 5
        // and 6 throw 3 and 2 rocks, 5 in all, and the dust comes to 2 + 2 + 3 = 7.
        case kSmashed:
            actor_state_play_at(stomper, kDying, 0.0f, 1);
            overlay4_stomper_dust_big(&stomper->position, 2);
            NodeDust(stomper, 5, 2, 3);
            NodeDust(stomper, 6, 3, 2);
            break;
        case kDying:
            Dying(stomper);
            break;
        default:
            break;
    }
    // Marks it busy again when a step left one of the states from charging to recovering, for
    // example from face-off to stomp.
    if (state >= kCharging && state <= kRecovering && actor_state_get(stomper) != state) {
        Busy(stomper, true);
    }
}

// Shared look of the small and the big dust; the colour depends on the current map, ochre on map
// 26 and brown elsewhere.
void overlay4_stomper_dust_setup(ParticleEmitter* emitter, const Vec3f* point) {
    const int32_t brown[3] = { 175, 100, 0 };
    const int32_t ochre[3] = { 175, 140, 0 };
    particle_emitter_set_color(emitter, map_current_id() == kDustMap ? ochre : brown);
    particle_emitter_set_alpha(emitter, 190);
    particle_emitter_set_model(emitter, 1792);
    particle_emitter_set_fade(emitter, 0.0f, 0.01f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_position(emitter, point);
}

// The count sizes the emitter and is also the number spawned, so the two have to agree.
void overlay4_stomper_dust_small(const Vec3f* point, int32_t n) {
    if (ParticleEmitter* emitter = Dust(point, n)) {
        particle_emitter_set_spawn_offset_range(emitter, -40.0f, -5.0f, -40.0f, 60.0f, 20.0f, 60.0f);
        particle_emitter_set_velocity_range(emitter, -100.0f, 10.0f, -100.0f, 100.0f, 60.0f, 100.0f);
        particle_emitter_set_scale_range(emitter, 0.1f, 0.5f);
        particle_emitter_set_end_scale_range(emitter, 1.2f, 2.6f);
        particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
        particle_emitter_set_lifetime_range(emitter, 0.5f, 1.4f);
        Emit(emitter, n);
    }
}

// Larger, faster and longer lived than the small dust: end scales reach 5.5 against 2.6, and
// lifetimes 3.2 against 1.4.
void overlay4_stomper_dust_big(const Vec3f* point, int32_t n) {
    if (ParticleEmitter* emitter = Dust(point, n)) {
        particle_emitter_set_spawn_offset_range(emitter, -80.0f, 20.0f, -80.0f, 120.0f, 120.0f, 120.0f);
        particle_emitter_set_velocity_range(emitter, -200.0f, 20.0f, -200.0f, 300.0f, 120.0f, 200.0f);
        particle_emitter_set_scale_range(emitter, 1.0f, 2.6f);
        particle_emitter_set_end_scale_range(emitter, 3.0f, 5.5f);
        particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
        particle_emitter_set_lifetime_range(emitter, 1.2f, 3.2f);
        Emit(emitter, n);
    }
}

void overlay4_stomper_rocks(const Vec3f* point, int32_t n) {
    static const EmitterFullPreset kRocks = {
        { -120.0f, 550.0f, -120.0f }, { 120.0f, 950.0f, 120.0f }, { 0.0f, -1400.0f, 0.0f },
        { 0.0f, -1400.0f, 0.0f },     { -100.0f, 0.0f, -100.0f }, { 100.0f, 30.0f, 100.0f },
    };
    // With no emitter available the rocks are left out, and the rest of the burst is unaffected.
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(n));
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, 905);
    particle_emitter_set_position(emitter, point);
    // The preset goes in first and the single settings follow, so the values given below are the
    // ones that stand.
    particle_emitter_apply_full_preset(emitter, &kRocks);
    particle_emitter_set_spin_range(emitter, -500.0f, -500.0f, -500.0f, 500.0f, 500.0f, 500.0f);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_draw_mode(emitter, 2);
    particle_emitter_set_scale_range(emitter, 1.0f, 1.0f);
    particle_emitter_set_draw_flags(emitter, 2);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 4.0f, 6.0f);
    particle_emitter_set_fade(emitter, 0.0f, 0.05f);
    // Spawning comes last, when the sprite, motion and lifetime have all been set.
    Emit(emitter, n);
}
