// The blast switch: pressed, it sinks and lights its button, drives a large object of
// the map down, and a blast with a flash, smoke and flying debris clears a way: the
// object sinks further and a door drops. Level flag 45 keeps that it happened this
// world visit; with it set every part stands in its final place without the show.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/actor/markers.h"
#include "core2/fx/particle.h"
#include "core2/level/levelspecificflags.h"
#include "core2/nc/camera_shake.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"

using namespace bay;

namespace {

// Runs a switch whose press starts a timed show built from delayed calls. The update arms the
// press callback, and the press moves the actor to kPressed, which schedules the button, music,
// camera and player lock and, 1.6 seconds later, overlay8_blast_sequence_start. That lowers the
// object and 1.5 seconds later calls overlay8_blast_sequence, which sets off the blast and ends
// the show after 4 more seconds, 7.1 in total. Level flag 45 is shared with later map starts: when
// it is found set, FinalPlacement puts the parts at their end positions instead.
enum BlastState {
    kNew = 0,
    kWaiting = 1,
    kPressed = 2,
    kDone = 3,
};

constexpr int32_t kBlastFlag = 45;
constexpr int32_t kObject = 411;
constexpr int32_t kButtonA = 414;
constexpr int32_t kButtonB = 415;
constexpr int32_t kDoor = 416;
constexpr float kScale = 1.1f;
constexpr int32_t kLit[4] = { 255, 0, 0, 255 };
constexpr int32_t kDim[4] = { 118, 0, 0, 255 };
// The same point as kSmokeTo, so the flash sits at one end of the smoke's span.
constexpr Vec3f kFlashAt = { 4500.0f, 0.0f, 500.0f };
constexpr Vec3f kSmokeFrom = { 4000.0f, -600.0f, 0.0f };
constexpr Vec3f kSmokeTo = { 4500.0f, 0.0f, 500.0f };
constexpr Vec3f kDebrisFrom = { 3700.0f, -300.0f, -300.0f };
constexpr Vec3f kDebrisTo = { 4500.0f, 100.0f, 400.0f };
constexpr int32_t kBlastSound = 27;
constexpr int32_t kEchoSound = 26;

void Move(int32_t id, const Vec3f& from, const Vec3f& to, float seconds) {
    // A mover that is not found is skipped, so the rest of the show goes on without it.
    if (EnvMover* mover = envobj_find_mover(id)) {
        envobj_move_start2(mover, &from, &to, seconds, 1);
    }
}

void Tween(int32_t id, const int32_t from[4], const int32_t to[4], int32_t milliseconds) {
    if (EnvMover* mover = envobj_find_mover(id)) {
        // The cast comes before the division so that fractions survive: 500 milliseconds become
        // 0.5 seconds, where whole numbers would give 0.
        envobj_color_tween_start2(mover, from, to, static_cast<float>(milliseconds) / 1000.0f);
    }
}

// delay_call_2 passes its arguments as 64-bit words, so this and the wrappers below turn them back
// into ids, states or marker pointers.
void TintLater(uint64_t mover, uint64_t milliseconds) {
    overlay8_blast_tint(static_cast<int32_t>(mover), static_cast<int32_t>(milliseconds));
}

void TintBackLater(uint64_t mover, uint64_t milliseconds) {
    overlay8_blast_tint_back(static_cast<int32_t>(mover), static_cast<int32_t>(milliseconds));
}

void SequenceStartLater(uint64_t marker) {
    overlay8_blast_sequence_start(reinterpret_cast<ActorMarker*>(marker));
}

void SequenceLater(uint64_t marker) {
    overlay8_blast_sequence(reinterpret_cast<ActorMarker*>(marker));
}

void StateLater(uint64_t marker, uint64_t state) {
    overlay8_blast_switch_state_cb(reinterpret_cast<ActorMarker*>(marker), static_cast<int32_t>(state));
}

// The blast sound twice at once.
void BlastTwice(float delay, float pitch) {
    delay_sfx_play(delay, kBlastSound, pitch, 22000);
    delay_sfx_play(delay, kBlastSound, pitch, 22000);
}

// The button and object moves take no time here. The door keeps the 0.1 seconds of the show
// because both paths use the same function. No press callback is set, and kDone makes one set
// earlier do nothing.
void FinalPlacement(ActorRecord* actor) {
    overlay8_blast_lower_reset();
    overlay8_blast_doors_move(0.0f);
    overlay8_blast_door_open();
    actor_state_set(actor, kDone);
}

} // namespace

// Both buttons move, but only kButtonB is tinted by the show.
void overlay8_blast_doors_move(float seconds) {
    Move(kButtonA, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -40.0f }, seconds);
    Move(kButtonB, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -40.0f }, seconds);
}

// Covers in one jump what the show does in two moves, 0 to -1000 and then -1000 to -2000. The end
// values have to agree, or the object would stand elsewhere on the next visit to the map.
void overlay8_blast_lower_reset(void) {
    Move(kObject, { 0.0f, 0.0f, 0.0f }, { 0.0f, -2000.0f, 0.0f }, 0.0f);
}

void overlay8_blast_door_open(void) {
    Move(kDoor, { 0.0f, 0.0f, 0.0f }, { 0.0f, -500.0f, 0.0f }, 0.1f);
}

// Starts at -1000, where the move of overlay8_blast_sequence_start ends. A change to one of these
// values needs the other changed too, or the object jumps.
void overlay8_blast_lower_moved(void) {
    Move(kObject, { 0.0f, -1000.0f, 0.0f }, { 0.0f, -2000.0f, 0.0f }, 1.0f);
}

void overlay8_blast_tint(int32_t mover, int32_t milliseconds) {
    sfx_play_id(144);
    Tween(mover, kDim, kLit, milliseconds);
}

void overlay8_blast_tint_back(int32_t mover, int32_t milliseconds) {
    Tween(mover, kLit, kDim, milliseconds);
}

void overlay8_blast_rumble(void) {
    rumble_start_envelope(0.5f, 1.0f, 1.5f, 0.0f, 1.0f, 1.5f);
}

void overlay8_blast_flash(void) {
    // The shake comes before the emitter is asked for, so it happens even when no emitter is to be
    // had.
    camera_shake_start(0, 60.0f, 0.9f);
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1184);
    particle_emitter_set_position(emitter, &kFlashAt);
    particle_emitter_set_fade(emitter, 0.1f, 0.2f);
    particle_emitter_set_draw_flags(emitter, 8);
    particle_emitter_set_frame_range(emitter, 0, 0);
    particle_emitter_set_frame_rate_range(emitter, 4.0f, 4.0f);
    particle_emitter_set_scale_range(emitter, 10.0f, 10.0f);
    particle_emitter_set_end_scale_range(emitter, 15.0f, 20.0f);
    particle_emitter_set_lifetime_range(emitter, 4.0f, 4.0f);
    particle_emitter_set_velocity_range(emitter, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    particle_emitter_spawn(emitter, 1);
}

// Called twice by the sequence, at 0.55 and 0.8 seconds, for up to six puffs in all.
void overlay8_blast_smoke(void) {
    ParticleEmitter* emitter = particle_emitter_new(3);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, 5.0f, 5.0f);
    particle_emitter_set_end_scale_range(emitter, 5.0f, 5.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 3.0f, 5.0f);
    particle_emitter_set_fade(emitter, 0.0f, 0.1f);
    particle_emitter_set_velocity_range(emitter, 0.0f, 100.0f, 0.0f, 0.0f, 200.0f, 0.0f);
    particle_emitter_spawn_at(emitter, &kSmokeFrom, &kSmokeTo, 3);
}

void overlay8_blast_debris(void) {
    ParticleEmitter* emitter = particle_emitter_new(25);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, 1063);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_draw_flags(emitter, 3);
    particle_emitter_set_scale_range(emitter, 0.05f, 0.4f);
    particle_emitter_set_spin_range(emitter, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(emitter, -700.0f, 200.0f, -700.0f, 700.0f, 500.0f, 700.0f);
    // The steady pull of -800 brings the pieces down again: one thrown up at 500 climbs for 500 /
    // 800 = 0.625 seconds, about 156 units, before it falls.
    particle_emitter_set_acceleration_range(emitter, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_spawn_at(emitter, &kDebrisFrom, &kDebrisTo, 25);
}

void overlay8_blast_sequence_start(ActorMarker* marker) {
    if (EnvMover* object = envobj_find_mover(kObject)) {
        const Vec3f from = { 0.0f, 0.0f, 0.0f };
        const Vec3f to = { 0.0f, -1000.0f, 0.0f };
        // The move lasts 1.5 seconds, the same as the delay before SequenceLater below, so the
        // object arrives as the flash goes off.
        envobj_move_start(object, &from, &to, 1.5f, 1);
    }
    overlay8_blast_rumble();
    sfx_play_id_pitch_volume(127, 1.0f, 32710);
    delay_call_2(1.2f, TintBackLater, kButtonB, 0);
    delay_static_camera(1.2f, 8);
    // The marker travels through the delays instead of the actor, and the actor is looked up again
    // when the state is finally set.
    delay_call_1(1.5f, SequenceLater, reinterpret_cast<uintptr_t>(marker));
}

void overlay8_blast_sequence(ActorMarker* marker) {
    overlay8_blast_flash();
    BlastTwice(0.1f, 1.0f);
    delay_call(0.3f, overlay8_blast_debris);
    // The door is opened and the object lowered further just after the flash and the first blast
    // sound, so the change happens behind the effects.
    delay_call(0.4f, overlay8_blast_door_open);
    BlastTwice(0.41f, 0.8f);
    delay_call(0.5f, overlay8_blast_lower_moved);
    delay_call(0.55f, overlay8_blast_smoke);
    BlastTwice(0.71f, 0.6f);
    delay_call(0.8f, overlay8_blast_smoke);
    delay_sfx_play(1.0f, kEchoSound, 1.0f, 22000);
    delay_sfx_play(2.0f, kEchoSound, 0.8f, 22000);
    delay_sfx_play(3.0f, kEchoSound, 0.6f, 22000);
    delay_camera_reset(4.0f);
    // Gives back the control that the press took at 0.2 seconds. Without this call the player
    // would stay locked after the show.
    delay_player_control(4.0f, PLAYER_CONTROL_POP_LOCK);
    delay_call_2(4.0f, StateLater, reinterpret_cast<uintptr_t>(marker), kDone);
}

void overlay8_blast_switch_set_state(ActorRecord* actor, int32_t state) {
    actor_state_set(actor, state);
    // Only the press has work attached; kDone, which arrives through the delayed call, is just
    // stored.
    if (state != kPressed) {
        return;
    }
    const auto marker = reinterpret_cast<uintptr_t>(actor->marker);
    overlay8_blast_doors_move(0.05f);
    delay_call_2(0.05f, TintLater, kButtonB, 500);
    delay_music_play(0.1f, 43, 28000);
    delay_player_control(0.2f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(1.1f, 7);
    delay_call_1(1.6f, SequenceStartLater, marker);
    // Set at the press and not at the end, so leaving the map during the show still counts. The
    // state is already kPressed by now, so the update's check for a waiting switch with the flag
    // set does not cut the show short.
    flags_level_set(kBlastFlag, 1);
}

void overlay8_blast_switch_state_cb(ActorMarker* marker, int32_t state) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        overlay8_blast_switch_set_state(actor, state);
    }
}

void overlay8_blast_switch_press(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // The test for kWaiting makes the switch work once: a second press during the show or after it
    // would otherwise start the whole chain again.
    if (actor != nullptr && actor_state_get(actor) == kWaiting) {
        overlay8_blast_switch_set_state(actor, kPressed);
    }
}

void overlay8_blast_switch_update(ActorRecord* actor) {
    if (actor_state_get(actor) == kNew) {
        if (!flags_level_get(kBlastFlag)) {
            marker_collision_callbacks_set(actor->marker, nullptr, overlay8_blast_switch_press, nullptr);
            actor->scale = kScale;
            actor_state_set(actor, kWaiting);
        } else {
            FinalPlacement(actor);
        }
        return;
    }
    // Covers the flag being set by something other than this actor's own press, which would have
    // left kWaiting first.
    if (actor_state_get(actor) == kWaiting && flags_level_get(kBlastFlag)) {
        FinalPlacement(actor);
    }
}
