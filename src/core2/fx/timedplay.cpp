/*
 * Runs an actor through two states: it counts down a delay taken from its yaw, then plays its
 * animation once and removes the actor near the end. The first update sets the delay, makes the
 * emitter through the caller's function and registers the callback that frees it with the marker.
 * Drawing code asks separately for the emitter and gets it only while the animation state is
 * active and the marker is flagged as seen.
 */
#include "core2/fx/timedplay.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"

namespace {

constexpr int32_t kWaiting = 1;
constexpr float kDelayPerDegree = 0.25f;
// Slightly below 1, so the end is recognised without the phase having to read exactly 1.
constexpr float kEndPhase = 0.999f;

// The emitter is the actor's first; the wait is its kind float.
ParticleEmitter* EmitterOf(const ActorRecord* actor) {
    return static_cast<ParticleEmitter*>(actor->emitters[0]);
}

// Clearing the slot after the free keeps the actor from holding a dangling pointer.
void EmitterFree(ActorRecord* actor) {
    particle_emitter_free(EmitterOf(actor));
    actor->emitters[0] = nullptr;
}

} // namespace

void timed_play_update(ActorRecord* actor, ParticleEmitter* (*emitter_new)(void)) {
    if (!actor_once_flag_take(actor)) {
        if (actor->animator != nullptr) {
            anim_controller_blend_set(actor->animator, 0);
        }
        // A yaw of 8 waits 2 s. A yaw of 0 starts playing in the first waiting update that has any
        // frame time or none, since the test below includes zero.
        actor->kindFloat = actor->yaw * kDelayPerDegree;
        actor->emitters[0] = emitter_new();
        marker_free_callback_set(actor->marker, EmitterFree);
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                actor->kindFloat = 0.0f;
                actor_state_play_from_start(actor, TIMED_PLAY_PLAYING);
                actor_anim_mode_once(actor);
            }
            break;
        case TIMED_PLAY_PLAYING:
            if (actor->animator != nullptr && anim_controller_phase_get(actor->animator) > kEndPhase) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

ParticleEmitter* timed_play_sparking_emitter(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || actor_state_get(actor) != TIMED_PLAY_PLAYING) {
        return nullptr;
    }
    return EmitterOf(actor);
}
