/*
 * Binds a fixed table of behaviours to node props of the current map. At load each node id is
 * looked up and its setup runs; while the world state is active, each frame runs the functions of
 * entries still bound; unloading clears them. The bound pointer is the on/off switch, so a
 * behaviour ends itself by clearing it. START on the attract map can also work without a bound
 * node.
 */
#include "core2/map/mapevent.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/vimgr.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/nc/camera.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

struct MapEvent;
typedef void (*MapEventFn)(MapEvent* event);

// A null function is skipped. The entry passes itself to its functions, so they can read or clear
// bound.
struct MapEvent {
    uint16_t nodeId;
    NodeProp* bound;
    MapEventFn setup;
    MapEventFn perFrame;
    MapEventFn release;
};

// Behaviour id of "VanillaBehavior" that, answering false, lets START leave the
// attract map for the next demo even before its node is bound.
constexpr int32_t kHookDemoSkipGate = 7;
constexpr int32_t kAttractMap = 31;
constexpr int32_t kInterruptFellBelow = 44;
constexpr int32_t kInterruptHandled = 2;

// The first bound START-skip node of a program run does not skip.
uint8_t sOneShot = 1;
float sTriggerHeight;
// Counts inactive frames too and runs on across map loads.
uint32_t sFrameCounter;
bool sActive;

// Both START entries share the flag, so whichever is set up first uses it up; a later load binds
// that node again and keeps it.
void one_shot_unbind(MapEvent* event) {
    if (sOneShot) {
        sOneShot = 0;
        event->bound = nullptr;
    }
}

void skip_to_intro(MapEvent*) {
    if (pad_start_frames_after_boot(0) == 1) {
        map_warp(32, 0);
    }
}

void next_demo(MapEvent*) {
    demo_skip_on_start();
}

void store_height(MapEvent* event) {
    sTriggerHeight = event->bound->y;
}

// If the interrupt is handled, the entry unbinds and the sounds play once; otherwise it stays
// armed and lifts the player back to the stored height.
void below_height(MapEvent* event) {
    if (player_pos_y() >= sTriggerHeight) {
        return;
    }
    if (movestate_interrupt(kInterruptFellBelow) == kInterruptHandled) {
        event->bound = nullptr;
        sfx_play_packed(0x7FFF4096);
        sfx_play_packed(0x7FFF400A);
    } else {
        Vec3f position;
        player_pos_get(&position);
        position.y = sTriggerHeight;
        player_pos_set(&position);
        camera_controller_select(6);
    }
}

void music_players_1_to_4(MapEvent*) {
    for (int32_t player = 1; player <= 4; player++) {
        music_player_set_float_params(player, 0.2f, 1.25f);
    }
}

void music_player_0(MapEvent*) {
    music_player_set_float_params(0, 0.2f, 1.25f);
}

void reverb_and_variant(MapEvent*) {
    sfx_set_global_reverb(0.51f, 1.0f);
    music_location_set_variant(0);
}

MapEvent sEvents[] = {
    { 394, nullptr, one_shot_unbind, skip_to_intro, nullptr },
    { 24, nullptr, one_shot_unbind, next_demo, nullptr },
    { 395, nullptr, store_height, below_height, nullptr },
    { 404, nullptr, music_players_1_to_4, nullptr, nullptr },
    { 403, nullptr, music_player_0, nullptr, nullptr },
    { 402, nullptr, reverb_and_variant, nullptr, nullptr },
};
// Index of the node 24 row above; the two must move together.
constexpr int32_t kNextDemoEntry = 1;

// The map's pace: the first pacing node present, in this order.
struct PacingNode {
    int32_t nodeId;
    int32_t retraces;
};
constexpr PacingNode kPacingNodes[] = { { 25, 1 }, { 26, 2 }, { 27, 3 }, { 28, 4 }, { 29, 5 } };
constexpr int32_t kDefaultRetraces = 2;

} // namespace

void mapevent_init(void) {
    // Must precede the setups, because the one for node 402 selects variant 0.
    music_location_set_variant(1);
    for (MapEvent& event : sEvents) {
        event.bound = nodeprop_find(event.nodeId, nullptr);
        if (event.bound != nullptr && event.setup != nullptr) {
            event.setup(&event);
        }
    }
    int32_t retraces = kDefaultRetraces;
    for (const PacingNode& pacing : kPacingNodes) {
        if (nodeprop_find(pacing.nodeId, nullptr) != nullptr) {
            retraces = pacing.retraces;
            break;
        }
    }
    vimgr_min_retraces_set(retraces);
}

void mapevent_update(void) {
    sFrameCounter++;
    if (!sActive) {
        return;
    }
    for (MapEvent& event : sEvents) {
        if (event.bound != nullptr && event.perFrame != nullptr) {
            event.perFrame(&event);
        }
    }
    // Runs only while unbound, so the skip is not handled twice in a frame; next_demo ignores its
    // argument, so the null node does no harm.
    MapEvent& nextDemo = sEvents[kNextDemoEntry];
    if (nextDemo.bound == nullptr && !PortEnhancements_VanillaBehavior(kHookDemoSkipGate, 1) &&
        map_current_id() == kAttractMap && sFrameCounter > 30) {
        nextDemo.perFrame(&nextDemo);
    }
}

void mapevent_free(void) {
    for (MapEvent& event : sEvents) {
        if (event.bound != nullptr && event.release != nullptr) {
            event.release(&event);
        }
        // Cleared after release, which may still need the node.
        event.bound = nullptr;
    }
    // Undoes what the setups of nodes 402 to 404 change, whether or not they were bound.
    sfx_set_global_reverb(0.0f, 1.0f);
    music_location_set_variant(1);
    for (int32_t player = 0; player <= 4; player++) {
        music_player_set_float_params(player, 0.0f, 1.0f);
    }
}

void mapevent_set_active(int32_t, int32_t newState) {
    sActive = newState == WORLD_STATE_ACTIVE;
}
