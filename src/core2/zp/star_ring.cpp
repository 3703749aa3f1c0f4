// The star ring at the tree's top (actor 825): while the tree challenge runs, each pass
// of the player through the ring's plane counts, at most once per 0.33 s, when the
// player touched the ring that frame or moved through a surface flagged as the ring's
// inside. The third pass reports through map flag 3. Model nodes 5 and 6 (the ring's
// own node table, filled when it is drawn) give the plane: its normal points from 6 to
// 5, through 6.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/world/collision_mesh.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cstddef>

using namespace race;

namespace {

enum RingState : int32_t { kRingIdle = 1, kRingCounting = 2 };

constexpr int32_t kChallengeItem = 6;
constexpr int32_t kPiece = 47;
constexpr int32_t kSwitchMapFlag = 2;
constexpr int32_t kRingMapFlag = 3;
constexpr int32_t kLightsMapFlag = 0;
constexpr int32_t kPassesToComplete = 3;
constexpr float kPassGap = 0.33f;
// The surfaces a pass through the ring's middle crosses.
constexpr uint32_t kRingSurface = 1u << 22;

struct Ring {
    Vec3f normal;
    Vec3f point;
    uint8_t playerBehind;
    uint8_t crossed;
    uint16_t cleared;
    uint8_t touched;
    uint8_t planeSet;
    float timer;
};
static_assert(offsetof(ActorRecord, local) % alignof(Ring) == 0, "the ring's block is aligned");
static_assert(sizeof(Ring) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the ring's block fits");

// Where the player stood at the end of the last ring update.
Vec3f sLastPlayer;

Ring& Of(ActorRecord* ring) {
    return *reinterpret_cast<Ring*>(ring->local);
}

bool Behind(const Ring& r, const Vec3f& player) {
    const float dot = (player.x - r.point.x) * r.normal.x + (player.y - r.point.y) * r.normal.y +
                      (player.z - r.point.z) * r.normal.z;
    return dot < 0.0f;
}

void PlaneSet(ActorRecord* ring, const Vec3f& player) {
    Ring& r = Of(ring);
    Vec3f p5 = ring->position;
    Vec3f p6 = ring->position;
    if (!marker_node_position(ring->marker, 5, &p5)) {
        return;
    }
    marker_node_position(ring->marker, 6, &p6);
    r.normal = { p5.x - p6.x, p5.y - p6.y, p5.z - p6.z };
    r.point = p6;
    r.playerBehind = Behind(r, player) ? 1 : 0;
    r.planeSet = 1;
}

// Whether the player's move of this frame went through a ring surface.
bool MovedThroughRing(const Vec3f& player) {
    Vec3f end = player;
    Vec3f normal;
    const QZCollisionTri* hit = collision_query_all_tri(&sLastPlayer, &end, &normal, 0);
    return hit != nullptr && (hit->flags & kRingSurface) != 0;
}

void CountPass(ActorRecord* ring) {
    Ring& r = Of(ring);
    if (r.timer != 0.0f) {
        return;
    }
    r.timer = kPassGap;
    CounterSet(ring, Counter(ring) + 1);
    if (Counter(ring) <= kPassesToComplete) {
        music_track_play(43, 28000);
    }
}

// The side the player is on this frame.
bool Counting(ActorRecord* ring, const Vec3f& player) {
    Ring& r = Of(ring);
    if (gamestate_item_get(kChallengeItem) == 0) {
        actor_state_set(ring, kRingIdle);
        return false;
    }
    marker_collidable_set(ring);
    const bool behind = Behind(r, player);
    if (behind != (r.playerBehind != 0)) {
        r.crossed = 1;
        if (r.touched != 0 || MovedThroughRing(player)) {
            CountPass(ring);
        }
    }
    if (Counter(ring) >= kPassesToComplete) {
        actor_state_set(ring, kRingIdle);
        flags_map_set(kRingMapFlag, 1);
    }
    return behind;
}

} // namespace

void star_ring_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    if (ActorRecord* ring = marker_get_actor(marker)) {
        Of(ring).touched = 1;
    }
}

void star_ring_update(ActorRecord* ring) {
    if (puzzlepiece_is_collected(kPiece)) {
        marker_collidable_clear(ring);
        return;
    }
    Ring& r = Of(ring);
    Vec3f player;
    player_pos_fetch(&player);
    if (FirstFrame(ring)) {
        marker_collision_callbacks_set(ring->marker, nullptr, nullptr, star_ring_touch);
        DrawDeferred(ring, true);
        sLastPlayer = player;
        r.cleared = 0;
        CounterSet(ring, 0);
    }
    r.crossed = 0;
    if (r.planeSet == 0 && (ring->marker->kindWord & MARKER_SEEN) != 0) {
        PlaneSet(ring, player);
    }
    r.timer = std::max(r.timer - frametime_delta(), 0.0f);
    bool behind = false;
    if (actor_state_get(ring) == kRingIdle) {
        marker_collidable_clear(ring);
        if (flags_map_get(kSwitchMapFlag) && !flags_map_get(kRingMapFlag)) {
            actor_state_set(ring, kRingCounting);
            CounterSet(ring, 0);
        }
    } else if (actor_state_get(ring) == kRingCounting && r.planeSet != 0) {
        behind = Counting(ring, player);
    }
    r.playerBehind = behind ? 1 : 0;
    r.touched = 0;
    sLastPlayer = player;
}

void star_ring_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const int32_t lit = flags_map_get(kLightsMapFlag) != 0 ? 1 : 0;
    model_draw_selector_set(2, lit);
    model_draw_selector_set(1, 1 - lit);
    actor_draw(marker, gfx, mtx, vtx);
}
