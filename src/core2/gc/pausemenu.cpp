// The pause menu's page machine: the main page with its four items, the confirmation,
// the totals and secret-item pages, leaving the menu and the quit sequence.
#include "core2/gc/pausemenu_internal.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/stopnjubb.h"
#include "core1/zvmotor.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/hudcounters.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/scorequeue/huditem.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Localization/Relocalize.h"
#include "port/Patches/SpritePatches.h"

#include <array>
#include <string>

// Runs the pause menu as a numbered state machine around this one shared state object.
// pausemenu_open builds the boxes and sets state 0; after that pausemenu_step updates the boxes,
// advances the timer and runs Frame for the current state once. Frame decides when to move on, and
// pausemenu_set_page performs the entry actions of the new state. Box animations report back
// through pausemenu_zoombox_event, whose counters boxEvents and boxesClosing are what many states
// wait on. The step answers true once PAUSE_FINISHED is set, and pausemenu_free then releases what
// was loaded.
PauseMenuState gPauseMenu;

PauseMenuRow gPauseMainRows[PAUSE_BOXES] = {
    { 0.0f, 0.0f, "RETURN TO GAME", 55, 4, 0 },
    { 0.3f, 0.0f, "EXIT TO WITCH'S LAIR", -100, 5, 0 },
    { 0.1f, 0.0f, "VIEW TOTALS", 90, 6, 0 },
    { 0.2f, 0.0f, "SAVE AND QUIT", 125, 7, 0 },
};

namespace {

constexpr int16_t kGameTotalsRowsY[PAUSE_BOXES] = { 30, 66, 102, 138 };

} // namespace

// Unlike the main rows, these take their text from gPauseMenu.totals, so pausemenu_totals_fill has
// to run before the text is handed to a box.
PauseMenuRow gPauseTotalsRows[PAUSE_BOXES] = {
    { 0.0f, 0.0f, gPauseMenu.totals[0], kGameTotalsRowsY[0], 8, 0 },
    { 0.1f, 0.0f, gPauseMenu.totals[1], kGameTotalsRowsY[1], 9, 0 },
    { 0.2f, 0.0f, gPauseMenu.totals[2], kGameTotalsRowsY[2], 10, 0 },
    { 0.3f, 0.0f, gPauseMenu.totals[3], kGameTotalsRowsY[3], 11, 0 },
};

namespace {

// Together with the two line numbers below this forms the key a localisation listener receives,
// for example "src/core2/gc/pauseMenu:848" for a row text. The numbers are fixed constants, so
// moving code in this file does not change the keys.
constexpr const char* kSource = "src/core2/gc/pauseMenu";
constexpr int32_t kRowTextLine = 848;
constexpr int32_t kPromptLine = 1196;

enum Item { kReturn = 0, kExit = 1, kTotals = 2, kSaveAndQuit = 3 };

constexpr int32_t kHookExitHidden = 0;
constexpr int32_t kHookQuitMap = 83;
constexpr int32_t kHookSecretCount = 92;

constexpr int32_t kSecretOrder[PAUSE_SECRET_ITEMS] = { 6, 5, 4, 3, 2, 1, 7 };
constexpr int32_t kHiddenOnOpen[] = { 40, 41, 0, 3, 23, 19, 27, 36, 29, 30, 14, 26 };
constexpr int32_t kLastExitLevel = 11;
constexpr int32_t kExitFlag = 22;
constexpr int32_t kInLairFlag = 0;
constexpr int32_t kBossMap = 142;
constexpr int32_t kBossExitMap = 128;
constexpr int32_t kBossExitEntrance = 2;
constexpr int32_t kFinaleMap = 131;
constexpr int32_t kFinaleReachedFlag = 189;
constexpr int32_t kFinaleDoneFlag = 166;
constexpr int32_t kFirstMap = 31;
constexpr int32_t kTransitionFade = 1;
// The timer these delays are compared with sums frametime_delta, while kCursorDelay below counts
// steps of the menu.
constexpr float kSelectedCloseDelay = 0.2f;
constexpr float kPromptSeconds = 3.0f;
constexpr float kQuitSeconds = 5.0f;
constexpr float kStickPush = 0.75f;
constexpr uint8_t kCursorDelay = 6;

using LevelExit = PauseLevelExit;

// Where leaving levels 1 to 11 takes the player; map -1 where a level has no exit.
constexpr std::array<LevelExit, kLastExitLevel> kGameLevelExits = { {
    { 105, 2 }, { 109, 4 }, { 112, 2 }, { 114, 2 }, { 111, 6 }, { -1, -1 },
    { 110, 3 }, { 121, 6 }, { 119, 2 }, { 117, 2 }, { 105, 18 },
} };
// The table in force: the game's, or a romhack's rewrite of it.
std::array<LevelExit, kLastExitLevel> sLevelExits = kGameLevelExits;

// Levels count from 1 and the table from 0, so level 3 reads entry 2 and gives map 112, entrance
// 2. Level 6 has map -1 and gives null, as does a level outside 1 to 11.
const LevelExit* ExitOf(int32_t level) {
    if (level < 1 || level > kLastExitLevel || sLevelExits[level - 1].map == -1) {
        return nullptr;
    }
    return &sLevelExits[level - 1];
}

PauseMenuState& Menu() {
    return gPauseMenu;
}

} // namespace

bool pausemenu_level_has_exit(int32_t level) {
    return ExitOf(level) != nullptr;
}

// The pointer leads into the table in force, so a later pausemenu_level_exit_set or restore
// changes what it shows.
const PauseLevelExit* pausemenu_level_exit(int32_t level) {
    return ExitOf(level);
}

// The entry is copied, so the caller keeps ownership of its own. An entry with map -1 takes the
// exit away from that level; a bad level or a null entry changes nothing.
void pausemenu_level_exit_set(int32_t level, const PauseLevelExit* exit) {
    if (level >= 1 && level <= kLastExitLevel && exit != nullptr) {
        sLevelExits[level - 1] = *exit;
    }
}

void pausemenu_level_exits_restore(void) {
    sLevelExits = kGameLevelExits;
}

void pausemenu_totals_row_y_set(int32_t row, int16_t y) {
    if (row >= 0 && row < PAUSE_BOXES) {
        gPauseTotalsRows[row].y = y;
    }
}

// A row out of range answers 0, which a caller cannot tell from a row really placed at 0.
int16_t pausemenu_totals_row_y(int32_t row) {
    return row >= 0 && row < PAUSE_BOXES ? gPauseTotalsRows[row].y : 0;
}

void pausemenu_totals_rows_restore(void) {
    for (int32_t row = 0; row < PAUSE_BOXES; row++) {
        gPauseTotalsRows[row].y = kGameTotalsRowsY[row];
    }
}

namespace {

// The text a box gets, as the port's localisation may replace it.
const char* Localized(const char* text, int32_t line) {
    const char* shown = text;
    LocalizeUiStringArgs args = { false, &shown };
    // This string lives until the function returns, so a listener may use the location during the
    // event but must not keep the pointer.
    const std::string location = std::string(kSource) + ":" + std::to_string(line);
    EventSystemCallEvent(PortEventIds::LocalizeUiString, &args, kSource, line, location.c_str());
    return shown;
}

// The done mark has several uses: text set while opening, close started while closing, prompt set
// while confirming. Each state that uses it therefore clears the marks on entry.
void RowsNotDone(PauseMenuRow* rows) {
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        rows[i].done = 0;
    }
}

PauseMenuRow* PageRows() {
    return Menu().page == PAUSE_PAGE_MAIN ? gPauseMainRows : gPauseTotalsRows;
}

// Rows whose delay has passed get their text and open; a box without highlight never
// opens. Answers the rows done.
int32_t OpenRows(PauseMenuRow* rows) {
    PauseMenuState& menu = Menu();
    int32_t done = 0;
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        PauseMenuRow& row = rows[i];
        ZoomBox* box = menu.boxes[i];
        if (row.openDelay <= menu.timer && row.done == 0) {
            // A refused text leaves done at 0, so the row is tried again on the next step.
            row.done = zoombox_set_text(box, Localized(row.text, kRowTextLine)) ? 1 : 0;
            if (row.done != 0) {
                zoombox_request_slide_in(box);
                zoombox_request_show(box);
            }
            // The check comes after done is set, so a hidden row still counts as done. With the
            // exit item hidden, state 1 sees four rows done but waits for three slide-ins.
            if (!zoombox_is_highlighted(box)) {
                zoombox_cancel_show(box);
                zoombox_clear_text(box);
            }
        }
        done += row.done != 0 ? 1 : 0;
    }
    return done;
}

void CloseRows(PauseMenuRow* rows) {
    PauseMenuState& menu = Menu();
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        PauseMenuRow& row = rows[i];
        // The selection is a box index on the main page alone; on the totals page it holds a
        // world, so the page has to be checked before comparing it with i.
        const float delay = menu.page == PAUSE_PAGE_MAIN && i == menu.selection ? kSelectedCloseDelay : row.closeDelay;
        if (row.done != 0 || delay > menu.timer) {
            continue;
        }
        zoombox_cancel_show(menu.boxes[i]);
        // A box that has nothing to close will send no hidden notice, so it is taken off the count
        // here. Otherwise the state would wait for it forever.
        if (!zoombox_begin_close(menu.boxes[i])) {
            menu.boxesClosing--;
        }
        row.done = 1;
    }
}

// Every box starts closing; boxes_closing counts those that did.
void BeginCloseAll() {
    PauseMenuState& menu = Menu();
    menu.boxesClosing = 0;
    for (ZoomBox* box : menu.boxes) {
        if (zoombox_begin_close(box)) {
            menu.boxesClosing++;
        }
    }
}

void RequestCloseAll() {
    for (ZoomBox* box : Menu().boxes) {
        zoombox_request_close(box);
    }
}

int32_t VisibleBoxes() {
    return Menu().exitHidden ? 3 : 4;
}

// While the page opens, highlight decides which boxes OpenRows lets through, so every visible box
// gets it and not just the selected one. The shown notice in pausemenu_zoombox_event later takes
// it from the boxes that are not selected.
void HighlightMainBoxes() {
    PauseMenuState& menu = Menu();
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        zoombox_set_highlight(menu.boxes[i], !(menu.exitHidden && i == kExit));
    }
}

void CountSecrets() {
    PauseMenuState& menu = Menu();
    int32_t count = 0;
    for (int32_t item : kSecretOrder) {
        count += secretitem_has(item, 0) ? 1 : 0;
    }
    // The hook gets the address of the count and may replace it. Only the low byte is stored, so
    // 256 would become 0 and read as no items held.
    PortEnhancements_VanillaBehavior(kHookSecretCount, 1, &count);
    menu.secretCount = static_cast<uint8_t>(count & 0xFF);
}

// The highest world the totals page may reach: the secret page when an item is held,
// else the last world played in.
uint8_t MaxWorld() {
    // Depends on CountSecrets having run, which is why pausemenu_open calls that first.
    if (Menu().secretCount != 0) {
        return PAUSE_SECRET_WORLD;
    }
    uint8_t highest = 0;
    for (int32_t world = 1; world <= kLastExitLevel; world++) {
        // Play time is kept by level, so the world is translated through its row first. Gaps do
        // not matter: with time in worlds 1, 2 and 5 the answer is 5, and with no time at all it
        // is 0.
        if (gamestate_level_time_get(pausemenu_world_row(world)->level) != 0) {
            highest = static_cast<uint8_t>(world);
        }
    }
    return highest;
}

void AskExitHidden() {
    Menu().exitHidden = PortEnhancements_VanillaBehavior(kHookExitHidden, 0, gPauseMainRows);
}

// START leaves the menu at once without performing an item.
void LeaveNow() {
    // State 6 puts the selection back to the return item, and state 4 then runs that item's
    // branch, which sets PAUSE_FINISHED.
    pausemenu_set_page(6);
}

void MoveCursor(int32_t step) {
    PauseMenuState& menu = Menu();
    int32_t next = menu.selection + step;
    // Steps over the hidden exit item in either direction: from 0 down the list lands on 2, from 2
    // up the list lands on 0. The range check follows, so the cursor stops at both ends and does
    // not wrap.
    if (menu.exitHidden && next == kExit) {
        next += step;
    }
    if (next < kReturn || next > kSaveAndQuit) {
        return;
    }
    zoombox_set_highlight(menu.boxes[menu.selection], false);
    menu.selection = static_cast<uint8_t>(next);
    zoombox_set_highlight(menu.boxes[menu.selection], true);
    zoombox_speech_sound(menu.boxes[menu.selection]);
    menu.flags &= ~PAUSE_TOGGLE;
    // With the stick held, the next six steps count this down to 0 and the seventh moves the
    // cursor again.
    menu.inputDelay = kCursorDelay;
}

// The totals item speaks once more, halfway through the cursor's delay (or at once
// without one).
void TotalsSpeaksAgain() {
    PauseMenuState& menu = Menu();
    // PAUSE_TOGGLE marks that the second sound has been played. MoveCursor clears it, so after
    // moving onto the item the sound comes when the delay has fallen from 6 to 3, and then not
    // again until the cursor moves.
    if (menu.selection == kTotals && (menu.flags & PAUSE_TOGGLE) == 0 &&
        (menu.inputDelay == kCursorDelay / 2 || menu.inputDelay == 0)) {
        zoombox_speech_sound(menu.boxes[kTotals]);
        menu.flags |= PAUSE_TOGGLE;
    }
}

void MainPageIdle(const PauseMenuInput& input) {
    PauseMenuState& menu = Menu();
    // A rebuild takes the whole step and the input read for it is dropped. The exit item is asked
    // about again before the menus are reloaded.
    if (Relocalize_PauseMenuNeedsRebuild() != 0) {
        AskExitHidden();
        Relocalize_ReloadMenus();
        return;
    }
    // pausemenu_show_counters held this counter back because counter 14 was the oldest in its
    // stack. It is polled here and shown as soon as that no longer holds; counter 22 below works
    // the same way.
    if (menu.counter18Hidden && !hud_stack3_oldest_is_counter14()) {
        menu.counter18Hidden = false;
        hud_counter_show(18);
    }
    if (menu.counter22Hidden && !hud_stack6_oldest_is_counter26()) {
        menu.counter22Hidden = false;
        hud_counter_show(22);
    }
    if (input.start) {
        LeaveNow();
    } else if (input.a) {
        // Leaving the level and saving ask for confirmation in state 5, while the other two items
        // go straight to closing. On a level without an exit, A on the exit item does nothing.
        if ((menu.selection == kExit && ExitOf(map_current_level()) != nullptr) || menu.selection == kSaveAndQuit) {
            pausemenu_set_page(5);
        } else if (menu.selection != kExit) {
            pausemenu_set_page(3);
        }
    } else if (input.b) {
        // B acts as choosing the return item: the selection moves there first, because state 4
        // acts on whatever is selected once the boxes are gone.
        zoombox_set_highlight(menu.boxes[menu.selection], false);
        menu.selection = kReturn;
        zoombox_set_highlight(menu.boxes[kReturn], true);
        pausemenu_set_page(3);
    } else if (menu.inputDelay > 0) {
        menu.inputDelay--;
    } else if (input.stickY > kStickPush) {
        MoveCursor(-1);
    } else if (input.stickY < -kStickPush) {
        MoveCursor(1);
    }
    if (!input.start && !input.a && !input.b) {
        TotalsSpeaksAgain();
    }
}

// The selected box alternates between the question and the answers it takes.
void Confirmation(const PauseMenuInput& input) {
    PauseMenuState& menu = Menu();
    PauseMenuRow& row = gPauseMainRows[menu.selection];
    ZoomBox* box = menu.boxes[menu.selection];
    // Entry to state 5 sets the timer to exactly 3 seconds, so the first step that adds time
    // passes this test and shows a prompt without waiting. PAUSE_TOGGLE is clear then, so the
    // answers come first and the question three seconds later.
    if (menu.timer > kPromptSeconds) {
        if (row.done != 0) {
            zoombox_request_hide(box);
            menu.flags ^= PAUSE_TOGGLE;
            row.done = 0;
        }
        zoombox_request_show(box);
        const char* prompt = (menu.flags & PAUSE_TOGGLE) ? "ARE YOU SURE?" : "A - YES, B - NO";
        // If the box does not take the text yet, the timer stays past the limit and the next step
        // tries again. As done is already 0 by then, the toggle is not flipped a second time and
        // the same prompt is offered.
        if (zoombox_set_text(box, Localized(prompt, kPromptLine))) {
            row.done = 1;
            menu.timer = 0.0f;
        }
    }
    if (input.a) {
        pausemenu_set_page(3);
    } else if (input.b) {
        zoombox_begin_close(box);
        pausemenu_set_page(1);
        // State 1 moves on when this count equals the visible boxes. Presetting it leaves just the
        // row texts to wait for: 4 normally, or 3 with the exit item hidden.
        menu.boxEvents = static_cast<int8_t>(VisibleBoxes());
    } else if (input.start) {
        LeaveNow();
    }
}

void ExitLevel() {
    flags_global_set(kExitFlag, 1);
    // This map has its own destination and is tested before the table, so the table entry of its
    // level is not used here.
    if (map_current_id() == kBossMap) {
        flags_global_set(kInLairFlag, 0);
        gameloop_map_change_request(kBossExitMap, kBossExitEntrance, kTransitionFade);
    } else if (const LevelExit* exit = ExitOf(map_current_level())) {
        gameloop_map_change_request(exit->map, exit->entrance, kTransitionFade);
    }
}

void Choose() {
    PauseMenuState& menu = Menu();
    switch (menu.selection) {
        case kReturn:
            menu.flags |= PAUSE_FINISHED;
            break;
        case kExit:
            ExitLevel();
            // State 19 has no frame action and its entry clears PAUSE_FINISHED, so the menu stays
            // up without reacting while the map change is carried out.
            pausemenu_set_page(19);
            break;
        case kTotals:
            // From here on the selection holds a world index instead of a menu item, until state 0
            // sets it back to the return item.
            menu.selection = static_cast<uint8_t>(pausemenu_world_index(map_current_level()));
            pausemenu_set_page(7);
            break;
        default:
            // The save is made before the flag is cleared and before a map change is requested.
            fileselect_autosave();
            flags_global_set(kInLairFlag, 0);
            // With the finale reached but not done, the player is sent to the finale map; in the
            // other cases the quit sequence of state 20 runs.
            if (flags_progress_get(kFinaleReachedFlag) && !flags_progress_get(kFinaleDoneFlag)) {
                gameloop_transition_request(kTransitionFade, 0);
                gameloop_map_change_request(kFinaleMap, 0, kTransitionFade);
                pausemenu_set_page(19);
            } else {
                pausemenu_set_page(20);
            }
            break;
    }
}

void QuitSequence() {
    PauseMenuState& menu = Menu();
    stage_figure_a_tick();
    // PAUSE_TOGGLE, cleared on entry, makes sure the removal and the map request happen once
    // although the timer stays past five seconds.
    if (menu.timer > kQuitSeconds && !(menu.flags & PAUSE_TOGGLE)) {
        cutscene_actor_a_remove();
        int32_t map = kFirstMap;
        // The hook gets the address of the map and may send the player somewhere other than map
        // 31.
        PortEnhancements_VanillaBehavior(kHookQuitMap, 1, &map);
        gameloop_transition_request(kTransitionFade, 0);
        gameloop_map_change_request(map, 0, kTransitionFade);
        menu.flags |= PAUSE_TOGGLE;
    }
}

void TitleAndBounce(bool forward) {
    pausemenu_print_title();
    if (Menu().flags & PAUSE_BOUNCING) {
        // The bounce step answers false when it has ended. States 12 and 15 wait for the cleared
        // flag before they go on.
        if (!pausemenu_title_bounce_step(&Menu().bounce, forward)) {
            Menu().flags &= ~PAUSE_BOUNCING;
        }
    }
    pausemenu_animate_sprites();
}

// Used where the title comes in. States 10, 12 and 17 set just the flag, so the outward bounce
// continues from the values already there.
void StartBounce() {
    PauseMenuState& menu = Menu();
    menu.flags |= PAUSE_BOUNCING;
    menu.bounce = { PAUSE_NO_TARGET, -16 };
}

// The frame action of the current state.
void Frame(const PauseMenuInput& input) {
    // Each call runs one state: a page set here has its entry actions done at once, but its own
    // frame action waits for the next step.
    PauseMenuState& menu = Menu();
    switch (menu.state) {
        case 0:
            pausemenu_set_page(1);
            break;
        case 1:
            if (OpenRows(gPauseMainRows) == PAUSE_BOXES && menu.boxEvents == VisibleBoxes()) {
                menu.boxEvents = 0;
                pausemenu_set_page(2);
            } else if (input.start) {
                LeaveNow();
            }
            break;
        case 2:
            MainPageIdle(input);
            break;
        case 3:
            CloseRows(gPauseMainRows);
            if (menu.boxesClosing <= 0) {
                RequestCloseAll();
                // Keeps the close request from being sent again on each step. The count began at
                // 3, so a fourth box may still lower it, but 126 is far from 0.
                menu.boxesClosing = 127;
            }
            if (menu.boxEvents == PAUSE_BOXES) {
                menu.boxEvents = 0;
                pausemenu_set_page(4);
            }
            break;
        case 4:
            Choose();
            break;
        case 5:
            Confirmation(input);
            break;
        case 6:
            // Needs both the four finished notices and 0.2 seconds, so the menu does not vanish in
            // the same step even when the boxes finish at once.
            if (menu.boxEvents == PAUSE_BOXES && menu.timer > 0.2f) {
                menu.boxEvents = 0;
                menu.selection = kReturn;
                pausemenu_set_page(4);
            }
            break;
        case 7:
            pausemenu_set_page(8);
            break;
        case 8:
            TitleAndBounce(true);
            OpenRows(gPauseTotalsRows);
            if (menu.boxEvents == PAUSE_BOXES) {
                menu.boxEvents = 0;
                pausemenu_set_page(9);
            }
            break;
        case 9:
            TitleAndBounce(true);
            if (input.start) {
                // The page value carries the decision through the closing animation: state 11
                // finishes the menu when it reads PAUSE_PAGE_LEAVING and otherwise goes on to
                // another page.
                menu.page = PAUSE_PAGE_LEAVING;
                pausemenu_set_page(10);
            } else if (input.b) {
                pausemenu_set_page(10);
            } else if (input.stickX > kStickPush && menu.selection < menu.maxWorld) {
                pausemenu_step_world(1);
            } else if (input.stickX < -kStickPush && menu.selection > 0) {
                pausemenu_step_world(-1);
            }
            break;
        case 10:
            TitleAndBounce(false);
            CloseRows(gPauseTotalsRows);
            // The arrows and the centre piece stay when the secret page comes next, and go when
            // the way leads back to the main page or out.
            if (menu.target != PAUSE_SECRET_WORLD) {
                menu.flags &= ~(PAUSE_LEFT_ARROW | PAUSE_RIGHT_ARROW);
            }
            if (menu.boxesClosing == 0) {
                RequestCloseAll();
                menu.boxesClosing = 1;
            }
            if (menu.boxEvents == PAUSE_BOXES) {
                menu.boxEvents = 0;
                pausemenu_set_page(11);
            }
            break;
        case 11:
            if (menu.page == PAUSE_PAGE_LEAVING) {
                menu.flags |= PAUSE_FINISHED;
            } else {
                // The secret page starts at state 14; any other target means a return to the main
                // page through state 0.
                pausemenu_set_page(menu.target == PAUSE_SECRET_WORLD ? 14 : 0);
            }
            break;
        case 12:
            TitleAndBounce(false);
            if (menu.boxesClosing == 0 && !(menu.flags & PAUSE_BOUNCING)) {
                pausemenu_set_page(13);
            }
            break;
        case 13:
            TitleAndBounce(true);
            if (menu.inputDelay > 0) {
                menu.inputDelay--;
            } else {
                pausemenu_set_page(9);
            }
            break;
        case 14:
            pausemenu_set_page(15);
            break;
        case 15:
            TitleAndBounce(true);
            if (!(menu.flags & PAUSE_BOUNCING)) {
                pausemenu_set_page(16);
            }
            break;
        case 16:
            pausemenu_print_title();
            pausemenu_animate_sprites();
            if (input.start) {
                menu.page = PAUSE_PAGE_LEAVING;
                pausemenu_set_page(17);
            } else if (input.b) {
                pausemenu_set_page(17);
            } else if (input.stickX < -kStickPush) {
                pausemenu_step_world(-1);
                // The world is stepped before state 17 begins, since the entry to 17 and the state
                // itself both test the target.
                pausemenu_set_page(17);
            }
            break;
        case 17:
            TitleAndBounce(false);
            if (menu.target == PAUSE_NO_TARGET) {
                menu.flags &= ~(PAUSE_LEFT_ARROW | PAUSE_RIGHT_ARROW);
            }
            if (menu.secretAlpha == 0) {
                pausemenu_set_page(18);
            }
            break;
        case 18:
            if (menu.page == PAUSE_PAGE_LEAVING) {
                menu.flags |= PAUSE_FINISHED;
            } else {
                // Without a target the main page is rebuilt through state 0. With one, state 7
                // builds the totals page for the world that the entry to state 18 put in the
                // selection.
                pausemenu_set_page(menu.target == PAUSE_NO_TARGET ? 0 : 7);
            }
            break;
        case 20:
            QuitSequence();
            break;
        default:
            break;
    }
}

} // namespace

PauseMenuInput pausemenu_input_read(void) {
    int32_t face[6] = {};
    float stick[2] = {};
    pad_face_buttons_get(0, face);
    pad_stick_get(0, stick);
    // A button counts only while its reading is exactly 1, so higher readings do not trigger an
    // item again. The stick is passed on as read and compared with kStickPush in the states.
    return { face[0] == 1, face[1] == 1, pad_start_frames(0) == 1, stick[0], stick[1] };
}

void pausemenu_zoombox_event(int32_t portrait, int32_t notice) {
    PauseMenuState& menu = Menu();
    const uint8_t state = menu.state;
    // Notices are filtered by the current state, because boxEvents counts slide-ins in states 1
    // and 8 but finished boxes in 3, 6 and 10. A notice arriving in another state must not upset
    // the next count.
    if (notice == ZOOMBOX_NOTICE_SLID_IN && (state == 1 || state == 8)) {
        menu.boxEvents++;
    } else if (notice == ZOOMBOX_NOTICE_FINISHED && (state == 3 || state == 10 || state == 6)) {
        menu.boxEvents++;
    } else if (notice == ZOOMBOX_NOTICE_HIDDEN && (state == 3 || state == 5 || state == 10 || state == 12)) {
        menu.boxesClosing--;
    } else if (notice == ZOOMBOX_NOTICE_SHOWN && menu.page == PAUSE_PAGE_MAIN) {
        for (int32_t i = 0; i < PAUSE_BOXES; i++) {
            if (gPauseMainRows[i].portrait == portrait && i != menu.selection) {
                zoombox_set_highlight(menu.boxes[i], false);
            }
        }
    }
}

void pausemenu_create_zoomboxes(void) {
    PauseMenuState& menu = Menu();
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        const PauseMenuRow& row = gPauseMainRows[i];
        ZoomBox* box = zoombox_new(row.y, row.portrait, ZOOMBOX_KIND_SILENT, false, pausemenu_zoombox_event);
        zoombox_set_motion(box, 60.0f, 5, 2, 0.3f, false, false);
        zoombox_set_layout(box, 28, 0.75f, 0.9f, false);
        zoombox_set_speech_volume(box, 8000);
        menu.boxes[i] = box;
    }
}

void pausemenu_free_zoomboxes(void) {
    for (ZoomBox*& box : Menu().boxes) {
        zoombox_free(box);
        // pausemenu_set_page fills the slots again right after freeing them, as pausemenu_step
        // hands every slot to zoombox_update.
        box = nullptr;
    }
}

void pausemenu_hide_counters(void) {
    for (int32_t counter : { 20, 38, 37, 16, 15, 13, 12, 18, 22 }) {
        hud_counter_hide(counter);
    }
}

void pausemenu_show_counters(void) {
    PauseMenuState& menu = Menu();
    hud_counters_reset();
    for (int32_t counter : { 20, 38, 37, 16, 15, 13, 12 }) {
        hud_counter_show(counter);
    }
    menu.counter18Hidden = hud_stack3_oldest_is_counter14();
    if (!menu.counter18Hidden) {
        hud_counter_show(18);
    }
    menu.counter22Hidden = hud_stack6_oldest_is_counter26();
    if (!menu.counter22Hidden) {
        hud_counter_show(22);
    }
}

void pausemenu_open(void) {
    PauseMenuState& menu = Menu();
    for (int32_t counter : kHiddenOnOpen) {
        hud_counter_hide(counter);
    }
    hud_stack2_hide_all();
    CountSecrets();
    AskExitHidden();
    dialog_slide_away();
    pausemenu_create_zoomboxes();
    pausemenu_sprites_load();
    // Reads the secret count, so it has to stay after CountSecrets.
    menu.maxWorld = MaxWorld();
    menu.counter18Hidden = false;
    menu.counter22Hidden = false;
    menu.secretShown = 0;
    menu.secretAlpha = 0;
    rumble_stop();
    pausemenu_show_counters();
    // PAUSE_FINISHED is still set from the last time the menu was left, and would end the new menu
    // on its first step if it were kept.
    menu.flags &= ~(PAUSE_FINISHED | PAUSE_LEFT_ARROW | PAUSE_RIGHT_ARROW);
    menu.page = PAUSE_PAGE_MAIN;
    menu.selection = kReturn;
    menu.boxEvents = 0;
    menu.state = 0;
}

bool pausemenu_update(void) {
    if (gameloop_mode_get() != GAME_MODE_PAUSE) {
        return false;
    }
    return pausemenu_step(pausemenu_input_read());
}

bool pausemenu_step(PauseMenuInput input) {
    PauseMenuState& menu = Menu();
    dialog_tick();
    // The boxes are updated and the time added before Frame runs, so the state tests the notices
    // and the timer of this very step.
    for (ZoomBox* box : menu.boxes) {
        zoombox_update(box);
    }
    menu.timer += frametime_delta();
    Frame(input);
    return (menu.flags & PAUSE_FINISHED) != 0;
}

void pausemenu_set_page(int32_t state) {
    PauseMenuState& menu = Menu();
    switch (state) {
        case 0:
            pausemenu_show_counters();
            menu.page = PAUSE_PAGE_MAIN;
            menu.selection = kReturn;
            break;
        case 1:
            menu.flags &= ~PAUSE_TOGGLE;
            menu.inputDelay = 0;
            menu.timer = 0.0f;
            RowsNotDone(gPauseMainRows);
            HighlightMainBoxes();
            break;
        case 2:
            menu.flags &= ~PAUSE_TOGGLE;
            break;
        case 3:
            pausemenu_hide_counters();
            menu.flags &= ~PAUSE_TOGGLE;
            menu.timer = 0.0f;
            // Three rather than four, so the close request goes out once three boxes have hidden
            // or had nothing to close; state 3 then waits for all four to finish.
            menu.boxesClosing = 3;
            RowsNotDone(PageRows());
            break;
        case 5:
            menu.flags &= ~PAUSE_TOGGLE;
            menu.timer = kPromptSeconds;
            RowsNotDone(gPauseMainRows);
            BeginCloseAll();
            break;
        case 6:
            pausemenu_hide_counters();
            menu.timer = 0.0f;
            menu.selection = kReturn;
            // START can interrupt state 1 after some boxes have slid in, so the old count is
            // dropped before finished boxes are counted.
            menu.boxEvents = 0;
            for (ZoomBox* box : menu.boxes) {
                zoombox_request_close(box);
                zoombox_close_now(box);
            }
            break;
        case 7:
            menu.flags |= PAUSE_CENTRE;
            menu.page = PAUSE_PAGE_TOTALS;
            menu.arrowTimer = 0.0f;
            menu.centreTimer = 0.0f;
            pausemenu_free_zoomboxes();
            pausemenu_create_totals_zoomboxes();
            pausemenu_font_for_world();
            pausemenu_totals_fill();
            break;
        case 8:
            StartBounce();
            menu.boxEvents = 0;
            menu.timer = 0.0f;
            RowsNotDone(gPauseTotalsRows);
            break;
        case 10:
            menu.flags |= PAUSE_BOUNCING;
            menu.timer = 0.0f;
            if (menu.target != PAUSE_SECRET_WORLD) {
                menu.flags &= ~PAUSE_CENTRE;
            }
            menu.boxesClosing = PAUSE_BOXES;
            RowsNotDone(gPauseTotalsRows);
            break;
        case 11:
            pausemenu_font_restore();
            pausemenu_free_zoomboxes();
            pausemenu_create_zoomboxes();
            break;
        case 12:
            menu.flags |= PAUSE_BOUNCING;
            menu.page = PAUSE_PAGE_SWITCHING;
            BeginCloseAll();
            break;
        case 13:
            StartBounce();
            // The font is restored while the selection still names the old world. The selection
            // then changes before the font and the totals are prepared for the new one.
            pausemenu_font_restore();
            menu.selection = menu.target;
            pausemenu_font_for_world();
            pausemenu_totals_fill();
            for (int32_t i = 0; i < PAUSE_BOXES; i++) {
                // Checked after the totals are filled in; a box without highlight keeps its place
                // but gets neither text nor a show request.
                if (zoombox_is_highlighted(menu.boxes[i])) {
                    zoombox_request_show(menu.boxes[i]);
                    zoombox_set_text(menu.boxes[i], gPauseTotalsRows[i].text);
                }
            }
            break;
        case 14:
            pausemenu_secret_page_setup();
            break;
        case 15:
            StartBounce();
            menu.secretShown = 1;
            break;
        case 17:
            menu.flags |= PAUSE_BOUNCING;
            menu.secretShown = 0;
            if (menu.target == PAUSE_NO_TARGET) {
                menu.flags &= ~PAUSE_CENTRE;
            }
            break;
        case 18:
            // The target may be PAUSE_NO_TARGET here; state 0 then replaces it with the return
            // item, so it is not used as a world.
            menu.selection = menu.target;
            pausemenu_secret_page_release();
            break;
        case 19:
            menu.flags &= ~PAUSE_FINISHED;
            break;
        case 20:
            menu.flags &= ~(PAUSE_FINISHED | PAUSE_TOGGLE);
            menu.timer = 0.0f;
            music_all_fade_request(0, 2000, 3);
            music_slot5_stop();
            cutscene_actor_a_spawn();
            break;
        default:
            break;
    }
    // Set after the entry actions, so a notice raised during them is still judged by the old
    // state. States without a case above, such as 4, 9 and 16, are simply stored.
    menu.state = static_cast<uint8_t>(state);
}

void pausemenu_free(void) {
    pausemenu_sprites_release();
    pausemenu_free_zoomboxes();
    SpritePatches_ResetWorldTitle();
    dialog_slide_back();
}

void pausemenu_relocate(void) {
    for (ZoomBox* box : Menu().boxes) {
        zoombox_relocate(box);
    }
}

// Takes the same exit as the menu item but without confirmation and without the special case for
// the boss map. On a level without an exit neither the flag nor the map changes.
void pausemenu_exit_to_level_entry(void) {
    if (const LevelExit* exit = ExitOf(map_current_level())) {
        flags_global_set(kExitFlag, 1);
        gameloop_map_change_request(exit->map, exit->entrance, kTransitionFade);
    }
}
