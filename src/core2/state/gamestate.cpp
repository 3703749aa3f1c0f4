/*
 * Keeps the player's item counts, the best note scores and play times per level, and the
 * bookkeeping of a lost life. An ordinary change runs through gamestate_item_change, which adjusts
 * the delta, applies limits and caps, shows the counter, runs the item's side effects and raises
 * an event; resets and loads write the counts directly. Running out of health or air sets
 * sLifeLost, gamestate_refill_arm turns that into a pending refill, and gamestate_update takes the
 * life once the transition is idle. Saving copies values into static staging buffers, which the
 * unpack functions read back.
 */
#include "core2/state/gamestate.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/hudcounters.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/nc/camera.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Gameplay/Difficulty.h"
#include "port/Romhack/GameConfig.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#define GAMESTATE_SOURCE "src/core2/gamestate.c"

namespace {

constexpr int32_t kAirMax = 3600;
constexpr int32_t kLivesMax = 255;
constexpr int32_t kTimerCount = 6;
// The largest value of the 16-bit seconds field that gamestate_level_times_section writes.
constexpr float kPlayTimeMax = 65535.0f;
// The levels whose best note scores are saved, from the top field of the word down.
constexpr int32_t kScoredLevels[] = { 1, 2, 3, 4, 5, 7, 8, 9, 10 };
constexpr int32_t kTimedLevelFirst = 1;
constexpr int32_t kTimedLevelLast = 11;
// The order is the byte order of the counters section; gamestate_counters_unpack reads the same
// positions by fixed index, so the two must change together.
constexpr int32_t kCounterSectionItems[] = { ITEM_TOKENS, ITEM_EGGS, ITEM_RED_FEATHERS, ITEM_GOLD_FEATHERS,
                                             ITEM_PLINKET_TOTAL };

// Behaviour ids of "VanillaBehavior" asked here.
constexpr int32_t kHookRefillHealth = 122;
constexpr int32_t kHookItemChange = 124;

ItemCounters sItems;
uint8_t sLevelScores[LEVEL_COUNT];
float sLevelTimes[LEVEL_COUNT];
// Set when health or air reaches 0. It stops the air refill and stays set until gamestate_update
// has taken the life or gamestate_refill_cancel drops it.
int32_t sLifeLost;
int32_t sRefillPending;
// Set by gamestate_reset_level and consumed by the next gamestate_update, which decides there
// whether the entry calls for a refill.
int32_t sLevelEntered;
// A nesting count, not a flag: while it is not 0, low health does not bring its counter up again.
int32_t sLock;
int32_t sSavedLives;
// Seconds left before air may refill after leaving the water; consulted only in level 9 and on map
// 70.
float sBreathTimer;

uint8_t sScoresStaging[8];
uint8_t sTimesStaging[(kTimedLevelLast - kTimedLevelFirst + 1) * 2];
uint8_t sCountersStaging[5];

bool ItemInRange(int32_t item) {
    if (item >= 0 && item < ITEM_COUNT) {
        return true;
    }
    SPDLOG_ERROR("[gamestate] item {} is outside 0..{}; ignored", item, ITEM_COUNT - 1);
    return false;
}

bool LevelInRange(int32_t level) {
    if (level >= 0 && level < LEVEL_COUNT) {
        return true;
    }
    SPDLOG_ERROR("[gamestate] level {} is outside 0..{}; ignored", level, LEVEL_COUNT - 1);
    return false;
}

// Does no range check, so an item number from a caller must pass ItemInRange first.
int32_t& Count(int32_t item) {
    return sItems.counts[item];
}

// A caller's delta that would push a count past the 32-bit range stops at its edge.
int32_t AddClamped(int32_t count, int32_t delta) {
    const int64_t sum = static_cast<int64_t>(count) + delta;
    // The lower bound is 0, so a count of 3 with a delta of -5 becomes 0 and not -2.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// Asks hook 124 about a change; on a false answer the callers skip it. Changes of 0 are asked
// about too, since they still show the counter.
bool ItemChangeAllowed(int32_t item, int32_t delta) {
    return PortEnhancements_VanillaBehavior(kHookItemChange, 1, item, delta);
}

// Negative changes that a cheat flag blocks, and the damage scale of health.
int32_t AdjustDelta(int32_t item, int32_t delta) {
    if (delta >= 0) {
        return delta;
    }
    struct Block {
        int32_t item;
        int32_t globalFlag;
    };
    static constexpr Block kBlocked[] = { { ITEM_EGGS, 116 },  { ITEM_RED_FEATHERS, 117 }, { ITEM_GOLD_FEATHERS, 118 },
                                          { ITEM_LIVES, 115 }, { ITEM_AIR, 150 },          { ITEM_HEALTH, 148 } };
    for (const Block& block : kBlocked) {
        if (block.item == item && flags_global_get(block.globalFlag)) {
            return 0;
        }
    }
    if (item == ITEM_HEALTH) {
        // The scale function takes the damage as a positive amount, so the sign is turned before
        // and after the call.
        return -Difficulty_ScaleDamage(-delta);
    }
    return delta;
}

// Runs after every gamestate_item_change, whatever the item. The health maximum is limited first
// because health is then limited against it; the token mirror is refreshed here and so follows
// each change.
void ApplyLimits() {
    Count(ITEM_HEALTH_MAX) = std::min(Count(ITEM_HEALTH_MAX), flags_progress_get(185) ? 16 : 8);
    Count(ITEM_HEALTH) = std::min(Count(ITEM_HEALTH), Count(ITEM_HEALTH_MAX));
    Count(ITEM_AIR) = std::min(Count(ITEM_AIR), kAirMax);
    Count(ITEM_TOKENS_MIRROR) = Count(ITEM_TOKENS);
    Count(ITEM_LIVES) = std::min(Count(ITEM_LIVES), kLivesMax);
}

// The cap of eggs and feathers: the cheat maximum with the cheat's progress flag,
// else the normal one; the romhack configuration may replace either; 0 means none.
void ApplyCap(int32_t item) {
    struct Cap {
        int32_t item;
        int32_t cheatFlag;
        int32_t (*configNormal)(void);
        int32_t (*configCheat)(void);
        int32_t normal;
        int32_t cheat;
    };
    static constexpr Cap kCaps[] = {
        { ITEM_EGGS, 190, GameConfig_GetEggsNormalMax, GameConfig_GetEggsCheatMax, 100, 200 },
        { ITEM_RED_FEATHERS, 191, GameConfig_GetRedFeathersNormalMax, GameConfig_GetRedFeathersCheatMax, 50, 100 },
        { ITEM_GOLD_FEATHERS, 192, GameConfig_GetGoldFeathersNormalMax, GameConfig_GetGoldFeathersCheatMax, 10, 20 },
    };
    for (const Cap& cap : kCaps) {
        if (cap.item != item) {
            continue;
        }
        int32_t limit;
        if (flags_progress_get(cap.cheatFlag)) {
            const int32_t config = cap.configCheat();
            // A negative configuration value means not configured and selects the built-in cap.
            // Without a configuration or the cheat flag, 95 eggs plus 10 give 105, cut to 100; a
            // configured 0 leaves 105.
            limit = config >= 0 ? config : cap.cheat;
        } else {
            const int32_t config = cap.configNormal();
            limit = config >= 0 ? config : cap.normal;
        }
        if (limit != 0) {
            Count(item) = std::min(Count(item), limit);
        }
    }
}

int32_t NotesMax() {
    const int32_t config = GameConfig_GetNotesMax();
    return config >= 0 ? config : 100;
}

// 0 for no air, else one of six steps.
int32_t AirGauge(int32_t air) {
    // Integer division gives steps of 600 units: 1 to 599 is step 1, 600 is step 2 and 3000 is
    // step 6. A full 3600 would give 7, which the minimum holds at 6.
    return air == 0 ? 0 : std::min(6, 1 + air * 6 / kAirMax);
}

void NotesChanged(int32_t count) {
    const int32_t level = map_current_level();
    // Read before the new score is stored, because the reward at the end must compare with the
    // earlier best.
    const int32_t best = (level >= 0 && level < LEVEL_COUNT) ? sLevelScores[level] : 0;
    if (!gameloop_mode_is_special() && level >= 1 && level <= 13 && best < count) {
        sLevelScores[level] = static_cast<uint8_t>(count);
        if (level == 1 && count == 50) {
            dialog_start(3956, 4, nullptr, nullptr, nullptr, nullptr);
        }
        if (count == NotesMax()) {
            dialog_start(3960, 4, nullptr, nullptr, nullptr, nullptr);
        }
        // A first ever note sets level flag 52 and so suppresses dialog 3958. With a best of 30,
        // the count passes 1 without entering this block, and note 31 tries the dialog. The flag
        // is set only if the dialog starts, so a refused one is tried again at the next new best.
        if (count == 1) {
            flags_level_set(52, 1);
        }
        if (!flags_level_get(52) && dialog_start(3958, 0, nullptr, nullptr, nullptr, nullptr)) {
            flags_level_set(52, 1);
        }
        if (!flags_global_get(23)) {
            flags_global_set(23, 1);
            // Four bits hold 0 to 15, enough for the levels 1 to 13 let through above.
            flags_global_write_bits(25, static_cast<uint32_t>(level), 4);
        }
    }
    // Once the full score is recorded, best equals the maximum and a repeated change at that count
    // gives no second life. The life goes through gamestate_item_add, so its own event is raised
    // before the one for the notes.
    if (count == NotesMax() && best != NotesMax()) {
        music_track_play(54, 20000);
        gamestate_item_add(ITEM_LIVES, 1);
    }
}

void AirChanged(int32_t old, int32_t count) {
    const int32_t oldGauge = AirGauge(old);
    const int32_t gauge = AirGauge(count);
    if (count == 0) {
        player_interrupt(17);
        sLifeLost = 1;
    }
    // Sounds play only when a gauge step is crossed, not on every change: 3000 to 2998 falls from
    // step 6 to 5, while 2998 to 2996 is silent. Reaching 0 plays neither sound.
    if (gauge != 0 && gauge != oldGauge) {
        if (gauge < oldGauge) {
            music_track_play(147, 28000);
        } else {
            sfx_play_id_pitch_volume_no_water(1001, 1.2f, 28000);
        }
    }
}

void RaiseCountChanged(int32_t item, int32_t count) {
    ItemCountChangedEvent event = {};
    // The event is a local, so the pointer handed to the listeners is valid only during the call.
    event.item = item;
    event.value = count;
    EventSystemCallEvent(PortEventIds::OnItemCountChanged, &event, GAMESTATE_SOURCE, 187, GAMESTATE_SOURCE ":187");
}

// Adds 0 to health (which shows its counter) unless "VanillaBehavior" 122 says no.
void RefillHealthIfAllowed() {
    if (PortEnhancements_VanillaBehavior(kHookRefillHealth, 1, map_current_id())) {
        gamestate_item_add(ITEM_HEALTH, 0);
    }
}

void RefillAir(float dt) {
    if (sLifeLost == 0 && Count(ITEM_AIR) < kAirMax) {
        // At a frame time of 1/30 second this adds 220 units, so empty air is full again after 17
        // frames.
        gamestate_item_add(ITEM_AIR, static_cast<int32_t>(dt * 60 * 100 * 1.1));
        Count(ITEM_AIR) = std::min(Count(ITEM_AIR), kAirMax);
    }
}

void UpdateAir() {
    const int32_t level = map_current_level();
    if (player_lock_kind_get() != 0 || !player_in_play() || (level == 2 && flags_level_get(5))) {
        return;
    }
    const int32_t water = player_water_mode();
    const float dt = frametime_delta();
    // In level 9 and on map 70 both water modes drain air, and the refill waits two seconds after
    // the last draining frame. Elsewhere only mode 2 drains, and the refill starts at once.
    if (level == 9 || map_current_id() == 70) {
        if (water == 1 || water == 2) {
            sBreathTimer = 2.0f;
            const double rate = water == 1 ? 1.1 : 2.1;
            // The product is cut to whole units: at 1/30 second, mode 1 takes 2 per frame and mode
            // 2 takes 4, so 3600 units last about 60 or 30 seconds.
            gamestate_item_add(ITEM_AIR, -static_cast<int32_t>(dt * 60 * rate));
        } else {
            sBreathTimer = std::max(0.0f, sBreathTimer - dt);
            if (sBreathTimer == 0.0f) {
                RefillAir(dt);
            }
        }
        return;
    }
    sBreathTimer = std::max(0.0f, sBreathTimer - dt);
    if (water == 2) {
        gamestate_item_add(ITEM_AIR, -static_cast<int32_t>(dt * 60 * 1.1));
    } else {
        RefillAir(dt);
    }
}

void UpdateTimers() {
    if (flags_global_get(191)) {
        return;
    }
    // The timer number serves as item number, as HUD counter number and as offset from
    // ITEM_TIMER_RUNNING_0, so the three numberings must stay aligned.
    for (int32_t timer = 0; timer < kTimerCount; timer++) {
        if (Count(ITEM_TIMER_RUNNING_0 + timer) == 0) {
            continue;
        }
        // A running timer does not count down until its counter is active; this frame only asks
        // for the counter.
        if (!hud_counter_is_active(timer)) {
            hud_counter_show(timer);
            continue;
        }
        // In mode 8 timer 0 uses a fixed step, so its countdown per frame does not depend on the
        // measured frame time: 1/30 * 60 * 1.1 is 2.2, cut to 2.
        const float dt = (timer == 0 && gameloop_mode_get() == 8) ? 1.0f / 30 : frametime_delta();
        const int32_t step = -static_cast<int32_t>(dt * 60 * 1.1);
        if (ItemChangeAllowed(timer, step)) {
            gamestate_item_change(timer, step, 0, 1);
        }
    }
}

void UpdatePlayTime() {
    if (gameloop_mode_get() == 4 || !player_in_play() || map_current_id() == 145) {
        return;
    }
    int32_t level = map_current_level();
    if (level == 12) {
        // Time spent in level 12 is booked to level 6; other levels outside 1 to 11 are not timed.
        level = 6;
    } else if (level < kTimedLevelFirst || level > kTimedLevelLast) {
        return;
    }
    float time = std::min(sLevelTimes[level] + frametime_delta(), kPlayTimeMax);
    // A timed level holds at least one second, so its first frame already survives the cut to
    // whole seconds when saved.
    sLevelTimes[level] = time < 1.0f ? 1.0f : time;
}

} // namespace

// The common path of item changes. It does not ask hook 124 itself; callers that want the veto ask
// first. A delta of 0 is useful: it changes nothing by itself but still shows the counter, unless
// quiet is set, and runs the side effects.
int32_t gamestate_item_change(int32_t item, int32_t delta, int32_t quiet, int32_t raise) {
    if (!ItemInRange(item)) {
        return 0;
    }
    const int32_t old = Count(item);
    delta = AdjustDelta(item, delta);
    Count(item) = AddClamped(old, delta);
    ApplyLimits();
    ApplyCap(item);
    // Read again after limits and caps, so the side effects, the event and the answer see the
    // final count.
    const int32_t count = Count(item);

    if (quiet == 0) {
        hud_counter_show(item);
        if (item == ITEM_HEALTH || item == ITEM_AIR) {
            hud_counter_show(ITEM_LIVES);
        }
    }

    if (item < kTimerCount) {
        if (count == 0) {
            // A timer that reaches 0 stops itself, which makes UpdateTimers pass over it from then
            // on.
            Count(ITEM_TIMER_RUNNING_0 + item) = 0;
        }
    } else if (item == ITEM_NOTES) {
        NotesChanged(count);
    } else if (item == ITEM_HEALTH) {
        if (count == 0) {
            sLifeLost = 1;
        }
    } else if (item == ITEM_AIR) {
        AirChanged(old, count);
    } else if (item == ITEM_PLINKET_TOTAL) {
        Count(ITEM_PLINKET_TOTAL_CHANGES) = AddClamped(Count(ITEM_PLINKET_TOTAL_CHANGES), delta);
    }

    // Compares final counts: one more egg at a cap of 100 raises no event.
    if (raise != 0 && count != old) {
        RaiseCountChanged(item, count);
    }
    return count;
}

int32_t gamestate_item_add(int32_t item, int32_t delta) {
    if (!ItemChangeAllowed(item, delta)) {
        return gamestate_item_get(item);
    }
    return gamestate_item_change(item, delta, 0, 1);
}

int32_t gamestate_item_add_quiet(int32_t item, int32_t delta) {
    if (!ItemChangeAllowed(item, delta)) {
        // A refused change answers 0 here, whereas gamestate_item_add answers the current count.
        return 0;
    }
    return gamestate_item_change(item, delta, 1, 1);
}

int32_t gamestate_item_increment(int32_t item) {
    return gamestate_item_add(item, 1);
}

void gamestate_item_decrement(int32_t item) {
    // Special modes, demos among them, use up nothing through this function.
    if (gameloop_mode_is_special()) {
        return;
    }
    if (ItemChangeAllowed(item, -1)) {
        gamestate_item_change(item, -1, 0, 1);
    }
}

void gamestate_item_fill(int32_t item) {
    if (ItemChangeAllowed(item, 9999999)) {
        // Relies on the limits to stop the count: health ends at its maximum and lives at 255,
        // while an item without a limit takes the whole amount.
        gamestate_item_change(item, 9999999, 0, 1);
    }
}

void gamestate_item_set(int32_t item, int32_t value) {
    gamestate_item_set_ex(item, value, 1);
}

void gamestate_item_set_ex(int32_t item, int32_t value, int32_t raise) {
    if (!ItemInRange(item)) {
        return;
    }
    // The set is applied as a difference, so blocks, damage scale and caps still act and the
    // stored count may differ from value. The subtraction is done in 64 bits because a very
    // negative value would overflow 32.
    const int64_t delta = static_cast<int64_t>(value) - Count(item);
    gamestate_item_change(item, static_cast<int32_t>(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX)), 0, raise);
}

int32_t gamestate_item_get(int32_t item) {
    return ItemInRange(item) ? Count(item) : 0;
}

bool gamestate_item_is_zero(int32_t item) {
    return gamestate_item_get(item) == 0;
}

// Tests for an item and reports through result. A value of -1 means leave result untouched, and so
// does a refusal by hook 124 when the item is missing.
void gamestate_item_require(int32_t* result, int32_t valueIfMissing, int32_t valueIfPresent, int32_t item,
                            int32_t consume) {
    if (!ItemInRange(item)) {
        return;
    }
    if (Count(item) != 0) {
        if (consume != 0) {
            gamestate_item_decrement(item);
        }
        if (valueIfPresent != -1) {
            *result = valueIfPresent;
        }
        return;
    }
    if (!ItemChangeAllowed(item, 0)) {
        return;
    }
    // Adds nothing; it shows the empty counter to go with the sound.
    gamestate_item_change(item, 0, 0, 1);
    music_track_play(44, 22000);
    if (valueIfMissing != -1) {
        *result = valueIfMissing;
    }
}

void gamestate_update(void) {
    // Handled before the pending refill, so an entry with no transition running is dealt with in
    // the same frame.
    if (sLevelEntered != 0) {
        const int32_t map = map_current_id();
        if (camera_get_mode() != 3 && player_in_play() && map != 51 && map != 145) {
            sRefillPending = 1;
        }
        sLevelEntered = 0;
    }

    if (sRefillPending != 0) {
        if (transition_is_idle() || flags_global_get(0)) {
            // The life is taken here and not when health runs out, so gamestate_refill_cancel can
            // still prevent it before this point. A plain level entry arrives with sLifeLost clear
            // and only shows the health counter.
            if (sLifeLost != 0) {
                gamestate_item_decrement(ITEM_LIVES);
                hud_counter_show(ITEM_HEALTH);
            }
            sLifeLost = 0;
            sRefillPending = 0;
            RefillHealthIfAllowed();
        }
    } else if ((Count(ITEM_HEALTH) == 1 || Count(ITEM_HEALTH) == 2) && sLock == 0) {
        // Repeated every frame while health is 1 or 2, which keeps asking for the counter until
        // health changes or a lock is taken.
        RefillHealthIfAllowed();
    }

    const int32_t state = movestate_current();
    // A change of 0 shows the red feather counter in these two movement states.
    if ((state == 35 || state == 36) && ItemChangeAllowed(ITEM_RED_FEATHERS, 0)) {
        gamestate_item_change(ITEM_RED_FEATHERS, 0, 0, 1);
    }

    UpdateAir();
    UpdateTimers();
    UpdatePlayTime();
}

void gamestate_refill_arm(void) {
    // Cleared first, so a call without a lost life also withdraws a refill still pending.
    sRefillPending = 0;
    if (sLifeLost != 0) {
        Count(ITEM_HEALTH) = Count(ITEM_HEALTH_MAX);
        sRefillPending = 1;
        Count(ITEM_AIR) = kAirMax;
    }
}

void gamestate_refill_cancel(void) {
    sLifeLost = 0;
}

void gamestate_max_health_update(void) {
    const int32_t pieces = bonuspiece_total();
    Count(ITEM_BONUS_PIECES_MOD_6) = pieces % 6;
    // Six pieces add one unit of health to the base of 5, up to three: 13 pieces give 5 + 2 = 7,
    // with 1 left over for the next. Progress flag 185 replaces the result with 16.
    Count(ITEM_HEALTH_MAX) = flags_progress_get(185) ? 16 : 5 + std::min(pieces / 6, 3);
    // Global flag 148, which also blocks health loss in AdjustDelta, lifts a smaller maximum to 8
    // and leaves 16 alone.
    if (flags_global_get(148) && Count(ITEM_HEALTH_MAX) < 9) {
        Count(ITEM_HEALTH_MAX) = 8;
    }
}

void gamestate_max_health_update_fill(void) {
    gamestate_max_health_update();
    Count(ITEM_HEALTH) = Count(ITEM_HEALTH_MAX);
}

void gamestate_level_totals_refresh(void) {
    Count(ITEM_PLINKETS_IN_LEVEL) = puzzlepiece_level_count(map_current_level());
    hud_counters_reset();
}

void gamestate_lock_adjust(int32_t release) {
    // Each take (release 0) needs its own release; two takes and one release still hold the lock.
    sLock += release == 0 ? 1 : -1;
}

void gamestate_lock_clear(void) {
    sLock = 0;
}

void gamestate_backup(void) {
    flags_global_backup();
    sSavedLives = Count(ITEM_LIVES);
}

void gamestate_restore(void) {
    flags_global_restore();
    // Must follow the restore, which could otherwise bring these four flags back set.
    for (const int32_t flag : { 31, 32, 193, 192 }) {
        flags_global_set(flag, 0);
    }
    // Given as a difference: 5 saved and 3 now is a change of +2, with the counter and event of an
    // ordinary change.
    gamestate_item_change(ITEM_LIVES, sSavedLives - Count(ITEM_LIVES), 0, 1);
    hud_counters_reset();
}

void gamestate_reset_all(void) {
    sItems = {};
    std::memset(sLevelScores, 0, sizeof(sLevelScores));
    sLifeLost = 0;
    Count(ITEM_HEALTH_MAX) = 5;
    Count(ITEM_HEALTH) = 5;
    Count(ITEM_LIVES) = 3;
    Count(ITEM_AIR) = kAirMax;
    std::fill(std::begin(sLevelTimes), std::end(sLevelTimes), 0.0f);
}

void gamestate_reset_level(int32_t level) {
    // Items not listed here are carried from level to level. Air is among those set again after
    // the loop, to full.
    static constexpr int32_t kVisitItems[] = { 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                               12, 18, 24, 25, 26, 27, 31, 32, 33, 34, 35 };
    for (const int32_t item : kVisitItems) {
        Count(item) = 0;
    }
    Count(ITEM_AIR) = kAirMax;
    Count(ITEM_PLINKETS_IN_LEVEL) = puzzlepiece_level_count(level);
    hud_counters_reset();
    sLevelEntered = 1;
}

int32_t gamestate_level_score_get(int32_t level) {
    return LevelInRange(level) ? sLevelScores[level] : 0;
}

void gamestate_level_score_record(int32_t level, int32_t score) {
    if (LevelInRange(level) && score > sLevelScores[level]) {
        // Only a higher score is stored. It should stay within 127, since the saved word keeps
        // seven bits per level.
        sLevelScores[level] = static_cast<uint8_t>(score);
    }
}

int32_t gamestate_level_scores_total(void) {
    int32_t total = 0;
    for (int32_t level = 1; level <= 13; level++) {
        total += sLevelScores[level];
    }
    return total;
}

void gamestate_level_scores_clear(void) {
    std::memset(sLevelScores, 0, sizeof(sLevelScores));
}

void gamestate_level_time_set(int32_t level, float seconds) {
    if (LevelInRange(level)) {
        sLevelTimes[level] = std::clamp(seconds, 0.0f, kPlayTimeMax);
    }
}

int32_t gamestate_level_time_get(int32_t level) {
    return LevelInRange(level) ? static_cast<int32_t>(sLevelTimes[level]) : 0;
}

int32_t gamestate_total_time(void) {
    float total = 0.0f;
    for (const float time : sLevelTimes) {
        // Cutting after each addition makes the total equal the sum of the whole seconds per
        // level: two levels of 1.6 seconds give 2, where cutting once at the end would give 3.
        total = std::trunc(total + time);
    }
    return static_cast<int32_t>(total);
}

void gamestate_level_scores_pack(int32_t* size, uint8_t** data) {
    uint64_t word = 0;
    // Nine fields of seven bits fill bits 62 down to 0: level 1 sits at shift 56, level 2 at 49
    // and level 10 at 0. Level 6 has no field, so level 7 follows level 5 directly.
    int32_t shift = 56;
    for (const int32_t level : kScoredLevels) {
        word |= static_cast<uint64_t>(sLevelScores[level]) << shift;
        shift -= 7;
    }
    // The caller receives a pointer to the static buffer, not a copy to free. Loading uses the
    // same buffer: saved bytes must be written there before gamestate_level_scores_unpack is
    // called.
    std::memcpy(sScoresStaging, &word, sizeof(word));
    *size = sizeof(sScoresStaging);
    *data = sScoresStaging;
}

void gamestate_level_times_section(int32_t* size, uint8_t** data) {
    for (int32_t level = kTimedLevelFirst; level <= kTimedLevelLast; level++) {
        // Two bytes per level in host byte order, level 1 at offset 0 and level 11 at offset 20.
        // Fractions of a second are dropped.
        const uint16_t seconds = static_cast<uint16_t>(static_cast<int32_t>(sLevelTimes[level]));
        std::memcpy(sTimesStaging + (level - kTimedLevelFirst) * 2, &seconds, sizeof(seconds));
    }
    *size = sizeof(sTimesStaging);
    *data = sTimesStaging;
}

void gamestate_counters_section(int32_t* size, uint8_t** data) {
    for (size_t i = 0; i < std::size(kCounterSectionItems); i++) {
        // One byte per count, so a count must lie within 0 to 255 to come back unchanged; the
        // built-in egg maximum of 200 fits.
        sCountersStaging[i] = static_cast<uint8_t>(Count(kCounterSectionItems[i]));
    }
    *size = sizeof(sCountersStaging);
    *data = sCountersStaging;
}

void gamestate_level_scores_unpack(void) {
    uint64_t word;
    std::memcpy(&word, sScoresStaging, sizeof(word));
    int32_t shift = 56;
    for (const int32_t level : kScoredLevels) {
        // The mask drops the fields above the wanted one, which the shift leaves in place.
        sLevelScores[level] = static_cast<uint8_t>((word >> shift) & 0x7F);
        shift -= 7;
    }
}

void gamestate_level_times_unpack(void) {
    // Clears the whole array first, so levels outside 1 to 11 end at 0 and keep nothing from an
    // earlier game.
    std::fill(std::begin(sLevelTimes), std::end(sLevelTimes), 0.0f);
    for (int32_t level = kTimedLevelFirst; level <= kTimedLevelLast; level++) {
        uint16_t seconds;
        std::memcpy(&seconds, sTimesStaging + (level - kTimedLevelFirst) * 2, sizeof(seconds));
        sLevelTimes[level] = seconds;
    }
}

void gamestate_counters_unpack(void) {
    Count(ITEM_TOKENS) = sCountersStaging[0];
    // Direct writes bypass ApplyLimits and gamestate_item_change, so the mirror and the change
    // count must be set by hand here. No events are raised for loaded counts.
    Count(ITEM_TOKENS_MIRROR) = sCountersStaging[0];
    Count(ITEM_EGGS) = sCountersStaging[1];
    Count(ITEM_RED_FEATHERS) = sCountersStaging[2];
    Count(ITEM_GOLD_FEATHERS) = sCountersStaging[3];
    Count(ITEM_PLINKET_TOTAL) = sCountersStaging[4];
    Count(ITEM_PLINKET_TOTAL_CHANGES) = sCountersStaging[4];
    hud_counters_reset();
}

// Hands out the live score array and not a staging copy: a write through this pointer changes the
// scores at once, with no unpack step.
void gamestate_level_scores_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sLevelScores);
    *data = sLevelScores;
}
