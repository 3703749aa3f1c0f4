// The mansion's small props built on the shared breakable set-up: three toppling
// props that fall over, bounce twice and fade when hit while the player stands in
// their zone; a linked pair of breakables (breaking one removes the other); a
// breakable absent while hidden item 6 is held; plain collectibles; and the flag prop
// shown while map flag 0 is set.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"

#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/breakables.h"
#include "core2/fx/bursts.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapmodel.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <algorithm>

using namespace mansion;

namespace {

// Moves and draws the toppling props and decides when the other small props stay or go. The topple
// update installs the zone filter, runs the shared set-up, clears the landing flag and then
// advances the fall through overlay3_topple_step. That step keeps its speed in a local word and
// its bounce count in the substate, and raises the landing flag that the draw turns into dust. The
// other updates hand their work to shared helpers after at most a flag or item test.
constexpr int32_t kToppling = 4;
constexpr int32_t kFading = 5;
constexpr int32_t kRollingKind = 159;

// Local word: the vertical speed; the landing flag of the draw.
constexpr int32_t kLocalSpeed = 0;
constexpr int32_t kLocalLanded = 1;

// Ties a marker kind to the rectangle, in x and z, where the player must stand for that prop to be
// hit. Height plays no part.
struct Zone {
    int32_t kind;
    float x0, x1, z0, z1;
};
constexpr Zone kZones[] = {
    { 159, -335.0f, -200.0f, -2730.0f, -2400.0f },
    { 160, -2915.0f, -2584.0f, -500.0f, -355.0f },
    { 255, 5470.0f, 5920.0f, -850.0f, -780.0f },
};

// Steps, rises and gravity apply per update and are not scaled by frame time, so the fall depends
// on the update rate.
constexpr float kSideStep = 19.0f;
constexpr float kGravity = 8.0f;
constexpr float kFirstRise = 71.0f;
constexpr float kSecondRise = 38.0f;
constexpr float kThirdRise = 11.0f;
constexpr float kGroundProbe = 400.0f;
constexpr float kGroundLift = 6.0f;
constexpr float kTiltStep = 4.5f;
constexpr float kMostTilt = 90.0f;
constexpr int32_t kLinkedFlag = 46;
constexpr int32_t kHiddenItem = 6;

float* Axis(Vec3f& v, int32_t axis) {
    return axis == 0 ? &v.x : (axis == 1 ? &v.y : &v.z);
}

void Landed(ActorRecord* actor) {
    sfx_play_at(130, rand_range(0.93f, 1.07f), 32760, &actor->position, 100.0f, 900.0f);
    actor->local[kLocalLanded] = 1;
}

} // namespace

// Lets a collision through only when the player is strictly inside the rectangle of the prop's own
// kind. For kind 159, a player at x -250, z -2500 passes, while x -200 is already outside. A kind
// missing from the table never passes.
bool overlay3_topple_zone_filter(ActorMarker* marker, ActorMarker*) {
    Vec3f player;
    player_pos_get(&player);
    const int32_t kind = marker_kind_get(marker);
    for (const Zone& zone : kZones) {
        if (zone.kind == kind) {
            return player.x > zone.x0 && player.x < zone.x1 && player.z > zone.z0 && player.z < zone.z1;
        }
    }
    return false;
}

// Advances the fall by one update and returns the new tilt, which grows by 4.5 up to 90, so 20
// updates from upright. The caller chooses the axis and stores the angle as roll or pitch.
float overlay3_topple_step(ActorRecord* actor, int32_t axis, int32_t direction, float angle) {
    float speed = LocalFloat(actor, kLocalSpeed);
    // Substate 0 means the fall has not begun. From then on the substate is 1, 2 or 3, the flight
    // in progress.
    if (SubState(actor) == 0) {
        speed = kFirstRise;
        SubStateSet(actor, 1);
    }
    const Vec3f before = actor->position;
    *Axis(actor->position, axis) += kSideStep * static_cast<float>(direction);
    actor->position.y += speed;
    speed -= kGravity;
    // Ground is sought only while falling. The first flight goes 71, 63, 55 and so on, so the
    // speed first drops below 0 on the ninth update (71 - 72 = -1), after a rise of 351.
    if (speed < 0.0f) {
        Vec3f end = { actor->position.x, actor->position.y - kGroundProbe, actor->position.z };
        Vec3f normal;
        // The line starts at the position before the move, so a fast drop cannot skip the floor.
        // It reaches 400 below the prop, and the hit counts as a landing only when the ground is
        // level with the prop or above it.
        if (mapmodel_collision_line(&before, &end, &normal, 0) != nullptr && end.y >= actor->position.y) {
            actor->position.y = end.y + kGroundLift;
            switch (SubState(actor)) {
                case 1:
                    speed = kSecondRise;
                    SubStateSet(actor, 2);
                    break;
                case 2:
                    speed = kThirdRise;
                    SubStateSet(actor, 3);
                    break;
                // The third landing ends the movement; the two before it restart the rise with 38
                // and then 11.
                default:
                    actor_state_play(actor, kFading);
                    break;
            }
            Landed(actor);
        }
    }
    LocalFloatSet(actor, kLocalSpeed, speed);
    return std::min(angle + kTiltStep, kMostTilt);
}

void overlay3_topple_update(ActorRecord* actor) {
    marker_collision_filter_set(actor->marker, overlay3_topple_zone_filter);
    actor_setup_collectible(actor);
    // Cleared on each update before the step can set it, so a landing is seen by the draw for one
    // update only.
    actor->local[kLocalLanded] = 0;
    switch (actor_state_get(actor)) {
        case kToppling:
            // Kind 159 moves towards negative x and rolls; the other kinds move towards positive z
            // and pitch.
            if (marker_kind_get(actor->marker) == kRollingKind) {
                actor->roll = overlay3_topple_step(actor, 0, -1, actor->roll);
            } else {
                actor->pitch = overlay3_topple_step(actor, 2, 1, actor->pitch);
            }
            break;
        case kFading:
            actor_fade_out_start(actor);
            break;
        default:
            break;
    }
}

void overlay3_topple_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw_mode1(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || actor->local[kLocalLanded] == 0) {
        return;
    }
    Vec3f a, b;
    actor_node_position(actor, 5, &a);
    actor_node_position(actor, 6, &b);
    static constexpr int32_t kGrey[4] = { 135, 135, 135, 180 };
    // Each puff takes separate random fractions for x and z, so the eight spread over the
    // rectangle spanned by the two nodes, not just the line between them. The height is that of
    // node 5.
    for (int32_t puff = 0; puff < 8; puff++) {
        const Vec3f at = { a.x + (b.x - a.x) * rand_range(0.0f, 1.0f), a.y, a.z + (b.z - a.z) * rand_range(0.0f, 1.0f) };
        const Vec3f drift = { 0.0f, rand_range(5.0f, 20.0f), 0.0f };
        fx_burst_spawn(&at, &drift, kGrey, true, 0.3f, 50.0f, 180, rand_int_range(130, 200), 0);
    }
}

void overlay3_flag46_breakable_update(ActorRecord* actor) {
    actor_setup_collectible(actor);
    FirstFrame(actor);
    // Tested on every update, so the prop goes as soon as the level flag is set, whichever prop or
    // event set it.
    if (flags_level_get(kLinkedFlag)) {
        actor_remove(actor->marker);
    }
}

void overlay3_secret_item_prop_update(ActorRecord* actor) {
    // A prop whose once bit is already set stays, even if the item is gained later; the item
    // removes only a prop without that bit.
    if ((actor->miscWord & ACTOR_MISC_ONCE) != 0 || !secretitem_has(kHiddenItem, 1)) {
        actor_setup_collectible(actor);
    } else {
        actor_remove(actor->marker);
    }
}

void overlay3_collectible_update(ActorRecord* actor) {
    actor_setup_collectible_default(actor);
}

void overlay3_flag_prop_update(ActorRecord* actor) {
    actor_visibility_from_flag(actor, 0);
}
