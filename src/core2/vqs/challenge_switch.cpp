// The swamp's two timed challenges, the walkway (actor 334) and the maze (actor 507):
// the player's pound on the switch sets its pressed flag; the switch then shows the
// challenge's piece at a distant node in a short camera scene and starts the countdown
// in which the player must reach it. The flags are shared with the player's switch
// handling and the world's other parts, which set the latch, reset and restart flags.
#include "core2/vqs/swamp.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/world/cubegrid.h"

namespace {

struct Challenge {
    int32_t restartFlag;
    int32_t runningFlag;
    int32_t latchFlag;
    int32_t pressedFlag;
    int32_t resetFlag;
    int32_t pieceShownFlag;
    int32_t seconds;
    int32_t cameraScript;
    int32_t piece;
    int32_t pieceNode;
};

constexpr Challenge kWalkway = { 7, 3, 5, 1, 2, 4, 45, 12, 32, 333 };
constexpr Challenge kMaze = { 8, 12, 9, 10, 11, 13, 10, 29, 37, 508 };

enum SwitchState {
    kDown = 6,
    kUp = 7,
};

constexpr int32_t kCountdownItem = 0;
constexpr int32_t kTimedEventItem = 6;
constexpr int32_t kSparkleActor = 76;
constexpr float kPieceDelay = 1.2f;
// The local word that counts the challenge's steps: 0 idle, 1 piece shown.
constexpr int32_t kStep = 0;

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0f, 1);
    actor_anim_mode_once(actor);
}

void Award(const Challenge& challenge) {
    NodeProp* node = nodeprop_find(challenge.pieceNode, nullptr);
    if (node == nullptr) {
        return;
    }
    Vec3f at;
    nodeprop_position_to_vec3f(node, &at);
    fx_piece_spawn(challenge.piece, &at);
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kSparkleActor), spawnqueue_float_word(at.x),
                    spawnqueue_float_word(at.y), spawnqueue_float_word(at.z));
}

void SwitchUpdate(ActorRecord* actor, const Challenge& challenge, DelayedCallFn award) {
    if (flags_map_get(challenge.restartFlag)) {
        flags_map_set(challenge.restartFlag, 0);
        if (!flags_map_get(challenge.runningFlag) || gamestate_item_get(kCountdownItem) > 0) {
            hud_timer_set_seconds(challenge.seconds);
        }
    }
    if (!flags_map_get(challenge.latchFlag)) {
        const int32_t state = actor_state_get(actor);
        if (flags_map_get(challenge.pressedFlag)) {
            if (state != kDown) {
                PlayOnce(actor, kDown);
            }
        } else if (state == kDown) {
            PlayOnce(actor, kUp);
        }
    }
    if (flags_map_get(challenge.resetFlag)) {
        actor->local[kStep] = 0;
        flags_map_set(challenge.runningFlag, 0);
        flags_map_set(challenge.pieceShownFlag, 0);
        flags_map_set(challenge.pressedFlag, 0);
        flags_map_set(challenge.resetFlag, 0);
    }
    if (actor->local[kStep] == 0 && flags_map_get(challenge.pressedFlag)) {
        actor->local[kStep] = 1;
        camera_script_start(challenge.cameraScript);
        delay_call(kPieceDelay, award);
    }
    if (actor->local[kStep] != 0 && !flags_map_get(challenge.runningFlag) && camera_script_is_idle()) {
        flags_map_set(challenge.runningFlag, 1);
        hud_timer_set_seconds(challenge.seconds);
        gamestate_item_set(kTimedEventItem, 1);
    }
}

} // namespace

void overlay7_walkway_award(void) {
    Award(kWalkway);
}

void overlay7_maze_award(void) {
    Award(kMaze);
}

void overlay7_walkway_switch_update(ActorRecord* actor) {
    SwitchUpdate(actor, kWalkway, overlay7_walkway_award);
}

void overlay7_maze_switch_update(ActorRecord* actor) {
    SwitchUpdate(actor, kMaze, overlay7_maze_award);
}
