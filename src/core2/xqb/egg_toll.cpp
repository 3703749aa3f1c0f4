// The egg tolls: receivers the player pays with eggs. Enough eggs advance a toll one
// stage, and a short scene moves the map's mover of the toll (a gate or platform) to
// the stage's place. The team shares each toll's stage: a toll starts at the team's
// stage, reports its own, and takes a higher one a partner reached.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/music.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"
#include "port/Network/KelstoGame.h"

using namespace bay;

namespace {

// A toll leaves kNew on its first update. Each counted egg then leads to kRefusing, which falls
// back to kAccepting by itself, or to kAdvancing, which ends in kFinished or, with a stage still
// to pay for, in kAccepting.
enum TollState {
    kNew = 0,
    kAccepting = 1,
    kRefusing = 2,
    kAdvancing = 3,
    kFinished = 4,
};

// Local words: eggs counted, toll kind, stage, refusal countdown (frames).
constexpr int32_t kEggs = 0;
constexpr int32_t kKind = 1;
constexpr int32_t kStage = 2;
constexpr int32_t kRefusal = 3;

// The positions are indexed by stage, and furtherEggs comes on top of firstEggs. The first entry
// therefore advances at 2 and at 6 eggs, its mover going from 550 to 200 and then to -300.
struct Toll {
    int32_t cameraSetup;
    int32_t firstEggs;
    // 0: a single-stage toll.
    int32_t furtherEggs;
    float moveTime;
    int16_t positions[3];
};
constexpr Toll kTolls[] = {
    { 0, 2, 4, 3.0f, { 550, 200, -300 } },
    { 1, 4, 0, 4.0f, { -600, 0, 0 } },
    { 2, 6, 0, 4.0f, { -700, 0, 0 } },
    { 3, 8, 0, 4.0f, { -1010, 0, 0 } },
};

// The kind is added to this, so kinds 0 to 3 drive movers 400 to 403.
constexpr int32_t kMoverBase = 400;
constexpr int32_t kRefusalFrames = 3;
constexpr int32_t kTrackJingle = 43;
constexpr int32_t kTrackPaid = 45;
constexpr int32_t kTrackVolume = 28000;
constexpr int32_t kLockForScene = PLAYER_CONTROL_LOCK_2;

const Toll& TollOf(const ActorRecord* toll) {
    return kTolls[LocalInt(toll, kKind)];
}

int32_t LastStage(const Toll& toll) {
    return toll.furtherEggs > 0 ? 2 : 1;
}

// Gives the running total at which a stage is reached, not the eggs paid within it: for kind 0
// that is 2 for stage 1 and 6 for stage 2.
int32_t EggsFor(const Toll& toll, int32_t stage) {
    switch (stage) {
        case 1:
            return toll.firstEggs;
        case 2:
            return toll.firstEggs + toll.furtherEggs;
        default:
            return 0;
    }
}

// The mover from the last stage's place to the current one's, over the kind's move
// time with its mechanism sound, or at once.
void Move(const ActorRecord* actor, bool animate) {
    const Toll& toll = TollOf(actor);
    EnvMover* mover = envobj_find_mover(kMoverBase + LocalInt(actor, kKind));
    if (mover == nullptr) {
        return;
    }
    const int32_t stage = LocalInt(actor, kStage);
    // Stage 0 has no earlier place, and the test keeps the index from becoming -1.
    const float from = stage == 0 ? 0.0f : toll.positions[stage - 1];
    const float to = toll.positions[stage];
    const Vec3f start = { 0.0f, 0.0f, from };
    const Vec3f end = { 0.0f, 0.0f, to };
    envobj_move_start2(mover, &start, &end, animate ? toll.moveTime : 0.0f, 1);
    if (animate) {
        envobj_loop_sound_start(mover);
    }
}

void Enter(ActorRecord* actor, int32_t state);

void StateLater(uint64_t marker, uint64_t state) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Enter(actor, static_cast<int32_t>(state));
    }
}

// The scene's second step: the mover goes, the camera watches, then all is handed back.
void Paid(uint64_t marker) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (actor == nullptr) {
        return;
    }
    const Toll& toll = TollOf(actor);
    Move(actor, true);
    camera_static_use_setup(toll.cameraSetup);
    // Camera and control return at three quarters of the move, while the mover is still
    // travelling: after 3 seconds of a 4-second move. The closing sound waits for the full time.
    const float settled = 0.75f * toll.moveTime;
    delay_call_2(settled, StateLater, marker, kFinished);
    delay_camera_reset(settled);
    delay_player_control(settled, PLAYER_CONTROL_POP_LOCK);
    delay_sfx_play(toll.moveTime, 127, 0.8f, 32720);
}

void Enter(ActorRecord* actor, int32_t state) {
    // A two-stage toll that has just reached stage 1 is not done, so the finish is turned into
    // kAccepting and it can take eggs for stage 2.
    if (state == kFinished && LocalInt(actor, kStage) == 1 && TollOf(actor).furtherEggs > 0) {
        state = kAccepting;
    }
    actor_state_set(actor, state);
    switch (state) {
        case kRefusing:
            music_track_play(kTrackJingle, kTrackVolume);
            LocalIntSet(actor, kRefusal, kRefusalFrames);
            break;
        case kAdvancing:
            // The stage is raised before it is reported and before Paid runs a second later,
            // because Move works out both ends of the movement from the new stage.
            LocalIntSet(actor, kStage, LocalInt(actor, kStage) + 1);
            EggToll_OnStageChange(map_current_id(), SpawnParameter(actor), LocalInt(actor, kStage));
            music_track_play(kTrackJingle, kTrackVolume);
            delay_player_control(0.0f, kLockForScene);
            delay_music_play(0.5f, kTrackPaid, kTrackVolume);
            delay_call_1(1.0f, Paid, reinterpret_cast<uintptr_t>(actor->marker));
            break;
        default:
            break;
    }
}

// The team's stage of the toll, 0 when the toll cannot hold it.
int32_t TeamStage(const ActorRecord* actor) {
    const int32_t stage = EggToll_GetStage(map_current_id(), SpawnParameter(actor));
    return stage >= 0 && stage <= LastStage(TollOf(actor)) ? stage : 0;
}

} // namespace

// Picks the row of kTolls. Every id not named here uses row 0, the only one with two stages.
int32_t overlay8_egg_toll_kind(int32_t tollId) {
    switch (tollId) {
        case 19:
            return 1;
        case 20:
            return 2;
        case 11:
            return 3;
        default:
            return 0;
    }
}

void overlay8_egg_toll_update(ActorRecord* actor) {
    if (actor_state_get(actor) == kNew) {
        // Relies on the four local words being numbered without gaps from kEggs to kRefusal.
        for (int32_t word = kEggs; word <= kRefusal; word++) {
            actor->local[word] = 0;
        }
        // The order matters: the kind selects the table row that TeamStage checks against, and the
        // stage then gives the egg count.
        LocalIntSet(actor, kKind, overlay8_egg_toll_kind(SpawnParameter(actor)));
        LocalIntSet(actor, kStage, TeamStage(actor));
        LocalIntSet(actor, kEggs, EggsFor(TollOf(actor), LocalInt(actor, kStage)));
        // A toll restored at its last stage accepts eggs too, but its count already stands at the
        // final threshold, so the next egg goes past it and is refused.
        Enter(actor, kAccepting);
        Move(actor, false);
    }
    if (actor_state_get(actor) == kRefusing) {
        // Set to 3 on entry, the count runs 2, 1, 0, so the third update in this state reopens the
        // toll.
        LocalIntSet(actor, kRefusal, LocalInt(actor, kRefusal) - 1);
        if (LocalInt(actor, kRefusal) <= 0) {
            Enter(actor, kAccepting);
        }
    }
}

void overlay8_egg_toll_take_egg(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    // Eggs that arrive while the toll is refusing, advancing or finished are not counted.
    if (actor == nullptr || actor_state_get(actor) != kAccepting) {
        return;
    }
    const Toll& toll = TollOf(actor);
    const int32_t eggs = LocalInt(actor, kEggs) + 1;
    LocalIntSet(actor, kEggs, eggs);
    // Testing for equality makes each threshold fire once. Kind 0 advances on egg 2, refuses eggs
    // 3 to 5 though they still count, and advances again on egg 6. With no further eggs both tests
    // are the same.
    const bool threshold = eggs == toll.firstEggs || eggs == toll.firstEggs + toll.furtherEggs;
    Enter(actor, threshold ? kAdvancing : kRefusing);
}

// Returns true whether or not the egg was counted.
bool egg_hit_kind386(ActorMarker* target) {
    overlay8_egg_toll_take_egg(target);
    return true;
}

void overlay8_set_egg_toll_stage(int32_t, int32_t tollId, int32_t stage) {
    ActorRecord* actor = nullptr;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* candidate = actor_array_at(slot);
        if (!actor_removal_pending(candidate) && marker_kind_get(candidate->marker) == 386 &&
            SpawnParameter(candidate) == tollId) {
            actor = candidate;
            break;
        }
    }
    // A toll still in kNew can be skipped, since its first update fetches the team's stage itself.
    if (actor == nullptr || actor_state_get(actor) == kNew) {
        return;
    }
    // Stages only move forward here; one equal to or below the local stage changes nothing.
    if (stage < 0 || stage > LastStage(TollOf(actor)) || LocalInt(actor, kStage) >= stage) {
        return;
    }
    LocalIntSet(actor, kStage, stage);
    // Raises the count to match the new stage. If a partner brings kind 0 to stage 1 after one
    // local egg, the count becomes 2 and four more eggs are needed.
    LocalIntSet(actor, kEggs, EggsFor(TollOf(actor), stage));
    Move(actor, true);
    music_track_play(kTrackJingle, kTrackVolume);
}
