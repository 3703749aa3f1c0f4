// The seasons world's shared steps: skeletal animation, timed sound lists, the side
// value toward the player and the season of a map.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core1/vec3.h"
#include "core2/util/rand.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/state/frametime.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

#include <cmath>

namespace wood {

// Does nothing for an actor without a skeletal player. The mode is applied after the switch, so it
// lands on the new animation.
void Anim(ActorRecord* actor, int32_t anim, float blend, float duration, int32_t mode) {
    if (SkeletalAnimPlayer* player = Skel(actor)) {
        skel_anim_switch(player, anim, blend, duration);
        if (mode != 0) {
            skel_anim_mode_set(player, mode);
        }
    }
}

// Returns 0 without a player, so 0 alone does not show that an animation is loaded.
int32_t AnimId(const ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skel(actor);
    return player != nullptr ? skel_anim_id_get(player) : 0;
}

float AnimTime(const ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skel(actor);
    return player != nullptr ? skel_anim_time_get(player) : 0.0f;
}

bool AnimEnded(const ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skel(actor);
    return player == nullptr || skel_anim_ended(player) > 0;
}

// Without a player this is false while AnimEnded is true: waits for an end finish at once, but
// timed events stay silent.
bool AnimPassed(const ActorRecord* actor, float time) {
    const SkeletalAnimPlayer* player = Skel(actor);
    return player != nullptr && skel_anim_passed(player, time);
}

void PlayTimed(const ActorRecord* actor, const TimedSound* list, float pitchSpread, float nearDistance,
               float farDistance) {
    // A null list plays nothing. An entry timed at exactly 0 would end the list, so a sound for
    // the very start needs a small positive time.
    for (const TimedSound* entry = list; entry != nullptr && entry->time > 0.0f; entry++) {
        if (!AnimPassed(actor, entry->time)) {
            continue;
        }
        // Pitch 1.0 with a spread of 0.1 is drawn between 0.9 and 1.1; a spread of 0 or less skips
        // the random draw.
        const float pitch =
            pitchSpread > 0.0f ? rand_range(entry->pitch - pitchSpread, entry->pitch + pitchSpread) : entry->pitch;
        SoundAt(actor, entry->sound, pitch, entry->volume, nearDistance, farDistance);
    }
}

float PlayerSide(const ActorRecord* actor, float yawOffset) {
    Vec3f player;
    player_pos_get(&player);
    float distance = 0.0f;
    float forward = 0.0f;
    float side = 0.0f;
    vec3f_relative_heading(&actor->position, actor->yaw - 90.0f + yawOffset, &player, &distance, &forward, &side);
    return side;
}

// Carried: thrown into a flight toward the target point, or gone when put away.
bool CarriedThrown(ActorRecord* actor, Vec3f* start, float* t, int32_t kind, int32_t actorId, const Vec3f& target) {
    // False covers two cases, removed here or still in hand. The caller's start and t are written
    // only when true is returned.
    if (player_carried_marker_get() != actor->marker) {
        actor_remove(actor->marker);
        return false;
    }
    // This bit sits in flagWord; kInitialised has the same value but belongs to optionWord.
    if ((actor->flagWord & 0x400u) == 0) {
        return false;
    }
    CarryThrow_OnThrow(marker_kind_get(actor->marker), &actor->position, &target);
    player_item_use(actorId);
    WormSync_OnReset(kind);
    *start = actor->position;
    *t = 0.0f;
    return true;
}

// One step of the flight; true when it arrived.
bool FlightStep(ActorRecord* actor, const Vec3f& start, const Vec3f& target, float* t) {
    *t += frametime_delta() * 3.333f;
    // The clamp makes the last step land on the target instead of past it. Time steps adding up to
    // about 0.3 complete the flight, and halfway the arc adds its full 50 units.
    if (*t > 1.0f) {
        *t = 1.0f;
    }
    actor->position.x = start.x + (target.x - start.x) * *t;
    actor->position.y = start.y + (target.y - start.y) * *t + 50.0f * sinf(3.14159265f * *t);
    actor->position.z = start.z + (target.z - start.z) * *t;
    return *t >= 1.0f;
}

} // namespace wood

// Summer, autumn and winter maps give 1, 2 and 3. Spring (67) has no case and shares 0 with the
// hub and every unlisted map.
int32_t overlay10_season_of_map(int32_t map) {
    switch (map) {
        case 68: case 75: case 90: case 95: case 102:
            return 1;
        case 69: case 76: case 92: case 96: case 99: case 103:
            return 2;
        case 70: case 77: case 97: case 98: case 100: case 104:
            return 3;
        default:
            return 0;
    }
}
