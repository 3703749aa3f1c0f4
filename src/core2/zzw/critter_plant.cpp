// Two creatures of the wood: a critter on the shared critter behaviour whose clothes
// follow the season of its map, and a snapping plant that turns its head after the
// player and snaps at one who comes close in the normal form.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/anim/bonepose.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/critter.h"
#include "core2/fx/quaternion.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"

#include <initializer_list>

using namespace wood;

namespace {

// Puts a thin layer of its own over shared behaviour for each creature. The critter's parameters
// are filled before the shared update runs, and the season kept in their option bits is read back
// when it is drawn. Its Talked flag marks a strike: it blocks a second one and takes a part off
// the model. The plant's update writes the head angle to kindFloat and a pose callback reads it,
// while the plant's state switches between watching and snapping.
constexpr int32_t kDying = 5;
constexpr uint32_t kPitchOne = 1023;
constexpr int32_t kDrop = 76;

// Season variants of the critter's model selectors 3 to 13 (selector 14 shows the part
// a strike takes away).
constexpr int32_t kSelectors[4][11] = {
    { 2, 2, 1, 1, 1, 1, 0, 0, 0, 1, 0 },
    { 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0 },
    { 2, 2, 2, 2, 2, 2, 0, 1, 1, 1, 0 },
    { 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 1 },
};

// Reads back bits 4 and 5 of the options, where FillParams puts the season: season 2 is stored as
// 0x20 and returns as 2. The mask keeps the result from 0 to 3, within the four rows of
// kSelectors.
int32_t Season(ActorRecord* critter) {
    return static_cast<int32_t>((critter_params(critter)->options >> 4) & 0x3u);
}

// Besides the speeds, this installs the two collision callbacks. The second is how a hit reaches
// overlay10_critter_struck.
void FillParams(ActorRecord* critter) {
    CritterParams* p = critter_params(critter);
    p->walkSpeed[0] = 5.0f;
    p->walkSpeed[1] = 8.0f;
    p->runSpeed[0] = 6;
    p->runSpeed[1] = 12;
    p->chaseSpeed = 16;
    p->waitTurnRate = 8;
    p->options = 0x1u | CRITTER_FOOTSTEPS | (static_cast<uint32_t>(overlay10_season_of_map(Map())) << 4);
    p->hop = { 41, 25000, 1.0f };
    p->knockDown = {};
    p->recover = {};
    p->collision1 = critter_touched;
    p->collision2 = overlay10_critter_struck;
    p->touchPitch = 1.5f;
}

// ---- Snapping plant ----

enum PlantState { kWatching = 1, kSnapping = 2 };

// The plant arrives as the callback's argument. Only bone 1 is turned, about its second axis by
// kindFloat, so the rest of the pose is left to the animation.
void HeadPose(BonePose* pose, void* argument) {
    const ActorRecord* plant = static_cast<const ActorRecord*>(argument);
    const Vec3f angles = { 0.0f, plant->kindFloat, 0.0f };
    float quat[4];
    quat_from_euler_xzy(quat, &angles);
    bone_pose_rotation_set(pose, 1, quat);
    model_draw_pose_set(pose);
}

} // namespace

void overlay10_critter_update(ActorRecord* critter) {
    // The parameters must be in place before critter_update reads them. They are filled on each
    // update for as long as the bit is clear.
    if (!(critter->miscWord & ACTOR_MISC_ONCE)) {
        FillParams(critter);
    }
    critter_update(critter);
    if (actor_state_get(critter) == kDying) {
        if (actor_anim_crossed(critter, 0.18f)) {
            creature::PlayPackedAt(critter, 2, 28000 / 32, kPitchOne, 1250, 2500);
        }
        if (actor_anim_crossed(critter, 0.7f)) {
            creature::PlayPackedAt(critter, 31, 28000 / 32, kPitchOne, 1250, 2500);
        }
    }
}

void overlay10_critter_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* critter = marker_get_actor(marker);
    // A critter that was struck keeps its Talked flag, so a further hit during the dying animation
    // cannot drop a second actor.
    if (critter == nullptr || Talked(critter)) {
        return;
    }
    actor_state_play_at(critter, kDying, 0.0f, 1);
    actor_anim_mode_once(critter);
    creature::PlayPackedAt(critter, 194, 32000 / 32, kPitchOne, 1250, 2500);
    // The queue takes plain words, so the coordinates are packed as float words. They are read at
    // the moment of the strike.
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kDrop), spawnqueue_float_word(critter->position.x),
                    spawnqueue_float_word(critter->position.y), spawnqueue_float_word(critter->position.z));
    marker_collidable_clear(critter);
    TalkedSet(critter, true);
}

void overlay10_critter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* critter = marker_get_actor(marker);
    if (critter == nullptr) {
        return;
    }
    const int32_t season = Season(critter);
    // The 11 columns fill selectors 3 to 13, so column 0 belongs to selector 3 and column 10 to
    // selector 13.
    for (int32_t n = 0; n < 11; n++) {
        model_draw_selector_set(3 + n, kSelectors[season][n]);
    }
    model_draw_selector_set(14, Talked(critter) ? 0 : 1);
    actor_draw(marker, gfx, mtx, vtx);
}

void snapping_plant_update(ActorRecord* plant) {
    // Beyond 3000 units nothing runs, not even the first-frame setup, and a snap in progress waits
    // until the player is back in range.
    if (!actor_player_within(plant, 3000.0f)) {
        return;
    }
    if (FirstFrame(plant)) {
        if (plant->animator != nullptr) {
            anim_controller_pose_callback_set(plant->animator, HeadPose);
            anim_controller_pose_callback_arg_set(plant->animator, plant);
        }
        PropActive(plant, true);
        plant->kindFloat = 0.0f;
        creature::CountdownSet(plant, 0);
    }
    const float dt = frametime_delta();
    // In form 6 the player can pass through the plant and the head keeps its last angle. The state
    // switch below still runs.
    if (player_transform_get() == 6) {
        Collidable(plant, false);
    } else {
        Collidable(plant, true);
        const float side = PlayerSide(plant);
        // The head follows only within 1050 units and with the side value strictly between -1 and
        // 1. Otherwise it turns back to 0.
        if (actor_player_within(plant, 1050.0f) && side > -1.0f && side < 1.0f) {
            plant->kindFloat += PlayerSide(plant, plant->kindFloat) * 160.0f * dt;
        } else if (plant->kindFloat > 0.0f) {
            // Turns back at 30 a second without passing 0. With a frame time of 1/30 the step is
            // 1, so an angle of 0.4 would become -0.6 and is set to 0 instead.
            plant->kindFloat = plant->kindFloat - 30.0f * dt < 0.0f ? 0.0f : plant->kindFloat - 30.0f * dt;
        } else if (plant->kindFloat < 0.0f) {
            plant->kindFloat = plant->kindFloat + 30.0f * dt > 0.0f ? 0.0f : plant->kindFloat + 30.0f * dt;
        }
    }
    switch (State(plant)) {
        case kWatching:
            if (creature::Countdown(plant) > 0) {
                // The countdown is set to 0 on the first frame and after a snap, so the plant can
                // snap again on the next watching update if the player is still close.
                creature::CountdownSet(plant, creature::Countdown(plant) - 1);
            } else if (actor_player_within_active(plant, 680.0f) && player_transform_get() == 1) {
                actor_state_play_at(plant, kSnapping, 0.001f, 1);
            }
            break;
        case kSnapping:
            // The end is tested before the three sounds, so the update that returns to kWatching
            // plays none of them.
            if (actor_anim_crossed(plant, 0.999f)) {
                actor_state_play_at(plant, kWatching, 0.001f, 1);
                creature::CountdownSet(plant, 0);
            } else {
                for (const float at : { 0.18f, 0.47f, 0.78f }) {
                    if (actor_anim_crossed(plant, at)) {
                        creature::PlayPackedAt(plant, 128, 32000 / 32, kPitchOne, 1500, 3000);
                    }
                }
            }
            break;
        default:
            break;
    }
}
