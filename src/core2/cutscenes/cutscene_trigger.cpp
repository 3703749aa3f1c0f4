// The cutscene triggers: invisible actors that ride a path and carry the camera along
// it, so that a short scene plays; at the end of the path they hand the camera back
// and remove themselves. On maps 38 and 142 the flight plays with the player locked,
// on map 38 only once per save and on map 142 until the board-room host sets its
// flag.
#include "core2/cutscenes/cutscenes.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/splinepath.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/flags_bitfield.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace {

constexpr const char* kSourceFile = "src/cutscenes/cutscene_trigger";
constexpr int32_t kAuthoredLine = 97;
// The source the port's listeners know a trigger's view by.
constexpr int32_t kSourceTrigger = 1;

constexpr uint32_t kInitialised = 0x400u;
// Whether the trigger pushed a player lock: local word 0.
constexpr int32_t kLockedWord = 0;
constexpr int32_t kLockKind = 2;
constexpr int32_t kLockPop = 0;
// A spawn value that runs whatever entrance the player came through.
constexpr int32_t kAnyEntry = 50;

constexpr int32_t kGlobalFlagNoTriggers = 1;
constexpr int32_t kGlobalFlagParade = 31;
constexpr int32_t kDiningRoomMap = 38;
constexpr int32_t kDiningRoomSeen = 29;
constexpr int32_t kBoardRoomMap = 142;
constexpr int32_t kBoardRoomSeen = 244;
constexpr int32_t kBoardRoomFlightDone = 4;
constexpr int32_t kReturnController = 15;
constexpr float kTurnStep = 20.0f;

int32_t SpawnValue(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

void Remove(ActorRecord* actor) {
    actor_remove(actor->marker);
}

// The first frame: false when the trigger removed itself.
bool Start(ActorRecord* actor) {
    actor->optionWord |= kInitialised;
    actor->marker->prop->flags |= PROP_FLAG_VISIBLE;
    marker_collidable_clear(actor);
    actor->local[kLockedWord] = 0;
    const int32_t value = SpawnValue(actor);
    if (flags_global_get(kGlobalFlagNoTriggers) || flags_global_get(kGlobalFlagParade) ||
        (value != kAnyEntry && value != player_snapshot_value_get())) {
        Remove(actor);
        return false;
    }
    const int32_t map = map_current_id();
    if (map == kDiningRoomMap || map == kBoardRoomMap) {
        const int32_t seen = map == kDiningRoomMap ? kDiningRoomSeen : kBoardRoomSeen;
        if (flags_progress_get(seen)) {
            Remove(actor);
            return false;
        }
        actor->local[kLockedWord] = 1;
        player_lock_push_or_pop(kLockKind);
        // The dining room's flight plays once: leaving during it does not replay it.
        if (map == kDiningRoomMap) {
            flags_progress_set(kDiningRoomSeen, 1);
        }
    }
    return true;
}

void SnapCamera(ActorRecord* actor) {
    camera_set_mode(CAMERA_MODE_NONE);
    viewport_position_set(&actor->position);
    Vec3f rotation = { actor->pitch, actor->yaw, 0.0f };
    CameraRotationAuthoredArgs args = { false, kSourceTrigger, SpawnValue(actor), &actor->position, &rotation };
    EventSystemCallEvent(PortEventIds::CameraRotationAuthored, &args, kSourceFile, kAuthoredLine,
                         "src/cutscenes/cutscene_trigger:97");
    viewport_rotation_set(&rotation);
}

void Finish(ActorRecord* actor) {
    actor->marker->slotWord &= ~MARKER_ON_PATH;
    if (actor->local[kLockedWord] != 0) {
        player_lock_push_or_pop(kLockPop);
    }
    if (map_current_id() == kBoardRoomMap) {
        // The board-room host takes the camera over from here.
        flags_map_set(kBoardRoomFlightDone, 1);
    } else {
        camera_set_mode(CAMERA_MODE_DYNAMIC);
        camera_controller_select(kReturnController);
    }
    Remove(actor);
}

} // namespace

void cutscene_trigger_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised) && !Start(actor)) {
        return;
    }
    if (!actor_path_step_ex(actor, actor_path_flags_default(actor) + 1, kTurnStep, kTurnStep)) {
        return;
    }
    SnapCamera(actor);
    // A path parameter that overshoots its end ends the flight too.
    if (actor->pathProgress >= 1.0f) {
        Finish(actor);
    }
}

void cutscene_trigger_update_interrupt(ActorRecord* actor) {
    player_interrupt_cutscene(nullptr);
    cutscene_trigger_update(actor);
}

void cutscene_trigger_remove(ActorRecord* actor) {
    Remove(actor);
    camera_set_mode(CAMERA_MODE_DYNAMIC);
}

void cutscene_trigger_on_path_end(ActorRecord* actor) {
    SnapCamera(actor);
}

const ActorDescriptor gSharedKind102 = { 18, 102, 0, 0, nullptr, cutscene_trigger_remove, cutscene_trigger_update,
                                         marker_model_draw_if_loaded, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind108 = { 18, 108, 0, 0, nullptr, cutscene_trigger_remove,
                                         cutscene_trigger_update_interrupt, marker_model_draw_if_loaded, 0, 0, 0.0f,
                                         0 };
