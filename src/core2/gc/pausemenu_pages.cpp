// The pause menu's totals and secret-item pages: each world's four totals, the boxes
// that show them, stepping between worlds, the world title and the pages' sprites.
#include "core2/gc/pausemenu_internal.h"

#include "core1/stopnjubb.h"
#include "core2/model/assetfetch.h"
#include "core2/font/print.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/honeycombscore.h"
#include "core2/map/world_reset.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Patches/SpritePatches.h"
#include "port/Romhack/GameConfig.h"

#include <cstdio>

namespace {

constexpr int32_t kHookBoxUsed = 99;
constexpr int32_t kHookStepWorld = 95;
constexpr int32_t kHookPauseFont = 97;
constexpr int32_t kHookTitle = 98;
constexpr int32_t kPauseFontTexture = 1767;
// Same order as the menu's secretModels: the first holds items 1 to 6 behind selectors, the second
// is item 7.
constexpr int32_t kSecretModels[2] = { 1293, 1292 };
constexpr int32_t kTimeBox = 3;
constexpr float kTitleScale = -1.05f;
constexpr float kArrowForwardSeconds = 1.0f / 15.0f;
constexpr float kArrowBackwardSeconds = 0.05f;
constexpr float kCentreSeconds = 0.04f;

// Defaults of the romhack configuration's values.
constexpr int32_t kNotesMax = 100;
constexpr int32_t kPiecesMax = 10;
constexpr int32_t kHoneycombsMax = 2;
constexpr int32_t kSpecialLevel = 11;
constexpr int32_t kSpecialHoneycombsMax = 6;
constexpr int32_t kHideCollectiblesLevel = 6;
constexpr int32_t kHidePiecesLevel = 11;

// A negative value means the romhack left the setting alone; 0 is a real setting and is kept.
int32_t ConfigOr(int32_t configured, int32_t fallback) {
    return configured < 0 ? fallback : configured;
}

// The selection must be a row of the world table, 0 to 12, as the row is read without a null test.
// Rows 0 and 12 give level 0.
int32_t SelectedLevel() {
    return pausemenu_world_row(gPauseMenu.selection)->level;
}

bool ShowsCurrentWorld() {
    // Compared by world index and not by level, because levels can share a world: by the table's
    // own mapping, levels 6 and 12 are both world 2.
    return pausemenu_world_index(map_current_level()) == gPauseMenu.selection;
}

void Write(int32_t box, const char* format, int32_t a, int32_t b = 0) {
    // Text too long for the box is cut to 31 characters and a terminator. Formats with a single
    // number leave b unread.
    std::snprintf(gPauseMenu.totals[box], PAUSE_TOTALS_TEXT_SIZE, format, a, b);
}

void FillTime(int32_t seconds) {
    pausemenu_format_time(seconds, gPauseMenu.totals[kTimeBox], PAUSE_TOTALS_TEXT_SIZE);
}

int32_t TotalTime() {
    int32_t seconds = 0;
    // Starts after the game total's row and stops before the secret items' row, neither of which
    // stands for a level of its own.
    for (int32_t world = 1; world < PAUSE_SECRET_WORLD; world++) {
        seconds += gamestate_level_time_get(pausemenu_world_row(world)->level);
    }
    return seconds;
}

// One ping-pong step of a sprite's frame: forward and backward at their own rates,
// turning at the last frame and at frame 0; surplus time carries over.
void PingPong(uint8_t& frame, uint8_t count, float& timer, uint8_t& flags, uint8_t backwardsBit, float forward,
              float backward) {
    // With fewer than two frames there is nothing to turn between, and the timer does not build up
    // either.
    if (count < 2) {
        return;
    }
    timer += frametime_delta();
    // The step is chosen again after each frame, since a turn inside the loop changes the rate.
    // Four frames run 0 1 2 3 2 1 0. At 1/15 second a step, 0.15 seconds moves two frames and
    // leaves about 0.017 in the timer.
    for (float step = (flags & backwardsBit) ? backward : forward; timer >= step;
         step = (flags & backwardsBit) ? backward : forward) {
        timer -= step;
        if (flags & backwardsBit) {
            // The backward bit is set only at the last frame, which is at least 1, and loading
            // resets frame and bit together, so this does not wrap below 0.
            if (--frame == 0) {
                flags &= static_cast<uint8_t>(~backwardsBit);
            }
        } else if (++frame >= count - 1) {
            flags |= backwardsBit;
        }
    }
}

} // namespace

bool pausemenu_totals_box_used(int32_t level, int32_t box) {
    bool used = true;
    // This test comes first, so it decides if a romhack gives both settings the same level. Levels
    // matching neither use all four boxes, and the listener has the final say on each box.
    if (level == ConfigOr(GameConfig_GetHideCollectiblesLevel(), kHideCollectiblesLevel)) {
        used = box == 1 || box == 3;
    } else if (level == ConfigOr(GameConfig_GetHidePiecesLevel(), kHidePiecesLevel)) {
        used = box == 2 || box == 3;
    }
    return PortEnhancements_VanillaBehavior(kHookBoxUsed, used ? 1 : 0, level, box);
}

void pausemenu_totals_fill(void) {
    PauseMenuState& menu = gPauseMenu;
    const int32_t level = SelectedLevel();
    // World 0 sums the whole game and shows bare numbers; the other worlds show a count against
    // its maximum, for instance "1 / 2" honeycombs, or "1 / 6" on the special level with the
    // default settings.
    if (menu.selection == 0) {
        Write(0, "%d", gamestate_level_scores_total());
        Write(1, "%d", puzzlepiece_total());
        Write(2, "%d", bonuspiece_total());
        FillTime(TotalTime());
    } else {
        const bool special = level == ConfigOr(GameConfig_GetSpecialLevel(), kSpecialLevel);
        const int32_t honeycombs = special ? ConfigOr(GameConfig_GetExtraHoneycombStart(), kSpecialHoneycombsMax)
                                           : ConfigOr(GameConfig_GetHoneycombsPerWorld(), kHoneycombsMax);
        Write(0, "%d / %d", gamestate_level_score_get(level), ConfigOr(GameConfig_GetNotesMax(), kNotesMax));
        Write(1, "%d / %d", puzzlepiece_level_count(level), ConfigOr(GameConfig_GetPiecesPerWorld(), kPiecesMax));
        Write(2, "%d / %d", bonuspiece_level_count(level), honeycombs);
        FillTime(gamestate_level_time_get(level));
    }
    // Runs for the game total too, with level 0, so boxes dimmed for the previous world are lit
    // again.
    for (int32_t box = 0; box < PAUSE_BOXES; box++) {
        zoombox_set_highlight(menu.boxes[box], pausemenu_totals_box_used(level, box));
    }
}

void pausemenu_create_totals_zoomboxes(void) {
    for (int32_t i = 0; i < PAUSE_BOXES; i++) {
        const PauseMenuRow& row = gPauseTotalsRows[i];
        const int32_t kind = i == kTimeBox ? ZOOMBOX_KIND_LOOP : ZOOMBOX_KIND_SILENT;
        ZoomBox* box = zoombox_new(row.y, row.portrait, kind, false, pausemenu_zoombox_event);
        zoombox_set_motion(box, 40.0f, 5, 2, 0.3f, false, false);
        zoombox_set_layout(box, 70, 0.9f, 0.7f, true);
        zoombox_set_speech_volume(box, 8000);
        if (i == kTimeBox) {
            zoombox_set_frame_rate(box, 24.0f);
        }
        // The slot is overwritten without freeing what it held, so an earlier page's boxes have to
        // be freed before this is called.
        gPauseMenu.boxes[i] = box;
    }
}

void pausemenu_step_world(int32_t direction) {
    PauseMenuState& menu = gPauseMenu;
    uint8_t target = menu.selection;
    if (!PortEnhancements_VanillaBehavior(kHookStepWorld, 1, &target)) {
        return;
    }
    int32_t t = menu.selection;
    // Passes over worlds with no play time: going right from 3, with world 4 at 0 seconds and
    // world 5 played, stops at 5. The range is tested before the row is read, and the ends 0 and
    // 12 are never passed over by their time.
    do {
        t += direction;
    } while (t > 0 && t < PAUSE_SECRET_WORLD && gamestate_level_time_get(pausemenu_world_row(t)->level) == 0);
    // A step off either end, or onto the secret items' page with none held, makes the target the
    // present world and changes no page. t is signed, so a step left from 0 shows up as -1.
    if (t < 0 || t > PAUSE_SECRET_WORLD || (t == PAUSE_SECRET_WORLD && menu.secretCount == 0)) {
        menu.target = menu.selection;
        return;
    }
    menu.target = static_cast<uint8_t>(t);
    menu.inputDelay = 6;
    pausemenu_set_page(t == PAUSE_SECRET_WORLD ? 10 : 12);
}

void pausemenu_secret_page_setup(void) {
    PauseMenuState& menu = gPauseMenu;
    // The target is taken over as the selection before it is cleared to none two lines below.
    menu.selection = menu.target;
    menu.page = PAUSE_PAGE_SECRETS;
    menu.target = PAUSE_NO_TARGET;
    for (int32_t i = 0; i < 2; i++) {
        menu.secretModels[i] = asset_fetch_model(kSecretModels[i]);
    }
    for (int32_t i = 0; i < PAUSE_SECRET_ITEMS; i++) {
        menu.secretAngle[i] = static_cast<int16_t>(rand_range(0.0f, 360.0f));
        // The index here is the entry, not the item number, so entry 0 is the spin of item 7.
        // Speeds are whole degrees per second.
        const int16_t speed = static_cast<int16_t>(rand_range(60.0f, 180.0f));
        // Items 1, 3 and 5 turn the other way.
        menu.secretSpeed[i] = (i == 1 || i == 3 || i == 5) ? static_cast<int16_t>(-speed) : speed;
    }
}

void pausemenu_secret_page_release(void) {
    for (void*& model : gPauseMenu.secretModels) {
        if (model != nullptr) {
            asset_release(model);
            // Cleared so that a second call releases nothing and the drawing, which skips a null
            // model, does not use a released one.
            model = nullptr;
        }
    }
}

void pausemenu_animate_sprites(void) {
    PauseMenuState& menu = gPauseMenu;
    PingPong(menu.arrowFrame, menu.arrowFrameCount, menu.arrowTimer, menu.flags, PAUSE_ARROW_BACKWARDS,
             kArrowForwardSeconds, kArrowBackwardSeconds);
    // Both arrow bits are worked out afresh each frame: world 0 has no left arrow, the last
    // reachable world no right one. The drawing fades each arrow by its bit, so no caller has to
    // switch them.
    menu.flags = static_cast<uint8_t>((menu.flags & ~(PAUSE_LEFT_ARROW | PAUSE_RIGHT_ARROW)) |
                                      (menu.selection != 0 ? PAUSE_LEFT_ARROW : 0) |
                                      (menu.selection != menu.maxWorld ? PAUSE_RIGHT_ARROW : 0));
    PingPong(menu.centreFrame, menu.centreFrameCount, menu.centreTimer, menu.flags, PAUSE_CENTRE_BACKWARDS,
             kCentreSeconds, kCentreSeconds);
}

void pausemenu_print_title(void) {
    const PauseMenuState& menu = gPauseMenu;
    const char* romhackTitle = GameConfig_GetPauseMenuTitle(menu.selection);
    // The world's picture title, drawn with the boxes, stands for the text; a romhack
    // names its worlds in text.
    if (SpritePatches_AdvanceWorldTitle(romhackTitle == nullptr ? menu.selection : -1)) {
        return;
    }
    const PauseWorldRow* row = pausemenu_world_row(menu.selection);
    if (row == nullptr) {
        return;
    }
    const char* name = romhackTitle != nullptr ? romhackTitle : row->name;
    int32_t x = row->titleX;
    // The answer is ignored; the listener is asked so that it can move x, which otherwise comes
    // from the table's row even for a romhack's title.
    PortEnhancements_VanillaBehavior(kHookTitle, 1, &x, static_cast<int32_t>(menu.selection), row->name, romhackTitle);
    font_print_add_scaled(x, menu.bounce.y, kTitleScale, name);
}

void pausemenu_font_for_world(void) {
    if (!ShowsCurrentWorld()) {
        return;
    }
    int32_t texture = kPauseFontTexture;
    PortEnhancements_VanillaBehavior(kHookPauseFont, 1, &texture);
    font_load_pause_texture(texture);
}

void pausemenu_font_restore(void) {
    // Tests the selection as it is now, so this must run before the selection moves off the world
    // whose font was loaded; afterwards the test fails and the pause font stays.
    if (ShowsCurrentWorld()) {
        font_load_pause_texture(font_map_texture_id());
    }
}
