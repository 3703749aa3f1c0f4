// The witch's two companions: the shield (939) that pulses above her from the end of
// phase 3, flickers off while a statue passes through it, flashes when struck and
// breaks on the charge machine; and the shadow (943) placed under her each frame.
#include "core2/fight/fight_internal.h"

#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"

#include <initializer_list>

namespace {

using namespace fight;

// The shield's update first looks for a statue or the machine nearby, then runs a pulse of its
// alpha, with one timer that keeps it unseen while positive. A hit only changes the pulse's values
// and starts the sounds; the next updates show the result. Its position is set from outside
// through finalbattle_shield_place, and its end clears the arena's shieldFollows. The shadow keeps
// no state here: its update turns collision off and its draw derives a size from kindFloat.
constexpr uint16_t kPropDrawList = 0x1000u;
constexpr float kShieldRaise = 210.0f;
constexpr float kContactRadius = 600.0f;
constexpr int32_t kPulseTop = 100;
constexpr float kStatueOff = 2.0f;
constexpr float kPulseRest = 0.25f;

// The shield's words in its local area.
struct Shield {
    // Runs from 0 to kPulseTop in the normal pulse and is raised to 255 by a hit.
    int32_t alpha;
    uint8_t fadingIn;
    uint8_t humSlot;
    uint8_t flashSlot;
    // Seconds left unseen; the pulse stands still while this is above zero.
    float timer;
};
static_assert(sizeof(Shield) <= sizeof(ActorRecord::local), "the shield's fields fit its local area");

// The local area is raw storage, so each use of it for a shield must go through this one layout.
Shield& ShieldOf(ActorRecord* actor) {
    return *reinterpret_cast<Shield*>(actor->local);
}

// Returns 0 if no slot was free. The slot is only prepared here; finalbattle_shield_hit starts it.
uint8_t LoopSlot(ActorRecord* actor, int32_t sound) {
    const uint8_t slot = sfx_slot_alloc_sound(sound, 3);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, 1.0f);
        sfx_slot_set_volume_by_distance(slot, kVolume, &actor->position, 4000.0f, 12000.0f);
    }
    return slot;
}

void ShieldFreed(ActorRecord* actor) {
    Shield& shield = ShieldOf(actor);
    // Loops over addresses, not values, so that the zero written after a release lands in the
    // shield itself and the slot cannot be released again.
    for (uint8_t* slot : { &shield.humSlot, &shield.flashSlot }) {
        if (*slot != 0) {
            sfx_slot_release(*slot);
            *slot = 0;
        }
    }
}

void ShieldFirstUpdate(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker_collision_callbacks_set(marker, nullptr, finalbattle_shield_hit, nullptr);
    marker_free_callback_set(marker, ShieldFreed);
    if (marker->prop != nullptr) {
        marker->prop->flags &= static_cast<uint16_t>(~kPropDrawList);
    }
    marker_collidable_set(actor);
    Shield& shield = ShieldOf(actor);
    shield.alpha = 0;
    shield.fadingIn = 1;
    shield.timer = 0.0f;
    // Starts at nothing and grows in the update at 2 per second, so it is full size after half a
    // second.
    actor->scale = 0.0f;
    shield.humSlot = LoopSlot(actor, 322);
    shield.flashSlot = LoopSlot(actor, 1045);
    PackedAt(actor, 1046, kVolume, 818.0f / 1023.0f, 10000.0f, 25000.0f);
}

// One step of the pulse: fade in to the top, fade out to nothing, rest a moment.
void Pulse(Shield& shield, float dt) {
    // Whole alpha steps, cut down from 60 per second. At 1/30 s the step is 2, and a fade from 0
    // to 100 takes 50 updates.
    const int32_t step = static_cast<int32_t>(60.0f * dt);
    if (shield.fadingIn) {
        const int32_t g = shield.alpha + step;
        if (g < kPulseTop) {
            shield.alpha = g;
        } else {
            shield.alpha = kPulseTop;
            shield.fadingIn = 0;
        }
        return;
    }
    // Also the way down after a hit: from 255 with a step of 2, the 128th update passes zero,
    // alpha is held at 0 and the rest begins.
    const int32_t g = shield.alpha - step;
    shield.alpha = g > 0 ? g : 0;
    if (g <= 0) {
        shield.fadingIn = 1;
        shield.timer = kPulseRest;
    }
}

} // namespace

void finalbattle_shield_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        ShieldFirstUpdate(actor);
    }
    Shield& shield = ShieldOf(actor);
    if (ActorMarker* touching = finalbattle_find_touching_statue(actor, kContactRadius)) {
        // The machine ends the shield for good, so the update must return before it touches the
        // removed actor again.
        if (marker_kind_get(touching) == kMachineKind) {
            actor_remove(actor->marker);
            finalbattle_shield_release();
            return;
        }
        shield.alpha = 0;
        shield.fadingIn = 1;
        actor_alpha_set(actor, 0);
        // Set anew on each update while the statue is within reach, so the shield returns two
        // seconds after the last contact, fading in from zero.
        shield.timer = kStatueOff;
    }
    if (actor_state_get(actor) != 1) {
        return;
    }
    const float dt = frametime_delta();
    actor->yaw += 30.0f * dt;
    if (actor->scale < 1.0f) {
        actor->scale = math_clamp(actor->scale + 2.0f * dt, 0.0f, 1.0f);
    }
    // Unseen at alpha 0: the prop stays active, so the shield keeps its update and
    // still collides.
    if (shield.timer > 0.0f) {
        // A hit during this wait leaves the timer alone, so its flash shows only when the time has
        // run out.
        actor_alpha_set(actor, 0);
        shield.timer -= dt;
        return;
    }
    Pulse(shield, dt);
    actor_alpha_set(actor, static_cast<uint32_t>(shield.alpha));
}

void finalbattle_shield_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    Shield& shield = ShieldOf(actor);
    shield.alpha = 255;
    // Fading out from 255 makes the flash; with fadingIn left at 1, the next Pulse would cut alpha
    // straight to kPulseTop.
    shield.fadingIn = 0;
    for (uint8_t slot : { shield.humSlot, shield.flashSlot }) {
        // A sound still playing is left to run, so quick hits do not restart it.
        if (slot != 0 && !sfx_slot_is_playing(slot)) {
            sfx_slot_play(slot);
        }
    }
}

// Does nothing once the marker no longer leads to an actor.
void finalbattle_shield_place(ActorMarker* shieldMarker, const Vec3f* bossPosition) {
    if (ActorRecord* shield = marker_get_actor(shieldMarker)) {
        shield->position = { bossPosition->x, bossPosition->y + kShieldRaise, bossPosition->z };
    }
}

void finalbattle_shield_release(void) {
    TheArena().shieldFollows = 0;
}

void finalbattle_shadow_update(ActorRecord* actor) {
    marker_collidable_clear(actor);
}

void finalbattle_shadow_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // A kindFloat of 0 gives 1.75, 500 gives 1.325, and 1000 or more stays at 0.9, each multiplied
    // by the actor's own scale.
    const float scale = math_remap_clamped(actor->kindFloat, 0.0f, 1000.0f, 1.75f, 0.9f) * actor->scale;
    const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
    model_draw_mode_set(2);
    model_draw(gfx, mtx, &actor->position, &rotation, scale, nullptr, marker_model_get(marker));
}
