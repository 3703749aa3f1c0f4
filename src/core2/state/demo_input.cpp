// The demo input recordings: the controller frames the attract demos play back.
#include "core1/init.h"
#include "core1/joy.h"
#include "core2/model/assetfetch.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamefile.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "core2/map/world_reset.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"

#include <cstring>

namespace {

constexpr int32_t kDemoAssetBase = 1284;
// Takes of one level lie 13 asset ids apart: level 2, take 1 is 1284 + 2 + 13 = 1299.
constexpr int32_t kTakeStride = 13;
constexpr int32_t kHeaderSize = 4;
// A frame holds stick X and stick Y as signed bytes, two bytes of buttons and one byte of length
// in retraces; the sixth byte is not read.
constexpr int32_t kFrameSize = 6;
constexpr int32_t kFallbackRetraces = 2;
constexpr int32_t kGlobalDemoRunning = 196;

struct DemoInput {
    void* asset;
    const uint8_t* frames;
    int32_t count;
    int32_t cursor;
};

DemoInput sDemoInput;

} // namespace

// Points the playback at a recording without taking ownership: the asset field is left alone. With
// 100 bytes the count is (100 - 4) / 6 = 16, and leftover bytes are dropped.
void demo_input_open(const uint8_t* bytes, int32_t size) {
    sDemoInput.frames = bytes != nullptr ? bytes + kHeaderSize : nullptr;
    // A recording shorter than its header holds no frame (not a negative count).
    sDemoInput.count = bytes != nullptr && size >= kHeaderSize ? (size - kHeaderSize) / kFrameSize : 0;
    sDemoInput.cursor = 0;
}

void demo_free(void) {
    if (sDemoInput.asset != nullptr) {
        asset_release(sDemoInput.asset);
    }
    sDemoInput = {};
}

void demo_load(int32_t map, int32_t take) {
    demo_free();
    // The old recording is released before this fetch, and the size is read right after it, before
    // other loading can take place.
    void* asset = asset_fetch(kDemoAssetBase + map_level_of(map) + kTakeStride * take);
    sDemoInput.asset = asset;
    demo_input_open(static_cast<const uint8_t*>(asset), asset != nullptr ? asset_size_get() : 0);

    const int32_t current = map_current_id();
    level_leave_cleanup(0);
    world_leave_level();
    map_reset_transient_state();
    gamestate_new_game_reset();
    world_reset(current);
    section_enter(current);
    // This must follow gamestate_new_game_reset, which clears the global flags and would wipe this
    // one.
    flags_global_set(kGlobalDemoRunning, 1);
    pad_state_clear();
    // Resetting the random seed and the frame count gives each playback the same starting point,
    // which recorded input needs to lead to the same result.
    rand_seed_reset();
    game_frame_count_reset();
}

bool demo_next_input(OSContPad* pad, int32_t* retraces) {
    // The last recorded frame is never played: the fallback frame takes its place.
    const bool recorded = sDemoInput.cursor + 1 < sDemoInput.count;
    int8_t stickX = 0, stickY = 0;
    uint16_t buttons = 0;
    int32_t length = kFallbackRetraces;
    if (recorded) {
        const uint8_t* frame = sDemoInput.frames + static_cast<size_t>(sDemoInput.cursor) * kFrameSize;
        std::memcpy(&stickX, frame, 1);
        std::memcpy(&stickY, frame + 1, 1);
        std::memcpy(&buttons, frame + 2, 2);
        length = frame[4];
    }
    // The cursor stops at count, so further calls keep giving the fallback frame of neutral input
    // and 2 retraces.
    if (sDemoInput.cursor < sDemoInput.count) {
        sDemoInput.cursor++;
    }
    pad->stick_x = stickX;
    pad->stick_y = stickY;
    pad->button = buttons;
    *retraces = length;
    return recorded;
}
