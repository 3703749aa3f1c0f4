// The flood level of the three hub maps whose water rises in four stages as the
// switches are thrown (progress flags 35, 37 and 39). After the highest stage a
// 30-second countdown runs; when it ends the water drains back to the third stage.
// Runs once per frame from the pending-warp update. Game thread.
#include "core2/map/flood.h"

#include "core1/sfxplayer.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/splash.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

// The maps have consecutive ids, and one index serves both the height table and the mover ids: map
// 119 is index 1 and mover 401.
constexpr int32_t kFirstMap = 118;
constexpr int32_t kMapCount = 3;
constexpr int32_t kStageCount = 4;
constexpr int32_t kFirstMover = 400;

constexpr int32_t kStage1Flag = 35;
constexpr int32_t kStage2Flag = 37;
constexpr int32_t kStage3Flag = 39;
constexpr int32_t kDrainedFlag = 38;
constexpr int32_t kCountdownFlag = 61;
constexpr int32_t kDrainingFlag = 60;

constexpr int32_t kCountdownItem = 0;
constexpr int32_t kCountdownRunningItem = 6;
constexpr int32_t kCountdownFrames = 1799;

// Applied per update and not scaled by frame time. On map 118 the drop from 1900 to 1200 takes 140
// updates.
constexpr float kDrainPerFrame = 5.0f;
constexpr int32_t kDrainSound = 1004;
constexpr int32_t kDrainVolume = 20000;
constexpr float kDrainHold = 100000000.0f;
constexpr float kSyncedRisePerSecond = 240.0f;

constexpr int32_t kLowSplashMap = 120;
constexpr float kLowSplashX = 6600.0f;
constexpr float kLowSplashDrop = 200.0f;

// heights is indexed by stage, 0 to 3. The drain reads entries 2 and 3 directly, so entry 3 must
// stay the higher of the two.
struct FloodMap {
    float heights[kStageCount];
    float splashOffset;
};

constexpr FloodMap kMaps[kMapCount] = {
    { { 0.0f, 600.0f, 1200.0f, 1900.0f }, -50.0f },
    { { -580.0f, 0.0f, 1550.0f, 2200.0f }, -100.0f },
    { { 150.0f, 460.0f, 1625.0f, 2100.0f }, 200.0f },
};

// drainOffset is zero or negative and is added to the top height. A drainSound of 0 means no
// source is held.
struct FloodState {
    int32_t lastMap = -1;
    float drainOffset = 0.0f;
    int32_t drainSound = 0;
};

FloodState sFlood;

void stop_drain_sound() {
    if (sFlood.drainSound != 0) {
        sfx_source_stop(sFlood.drainSound);
        sFlood.drainSound = 0;
    }
}

// The highest flag set decides, whether or not the lower ones are set.
int32_t local_stage() {
    if (flags_progress_get(kStage3Flag)) {
        return 3;
    }
    if (flags_progress_get(kStage2Flag)) {
        return 2;
    }
    return flags_progress_get(kStage1Flag) ? 1 : 0;
}

void drain_step(const FloodMap& flood) {
    sFlood.drainOffset -= kDrainPerFrame;
    if (sFlood.drainSound == 0) {
        sFlood.drainSound = sfx_source_new(kDrainSound);
        sfx_source_set_volumes(sFlood.drainSound, kDrainVolume, kDrainVolume, 0);
        sfx_source_set_envelope(sFlood.drainSound, 0.0f, kDrainHold, 0.0f);
    }
    // Stage 3 is cleared together with the draining flag; if it stayed set, the next update would
    // start a new countdown.
    if (flood.heights[2] >= flood.heights[3] + sFlood.drainOffset) {
        flags_level_set(kDrainingFlag, 0);
        flags_progress_set(kDrainedFlag, 0);
        flags_progress_set(kStage3Flag, 0);
        stop_drain_sound();
    }
}

} // namespace

void flood_level_update(void) {
    const int32_t map = map_current_id();
    const int32_t index = map - kFirstMap;
    // Leaving the three maps cancels the countdown and drops stage 3. Flags 35 and 37 are left
    // alone, so the lower stages remain.
    if (index < 0 || index >= kMapCount) {
        sFlood.lastMap = -1;
        flags_level_set(kDrainingFlag, 0);
        flags_level_set(kCountdownFlag, 0);
        flags_progress_set(kDrainedFlag, 0);
        flags_progress_set(kStage3Flag, 0);
        return;
    }
    const FloodMap& flood = kMaps[index];
    EnvMover* mover = envobj_find_mover(kFirstMover + index);

    // Either level flag blocks this, so the countdown items are set once and not refilled every
    // frame.
    if (flags_progress_get(kStage3Flag) && !flags_level_get(kDrainingFlag) && !flags_level_get(kCountdownFlag)) {
        gamestate_item_set(kCountdownItem, kCountdownFrames);
        gamestate_item_set(kCountdownRunningItem, 1);
        flags_level_set(kCountdownFlag, 1);
    }
    if (flags_level_get(kCountdownFlag) && !flags_level_get(kDrainingFlag) &&
        gamestate_item_get(kCountdownRunningItem) == 0) {
        flags_level_set(kDrainingFlag, 1);
        flags_level_set(kCountdownFlag, 0);
        sFlood.drainOffset = 0.0f;
    }
    // Read before drain_step, which may clear the flag. The last drain frame therefore still uses
    // the drained height, 1200 on map 118.
    const bool draining = flags_level_get(kDrainingFlag) != 0;
    if (draining) {
        drain_step(flood);
    }
    // Checked only now, so the countdown and the drain advance even when the mover is not found.
    if (mover == nullptr) {
        return;
    }
    float height = draining ? flood.heights[3] + sFlood.drainOffset
                            : flood.heights[std::clamp(WaterRise_GetState(map, local_stage()), 0, kStageCount - 1)];
    // A synced change moves the water gradually, but on the first update in a map the height
    // applies at once. With a frame time of 1/30 second the limit is 8 units around tweenEnd.
    if (map == sFlood.lastMap && !draining && Kelsto_IsSyncingItemsAndFlags()) {
        const float limit = kSyncedRisePerSecond * frametime_delta();
        height = std::clamp(height, mover->tweenEnd - limit, mover->tweenEnd + limit);
    }
    sFlood.lastMap = map;
    envobj_tween_set(mover, height);

    float splash = height + flood.splashOffset;
    Vec3f player;
    player_pos_get(&player);
    // On this map the drop of 200 cancels the splash offset of 200, so beyond x 6600 the splash
    // height equals the water height.
    if (map == kLowSplashMap && player.x > kLowSplashX) {
        splash -= kLowSplashDrop;
    }
    fx_splash_set_height(splash);
}

// Reads the local flags directly, without the WaterRise_GetState adjustment that the water height
// goes through.
bool warp_flags_37_39_set(void) {
    return flags_progress_get(kStage2Flag) || flags_progress_get(kStage3Flag);
}

bool warp_flags_35_37_39_set(void) {
    return flags_progress_get(kStage1Flag) || warp_flags_37_39_set();
}

void flood_sound_stop(void) {
    stop_drain_sound();
}
