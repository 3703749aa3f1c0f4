// The spinners: three wheels that turn about their roll axis at fixed speeds; the
// first hums through a sound slot of its own, louder as the listener comes near.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_trig.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/state/frametime.h"

using namespace bay;

namespace {

// One row per wheel. The speed is in degrees per second and its sign gives the direction, so 40
// makes a full turn in 9 seconds and -30 one in 12 seconds the other way.
struct Spinner {
    int32_t actorId;
    float rollSpeed;
    Vec3f position;
};
constexpr Spinner kSpinners[] = {
    { 379, 40.0f, { 0.0f, -50.0f, 700.0f } },
    { 380, -30.0f, { 0.0f, -50.0f, 500.0f } },
    { 381, 20.0f, { 0.0f, -50.0f, 300.0f } },
};
constexpr int32_t kHummingSpinner = 379;

// Local word: the humming spinner's sound slot.
constexpr int32_t kSlot = 0;

constexpr int32_t kTurning = 1;
constexpr float kNear = 1000.0f;
constexpr float kFar = 2000.0f;
constexpr int32_t kHumVolume = 25000;

const Spinner* SpinnerOf(int32_t actorId) {
    for (const Spinner& spinner : kSpinners) {
        if (spinner.actorId == actorId) {
            return &spinner;
        }
    }
    return nullptr;
}

uint8_t SlotOf(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->local[kSlot] & 0xFFu);
}

// Runs when the marker is freed and gives the sound slot back. Slot 0 stands for none, and
// clearing the word keeps a second call from releasing the same slot again.
void Free(ActorRecord* actor) {
    if (const uint8_t slot = SlotOf(actor); slot != 0) {
        sfx_slot_release(slot);
        actor->local[kSlot] = 0;
    }
}

// The hum starts at volume 0 and gets its real loudness from the distance call in the update, so
// it does not burst out at full volume when the wheel is created far away.
void StartHum(ActorRecord* actor) {
    const uint8_t slot = sfx_slot_alloc();
    actor->local[kSlot] = slot;
    sfx_slot_set_distances(slot, kNear, kFar);
    sfx_slot_set_position(slot, &actor->position);
    sfx_slot_set_pitch(slot, 0.5f);
    sfx_slot_set_sound(slot, 159);
    sfx_slot_set_mode(slot, SFX_MODE_SOURCE);
    sfx_slot_set_volume(slot, 0);
    sfx_slot_play(slot);
}

} // namespace

void overlay8_spinner_update(ActorRecord* actor) {
    const Spinner* spinner = SpinnerOf(actor_id_of(actor));
    if (spinner == nullptr) {
        return;
    }
    // The setup runs once per actor. The table position is applied only in state 0, so an actor
    // that arrives with another state keeps the position it has.
    if (!actor_once_flag_take(actor)) {
        KeepDrawing(actor);
        marker_collidable_clear(actor);
        marker_free_callback_set(actor->marker, Free);
        if (actor_state_get(actor) == 0) {
            actor->position = spinner->position;
        }
        if (spinner->actorId == kHummingSpinner) {
            StartHum(actor);
        }
        actor_state_set(actor, kTurning);
    }
    if (actor_state_get(actor) != kTurning) {
        return;
    }
    // Wrapping keeps the roll from growing without bound over a long stay.
    actor->roll = math_angle_wrap_360(actor->roll + frametime_delta() * spinner->rollSpeed);
    if (spinner->actorId == kHummingSpinner) {
        sfx_slot_set_volume_by_distance(SlotOf(actor), kHumVolume, &actor->position, kNear, kFar);
    }
}
