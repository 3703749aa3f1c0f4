// The dispatch of the trigger node props that actors touch: warps (kind 3) through
// the warp handler table, event triggers (kind 4) through the table below.
#include "core1/init.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/map/warp.h"
#include "core2/map/world_reset.h"
#include "core2/nc/camera.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/GameConfig.h"

#define WARP_DISPATCH_SOURCE "src/core2/map/warp_dispatch.c"

namespace {

constexpr int32_t kTriggerKindWarp = 3;
constexpr int32_t kTriggerKindEvent = 4;
constexpr int32_t kEventTriggerCount = 251;
// Behaviour id of "VanillaBehavior" that may take a warp trigger over.
constexpr int32_t kHookWarpTrigger = 107;

void event_trigger(int32_t id, NodeProp* node, ActorMarker* marker, int32_t argument) {
    if (id >= 22 && id <= 41) {
        camera_path_trigger(node, marker, argument);
    } else if (id == 42) {
        camera_path_block(node, marker, argument);
    } else if (id >= 70 && id <= 75) {
        overlay5_event_trigger(id - 70, node, marker, argument);
    } else if (id == 76) {
        shaman_hint_touch_a(node, marker, argument);
    } else if (id == 77) {
        shaman_hint_touch_b(node, marker, argument);
    }
}

void warp_trigger(NodeProp* node, ActorMarker* marker) {
    // The node's spawn word holds the frame of its last contact, so a handler runs on
    // the first frame of a contact and again only after a frame without one.
    const uint32_t frame = static_cast<uint32_t>(game_frame_count());
    if (node->spawnWord + 1 != frame) {
        const int32_t id = node->actorId;
        const int32_t code = GameConfig_GetWarpDestination(id);
        WarpDispatchArgs event = { false, id, code };
        EventSystemCallEvent(PortEventIds::OnWarpDispatch, &event, WARP_DISPATCH_SOURCE, 565,
                             WARP_DISPATCH_SOURCE ":565");
        if (PortEnhancements_VanillaBehavior(kHookWarpTrigger, 1, id)) {
            if (code < 0) {
                warp_handler_call(id, node, marker);
            } else {
                map_warp_from_object(node, code);
            }
        }
    }
    node->spawnWord = frame;
}

} // namespace

void warp_dispatch_trigger(NodeProp* node, ActorMarker* marker, int32_t argument) {
    switch (nodeprop_kind_get(node)) {
        case kTriggerKindWarp:
            warp_trigger(node, marker);
            break;
        case kTriggerKindEvent:
            if (node->actorId < kEventTriggerCount) {
                event_trigger(node->actorId, node, marker, argument);
            }
            break;
        default:
            break;
    }
}

int32_t warp_camera_index(int32_t id) {
    return id - 22;
}

int32_t warp_camera_node(int32_t id) {
    return id + 204;
}

int32_t warp_node_prop_id(int32_t id) {
    return id + 413;
}
