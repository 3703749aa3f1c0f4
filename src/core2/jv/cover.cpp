// The breakable covers: struck, a cover either crumbles at once or rises out of the way
// before it goes, and the co-op team is told so that a partner's break takes the cover
// away here too (without its sounds). Cover 654 stays away once piece 24 is known.
#include "core2/jv/cavern.h"

#include "core1/music.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/gsworld.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"
#include "port/Network/KelstoGame.h"

namespace {

enum CoverState {
    kStart = 0,
    kWhole = 1,
    kRising = 2,
    kCrumbling = 3,
    kGone = 4,
};

// Local words: the break state of its id, the distance risen.
constexpr int32_t kLocalBreakState = 0;
constexpr int32_t kLocalRisen = 1;

constexpr uint32_t kInitialised = 0x400u;
constexpr int32_t kKeptAwayCover = 654;
constexpr int32_t kKeptAwayPiece = 24;
constexpr float kRiseSpeed = 250.0f;
constexpr float kRiseHeight = 250.0f;

int32_t BreakStateOf(int32_t actorId) {
    return actorId == kKeptAwayCover ? kRising : kCrumbling;
}

// The co-op key of a cover: its map, kind and whole-unit position.
bool BrokenByTeam(const ActorRecord* cover) {
    return BreakObject_IsBroken(map_current_id(), marker_kind_get(cover->marker),
                                static_cast<float>(static_cast<int32_t>(cover->position.x)),
                                static_cast<float>(static_cast<int32_t>(cover->position.y)),
                                static_cast<float>(static_cast<int32_t>(cover->position.z)));
}

void Enter(ActorRecord* cover, int32_t state) {
    actor_state_set(cover, state);
    switch (state) {
        case kRising:
            music_track_play(45, -1);
            sfx_play_packed(creature::Packed(1014, 28992 / 32, 920));
            creature::LocalFloatSet(cover, kLocalRisen, 0.0f);
            break;
        case kCrumbling:
            sfx_play_packed(creature::Packed(30, 24992 / 32, 1023));
            break;
        case kGone:
            actor_remove(cover->marker);
            break;
        default:
            break;
    }
}

// Gone without a sound.
void TakeAway(ActorRecord* cover) {
    actor_state_set(cover, kGone);
    actor_remove(cover->marker);
}

// First frame: false when the cover is already gone.
bool SetUp(ActorRecord* cover) {
    cover->optionWord |= kInitialised;
    cover->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
    cover->local[kLocalBreakState] = static_cast<uint32_t>(BreakStateOf(actor_id_of(cover)));
    marker_collision_callbacks_set(cover->marker, nullptr, overlay2_cover_touched, overlay2_cover_struck);
    actor_state_set(cover, kWhole);
    if ((actor_id_of(cover) == kKeptAwayCover && puzzlepiece_is_known(kKeptAwayPiece)) || BrokenByTeam(cover)) {
        TakeAway(cover);
        return false;
    }
    return true;
}

} // namespace

void overlay2_cover_touched(ActorMarker*, ActorMarker*, int32_t) {
    music_track_play(43, -1);
}

void overlay2_cover_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* cover = marker_get_actor(marker);
    if (cover == nullptr || actor_state_get(cover) != kWhole) {
        return;
    }
    Enter(cover, static_cast<int32_t>(cover->local[kLocalBreakState]));
    BreakObject_RecordBreak(marker_kind_get(marker), static_cast<float>(static_cast<int32_t>(cover->position.x)),
                            static_cast<float>(static_cast<int32_t>(cover->position.y)),
                            static_cast<float>(static_cast<int32_t>(cover->position.z)));
}

void overlay2_cover_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised) && !SetUp(actor)) {
        return;
    }
    switch (actor_state_get(actor)) {
        case kWhole:
            if (BrokenByTeam(actor)) {
                TakeAway(actor);
            }
            break;
        case kCrumbling:
            Enter(actor, kGone);
            break;
        case kRising: {
            const float step = kRiseSpeed * frametime_delta();
            const float risen = creature::LocalFloat(actor, kLocalRisen) + step;
            actor->position.y += step;
            creature::LocalFloatSet(actor, kLocalRisen, risen);
            if (risen >= kRiseHeight) {
                Enter(actor, kGone);
            }
            break;
        }
        default:
            break;
    }
}
