/*
 * Keeps one marker pointer and a flag: carry_actor_set raises the flag and carry_frame_update
 * lowers it, so the pointer outlives an update only if a set call came since the one before.
 */
#include "core1/carry.h"

#include "core1/math_trig.h"
#include "core2/actor/actor.h"
#include "core2/zv/player.h"

namespace {

ActorMarker* sCarried;
bool sCarriedThisFrame;

} // namespace

void carry_actor_set(ActorMarker* marker) {
    sCarried = marker;
    carry_place_actor();
    sCarriedThisFrame = true;
}

ActorMarker* carry_actor_get(void) {
    return sCarried;
}

void carry_clear(void) {
    sCarried = nullptr;
}

void carry_reset(void) {
    sCarried = nullptr;
    sCarriedThisFrame = false;
}

void carry_place_actor(void) {
    ActorRecord* actor = sCarried != nullptr ? marker_get_actor(sCarried) : nullptr;
    // A held marker whose actor lacks ACTOR_FLAG_CARRIED stays held but is not moved, so the flag
    // decides whether the player's position overwrites the actor's.
    if (actor == nullptr || (actor_flag_word_get(actor) & ACTOR_FLAG_CARRIED) == 0) {
        return;
    }
    Vec3f point;
    player_node_pos(&point);
    actor_position_set(actor, &point);
    Vec3f rotation;
    player_rotation_get(&rotation);
    actor_yaw_set(actor, math_angle_wrap_360(rotation.y));
}

void carry_frame_update(void) {
    if (sCarried == nullptr) {
        return;
    }
    if (sCarriedThisFrame) {
        carry_place_actor();
        sCarriedThisFrame = false;
    } else {
        sCarried = nullptr;
    }
}
