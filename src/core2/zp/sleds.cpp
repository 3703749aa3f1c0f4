// The two sleds of the peak. The ride sled (actor 385) carries the player in his own
// form down its path to the bear on the ice, with its cameras and sounds; its arrival
// sets map flag 1. The race sled (actor 386) stands ready while the first race is
// available (map flag 4) and takes the walrus-form player who lands on it from above.
#include "core2/zp/race_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"

#include <cmath>

using namespace race;

namespace {

// Each update sets its sled up once, installs a touch callback and then acts on the actor's state;
// the callback moves a waiting sled on when the player is accepted. The ride sled goes from kReady
// to kRiding and is removed at its path's end. The race sled reads the same values otherwise:
// kReady is put away, kRiding is shown and waiting, kTaken is hidden while he rides. The nibble
// differs too: near the ground for the ride sled, hidden for the race sled.
enum SledState {
    kReady = 1,
    kRiding = 2,
    kTaken = 3,
};

constexpr uint32_t kSetUp = 0x400u;
constexpr uint32_t kRideHeld = 0x800u;
constexpr int32_t kGroundWord = 0;
constexpr int32_t kRaceSledClass = 12;
constexpr int32_t kRideInterrupt = 39;
constexpr int32_t kRaceInterrupt = 41;
constexpr int32_t kHandled = 2;

bool SetUpOnce(ActorRecord* actor) {
    if ((actor->optionWord & kSetUp) != 0) {
        return false;
    }
    actor->optionWord |= kSetUp;
    return true;
}

// All cameras and sounds are queued here, with cuts at 0, 1.5, 2.75, 3.75 and 4.75. They run on
// delays and not on pathProgress, so a change to the path's speed needs these times changed too.
void RideStart(ActorRecord* actor, int32_t state) {
    actor_state_play(actor, state);
    if (state != kRiding) {
        return;
    }
    flags_map_set(11, 1);
    delay_static_camera(0.0f, 39);
    delay_sfx_play(0.6f, 82, 1.0f, 28000);
    delay_sfx_play(1.25f, 49, 1.0f, 28000);
    delay_static_camera(1.5f, 38);
    delay_static_camera(2.75f, 37);
    delay_sfx_play(3.5f, 99, 1.0f, 28000);
    delay_static_camera(3.75f, 36);
    delay_sfx_play(4.25f, 167, 1.2f, 18000);
    delay_sfx_play(4.45f, 193, 1.0f, 32767);
    delay_static_camera(4.75f, 35);
}

void RideTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // The interrupt stands last so that it is asked only for a ready sled and a player in form 1.
    // If it is not handled, the sled stays in kReady for a later touch.
    if (actor != nullptr && actor_state_get(actor) == kReady && player_transform_get() == 1 &&
        player_interrupt_with_marker(kRideInterrupt, marker) == kHandled) {
        RideStart(actor, kRiding);
    }
}

void Ride(ActorRecord* actor) {
    actor_path_step(actor);
    flags_map_set(9, 1);
    uint8_t slot = creature::Slot(actor);
    // The ground height was stored before this frame's path step. With ground at 500, a sled at
    // 580 is near it, and one at 620 or 390 is off it.
    const float height = std::fabs(actor->position.y - LocalFloat(actor, kGroundWord + 1));
    if (height < 100.0f) {
        if (slot == 0) {
            // Slot 0 means none was given: the sled stays silent and asks again next frame.
            slot = sfx_slot_alloc_sound(24, 2);
            actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
            if (slot != 0) {
                sfx_slot_set_pitch_wander(slot, 0.9f, 1.5f, 1.2f);
            }
        }
        NibbleSet(actor, Nibble(actor) | 1u);
        if (slot != 0) {
            sfx_slot_play(slot);
        }
    } else {
        // Read before the nibble is cleared, so that sound 25 plays once on leaving the ground and
        // not on each frame in the air.
        const bool wasGrounded = Nibble(actor) != 0;
        NibbleSet(actor, 0);
        if (wasGrounded) {
            sfx_play_id_pitch_volume(25, slot != 0 ? sfx_slot_get_pitch(slot) : 1.0f, 22000);
        }
    }
    if ((actor->flagWord & kRideHeld) != 0) {
        // The seat is worked out in y and z alone, which needs a yaw of 0. It lies 18 from the
        // sled: pitch 0 gives y + 18, pitch 30 about y + 15.6 and z + 9.
        actor->yaw = 0.0f;
        const float pitch = actor->pitch * static_cast<float>(M_PI) / 180.0f;
        const Vec3f seat = { actor->position.x, actor->position.y + 18.0f * std::cos(pitch),
                             actor->position.z + 18.0f * std::sin(pitch) };
        player_offset_to(&seat);
        player_angles_set(actor->pitch, 0.0f, actor->roll);
    }
    // The arrival counts at the path's end or past it.
    if (actor->pathProgress >= 1.0f) {
        flags_map_set(1, 1);
        sfx_play_packed(creature::Packed(259, 29984 / 32, 1023));
        sfx_play_packed(creature::Packed(17, 24992 / 32, 818));
        sfx_play_packed(creature::Packed(13, 24992 / 32, 1023));
        const Vec3f from = { -1000.0f, 1727.0f, 6218.0f };
        player_interrupt_bounce(&from);
        actor_remove(actor->marker);
    }
}

void Hide(ActorRecord* actor, bool hidden) {
    NibbleSet(actor, hidden ? 1u : 0u);
    DrawDeferred(actor, !hidden);
}

void RaceTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || actor_state_get(actor) != kRiding) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    // The height test is strict: with the sled at 300, a player at 320 is refused and one at 321
    // passes.
    if (player.y > actor->position.y + 20.0f && player_landed() && player_transform_get() == 4 &&
        player_interrupt_with_marker(kRaceInterrupt, marker) == kHandled) {
        actor_state_play(actor, kTaken);
        Hide(actor, true);
    }
}

} // namespace

void ride_sled_update(ActorRecord* actor) {
    if (SetUpOnce(actor)) {
        marker_collision_callbacks_set(actor->marker, RideTouch, actor->marker->collision1, actor->marker->collision2);
        DrawDeferred(actor, true);
        NibbleSet(actor, 0);
        for (int32_t word = 0; word < 3; word++) {
            actor->local[kGroundWord + word] = 0;
        }
        actor_state_play(actor, kReady);
    }
    // The return keeps the lines below off an actor that has just been removed.
    if (FirstFrame(actor) && puzzlepiece_is_collected(42)) {
        actor_remove(actor->marker);
        return;
    }
    LocalFloatSet(actor, kGroundWord, actor->position.x);
    LocalFloatSet(actor, kGroundWord + 1, mapmodel_surface_height_at(&actor->position));
    LocalFloatSet(actor, kGroundWord + 2, actor->position.z);
    if (actor_state_get(actor) == kRiding) {
        Ride(actor);
    }
}

void race_sled_update(ActorRecord* actor) {
    if (SetUpOnce(actor)) {
        marker_collision_callbacks_set(actor->marker, RaceTouch, actor->marker->collision1, actor->marker->collision2);
        if (actor_state_get(actor) != kReady) {
            actor_state_play(actor, kReady);
            Hide(actor, true);
        }
    }
    const bool available = flags_map_get(4);
    // The state is read once, so at most one change is made below per frame. Loss of the flag is
    // tested first and puts away even a taken sled.
    const int32_t state = actor_state_get(actor);
    if (!available && state != kReady) {
        actor_state_play(actor, kReady);
        Hide(actor, true);
    } else if (state == kReady && available) {
        actor_state_play(actor, kRiding);
        Hide(actor, false);
    } else if (state == kTaken && player_movement_class() != kRaceSledClass) {
        // The player's class must already be 12 at the first update after boarding, or the sled
        // would show again at once.
        actor_state_play(actor, kRiding);
        Hide(actor, false);
    }
}

void race_sled_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (Nibble(marker_get_actor(marker)) == 0) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}
