// "chjigsawdance": the dancing piece. Each update it takes the player's pose of the
// frame (position, facing, animation and phase, as its state says), so the piece moves
// with the dancing player's hands.
#include "core2/ch/dancepiece.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cube.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"

namespace {

enum DanceState : int32_t {
    kWaiting = 1,
    kFollowing = 2,
    kPhaseOnly = 3,
    kOwnAnimation = 4,
    kHidden = 5,
};

constexpr uint32_t kDrawnOnce = 0x400u;
// Long enough that the animator never runs on by itself between restarts.
constexpr float kHeldDuration = 1000.0f;

const ActorStateAnim kDanceAnims[] = {
    { 0, 0.0f }, { 0, 2.0f }, { 118, 1.5f }, { 118, 1.5f }, { 48, 5.0f }, { 0, 2.0f }
};

void TakePlace(ActorRecord* actor) {
    player_pos_get(&actor->position);
    actor->yaw = player_facing_get();
}

// The animator restarts at the player's phase of this frame, without blending.
void Restart(ActorRecord* actor, bool playerAnimation) {
    AnimController* animator = actor->animator;
    AnimController* player = player_anim_controller_get();
    if (animator == nullptr) {
        return;
    }
    anim_controller_blend_set(animator, 0);
    if (playerAnimation && player != nullptr) {
        anim_controller_anim_id_set(animator, anim_controller_anim_id_get(player));
    }
    anim_controller_start_phase_set(animator, player != nullptr ? anim_controller_phase_get(player) : 0.0f);
    anim_controller_duration_set(animator, kHeldDuration);
    anim_controller_start(animator);
}

void Hide(ActorRecord* actor) {
    if (actor->marker != nullptr && actor->marker->prop != nullptr) {
        actor->marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_VISIBLE);
    }
}

} // namespace

void dance_actor_command(ActorRecord* actor, int32_t command) {
    if (actor == nullptr) {
        return;
    }
    switch (command) {
        case 1:
            actor_state_play(actor, kOwnAnimation);
            break;
        case 2:
            actor_state_play(actor, kPhaseOnly);
            break;
        case 3:
            if (actor_state_get(actor) == kWaiting) {
                actor_state_play(actor, kFollowing);
                if (actor->animator != nullptr) {
                    anim_controller_mode_set(actor->animator, ANIM_MODE_ONCE);
                }
            }
            break;
        case 4:
            TakePlace(actor);
            Restart(actor, false);
            break;
        case 5:
            actor_state_play(actor, kHidden);
            Hide(actor);
            break;
        default:
            break;
    }
}

void dancepiece_update(ActorRecord* actor) {
    marker_collidable_clear(actor);
    switch (actor_state_get(actor)) {
        case kFollowing:
            TakePlace(actor);
            Restart(actor, true);
            break;
        case kPhaseOnly:
            Restart(actor, false);
            break;
        case kOwnAnimation:
            TakePlace(actor);
            Restart(actor, false);
            break;
        case kHidden:
            Hide(actor);
            break;
        default:
            break;
    }
}

// The very first draw is skipped: the piece has not taken the player's pose yet.
void dancepiece_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    if ((actor->optionWord & kDrawnOnce) == 0) {
        actor->optionWord |= kDrawnOnce;
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
}

const ActorDescriptor gSharedKind90 = {
    0x68, 0x5A, 0x35E, 1, kDanceAnims, dancepiece_update, actor_path_step, dancepiece_draw, 0, 0, 0.0f, 0
};
