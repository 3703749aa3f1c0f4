// The hub's world entrances: each door stays shut until its world's picture is
// complete, plays its opening on the visit a world-opening warp brings the player to
// it, and from then on stands open (or is gone) at every load. The co-op flag applier
// opens doors, note doors, gates and pipes for flags a teammate set.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/particle.h"
#include "core2/gc/pendingwarp.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/lair/lair_internal.h"
#include "core2/level/worldutil.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/world/cubegrid.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>
#include <cstddef>

namespace {

// Moves the hub's world entrances from shut to open, driven by one table row per door.
// hub_entrance_update finds the actor's row, asks Opening whether a warp or a teammate's request
// is opening it, settles its pose at the first update and then advances the movement one step per
// update. Progress along the way lives in the actor's local block, while the lasting result is the
// row's open flag. For an entrance, the co-op applier just records the door in sPendingDoor, and
// the door picks that up when it next updates.
enum Movement {
    kYaw,
    kPitch,
    kRise,
    kHalves,
    kAnimated,
};

// openFlag is the lasting record that FirstPlacement reads; shownFlag is what a flag from a co-op
// peer is matched against. They differ in every row but the last: door 529 answers to flag 41, yet
// counts as open once flag 50 is set.
struct Door {
    int16_t actorId;
    int8_t picture;
    int16_t openFlag;
    int16_t shownFlag;
    Movement movement;
    // The end angle, the rise or the opening distance, and the step per update.
    float end;
    float step;
    int16_t endSound;
    int16_t endVolume;
};

constexpr Door kDoors[] = {
    { 526, 1, 49, 40, kYaw, 270.0f, 1.4f, 108, 15000 },
    { 529, 2, 50, 41, kPitch, 90.0f, 1.4f, 108, 15000 },
    { 530, 3, 51, 42, kRise, 365.0f, 5.0f, 127, 17000 },
    { 528, 4, 52, 43, kYaw, 90.0f, 1.4f, 108, 15000 },
    { 565, 5, 53, 44, kHalves, 250.0f, 3.6f, 0, 0 },
    { 550, 6, 54, 45, kRise, 300.0f, 5.0f, 108, 15000 },
    { 552, 7, 55, 46, kYaw, 90.0f, 1.4f, 108, 20000 },
    { 527, 8, 56, 47, kRise, 290.0f, 5.0f, 127, 17000 },
    { 564, 9, 57, 48, kRise, 270.0f, 3.2f, 108, 20000 },
    { 741, 10, 226, 226, kAnimated, 0.0f, 0.0f, 108, 32760 },
};

constexpr int32_t kOtherHalfId = 566;
constexpr int32_t kHalvesCentreNode = 554;
// Each half stands this far from the centre node when shut; openDistance is added on top.
constexpr float kHalfGap = 252.0f;
// The rising door that stops on reaching its height rather than passing it.
constexpr int32_t kReachingDoorId = 564;

constexpr int32_t kFirstWarpKind = 8;
constexpr int32_t kLastWarpKind = 17;
constexpr int32_t kHookRemoteOpen = 74;

// The final door's animation.
enum FinalDoorState {
    // These states index kSwitchAnims in lair_kinds.cpp, where entries 25 to 27 share animation
    // 625 and actor 741 starts in state 25. Shifting entries there means changing these numbers
    // too.
    kFinalShut = 25,
    kFinalOpening = 26,
    kFinalOpen = 27,
};
constexpr int32_t kFinalTrack = 144;
constexpr float kOpenPhase = 0.999f;

// The note doors' open flags, and the note door they belong to (flag - 57).
constexpr int32_t kNoteDoorFlagFirst = 58;
constexpr int32_t kNoteDoorFlagLast = 69;
constexpr int32_t kNoteDoorId = 515;
constexpr int32_t kNoteDoorFlagOffset = 57;

// Overlaid on the actor's local words, so it lasts between updates. A door uses just the field of
// its movement: targetHeight for kRise, angle for kYaw and kPitch, openDistance for kHalves.
struct Entrance {
    float targetHeight;
    float angle;
    float openDistance;
};
static_assert(sizeof(Entrance) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the entrance's block fits");

// The door a co-op open request names (0 none).
int32_t sPendingDoor = 0;

Entrance& EntranceOf(ActorRecord* actor) {
    return *reinterpret_cast<Entrance*>(actor->local);
}

// Null for actor 566, which is filed with the same update but has no row: its partner 565 places
// and removes it.
const Door* DoorOf(int32_t actorId) {
    for (const Door& door : kDoors) {
        if (door.actorId == actorId) {
            return &door;
        }
    }
    return nullptr;
}

const Door* DoorOfShownFlag(int32_t flag) {
    for (const Door& door : kDoors) {
        if (door.shownFlag == flag) {
            return &door;
        }
    }
    return nullptr;
}

bool Opening(ActorRecord* actor, const Door& door) {
    if (warp_target_map_swap(-1) == map_current_id() && warp_kind_swap(-1) >= kFirstWarpKind &&
        warp_kind_swap(-1) <= kLastWarpKind && warp_kind2_swap(-1) == door.actorId) {
        return true;
    }
    // No row has actor id 0, so an empty request matches no door.
    if (door.actorId != sPendingDoor) {
        return false;
    }
    // The hook is given the open flag as its default answer, and true ends the request. The flag
    // that the finished opening sets therefore clears sPendingDoor at the door's next update, if
    // it still has one.
    if (PortEnhancements_VanillaBehavior(kHookRemoteOpen, flags_progress_get(door.openFlag), door.actorId,
                                         actor_state_get(actor))) {
        sPendingDoor = 0;
        return false;
    }
    return true;
}

void EndSound(const Door& door) {
    if (door.endSound != 0) {
        sfx_play_id_pitch_volume(door.endSound, 1.0f, door.endVolume);
    }
}

void ShowAngle(ActorRecord* actor, const Door& door, float angle) {
    // The stored angle is what Swing advances, so it must change together with the visible one.
    EntranceOf(actor).angle = angle;
    (door.movement == kPitch ? actor->pitch : actor->yaw) = angle;
}

void PlaceHalves(ActorRecord* left) {
    if (ActorRecord* right = hub_find_actor(kOtherHalfId, -1)) {
        hub_entrance_place_halves(left, right);
    }
}

void RemoveHalves(ActorRecord* left) {
    if (ActorRecord* right = hub_find_actor(kOtherHalfId, -1)) {
        actor_remove(right->marker);
    }
    actor_remove(left->marker);
}

// The door's shown state from its open flag, at its first update.
void FirstPlacement(ActorRecord* actor, const Door& door) {
    // Read after hub_entrance_update may have set the flag, so a picture found complete at this
    // load already shows its door open.
    const bool open = flags_progress_get(door.openFlag);
    Entrance& e = EntranceOf(actor);
    switch (door.movement) {
        case kYaw:
        case kPitch:
            ShowAngle(actor, door, open ? door.end : 0.0f);
            break;
        case kRise:
            if (open) {
                actor_remove(actor->marker);
            } else {
                // Measured once from the shut height; Rise changes position.y, so measuring again
                // later would push the target away.
                e.targetHeight = actor->position.y + door.end;
            }
            break;
        case kHalves:
            if (open) {
                RemoveHalves(actor);
            } else {
                e.openDistance = 0.0f;
                PlaceHalves(actor);
            }
            break;
        case kAnimated:
            if (actor_state_get(actor) == kFinalShut && open) {
                actor_state_play_at(actor, kFinalOpen, kOpenPhase, 1);
            }
            break;
    }
}

// Adds one step and clamps at the end angle. The test is strict: at 1.4 per update a 90 degree
// door stands at about 89.6 after 64 updates and is clamped to 90 on the 65th.
void Swing(ActorRecord* actor, const Door& door) {
    float angle = EntranceOf(actor).angle + door.step;
    if (angle > door.end) {
        angle = door.end;
        // If the warp values still name this door once it is open, each update lands here again;
        // testing the flag before setting it keeps the sound to one play.
        if (!flags_progress_get(door.openFlag)) {
            EndSound(door);
        }
        flags_progress_set(door.openFlag, 1);
    }
    ShowAngle(actor, door, angle);
}

void Rise(ActorRecord* actor, const Door& door) {
    actor->position.y += door.step;
    const float target = EntranceOf(actor).targetHeight;
    const bool there = door.actorId == kReachingDoorId ? actor->position.y >= target : actor->position.y > target;
    if (!there) {
        return;
    }
    if (!flags_progress_get(door.openFlag)) {
        EndSound(door);
    }
    flags_progress_set(door.openFlag, 1);
    sfx_source_detach(actor);
    actor_remove(actor->marker);
}

// Only the left half carries the distance. At 3.6 per update it passes 250 on the 70th, when both
// halves vanish and the flag is set.
void Part(ActorRecord* actor, const Door& door) {
    Entrance& e = EntranceOf(actor);
    e.openDistance += door.step;
    if (e.openDistance > door.end) {
        RemoveHalves(actor);
        flags_progress_set(door.openFlag, 1);
    } else {
        PlaceHalves(actor);
    }
}

// Three green motes rise from the final door while it opens.
void Motes(ActorRecord* actor) {
    ParticleEmitter* emitter = particle_emitter_new(3);
    // Without an emitter only this update's motes are lost; the door's opening goes on.
    if (emitter == nullptr) {
        return;
    }
    const int32_t green[3] = { 0, 255, 0 };
    particle_emitter_set_model(emitter, 1805);
    particle_emitter_set_frame_range(emitter, 1, 6);
    particle_emitter_set_color(emitter, green);
    particle_emitter_set_alpha(emitter, 60);
    particle_emitter_set_position(emitter, &actor->position);
    particle_emitter_set_velocity_range(emitter, -80.0f, 30.0f, -80.0f, 80.0f, 270.0f, 80.0f);
    particle_emitter_set_spawn_offset_range(emitter, 40.0f, 0.0f, -50.0f, 100.0f, 200.0f, 50.0f);
    particle_emitter_set_scale_range(emitter, 1.0f, 2.0f);
    particle_emitter_set_end_scale_range(emitter, 2.4f, 5.0f);
    particle_emitter_set_lifetime_range(emitter, 3.2f, 3.8f);
    particle_emitter_set_fade(emitter, 0.31f, 0.93f);
    particle_emitter_spawn(emitter, 3);
}

// Called on every update of the opening: state 25 starts the animation and music, 26 runs the
// timed effects, and 27 falls to the default, so further calls do nothing.
void OpenFinalDoor(ActorRecord* actor, const Door& door) {
    switch (actor_state_get(actor)) {
        case kFinalShut:
            actor_state_play_at(actor, kFinalOpening, 0.0f, 1);
            music_track_play_default(kFinalTrack);
            break;
        case kFinalOpening:
            if (actor_anim_crossed(actor, 0.4f)) {
                sfx_play_id_pitch_volume(107, 0.599f, 1021 * 32);
            }
            if (actor_anim_crossed(actor, 0.42f)) {
                sfx_play_id(27);
            }
            if (actor_anim_crossed(actor, 0.97f)) {
                actor_state_play_at(actor, kFinalOpen, kOpenPhase, 1);
                flags_progress_set(door.openFlag, 1);
                sfx_play_id_pitch_volume(door.endSound, 1.0f, door.endVolume);
            } else if (actor->animator != nullptr && anim_controller_phase_get(actor->animator) < 0.68f) {
                Motes(actor);
            }
            break;
        default:
            break;
    }
}

} // namespace

void hub_entrance_update(ActorRecord* actor) {
    const Door* door = DoorOf(actor_id_of(actor));
    if (door == nullptr) {
        return;
    }
    actor_defer_draw_uncollidable(actor);
    // Must be known before the flag is touched below. With picture 1 complete and flag 49 clear, a
    // warp naming door 526 leaves it at angle 0 to swing; any other arrival without a request sets
    // the flag and shows it at 270.
    const bool opening = Opening(actor, *door);
    if (lair::FirstUpdate(actor)) {
        if (!opening && !flags_progress_get(door->openFlag) && hub_picture_is_complete(door->picture)) {
            flags_progress_set(door->openFlag, 1);
        }
        FirstPlacement(actor, *door);
        // An open rising or parting door has just been removed, so none of the movement code may
        // run on it.
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    if (!opening) {
        return;
    }
    // Holds the movement back by one update per count: a timer of 3 gives three idle updates and
    // movement on the fourth.
    if (const int32_t timer = warp_timer_swap(-1); timer != 0) {
        warp_timer_swap(timer - 1);
        return;
    }
    switch (door->movement) {
        case kYaw:
        case kPitch:
            Swing(actor, *door);
            break;
        case kRise:
            Rise(actor, *door);
            break;
        case kHalves:
            Part(actor, *door);
            break;
        case kAnimated:
            OpenFinalDoor(actor, *door);
            break;
    }
}

// Both positions are worked out afresh from the centre node, so no error builds up over the steps.
// At node angle 0 and distance 252 the halves stand at x - 252 and x + 252; at 90 degrees they
// stand at z + 252 and z - 252. Height is left alone.
void hub_entrance_place_halves(ActorRecord* left, ActorRecord* right) {
    const NodeProp* centre = nodeprop_find_near_actor(kHalvesCentreNode, left);
    if (centre == nullptr) {
        return;
    }
    const float angle = static_cast<float>(nodeprop_angle_get(centre));
    const float radians = angle * static_cast<float>(M_PI) / 180.0f;
    const float distance = EntranceOf(left).openDistance + kHalfGap;
    // (distance, 0, 0) turned by the angle about the vertical axis.
    const float dx = distance * std::cos(radians);
    const float dz = -distance * std::sin(radians);
    left->yaw = angle;
    right->yaw = angle;
    left->position.x = static_cast<float>(centre->x) - dx;
    left->position.z = static_cast<float>(centre->z) - dz;
    right->position.x = static_cast<float>(centre->x) + dx;
    right->position.z = static_cast<float>(centre->z) + dz;
}

// Scans in slot order and passes over actors awaiting removal, so a half already removed is not
// found again.
ActorRecord* hub_find_actor(int32_t actorId, int32_t spawnNumber) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor_id_of(actor) == actorId && !actor_removal_pending(actor) &&
            (spawnNumber < 0 || lair::SpawnNumber(actor) == spawnNumber)) {
            return actor;
        }
    }
    return nullptr;
}

void hub_open_door_by_flag(int32_t flag) {
    // Flag 60 names note door 3. A note door that is not live is skipped and nothing is remembered
    // for it, unlike an entrance, whose request waits in sPendingDoor.
    if (flag >= kNoteDoorFlagFirst && flag <= kNoteDoorFlagLast) {
        if (ActorRecord* door = hub_find_actor(kNoteDoorId, flag - kNoteDoorFlagOffset)) {
            lair::NoteDoorOpenRemotely(door);
        }
    }
    hub_breakable_break_by_flag(flag);
    // Only the entrance table's flags name a door: any other flag from a peer leaves the
    // pending door as it is.
    if (const Door* door = DoorOfShownFlag(flag)) {
        // There is room for one request, so a later one replaces it.
        sPendingDoor = door->actorId;
        return;
    }
    hub_mechanism_start_by_flag(flag);
}
