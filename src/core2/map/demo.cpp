/*
 * Plays the game's scripted sequences by asking the game loop for a map and a mode, then steering
 * the loaded map frame by frame. The sequence starters request a map and keep a DemoRow in
 * sDemo.current; demo_begin_playback clears the per-run marks; demo_update fills the inventory,
 * runs the timed cues and ends the run when a global flag asks for it. end_demo then chains to the
 * next row or leaves. The attract demos and the intro share one position counter, so each depends
 * on where the other left it.
 */
#include "core2/map/demo.h"

#include "core1/music.h"
#include "core1/stopnjubb.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/mapfx.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/section.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"

namespace {

// The attract table and, last, the exit row that START leads to.
constexpr DemoRow kDemoRows[DEMO_ROW_COUNT + 1] = {
    { 2, 4, 91, 1, 2, 2 },  { 34, 7, 91, 1, 2, 2 }, { 13, 4, 91, 1, 3, 3 }, { 28, 7, 91, 1, 2, 2 },
    { 31, 1, 0, 1, 2, 2 },  { 6, 4, 91, 1, 2, 2 },  { 70, 7, 91, 1, 2, 2 }, { 52, 4, 91, 1, 2, 2 },
    { 18, 7, 91, 1, 2, 2 }, { 31, 1, 0, 1, 2, 2 },  { 145, 0, 0, 1, 2, 2 },
};
// demo_start recognises the exit by this address, so a copy of the row with equal values would not
// match.
constexpr const DemoRow* kExitRow = &kDemoRows[DEMO_ROW_COUNT];

constexpr DemoRow kBonusRows[DEMO_BONUS_ROW_COUNT] = {
    { 140, 0, 92, 10, 3, 3 }, { 65, 0, 92, 10, 3, 3 }, { 63, 0, 92, 10, 3, 3 }, { 94, 0, 92, 10, 3, 3 },
    { 17, 0, 92, 10, 3, 3 },  { 45, 0, 92, 10, 3, 3 }, { 92, 0, 92, 10, 3, 3 },
};

// The parade takes its map and entrance from the caller of demo_start_parade; of this row, the
// code here reads only the kind and the entry preset.
constexpr DemoRow kParadeRow = { 65, 6, 93, 7, 8, 3 };

// The item-text progress flags every demo shows as seen.
constexpr int32_t kDemoProgressFirst = 3;
constexpr int32_t kDemoProgressLast = 12;

// Flags 99, 100 and 195 are requests that demo_update acts on and this file puts back to 0. Flag
// 31 makes demo_transition_kind give the parade's preset for whatever map is asked.
constexpr int32_t kGlobalInParade = 31;
constexpr int32_t kGlobalEndedByDemo = 99;
constexpr int32_t kGlobalEndedByStart = 100;
constexpr int32_t kGlobalNextIntroStep = 195;
constexpr int32_t kTitleLevel = 13;

// One run's state plus what outlives it. inventoryFilled and ended are cleared per playback, while
// position and selectState carry over. stage is 1 until the first end_demo and 0 from then on,
// which changes the cues of kinds 3 and 4. A selectState of -1 and a pendingExit of 0 both mean
// none.
struct DemoState {
    const DemoRow* current = &kDemoRows[0];
    int32_t position = 0;
    int32_t selectState = -1;
    bool inventoryFilled = false;
    bool ended = false;
    float timer = 0.0f;
    int32_t stage = 1;
    int32_t pendingExit = 0;
};

DemoState sDemo;

void note_select_state(void) {
    sDemo.selectState = fileselect_state_get();
}

// Runs on the first demo_update of a playback. It also zeroes the timer, so the cue times count
// from here and not from the map request.
void fill_inventory(int32_t mode) {
    gamestate_item_set(13, 100);
    gamestate_item_set(15, 50);
    gamestate_item_set(16, 10);
    gamestate_item_set(28, 25);
    ability_learn_all();
    ability_hints_show_all();
    for (int32_t flag = kDemoProgressFirst; flag <= kDemoProgressLast; flag++) {
        flags_progress_set(flag, 1);
    }
    sDemo.timer = 0.0f;
    // These two modes get the items and flags but no actors, and demo_update skips their timed
    // cues as well.
    if (mode != GAME_MODE_BONUS_DEMO && mode != GAME_MODE_INTRO) {
        switch (sDemo.current->kind) {
            case 5:
                fx_map_actor_spawn();
                break;
            case 2:
            case 7:
                cutscene_actor_b_spawn();
                break;
            case 1:
            case 3:
            case 4:
                fx_map_actor_spawn();
                cutscene_actor_b_spawn();
                break;
            default:
                break;
        }
    }
    sDemo.inventoryFilled = true;
}

void timed_cues(float before) {
    // True only in the frame where the timer passes the mark, so a cue fires once. Going from 2.49
    // to 2.52 crosses 2.5; the next frame starts at 2.52 and does not.
    const auto crossed = [&](float mark) { return before < mark && sDemo.timer >= mark; };
    const int32_t kind = sDemo.current->kind;
    if (crossed(2.5f)) {
        if (kind == 3 && sDemo.stage == 0) {
            fx_map_actor_remove();
        } else if (kind == 4 && sDemo.stage == 0) {
            cutscene_actor_b_remove();
            fx_map_actor_remove();
        } else if (kind == 7) {
            cutscene_actor_b_remove();
        }
    }
    if (crossed(4.0f) && (kind == 3 || kind == 4 || kind == 7)) {
        cutscene_actor_d_spawn();
        if (kind != 7 && sDemo.stage != 0) {
            cutscene_stage_flag_set();
        }
    }
}

void advance_position(void) {
    sDemo.position = (sDemo.position + 1) % DEMO_ROW_COUNT;
}

// Picks the way out by mode, then by which flag asked for the end. The flags are cleared last
// because the START branch still has to read its own.
void end_demo(int32_t mode) {
    fx_map_actor_remove();
    cutscene_actor_b_remove();
    cutscene_actor_d_remove();
    sDemo.stage = 0;
    if (mode == GAME_MODE_PARADE) {
        if (sDemo.selectState != -1) {
            fileselect_state_set(sDemo.selectState);
            fileselect_slot_load(sDemo.selectState);
            gamestate_restore();
        }
        parade_set_state6();
        sDemo.position = 0;
    } else if (mode == GAME_MODE_INTRO) {
        // demo_start_intro_step has already moved the position past the running step, so 3 here
        // means the third and last step is ending.
        if (sDemo.position == DEMO_INTRO_ROW_COUNT) {
            player_music_mode_apply(5);
            gameloop_transition_request(1, 5);
            gameloop_map_target_set_reset(151, 0);
            gameloop_request_set(MODE_REQUEST_PLAY);
            if (music_track_is_playing(5)) {
                music_track_stop(5);
            }
            sDemo.position = 0;
        } else {
            minigame_actor_finish();
        }
    } else if (flags_global_get(kGlobalEndedByStart)) {
        gameloop_transition_request(1, sDemo.current->startPreset);
        // sDemo.current stays on the row that ended; only the map request uses the exit row.
        demo_start(kExitRow);
        sDemo.position = 0;
    } else {
        // The end preset must be read before demo_start_next, which points sDemo.current at the
        // following row.
        gameloop_transition_request(1, sDemo.current->endPreset);
        demo_start_next();
    }
    if (mode != GAME_MODE_INTRO) {
        music_main_fade(0, 800);
        music_main_release();
    }
    flags_global_set(kGlobalEndedByStart, 0);
    flags_global_set(kGlobalEndedByDemo, 0);
    // Keeps demo_update from ending the same run again while the next map is on its way;
    // demo_begin_playback clears it.
    sDemo.ended = true;
}

// The first match wins. Map 31 with entrance 0 is in the attract table twice, but both rows have
// entry preset 1, so the answer is the same.
const DemoRow* find_row(const DemoRow* rows, int32_t count, int32_t map, int32_t entrance) {
    for (int32_t i = 0; i < count; i++) {
        if (rows[i].map == map && rows[i].entrance == entrance) {
            return &rows[i];
        }
    }
    return nullptr;
}

} // namespace

// Not const, since entrances can be changed at run time. demo_transition_kind searches this same
// table, so a changed entrance is still found.
DemoRow IntroSequenceTable[DEMO_INTRO_ROW_COUNT] = {
    { 7, 0, 95, 6, 9, 9 },
    { 39, 0, 95, 9, 9, 9 },
    { 18, 0, 95, 9, 5, 9 },
};

const DemoRow* demo_row_get(int32_t n) {
    return n >= 0 && n <= DEMO_ROW_COUNT ? &kDemoRows[n] : nullptr;
}

const DemoRow* demo_current_row_get(void) {
    return sDemo.current;
}

int32_t demo_position_get(void) {
    return sDemo.position;
}

void demo_position_set(int32_t position) {
    // For example, 13 becomes 3 and -4 becomes 0.
    sDemo.position = position < 0 ? 0 : position % DEMO_ROW_COUNT;
}

void demo_start(const DemoRow* row) {
    gameloop_map_target_set_reset(row->map, row->entrance);
    const bool plain = row == kExitRow || map_level_of(row->map) == kTitleLevel;
    gameloop_request_set(plain ? MODE_REQUEST_PLAY : MODE_REQUEST_DEMO);
    gameloop_transition_out_start(1);
}

int32_t demo_start_next(void) {
    const DemoRow* row = &kDemoRows[sDemo.position];
    demo_start(row);
    sDemo.current = row;
    advance_position();
    // Starting row 9 moves the position from 9 to 0, which gives 1; the other rows give 0.
    return sDemo.position == 0 ? 1 : 0;
}

void demo_start_bonus(int32_t row) {
    if (row < 0 || row >= DEMO_BONUS_ROW_COUNT) {
        return;
    }
    // The backup is taken before the demo starts, as fill_inventory later overwrites item counts
    // and progress flags.
    gamestate_backup();
    gameloop_map_target_set_reset(kBonusRows[row].map, kBonusRows[row].entrance);
    gameloop_transition_request(1, 11);
    gameloop_request_set(MODE_REQUEST_BONUS_DEMO);
    sDemo.current = &kBonusRows[row];
    note_select_state();
}

void demo_start_intro_step(void) {
    // The intro begins only from position 0. At 3 or more, including a position left over from the
    // attract demos, the call does nothing.
    if (sDemo.position >= DEMO_INTRO_ROW_COUNT) {
        return;
    }
    player_music_mode_apply(5);
    const DemoRow* row = &IntroSequenceTable[sDemo.position];
    gameloop_map_target_set_reset(row->map, row->entrance);
    if (sDemo.position == 0) {
        gameloop_transition_request(1, 5);
    } else {
        gameloop_transition_out_start(0);
    }
    gameloop_request_set(MODE_REQUEST_INTRO);
    sDemo.current = row;
    note_select_state();
    sDemo.position++;
}

void demo_start_parade(int32_t map, int32_t entrance) {
    gameloop_map_target_set_reset(map, entrance);
    gameloop_transition_request(1, 8);
    gameloop_request_set(MODE_REQUEST_PARADE);
    sDemo.current = &kParadeRow;
    note_select_state();
}

void demo_begin_playback(int32_t map, int32_t take) {
    demo_load(map, take);
    sDemo.ended = false;
    sDemo.inventoryFilled = false;
    if (sDemo.current->kind == 6) {
        flags_global_set(kGlobalInParade, 1);
        gameloop_world_reset_skip_set();
    }
    if (take == 91 || take == 94 || take == 95) {
        secretitem_refresh_state();
    }
}

void demo_end_playback(void) {
    demo_free();
    secretitem_apply_pending();
}

void demo_update(void) {
    const int32_t mode = gameloop_mode_get();
    const bool overGrabbedFrame = mode == GAME_MODE_BONUS_DEMO || mode == GAME_MODE_INTRO;
    if (!sDemo.inventoryFilled) {
        fill_inventory(mode);
    }
    const float before = sDemo.timer;
    if (transition_is_idle()) {
        sDemo.timer += frametime_delta();
    }
    if (!overGrabbedFrame) {
        timed_cues(before);
    }
    if (flags_global_get(kGlobalNextIntroStep)) {
        // Cleared before the step starts, so one request advances the intro by one step.
        flags_global_set(kGlobalNextIntroStep, 0);
        demo_start_intro_step();
    }
    // START does not end the intro; there only flag 99 does.
    const bool endAsked = (flags_global_get(kGlobalEndedByStart) && mode != GAME_MODE_INTRO) ||
                          flags_global_get(kGlobalEndedByDemo);
    if (!transition_is_busy() && transition_is_idle() && !sDemo.ended && mode != GAME_MODE_BONUS_DEMO && endAsked) {
        end_demo(mode);
    }
}

// Map 34 with entrance 91 gives 1, and map 94 with entrance 92 gives 10. The exit row lies outside
// the searched count, so map 145 with entrance 0 gives the default 4.
int32_t demo_transition_kind(int32_t map, int32_t entrance) {
    if (flags_global_get(kGlobalInParade)) {
        return kParadeRow.entryPreset;
    }
    const DemoRow* row = find_row(kDemoRows, DEMO_ROW_COUNT, map, entrance);
    if (row == nullptr) {
        row = find_row(kBonusRows, DEMO_BONUS_ROW_COUNT, map, entrance);
    }
    if (row == nullptr) {
        row = find_row(IntroSequenceTable, DEMO_INTRO_ROW_COUNT, map, entrance);
    }
    return row != nullptr ? row->entryPreset : 4;
}

int32_t demo_select_state_get(void) {
    return sDemo.selectState;
}

void map_warp_fixed_exit(int32_t value) {
    // Zero stands for nothing pending, so a value of 0 changes the map but map_fixed_exit_take
    // will not report it.
    sDemo.pendingExit = value;
    gameloop_transition_request(1, 3);
    gameloop_map_target_set_reset(140, 2);
    gameloop_request_set(MODE_REQUEST_PLAY);
}

bool map_fixed_exit_take(void) {
    if (sDemo.pendingExit == 0 || !transition_is_idle()) {
        return false;
    }
    sDemo.pendingExit = 0;
    return true;
}
