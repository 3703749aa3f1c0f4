#include "core1/init.h"

#include "core1/audio.h"
#include "core1/gfxbuf.h"
#include "core1/graphics_thread.h"
#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/vimgr.h"
#include "core1/zvmotor.h"
#include "core2/actor/actors.h"
#include "core2/state/gameloop.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/GameShims.h"

#include <atomic>

namespace {

constexpr int32_t kEventLine = 286;

int32_t sCoreState = CORE_STATE_IDLE;
// The requested state + 1; 0 when none. The request, the first map and the reset
// flag are also written by the console's "reset" on the main thread.
std::atomic<int32_t> sStateRequest = 0;
// Counted by the game thread, read by the host's other threads as well.
std::atomic<int32_t> sFrameCounter = 0;
std::atomic<int32_t> sFirstMap = FIRST_MAP_DEFAULT;
bool sPadSkip = false;
std::atomic<int32_t> sResetInProgress = 0;

} // namespace

void game_boot(void) {
    sFirstMap = game_first_map_get();
    vimgr_init();
    overlay_reset();
    sched_init();
    anim_system_init();
    pad_init();
    rumble_init();
    audio_init();
    gfxbuf_init();
    math_asin_table_init();
    transition_init();
    sCoreState = CORE_STATE_IDLE;
    sFrameCounter = 0;
    game_state_switch(Game_HasAppMode() ? CORE_STATE_IDLE : CORE_STATE_GAME);
}

void game_state_switch(int32_t state) {
    sched_wait_gfx_idle();
    if (sCoreState == CORE_STATE_BETWEEN) {
        framebuffer_effect_free();
    } else if (sCoreState == CORE_STATE_GAME) {
        gameloop_shutdown();
    }
    texture_ref_swap();
    sCoreState = state;
    if (state == CORE_STATE_GAME) {
        gameloop_start(sFirstMap);
    }
}

void game_frame_tick(void) {
    texture_ref_swap();
    if (sCoreState != CORE_STATE_GAME || gameloop_mode_get() != GAME_MODE_PAUSE) {
        sFrameCounter++;
    }
    if (!sPadSkip) {
        pad_update();
    }
    sPadSkip = false;
    rumble_update();

    switch (sCoreState) {
        case CORE_STATE_GAME:
            spawnqueue_frame_begin();
            if (gameloop_update()) {
                gameloop_draw(0);
            }
            spawnqueue_run();
            break;
        case CORE_STATE_BETWEEN:
            framebuffer_fade_frame();
            break;
        default:
            break;
    }

    if (int32_t request = sStateRequest; request != 0) {
        game_state_switch(request - 1);
        // A request made on another thread during the switch stays for the next tick.
        if (sStateRequest.compare_exchange_strong(request, 0)) {
            sResetInProgress = 0;
        }
    }

    if (sCoreState != CORE_STATE_IDLE) {
        // Actors that listeners remove are only marked, and go at the next frame's
        // spawn-queue run.
        actor_removals_enable();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, "init.c", kEventLine, "init.c:286");
        actor_removals_disable();
    }
}

void game_state_request(int32_t state) {
    sStateRequest = state + 1;
}

int32_t game_state_get(void) {
    return sCoreState;
}

int32_t game_frame_count(void) {
    return sFrameCounter;
}

int32_t game_frame_count_masked(int32_t mask) {
    return sFrameCounter & mask;
}

void game_frame_count_reset(void) {
    sFrameCounter = 0;
}

int32_t game_first_map_get(void) {
    return port_getBootSequence() == 2 ? FIRST_MAP_FILE_SELECT : FIRST_MAP_DEFAULT;
}

void game_first_map_set(int32_t map) {
    sFirstMap = map;
}

void pad_skip_next_update(void) {
    sPadSkip = true;
}

void game_reset_in_progress_set(int32_t value) {
    sResetInProgress = value;
}

int32_t game_reset_in_progress_get(void) {
    return sResetInProgress;
}
