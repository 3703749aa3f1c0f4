// The pause menu's world table, the world of a level, play times as the menu shows
// them, the title bounce and the block counter that keeps the menu from opening.
#include "core2/gc/pausemenu.h"

#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// "VanillaBehavior" asked for the world of a level.
constexpr int32_t kHookWorldIndex = 94;

// A romhack may rewrite the rows.
PauseWorldRow sWorldRows[PAUSE_WORLD_ROWS] = {
    { 0, 80, "GAME TOTAL" },          { 11, 64, "QUENDLE MOUNTAIN" },    { 6, 60, "JELVESSA'S LAIR" },
    { 1, 37, "ZORBLE'S MOUNTAIN" },   { 2, 27, "JEZZEL QUELMISH COVE" }, { 3, 52, "JORRUM'S CAVERN" },
    { 4, 35, "VORBLEQUIP SWAMP" },    { 5, 72, "ZILBERY PEAK" },         { 7, 78, "QUASBI'S VALLEY" },
    { 10, 18, "ZOBBLY WEMPLE MANSION" }, { 9, 50, "XANDRY QODDLE BAY" },  { 8, 48, "ZICKLE ZOCKLE WOOD" },
    { 0, 72, "STOP 'N' JUBB" },
};

// Added to the title's y one per frame while it drops in; run backwards it rises out.
// A romhack may rewrite the first steps.
constexpr int8_t kGameTitleBounce[PAUSE_TITLE_BOUNCE_STEPS] = { 1, 1, 1, 1, 11, 8, 6, 4, 3, 2, -1, -1, 0 };
int8_t sTitleBounce[PAUSE_TITLE_BOUNCE_STEPS] = { 1, 1, 1, 1, 11, 8, 6, 4, 3, 2, -1, -1, 0 };

int32_t sPauseBlocks;

} // namespace

const PauseWorldRow* pausemenu_world_row(int32_t index) {
    return index >= 0 && index < PAUSE_WORLD_ROWS ? &sWorldRows[index] : nullptr;
}

void pausemenu_world_row_set(int32_t index, const PauseWorldRow* row) {
    if (index >= 0 && index < PAUSE_WORLD_ROWS && row != nullptr) {
        sWorldRows[index] = *row;
    }
}

int32_t pausemenu_world_index(int32_t level) {
    int32_t answer = 0;
    if (!PortEnhancements_VanillaBehavior(kHookWorldIndex, 1, level, &answer)) {
        return answer;
    }
    if (level >= 1 && level <= 5) {
        return level + 2;
    }
    switch (level) {
    case 6:
    case 12:
        return 2;
    case 7:
        return 8;
    case 8:
        return 11;
    case 9:
        return 10;
    case 10:
        return 9;
    case 11:
        return 1;
    default:
        return 0;
    }
}

void pausemenu_format_time(int32_t seconds, char* out, int32_t size) {
    if (out == nullptr || size <= 0) {
        return;
    }
    const int32_t total = seconds < 0 ? 0 : seconds;
    std::snprintf(out, static_cast<size_t>(size), "%d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
}

bool pausemenu_title_bounce_step(PauseTitleBounce* bounce, bool forward) {
    if (forward) {
        if (bounce->index != 0xFF && bounce->index >= PAUSE_TITLE_BOUNCE_STEPS - 1) {
            return false;
        }
        bounce->index = static_cast<uint8_t>(bounce->index + 1);
        bounce->y = static_cast<int8_t>(bounce->y + sTitleBounce[bounce->index]);
        return true;
    }
    if (bounce->index == 0xFF) {
        return false;
    }
    bounce->y = static_cast<int8_t>(bounce->y - sTitleBounce[bounce->index]);
    bounce->index--; // past step 0 it is back before the first step
    return true;
}

void pausemenu_title_bounce_set(int32_t step, int8_t value) {
    if (step >= 0 && step < PAUSE_TITLE_BOUNCE_STEPS) {
        sTitleBounce[step] = value;
    }
}

void pausemenu_title_bounce_restore(void) {
    std::copy(std::begin(kGameTitleBounce), std::end(kGameTitleBounce), std::begin(sTitleBounce));
}

void pausemenu_block_adjust(int32_t remove) {
    sPauseBlocks += remove == 0 ? 1 : -1;
}

bool pausemenu_allowed(void) {
    return sPauseBlocks == 0;
}

void pausemenu_block_reset(void) {
    sPauseBlocks = 0;
}
