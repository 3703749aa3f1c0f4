// The stirring creature: an ambient creature that wakes while the player is near
// (inside 700) and settles again only beyond 800.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/util/rand.h"
#include "core2/anim/skelanim.h"

#include <cmath>

namespace {

constexpr int32_t kSettled = 1;
constexpr int32_t kStirring = 2;
constexpr int32_t kSettledAnim = 348;
constexpr int32_t kStirringAnim = 349;
constexpr float kBlend = 0.5f;
constexpr float kDuration = 1.0f;
constexpr float kWakeDistance = 700.0f;
constexpr float kSettleDistance = 800.0f;

// Ties two sounds to points 0.13 and 0.8 of the stirring animation, so they repeat with it.
void Rustle(ActorRecord* actor) {
    if (stirring_anim_passed(actor, 0.13f)) {
        sfx_play_at_no_water(106, rand_range(0.9f, 1.0f), 14000, &actor->position, 500.0f, 1000.0f);
    }
    if (stirring_anim_passed(actor, 0.8f)) {
        sfx_play_at(2, rand_range(0.9f, 1.1f), static_cast<int32_t>(rand_range(10000.0f, 14000.0f)), &actor->position,
                    500.0f, 1000.0f);
    }
}

} // namespace

// The state is set even when the actor has no skeletal player, so waking and settling go on
// without an animation.
void stirring_anim_play(ActorRecord* actor, int32_t animId, int32_t state) {
    if (auto* player = static_cast<SkeletalAnimPlayer*>(actor->skeletal)) {
        skel_anim_switch(player, animId, kBlend, kDuration);
    }
    actor_state_set(actor, state);
}

// Without a skeletal player no point counts as passed, which keeps Rustle silent.
bool stirring_anim_passed(const ActorRecord* actor, float time) {
    const auto* player = static_cast<const SkeletalAnimPlayer*>(actor->skeletal);
    return player != nullptr && skel_anim_passed(player, time);
}

void stirring_update(ActorRecord* actor) {
    // This must run once: the placed yaw moves into roll and yaw becomes 0, so a second pass would
    // overwrite roll with 0.
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= ACTOR_MISC_ONCE;
        actor->roll = actor->yaw;
        actor->yaw = 0.0f;
        stirring_anim_play(actor, kSettledAnim, kSettled);
    }
    const float distance = std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
    // The gap between the two distances stops flickering at the border. At 750 a settled creature
    // stays settled and a stirring one keeps stirring.
    if (actor_state_get(actor) == kSettled && distance < kWakeDistance) {
        stirring_anim_play(actor, kStirringAnim, kStirring);
    }
    // The state is read again, so a creature woken just above already gets its sound check in the
    // same update.
    if (actor_state_get(actor) == kStirring) {
        Rustle(actor);
        if (distance > kSettleDistance) {
            stirring_anim_play(actor, kSettledAnim, kSettled);
        }
    }
}

const ActorDescriptor gSharedKind650 = {
    423, 0x28A, 1074, 0, nullptr, stirring_update, nullptr, actor_draw, 0, 0, 0.0f, 0
};
