// The bay's smaller props: a snapping trap on a stretching neck that follows the
// player and lunges, a prop that only plays its animation, two far props culled by
// the camera's side and distance, and a prop shown once bonus piece 15 is collected.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/anim/bonepose.h"
#include "core2/fx/quaternion.h"
#include "core2/hud/honeycombscore.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/frametime.h"
#include "core2/zv/player.h"
#include "port/Patches/GraphicsPatches.h"

#include <cmath>
#include <initializer_list>

using namespace bay;

namespace {

// The trap goes from new to watching on its first update, then alternates between watching and
// snapping. The new state also keeps the draw function from reading local words that are not set
// up yet.
enum TrapState {
    kTrapNew = 0,
    kWatching = 1,
    kSnapping = 2,
};

// Trap local words: turn angle, seen, hit, alert, reach, previous distance, time since
// the last creak.
constexpr int32_t kTurn = 0;
constexpr int32_t kSeen = 1;
constexpr int32_t kHit = 2;
constexpr int32_t kAlert = 3;
constexpr int32_t kReach = 4;
// The distance of the update before, kept so that the hiss can fire on the crossing of its radius
// and not on every frame inside it.
constexpr int32_t kPrevious = 5;
constexpr int32_t kCreak = 6;

constexpr float kAlertReach = 600.0f;
constexpr float kHissReach = 500.0f;
constexpr float kSnapReach = 400.0f;
constexpr float kSnapHeight = 100.0f;
// Used in two ways: scaled by the actor, it is the height above the trap up to which the neck
// follows the player, and in drawing it is the world length that makes one unit of bone
// translation.
constexpr float kNeckLength = 200.0f;
constexpr int32_t kSnapAnim = 311;

// Far prop local word: visible.
constexpr int32_t kVisible = 0;
constexpr float kFarReach = 8000.0f;

constexpr int32_t kBonusPiece = 15;
constexpr int32_t kBonusFlag = 0;

// The player's distance and side component from the trap's facing turned by turn.
void PlayerHeading(const ActorRecord* trap, float turn, float* distance, float* side) {
    Vec3f player;
    player_pos_get(&player);
    float forward = 0.0f;
    vec3f_relative_heading(&trap->position, trap->yaw - 90.0f + turn, &player, distance, &forward, side);
}

// The hit word is cleared before the lunge begins, so a touch made while the trap was merely
// watching does not count as a hit of this lunge.
void Snap(ActorRecord* trap) {
    LocalIntSet(trap, kHit, 0);
    creature::PlayPackedAt(trap, 102, 32672 / 32, static_cast<uint32_t>(0.6f * 1023.0f), 500, 2500);
    creature::SkelSwitch(trap, kSnapAnim, 0.0f, 0.8f);
    creature::SkelMode(trap, 2);
    actor_state_set(trap, kSnapping);
}

} // namespace

// Contact records the hit in a local word and leaves the state alone; the snapping state reads the
// word later to decide whether the miss sound plays.
void overlay8_snap_trap_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* trap = marker_get_actor(marker);
    if (trap == nullptr) {
        return;
    }
    sfx_play_id(273);
    LocalIntSet(trap, kHit, 1);
}

// The first update sets up the local words and carries on, so a player already in range can be
// followed, and even snapped at, in the same call.
void overlay8_snap_trap_update(ActorRecord* trap) {
    const float dt = frametime_delta();
    if (actor_state_get(trap) == kTrapNew) {
        KeepDrawing(trap);
        marker_collision_callbacks_set(trap->marker, overlay8_snap_trap_touch, nullptr, nullptr);
        for (const int32_t word : { kTurn, kAlert, kReach, kPrevious, kCreak }) {
            LocalFloatSet(trap, word, 0.0f);
        }
        LocalIntSet(trap, kSeen, 0);
        LocalIntSet(trap, kHit, 0);
        actor_state_set(trap, kWatching);
    }
    float d = 0.0f;
    float s = 0.0f;
    PlayerHeading(trap, 0.0f, &d, &s);
    // Works as a hold timer: it is refilled to 1 while the player is within 600 units and then
    // runs down by elapsed seconds, so the alert parts stay shown for about one second after the
    // player leaves.
    LocalFloatSet(trap, kAlert, d < kAlertReach ? 1.0f : std::fmax(0.0f, LocalFloat(trap, kAlert) - dt));
    // Fires when the distance goes from 500 or more to less than 500. The stored distance starts
    // at 0, so a player who is inside the radius from the start must leave and return first. A
    // crossing made almost straight ahead, with a side of 0.2 or less, passes without the sound.
    if (LocalFloat(trap, kPrevious) >= kHissReach && d < kHissReach && std::fabs(s) > 0.2f) {
        creature::PlayPackedAt(trap, 196, 32672 / 32, static_cast<uint32_t>(0.8f * 1023.0f), 500, 2500);
    }
    // Stored after the crossing test; storing it earlier would make both distances equal and the
    // test could not succeed.
    LocalFloatSet(trap, kPrevious, d);
    LocalFloatSet(trap, kCreak, LocalFloat(trap, kCreak) + dt);
    Vec3f player;
    player_pos_get(&player);
    float turn = LocalFloat(trap, kTurn);
    if (d < kAlertReach && s > -1.0f && s < 1.0f && player.y < trap->position.y + kNeckLength * trap->scale) {
        float turnedDistance = 0.0f;
        float turnedSide = 0.0f;
        // Measured again with the current turn added, so the side is the error that remains
        // between the neck and the player, whereas the range checks use the side from the resting
        // facing.
        PlayerHeading(trap, turn, &turnedDistance, &turnedSide);
        // The turning speed is proportional to the remaining error: a side of 0.5 gives 100
        // degrees per second and 0.1 gives 20, so the neck slows as it lines up.
        turn += turnedSide * 200.0f * dt;
        // The creak needs more than a second since the last one and a visible error. Its pitch
        // rises with the error, for example 0.95 at a side of 0.5.
        if (LocalFloat(trap, kCreak) > 1.0f && std::fabs(turnedSide) > 0.1f) {
            sfx_play_id_pitch_volume(208, std::fabs(turnedSide) * 0.1f + 0.9f, 20000);
            LocalFloatSet(trap, kCreak, 0.0f);
        }
    } else {
        turn = Approach(turn, 0.0f, 30.0f * dt);
    }
    LocalFloatSet(trap, kTurn, turn);
    switch (actor_state_get(trap)) {
        case kWatching:
            // The cone is taken from the resting facing, not from the turned neck, so turning does
            // not widen the area in which the trap can lunge.
            if (d < kSnapReach && s >= -0.8f && s <= 0.8f && std::fabs(player.y - trap->position.y) < kSnapHeight) {
                Snap(trap);
            }
            break;
        case kSnapping: {
            const SkeletalAnimPlayer* skeletal = creature::Skeletal(trap);
            const float t = skeletal != nullptr ? skel_anim_time_get(skeletal) : 1.0f;
            // The reach follows the player's present distance, growing until animation time 0.6
            // and then drawing back. At a distance of 300 it is 150 at time 0.3, 300 at 0.6 and
            // 180 at 0.8.
            LocalFloatSet(trap, kReach, d * (t < 0.6f ? t * 1.6667f : 1.0f - (t - 0.6f) * 2.0f));
            if (creature::SkelPassed(trap, 0.55f) && LocalInt(trap, kHit) == 0) {
                creature::PlayPackedAt(trap, 32, 32000 / 32, 1023, 500, 2500);
            }
            // A missing animation player ends the lunge too, otherwise the trap would stay in this
            // state. Back in watching, it can lunge again on the next update if the player is
            // still in the cone.
            if (skeletal == nullptr || creature::SkelEnded(trap)) {
                LocalIntSet(trap, kHit, 0);
                actor_state_set(trap, kWatching);
            }
            break;
        }
        default:
            break;
    }
}

void overlay8_snap_trap_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* trap = marker_get_actor(marker);
    if (trap == nullptr || actor_state_get(trap) == kTrapNew) {
        return;
    }
    SkeletalAnimPlayer* skeletal = creature::Skeletal(trap);
    // The seen word comes from the previous draw, so the neck is posed only if the marker was
    // flagged as seen then.
    if (LocalInt(trap, kSeen) != 0 && skeletal != nullptr) {
        if (BonePose* pose = skel_anim_pose(skeletal)) {
            const float turn = LocalFloat(trap, kTurn);
            const float reach = LocalFloat(trap, kReach);
            const Vec3f angles = { 0.0f, turn, 0.0f };
            float rotation[4];
            quat_from_euler_xzy(rotation, &angles);
            bone_pose_rotation_set(pose, 1, rotation);
            const float radians = turn * static_cast<float>(M_PI) / 180.0f;
            // Bone 1 moves half of the reach along the turned direction and bone 18 the whole
            // reach along its z axis. With a reach of 200 and a turn of 90 degrees, bone 1 gets
            // about 0.5 in x and bone 18 gets 1 in z.
            const float neck = reach * 0.5f / kNeckLength;
            const float base[3] = { neck * std::sin(radians), 0.0f, neck * std::cos(radians) };
            bone_pose_translation_set(pose, 1, base);
            const float head[3] = { 0.0f, 0.0f, reach / kNeckLength };
            bone_pose_translation_set(pose, 18, head);
            skel_anim_freeze(skeletal);
        }
    }
    const int32_t alert = LocalFloat(trap, kAlert) > 0.0f ? 1 : 0;
    model_draw_selector_set(3, alert);
    model_draw_selector_set(4, alert);
    actor_draw(marker, gfx, mtx, vtx);
    LocalIntSet(trap, kSeen, (marker->kindWord & MARKER_SEEN) != 0 ? 1 : 0);
}

void overlay8_idle_prop_update(ActorRecord* actor) {
    if (actor_state_get(actor) != 0) {
        return;
    }
    KeepDrawing(actor);
    creature::SkelSwitch(actor, 320, 0.0f, 1.0f);
    actor_state_set(actor, 1);
}

void overlay8_far_prop_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    // Cleared first, so that each early return below leaves the prop hidden.
    LocalIntSet(actor, kVisible, 0);
    const float reach = kFarReach * GraphicsPatches_GetDrawDistanceScale();
    Vec3f camera;
    camera_position_get(&camera);
    if (std::fabs(actor->position.x - camera.x) > reach) {
        return;
    }
    // The sign of z decides the side, with 0 counted as positive. For a prop at z 1000, a camera
    // at x 0 and z -700 hides it, while one at z -500 is still within the middle band and does
    // not.
    const bool oppositeSides = (actor->position.z < 0.0f) != (camera.z < 0.0f);
    if (oppositeSides && camera.x > -5000.0f && camera.x < 6000.0f && (camera.z < -600.0f || camera.z > 600.0f)) {
        return;
    }
    LocalIntSet(actor, kVisible, 1);
}

void overlay8_far_prop_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && LocalInt(actor, kVisible) != 0) {
        actor_draw_mode1(marker, gfx, mtx, vtx);
    }
}

bool overlay8_far_prop_visible(const ActorRecord* actor) {
    return LocalInt(actor, kVisible) != 0;
}

void overlay8_bonus_flag_prop_update(ActorRecord* actor) {
    // The flag latches the result for this map: once it is set the collection test is skipped, and
    // the visibility follows the flag on each update.
    if (!flags_map_get(kBonusFlag) && bonuspiece_is_collected(kBonusPiece)) {
        flags_map_set(kBonusFlag, 1);
    }
    actor_visibility_from_flag(actor, kBonusFlag);
}
