// The per-frame skip rules of the intro and cutscene maps, and the fixed warps that a
// romhack configuration may move.
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamefile.h"
#include "core2/state/gameloop.h"
#include "core2/gc/fileselect.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/GameConfig.h"

#define CUTSCENE_SKIP_SOURCE "src/core2/map/cutscene_skip.c"

namespace {

// Behaviour ids of "VanillaBehavior" asked here.
constexpr int32_t kHookSkipNeedsSave = 82;
constexpr int32_t kHookSkipTarget = 83;

constexpr int32_t kProgressLairVisited = 189;
constexpr int32_t kProgressIntroSeen = 225;
constexpr int32_t kMapFlagSkip = 12;
constexpr int32_t kTransitionKindFade = 1;

bool sLeft;

void go_to(int32_t map, int32_t entrance) {
    gameloop_map_change_request(map, entrance, kTransitionKindFade);
    sLeft = true;
}

// Clears map flag n and answers whether it was set.
bool take_map_flag(int32_t n) {
    if (!flags_map_get(n)) {
        return false;
    }
    flags_map_set(n, 0);
    return true;
}

bool start_pressed(void) {
    return pad_start_frames(0) == 1;
}

int32_t misc_cutscenes_check(int32_t line, const char* location) {
    bool skip = false;
    MiscCutscenesCheckArgs event = { false, &skip };
    EventSystemCallEvent(PortEventIds::OnMiscCutscenesCheck, &event, CUTSCENE_SKIP_SOURCE, line, location);
    return skip ? 1 : 0;
}

int32_t resolve_event(int32_t kind, int32_t code, int32_t romhackValue, int32_t line, const char* location) {
    WarpResolveDestArgs event = { false, kind, code, romhackValue, &code };
    EventSystemCallEvent(PortEventIds::OnWarpResolveDest, &event, CUTSCENE_SKIP_SOURCE, line, location);
    return code;
}

void delayed_map_change(uint64_t map, uint64_t entrance, uint64_t transition) {
    gameloop_map_change_request(static_cast<int32_t>(map), static_cast<int32_t>(entrance),
                                static_cast<int32_t>(transition));
}

void opening_cutscene_update(void) {
    const bool waived = !PortEnhancements_VanillaBehavior(kHookSkipNeedsSave, 1);
    if (waived || flags_map_get(0)) {
        flags_progress_set(kProgressIntroSeen, 1);
    }
    const int32_t skip = misc_cutscenes_check(71, CUTSCENE_SKIP_SOURCE ":71");
    if (skip != 0 && start_pressed()) {
        flags_map_set(0, 0);
        go_to(game_first_map_get(), 0);
        return;
    }
    if (start_pressed() && (waived || flags_progress_get(kProgressIntroSeen)) && !transition_is_busy()) {
        if (!waived && flags_map_get(kMapFlagSkip)) {
            delaycall_flush_all();
        } else {
            flags_map_set(kMapFlagSkip, 1);
            cutscene_actor_a_spawn();
            delay_call(11.0f, cutscene_actor_a_remove);
            int32_t target = game_first_map_get();
            PortEnhancements_VanillaBehavior(kHookSkipTarget, 1, &target);
            delay_call_3(12.0f, delayed_map_change, static_cast<uint64_t>(target), 0, kTransitionKindFade);
        }
    }
    if (take_map_flag(0)) {
        go_to(game_first_map_get(), 0);
    }
}

// Maps whose end (map flag 0, or 1) leads on to a fixed map and entrance.
struct CutsceneChain {
    int32_t map;
    int32_t flag;
    int32_t toMap;
    int32_t toEntrance;
};

constexpr CutsceneChain kChainsBefore[] = {
    { 134, 0, 137, 0 }, { 125, 0, 124, 0 }, { 124, 0, 134, 0 }, { 137, 0, 1, 18 },
    { 133, 0, 123, 0 }, { 123, 1, 129, 0 }, { 129, 0, 125, 0 },
};
constexpr CutsceneChain kChainsAfter[] = {
    { 135, 0, 136, 0 }, { 148, 0, 142, 4 }, { 136, 1, 150, 0 }, { 152, 0, -1, 0 },
    { 153, 0, -1, 0 },  { 32, 0, 152, 0 },  { 149, 0, 153, 0 },
};
// The intro maps that START (or map flag 12) skips to the hub's front.
constexpr int32_t kSkippableIntroMaps[] = { 133, 123, 129, 125, 124, 134, 137 };

void run_chains(const CutsceneChain* chains, int32_t count, int32_t map) {
    for (int32_t i = 0; i < count; i++) {
        if (chains[i].map == map && take_map_flag(chains[i].flag)) {
            go_to(chains[i].toMap < 0 ? game_first_map_get() : chains[i].toMap, chains[i].toEntrance);
        }
    }
}

} // namespace

bool cutscene_skip_update(void) {
    sLeft = false;
    const int32_t map = map_current_id();
    run_chains(kChainsBefore, sizeof(kChainsBefore) / sizeof(kChainsBefore[0]), map);
    if (map == 130) {
        const int32_t skip = misc_cutscenes_check(45, CUTSCENE_SKIP_SOURCE ":45");
        const bool start = start_pressed();
        const bool skipped = (skip != 0 && start) ||
                             (start && (!PortEnhancements_VanillaBehavior(kHookSkipNeedsSave, 1) ||
                                        gameselect_any_slot_flag())) ||
                             flags_map_get(0);
        if (skipped) {
            flags_map_set(0, 0);
            go_to(105, 18);
        }
    }
    if (map == 131) {
        opening_cutscene_update();
    }
    run_chains(kChainsAfter, sizeof(kChainsAfter) / sizeof(kChainsAfter[0]), map);
    if (map == 151) {
        player_music_mode_apply(1);
        if (take_map_flag(0)) {
            go_to(153, 0);
        }
    }
    for (int32_t intro : kSkippableIntroMaps) {
        if (intro == map && (flags_map_get(kMapFlagSkip) || cutscene_skip_pressed())) {
            flags_map_set(kMapFlagSkip, 0);
            go_to(1, 18);
            break;
        }
    }
    if (map == 149 && flags_map_get(1)) {
        demo_start_intro_step();
        flags_map_set(1, 0);
    }
    return sLeft;
}

void demo_skip_on_start(void) {
    if (!start_pressed()) {
        return;
    }
    gameloop_transition_request(1, 2);
    music_duck_all(0, 800);
    music_main_release();
    demo_start_next();
}

int32_t map_warp_resolve_code(int32_t kind) {
    switch (kind) {
        case 1: {
            int32_t code = WARP_CODE(1, 18);
            const int32_t home = GameConfig_GetWarpExitHome();
            if (home >= 0) {
                code = home;
            }
            const int32_t firstMap = GameConfig_GetStartLevel1();
            if (firstMap >= 0) {
                code = WARP_CODE(firstMap, code & 0xFF);
            }
            return resolve_event(1, code, home, 1381, CUTSCENE_SKIP_SOURCE ":1381");
        }
        case 2:
            return resolve_event(2, WARP_CODE(105, 18), -1, 1387, CUTSCENE_SKIP_SOURCE ":1387");
        case 3: {
            if (!flags_progress_get(kProgressLairVisited)) {
                flags_progress_set(kProgressLairVisited, 1);
                return WARP_CODE(130, 4);
            }
            const int32_t configured = GameConfig_GetWarpEnterLair();
            const int32_t code = configured >= 0 ? configured : WARP_CODE(105, 18);
            return resolve_event(3, code, configured, 1527, CUTSCENE_SKIP_SOURCE ":1527");
        }
        default:
            return -1;
    }
}

void map_warp_resolved(int32_t kind) {
    // A warp that would be ignored must not use up the first lair entry.
    if (!map_warp_allowed()) {
        return;
    }
    const int32_t code = map_warp_resolve_code(kind);
    if (code >= 0) {
        map_warp(code >> 8, code & 0xFF);
    }
}
