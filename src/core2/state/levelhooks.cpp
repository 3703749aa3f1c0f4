// Level code hooks: routes the world layer's five fixed entry points (map load, per
// frame, world draw, world state change, map unload) to the hooks of the current
// level's code module, and gives each level its overlay id. Game thread.
#include "core1/overlayid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/gsworld.h"
#include "core2/quiz/quiz.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/world_actors.h"
#include "core2/zv/movestate.h"

namespace {

typedef void (*HookFn)(void);
typedef void (*DrawHookFn)(Gfx** gfx, Mtx** mtx, Vtx** vtx);
typedef void (*TransitionHookFn)(int32_t oldState, int32_t newState);

// A row is keyed by overlay id, not by level, and a null hook is skipped. initEarly picks which of
// the two load calls runs init: 1 for level_hook_init_before, 0 for level_hook_init_after.
// endEarly picks in the same way between level_hook_end_early and level_hook_end_late, so a single
// pass through both calls runs the hook once.
struct LevelHookRow {
    int16_t overlay;
    uint8_t initEarly;
    uint8_t endEarly;
    HookFn init;
    HookFn update;
    HookFn end;
    DrawHookFn draw;
    TransitionHookFn transition;
};

struct LevelOverlay {
    int16_t level;
    int16_t overlay;
};

// The two numbers are separate series that must not be mixed: level 3 uses overlay 2, while level
// 2 uses overlay 5.
constexpr LevelOverlay kLevelOverlays[] = {
    { 3, 2 }, { 10, 3 }, { 7, 4 }, { 2, 5 }, { 1, 6 }, { 4, 7 }, { 9, 8 },
    { 5, 9 }, { 8, 10 }, { 11, 11 }, { 13, 12 }, { 6, 13 }, { 12, 14 },
};

constexpr int32_t kTransformMap = 16;
constexpr int32_t kTransformKind = 5;

// A row has one slot per hook, so an overlay with several independent parts joins them in a
// wrapper like this one.
void overlay2_init() {
    overlay2_map11_init();
    overlay2_challenge_init();
}
void overlay2_update() {
    overlay2_map11_update();
    overlay2_challenge_update();
}
void overlay2_end() {
    overlay2_map11_end();
    overlay2_challenge_end();
}

void overlay3_init() {
    overlay3_map38_init();
    overlay3_map36_init();
}
// Steps three parts although overlay3_init sets up two: overlay3_map28_init sits in the row's
// transition slot, so it runs on world state changes and receives the old and new state.
void overlay3_update() {
    overlay3_map38_update();
    overlay3_map28_update();
    overlay3_map36_update();
}

void overlay4_init() {
    overlay4_map18_init();
    overlay4_flag6_init();
    overlay4_map19_init();
    overlay4_map21_init();
}
void overlay4_update() {
    overlay4_map18_update();
    overlay4_flag6_update();
    overlay4_map19_update();
    overlay4_map21_update();
}

// Entering map 16 with global flags 2 and 7 set starts the player transformed.
void overlay7_init() {
    if (map_current_id() == kTransformMap && flags_global_get(2) && flags_global_get(7)) {
        player_transform_set(kTransformKind);
    }
}

void overlay9_init() {
    overlay9_collect_event_b_init();
    overlay9_collect_event_a_init();
    overlay9_map39_init();
    overlay9_map127_init();
}
void overlay9_update() {
    overlay9_collect_event_b_update();
    overlay9_collect_event_a_update();
    overlay9_map39_update();
    overlay9_map127_update();
}

// Overlays 8 and 10 have no row.
constexpr LevelHookRow kHookRows[] = {
    { 2, 1, 0, overlay2_init, overlay2_update, overlay2_end, overlay2_map11_draw, nullptr },
    { 3, 1, 0, overlay3_init, overlay3_update, overlay3_timer_end, nullptr, overlay3_map28_init },
    { 4, 1, 0, overlay4_init, overlay4_update, overlay4_map19_end, nullptr, nullptr },
    { 5, 1, 0, cheat_entry_init, cheat_entry_update, cheat_entry_end, nullptr, nullptr },
    { 6, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr },
    { 7, 1, 0, overlay7_init, nullptr, nullptr, nullptr, nullptr },
    { 11, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr },
    { 12, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr },
    { 13, 1, 0, hub_quiz_board_init, hub_quiz_board_update, hub_quiz_board_end, hub_quiz_board_draw, nullptr },
    { 14, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr },
    { 9, 0, 1, overlay9_init, overlay9_update, overlay9_map127_end, nullptr, nullptr },
};

// A copy of the matching row. It starts zeroed, so before the first install the hook calls do
// nothing.
LevelHookRow sInstalled;

void run(HookFn hook) {
    if (hook != nullptr) {
        hook();
    }
}

} // namespace

// Looks the level up by linear search; level 7 gives 4, and a level outside the table, such as 0,
// gives 0.
int32_t level_overlay_of(int32_t level) {
    for (const LevelOverlay& row : kLevelOverlays) {
        if (row.level == level) {
            return row.overlay;
        }
    }
    return 0;
}

// Reads the overlay id at the time of the call, so the new level's overlay must already be
// current.
void level_hooks_install(void) {
    // Cleared first, so that an overlay without a row runs nothing instead of keeping the previous
    // level's hooks.
    sInstalled = {};
    const int32_t overlay = overlay_current_id();
    for (const LevelHookRow& row : kHookRows) {
        if (row.overlay == overlay) {
            sInstalled = row;
            return;
        }
    }
}

// Runs init for the rows marked early, which is all of them except overlay 9; that one waits for
// level_hook_init_after.
void level_hook_init_before(void) {
    if (sInstalled.initEarly == 1) {
        run(sInstalled.init);
    }
}

void level_hook_init_after(void) {
    if (sInstalled.initEarly == 0) {
        run(sInstalled.init);
    }
}

// Overlay 9 is the one row that ends here. The others end in level_hook_end_late, so the world
// layer has to make both calls.
void level_hook_end_early(void) {
    if (sInstalled.endEarly == 1) {
        run(sInstalled.end);
    }
}

void level_hook_end_late(void) {
    if (sInstalled.endEarly == 0) {
        run(sInstalled.end);
    }
}

void level_hook_update(void) {
    run(sInstalled.update);
}

void level_hook_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (sInstalled.draw != nullptr) {
        sInstalled.draw(gfx, mtx, vtx);
    }
}

void level_hook_transition(int32_t oldState, int32_t newState) {
    if (sInstalled.transition != nullptr) {
        sInstalled.transition(oldState, newState);
    }
}
