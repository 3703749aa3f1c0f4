// The hub's four season doors and the four switches in its floor. A switch pressed
// plays a short scene on the hub in which its season's door rises by 250 units; a door
// whose season is open (progress flags 139 to 142) stands raised whenever the hub
// loads, and its switch lies pressed. Door and switch know their season only from
// their marker kind.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/gc/pendingwarp.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstddef>

using namespace wood;

namespace {

constexpr int32_t kOpenFlag = 139;
// Level flags 7 to 10, one per season, carry the request from a switch to its door: Scene sets the
// flag, and the door clears it at the top of its rise.
constexpr int32_t kOpenRequest = 7;
constexpr int32_t kCameraScript = 60;
constexpr int32_t kHookDoorOpen = 116;
constexpr int32_t kSceneWarpKind = 43;
constexpr int32_t kReturnEntrance[4] = { 5, 5, 5, 15 };
// At 60 units a second the rise takes about 4.17 seconds. The 4.0 delay of DoorSoundStop and the
// 5.6 in Scene fit that length, so a change here affects both.
constexpr float kRise = 250.0f;
constexpr float kRiseSpeed = 60.0f;
// The season takes bits 19 to 22 of the state word, which the actor shares with other data, so
// StoreSeason clears just those four bits before writing.
constexpr uint32_t kSeasonShift = 19;
constexpr uint32_t kSeasonMask = 0xFu;
constexpr uint32_t kDoorFlagCleared = 1u << 29;
constexpr uint32_t kSwitchAlphaBit = 0x80000000u;
constexpr uint32_t kSwitchFlagBit = 0x1u;
// Bit 31 of the counter word: the player pressed this switch during the visit.
constexpr uint32_t kPressed = 0x80000000u;

enum DoorState { kClosed = 1, kRising = 2, kOpen = 3 };
enum SwitchState { kSwitchPressed = 4, kSwitchUp = 5 };

struct Door {
    Vec3f open;
    // Zero until open has been computed. Without this mark, a first frame that finds the door
    // already raised would add another 250 units.
    int32_t openKnown;
};
static_assert(offsetof(ActorRecord, local) % alignof(Door) == 0, "the door's block is aligned");

Door& DoorOf(ActorRecord* actor) {
    return *reinterpret_cast<Door*>(actor->local);
}

int32_t SeasonOfKind(int32_t kind) {
    switch (kind) {
        case 306: case 307: return 0;
        case 304: case 305: return 1;
        case 302: case 303: return 2;
        case 300: case 301: return 3;
        default: return 0;
    }
}

int32_t StoredSeason(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord >> kSeasonShift) & kSeasonMask);
}

void StoreSeason(ActorRecord* actor) {
    actor->stateWord = (actor->stateWord & ~(kSeasonMask << kSeasonShift)) |
                       (static_cast<uint32_t>(season_of_marker(actor)) << kSeasonShift);
}

bool SeasonOpen(const ActorRecord* actor) {
    return flags_progress_get(kOpenFlag + StoredSeason(actor));
}

// Runs as a delayed call, so it gets the marker as a plain word and looks the door up again. Slot
// 0 means no slot was granted. The slot is kept on the door, where DoorSoundStop finds it about
// four seconds later.
void DoorSoundStart(uint64_t word) {
    ActorRecord* door = marker_get_actor(reinterpret_cast<ActorMarker*>(word));
    if (door == nullptr) {
        return;
    }
    const uint8_t slot = sfx_slot_alloc_sound(1004, 3);
    if (slot == 0) {
        return;
    }
    sfx_slot_set_water_mode(slot, SFX_WATER_NONE);
    sfx_slot_set_volume(slot, 11000);
    sfx_slot_set_pitch(slot, 0.3f);
    sfx_slot_play(slot);
    creature::SlotSet(door, slot);
}

void DoorSoundStop(uint64_t word) {
    ActorRecord* door = marker_get_actor(reinterpret_cast<ActorMarker*>(word));
    if (door == nullptr) {
        return;
    }
    // The start may have got no slot, so there can be nothing to stop; the sound at the end plays
    // either way.
    if (const uint8_t slot = creature::Slot(door); slot != 0) {
        sfx_slot_stop(slot);
    }
    creature::SlotRelease(door);
    sfx_play_packed(creature::Packed(108, 24992 / 32, 1023));
}

void LevelFlagSet(uint64_t flag, uint64_t value) {
    flags_level_set(static_cast<int32_t>(flag), static_cast<int32_t>(value));
}

// Starting at 0.999 shows the switch already down instead of playing the press. kPressed stays
// untouched, so this path does not lead to Scene.
void LieDown(ActorRecord* sw) {
    actor_state_play_at(sw, kSwitchPressed, 0.999f, 1);
    actor_anim_mode_once(sw);
    Collidable(sw, false);
}

// The delays all count from this call: lock at 0.5, warp and door request at 1.1, control back at
// 5.6. The rise of about 4.17 seconds thus ends near 5.3, before the lock is lifted. For season 3
// the values are script 63, entrance 15, progress flag 142 and level flag 10.
void Scene(const ActorRecord* sw) {
    const int32_t season = StoredSeason(sw);
    warp_request(1.1f, kHub, kCameraScript + season, kSceneWarpKind, kReturnEntrance[season], kOpenFlag + season);
    delay_player_control(0.5f, PLAYER_CONTROL_LOCK_2);
    delay_call_2(1.1f, LevelFlagSet, static_cast<uint64_t>(kOpenRequest + season), 1);
    delay_player_control(5.6f, PLAYER_CONTROL_POP_LOCK);
}

} // namespace

// An actor without a marker answers 0, the same as a spring door, so 0 alone does not prove the
// kind.
int32_t season_of_marker(ActorRecord* actor) {
    return actor->marker != nullptr ? SeasonOfKind(marker_kind_get(actor->marker)) : 0;
}

void season_door_update(ActorRecord* door) {
    if (!Initialised(door)) {
        door->flagWord &= ~kDoorFlagCleared;
        // Has to come before SeasonOpen and the request number below, since both read the stored
        // season.
        StoreSeason(door);
        PropActive(door, true);
        Collidable(door, false);
        MarkInitialised(door);
    }
    Door& d = DoorOf(door);
    if (FirstFrame(door)) {
        // A restored door keeps the open height it found at its spawn point.
        if (d.openKnown == 0) {
            d.open = { door->position.x, door->position.y + kRise, door->position.z };
            d.openKnown = 1;
        }
        // The hook is asked only when the season is open. If it answers false the door keeps its
        // state, and a closed one can still rise on a request.
        if (SeasonOpen(door) && PortEnhancements_VanillaBehavior(kHookDoorOpen, true, door)) {
            actor_state_play(door, kOpen);
        }
    }
    const int32_t request = kOpenRequest + StoredSeason(door);
    switch (State(door)) {
        case kClosed:
            if (flags_level_get(request)) {
                delay_call_1(0.05f, DoorSoundStart, reinterpret_cast<uintptr_t>(door->marker));
                delay_call_1(4.0f, DoorSoundStop, reinterpret_cast<uintptr_t>(door->marker));
                actor_state_play(door, kRising);
            }
            break;
        case kRising:
            door->position.y += frametime_delta() * kRiseSpeed;
            // The last step may overshoot; the open state then sets the exact height. The request
            // is cleared here so that it cannot start another rise.
            if (door->position.y >= d.open.y) {
                flags_level_set(request, 0);
                actor_state_play(door, kOpen);
            }
            break;
        case kOpen:
            door->position.y = d.open.y;
            break;
        default:
            break;
    }
}

void season_switch_pressed(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* sw = marker_get_actor(marker);
    // The pressed bit makes a second contact do nothing, so one visit yields one scene.
    if (sw == nullptr || player_movement_class() == 1 || (sw->animWord & kPressed) != 0) {
        return;
    }
    sw->animWord |= kPressed;
    Collidable(sw, false);
    // Plays the press from its start; season_switch_update waits for its end before it calls
    // Scene.
    actor_state_play_at(sw, kSwitchPressed, 0.0f, 1);
    actor_anim_mode_once(sw);
    sfx_play_id(144);
}

void season_switch_update(ActorRecord* sw) {
    if (!Initialised(sw)) {
        sw->fadeWord |= kSwitchAlphaBit;
        sw->flagWord |= kSwitchFlagBit;
        PropActive(sw, true);
        StoreSeason(sw);
        MarkInitialised(sw);
    }
    if (FirstFrame(sw)) {
        if (SeasonOpen(sw)) {
            LieDown(sw);
        } else {
            // Only a switch whose season is still closed gets the callback, so one that lies down
            // at load cannot be pressed.
            sw->marker->collision1 = season_switch_pressed;
        }
        // Drops a press kept from an earlier visit, which could otherwise start the scene again.
        sw->animWord &= ~kPressed;
    }
    // Covers a season that opens while its switch is still up: it lies down without a scene.
    if (State(sw) != kSwitchPressed && SeasonOpen(sw)) {
        LieDown(sw);
    }
    // The crossing test picks the moment the press ends, and the pressed bit tells a real press
    // from LieDown, which uses the same state.
    if (State(sw) == kSwitchPressed && (sw->animWord & kPressed) != 0 && actor_anim_crossed(sw, 0.999f)) {
        Scene(sw);
    }
}
