// The engine switches: each stops one half of the engine. A press takes the player out
// to the main map, where the half's fan is seen stopping (engine_fan.cpp), and back;
// the switch stays down until the engine runs again. Pressed again while the engine's
// countdown runs, it starts the countdown afresh.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/level/levelspecificflags.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/gameloop.h"
#include "core2/zv/playermodule.h"

#include <cstring>

using namespace bay;

namespace {

// Keeps a switch's place in two level flags, so that it outlives the trip to the main map. A press
// raises the request flag and schedules the map change; the fan over there turns the request into
// the half flag; on return the set-up finds the half flag and puts the switch straight down. The
// update lets it up once the half flag is clear and no request is pending. Changes of state go
// through Enter, which also does the move, the sound and the flags.
enum SwitchState {
    kNew = 0,
    kUp = 1,
    kDown = 2,
};

struct EngineSwitch {
    Vec3f position;
    int32_t replacementModel;
    int32_t requestFlag;
    int32_t halfFlag;
};
// The first row for spawn parameter 2, the second for any other.
constexpr EngineSwitch kSwitches[] = {
    { { 1600.0f, 804.0f, -2400.0f }, 0, kFirstRequestFlag, kFirstHalfFlag },
    { { -1600.0f, 804.0f, -2400.0f }, 1029, kSecondRequestFlag, kSecondHalfFlag },
};
constexpr int32_t kFirstRowParameter = 2;

// Local words: the table row, the replacement model (a pointer over two words).
constexpr int32_t kRow = 0;
constexpr int32_t kModel = 1;

constexpr float kTravel = 40.0f;
constexpr int32_t kMainMap = 49;
constexpr float kLeaveDelay = 1.1f;

const EngineSwitch& RowOf(const ActorRecord* actor) {
    return kSwitches[LocalInt(actor, kRow)];
}

// The pointer is copied bytewise because it spans two local words, whose place need not suit a
// pointer's alignment.
void* ModelOf(const ActorRecord* actor) {
    void* model = nullptr;
    std::memcpy(&model, &actor->local[kModel], sizeof(model));
    return model;
}

void ModelSet(ActorRecord* actor, void* model) {
    std::memcpy(&actor->local[kModel], &model, sizeof(model));
}

void LeaveForTheFan(uint64_t count) {
    player_spawn_hook(static_cast<uint8_t>(count));
    gameloop_map_change_request(kMainMap, 0, 0);
}

// The previous state tells a press from a set-up. From kUp to kDown is a press, with sound,
// request flag and departure; from kNew to kDown is a return to a half already stopped, which must
// not send the player out again.
void Enter(ActorRecord* actor, int32_t state) {
    const int32_t previous = actor_state_get(actor);
    const EngineSwitch& row = RowOf(actor);
    if (state == kUp) {
        if (previous == kDown) {
            // Only a switch that was lowered is raised; from kNew it already stands at its row's
            // height.
            actor->position.y += kTravel;
        }
    } else if (state == kDown) {
        if (previous == kUp) {
            sfx_play_id(144);
        }
        // Both ways down lower the switch, from 804 to 764 for either row.
        actor->position.y -= kTravel;
        if (previous == kUp) {
            flags_level_set(row.requestFlag, 1);
            music_map_suspend_location();
            delay_call_1(kLeaveDelay, LeaveForTheFan, 2);
        } else {
            flags_level_set(row.halfFlag, 1);
        }
    }
    actor_state_set(actor, state);
}

void Free(ActorRecord*) {}

} // namespace

void overlay8_engine_switch_press(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    if (actor_state_get(actor) == kUp) {
        Enter(actor, kDown);
    } else if (actor_state_get(actor) == kDown) {
        // Takes effect in the countdown stage alone; in other stages the press changes nothing.
        overlay8_event_restart_timer();
    }
}

void overlay8_engine_switch_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        KeepDrawing(actor);
        marker_free_callback_set(actor->marker, Free);
        LocalIntSet(actor, kRow, SpawnParameter(actor) == kFirstRowParameter ? 0 : 1);
        const EngineSwitch& row = RowOf(actor);
        ModelSet(actor, row.replacementModel != 0 ? asset_fetch_model(row.replacementModel) : nullptr);
        marker_collision_callbacks_set(actor->marker, nullptr, overlay8_engine_switch_press, nullptr);
        actor->position = row.position;
        if (flags_level_get(row.halfFlag)) {
            Enter(actor, kDown);
        } else {
            Enter(actor, kUp);
        }
    }
    const EngineSwitch& row = RowOf(actor);
    // Between the press and the fan's scene the half flag is still clear, so the request flags
    // must be tested too, or the switch would pop up in the 1.1 seconds before the player leaves.
    if (actor_state_get(actor) == kDown && !flags_level_get(row.halfFlag) &&
        !flags_level_get(kFirstRequestFlag) && !flags_level_get(kSecondRequestFlag)) {
        Enter(actor, kUp);
    }
}

void overlay8_engine_switch_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    // Before set-up the model words hold no model yet, so nothing is drawn.
    if (actor == nullptr || actor_state_get(actor) == kNew) {
        return;
    }
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    void* model = ModelOf(actor);
    // A row with replacement model 0 stores null and so draws the marker's own model.
    model_draw(gfx, mtx, &actor->position, nullptr, 1.0f, nullptr, model != nullptr ? model : marker_model_get(marker));
}
