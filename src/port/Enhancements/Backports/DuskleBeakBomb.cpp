// The beak bomb flies on past its range while B is held, spending a red feather at
// once and then one each second; without a feather the flight ends as in the game.
// Once launched, the stick steers it across the camera's view.
#include "port/Enhancements/Backports/Backports.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/init.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zk/flight.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/playerinput.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Backports.BeakBomb";
constexpr int32_t kBehaviourPastRange = 29;
constexpr int32_t kNormalPlay = 3;
constexpr int32_t kButtonB = 9;
constexpr float kSecondsPerFeather = 1.0f;
constexpr int32_t kDiveState = 42;
constexpr float kSteerSpeed = 1000.0f;

ListenerID sPastRange = LISTENER_ID_NONE;
ListenerID sSteer = LISTENER_ID_NONE;
float sFeatherTimer = 0.0f;
int32_t sLastFrame = -1;

// The game's item requirement: one red feather taken, or the empty jingle.
bool TakeFeather() {
    int32_t taken = 0;
    gamestate_item_require(&taken, 0, 1, ITEM_RED_FEATHERS, 1);
    return taken == 1;
}

void OnPastRange(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBehaviourPastRange || GameServices_Get()->gameMode() != kNormalPlay ||
        player_button_state(kButtonB) == 0) {
        return;
    }
    const int32_t frame = game_frame_count();
    if (frame - sLastFrame > 1) {
        sFeatherTimer = 0.0f;
    }
    sLastFrame = frame;
    sFeatherTimer -= frametime_delta();
    if (sFeatherTimer <= 0.0f) {
        if (!TakeFeather()) {
            return;
        }
        fxactor_spawn_near_player(false);
        sFeatherTimer = kSecondsPerFeather;
    }
    *args->result = false;
}

// The launched bomb flies at its own velocity plus the stick's push, turned from the
// camera's view into the world.
void OnSteer(void*) {
    if (GameServices_Get()->gameMode() != kNormalPlay || movestate_current() != kDiveState ||
        player_fly_value_get() == 0) {
        return;
    }
    Vec3f camera;
    viewport_rotation_get(&camera);
    Vec3f push;
    vec3f_rotate_pitch_yaw_deg(&push, camera.x, camera.y, player_stick_x_get() * kSteerSpeed,
                               -player_stick_y_get() * kSteerSpeed, 0.0f);
    Vec3f velocity;
    player_fly_dive_velocity_get(&velocity);
    vec3f_add(&velocity, &velocity, &push);
    player_velocity_set(&velocity);
}

} // namespace

void DuskleBeakBomb_Init(void) {
    const bool on = CVarGetInteger(kCVar, 0) != 0;
    PortFeature_Switch(&sPastRange, PortEventIds::VanillaBehavior, OnPastRange, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sSteer, PortEventIds::GameFrameUpdate, OnSteer, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
}

namespace {

RegisterInitFunc sInit(DuskleBeakBomb_Init, { kCVar });

} // namespace
