// The engine's two big fans on the main map: each turns at the speed the engine's two
// halves allow, easing towards it, and clanks at every half turn. The player sent out
// by an engine switch watches the half's fan stop in a short scene and is taken back
// to the engine room.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_trig.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/level/levelspecificflags.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"

using namespace bay;

namespace {

enum FanState {
    kNew = 0,
    kTurning = 1,
};

struct Fan {
    Vec3f position;
    int32_t requestFlag;
    int32_t halfFlag;
    int32_t returnEntrance;
};
// The first fan for spawn parameter 28, the second for any other.
constexpr Fan kFans[] = {
    { { 7625.5f, -1950.0f, 300.0f }, kFirstRequestFlag, kFirstHalfFlag, 3 },
    { { 7625.5f, -1950.0f, -300.0f }, kSecondRequestFlag, kSecondHalfFlag, 2 },
};
constexpr int32_t kFirstFanParameter = 28;

// Target speed (degrees per second) by the half flags: first x 2 + second.
constexpr int32_t kSpeeds[4] = { 600, 300, 300, 0 };

// Local words: sound source, target speed, second-fan marker, current speed.
constexpr int32_t kSource = 0;
constexpr int32_t kTarget = 1;
constexpr int32_t kSecondFan = 2;
constexpr int32_t kCurrent = 3;

constexpr float kEase = 75.0f;
constexpr int32_t kEngineRoom = 52;
constexpr int32_t kSceneCamera = 9;
constexpr float kSceneLength = 4.5f;
constexpr float kStartAngleRange = 300.0f;

const Fan& FanOf(const ActorRecord* actor) {
    return kFans[LocalInt(actor, kSecondFan)];
}

float TableSpeed() {
    return static_cast<float>(kSpeeds[EngineHalvesStopped()]);
}

bool EngineHalfRequested() {
    return flags_level_get(kFirstRequestFlag) || flags_level_get(kSecondRequestFlag);
}

bool CountsWhileTurning(ActorMarker* marker, ActorMarker*) {
    const ActorRecord* actor = marker_get_actor(marker);
    return actor != nullptr && LocalFloat(actor, kTarget) > 0.0f;
}

void Free(ActorRecord* actor) {
    const int32_t source = LocalInt(actor, kSource);
    if (source != 0 && sfx_source_is_active(source)) {
        sfx_source_stop(source);
    }
}

void SetLevelFlag(uint64_t flag) {
    flags_level_set(static_cast<int32_t>(flag), 1);
}

void BackToTheEngineRoom(uint64_t fan) {
    const Fan& row = kFans[fan];
    flags_level_set(row.requestFlag, 0);
    gameloop_map_change_request(kEngineRoom, row.returnEntrance, 0);
}

// The scene of a player sent by the half's switch.
void WatchTheFanStop(const ActorRecord* actor) {
    const Fan& row = FanOf(actor);
    camera_static_use_setup(kSceneCamera);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_call_1(0.1f, SetLevelFlag, static_cast<uint64_t>(row.halfFlag));
    delay_camera_reset(kSceneLength);
    delay_player_control(kSceneLength, PLAYER_CONTROL_POP_LOCK);
    delay_call_1(kSceneLength, BackToTheEngineRoom, static_cast<uint64_t>(LocalInt(actor, kSecondFan)));
    music_map_suspend_location();
}

void SetUp(ActorRecord* actor) {
    KeepDrawing(actor);
    actor->pitch = rand_unit() * kStartAngleRange;
    marker_collision_filter_set(actor->marker, CountsWhileTurning);
    marker_free_callback_set(actor->marker, Free);
    LocalIntSet(actor, kSecondFan, SpawnParameter(actor) == kFirstFanParameter ? 0 : 1);
    const Fan& row = FanOf(actor);
    actor->position = row.position;
    const int32_t source = sfx_source_new(1024);
    LocalIntSet(actor, kSource, source);
    sfx_source_set_pitch_range(source, 1.0f, 1.0f, 0.0f);
    sfx_source_set_envelope(source, 0.0f, 9e9f, 0.0f);
    sfx_source_set_volumes(source, 18000, 18000, 0);
    if (!EngineHalfRequested()) {
        sfx_source_place(source, &actor->position, 500, 2000);
        sfx_source_set_water_mode(source, SFX_WATER_ABOVE);
    }
    LocalFloatSet(actor, kCurrent, TableSpeed());
    LocalFloatSet(actor, kTarget, TableSpeed());
    actor_state_set(actor, kTurning);
    if (flags_level_get(row.requestFlag)) {
        WatchTheFanStop(actor);
    }
}

void Clank(const ActorRecord* actor) {
    if (EngineHalfRequested()) {
        sfx_play_id_pitch_volume(2, 0.4f, 20000);
    } else {
        sfx_play_at_water1(2, 0.4f, 20000, &actor->position, 500.0f, 1000.0f);
    }
}

} // namespace

void overlay8_engine_fan_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        SetUp(actor);
    }
    const float before = actor->pitch;
    const float turned = before - frametime_delta() * LocalFloat(actor, kCurrent);
    actor->pitch = math_angle_wrap_360(turned);
    if (turned < 0.0f || (before >= 180.0f && turned < 180.0f)) {
        Clank(actor);
    }
    if (actor_state_get(actor) == kTurning) {
        LocalFloatSet(actor, kTarget, TableSpeed());
        LocalFloatSet(actor, kCurrent,
                      Approach(LocalFloat(actor, kCurrent), LocalFloat(actor, kTarget), kEase * frametime_delta()));
    }
}
