// The walrus by his cave (actor 499): he greets the player once per visit, walks between
// the points by the cave and shuts himself in while the player is near; a player in
// walrus form he greets as one of his own, dances a jig whose partner (actor 500) drops
// piece 50, and afterwards he opens his door and walks off. The later walrus (actor 831)
// stands at the cave and only talks.
#include "core2/zp/race_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/world/envobj.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cmath>
#include <initializer_list>
#include <utility>

using namespace race;

namespace {

// The usual round is kStanding, kGoingHome, kToDoor, kTurning, kAtDoor, kBack and kStanding again.
// A player in walrus form leads him through kGreetingWalrus, kJig, kDancing, kToCaveMouth and
// kWalkingAway instead. Step has no case for kFirstContact, which lasts until the delayed GoHome
// ends it.
enum KaddoState : int32_t {
    kStanding = 1,
    kFirstContact = 2,
    kGoingHome = 3,
    kToDoor = 4,
    kTurning = 5,
    kAtDoor = 6,
    kBack = 7,
    kGreetingWalrus = 8,
    kJig = 9,
    kDancing = 10,
    kToCaveMouth = 11,
    kWalkingAway = 12,
};

// Local words: the four points (three floats each), then the asked byte.
enum Point : int32_t { kPoint858 = 0, kPoint859 = 3, kPoint860 = 6, kPoint857 = 9 };
constexpr int32_t kAsked = 12;

constexpr int32_t kPiece = 50;
constexpr int32_t kDroppedFlag = 38;
constexpr int32_t kFirstContactMapFlag = 7;
constexpr int32_t kMetWalrusMapFlag = 8;
constexpr int32_t kParadeHideFlag = 196;
constexpr int32_t kParadeFlag = 31;
constexpr int32_t kWalrusForm = 4;
constexpr int32_t kFlyingClass = 10;
constexpr int32_t kCamera = 46;
constexpr int32_t kDoorMesh = 401;
// This bit in flagWord outlives the state, so a player who drops the walrus form and takes it
// again does not get text 3100 twice.
constexpr uint32_t kGreeted = 0x80u;
const Vec3f kJigFacing = { -4026.0f, 800.0f, -4097.0f };

bool Flying() {
    return player_movement_class() == kFlyingClass;
}

bool Walrus() {
    return player_transform_get() == kWalrusForm;
}

Vec3f PointOf(const ActorRecord* actor, Point point) {
    return creature::LocalVec(actor, point);
}

void Play(ActorRecord* actor, int32_t state, bool loop) {
    actor_state_play_at(actor, state, 0.02f, 1);
    if (loop) {
        actor_anim_mode_loop(actor);
    } else {
        actor_anim_mode_once(actor);
    }
}

void DoorOpen() {
    if (EnvMover* door = envobj_find_mover(kDoorMesh)) {
        envobj_tween_start(door, 0.0f, -500.0f, 0.2f, 1);
    }
}

void Hide(ActorRecord* actor) {
    DrawDeferred(actor, false);
    marker_collidable_clear(actor);
    actor->drawWord &= ~ACTOR_DRAWN;
}

void FacePlayer(ActorRecord* actor, float step) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, step);
}

// The test follows the turn, and the cast drops the fraction, so the tolerance is a little wider
// than step. With a target of 90 and a step of 4.5, a yaw of 94.9 gives 4 and passes, while 95
// gives 5 and fails.
bool FacePoint(ActorRecord* actor, const Vec3f& point, float step) {
    const int32_t target = actor_angle_wrap(actor_yaw_to_point_xz(actor, &point));
    actor_target_yaw_set(actor, target);
    actor_yaw_approach(actor, step);
    const int32_t off = static_cast<int32_t>(actor->yaw - static_cast<float>(target));
    return off >= -step && off <= step;
}

// The pace follows the animation: at phase 0.25 a speed of 30 becomes 22.5, and it falls to 0 at
// the end of the cycle. Arrival is tested after the step and ignores height; with an arrive of 60,
// offsets of 36 and 48 just count, as both sides are 3600.
bool WalkTo(ActorRecord* actor, const Vec3f& point, float speed, float turn, float arrive) {
    actor_target_yaw_set(actor, actor_yaw_to_point_xz(actor, &point));
    actor_yaw_approach(actor, turn);
    if (actor_anim_crossed(actor, 0.9f)) {
        sfx_play_at(1010, 818.0f / 1023.0f, 24000, &actor->position, 500.0f, 2000.0f);
    }
    actor->speed = (1.0f - creature::Phase(actor)) * speed;
    actor_movement_step(actor, 6);
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    return dx * dx + dz * dz <= arrive * arrive;
}

// Ends kFirstContact 2.5 seconds after it began, whether or not the dialogue is finished. The
// marker is looked up then because the actor may be gone.
void GoHome(uint64_t marker) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Play(actor, kGoingHome, true);
    }
}

// The map flag is set as the greeting starts, so later calls send him straight home. A flying
// player gets no greeting and leaves the flag unset, which keeps the greeting for a later
// approach.
void FirstContact(ActorRecord* actor) {
    if (flags_map_get(kFirstContactMapFlag) || Flying() || !actor_player_within_active(actor, 1000.0f)) {
        Play(actor, kGoingHome, true);
        return;
    }
    flags_map_set(kFirstContactMapFlag, 1);
    Play(actor, kFirstContact, true);
    delay_static_camera(0.0f, kCamera);
    delay_dialog_start(0.0f, 3099, 42, &actor->position, actor->marker, kaddo_dialog_done, nullptr);
    delay_call_1(2.5f, GoHome, reinterpret_cast<uint64_t>(actor->marker));
}

void SpawnJigPartner(uintptr_t marker) {
    ActorRecord* kaddo = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (kaddo == nullptr) {
        return;
    }
    const Vec3f at = kaddo->position;
    ActorRecord* partner = actor_spawn_at(500, &at, static_cast<int32_t>(kaddo->yaw));
    // The walrus is looked up again so that no record pointer from before the spawn is used after
    // it; the position was copied for the same reason.
    kaddo = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (partner == nullptr || kaddo == nullptr) {
        return;
    }
    partner->partnerMarker = kaddo->marker;
    kaddo->partnerMarker = partner->marker;
}

// Reads the four points by the cave; a point the map lacks stays where he spawned.
void ReadPoints(ActorRecord* actor) {
    const std::pair<int32_t, Point> points[] = {
        { 858, kPoint858 }, { 859, kPoint859 }, { 860, kPoint860 }, { 857, kPoint857 }
    };
    for (const auto& [id, point] : points) {
        Vec3f at = actor->position;
        nodeprop_position_by_id(id, &at);
        creature::LocalVecSet(actor, point, at);
    }
}

// False means the actor has been removed and the caller must not touch it again. If the piece is
// dropped but not collected he stays, but a counter of 1 stops his updates and drawing, so he
// needs neither points nor partner.
bool KaddoFirstFrame(ActorRecord* actor) {
    DrawDeferred(actor, false);
    if (puzzlepiece_is_collected(kPiece)) {
        DoorOpen();
        actor_remove(actor->marker);
        return false;
    }
    if (flags_level_get(kDroppedFlag)) {
        CounterSet(actor, 1);
        DoorOpen();
        return true;
    }
    // The points are read before he is moved to 859, because a point the map lacks takes the
    // position he has at this moment.
    ReadPoints(actor);
    actor->position = PointOf(actor, kPoint859);
    spawnqueue_add1(SpawnJigPartner, reinterpret_cast<uintptr_t>(actor->marker));
    actor->local[kAsked] = 0;
    return true;
}

// The order of the tests decides. Flying comes first and sends him home whatever the distance. A
// walrus is noticed within 1300, other forms within 1000, so at 1200 he greets a walrus and goes
// on standing for the rest.
void Standing(ActorRecord* actor) {
    if (Flying()) {
        FirstContact(actor);
    } else if (actor_player_within_active(actor, 1300.0f) && Walrus()) {
        Play(actor, kGreetingWalrus, false);
    } else if (!actor_player_within_active(actor, 1000.0f) || flags_global_get(kParadeFlag)) {
        FacePlayer(actor, 1.0f);
        if ((actor_anim_crossed(actor, 0.38f) || actor_anim_crossed(actor, 0.7f)) && rand_unit() < 0.4f &&
            actor->animator != nullptr) {
            anim_controller_direction_set(actor->animator, anim_controller_direction_get(actor->animator) ? 0 : 1);
        }
    } else {
        FirstContact(actor);
    }
}

// Text 3100 starts once the player is within 500. Its event code 1 sets kMetWalrusMapFlag, which
// makes him turn to kJigFacing and begin the jig; until then he keeps facing the player.
void GreetingWalrus(ActorRecord* actor) {
    if (!Walrus()) {
        Play(actor, kStanding, false);
        return;
    }
    if (actor_player_within_active(actor, 500.0f) && (actor->flagWord & kGreeted) == 0) {
        // The camera and the greeted bit wait for a successful start, so a refused dialogue is
        // tried again on the next update.
        if (dialog_start(3100, 170, &actor->position.x, actor->marker, kaddo_dialog_done, kaddo_dialog_event)) {
            delay_static_camera(0.0f, kCamera);
            actor->flagWord |= kGreeted;
        }
        return;
    }
    if (flags_map_get(kMetWalrusMapFlag)) {
        if (FacePoint(actor, kJigFacing, 9.0f)) {
            Play(actor, kJig, false);
        }
        return;
    }
    FacePlayer(actor, 2.0f);
    if (dialog_is_open()) {
        return;
    }
    for (const float phase : { 0.02f, 0.14f, 0.28f, 0.42f }) {
        if (actor_anim_crossed(actor, phase)) {
            sfx_play_at(136, 1.0f, 32000, &actor->position, 500.0f, 2000.0f);
            break;
        }
    }
}

void AtDoor(ActorRecord* actor) {
    FacePoint(actor, PointOf(actor, kPoint860), 1.0f);
    if (actor_player_within_active(actor, 1700.0f) || Flying()) {
        return;
    }
    Play(actor, kBack, false);
    // The asked byte is set only if the dialogue started, so a refused text 3101 gets another
    // chance the next time he leaves the door.
    if (actor->local[kAsked] == 0 && dialog_start(3101, 32, nullptr, nullptr, nullptr, nullptr)) {
        actor->local[kAsked] = 1;
    }
}

// He takes no step until he faces point 859 to within about 4.5 degrees. He leaves the door when
// the player is beyond 1700 but returns only within 1000, so a player who stays at 1500 does not
// make him switch to and fro.
void Back(ActorRecord* actor) {
    if (!FacePoint(actor, PointOf(actor, kPoint859), 4.5f)) {
        return;
    }
    if (actor_player_within_active(actor, 1000.0f) || Flying()) {
        Play(actor, kToDoor, true);
    } else if (WalkTo(actor, PointOf(actor, kPoint859), 30.0f, 12.0f, 60.0f)) {
        Play(actor, kStanding, true);
    }
}

void Step(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kStanding:
            Standing(actor);
            break;
        case kGoingHome:
            if (WalkTo(actor, PointOf(actor, kPoint857), 30.0f, 12.0f, 60.0f)) {
                Play(actor, kToDoor, true);
            }
            break;
        case kToDoor:
            if (actor_player_within_active(actor, 2000.0f) || Flying()) {
                if (WalkTo(actor, PointOf(actor, kPoint858), 30.0f, 12.0f, 60.0f)) {
                    Play(actor, kTurning, false);
                }
            } else {
                Play(actor, kBack, true);
            }
            break;
        case kTurning:
            FacePoint(actor, PointOf(actor, kPoint860), 1.0f);
            if (creature::Phase(actor) > 0.97f) {
                Play(actor, kAtDoor, false);
            }
            break;
        case kAtDoor:
            AtDoor(actor);
            break;
        case kBack:
            Back(actor);
            break;
        case kGreetingWalrus:
            GreetingWalrus(actor);
            break;
        case kJig:
            FacePoint(actor, kJigFacing, 9.0f);
            if (creature::Phase(actor) > 0.97f) {
                Play(actor, kDancing, false);
            }
            break;
        // This state has no exit of its own; kaddo_dialog_done moves him on when text 3100 ends.
        case kDancing:
            FacePlayer(actor, 9.0f);
            break;
        case kToCaveMouth:
            if (WalkTo(actor, PointOf(actor, kPoint857), 30.0f, 12.0f, 60.0f)) {
                Play(actor, kWalkingAway, false);
            }
            break;
        case kWalkingAway:
            if (WalkTo(actor, PointOf(actor, kPoint860), 30.0f, 12.0f, 60.0f)) {
                // A non-zero counter retires him: kaddo_update returns early and kaddo_draw skips
                // him from then on.
                CounterSet(actor, 1);
            }
            break;
        default:
            break;
    }
}

// The partner drops the piece at its node 5 (its own position without a node table).
void DropPiece(ActorRecord* partner) {
    Vec3f at = partner->position;
    Vec3f node;
    if (marker_node_position(partner->marker, 5, &node)) {
        at = { std::trunc(node.x), std::trunc(node.y), std::trunc(node.z) };
    }
    bundle_set_angle(partner->yaw + 90.0f);
    fx_piece_spawn(kPiece, &at);
    flags_level_set(kDroppedFlag, 1);
    actor_remove(partner->marker);
}

// The partner follows its walrus: state, phase, pace, place and facing.
void Follow(ActorRecord* partner, ActorRecord* kaddo) {
    const int32_t state = actor_state_get(kaddo);
    if (actor_state_get(partner) != state) {
        actor_state_set(partner, state);
    }
    creature::PhaseSet(partner, creature::Phase(kaddo));
    creature::DurationSet(partner, creature::Duration(kaddo));
    partner->position = kaddo->position;
    partner->yaw = kaddo->yaw;
}

} // namespace

// With the hide flag set, the first frame goes to hiding him and KaddoFirstFrame does not run.
// Otherwise its false result must end the update before the counter of a removed actor is read.
void kaddo_update(ActorRecord* actor) {
    if (flags_global_get(kParadeHideFlag)) {
        if (FirstFrame(actor)) {
            Hide(actor);
            DoorOpen();
        }
        return;
    }
    if (FirstFrame(actor) && !KaddoFirstFrame(actor)) {
        return;
    }
    if (level_event_is_running() || Counter(actor) != 0 || !actor_player_within(actor, 3000.0f)) {
        marker_collidable_clear(actor);
        return;
    }
    marker_collidable_set(actor);
    Step(actor);
}

void kaddo_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    if (level_event_is_running() || Counter(marker_get_actor(marker)) != 0) {
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
}

// Text 3099 only resets the camera, as GoHome ends that state on its own timer. After text 3100
// the door opens even if the walrus can't be found.
void kaddo_dialog_done(ActorMarker* marker, int32_t textId, int8_t) {
    if (textId == 3099) {
        delay_camera_reset(0.0f);
    } else if (textId == 3100) {
        delay_camera_reset(0.0f);
        if (ActorRecord* actor = marker_get_actor(marker)) {
            Play(actor, kToCaveMouth, true);
        }
        DoorOpen();
    }
}

void kaddo_dialog_event(ActorMarker*, int32_t, int8_t code) {
    if (code == 1) {
        flags_map_set(kMetWalrusMapFlag, 1);
    }
}

// Until the jig the partner copies the walrus. Once in kJig it stops following and plays its
// animation to the end alone, even after he has gone on to kDancing. Its range of 4500 exceeds his
// 3000, so in between it copies a walrus who is standing still.
void kaddo_jig_update(ActorRecord* partner) {
    if (level_event_is_running() || !actor_player_within(partner, 4500.0f)) {
        return;
    }
    DrawDeferred(partner, false);
    marker_collidable_clear(partner);
    ActorRecord* kaddo = partner->partnerMarker != nullptr ? marker_get_actor(partner->partnerMarker) : nullptr;
    if (kaddo != nullptr && actor_state_get(partner) != kJig) {
        if (actor_state_get(kaddo) == kJig) {
            actor_state_play_at(partner, kJig, 0.01f, 1);
            actor_anim_mode_once(partner);
        } else {
            Follow(partner, kaddo);
        }
    }
    if (actor_state_get(partner) == kJig && creature::Phase(partner) >= 0.99999f) {
        DropPiece(partner);
    }
}

void kaddo_jig_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    if (!level_event_is_running()) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// His presence is decided once, on the first frame: a counter of 1, for a piece neither collected
// nor dropped, keeps him hidden. A piece dropped later does not bring him in during the same
// visit.
void kaddo_after_update(ActorRecord* actor) {
    if (flags_global_get(kParadeHideFlag)) {
        if (FirstFrame(actor)) {
            Hide(actor);
        }
        return;
    }
    if (FirstFrame(actor)) {
        DrawDeferred(actor, false);
        marker_collidable_set(actor);
        CounterSet(actor, puzzlepiece_is_collected(kPiece) || flags_level_get(kDroppedFlag) ? 0 : 1);
    }
    if (Counter(actor) != 0) {
        actor->drawWord &= ~ACTOR_DRAWN;
        return;
    }
    actor->drawWord |= ACTOR_DRAWN;
    player_push_from(&actor->position, 200.0f, -40.0f, 160.0f);
    if (actor_state_get(actor) != kStanding) {
        return;
    }
    FacePlayer(actor, 1.0f);
    if (!dialog_is_open()) {
        if (actor_anim_crossed(actor, 0.09f) || actor_anim_crossed(actor, 0.19f)) {
            sfx_play_at(136, 1.0f, 21984, &actor->position, 500.0f, 2000.0f);
        }
        for (const float phase : { 0.68f, 0.78f, 0.85f, 0.92f }) {
            if (actor_anim_crossed(actor, phase)) {
                sfx_play_at(1010, 818.0f / 1023.0f, 24000, &actor->position, 500.0f, 2000.0f);
            }
        }
    }
    if (!actor_player_within_active(actor, 350.0f)) {
        return;
    }
    // Each form has its own text and level flag, so the player can hear both. The flag is set only
    // after a successful start, which lets a refused dialogue be tried again.
    const bool walrus = Walrus();
    const int32_t flag = walrus ? 49 : 50;
    if (!flags_level_get(flag) && dialog_start(walrus ? 3111 : 3110, 35, nullptr, nullptr, nullptr, nullptr)) {
        flags_level_set(flag, 1);
    }
}
