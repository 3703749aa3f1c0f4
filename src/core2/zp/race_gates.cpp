// The race course: 39 gates of two posts each. The posts the map places file their
// positions into the two gate tables at map start; the referee then removes them and,
// while a race runs, spawns the gates around the player from the tables. The left post
// of a gate tells the referee when the player and when the racer pass between the two
// posts. The five race flags and the start-area pad come and go with a race.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <spdlog/spdlog.h>

namespace race {

namespace {

constexpr int32_t kLeftPost = 353;
constexpr int32_t kRightPost = 354;
// Local words of a post.
constexpr int32_t kRightPostWord = 0;
// 0 means no race status yet, 1 the gate the player must pass next, 2 a gate further ahead, 3 a
// gate the player has passed.
constexpr int32_t kStatusWord = 3;
// Non-zero on the finish gate's posts: they are neither drawn nor collidable, but the crossing
// tests still run between them.
constexpr int32_t kFinishWord = 4;
constexpr int32_t kRacerSideSetWord = 5;
// Byte 0 keeps the player's last side of the gate line, byte 1 the racer's.
constexpr int32_t kSidesWord = 6;
// The player side's initialised bit in the spawn-parameter word.
constexpr uint32_t kPlayerSideSet = 0x400u;
constexpr uint32_t kEffectShown = ACTOR_CARRY_FOLLOW;
constexpr float kNearRange = 2000.0f;
constexpr int32_t kGatePassedTrack = 43;

enum PostState {
    kStanding = 1,
    kWobbling = 2,
};

struct FlagRow {
    int32_t actorId;
    Vec3f position;
    int32_t yaw;
};

constexpr FlagRow kFlagRows[kFlagCount] = {
    { 557, { -880.0f, 3.0f, 1769.0f }, 180 }, { 558, { 5187.0f, 428.0f, 854.0f }, 194 },
    { 557, { -904.0f, -10.0f, -1662.0f }, 180 }, { 557, { 2192.0f, 7.0f, 2901.0f }, 85 },
    { 557, { 712.0f, 7.0f, 3036.0f }, 284 },
};

int32_t GateNumber(const ActorRecord* post) {
    return static_cast<int32_t>((post->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

void GateNumberSet(ActorRecord* post, int32_t gate) {
    post->optionWord = (post->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                       ((static_cast<uint32_t>(gate) & ACTOR_OPTION_RADIUS_MASK) << ACTOR_OPTION_RADIUS_SHIFT);
}

float Status(const ActorRecord* post) {
    return LocalFloat(post, kStatusWord);
}

bool Finish(const ActorRecord* post) {
    return LocalFloat(post, kFinishWord) != 0.0f;
}

uint8_t* Sides(ActorRecord* post) {
    return reinterpret_cast<uint8_t*>(&post->local[kSidesWord]);
}

Vec3f RightPostOf(const ActorRecord* post) {
    return { LocalFloat(post, kRightPostWord), LocalFloat(post, kRightPostWord + 1),
             LocalFloat(post, kRightPostWord + 2) };
}

// Files a placed post in its table; a gate number the course cannot hold is refused.
void Register(ActorRecord* post, GateEntry* table) {
    // Filing a post raises postsRegistered, and the referee waits for exactly 78, so a refused
    // post keeps the course from being learned.
    const int32_t gate = GateNumber(post);
    if (gate < 1 || gate > kGateCount) {
        SPDLOG_WARN("race gate post (actor {}) has gate number {}, outside 1 to {}: not filed", actor_id_of(post),
                    gate, kGateCount);
        return;
    }
    State().postsRegistered++;
    table[gate - 1].post = post->marker;
    table[gate - 1].position = post->position;
}

// A post that already wobbles ignores further bumps, so neither the animation nor the sound
// restarts until PostUpdate has put it back to standing.
void Bump(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* post = marker_get_actor(marker);
    if (post == nullptr || actor_state_get(post) == kWobbling) {
        return;
    }
    actor_state_play_at(post, kWobbling, 0.0001f, 1);
    sfx_play_at(106, 0.9f + rand_unit() * 0.2f, 32000, &post->position, 1000.0f, 2000.0f);
}

void FirstFrameSetUp(ActorRecord* post, GateEntry* table, bool left) {
    // With the second piece collected the post isn't needed. It goes before anything is wired or
    // filed, and PostUpdate sees the pending removal and stops too.
    if (puzzlepiece_is_collected(kSecondPiece)) {
        actor_remove(post->marker);
        return;
    }
    marker_collision_callbacks_set(post->marker, post->marker->collision0, Bump, post->marker->collision2);
    DrawDeferred(post, false);
    post->fadeWord &= ~kEffectShown;
    actor_anim_restart_at(post, rand_unit(), 1);
    // A counter of 0 marks a post the map placed; SpawnPost sets it to 1. Without this test a
    // spawned post would be counted again and its status reset to 0, which hides the gate.
    if (Counter(post) == 0) {
        Register(post, table);
        LocalFloatSet(post, kStatusWord, 0.0f);
    }
    // Both side records start unset, so the first crossing test notes where the player or racer
    // stands and can't report a pass.
    if (left) {
        post->optionWord &= ~kPlayerSideSet;
        LocalFloatSet(post, kRacerSideSetWord, 0.0f);
    }
}

void CrossingTests(ActorRecord* post) {
    const Vec3f right = RightPostOf(post);
    const int32_t gate = GateNumber(post);
    uint8_t* sides = Sides(post);
    // The player is tested while the gate has status 1, so the gates have to be passed in order;
    // running through a gate with status 2 counts for nothing.
    if (Status(post) == 1.0f) {
        Vec3f player;
        player_pos_get(&player);
        bool set = (post->optionWord & kPlayerSideSet) != 0;
        const bool crossed = race_gate_crossed(&post->position, &right, &player, &sides[0], &set);
        post->optionWord |= kPlayerSideSet;
        if (crossed) {
            music_track_play(kGatePassedTrack, 28000);
            race_player_passed_gate(gate);
        }
    }
    // The racer is tested at status 1, 2 or 3 alike, since it may be ahead of the player or
    // behind.
    Vec3f racer;
    race_racer_pos_get(&racer);
    bool set = LocalFloat(post, kRacerSideSetWord) != 0.0f;
    const bool crossed = race_gate_crossed(&post->position, &right, &racer, &sides[1], &set);
    LocalFloatSet(post, kRacerSideSetWord, 1.0f);
    if (crossed) {
        race_racer_passed_gate(gate);
    }
}

void PostUpdate(ActorRecord* post, GateEntry* table, bool left) {
    if (FirstFrame(post)) {
        FirstFrameSetUp(post, table, left);
        if (actor_removal_pending(post)) {
            return;
        }
    }
    const float status = Status(post);
    if (status != 0.0f && !Finish(post)) {
        // With neither the player nor the racer within 2000 units the post does nothing more this
        // update. The racer counts too, because its passes are tested below even when the player
        // is far away.
        if (!actor_player_within_active(post, kNearRange) && !race_racer_near(&post->position, kNearRange)) {
            return;
        }
        marker_collidable_set(post);
        post->fadeWord |= kEffectShown;
    } else {
        marker_collidable_clear(post);
        if (status == 0.0f) {
            return;
        }
    }
    player_push_from(&post->position, 200.0f, -10.0f, 30.0f);
    if (actor_state_get(post) == kWobbling && actor_anim_crossed(post, 0.9999f)) {
        actor_state_play(post, kStanding);
    }
    if (left) {
        CrossingTests(post);
    }
}

void Fade(GateEntry& entry) {
    if (entry.post != nullptr) {
        if (ActorRecord* post = marker_get_actor(entry.post)) {
            actor_fade_out_start(post);
        }
        // The marker is dropped but the position stays in the table, because the next race spawns
        // the gate from it.
        entry.post = nullptr;
    }
}

void StatusOf(GateEntry& entry, float status) {
    if (entry.post != nullptr) {
        if (ActorRecord* post = marker_get_actor(entry.post)) {
            LocalFloatSet(post, kStatusWord, status);
        }
    }
}

// Counter 1 tells FirstFrameSetUp not to file this post. A failed spawn returns null and leaves
// the entry's marker as it was.
ActorRecord* SpawnPost(int32_t actorId, GateEntry& entry, int32_t index) {
    ActorRecord* post = actor_spawn_at(actorId, &entry.position, 0);
    if (post != nullptr) {
        CounterSet(post, 1);
        GateNumberSet(post, index + 1);
        LocalFloatSet(post, kFinishWord, index == kFinishIndex ? 1.0f : 0.0f);
        entry.post = post->marker;
    }
    return post;
}

} // namespace

void GateSpawn(uintptr_t index, uintptr_t status) {
    const int32_t n = static_cast<int32_t>(index);
    if (n < 0 || n >= kGateCount) {
        return;
    }
    ActorRecord* left = SpawnPost(kLeftPost, LeftGates()[n], n);
    SpawnPost(kRightPost, RightGates()[n], n);
    // This comes after both spawns, because the status reaches the posts through the markers
    // SpawnPost has just stored.
    GateStatusSet(n, static_cast<float>(status));
    if (left != nullptr) {
        const Vec3f& right = RightGates()[n].position;
        // The left post does the crossing tests, so it carries the right post's position and
        // needn't look it up.
        LocalFloatSet(left, kRightPostWord, right.x);
        LocalFloatSet(left, kRightPostWord + 1, right.y);
        LocalFloatSet(left, kRightPostWord + 2, right.z);
    }
}

void GateStatusSet(int32_t index, float status) {
    if (index >= 0 && index < kGateCount) {
        StatusOf(LeftGates()[index], status);
        StatusOf(RightGates()[index], status);
    }
}

void GateRemove(int32_t index) {
    if (index >= 0 && index < kGateCount) {
        Fade(LeftGates()[index]);
        Fade(RightGates()[index]);
    }
}

void GatesRemoveAll() {
    for (int32_t index = 0; index < kGateCount; index++) {
        GateRemove(index);
    }
}

float PostStatus(const GateEntry& entry) {
    const ActorRecord* post = entry.post != nullptr ? marker_get_actor(entry.post) : nullptr;
    return post != nullptr ? Status(post) : 0.0f;
}

void FlagSpawn(uintptr_t index) {
    if (index >= static_cast<uintptr_t>(kFlagCount)) {
        return;
    }
    const FlagRow& row = kFlagRows[index];
    ActorRecord* flag = actor_spawn_at(row.actorId, &row.position, row.yaw);
    FlagSlots()[index] = flag != nullptr ? flag->marker : nullptr;
}

void FlagsRemove() {
    for (int32_t index = 0; index < kFlagCount; index++) {
        if (FlagSlots()[index] != nullptr) {
            actor_remove(FlagSlots()[index]);
            FlagSlots()[index] = nullptr;
        }
    }
}

void StartMarkerSpawn() {
    const Vec3f at = { 1605.0f, 658.0f, 5402.0f };
    if (ActorRecord* pad = actor_spawn_at(44, &at, 100)) {
        pad->stateWord &= ~ACTOR_PERSISTENT;
    }
}

} // namespace race

using namespace race;

// Works in the x-z plane and ignores height. A pass is reported when s has changed sides of the
// line from p to q since the last call and now lies between the posts; either direction counts.
bool race_gate_crossed(const Vec3f* p, const Vec3f* q, const Vec3f* s, uint8_t* side, bool* initialised) {
    const float dx = q->x - p->x;
    const float dz = q->z - p->z;
    // With p at x 0, z 0 and q at x 10, z 0, dx is 10 and dz 0: a point at z -1 gives 10 > 0, side
    // 1, and one at z 1 gives -10, side 0.
    const uint8_t now = dx * (p->z - s->z) > dz * (p->x - s->x) ? 1 : 0;
    // Distance along the line, scaled by the gate's length. For a gate from x 0 to 10, x 4 gives
    // 40, inside 0 to 100, while x 12 gives 120: walking round a post changes the side without a
    // pass.
    const float t = dz * (s->z - p->z) + dx * (s->x - p->x);
    const bool crossed = *initialised && now != *side && t >= 0.0f && t <= dx * dx + dz * dz;
    *side = now;
    *initialised = true;
    return crossed;
}

void race_gate_left_update(ActorRecord* actor) {
    PostUpdate(actor, LeftGates(), true);
}

// Passing false leaves the crossing tests to the left post, so a pass is reported once.
void race_gate_right_update(ActorRecord* actor) {
    PostUpdate(actor, RightGates(), false);
}

void race_gate_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* post = marker_get_actor(marker);
    const float status = Status(post);
    if (status == 0.0f || Finish(post)) {
        return;
    }
    // For statuses 1 to 3 one of these three selectors is 1: selector 2 for the next gate, 4 for a
    // gate ahead, 3 for a gate passed.
    model_draw_selector_set(2, status == 1.0f ? 1 : 0);
    model_draw_selector_set(3, status == 3.0f ? 1 : 0);
    model_draw_selector_set(4, status == 2.0f ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

void race_flag_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    if (FirstFrame(actor)) {
        const int32_t kind = marker_kind_get(actor->marker);
        if (kind == 545 || kind == 547) {
            actor->pitch = 3.0f;
        } else if (kind == 546) {
            actor->pitch = 2.0f;
        }
    }
}
