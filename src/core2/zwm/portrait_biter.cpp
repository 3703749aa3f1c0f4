// The portrait biter: a biting enemy hiding in a wall portrait that it hangs itself
// (one of six portrait kinds, chosen by its spawn number). When the player comes near
// it peeks, then lunges out of the picture and bites; hit, it bursts into debris and
// stays dead.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"

#include <cmath>

using namespace mansion;

namespace {

// Runs two linked actors: a biter with its own state machine, and the picture hung in front of it.
// On its first update the biter queues SpawnPortrait, which creates the picture and keeps its
// marker in partnerMarker; Enter looks that marker up again to burst the picture as a bite begins.
// The collision callback Hit only moves the biter to kHit, and its next update turns that into
// debris and kDead. The picture has its own update, which puts the intact look back once the burst
// animation ends.
enum BiterState {
    kNew = 0,
    kHidden = 1,
    kAlert = 2,
    kAboutToLunge = 3,
    kBiting = 4,
    kHit = 5,
    kDead = 6,
};

// The marker switches to kBitingKind when a lunge starts and returns to kHarmlessKind at 0.56 of
// the bite animation, so the last part of the bite no longer carries the biting kind.
constexpr int32_t kHarmlessKind = 465;
constexpr int32_t kBitingKind = 596;
constexpr int32_t kBiteAnim = 574;
constexpr float kBiteDuration = 2.5f;
// These three distances are multiplied by the actor's scale. The gap between kNear and kGone stops
// the biter flickering between states: at scale 1 it wakes below 400, stays alert at 450 and hides
// again only beyond 500.
constexpr float kNear = 400.0f;
constexpr float kLunge = 300.0f;
constexpr float kGone = 500.0f;
constexpr float kLungeDelay = 0.2f;
// The burst lasts 0.55 seconds longer than the bite. The next lunge starts at least 0.5 + 0.2 =
// 0.7 seconds after a bite ends, which gives the picture time to become whole first.
constexpr float kBurstDuration = 3.05f;
constexpr int32_t kIntactPicture = 2;
constexpr int32_t kBurstingPicture = 1;

// Local word: the timer (seconds).
constexpr int32_t kLocalTimer = 0;

// The number is packed in the option bits that the radius constants select, so it is shifted down
// before it is masked.
int32_t SpawnNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

float PlayerDistance(const ActorRecord* actor) {
    return std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
}

void Peek(ActorRecord* actor) {
    sfx_play_packed_at(creature::Packed(1007, 32672 / 32, 921), &actor->position, 0);
}

// Back in the picture, posed at the end of the bite.
void ResetPose(ActorRecord* actor) {
    creature::MarkerKindSet(actor->marker, kHarmlessKind);
    creature::SkelSwitch(actor, kBiteAnim, 0.0f, kBiteDuration);
    if (SkeletalAnimPlayer* player = creature::Skeletal(actor)) {
        skel_anim_time_set(player, 0.99f);
    }
    creature::SkelMode(actor, 4);
    // Reads the state still in force, so callers must reset the pose before storing the new state.
    // After a bite this gives a pause of 0.5 to 1 second before the next lunge; from another state
    // the timer is 0 and a lunge may follow at once.
    LocalFloatSet(actor, kLocalTimer, actor_state_get(actor) == kBiting ? rand_range(0.5f, 1.0f) : 0.0f);
}

// The live portrait the biter hung; a record restored on a later visit may name one
// that is gone, so the marker is only compared, never followed.
ActorRecord* Portrait(const ActorRecord* biter) {
    // A null partnerMarker ends the loop before the first slot. Actors already waiting for removal
    // are passed over, so a picture on its way out counts as gone.
    for (int32_t slot = 0; biter->partnerMarker != nullptr && slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && !actor_removal_pending(actor) && actor->marker == biter->partnerMarker) {
            return actor;
        }
    }
    return nullptr;
}

// Does the entry work of a state and then stores it. States without a case, such as kDead, are
// stored with no further effect.
void Enter(ActorRecord* actor, int32_t state) {
    const int32_t old = actor_state_get(actor);
    switch (state) {
        case kHidden:
            ResetPose(actor);
            break;
        case kAlert:
            ResetPose(actor);
            // The peek sound belongs to waking up only; an alert that follows a bite stays silent.
            if (old == kHidden) {
                Peek(actor);
            }
            break;
        case kAboutToLunge:
            LocalFloatSet(actor, kLocalTimer, kLungeDelay);
            break;
        case kBiting:
            creature::MarkerKindSet(actor->marker, kBitingKind);
            creature::SkelSwitch(actor, kBiteAnim, 0.0f, kBiteDuration);
            creature::SkelMode(actor, 2);
            // Without a live picture the bite still runs, just with nothing to burst.
            if (ActorRecord* portrait = Portrait(actor)) {
                overlay3_portrait_burst(portrait->marker, kBurstDuration);
            }
            sfx_play_packed_at(creature::Packed(1007, 24992 / 32, 1125), &actor->position, 0);
            sfx_play_packed_at(creature::Packed(1007, 24992 / 32, 1125), &actor->position, 0);
            break;
        case kHit:
            sfx_play_id(30);
            marker_collidable_clear(actor);
            break;
        default:
            break;
    }
    // Stored last because ResetPose, called above, still needs to read the old state.
    actor_state_set(actor, state);
}

void Touch(ActorMarker*, ActorMarker*, int32_t) {
    sfx_play_id(30);
}

// Ignores a biter that is already hit or dead, so a second contact cannot restart the death. The
// sound and debris of the burst are left to the kHit case of the update.
void Hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || actor_state_get(actor) >= kHit) {
        return;
    }
    creature::MarkerKindSet(marker, kHarmlessKind);
    Enter(actor, kHit);
}

// Runs from the spawn queue with the biter's marker packed in the word. The actor is looked up
// again here because it may be gone by the time the queue is served.
void SpawnPortrait(uintptr_t word) {
    ActorMarker* marker = reinterpret_cast<ActorMarker*>(word);
    ActorRecord* biter = marker_get_actor(marker);
    if (biter == nullptr) {
        return;
    }
    ActorRecord* portrait = actor_spawn_at(overlay3_portrait_kind(SpawnNumber(biter)), &biter->position,
                                           static_cast<int32_t>(biter->yaw));
    if (portrait == nullptr) {
        return;
    }
    portrait->yaw = biter->yaw;
    biter->partnerMarker = portrait->marker;
    // The picture must not persist: the biter hangs a new one on its first update, and a saved
    // copy would leave two in the same place.
    portrait->stateWord &= ~ACTOR_PERSISTENT;
}

void Debris(ActorRecord* actor) {
    Vec3f a, b;
    actor_node_position(actor, 5, &a);
    actor_node_position(actor, 6, &b);
    overlay3_portrait_biter_debris(&a, 1, 1315);
    overlay3_portrait_biter_debris(&a, 1, 1316);
    overlay3_portrait_biter_debris(&b, 6, 1317);
    const creature::ModelCloud smoke = {
        2,      1792,         { 180, 255, 140 }, { -50.0f, -50.0f, -50.0f }, { 50.0f, 50.0f, 50.0f }, -600.0f,
        { -150.0f, 250.0f, -150.0f }, { 150.0f, 300.0f, 150.0f }, { 0.2f, 0.4f }, { 1.8f, 2.8f },
        { 0.7f, 1.2f }, 0.01f, 0,
    };
    creature::ModelCloudSpawn(smoke, a);
    creature::ModelCloudSpawn(smoke, b);
}

} // namespace

// Spawn numbers 51 to 55 give kinds 900 to 904 (849 + 51 = 900); any other number falls back to
// 898.
int32_t overlay3_portrait_kind(int32_t spawnNumber) {
    return spawnNumber >= 51 && spawnNumber <= 55 ? 849 + spawnNumber : 898;
}

void overlay3_portrait_biter_debris(const Vec3f* point, int32_t count, int32_t sprite) {
    const creature::SpriteBurst burst = {
        sprite, count, -1200.0f, { 1.0f, 1.0f }, 600.0f, { -90.0f, 300.0f, -90.0f }, { 90.0f, 660.0f, 90.0f },
    };
    creature::SpriteBurstSpawn(burst, *point);
}

void overlay3_portrait_biter_update(ActorRecord* actor) {
    const float dt = FrameStep();
    const float s = actor->scale;
    if (FirstFrame(actor)) {
        marker_collision_callbacks_set(actor->marker, nullptr, Touch, Hit);
        spawnqueue_add1(SpawnPortrait, reinterpret_cast<uintptr_t>(actor->marker));
        // A restored biter that was hit or dead goes straight to kDead, without repeating the
        // sound or the debris. Any other saved state starts over as hidden.
        Enter(actor, actor_state_get(actor) >= kHit ? kDead : kHidden);
    }
    // Collision follows the state held at the start of the update, so it comes on one update after
    // the lunge begins and goes off one update after the bite ends.
    if (actor_state_get(actor) == kBiting) {
        marker_collidable_set(actor);
    } else {
        marker_collidable_clear(actor);
    }
    const float d = PlayerDistance(actor);
    switch (actor_state_get(actor)) {
        case kHidden:
            if (d < kNear * s) {
                Enter(actor, kAlert);
            }
            break;
        case kAlert: {
            const float timer = LocalFloat(actor, kLocalTimer);
            // While the pause runs, distance is not looked at: a player who leaves or comes closer
            // is noticed only when the timer has run out.
            if (timer > 0.0f) {
                LocalFloatSet(actor, kLocalTimer, timer - dt);
            } else if (d < kLunge * s) {
                Enter(actor, kAboutToLunge);
            } else if (d > kGone * s) {
                Enter(actor, kHidden);
            }
            break;
        }
        case kAboutToLunge: {
            const float timer = LocalFloat(actor, kLocalTimer) - dt;
            LocalFloatSet(actor, kLocalTimer, timer);
            if (timer <= 0.0f) {
                Enter(actor, kBiting);
            }
            break;
        }
        case kBiting:
            // The marks are fractions of the 2.5 second animation: 0.56 falls at about 1.4
            // seconds, and the three sounds below at about 0.28, 0.8 and 1.33 seconds.
            if (creature::SkelPassed(actor, 0.56f)) {
                creature::MarkerKindSet(actor->marker, kHarmlessKind);
            }
            if (creature::SkelPassed(actor, 0.5f)) {
                sfx_play_packed_at(creature::Packed(2, 32000 / 32, 921), &actor->position, 0);
            }
            if (creature::SkelPassed(actor, 0.11f) || creature::SkelPassed(actor, 0.32f) ||
                creature::SkelPassed(actor, 0.53f)) {
                sfx_play_id_pitch_volume(109, rand_range(0.95f, 1.05f), 32000);
            }
            if (creature::SkelPassed(actor, 0.9f)) {
                sfx_play_id(2);
            }
            if (creature::SkelEnded(actor)) {
                // The pose is reset while the state is still kBiting, which is what selects the
                // random pause; swapping these two lines would allow an immediate new lunge.
                ResetPose(actor);
                actor_state_set(actor, kAlert);
            }
            break;
        // Lasts a single update. Debris is placed at model nodes, so it is made only when the
        // marker is flagged as seen.
        case kHit:
            sfx_play_id(215);
            if (actor->marker->kindWord & MARKER_SEEN) {
                Debris(actor);
            }
            creature::MarkerKindSet(actor->marker, kHarmlessKind);
            actor_state_set(actor, kDead);
            break;
        default:
            break;
    }
}

// Draws the biter only while it is about to lunge, biting or just hit. In the other states the
// picture alone is visible, and a missing actor counts as kNew and draws nothing.
void overlay3_portrait_biter_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor != nullptr ? actor_state_get(actor) : kNew;
    if (state == kAboutToLunge || state == kBiting || state == kHit) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

void overlay3_portrait_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        KeepDrawing(actor, true);
        marker_collidable_clear(actor);
        SubStateSet(actor, kIntactPicture);
    }
    switch (actor_state_get(actor)) {
        case 1:
            creature::PhaseSet(actor, 0.0f);
            break;
        case 2:
            // The animation starts at 0.001 and plays once, so crossing 0.999 marks its end; the
            // picture then returns to state 1, where the phase is held at 0.
            if (actor_anim_crossed(actor, 0.999f)) {
                actor_state_play_at(actor, 1, 0.001f, 0);
                actor_anim_mode_once(actor);
                SubStateSet(actor, kIntactPicture);
            }
            break;
        default:
            break;
    }
}

void overlay3_portrait_burst(ActorMarker* marker, float duration) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    actor_state_play_at(actor, 2, 0.001f, 1);
    actor_anim_mode_once(actor);
    creature::DurationSet(actor, duration);
    SubStateSet(actor, kBurstingPicture);
    sfx_play_packed_at(creature::Packed(297, 32000 / 32, 1023), &actor->position, 1000u | (2000u << 16));
}

void overlay3_portrait_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (const ActorRecord* actor = marker_get_actor(marker)) {
        // The substate picks the model part drawn: 2 for the whole picture, 1 for the bursting
        // one.
        model_draw_selector_set(3, SubState(actor));
    }
    actor_draw(marker, gfx, mtx, vtx);
}
