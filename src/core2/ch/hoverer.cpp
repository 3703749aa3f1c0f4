// The hoverer: bobs in the air, drifts about, notices a near player, rises or sinks
// to its height and follows it; a hit stuns it for a second, a defeat bursts it into
// a coloured cloud. Its twin follows a spline path when its world's map flag calls
// it, and comes back a while after a defeat.
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// Runs two updates over one set of states, animations and effects. The roaming update steers by
// player distance and two countdown timers, while the path update is driven by map flags 3 and 4
// and keeps its own alpha fade. Height is kept in borrowed fields: velocity.x holds the base
// height, velocity.y the bob speed, velocity.z the bob offset and fadeDuration the height the base
// moves towards. The one-time setup must come before the state code, because it fills these fields
// or picks the first path state. Hits and defeats arrive through marker callbacks, which change
// the state or timer that the next update reads.
enum HovererState : int32_t { kHovering = 1, kNoticing, kFollowing, kDrifting, kTurningBack, kDefeated };

constexpr int32_t kHoverTimer = 0;
constexpr int32_t kDriftTimer = 1;
// Top bit of animWord, set when map flag 4 ends the path flight. It has to last through the fade,
// where it selects removal instead of another round.
constexpr uint32_t kSentAway = 0x80000000u;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kPathMap = 36;
constexpr int32_t kPathPiece = 98;

float TargetBase(const ActorRecord* actor) {
    return actor->fadeDuration;
}

void StartAt(ActorRecord* actor, int32_t state, bool loop) {
    actor_state_play_at(actor, state, 0.01f, 1);
    if (loop) {
        actor_anim_mode_loop(actor);
    } else {
        actor_anim_mode_once(actor);
    }
}

bool PlayerNear(const ActorRecord* actor) {
    return actor_player_within_active(actor, 600.0f * actor->scale) && actor_player_in_volume(actor);
}

void Hum(const ActorRecord* actor) {
    const float s = actor->scale;
    sfx_play_at(1012, rand_range(1.0f, 1.2f), 32000, &actor->position, 400.0f * s, 1800.0f * s);
}

// Moves the base towards its target by at most one scale unit per call, then adds a spring-like
// offset. The step is per call and not scaled by frame time.
void Bob(ActorRecord* actor) {
    const float s = actor->scale;
    float& base = actor->velocity.x;
    float& speed = actor->velocity.y;
    float& offset = actor->velocity.z;
    if (base < TargetBase(actor)) {
        base = std::min(TargetBase(actor), base + s);
    } else {
        base = std::max(TargetBase(actor), base - s);
    }
    // The pull is towards offset zero, so the motion keeps swinging. At scale 1 the starting speed
    // 2 gives offsets 1.9, 3.7, 5.4 and so on, peaking near 19 before it turns down.
    speed += offset >= 0.0f ? -0.1f * s : 0.1f * s;
    offset += speed;
    actor->position.y = base + offset;
}

void HoverAgain(ActorRecord* actor) {
    StartAt(actor, kHovering, true);
    LocalFloatSet(actor, kHoverTimer, rand_range(1.0f, 4.5f));
}

void TurnToPlayer(ActorRecord* actor, float rate) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, rate);
}

// Stores the remaining time before testing it, so the word may end below zero. Callers must set it
// again on entering the state that uses it.
bool CountDown(ActorRecord* actor, int32_t word) {
    const float left = LocalFloat(actor, word) - frametime_delta();
    LocalFloatSet(actor, word, left);
    return left <= 0.0f;
}

// Chases without calling Bob, so the bob offset stays frozen until hovering resumes.
void Following(ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    const float limit = 2.0f * actor->scale;
    const float rise = std::clamp(player.y - actor->position.y, -limit, limit);
    // Position, base and target move by the same amount. That keeps position equal to base plus
    // offset, so the next Bob carries on from here without a jump.
    actor->position.y += rise;
    actor->velocity.x += rise;
    actor->fadeDuration += rise;
    if (game_frame_count_masked(63) == 7 && rand_unit() < 0.7f) {
        Hum(actor);
    }
    // Set before the distance test, so even when the player is lost the target yaw points at them,
    // and the next drift picks its random heading around it.
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    if (!PlayerNear(actor)) {
        HoverAgain(actor);
        return;
    }
    actor_yaw_approach(actor, 5.0f);
    if (actor_movement_step(actor, 6) != 0 && actor_yaw_at_target(actor)) {
        HoverAgain(actor);
    }
}

void HovererStates(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kHovering:
            Bob(actor);
            if (PlayerNear(actor)) {
                StartAt(actor, kNoticing, false);
                actor->speed = 1.0f;
                Hum(actor);
            } else if (CountDown(actor, kHoverTimer)) {
                StartAt(actor, kDrifting, true);
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 10, 30);
                actor->speed = 4.0f;
                LocalFloatSet(actor, kDriftTimer, rand_range(2.0f, 4.5f));
            }
            break;
        case kNoticing:
            TurnToPlayer(actor, 4.0f);
            actor_movement_step(actor, 6);
            if (actor_anim_crossed(actor, 0.99f)) {
                StartAt(actor, kFollowing, true);
                // The flag is read only at this moment, so changing it during a chase has no
                // effect until the next notice. With it set, the hoverer turns and matches height
                // at speed 0.
                actor->speed = flags_global_get(kParadeFlag) ? 0.0f : 12.0f;
                Hum(actor);
            }
            break;
        case kFollowing:
            Following(actor);
            break;
        case kDrifting:
            Bob(actor);
            actor_yaw_approach(actor, 2.0f);
            // A nonzero movement result counts only once the yaw has reached its target, so a turn
            // still in progress is not cut short.
            if (actor_movement_step(actor, 6) != 0 && actor_yaw_at_target(actor)) {
                StartAt(actor, kTurningBack, true);
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 225, 135);
            } else if (CountDown(actor, kDriftTimer)) {
                HoverAgain(actor);
            }
            break;
        case kTurningBack:
            Bob(actor);
            actor_yaw_approach(actor, 3.0f);
            if (actor_yaw_at_target(actor)) {
                HoverAgain(actor);
            }
            break;
        default:
            break;
    }
}

void ColourCloud(const ActorRecord* actor, int32_t r, int32_t g, int32_t b) {
    const float s = actor->scale;
    const ModelCloud cloud = { 8,
                               1792,
                               { r, g, b },
                               { -100.0f * s, 20.0f * s, -100.0f * s },
                               { 100.0f * s, 200.0f * s, 100.0f * s },
                               -10.0f * s,
                               { -100.0f * s, -20.0f * s, -100.0f * s },
                               { 100.0f * s, 100.0f * s, 100.0f * s },
                               { 0.4f * s, 0.6f * s },
                               { s, 1.4f * s },
                               { 1.0f, 1.4f },
                               0.01f,
                               16 };
    ModelCloudSpawn(cloud, actor->position);
}

void Burst(ActorRecord* actor) {
    const float s = actor->scale;
    sfx_play_at(289, 1.3f, 32000, &actor->position, 400.0f * s, 1800.0f * s);
    sfx_play_at(48, 1.0f, 32000, &actor->position, 400.0f * s, 1800.0f * s);
    StartAt(actor, kDefeated, false);
    // Stops further collisions with a hoverer that is already bursting.
    marker_collidable_clear(actor);
}

// Sets the stun to one second instead of adding to it, so a second hit restarts the pause. Only
// hoverer_update reads this timer; the path update ignores it.
void HovererHit(ActorMarker* marker, ActorMarker*, int32_t) {
    marker_get_actor(marker)->kindFloat = 1.0f;
}

void HovererDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    Burst(actor);
    actor_fade_out_start(actor);
    ColourCloud(actor, 70, 254, 70);
}

// Starts no actor fade, because the defeated state of the path update lowers the alpha itself and
// may need the actor again.
void PathDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    Burst(actor);
    ColourCloud(actor, 254, 70, 254);
}

// Keeps the marker's first collision callback and replaces the other two, with the defeat handler
// chosen by the calling update.
void SetUpOnce(ActorRecord* actor, MarkerCollisionFn defeat) {
    actor->miscWord |= ACTOR_MISC_ONCE;
    marker_collision_callbacks_set(actor->marker, actor->marker->collision0, HovererHit, defeat);
    if (actor->marker->prop != nullptr) {
        actor->marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
    }
    actor->marker->slotWord |= MARKER_COLLIDABLE;
}

} // namespace

void hoverer_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        SetUpOnce(actor, HovererDefeat);
        const float s = actor->scale;
        actor->kindFloat = 0.0f;
        actor->velocity.z = 0.0f;
        // Base and target start equal, 100 scaled units above the spawn point. Spawned at y 50
        // with scale 1, the base is 150 and the first Bob places it at 151.9.
        actor->fadeDuration = actor->position.y + 100.0f * s;
        actor->velocity.x = actor->fadeDuration;
        actor->velocity.y = 2.0f * s;
        LocalFloatSet(actor, kHoverTimer, rand_range(1.0f, 4.5f));
        if (actor->animator != nullptr) {
            anim_controller_blend_time_set(actor->animator, 0.8f);
        }
    }
    // While stunned the whole state step is skipped, which freezes the bob, the turning and both
    // countdowns.
    if (actor->kindFloat > dt) {
        actor->kindFloat -= dt;
        return;
    }
    HovererStates(actor);
}

void hoverer_path_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        SetUpOnce(actor, PathDefeat);
        // Drops requests left over from before this actor existed, so they can't launch or dismiss
        // it on its first update.
        flags_map_set(3, 0);
        flags_map_set(4, 0);
        if (map_current_id() != kPathMap) {
            StartAt(actor, kFollowing, true);
            actor_alpha_set(actor, 255);
        } else if (puzzlepiece_is_known(kPathPiece) || puzzlepiece_is_collected(kPathPiece)) {
            actor_remove(actor->marker);
            return;
        } else {
            // On the path map it waits unseen at alpha 0 until flag 3 launches it; on other maps
            // it starts flying at once, fully opaque.
            StartAt(actor, kHovering, true);
            actor_alpha_set(actor, 0);
        }
    }
    switch (actor_state_get(actor)) {
        case kHovering:
            marker_collidable_clear(actor);
            // Flag 4 is tested first, so when both are set the actor is removed and not launched.
            if (flags_map_clear_bit(4)) {
                actor_remove(actor->marker);
            } else if (flags_map_clear_bit(3)) {
                StartAt(actor, kFollowing, true);
            }
            break;
        case kFollowing: {
            actor->drawWord |= ACTOR_DRAWN;
            actor->marker->slotWord |= MARKER_COLLIDABLE;
            if (flags_map_clear_bit(4)) {
                actor->animWord |= kSentAway;
                PathDefeat(actor->marker, nullptr, 0);
                break;
            }
            const uint32_t alpha = actor_alpha_get(actor);
            // Fades in before it moves. From alpha 0 it takes 25 updates to reach 250, then the
            // next one sets 255 and takes the first path step. The bound 246 keeps the sum within
            // 255, as 245 plus 10 fits exactly.
            if (alpha < 246) {
                actor_alpha_set(actor, alpha + 10);
            } else {
                actor_alpha_set(actor, 255);
                actor_path_step(actor);
            }
            if (game_frame_count_masked(63) == 7 && rand_unit() < 0.7f) {
                Hum(actor);
            }
            break;
        }
        case kDefeated: {
            const uint32_t alpha = actor_alpha_get(actor);
            // From 255 the alpha drops by 7 for 21 updates to 108, and the following update
            // finishes the fade. A defeat early in the fade-in, at 111 or less, gets here
            // directly.
            if (alpha > 111) {
                actor_alpha_set(actor, alpha - 7);
                break;
            }
            actor_alpha_set(actor, 0);
            actor->drawWord &= ~ACTOR_DRAWN;
            // Progress is reset and stepped once while the actor is hidden, so it is already back
            // near the path's start when it shows again.
            actor->pathProgress = 0.0f;
            actor_path_step(actor);
            if (actor->animWord & kSentAway) {
                actor_remove(actor->marker);
            } else {
                StartAt(actor, kHovering, true);
                // Raises flag 3 after 5 to 10 seconds, the same flag the waiting state consumes to
                // launch.
                delay_map_flag_set(rand_range(5.0f, 10.0f), 3);
            }
            break;
        }
        default:
            break;
    }
}

namespace {

// Indexed by HovererState, with an empty entry for the unused state 0. A new state needs an entry
// at its own position.
const ActorStateAnim kHovererAnims[] = { { 0, 0.0f },   { 158, 2.0f }, { 159, 1.5f }, { 172, 1.0f },
                                         { 158, 2.0f }, { 158, 2.0f }, { 683, 1.0f } };

} // namespace

const ActorDescriptor gSharedKind202 = {
    0x99, 0xCA, 0x3CB, 1, kHovererAnims, hoverer_update, actor_path_step, actor_draw, 6500, 0, 0.9f, 0
};
const ActorDescriptor gPathHoverer = {
    0x296, 0x3C1, 0x564, 1, kHovererAnims, hoverer_update, hoverer_path_update, actor_draw, 6500, 0, 0.9f, 0
};
