// Drasp, the crocodile of the eating contest (actor 314): he idles, turns to the
// player to talk, races the player for the holes, wanders between bouts, chases and
// bites the player after a lost bout and flees in the catch bout. The contest's
// controller drives him through the enter operations; without a controller on the
// map he stays idle.
#include "core2/vqs/swamp.h"

#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/skelanim.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace swamp;

namespace {

// Runs the crocodile on two levels: the state says what he is after, and the mode says what his
// body is doing. On each update the state's handler chooses a target and a speed limit and may
// change the mode, and Move then steers and drives him towards that target. The enter operations
// change state and mode together, while SetMode changes the mode alone. All of them work on one
// block kept in the actor's local words, which mrdrasp_update must set up before Behave can run.
// The markers passed in are resolved again at each call, so a missing actor is ignored.
enum DraspState {
    kIdle = 1,
    kTalking = 2,
    kRacing = 3,
    kChasing = 4,
    kWandering = 5,
    kFleeing = 6,
};

// Numbered without gaps because eatgame_apply_opponent_update accepts the range from first to
// last; eatgame_get_mode returns 0, outside that range, for an actor that is not Drasp.
enum Mode : uint8_t {
    kSettingUp = 100,
    kStill = 101,
    kMoving = 102,
    kSnapping = 103,
    kEating = 104,
};

// Laid directly over the actor's local words, so a new field must still fit there, as the asserts
// below check. The handlers write target and maxSpeed, Move reads them and writes speed and
// yawRate. proximity is 0 when the player is away, 1 on the first near frame and 2 while they
// stay.
struct Croc {
    uint8_t proximity;
    uint8_t mode;
    float maxSpeed;
    float mouthTimer;
    Vec3f target;
    float speed;
    float pitchRate;
    float yawRate;
    float rollRate;
    void* mouthModel;
    ActorMarker* controller;
};
static_assert(offsetof(ActorRecord, local) % alignof(Croc) == 0, "Drasp's block is aligned");
static_assert(sizeof(Croc) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "Drasp's block fits");

constexpr const char* kSource = "src/core2/vqs/mrdrasp.cpp";
constexpr int32_t kSpeedEventLine = 421;
constexpr int32_t kHookBehaviour = 67;
constexpr int32_t kMouthModel = 1014;
constexpr int32_t kIdleAnim = 225;
constexpr int32_t kSwimAnim = 224;
constexpr int32_t kSnapAnim = 292;
constexpr int32_t kMouthNode = 5;
constexpr int32_t kHealthItem = 20;
constexpr float kNear = 300.0f;
constexpr float kBlend = 0.1f;

Croc& Of(ActorRecord* actor) {
    return *reinterpret_cast<Croc*>(actor->local);
}

// Drasp behind a marker; null when it is gone or is not Drasp.
ActorRecord* DraspOf(ActorMarker* marker) {
    ActorRecord* actor = Resolve(marker);
    return actor != nullptr && actor_id_of(actor) == kDraspId ? actor : nullptr;
}

void Anim(ActorRecord* actor, int32_t anim, float duration, bool keepTime) {
    auto* player = static_cast<SkeletalAnimPlayer*>(actor->skeletal);
    if (player == nullptr) {
        return;
    }
    if (keepTime) {
        skel_anim_switch_keep_time(player, anim, kBlend, duration);
    } else {
        skel_anim_switch(player, anim, kBlend, duration);
    }
}

// A number rather than a yes or no: Race waits for it to pass 2 and Chase for it to pass 1.
// Without an animation player it stays 0.
int32_t AnimEnded(const ActorRecord* actor) {
    const auto* player = static_cast<const SkeletalAnimPlayer*>(actor->skeletal);
    return player != nullptr ? skel_anim_ended(player) : 0;
}

void DurationSet(ActorRecord* actor, float seconds) {
    if (auto* player = static_cast<SkeletalAnimPlayer*>(actor->skeletal)) {
        player->duration = seconds;
    }
}

// Sets mode and state together. In kStill Move neither moves nor turns him, so he stays where he
// stopped.
void Still(ActorRecord* actor, int32_t state) {
    Croc& d = Of(actor);
    d.mouthTimer = 0.0f;
    d.speed = 0.0f;
    d.yawRate = 0.0f;
    Anim(actor, kIdleAnim, 1.0f, false);
    d.mode = kStill;
    actor_state_set(actor, state);
}

// Keeps the speed he already has but starts from at least 100, so he does not crawl off from a
// standstill; the animation keeps its time so the change does not jerk.
void Moving(ActorRecord* actor, int32_t state) {
    Croc& d = Of(actor);
    d.mouthTimer = 0.0f;
    d.speed = std::max(d.speed, 100.0f);
    Anim(actor, kSwimAnim, 0.5f, true);
    d.mode = kMoving;
    actor_state_set(actor, state);
}

// Runs from a delayed call, so the marker travels as a plain number and is resolved again here,
// since Drasp may have gone in the meantime.
void BitePlayer(uint64_t word) {
    ActorRecord* actor = DraspOf(reinterpret_cast<ActorMarker*>(word));
    if (actor == nullptr) {
        return;
    }
    if (eatgame_round_get(Of(actor).controller) < 3) {
        // The knock-back's hurt is the bite's one health.
        player_interrupt_marker51(4, actor->marker);
    } else {
        // From round 3 on the bite takes all the health at once instead of knocking the player
        // back.
        gamestate_item_set(kHealthItem, 0);
        player_interrupt(15);
    }
}

// The gulp comes 1.2 to 1.3 seconds after eating starts, once the one-second mouth timer has run
// out.
void GulpSound() {
    const float pitch = rand_range(0.8f, 1.1f);
    const int32_t volume = rand_int_range(25000, 32000);
    delay_sfx_play(rand_range(1.2f, 1.3f), 151, pitch, volume);
}

// Leaves the state alone, so Race can snap and eat without leaving the race. The mouth timer is
// cleared first, and only eating sets it again, so the model in the mouth disappears with any
// other mode.
void SetMode(ActorRecord* actor, uint8_t mode) {
    Croc& d = Of(actor);
    d.mouthTimer = 0.0f;
    switch (mode) {
        case kStill:
            d.speed = 0.0f;
            d.pitchRate = 0.0f;
            d.yawRate = 0.0f;
            Anim(actor, kIdleAnim, 1.0f, false);
            break;
        case kMoving:
            d.speed = std::max(d.speed, 100.0f);
            Anim(actor, kSwimAnim, 0.5f, true);
            break;
        case kSnapping:
            Anim(actor, kSnapAnim, 0.5f, true);
            // The state decides what a snap means: in the chase it books a bite 0.31 seconds
            // ahead, while elsewhere it only makes three sounds half a second apart.
            if (actor_state_get(actor) == kChasing) {
                sfx_play_id_pitch_volume(76, 0.9f, 25000);
                delay_call_1(0.31f, BitePlayer, reinterpret_cast<uintptr_t>(actor->marker));
            } else {
                delay_sfx_play(0.31f, 76, 0.9f, 25000);
                delay_sfx_play(0.81f, 76, 0.93f, 25000);
                delay_sfx_play(1.31f, 76, 0.91f, 25000);
            }
            break;
        case kEating:
            d.mouthTimer = 1.0f;
            GulpSound();
            break;
        default:
            break;
    }
    d.mode = mode;
}

void SetUp(ActorRecord* actor) {
    actor->optionWord |= kSetUp;
    marker_free_callback_set(actor->marker, mrdrasp_free);
    Croc& d = Of(actor);
    // The block is cleared before the model is fetched, because clearing it later would lose the
    // pointer.
    d = {};
    d.mouthModel = asset_fetch_model(kMouthModel);
    Still(actor, kIdle);
}

// The speed limit of the race from the score lead and the bout, offered to listeners.
void RaceSpeed(ActorRecord* actor) {
    Croc& d = Of(actor);
    d.maxSpeed = mrdrasp_race_speed(eatgame_score_lead(d.controller), eatgame_round_get(d.controller));
    SpeedArgs args = {};
    // Points at the field itself, so a listener's value is the one Move uses in this same frame.
    // The limit is worked out again each frame, so such a change does not last by itself.
    args.speed = &d.maxSpeed;
    EventSystemCallEvent(PortEventIds::OnMrDraspSetSpeed, &args, kSource, kSpeedEventLine,
                         "src/core2/vqs/mrdrasp.cpp:421");
}

void Race(ActorRecord* actor) {
    Croc& d = Of(actor);
    Vec3f target;
    bool canSnap = eatgame_pick_target(d.controller, &actor->position, actor->yaw, &target);
    // With nothing to snap at, or no bout running, he heads for the middle of the map and may not
    // start a snap.
    if (!canSnap || !flags_map_get(kBoutRunsFlag)) {
        target = { 0.0f, 0.0f, 0.0f };
        canSnap = false;
    }
    d.target = target;
    RaceSpeed(actor);
    // From round 7 on this function no longer changes the mode; the target and limit set above
    // still steer him through Move.
    if (eatgame_round_get(d.controller) >= 7) {
        return;
    }
    const Bearing b = BearingOf(actor, d.target);
    if (d.mode == kMoving) {
        if (b.side > -0.8f && b.side < 0.8f && b.distance <= 150.0f && canSnap) {
            SetMode(actor, kSnapping);
        }
    } else if (d.mode == kSnapping) {
        if (b.distance <= 50.0f) {
            // The controller decides whether the bite counts. If it refuses, he goes straight back
            // to swimming and can try again.
            SetMode(actor, eatgame_drasp_eat(d.controller, &d.target) ? kEating : kMoving);
        } else if (AnimEnded(actor) > 2) {
            SetMode(actor, kMoving);
        }
    } else if (d.mode == kEating && AnimEnded(actor) > 2) {
        SetMode(actor, kMoving);
    }
}

// Follows the player's current place each frame. Once within 200 units he snaps, and after that
// animation has ended more than once he goes idle, which ends the chase until mrdrasp_enter_chase
// is called again.
void Chase(ActorRecord* actor) {
    Croc& d = Of(actor);
    d.target = PlayerAt();
    d.maxSpeed = 500.0f;
    if (d.mode == kMoving && BearingOf(actor, d.target).distance < 200.0f) {
        SetMode(actor, kSnapping);
    } else if (d.mode == kSnapping && AnimEnded(actor) > 1) {
        Still(actor, kIdle);
    }
}

Vec3f RandomPoint() {
    const float x = rand_range(-500.0f, 500.0f);
    const float z = rand_range(-500.0f, 500.0f);
    return { x, 0.0f, z };
}

// The target is renewed 100 units before he gets there, so he keeps swimming instead of circling
// the exact point.
void Wander(ActorRecord* actor) {
    Croc& d = Of(actor);
    d.maxSpeed = 200.0f;
    if (DistanceXZ(actor->position, d.target) < 100.0f) {
        d.target = RandomPoint();
    }
}

void Flee(ActorRecord* actor) {
    Croc& d = Of(actor);
    d.maxSpeed = 400.0f;
    const Vec3f player = PlayerAt();
    // A target is dropped when he has nearly reached it, or when the player is within 300 units of
    // it, even if he is still far away.
    if (DistanceXZ(actor->position, d.target) < 100.0f || DistanceXZ(player, d.target) < kNear) {
        for (int32_t n = 0; n < 10; n++) {
            const Vec3f p = RandomPoint();
            // The first point always replaces the old target, which has just been rejected but
            // might be farther from the player. After that only a farther point wins, so the
            // result is the farthest of the ten.
            if (n == 0 || DistanceXZ(player, p) > DistanceXZ(player, d.target)) {
                d.target = p;
            }
        }
    }
}

// Talking lasts only until he is lined up with the player; then he goes idle, which
// mrdrasp_is_idle reports. The turn is per call, not per second: a side of 0.5 turns him 10
// degrees.
void FaceThePlayer(ActorRecord* actor) {
    const Bearing b = BearingOf(actor, PlayerAt());
    if ((b.distance > 50.0f && b.side > 0.05f) || b.side < -0.05f) {
        actor->yaw += b.side * 20.0f;
        return;
    }
    Croc& d = Of(actor);
    d.mouthTimer = 0.0f;
    d.speed = 0.0f;
    d.pitchRate = 0.0f;
    d.yawRate = 0.0f;
    Anim(actor, kIdleAnim, 1.0f, false);
    d.mode = kStill;
    actor_state_set(actor, kIdle);
}

// Out of the walls when he rides high: a swept sphere from the old to the new place.
void KeepOutOfWalls(ActorRecord* actor, const Vec3f& from) {
    constexpr float kRadius = 70.0f;
    const Vec3f start = { from.x, from.y + 90.0f, from.z };
    Vec3f end = { actor->position.x, actor->position.y + 90.0f, actor->position.z };
    // The sweep may move end, so the place he wanted is copied first and the depth is measured
    // from both.
    const Vec3f centre = end;
    Vec3f normal = { 0.0f, 0.0f, 0.0f };
    if (mapmodel_collision_swept_sphere(&start, &end, kRadius, &normal, 0, 0) == nullptr) {
        return;
    }
    // Only the part of the offset along the wall's normal counts: 50 leaves a push of 20, while 75
    // would give -5 and is raised to 1, so a hit always moves him out a little.
    const float depth = kRadius - ((centre.x - end.x) * normal.x + (centre.y - end.y) * normal.y +
                                   (centre.z - end.z) * normal.z);
    const float push = std::max(1.0f, depth);
    actor->position.x += normal.x * push;
    actor->position.y += normal.y * push;
    actor->position.z += normal.z * push;
}

// Moves with the speed and yaw rate worked out on the previous frame, then works out new ones from
// the place he has reached. The mouth timer runs down in every mode, even when he is still.
void Move(ActorRecord* actor) {
    Croc& d = Of(actor);
    const float dt = frametime_delta();
    d.mouthTimer = std::max(0.0f, d.mouthTimer - dt);
    const Vec3f from = actor->position;
    if (d.mode == kMoving || d.mode == kSnapping || d.mode == kEating) {
        const Vec3f step = { 0.0f, 0.0f, dt * d.speed };
        Vec3f turned;
        vec3f_rotate_y_deg(&turned, &step, actor->yaw);
        actor->position.x += turned.x;
        actor->position.y += turned.y;
        actor->position.z += turned.z;
        actor->pitch += dt * d.pitchRate;
        actor->yaw += dt * d.yawRate;
        actor->roll += dt * d.rollRate;
        const Bearing b = BearingOf(actor, d.target);
        // Speeds up when the target is ahead and far, and brakes when it is behind him, so that he
        // can turn round in less space. Between those cases the speed stays as it is.
        if (b.forward > 0.0f && b.distance > 200.0f) {
            d.speed += 100.0f * dt;
        } else if (b.forward < 0.0f && b.distance > 100.0f) {
            d.speed -= 100.0f * dt;
        }
        // The floor of 10 keeps the division below from failing and also holds when the limit is
        // 0. At speed 200 the animation takes 0.5 seconds, at 100 a full second.
        d.speed = std::min(std::max(d.speed, 10.0f), std::max(d.maxSpeed, 10.0f));
        DurationSet(actor, 100.0f / d.speed);
        d.yawRate = b.side * 200.0f;
        // Low ground counts as the water's level and high ground is capped: 60 becomes 0, 90 stays
        // 90 and 140 becomes 125.
        float height = mapmodel_surface_height_at(&actor->position);
        if (height > 125.0f) {
            height = 125.0f;
        } else if (height <= 80.0f) {
            height = 0.0f;
        }
        actor->position.y = height;
    }
    if (actor->position.y > 100.0f) {
        KeepOutOfWalls(actor, from);
    }
}

void Behave(ActorRecord* actor) {
    Croc& d = Of(actor);
    // Updated once per call, so the value 1 lasts a single frame and mrdrasp_is_close reports an
    // arrival rather than a stay.
    if (actor_player_within(actor, kNear)) {
        d.proximity = d.proximity == 0 ? 1 : 2;
    } else {
        d.proximity = 0;
    }
    switch (actor_state_get(actor)) {
        case kTalking:
            FaceThePlayer(actor);
            break;
        case kRacing:
            Race(actor);
            break;
        case kChasing:
            Chase(actor);
            break;
        case kWandering:
            Wander(actor);
            break;
        case kFleeing:
            Flee(actor);
            break;
        default:
            break;
    }
    Move(actor);
}

} // namespace

// The limit falls as the lead grows, which keeps the race close. A lead of 1 in bout 2 gives 310 *
// 0.9 = 279; a lead of -3 in bout 3 gives the full 450. Bouts outside the table use the limit
// unscaled.
float mrdrasp_race_speed(int32_t lead, int32_t bout) {
    constexpr float kBoutFactor[] = { 0.0f, 0.8f, 0.9f, 1.0f, 0.9f, 0.95f, 1.0f };
    const float limit = lead >= 2 ? 200.0f : lead >= 0 ? 310.0f : lead >= -2 ? 350.0f : 450.0f;
    return bout >= 0 && bout <= 6 ? limit * kBoutFactor[bout] : limit;
}

void mrdrasp_update(ActorRecord* actor) {
    if (!(actor->optionWord & kSetUp)) {
        SetUp(actor);
    }
    Croc& d = Of(actor);
    // Tried again on each update until a controller turns up; after that the marker is kept.
    if (d.controller == nullptr) {
        d.controller = Nearest(actor, kControllerId);
    }
    if (d.controller != nullptr && PortEnhancements_VanillaBehavior(kHookBehaviour, 1)) {
        Behave(actor);
    }
    // He normally pushes the player away, with or without a controller, but not in the chase,
    // where he has to get close enough to bite.
    if (actor_state_get(actor) != kChasing) {
        player_push_from(&actor->position, 100.0f, -50.0f, 120.0f);
    }
}

void mrdrasp_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    Croc& d = Of(actor);
    Vec3f mouth = actor->position;
    // The timer both decides whether the model is shown and is passed on to its draw: a quarter of
    // a second after the bite it is 0.75, and at zero nothing is drawn.
    if (d.mode != kEating || d.mouthTimer <= 0.0f || d.mouthModel == nullptr ||
        !marker_node_position(marker, kMouthNode, &mouth)) {
        return;
    }
    mouth.y -= 30.0f;
    model_draw_mode_set(1);
    model_draw(gfx, mtx, &mouth, nullptr, d.mouthTimer, nullptr, d.mouthModel);
}

void mrdrasp_free(ActorRecord*) {}

void mrdrasp_enter_idle(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        Still(actor, kIdle);
    }
}

void mrdrasp_enter_talk(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        Still(actor, kTalking);
    }
}

void mrdrasp_enter_eat(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        Moving(actor, kRacing);
    }
}

void mrdrasp_enter_chase(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        Moving(actor, kChasing);
    }
}

void mrdrasp_enter_wander(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        // A chase leaves the player's height in the target; the points picked while wandering lie
        // at height 0, so the old one is brought down to match.
        Of(actor).target.y = 0.0f;
        Moving(actor, kWandering);
    }
}

void mrdrasp_enter_flee(ActorMarker* marker) {
    if (ActorRecord* actor = DraspOf(marker)) {
        Croc& d = Of(actor);
        d.target.y = 0.0f;
        d.mouthTimer = 0.0f;
        // Set outright rather than raised to a minimum as in Moving, so he starts every flight at
        // the same speed, below the 400 that Flee allows.
        d.speed = 300.0f;
        Anim(actor, kSwimAnim, 0.5f, true);
        d.mode = kMoving;
        actor_state_set(actor, kFleeing);
    }
}

bool mrdrasp_is_close(ActorMarker* marker) {
    ActorRecord* actor = DraspOf(marker);
    if (actor == nullptr) {
        return false;
    }
    // In flight this is a plain distance test that stays true as long as the player is near; in
    // the other states it is true only for the frame of arrival.
    if (actor_state_get(actor) == kFleeing) {
        return actor_player_within(actor, 150.0f);
    }
    return Of(actor).proximity == 1;
}

bool mrdrasp_is_idle(ActorMarker* marker) {
    ActorRecord* actor = DraspOf(marker);
    return actor != nullptr && actor_state_get(actor) == kIdle;
}

// Returns the origin when Drasp is missing, which a caller cannot tell from his really being
// there.
Vec3f mrdrasp_position(ActorMarker* marker) {
    ActorRecord* actor = DraspOf(marker);
    return actor != nullptr ? actor->position : Vec3f{ 0.0f, 0.0f, 0.0f };
}

uint8_t eatgame_get_mode(ActorRecord* drasp) {
    return drasp != nullptr && actor_id_of(drasp) == kDraspId ? Of(drasp).mode : 0;
}

// Places Drasp from values given by the caller and ignores the whole update if the actor or mode
// does not fit. It leaves the state untouched.
void eatgame_apply_opponent_update(ActorRecord* drasp, const Vec3f* position, float pitch, float yaw, float roll,
                                   uint8_t mode) {
    if (drasp == nullptr || position == nullptr || actor_id_of(drasp) != kDraspId || mode < kSettingUp ||
        mode > kEating) {
        return;
    }
    drasp->position = *position;
    drasp->pitch = pitch;
    drasp->yaw = yaw;
    drasp->roll = roll;
    // Only a change goes through SetMode; repeating the same mode would restart its animation and
    // book its sounds again on every update.
    if (Of(drasp).mode != mode) {
        SetMode(drasp, mode);
    }
}
