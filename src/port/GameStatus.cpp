// The window title status and the level names and totals behind it.
#include "GameStatus.h"

#include "Enhancements/Events/PortEnhancements.h"
#include "Game.h"
#include "GameShims.h"
#include "InitRegistry.h"
#include "Romhack/GameConfig.h"
#include "core1/init.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/section.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "libquillon/bridge/eventbridge.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kBossArenaLevel = 12;
constexpr int32_t kCutsceneLevel = 13;
constexpr size_t kNameBufferSize = 128;
constexpr size_t kValueBufferSize = 16;
constexpr size_t kTitleBufferSize = 256;
constexpr int32_t kHoneycombCountedBehaviour = 99;
constexpr int32_t kListenerPriority = 0;
constexpr int32_t kListenerLine = 255;
// Byte offset of the 32-bit map id inside the map load event.
constexpr size_t kMapLoadMapOffset = 8;

// Defaults of the romhack game configuration's values.
constexpr int32_t kHideCollectiblesLevel = 6;
constexpr int32_t kHidePlinketsLevel = 11;
constexpr int32_t kNotesMax = 100;
constexpr int32_t kPlinketsPerWorld = 10;
constexpr int32_t kHoneycombsPerWorld = 2;
constexpr int32_t kSpecialLevel = 11;
constexpr int32_t kExtraHoneycombStart = 6;

// Stays 0 until the first map load event arrives.
int32_t sLastLoadedMap = 0;
// Doubles as the registration state: LISTENER_ID_NONE means nothing is registered at the moment.
ListenerID sMapLoadListener = LISTENER_ID_NONE;

RegisterInitFunc sListenerInit(GameStatus_RegisterListener, {});

// A negative configured value means not set. Zero is a real setting, so with a fallback of 100, -1
// gives 100 but 0 gives 0.
int32_t ConfigOr(int32_t configured, int32_t fallback) {
    return configured < 0 ? fallback : configured;
}

int32_t HideCollectiblesLevel() {
    return ConfigOr(GameConfig_GetHideCollectiblesLevel(), kHideCollectiblesLevel);
}

int32_t HidePlinketsLevel() {
    return ConfigOr(GameConfig_GetHidePiecesLevel(), kHidePlinketsLevel);
}

// The first row of the pause menu's level table for the level; -1 when none.
int32_t FindRow(int32_t level) {
    for (int32_t row = 0; row < PAUSE_WORLD_ROWS; row++) {
        const PauseWorldRow* entry = pausemenu_world_row(row);
        if (entry != nullptr && entry->level == level) {
            return row;
        }
    }
    return -1;
}

// Strips spaces only, not tabs or other whitespace, and a text of nothing but spaces becomes
// empty. The cut to 127 characters bounds the name's share of the title buffer.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1).substr(0, kNameBufferSize - 1);
}

std::string Fraction(int32_t count, int32_t total) {
    char text[kValueBufferSize];
    std::snprintf(text, sizeof(text), "%d/%d", count, total);
    return text;
}

// Hours are padded to two digits but do not roll over into days: 3725 seconds give "01:02:05" and
// 360000 give "100:00:00".
std::string PlayTime(int32_t seconds) {
    char text[kValueBufferSize];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

} // namespace

// The level table wins over the fixed names below, so levels 12 and 13 get those names only when
// no row carries them. Within a row, a romhack title replaces the game's own. The caller gets a
// borrowed pointer and must not free it.
const char* GameStatus_GetLevelName(int32_t level) {
    const int32_t row = FindRow(level);
    if (row >= 0) {
        const char* romhackTitle = GameConfig_GetPauseMenuTitle(row);
        return romhackTitle != nullptr ? romhackTitle : pausemenu_world_row(row)->name;
    }
    switch (level) {
        case kBossArenaLevel:
            return "BOSS ARENA";
        case kCutsceneLevel:
            return "CUTSCENE";
        default:
            return "UNKNOWN LEVEL";
    }
}

const char* GameStatus_GetLevelNameForRoom(int32_t mapId) {
    const int32_t level = map_level_of(mapId);
    // A level without a row goes through the map's display name instead, which adds "File Select"
    // and otherwise ends in the fixed names of GameStatus_GetLevelName.
    return FindRow(level) >= 0 ? GameStatus_GetLevelName(level) : port_getMapDisplayName(mapId);
}

// Each output may be null and is then skipped. Only the honeycomb total depends on the level: with
// the defaults it is 6 for level 11 and 2 elsewhere.
void GameStatus_GetLevelTotals(int32_t level, int32_t* notes, int32_t* plinkets, int32_t* honeycombs) {
    if (notes != nullptr) {
        *notes = ConfigOr(GameConfig_GetNotesMax(), kNotesMax);
    }
    if (plinkets != nullptr) {
        *plinkets = ConfigOr(GameConfig_GetPiecesPerWorld(), kPlinketsPerWorld);
    }
    if (honeycombs != nullptr) {
        const bool special = level == ConfigOr(GameConfig_GetSpecialLevel(), kSpecialLevel);
        *honeycombs = special ? ConfigOr(GameConfig_GetExtraHoneycombStart(), kExtraHoneycombStart)
                              : ConfigOr(GameConfig_GetHoneycombsPerWorld(), kHoneycombsPerWorld);
    }
}

int32_t GameStatus_GetRowLevelId(int32_t row) {
    const PauseWorldRow* entry = pausemenu_world_row(row);
    return entry != nullptr ? entry->level : -1;
}

// With the defaults, level 6 counts only plinkets and level 11 only honeycombs; notes need a level
// that is neither.
bool GameStatus_IsCollectibleCounted(int32_t level, int32_t kind) {
    switch (kind) {
        case 0:
            return level != HideCollectiblesLevel() && level != HidePlinketsLevel();
        case 1:
            return level != HidePlinketsLevel();
        case 2:
            return level != HideCollectiblesLevel();
        default:
            return false;
    }
}

// With the defaults, level 6 leaves out indices 0 and 2, and level 11 leaves out 0 and 1. If a
// configuration gives both roles to one level, the first branch decides. The result is only the
// starting answer, handed on to the behaviour hook whose return value is final.
bool GameStatus_IsHoneycombCounted(int32_t level, int32_t index) {
    bool counted = true;
    if (level == HideCollectiblesLevel()) {
        counted = index != 0 && index != 2;
    } else if (level == HidePlinketsLevel()) {
        counted = index > 1;
    }
    return PortEnhancements_VanillaBehavior(kHoneycombCountedBehaviour, counted, level, index);
}

// Values start as "--" and are replaced only where they apply, so the file select map and the
// cutscene level show dashes throughout. With the defaults, level 6 could read "Notes: -- |
// Plinkets: 3/10 | Honeycombs: -- | Time: --".
std::string GameStatus_ComposeTitle(int32_t mapId, int32_t level, const std::string& name) {
    const std::string none = "--";
    std::string notes = none;
    std::string plinkets = none;
    std::string honeycombs = none;
    std::string time = none;
    if (mapId != FIRST_MAP_FILE_SELECT && level != kCutsceneLevel) {
        const bool notesShown = GameStatus_IsCollectibleCounted(level, 0);
        int32_t notesTotal = 0;
        int32_t plinketsTotal = 0;
        int32_t honeycombsTotal = 0;
        GameStatus_GetLevelTotals(level, &notesTotal, &plinketsTotal, &honeycombsTotal);
        // Play time has no rule of its own: it appears exactly where notes count.
        if (notesShown) {
            notes = Fraction(gamestate_level_score_get(level), notesTotal);
            time = PlayTime(gamestate_level_time_get(level));
        }
        if (GameStatus_IsCollectibleCounted(level, 1)) {
            plinkets = Fraction(puzzlepiece_level_count(level), plinketsTotal);
        }
        if (GameStatus_IsCollectibleCounted(level, 2)) {
            honeycombs = Fraction(bonuspiece_level_count(level), honeycombsTotal);
        }
    }
    // The longest title fits: 58 fixed characters, a name of up to 127 and four values of up to 15
    // make 245, plus the terminator. Recheck this sum when adding a field.
    char title[kTitleBufferSize];
    std::snprintf(title, sizeof(title), "Quorvane - %s | Notes: %s | Plinkets: %s | Honeycombs: %s | Time: %s",
                  Trimmed(name).c_str(), notes.c_str(), plinkets.c_str(), honeycombs.c_str(), time.c_str());
    return title;
}

std::string GameStatus_BuildTitle(int32_t mapId) {
    // File select is named here in capitals; the name lookup would return "File Select" instead.
    const std::string name = mapId == FIRST_MAP_FILE_SELECT ? "FILE SELECT" : GameStatus_GetLevelNameForRoom(mapId);
    return GameStatus_ComposeTitle(mapId, map_level_of(mapId), name);
}

void GameStatus_UpdateTitle(int32_t mapId) {
    // The result is ignored, so if there is no game window this title is dropped until the next
    // update.
    GameStatus_SetWindowTitle(GameStatus_BuildTitle(mapId));
}

void GameStatus_UpdateTitleForMap(void) {
    GameStatus_UpdateTitle(sLastLoadedMap);
}

void GameStatus_OnMapLoad(void* event) {
    if (event == nullptr) {
        return;
    }
    // The event arrives as an untyped pointer, so the id is copied out bytewise, which needs
    // neither alignment nor the event's type.
    std::memcpy(&sLastLoadedMap, static_cast<const char*>(event) + kMapLoadMapOffset, sizeof(sLastLoadedMap));
    // The callback takes no map but reads the remembered one when it runs. If another map load
    // comes in before that, the title shows the later map.
    port_runOnRenderThread([](void*) { GameStatus_UpdateTitleForMap(); }, nullptr);
}

void GameStatus_RegisterListener(void) {
    // Dropping the old registration first makes repeated calls harmless; otherwise each map load
    // would update the title once per registration.
    if (sMapLoadListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::OnMapLoad, sMapLoadListener);
        sMapLoadListener = LISTENER_ID_NONE;
    }
    // Until the port's events are registered there is no map load to hear.
    if (PortEventIds::OnMapLoad == EVENT_ID_NONE) {
        return;
    }
    sMapLoadListener = EventSystemRegisterListener(PortEventIds::OnMapLoad, GameStatus_OnMapLoad, kListenerPriority,
                                                   "GameStatus.cpp", kListenerLine);
}
